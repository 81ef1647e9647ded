#include "WindowDateTools.h"

#include "MGlobalTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

TEST(WindowDateToolsTest, GuiMinimumDateAtUtcAndFiveHoursWest)
{
    // West of UTC first, in a fresh process: the minimum is computed once per process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("TZ", "EST5", 1);
            tzset();
            InitTimeModel();
            std::exit(GetGUIMinJDate().Get() == 19791231 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(GetGUIMinJDate().Get(), 19800101u); // the tests run at UTC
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
    EXPECT_EQ(GetVCLDate(MJDate(0)), GetVCLCurrentDate());
    EXPECT_EQ(GetVCLDate(MJDate(20240131)), TDateTime::EncodeDate(2024, 1, 31));

    // 1969-12-31 23:59:59.500 at UTC keeps only its milliseconds.
    const TDateTime beforeEpoch =
        TDateTime::EncodeDate(1969, 12, 31) + TDateTime::EncodeTime(23, 59, 59, 500);
    EXPECT_EQ(GetMDateTime(beforeEpoch).GetValue(), 500000000);

    const TDateTime moment = TDateTime::EncodeDate(2024, 3, 15) + TDateTime::EncodeTime(9, 30, 12, 250);
    const MDateTime point = GetMDateTime(moment);
    ASSERT_TRUE(point.IsValid());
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
