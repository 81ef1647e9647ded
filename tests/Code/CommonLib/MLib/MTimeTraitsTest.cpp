/*
 * Checks the text readers and the static traits that turn nanosecond counts and broken-down times
 * into texts, rounded counts and wire fields and back. The wire tests go through small helpers
 * that put a writer or a reader over a memory buffer, so expectations can be given as bytes,
 * counts and error codes. In these messages a number ends with the byte 0xFE, while a lone "-"
 * stands for null and has no end byte. A reader must stop right after its own fields, since the
 * next reader carries on from there.
 */
#include "MTimeTraits.h"

#include "MDateTimeUtil.h"
#include "MException.h"
#include "MJDate.h"
#include "MMsgFormat.h"
#include "TimeTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Takes ordinary calendar numbers and stores them the way struct tm counts: Fields(2024, 1, 15,
// ...) holds year 124 and month 0.
MExtendedTm Fields(int year, int month, int day, int hour, int minute, int second, int ms = 0)
{
    MExtendedTm tm;
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.mMilliSeconds = ms;
    return tm;
}

// The expected year and month are compared directly with the tm members, so they are written as
// stored and not as calendar numbers: January 2024 is 124, 0.
struct ReadCase
{
    const char* text;
    EnumDateTimeStringContent content;
    bool ok;
    int year, month, day, hour, minute, second, ms, us; // year since 1900, month index
};

// Wire text of a writer.
template <class Write> std::string Wire(Write write)
{
    // The 64 bytes must hold all that the callback writes; the tests here put at most a few short
    // fields in it.
    char buffer[64];
    MMsgFormat format(buffer, sizeof buffer, false);
    write(format);
    // Built from pointer and length, so the text needs no terminator and holds exactly the bytes
    // written.
    return std::string(buffer, format.GetBufferLen());
}

template <class Read> auto ReadWire(const std::string& text, Read read)
{
    // The format takes a writable pointer, so it works on a private copy that lives until the read
    // has returned. Callers can therefore read one text several times, each time from its start.
    std::string copy = text;
    MMsgFormat format(copy.data(), static_cast<int32_t>(copy.size()), true);
    return read(format);
}

// Returns 0 when the read succeeds. In the tests below, code 1 means text that is not a complete
// number, and 2 a number outside the allowed range.
int CodeOf(const std::string& text, int64_t (*read)(MMsgFormat&))
{
    try
    {
        ReadWire(text, read);
    }
    catch (const MException& e)
    {
        return e.mCode;
    }
    return 0;
}
} // namespace

TEST(MDateTimeUtil, ReadsDatesAndTimes)
{
    // Missing parts are filled with defaults: "1:" is 01:00:00, and a time without a date stands
    // on January 1, 1970. "09:05:07.123456" splits into 123 milliseconds and 456 microseconds. A
    // false result does not mean an untouched tm: "21000101" is refused, yet its fields are filled
    // in.
    const ReadCase cases[] = {
        {"20240115 093005", DateTimeStringDateTime, true, 124, 0, 15, 9, 30, 5, 0, 0},
        {"20240115093005", DateTimeStringDateTime, true, 124, 0, 15, 9, 30, 5, 0, 0},
        {"2024/01/15", DateTimeStringDateTime, true, 124, 0, 15, 0, 0, 0, 0, 0},
        {"2024/1/15 9:5:7", DateTimeStringDateTime, true, 124, 0, 15, 9, 5, 7, 0, 0},
        {"990102", DateTimeStringDate, true, 99, 0, 2, 0, 0, 0, 0, 0},
        {"1900/02/03", DateTimeStringDate, true, 1900, 1, 3, 0, 0, 0, 0, 0},
        {"21000101", DateTimeStringDate, false, 199, 0, 1, 0, 0, 0, 0, 0},
        {"9:5:7", DateTimeStringTime, true, 70, 0, 1, 9, 5, 7, 0, 0},
        {"09:05:07.123456", DateTimeStringTime, true, 70, 0, 1, 9, 5, 7, 123, 456},
        {"09:05:07.12", DateTimeStringTime, true, 70, 0, 1, 9, 5, 7, 0, 0},
        {"09:05:07.12.34", DateTimeStringTime, true, 70, 0, 1, 9, 5, 7, 12, 34},
        {"1:", DateTimeStringTime, true, 70, 0, 1, 1, 0, 0, 0, 0},
        {"093005123456", DateTimeStringTime, true, 70, 0, 1, 9, 30, 5, 123, 456},
        {"ab:cd", DateTimeStringTime, true, 70, 0, 1, 0, 0, 0, 0, 0},
        {"0905", DateTimeStringTime, false, 70, 0, 1, 0, 0, 0, 0, 0},
        {"", DateTimeStringTime, false, 70, 0, 1, 0, 0, 0, 0, 0},
        {"0905", static_cast<EnumDateTimeStringContent>(4), false, 70, 0, 1, 0, 0, 0, 0, 0},
    };
    for (const ReadCase& c : cases)
    {
        // A fresh tm for each text, so a field that the reader leaves alone shows its initial
        // value and not that of the previous case.
        MExtendedTm tm;
        EXPECT_EQ(MDateTimeUtil::Convert(c.text, c.content, tm), c.ok) << c.text;
        EXPECT_EQ(tm.tm_year, c.year) << c.text;
        EXPECT_EQ(tm.tm_mon, c.month) << c.text;
        EXPECT_EQ(tm.tm_mday, c.day) << c.text;
        EXPECT_EQ(tm.tm_hour, c.hour) << c.text;
        EXPECT_EQ(tm.tm_min, c.minute) << c.text;
        EXPECT_EQ(tm.tm_sec, c.second) << c.text;
        EXPECT_EQ(tm.mMilliSeconds, c.ms) << c.text;
        EXPECT_EQ(tm.mMicroSeconds, c.us) << c.text;
    }
}

TEST(MDateTimeUtil, FreeFormatDateTexts)
{
    const MExtendedTm tm = Fields(2024, 1, 15, 9, 5, 7);
    // Letter case matters in the pattern: M is the month and m the minute, Y the four-digit year
    // and y the two-digit one.
    EXPECT_EQ(MDateTimeUtil::GetFormatDateTime("Y-M-D h:m:s", tm, true), "2024-01-15 09:05:07");
    EXPECT_EQ(MDateTimeUtil::GetFormatDateTime("y/M", tm, true), "24/01");
    // A false flag gives an empty text whatever the pattern is, as does the null pattern below.
    EXPECT_EQ(MDateTimeUtil::GetFormatDateTime("Y-M-D", tm, false), "");
    EXPECT_EQ(MDateTimeUtil::GetFormatDateTime(nullptr, tm, true), "");
    // Twelve years of four digits would need 48 characters; the result is cut at 40.
    EXPECT_EQ(MDateTimeUtil::GetFormatDateTime("YYYYYYYYYYYY", tm, true).size(), 40u);

    const MJDate date(20240105);
    // Here d and m are written without leading zeros, unlike D and M in the patterns above.
    EXPECT_EQ(MJDate::Format(date, "d.m.y"), "5.1.24");
    EXPECT_EQ(MJDate::Format(date, MJDate::DATE_FRMT_DDMMYYYY), "05012024");
    EXPECT_EQ(MJDate::Format(date, MJDate::MSG_FORMAT_NULL_EMPTY), "");
    // Starts from a value no call should return, so the 8 below proves that the length was set.
    uint64_t length = 99;
    bool terminated = false;
    EXPECT_STREQ(date.GetCharArray(length, terminated), "20240105");
    EXPECT_EQ(length, 8u);
    EXPECT_TRUE(terminated);
    EXPECT_STREQ(MJDate().GetCharArray(length, terminated), "");
    EXPECT_EQ(length, 0u);
}

TEST(MTimeTraits, TextsOfABrokenDownForm)
{
    const MExtendedTm tm = Fields(2024, 1, 15, 9, 5, 7, 123);
    EXPECT_EQ(MDateTimeTraits::GetText(tm, '/', ':'), "2024/01/15 09:05:07.123");
    // With separators of 0 the date-time text still keeps the blank between date and time; the
    // timestamp string on the next line has none.
    EXPECT_EQ(MDateTimeTraits::GetText(tm, 0, 0), "20240115 090507123");
    EXPECT_EQ(MDateTimeTraits::GetTimestampString(tm), "20240115090507123");
    EXPECT_EQ(MDateTraits::GetText(tm, '-'), "2024-01-15");
    EXPECT_EQ(MDateTraits::GetText(Fields(1999, 12, 31, 0, 0, 0), 0), "19991231");
    EXPECT_EQ(MTimeTraits::GetText(tm, ':'), "09:05:07.123");
    EXPECT_EQ(MTimeTraits::GetText(tm, 0), "090507123");
    EXPECT_EQ(MTimeTraits::GetTextWithoutMilliseconds(tm, ':'), "09:05:07");
    EXPECT_EQ(MTimeTraits::GetTextWithoutMilliseconds(tm, 0), "090507");

    uint64_t length = 0;
    EXPECT_STREQ(MDateTraits::GetCharArray(tm, length), "20240115");
    EXPECT_EQ(length, 8u);
    EXPECT_STREQ(MTimeTraits::GetCharArray(tm, length), "090507123");
    EXPECT_EQ(length, 9u);
    // The date-time form ends at the seconds, 14 digits, although tm holds 123 milliseconds. The
    // time form above includes them, which makes 9.
    EXPECT_STREQ(MDateTimeTraits::GetCharArray(tm, length), "20240115090507");
    EXPECT_EQ(length, 14u);
    EXPECT_STREQ(MUTCDateTimeTraits::GetCharArray(tm, length), "20240115090507");

    EXPECT_STREQ(MTimeTraits::msInterfaceEditMask, "00:00:00\\.000;1;_");
    EXPECT_STREQ(MDateTraits::msInterfaceInvalidMsg, "Invalid date!");
    EXPECT_STREQ(MTimeTraits::msInterfaceInvalidMsg, "Invalid time!");
}

TEST(MTimeTraits, FixedWidthTextsKeepTheirWidthWhateverTheCount)
{
    // Negative counts give negative fields, where a minus sign could add a character. The last
    // count, one nanosecond before midnight, is the ordinary case beside them.
    for (const int64_t count : {int64_t{-1500} * kNanoPerMilli, -59 * kNanoPerSecond - 999 * kNanoPerMilli,
                                -kNanoPerSecond, -99 * kNanoPerHour, kNanoPerDay - 1})
    {
        MExtendedTm tm;
        MTimeTraits::Convert(count, tm);
        uint64_t length = 0;
        const char* text = MTimeTraits::GetCharArray(tm, length);
        EXPECT_EQ(length, 9u) << count;
        // The measured length is checked as well as the reported one, so the terminator must sit
        // right behind the ninth character.
        EXPECT_EQ(std::strlen(text), 9u) << count;
    }
    // Each field is out of range or negative, to show that the width holds for broken-down times
    // that no count produced.
    MExtendedTm odd = Fields(-20000, -5, -31, -23, -59, -59, -999);
    uint64_t length = 0;
    EXPECT_EQ(std::strlen(MDateTraits::GetCharArray(odd, length)), 8u);
    EXPECT_EQ(length, 8u);
    EXPECT_EQ(std::strlen(MDateTimeTraits::GetCharArray(odd, length)), 14u);
    EXPECT_EQ(std::strlen(MUTCDateTimeTraits::GetCharArray(odd, length)), 14u);
    char out[8];
    // PutFixed returns the position after the last character written, which is how the width is
    // measured. In three places -123 loses its leading digit and keeps the sign; 7 is padded to
    // 007.
    EXPECT_EQ(MDateTimeUtil::PutFixed(out, -123, 3) - out, 3);
    EXPECT_EQ(std::string(out, 3), "-23");
    EXPECT_EQ(MDateTimeUtil::PutFixed(out, 7, 3) - out, 3);
    EXPECT_EQ(std::string(out, 3), "007");
}

TEST(MTimeTraits, Rounding)
{
    // 10:07:30 is exactly halfway between 10:00 and 10:15, so the first check below also settles
    // that a tie goes up.
    const int64_t s = UtcSeconds(2024, 1, 15, 10, 7, 30) * kNanoPerSecond;
    MExtendedTm tm;
    // RoundTo takes the count together with its broken-down form, so tm has to be filled from the
    // same count first.
    MDateTimeTraits::Convert(s, tm);
    const int64_t quarter = UtcSeconds(2024, 1, 15, 10, 0) * kNanoPerSecond;
    EXPECT_EQ(MDateTimeTraits::RoundTo(15, TimeUnitMinute, TimeRoundingNearest, s, tm),
              quarter + 15 * kNanoPerMinute);
    EXPECT_EQ(MDateTimeTraits::RoundTo(15, TimeUnitMinute, TimeRoundingUp, s, tm),
              quarter + 15 * kNanoPerMinute);
    EXPECT_EQ(MDateTimeTraits::RoundTo(15, TimeUnitMinute, TimeRoundingTruncate, s, tm), quarter);
    // The day of month is rounded as a number: 15 + 3 = 18, cut to 14.
    EXPECT_EQ(MDateTimeTraits::RoundTo(7, TimeUnitDay, TimeRoundingNearest, s, tm),
              UtcSeconds(2024, 1, 14) * kNanoPerSecond);
    EXPECT_EQ(MDateTimeTraits::RoundTo(1, TimeUnitMonth, TimeRoundingNearest, s, tm),
              UtcSeconds(2024, 1, 15) * kNanoPerSecond);
    // Rounding up by a day goes to the next midnight, since the time is already past the start of
    // the 15th.
    EXPECT_EQ(MUTCDateTimeTraits::RoundTo(1, TimeUnitDay, TimeRoundingUp, s, tm),
              UtcSeconds(2024, 1, 16) * kNanoPerSecond);
    // A time of day has no day to round, so the unit is answered with the null value.
    EXPECT_EQ(MTimeTraits::RoundTo(1, TimeUnitDay, TimeRoundingNearest, 5, tm), MTimeTraits::kNullValue);
    // 1.5 seconds is again a tie and goes up to 2. The result comes from the count, not from the
    // 10:07:30 put into tm earlier.
    EXPECT_EQ(MTimeTraits::RoundTo(1, TimeUnitSecond, TimeRoundingNearest, 1500 * kNanoPerMilli, tm),
              2 * kNanoPerSecond);
}

TEST(MTimeTraits, WireForms)
{
    // Kept in a string of its own because a hex escape takes in the hex digits that follow: "\xFE"
    // and "45" in one literal would be read as a single escape.
    const std::string d = "\xFE";
    EXPECT_EQ(
        Wire([](MMsgFormat& f) { MTimeTraits::GetMsgFormat(3723 * kNanoPerSecond + 45 * kNanoPerMilli, f); }),
        "3723" + d + "45" + d);
    // Minus one second is the null time, written as a bare "-". For dates the null is count 0, as
    // the next line shows.
    EXPECT_EQ(Wire([](MMsgFormat& f) { MTimeTraits::GetMsgFormat(-kNanoPerSecond, f); }), "-");
    EXPECT_EQ(Wire([](MMsgFormat& f) { MDateTraits::GetMsgFormat(0, f); }), "-");
    EXPECT_EQ(Wire([](MMsgFormat& f) { MDateTraits::GetMsgFormat(86400 * kNanoPerSecond, f); }), "86400" + d);
    EXPECT_EQ(Wire([](MMsgFormat& f) { MDateWithNullTimeTraits::GetMsgFormat(86400 * kNanoPerSecond, f); }),
              "86400" + d + "0" + d);
    EXPECT_EQ(Wire([](MMsgFormat& f) { MDateWithNullTimeTraits::GetMsgFormat(0, f); }), "-");
    // Count 0 of a date-time is written as two zero fields and not as "-", yet the reader further
    // down also accepts "-" and returns 0.
    EXPECT_EQ(Wire([](MMsgFormat& f) { MDateTimeTraits::GetMsgFormat(0, f); }), "0" + d + "0" + d);
    // Whatever lies below a millisecond is dropped: .123456789 travels as 123.
    EXPECT_EQ(Wire([](MMsgFormat& f) { MDateTimeTraits::GetMsgFormat(1700000000123456789, f); }),
              "1700000000" + d + "123" + d);

    EXPECT_EQ(ReadWire("3723" + d + "45" + d, MTimeTraits::SetMsgFormat),
              3723 * kNanoPerSecond + 45 * kNanoPerMilli);
    EXPECT_EQ(ReadWire("-", MTimeTraits::SetMsgFormat), -kNanoPerSecond);
    EXPECT_EQ(ReadWire("-", MDateTraits::SetMsgFormat), 0);
    EXPECT_EQ(ReadWire("86400" + d, MDateTraits::SetMsgFormat), 86400 * kNanoPerSecond);
    // The second field is consumed but has no influence: 7 in place of 0 gives the same date.
    EXPECT_EQ(ReadWire("86400" + d + "7" + d, MDateWithNullTimeTraits::SetMsgFormat), 86400 * kNanoPerSecond);
    EXPECT_EQ(ReadWire("-", MDateTimeTraits::SetMsgFormat), 0);
    EXPECT_EQ(ReadWire("1700000000" + d + "123" + d, MDateTimeTraits::SetMsgFormat), 1700000000123000000);
    // Two fields in a row: each reader stops after its own.
    EXPECT_EQ(ReadWire("-5" + d + "1" + d,
                       [](MMsgFormat& f)
                       {
                           // The first read takes "-" alone as null and stops there. The second
                           // then starts at "5", which is why the result is 5 seconds and neither
                           // -5 nor 1.
                           MDateTraits::SetMsgFormat(f);
                           return MDateTraits::SetMsgFormat(f);
                       }),
              5 * kNanoPerSecond);
}

TEST(MTimeTraits, WireReadersRefuseWhatDoesNotFit)
{
    const std::string d = "\xFE";
    // Milliseconds run from 0 to 999, so 1000 is refused instead of being carried into the
    // seconds. A plus sign, as on the next line, is allowed.
    EXPECT_EQ(CodeOf("12" + d + "1000" + d, MDateTimeTraits::SetMsgFormat), 2);
    EXPECT_EQ(CodeOf("12" + d + "+1" + d, MDateTimeTraits::SetMsgFormat), 0);
    // The seconds fit into 64 bits, but multiplied by 1,000,000,000 they would not, so the limit
    // has to be checked before the multiplication.
    EXPECT_EQ(CodeOf("9223372036854" + d + "0" + d, MDateTimeTraits::SetMsgFormat), 2);
    EXPECT_EQ(CodeOf("9223372036854775" + d, MDateTraits::SetMsgFormat), 2);
    EXPECT_EQ(CodeOf("99999999999999999999" + d, MDateTraits::SetMsgFormat), 2);
    EXPECT_EQ(CodeOf("1" + d + "-1" + d, MTimeTraits::SetMsgFormat), 2);
    EXPECT_EQ(CodeOf("x" + d, MTimeTraits::SetMsgFormat), 1);
    EXPECT_EQ(CodeOf("", MDateTraits::SetMsgFormat), 1);
    // Digits without the closing 0xFE count as an incomplete field, not as the number 12.
    EXPECT_EQ(CodeOf("12", MDateTraits::SetMsgFormat), 1);
    // Fields of 19 digits or more wrap in the scanner; they are refused, not read as what they wrap to.
    for (const std::string& seconds :
         {std::string("18446744073709551617"), std::string("9223372036854775808"),
          std::string("+36893488147419103233"), std::string("0018446744073709551617")})
    {
        // 18446744073709551617 is 2^64 + 1 and would wrap to 1, a plausible time;
        // 9223372036854775808 is 2^63 and would turn negative. Leading zeros in front of such a
        // number do not change the outcome.
        EXPECT_EQ(CodeOf(seconds + d + "0" + d, MDateTimeTraits::SetMsgFormat), 2) << seconds;
        EXPECT_EQ(CodeOf(seconds + d + "0" + d, MTimeTraits::SetMsgFormat), 2) << seconds;
        EXPECT_EQ(CodeOf(seconds + d, MDateTraits::SetMsgFormat), 2) << seconds;
        EXPECT_EQ(CodeOf(seconds + d + "0" + d, MDateWithNullTimeTraits::SetMsgFormat), 2) << seconds;
    }
    // More than twenty digits, but the value is 5. The length of the field alone must not lead to
    // a refusal.
    EXPECT_EQ(ReadWire("00000000000000000000005" + d, MDateTraits::SetMsgFormat), 5 * kNanoPerSecond);
}

TEST(MTimeTraits, WireWritersWriteOnlyWhatReadsBackIntoTheSameFields)
{
    // Counts the readers cannot take travel as the null point; the next field stays in place.
    const int64_t next = 86400 * kNanoPerSecond;
    // Each row pairs a writer with its own reader, as the null differs: kNullValue for a time, 0
    // for the other types. The count -1 is the delicate one, since dividing it by a second gives
    // 0, which would read back as midnight.
    const struct
    {
        void (*write)(int64_t, MMsgFormat&);
        int64_t (*read)(MMsgFormat&);
        int64_t count;
        int64_t readBack;
    } cases[] = {
        {MTimeTraits::GetMsgFormat, MTimeTraits::SetMsgFormat, -5 * kNanoPerSecond, MTimeTraits::kNullValue},
        {MTimeTraits::GetMsgFormat, MTimeTraits::SetMsgFormat, -1, MTimeTraits::kNullValue},
        {MTimeTraits::GetMsgFormat, MTimeTraits::SetMsgFormat, 5 * kNanoPerSecond, 5 * kNanoPerSecond},
        {MDateTraits::GetMsgFormat, MDateTraits::SetMsgFormat, -3600 * kNanoPerSecond, 0},
        {MDateWithNullTimeTraits::GetMsgFormat, MDateWithNullTimeTraits::SetMsgFormat, -3600 * kNanoPerSecond,
         0},
        {MDateTimeTraits::GetMsgFormat, MDateTimeTraits::SetMsgFormat, -kNanoPerMilli, 0},
    };
    for (const auto& c : cases)
    {
        const std::string text = Wire(
            [&](MMsgFormat& f)
            {
                c.write(c.count, f);
                // A known date follows directly behind the field under test and serves as a marker
                // for the position.
                MDateTraits::GetMsgFormat(next, f);
            });
        EXPECT_EQ(ReadWire(text, c.read), c.readBack) << c.count;
        // Reads the text again from the start. The marker comes back intact only if the reader
        // consumed exactly what its writer produced.
        EXPECT_EQ(ReadWire(text,
                           [&](MMsgFormat& f)
                           {
                               c.read(f);
                               return MDateTraits::SetMsgFormat(f);
                           }),
                  next)
            << c.count;
    }
}
