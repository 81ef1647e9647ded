#pragma once

#include <cstdint>

// The 12 digits of a time of day to the microsecond: HHMMSSmmmuuu, without terminator.
struct MTimeTextMicro
{
    char mText[12];
};

// The 16-character date-time stamp of the event logs, local time to the microsecond: one base-62
// character for the year after the date reference year (years before it give 0, the value taken
// modulo 62), one base-62 character for the month, two day digits, then an MTimeTextMicro.
// Without terminator.
struct MDateTimeTextMicro
{
    static constexpr uint64_t kLength = 16;
    // Digits of base 62, value 0 to 61.
    static constexpr char kBase62[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

    char mYear;
    char mMonth;
    char mDay[2];
    MTimeTextMicro mTime;

    // Base-62 character of the year relative to the process-wide date reference year.
    static char YearChar(int32_t year);
    // Value of a base-62 character; any other byte counts 0.
    static int32_t Base62Value(char c);

    // Decodes the 16 characters at text into nanoseconds since 1970 (local time). Blanks in the
    // first and the fifth character give 0. Characters outside their base count 0; a conversion
    // of 0 or fewer seconds gives 0. valid: the value lies between 0 and the date-time maximum.
    static int64_t Decode(const char* text, bool& valid);
};

static_assert(sizeof(MDateTimeTextMicro) == MDateTimeTextMicro::kLength);

// Decodes a sequence of stamps: stamps of the same second as the previous one cost no calendar
// conversion.
class MDateTimeTextMicroDecoder
{
public:
    int64_t Decode(const char* text, bool& valid);

private:
    uint64_t mSecondHead = 0; // characters 0 to 7 of the last stamp converted
    uint16_t mSecondTail = 0; // characters 8 and 9
    int32_t mReferenceYear = 0;
    int64_t mSecondValue = -1; // its whole-second value; -1: none yet
    bool mSecondValid = false; // unused beyond the conversion
};

// Keeps a 16-character stamp up to date for a sequence of times: within the same second only the
// sub-second digits are looked at; in a new second the calendar fields that changed are rewritten.
class MDateTimeTextDeltaUpdater
{
public:
    // text: the 16 stamp characters, owned by the caller.
    explicit MDateTimeTextDeltaUpdater(char* text) : mpText(text) {}

    // Rewrites the characters of the stamp that differ for t nanoseconds since 1970.
    void UpdateTextFromDateTime(int64_t t);
    // Forgets what was written, so that the next update rewrites every character.
    void Reset();

private:
    static constexpr int32_t kUnset = 255;

    int32_t mSecond = kUnset;
    int32_t mMinute = kUnset;
    int32_t mHour = kUnset;
    int32_t mDay = kUnset;
    int32_t mMonth = kUnset;
    int32_t mYear = kUnset;
    int32_t mMilliSecond = kUnset;
    int32_t mMicroSecond = kUnset;
    int64_t mLastSecond = INT64_MIN;
    char* mpText;
};
