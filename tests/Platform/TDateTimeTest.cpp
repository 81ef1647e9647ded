/*
 * Checks TDateTime as a count of days whose fraction is the time of day. Dates go to the count and
 * back, and impossible dates and times are refused.
 */
#include "TDateTime.h"

#include <gtest/gtest.h>

TEST(TDateTimeTest, DaysSinceTheEpochBothWays)
{
    struct Case
    {
        int year, month, day;
        double value;
        int dayOfWeek;
    };
    // Day 0 is 1899-12-30, a Saturday, and weekdays run from 1 for Sunday to 7. 1900-03-01 is 61
    // because that year has no 29 February.
    const Case cases[] = {
        {1899, 12, 30, 0, 7},    {1899, 12, 31, 1, 1},    {1900, 3, 1, 61, 5},   {1970, 1, 1, 25569, 5},
        {2000, 2, 29, 36585, 3}, {2024, 1, 31, 45322, 4}, {1, 1, 1, -693593, 2}, {9999, 12, 31, 2958465, 6},
    };
    for (const Case& c : cases)
    {
        // Packs the date into one readable number: 2024-01-31 becomes 20240131.
        SCOPED_TRACE(c.year * 10000 + c.month * 100 + c.day);
        TDateTime date;
        ASSERT_TRUE(TDateTime::TryEncodeDate(c.year, c.month, c.day, date));
        EXPECT_EQ(date.Val(), c.value);
        int y, m, d;
        date.DecodeDate(y, m, d);
        EXPECT_EQ(y * 10000 + m * 100 + d, c.year * 10000 + c.month * 100 + c.day);
        EXPECT_EQ(date.DayOfWeek(), c.dayOfWeek);
    }
    TDateTime date;
    EXPECT_FALSE(TDateTime::TryEncodeDate(2023, 2, 29, date));
    EXPECT_FALSE(TDateTime::TryEncodeDate(2024, 13, 1, date));
    EXPECT_FALSE(TDateTime::TryEncodeDate(0, 1, 1, date));
}

TEST(TDateTimeTest, TimeOfDayAsTheFraction)
{
    const TDateTime time = TDateTime::EncodeTime(12, 0, 0, 0);
    EXPECT_EQ(time.Val(), 0.5);
    const TDateTime both = TDateTime::EncodeDate(2024, 1, 31) + TDateTime::EncodeTime(23, 59, 59, 999);
    int h, n, s, ms;
    both.DecodeTime(h, n, s, ms);
    // Packed as hhmmsszzz. The fraction is not exact in binary, so cutting it off instead of
    // rounding could lose the last millisecond.
    EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + ms, 235959999);
    EXPECT_EQ(both.DatePart(), TDateTime::EncodeDate(2024, 1, 31));
    TDateTime none;
    EXPECT_FALSE(TDateTime::TryEncodeTime(24, 0, 0, 0, none));
    EXPECT_EQ(TDateTime::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(TDateTime::DaysInMonth(2000, 2), 29);
    // A month out of range gives 0 days.
    EXPECT_EQ(TDateTime::DaysInMonth(2024, 13), 0);
}
