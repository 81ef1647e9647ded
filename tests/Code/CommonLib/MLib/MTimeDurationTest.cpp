/*
 * Checks MTimeDuration, a signed count of nanoseconds with a validity flag, through its text,
 * stream, wire and description forms, its arithmetic and its rounding. Lengths up to 28 days
 * either way are valid; longer ones are still kept, as broken-down parts, and can become valid
 * again when reduced. A null duration stands for no value, and several tests follow how unreadable
 * or negative input turns into it. The helpers Parsed and Of build the values that the tests
 * compare by count, validity and part.
 */
#include "MTimeDuration.h"

#include "MDateTimeUtil.h"
#include "MDescFormat.h"
#include "MException.h"
#include "MGlobalTime.h"
#include "MMsgFormat.h"
#include "MTitleFormat.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
// Goes through text assignment, which does not report bad text but leaves a value that the caller
// has to check.
MTimeDuration Parsed(const char* text)
{
    MTimeDuration d;
    d = text;
    return d;
}

MTimeDuration Of(int64_t count, EnumTimeUnit unit)
{
    MTimeDuration d;
    d.Set(count, unit);
    return d;
}
} // namespace

TEST(MTimeDuration, ValidityBound)
{
    // The bound itself is included: 28 days are valid, one nanosecond more is not.
    EXPECT_TRUE(Of(28, TimeUnitDay).IsValid());
    EXPECT_FALSE(Of(28 * kNanoPerDay + 1, TimeUnitNanoSecond).IsValid());
    EXPECT_TRUE(Of(-28, TimeUnitDay).IsValid());
    // A fresh duration has count 0 but is not valid, so a count of 0 alone does not mean that a
    // value was set.
    const MTimeDuration fresh;
    EXPECT_FALSE(fresh.IsValid());
    EXPECT_EQ(fresh.GetCount(), 0);
    EXPECT_FALSE(MTimeDuration::msMaxDuration.IsValid());
    // A product beyond 64 bits is kept as parts, not wrapped.
    const MTimeDuration huge = Of(4000000000000LL, TimeUnitDay);
    // Four trillion days are about 3.5e26 ns, while a signed 64-bit count ends near 9.2e18. A
    // wrapped product could come out negative, hence the check on the sign.
    EXPECT_FALSE(huge.IsValid());
    EXPECT_GT(huge.GetCount(), 0);
}

TEST(MTimeDuration, TextForms)
{
    struct Case
    {
        const char* text;
        int64_t count;
        bool valid;
        const char* shown;
    };
    // The shown text has only the hours within a day, so 99 hours show as 03 while the count keeps
    // all 99. A fraction counts only with its three digits: ".250" adds 250 ms, ".5" adds nothing.
    // Letters in a text of six characters read as zeros, whereas five characters or none give
    // minus one second, which shows as empty text.
    const Case cases[] = {
        {"48:00:00", 48 * kNanoPerHour, true, "00:00:00.000"},
        {"99:00:00", 99 * kNanoPerHour, true, "03:00:00.000"},
        {"12:00:00", 12 * kNanoPerHour, true, "12:00:00.000"},
        {"00:00:01.5", kNanoPerSecond, true, "00:00:01.000"},
        {"00:00:01.250", 1250 * kNanoPerMilli, true, "00:00:01.250"},
        {"1:2:3", 3723 * kNanoPerSecond, true, "01:02:03.000"},
        {"010203456", 3723 * kNanoPerSecond + 456 * kNanoPerMilli, true, "01:02:03.456"},
        {"abcdef", 0, true, "00:00:00.000"},
        {"12345", -kNanoPerSecond, true, ""},
        {"", -kNanoPerSecond, true, ""},
    };
    for (const Case& c : cases)
    {
        const MTimeDuration d = Parsed(c.text);
        EXPECT_EQ(d.GetCount(), c.count) << c.text;
        EXPECT_EQ(d.IsValid(), c.valid) << c.text;
        EXPECT_EQ(d.GetString(':', true), c.shown) << c.text;
    }
    EXPECT_EQ(Of(25, TimeUnitHour).GetString(':', true), "01:00:00.000");
    EXPECT_EQ(Of(-1500, TimeUnitMilliSecond).GetString(':', true), "-00:00:01.500");
    // A separator of 0 leaves out the colons and the dot as well, which gives nine digits.
    EXPECT_EQ(Of(3723, TimeUnitSecond).GetString(0, true), "010203000");
    EXPECT_EQ(Of(3723, TimeUnitSecond).GetString(':', false), "01:02:03");

    // Validate refuses with a message the same text that assignment quietly turns into minus one
    // second. Empty text passes, as it means no value.
    EXPECT_STREQ(MTimeDuration::Validate("12345"), "Invalid duration!");
    EXPECT_EQ(MTimeDuration::Validate(""), nullptr);
    EXPECT_EQ(MTimeDuration::Validate("01:00:00"), nullptr);

    std::ostringstream out;
    out << Of(61, TimeUnitSecond);
    EXPECT_EQ(out.str(), "00:01:01.000");
    std::istringstream in("00:02:00\n");
    MTimeDuration read;
    in >> read;
    EXPECT_EQ(read.GetCount(), 120 * kNanoPerSecond);
}

TEST(MTimeDuration, FixedWidthForm)
{
    uint64_t length = 0;
    bool constant = false;
    // The text is nine digits, hhmmssmmm; the length and the flag come back through the two
    // reference arguments.
    EXPECT_STREQ(Of(3723, TimeUnitSecond).GetCharArray(length, constant), "010203000");
    EXPECT_EQ(length, 9u);
    EXPECT_TRUE(constant);
    EXPECT_STREQ(MTimeDuration::msNull.GetCharArray(length, constant), "-");
    // With this global switch on, a null duration is written as empty text instead of a dash. It
    // is set back below because later tests share it.
    MGlobalTime::msMFEmptyDateTime = true;
    EXPECT_STREQ(Of(-1, TimeUnitSecond).GetCharArray(length, constant), "");
    EXPECT_EQ(length, 0u);
    MGlobalTime::msMFEmptyDateTime = false;
    // A negative duration reads back as the null duration.
    const char* negative = Of(-2, TimeUnitSecond).GetCharArray(length, constant);
    EXPECT_EQ(negative[0], '-');
    MTimeDuration back;
    // The leading minus is enough to make the text read as null; the digits after it are not used.
    back.SetCharArray(negative, length, true);
    EXPECT_TRUE(back.IsNull());
}

TEST(MTimeDuration, Arithmetic)
{
    MTimeDuration sum = Of(1, TimeUnitSecond) + Of(500, TimeUnitMilliSecond);
    EXPECT_EQ(sum.GetCount(), 1500 * kNanoPerMilli);
    EXPECT_TRUE(sum.IsValid());
    // A bare number means seconds: 1.5 s plus 5 gives 6.5 s, and taking away 7 s leaves minus 0.5
    // s.
    sum += 5;
    EXPECT_EQ(sum.GetCount(), 6500 * kNanoPerMilli);
    sum -= Of(7, TimeUnitSecond);
    EXPECT_EQ(sum.GetCount(), -500 * kNanoPerMilli);

    // Through the broken-down forms: 30 days 0.6 s plus 0.6 s.
    MTimeDuration big = Of(30 * kNanoPerDay + 600 * kNanoPerMilli, TimeUnitNanoSecond);
    EXPECT_FALSE(big.IsValid());
    big += Of(600, TimeUnitMilliSecond);
    EXPECT_EQ(big.GetCount(), 30 * kNanoPerDay + 1200 * kNanoPerMilli);
    EXPECT_FALSE(big.IsValid());
    EXPECT_EQ(big.GetPart(DateTimeComponentDayOfYear), 30);
    EXPECT_EQ(big.GetPart(DateTimeComponentSecond), 1);
    EXPECT_EQ(big.GetPart(DateTimeComponentMilliSecond), 200);

    // Taking away 29 days leaves one day and 1.2 s, within the bound again, so validity is worked
    // out anew from the result.
    MTimeDuration back = big - Of(29, TimeUnitDay);
    EXPECT_TRUE(back.IsValid());
    EXPECT_EQ(back.GetCount(), kNanoPerDay + 1200 * kNanoPerMilli);
}

TEST(MTimeDuration, SettingFromDoublesAndComponents)
{
    MTimeDuration d;
    // Validity follows the resulting length: 44 days are past the 28-day bound, the 15 days of
    // half a month are within it.
    d.Set(1.5, TimeUnitMonth);
    EXPECT_EQ(d.GetCount(), 44 * kNanoPerDay);
    EXPECT_FALSE(d.IsValid());
    d.Set(0.5, TimeUnitMonth);
    EXPECT_EQ(d.GetCount(), 15 * kNanoPerDay);
    EXPECT_TRUE(d.IsValid());
    d.Set(2.25, TimeUnitSecond);
    EXPECT_EQ(d.GetCount(), 2250 * kNanoPerMilli);
    d.Set(90, DateTimeComponentMinute);
    EXPECT_EQ(d.GetCount(), 90 * kNanoPerMinute);
    // Parts are normalized: 90 minutes read back as 1 hour and 30 minutes.
    EXPECT_EQ(d.GetPart(DateTimeComponentHour), 1);
    EXPECT_EQ(d.GetPart(DateTimeComponentMinute), 30);
    // A day of the week has no length, so it sets the count to 0 and leaves nothing of the 90
    // minutes.
    d.Set(7, DateTimeComponentDayOfWeek);
    EXPECT_EQ(d.GetCount(), 0);

    MDurationTm parts;
    // Parts may be negative and are borrowed from the larger ones: 2 hours less one second is
    // 01:59:59, so the minute part is 59.
    parts.tm_sec = -1;
    parts.tm_hour = 2;
    d = parts;
    EXPECT_EQ(d.GetCount(), 2 * kNanoPerHour - kNanoPerSecond);
    EXPECT_EQ(d.GetPart(DateTimeComponentMinute), 59);
}

TEST(MTimeDuration, Rounding)
{
    struct Case
    {
        int64_t milliseconds;
        EnumTimeRoundingBehavior behavior;
        int64_t expected;
    };
    // Both signs round alike, by distance from zero: halves go outwards (-1500 to -2000), up means
    // away from zero (-1001 to -2000), and truncating goes towards zero (-1999 to -1000).
    const Case cases[] = {
        {1500, TimeRoundingNearest, 2000},    {-1500, TimeRoundingNearest, -2000},
        {1001, TimeRoundingUp, 2000},         {-1001, TimeRoundingUp, -2000},
        {-1999, TimeRoundingTruncate, -1000}, {1499, TimeRoundingNearest, 1000},
    };
    for (const Case& c : cases)
    {
        MTimeDuration d = Of(c.milliseconds, TimeUnitMilliSecond);
        d.RoundTo(1, TimeUnitSecond, c.behavior);
        EXPECT_EQ(d.GetCount(), c.expected * kNanoPerMilli) << c.milliseconds << " " << c.behavior;
    }
    // Rounding must also work on a length past the valid bound, where 1.5 s above 40 days goes up
    // to 2 s.
    MTimeDuration big = Of(40 * kNanoPerDay + 1500 * kNanoPerMilli, TimeUnitNanoSecond);
    big.RoundTo(1, TimeUnitSecond, TimeRoundingNearest);
    EXPECT_EQ(big.GetCount(), 40 * kNanoPerDay + 2 * kNanoPerSecond);
    EXPECT_FALSE(big.IsValid());
    // Rebuilt from the year unit down: 40 days are one month of 30 and 10 days.
    EXPECT_EQ(big.GetPart(DateTimeComponentMonth), 1);
    EXPECT_EQ(big.GetPart(DateTimeComponentDayOfYear), 10);
    EXPECT_EQ(big.GetPart(DateTimeComponentSecond), 2);
}

TEST(MTimeDuration, SleepReturnsAtOnceForZeroOrNegative)
{
    const int64_t before = MDateTimeUtil::GetTimeOfDayNs();
    Of(-5, TimeUnitSecond).Sleep();
    MTimeDuration::msNull.Wait();
    Of(0, TimeUnitSecond).Wait();
    // The limit leaves slack for a slow machine, yet a wait of 5 s for the negative value would
    // still exceed it.
    EXPECT_LT(MDateTimeUtil::GetTimeOfDayNs() - before, 2000 * kNanoPerMilli); // well under 5 s
    Of(20, TimeUnitMilliSecond).Wait();
    EXPECT_GE(MDateTimeUtil::GetTimeOfDayNs() - before, 20 * kNanoPerMilli);
}

TEST(MTimeDuration, WireForm)
{
    const std::string d = "\xFE";
    char buffer[64];
    MMsgFormat writer(buffer, sizeof buffer, false);
    Of(3723250, TimeUnitMilliSecond).GetMsgFormat(writer);
    MTimeDuration::msNull.GetMsgFormat(writer);
    Of(-1500, TimeUnitMilliSecond).GetMsgFormat(writer);
    // A duration travels as seconds and milliseconds, each followed by the delimiter. Null is a
    // single dash with no delimiter, so two in a row are just two dashes.
    EXPECT_EQ(std::string(buffer, writer.GetBufferLen()), "3723" + d + "250" + d + "-" + "-");

    MMsgFormat reader(buffer, static_cast<int32_t>(writer.GetBufferLen()), true);
    MTimeDuration read;
    // The three reads must follow the order of the writes, since each one starts where the last
    // stopped.
    read.SetMsgFormat(reader);
    EXPECT_EQ(read.GetCount(), 3723250 * kNanoPerMilli);
    read.SetMsgFormat(reader);
    EXPECT_TRUE(read.IsNull());
    // A negative duration cannot travel: it is written, and read, as null.
    read.SetMsgFormat(reader);
    EXPECT_TRUE(read.IsNull());

    // A millisecond part has to stay below 1000; 1000 is refused and not carried into the seconds.
    std::string bad = "1" + d + "1000" + d;
    MMsgFormat badReader(bad.data(), static_cast<int32_t>(bad.size()), true);
    try
    {
        read.SetMsgFormat(badReader);
        ADD_FAILURE() << "milliseconds of 1000 accepted";
    }
    catch (const MException& e)
    {
        EXPECT_EQ(e.mCode, 2);
    }
}

TEST(MTimeDuration, DescriptionAndTitleHooks)
{
    MDescFormat format(";", 10, false);
    std::string text;
    format.set_Stream(text);
    Of(3723250, TimeUnitMilliSecond).GetDescFormat(format, "Delay");
    // The name is padded to the width of 10 and followed by a space. Searching backwards from
    // position 0 matches only at the start, so text after the entry does not matter.
    EXPECT_EQ(text.rfind("Delay      [01:02:03.250]", 0), 0u) << text;
    MTimeDuration read;
    // Reads from the string the format has just written to, finding the entry by the same name.
    read.SetDescFormat(format, "Delay");
    EXPECT_EQ(read.GetCount(), 3723250 * kNanoPerMilli);
    read.Clear();
    EXPECT_TRUE(read.IsNull());
    EXPECT_TRUE(read == MTimeDuration::msNull);

    MTitleFormat titles;
    MTimeDuration::GetTitleFormat(titles, "Delay");
    ASSERT_EQ(titles.GetSize(), 1u);
    EXPECT_EQ(titles.get_Titles()[0], "Delay");
}
