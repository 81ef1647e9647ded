#pragma once

#include "AToI.h"
#include "MExtendedTm.h"

#include <cstdint>
#include <string>

// Reading of date and time texts, the system clock and small text helpers of
// the time model.
class MDateTimeUtil
{
public:
    // System time in nanoseconds since 1970, at microsecond resolution.
    static int64_t GetTimeOfDayNs();

    // Reads a time (content 1), a date (2) or a date and a time (3) into tm,
    // which starts as 1970-01-01 00:00:00.000000000. Ranges are not checked.
    static bool Convert(const char* text, EnumDateTimeStringContent content, MExtendedTm& tm);
    // The fields a text names as written: read as Convert reads them, but a year of three or four
    // digits as it stands (Convert reads those before 1901 as years after 1900, 0100 as 2000).
    static bool ConvertAsWritten(const char* text, EnumDateTimeStringContent content, MExtendedTm& tm);
    // YYYY/MM/DD (pieces at '/'), YYYYMMDD or YYMMDD.
    static bool ConvertDate(const char* text, uint64_t length, MExtendedTm& tm);
    // H:M:S[.mmm[uuu]] or HHMMSS[mmm[uuu]].
    static bool ConvertTime(const char* text, MExtendedTm& tm);

    // Replaces D M Y y h m s of the format by the fields of tm (at most 40
    // characters); empty when the format is null or the switch is false.
    static std::string GetFormatDateTime(const char* format, const MExtendedTm& tm, bool enabled);

    // Milliseconds, microseconds and nanoseconds of a count (signed remainders).
    static void SetSubsecondsInfo(int64_t count, MExtendedTm& tm)
    {
        const int64_t rest = count % kNanoPerSecond;
        tm.mMilliSeconds = static_cast<int32_t>(rest / kNanoPerMilli);
        tm.mMicroSeconds = static_cast<int32_t>((rest / kNanoPerMicro) % 1000);
        tm.mNanoSeconds = static_cast<int32_t>(rest % 1000);
    }

    // Writes value as printf "%0<width>d" would (a negative value takes the
    // sign within the width) and returns the position after it.
    static char* PutNumber(char* out, int64_t value, int width);
    // Exactly width characters (width 1 to 19): the text of PutNumber when it
    // fits, else the sign (when negative) and the lowest digits that fit.
    static char* PutFixed(char* out, int64_t value, int width);
    // Two digits of a value from 0 to 99.
    static char* Put2(char* out, int value)
    {
        if (value >= 0 && value < 100)
        {
            out[0] = static_cast<char>('0' + value / 10);
            out[1] = static_cast<char>('0' + value % 10);
            return out + 2;
        }
        return PutNumber(out, value, 2);
    }
    // Value of a fixed-position field: digits count their value, any other byte 0.
    static int32_t Digits(const char* text, int count)
    {
        return static_cast<int32_t>(AToIx::GetUnsigned(text, static_cast<uint64_t>(count)));
    }
};
