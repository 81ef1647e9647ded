/*
 * Converts between calendar fields and a day number with a fraction. Dates pass through a count of
 * days from 0001-01-01 under the Gregorian leap rule, shifted by kEpochDays; times are handled
 * apart, in milliseconds. The encoders reject fields out of range and leave their output
 * untouched.
 */
#include "TDateTime.h"

#include <cmath>

namespace
{
constexpr double kMsPerDay = 86400000.0;
// Days from 0001-01-01 to 1899-12-30.
constexpr std::int64_t kEpochDays = 693593;

// Days since 0001-01-01 of a valid date.
std::int64_t DayNumber(int year, int month, int day)
{
    std::int64_t days = day - 1;
    for (int m = 1; m < month; ++m)
        days += TDateTime::DaysInMonth(year, m);
    const std::int64_t y = year - 1;
    // Whole years before this one, plus their leap days. For 1899-12-30: 363 + 692770 + 474 - 18 +
    // 4 = 693593, which is kEpochDays.
    return days + y * 365 + y / 4 - y / 100 + y / 400;
}
} // namespace

int TDateTime::DaysInMonth(int year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TDateTime::TryEncodeDate(int year, int month, int day, TDateTime& date)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    date = TDateTime(static_cast<double>(DayNumber(year, month, day) - kEpochDays));
    return true;
}

bool TDateTime::TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& time)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 ||
        msec > 999)
        return false;
    time = TDateTime((((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + msec) / kMsPerDay);
    return true;
}

TDateTime TDateTime::EncodeDate(int year, int month, int day)
{
    // Starts at 0 and stays so when TryEncodeDate refuses the fields.
    TDateTime date;
    TryEncodeDate(year, month, day, date);
    return date;
}

TDateTime TDateTime::EncodeTime(int hour, int minute, int second, int msec)
{
    TDateTime time;
    TryEncodeTime(hour, minute, second, msec, time);
    return time;
}

void TDateTime::DecodeDate(int& year, int& month, int& day) const
{
    // Civil date of a day count (days since 0001-01-01), by 400-year cycles.
    std::int64_t n = static_cast<std::int64_t>(Days()) + kEpochDays;
    // Before 0001-01-01 there is no date to give, so all fields become 0.
    if (n < 0)
    {
        year = month = day = 0;
        return;
    }
    const std::int64_t cycles400 = n / 146097;
    n %= 146097;
    std::int64_t cycles100 = n / 36524;
    // The last day of a 400-year cycle, n = 146096, divides to 4 because the fourth century is one
    // day longer; it belongs to century 3. The cap on years below does the same for the last day
    // of a leap year, 1460 / 365 = 4.
    if (cycles100 == 4)
        cycles100 = 3;
    n -= cycles100 * 36524;
    const std::int64_t cycles4 = n / 1461;
    n %= 1461;
    std::int64_t years = n / 365;
    if (years == 4)
        years = 3;
    n -= years * 365;
    year = static_cast<int>(cycles400 * 400 + cycles100 * 100 + cycles4 * 4 + years + 1);
    month = 1;
    // The length subtracted is that of the month before the increment.
    while (n >= DaysInMonth(year, month))
        n -= DaysInMonth(year, month++);
    day = static_cast<int>(n) + 1;
}

void TDateTime::DecodeTime(int& hour, int& minute, int& second, int& msec) const
{
    const double fraction = std::fabs(mValue - std::trunc(mValue));
    std::int64_t ms = std::llround(fraction * kMsPerDay);
    // Less than half a millisecond before midnight rounds up to a full day, which would give hour
    // 24; it is held at 23:59:59.999.
    if (ms >= static_cast<std::int64_t>(kMsPerDay))
        ms = static_cast<std::int64_t>(kMsPerDay) - 1;
    hour = static_cast<int>(ms / 3600000);
    minute = static_cast<int>(ms / 60000 % 60);
    second = static_cast<int>(ms / 1000 % 60);
    msec = static_cast<int>(ms % 1000);
}

int TDateTime::DayOfWeek() const
{
    // 1899-12-30 was a Saturday.
    const int days = Days();
    // Adding 7 keeps the remainder of a negative day from going below zero. Day 0 gives 13 % 7 + 1
    // = 7, day 1 gives 1 and day -1 gives 6.
    return ((days % 7) + 7 + 6) % 7 + 1;
}
