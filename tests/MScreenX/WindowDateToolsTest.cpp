/*
 * Checks the conversions between MJDate, MDate, MDateTime and TDateTime, their display texts and
 * the limits of the days they hold. Expectations in the main process assume UTC. For another time
 * zone a child process sets TZ, calls tzset and then InitTimeModel before it asks for a date, and
 * reports the result through its exit code.
 */
#include "WindowDateTools.h"

#include "MGlobalTime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

TEST(WindowDateToolsTest, GuiMinimumDateAtUtcAndFiveHoursWest)
{
    // West of UTC first, in a fresh process: the minimum is computed once per process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style starts the test binary again and runs this test from its top, so a call
    // above this statement that computes the minimum would fix the UTC value before TZ changes.
    EXPECT_EXIT(
        {
            setenv("TZ", "EST5", 1);
            tzset();
            InitTimeModel();
            std::exit(GetGUIMinJDate().Get() == 19791231 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(GetGUIMinJDate().Get(), 19800101u); // the tests run at UTC
    // 3652 days of 86400 seconds after the epoch is midnight UTC on 1980-01-01. At EST5 that
    // instant is 19:00 on the day before, hence 19791231 in the child.
    EXPECT_EQ(GetGUIMinDate().GetValue(), 315532800LL * kNanoPerSecond);
    EXPECT_EQ(GetGUIMaxJDate().Get(), 20991231u);
}

TEST(WindowDateToolsTest, DisplayTexts)
{
    EXPECT_EQ(GetLAD(99999999), "<undefined>");
    EXPECT_EQ(GetLAD(20240131), "2024/01/31");
    EXPECT_EQ(GetDate(MJDate(0)), "<undefined>");
    EXPECT_EQ(GetDate(MJDate(19991201)), "1999/12/01");
    EXPECT_EQ(GetDecimalSeparator(), '.');
    // Month 13 yields 0 days, and February 1900 has 28 because a century year is leap only when
    // 400 divides it.
    const struct
    {
        int year, month, days;
    } months[] = {{2000, 2, 29}, {2024, 2, 29}, {1900, 2, 28}, {2023, 2, 28},
                  {2023, 13, 0}, {2023, 4, 30}, {2023, 12, 31}};
    for (const auto& m : months)
        EXPECT_EQ(GetLastDayInMonth(m.year, m.month), m.days) << m.year << "-" << m.month;
}

TEST(WindowDateToolsTest, ConversionsBetweenTheTwoDateValues)
{
    // A zero day converts to today, although GetDate shows it as undefined.
    EXPECT_EQ(GetVCLDate(MJDate(0)), GetVCLCurrentDate());
    EXPECT_EQ(GetVCLDate(MJDate(20240131)), TDateTime::EncodeDate(2024, 1, 31));

    // 1969-12-31 23:59:59.500 at UTC keeps only its milliseconds.
    const TDateTime beforeEpoch =
        TDateTime::EncodeDate(1969, 12, 31) + TDateTime::EncodeTime(23, 59, 59, 500);
    EXPECT_EQ(GetMDateTime(beforeEpoch).GetValue(), 500000000);

    const TDateTime moment = TDateTime::EncodeDate(2024, 3, 15) + TDateTime::EncodeTime(9, 30, 12, 250);
    const MDateTime point = GetMDateTime(moment);
    ASSERT_TRUE(point.IsValid());
    // 19797 days and 34212 seconds (09:30:12) make 1710495012 seconds; the 250 milliseconds are
    // added before scaling to nanoseconds.
    EXPECT_EQ(point.GetValue(), (1710495012LL * 1000 + 250) * 1000000);
    EXPECT_EQ(GetVCLDate(point), TDateTime::EncodeDate(2024, 3, 15));
    EXPECT_EQ(GetVCLTime(point), TDateTime::EncodeTime(9, 30, 12, 250));
    const MDate date = FromJDate(MJDate(19700101));
    std::string name;
    EXPECT_EQ(GetDayOfWeek(date, name), 4);
    EXPECT_EQ(name, "Thursday");
    EXPECT_EQ(ToJDate(FromJDate(MJDate(20240229))).Get(), 20240229u);
    EXPECT_EQ(GetVCLDate(FromJDate(MJDate(20240229))), TDateTime::EncodeDate(2024, 2, 29));

    const MJDate today = GetCurrentJDate();
    EXPECT_EQ(GetVCLDate(today), GetVCLCurrentDate());
    TDateTime d, t;
    GetVCLCurrentDateTime(d, t);
    EXPECT_EQ(d.Val(), static_cast<double>(d.Days()));
    EXPECT_LT(t.Val(), 1.0);
}

// A calendar day becomes a date only where the date type holds that very day; the first and last
// such days follow the time zone (computed in fresh processes west and east of UTC).
TEST(WindowDateToolsTest, DaysTheDateTypeHolds)
{
    const struct
    {
        int year, month, day;
        bool held;
    } days[] = {
        {2026, 12, 17, true},  {1970, 1, 1, true},    {2038, 1, 1, true},   {1969, 12, 31, false},
        {1901, 12, 17, false}, {1900, 12, 17, false}, {100, 12, 17, false}, {2038, 1, 2, false},
    };
    for (const auto& d : days)
    {
        MDate date(MDate::NoInit);
        // The preset day shows that a refused conversion leaves the output as it was.
        date = "2000/01/01";
        const bool held = ToMDate(TDateTime::EncodeDate(d.year, d.month, d.day), date);
        EXPECT_EQ(held, d.held) << d.year << "-" << d.month << "-" << d.day;
        char text[16];
        std::snprintf(text, sizeof text, "%04d/%02d/%02d", d.year, d.month, d.day);
        EXPECT_EQ(date.GetText('/', 0), held ? text : "2000/01/01");
    }
    EXPECT_EQ(GetFirstMDateDay(), TDateTime::EncodeDate(1970, 1, 1));
    EXPECT_EQ(GetLastMDateDay(), TDateTime::EncodeDate(2038, 1, 1));

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The expected days follow from local midnight. At CET-1, midnight of 1970-01-01 is still
    // 23:00 UTC in 1969, so the first day is January 2. Midnight of 2038-01-01 is 05:00 UTC at
    // EST5, which is held, but 08:00 UTC at PST8, which is not.
    const struct
    {
        const char* zone;
        TDateTime first, last;
    } zones[] = {
        {"CET-1", TDateTime::EncodeDate(1970, 1, 2), TDateTime::EncodeDate(2038, 1, 1)},
        {"EST5", TDateTime::EncodeDate(1970, 1, 1), TDateTime::EncodeDate(2038, 1, 1)},
        {"PST8", TDateTime::EncodeDate(1970, 1, 1), TDateTime::EncodeDate(2037, 12, 31)},
    };
    for (const auto& z : zones)
        EXPECT_EXIT(
            {
                setenv("TZ", z.zone, 1);
                tzset();
                InitTimeModel();
                std::exit(GetFirstMDateDay() == z.first && GetLastMDateDay() == z.last ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << z.zone;
}
