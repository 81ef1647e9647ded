/*
 * Fills the lookup tables for day of year and second of hour, and finds the local midnight on or
 * before instant 0. InitStatic runs all three steps before it raises the flag; until then the
 * tables hold zeros.
 */
#include "MDateTimeStaticInfo.h"

#include "MLocalTimeCache.h"

#include <ctime>

uint8_t MDateTimeStaticInfo::mMonthDayAtDayOfYear[365][2];
uint8_t MDateTimeStaticInfo::mMonthDayAtDayOfLeapYear[366][2];
uint8_t MDateTimeStaticInfo::mMinSecAtSecOfHour[3600][2];
int64_t MDateTimeStaticInfo::mZeroT = 0;
bool DateTimeStaticInitialized = false;

namespace
{
void FillMonthDay(const int32_t* before, uint8_t (*table)[2], int32_t days)
{
    int32_t month = 0;
    for (int32_t day = 0; day < days; ++day)
    {
        // The 13th entry, the length of the year, stops the loop at month 11. Day 59 is month 2,
        // day 1 in a common year, but month 1, day 29 (59 - 31 + 1) in a leap year.
        while (before[month + 1] <= day)
            ++month;
        table[day][0] = static_cast<uint8_t>(month);
        table[day][1] = static_cast<uint8_t>(day - before[month] + 1);
    }
}
} // namespace

void MDateTimeStaticInfo::InitMonthDayAtDayOfYear()
{
    FillMonthDay(mNbDayBeforeMonth, mMonthDayAtDayOfYear, 365);
    FillMonthDay(mNbDayBeforeMonthLeapYear, mMonthDayAtDayOfLeapYear, 366);
}

void MDateTimeStaticInfo::InitMinSecAtSecOfHour()
{
    for (int32_t s = 0; s < 3600; ++s)
    {
        mMinSecAtSecOfHour[s][0] = static_cast<uint8_t>(s / 60);
        mMinSecAtSecOfHour[s][1] = static_cast<uint8_t>(s % 60);
    }
}

void MDateTimeStaticInfo::InitZeroT()
{
    long long zero = 0;
    std::tm* local = MLocaltime(&zero);
    if (local == nullptr)
    {
        mZeroT = 0;
        return;
    }
    std::tm midnight = *local;
    midnight.tm_hour = 0;
    midnight.tm_min = 0;
    midnight.tm_sec = 0;
    // One hour ahead of UTC, instant 0 is 01:00 local time, so the result is -3600.
    mZeroT = gsMkLocalTime(midnight);
}

bool MDateTimeStaticInfo::InitStatic()
{
    InitMonthDayAtDayOfYear();
    InitMinSecAtSecOfHour();
    InitZeroT();
    DateTimeStaticInitialized = true;
    return true;
}
