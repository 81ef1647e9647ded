#pragma once

#include <cstdint>

// Static calendar tables of the time model and the local midnight of the
// epoch's local day.
class MDateTimeStaticInfo
{
public:
    static constexpr int32_t mNbDayBeforeMonth[13] = {0,   31,  59,  90,  120, 151, 181,
                                                      212, 243, 273, 304, 334, 365};
    static constexpr int32_t mNbDayBeforeMonthLeapYear[13] = {0,   31,  60,  91,  121, 152, 182,
                                                              213, 244, 274, 305, 335, 366};
    static constexpr int32_t mDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    static constexpr int32_t mDaysInMonthLeapYear[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

    // Month index (0-11) and day of month (1-31) of each day of the year.
    static uint8_t mMonthDayAtDayOfYear[365][2];
    static uint8_t mMonthDayAtDayOfLeapYear[366][2];
    // Minute and second of each second of an hour.
    static uint8_t mMinSecAtSecOfHour[3600][2];
    // Seconds since 1970 of the local midnight starting the local day of instant 0.
    static int64_t mZeroT;

    static bool InitStatic();
    static void InitMonthDayAtDayOfYear();
    static void InitMinSecAtSecOfHour();
    // Recomputes mZeroT for the current time zone.
    static void InitZeroT();

    static constexpr bool IsLeapYear(int64_t year)
    {
        return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    }
    // Days of month index 0-11 of a calendar year (e.g. 2024).
    static constexpr int32_t DaysInMonth(int64_t year, int32_t month)
    {
        return IsLeapYear(year) ? mDaysInMonthLeapYear[month] : mDaysInMonth[month];
    }
};

extern bool DateTimeStaticInitialized;
