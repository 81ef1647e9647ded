#pragma once

#include "MExtendedTm.h"

#include <cstdint>
#include <string>

class MMsgFormat;

// The one-character null marker of the wire forms and the empty text.
extern const char* const gMsgFormatDashEmpty;
extern const char* const gMsgFormatEmpty;

// How the time-of-day kinds (MTime, MRealTime) normalise, break down, show and
// carry their value: nanoseconds since local midnight, valid below 24 hours.
class MTimeTraits
{
public:
    static constexpr EnumDateTimeStringContent kContent = DateTimeStringTime;
    static constexpr int64_t kNullValue = -kNanoPerSecond;
    static constexpr const char* msInterfaceEditMask = "00:00:00\\.000;1;_";
    static constexpr const char* msInterfaceInvalidMsg = "Invalid time!";
    static char sTextAdapterBuffer[10];

    static constexpr bool InRange(int64_t value) { return value >= 0 && value < kNanoPerDay; }

    // A count above one day is an instant: its local time of day (-1 s when
    // there is none); anything else is kept.
    static int64_t Update(int64_t count);
    static int64_t Adjust(int64_t count) { return Update(count); }
    // Hours (not reduced modulo 24), minutes, seconds and sub-seconds.
    static void Convert(int64_t count, MExtendedTm& tm);
    // Count of read time fields.
    static int64_t MakeValue(const MExtendedTm& tm);

    // HH:MM:SS.mmm, or HHMMSSmmm with separator 0.
    static std::string GetText(const MExtendedTm& tm, char separator, char unused = 0);
    // HH:MM:SS, or HHMMSS with separator 0.
    static std::string GetTextWithoutMilliseconds(const MExtendedTm& tm, char separator);
    // HHMMSSmmm in the shared buffer.
    static const char* GetCharArray(const MExtendedTm& tm, uint64_t& length);

    // Wire: -1 s as "-", else seconds and milliseconds, each followed by the delimiter.
    static void GetMsgFormat(int64_t count, MMsgFormat& format);
    static int64_t SetMsgFormat(MMsgFormat& format);

    static int64_t RoundTo(uint32_t n, EnumTimeUnit unit, EnumTimeRoundingBehavior behavior, int64_t value,
                           const MExtendedTm& tm);

    // Text pieces shared with the other traits; return the end of the text.
    static char* WriteText(char* out, const MExtendedTm& tm, char separator, bool milliseconds);
};

// Dates: the instant of the local midnight starting a day.
class MDateTraits
{
public:
    static constexpr EnumDateTimeStringContent kContent = DateTimeStringDate;
    static constexpr int64_t kNullValue = 0;
    static constexpr int64_t kMax2038 = 2145934800LL * kNanoPerSecond; // 2038-01-01 05:00:00 UTC
    static constexpr const char* msInterfaceEditMask = "0000/00/00;1;_";
    static constexpr const char* msInterfaceInvalidMsg = "Invalid date!";
    static inline int64_t msMax = kMax2038;
    static char sTextAdapterBuffer[9];

    static bool InRange(int64_t value) { return value >= 0 && value <= msMax; }

    // Local midnight of the day of a count (0 for counts of 0 or below).
    static int64_t Normalize(int64_t count);
    static int64_t Adjust(int64_t count) { return Normalize(count); }
    // Local date of the instant, time fields 0.
    static void Convert(int64_t count, MExtendedTm& tm);
    // Local midnight of the year, month and day of tm.
    static int64_t MakeValue(const MExtendedTm& tm);

    // YYYY/MM/DD, or YYYYMMDD with separator 0.
    static std::string GetText(const MExtendedTm& tm, char separator, char unused = 0);
    // YYYYMMDD in the shared buffer.
    static const char* GetCharArray(const MExtendedTm& tm, uint64_t& length);

    // Wire: 0 as "-", else the seconds and the delimiter.
    static void GetMsgFormat(int64_t count, MMsgFormat& format);
    static int64_t SetMsgFormat(MMsgFormat& format);

    static void OverrideMaxDateWith2038LegacyValue() { msMax = kMax2038; }

    static char* WriteText(char* out, const MExtendedTm& tm, char separator);
};

// Dates whose wire form carries a zero time part.
class MDateWithNullTimeTraits : public MDateTraits
{
public:
    // Wire: 0 as "-", else the seconds, the delimiter, "0" and the delimiter.
    static void GetMsgFormat(int64_t count, MMsgFormat& format);
    static int64_t SetMsgFormat(MMsgFormat& format);
};

// Date-times: an instant, broken down and shown in local time.
class MDateTimeTraits
{
public:
    static constexpr EnumDateTimeStringContent kContent = DateTimeStringDateTime;
    static constexpr int64_t kNullValue = 0;
    static constexpr int64_t kMax2038 = 2145952800LL * kNanoPerSecond; // 2038-01-01 10:00:00 UTC
    static constexpr const char* msInterfaceEditMask = "0000/00/00 00:00:00\\.000;1;_";
    static constexpr const char* msInterfaceInvalidMsg = "Invalid date!";
    static inline int64_t msMax = kMax2038;
    static char sTextAdapterBuffer[15];

    static bool InRange(int64_t value) { return value >= 0 && value <= msMax; }
    static int64_t Adjust(int64_t count) { return count; }

    static void Convert(int64_t count, MExtendedTm& tm);
    // The local instant of the fields (daylight-saving unknown), seconds of 0
    // or below counting 0, plus the sub-seconds.
    static int64_t MakeValue(const MExtendedTm& tm);

    // YYYY/MM/DD HH:MM:SS.mmm with the two separators (0: compact parts).
    static std::string GetText(const MExtendedTm& tm, char dateSeparator, char timeSeparator);
    // YYYYMMDDHHMMSSmmm.
    static std::string GetTimestampString(const MExtendedTm& tm);
    // YYYYMMDDHHMMSS in the shared buffer.
    static const char* GetCharArray(const MExtendedTm& tm, uint64_t& length);

    // Wire: seconds, delimiter, milliseconds, delimiter (always both).
    static void GetMsgFormat(int64_t count, MMsgFormat& format);
    static int64_t SetMsgFormat(MMsgFormat& format);

    static int64_t RoundTo(uint32_t n, EnumTimeUnit unit, EnumTimeRoundingBehavior behavior, int64_t value,
                           const MExtendedTm& tm);

    static void OverrideMaxDateWith2038LegacyValue() { msMax = kMax2038; }

    static const char* WriteCharArray(char* buffer, const MExtendedTm& tm, uint64_t& length);
};

// Date-times broken down and shown in UTC.
class MUTCDateTimeTraits : public MDateTimeTraits
{
public:
    static char sTextAdapterBuffer[15];

    static void Convert(int64_t count, MExtendedTm& tm);
    // UTC instant of the fields.
    static int64_t MakeValue(const MExtendedTm& tm);
    // Local, respectively UTC, breakdown with sub-seconds; all fields 0 and
    // daylight-saving -1 when there is none.
    static void ConvertToLocal(int64_t count, MExtendedTm& tm);
    static void ConvertFromLocal(int64_t count, MExtendedTm& tm);
    // The fields read as UTC, in nanoseconds; 0 when the seconds are 0 or below.
    static int64_t Convert(const std::tm& tm);

    static const char* GetCharArray(const MExtendedTm& tm, uint64_t& length);

    static int64_t RoundTo(uint32_t n, EnumTimeUnit unit, EnumTimeRoundingBehavior behavior, int64_t value,
                           const MExtendedTm& tm);
};
