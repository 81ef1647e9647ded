/*
 * Converts between the framework's date and time classes, packed YYYYMMDD numbers and TDateTime,
 * and supplies the current moment, date picker limits and display texts. The getters for the
 * current moment first run ReadClock, which refreshes the shared static fields of MGlobalTime, and
 * then copy from those fields, so the refresh has to come before the copy. Conversions of calendar
 * fields go through a broken-down form whose years count from 1900 and months from 0, hence the
 * repeated corrections by 1900 and 1. ToMDate verifies its result by reading it back, and the
 * functions for the first and last day use it as a probe.
 */
#include "WindowDateTools.h"

#include "MDateTimeUtil.h"
#include "MGlobalTime.h"
#include "MLocalTimeCache.h"

#include <cstdio>

namespace
{
// A fresh reading of the process clock.
void ReadClock()
{
    long long now = MDateTimeUtil::GetTimeOfDayNs();
    MGlobalTime::mGlobal.AdjustTime(now);
    MGlobalTime::SetTimeNow(now);
}

// Splits by division: 20240305 gives 2024, 3 and 5, hence "2024/03/05". The remainder by 10000
// keeps the year to four digits, so the text always fits the buffer.
std::string SlashedDate(std::uint32_t number)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04u/%02u/%02u", (number / 10000) % 10000, (number / 100) % 100,
                  number % 100);
    return text;
}
} // namespace

MDateTime GetCurrentDateTime()
{
    ReadClock();
    MDateTime now(MDateTime::NoInit);
    now.SetValue(MGlobalTime::msDateTime);
    return now;
}

MDate GetCurrentDate()
{
    ReadClock();
    MDate today(MDate::NoInit);
    today.SetRaw(MGlobalTime::msDate, MDateTraits::InRange(MGlobalTime::msDate));
    return today;
}

MJDate GetCurrentJDate()
{
    const MDate today = GetCurrentDate();
    // With the empty-date switch on, a value of 0 means no date; passing it on to ToJDate would
    // turn it into an ordinary calendar day.
    if (MGlobalTime::msMFEmptyDateTime && today.GetValue() == 0)
        return MJDate(0);
    return ToJDate(today);
}

MTime GetCurrentMTime()
{
    ReadClock();
    MTime now(MTime::NoInit);
    now.SetRaw(MGlobalTime::msTimeOfDay, MTimeTraits::InRange(MGlobalTime::msTimeOfDay));
    return now;
}

TDateTime GetVCLCurrentDate()
{
    return GetVCLDate(GetCurrentDate());
}

TDateTime GetVCLCurrentTime()
{
    return GetVCLTime(GetCurrentMTime());
}

void GetVCLCurrentDateTime(TDateTime& date, TDateTime& time)
{
    date = GetVCLCurrentDate();
    time = GetVCLCurrentTime();
}

TDateTime GetVCLDate(const MDateTime& dateTime)
{
    const MExtendedTm& tm = dateTime.GetExtendedTm();
    return TDateTime::EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

TDateTime GetVCLDate(const MDate& date)
{
    const MExtendedTm& tm = date.GetExtendedTm();
    return TDateTime::EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

TDateTime GetVCLDate(const MJDate& date)
{
    // The null date is caught before the divisions, which would split it into meaningless fields.
    if (date.Get() == MJDate::Null)
        return GetVCLCurrentDate();
    const std::uint32_t n = date.Get();
    return TDateTime::EncodeDate(static_cast<int>(n / 10000), static_cast<int>((n / 100) % 100),
                                 static_cast<int>(n % 100));
}

TDateTime GetVCLTime(const MDateTime& dateTime)
{
    const MExtendedTm& tm = dateTime.GetExtendedTm();
    return TDateTime::EncodeTime(tm.tm_hour, tm.tm_min, tm.tm_sec, tm.mMilliSeconds);
}

TDateTime GetVCLTime(const MTime& time)
{
    const MExtendedTm& tm = time.GetExtendedTm();
    return TDateTime::EncodeTime(tm.tm_hour, tm.tm_min, tm.tm_sec, tm.mMilliSeconds);
}

MDateTime GetMDateTime(TDateTime value)
{
    int year, month, day, hour, minute, second, msec;
    value.DecodeDate(year, month, day);
    value.DecodeTime(hour, minute, second, msec);
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1; // the conversion decides whether daylight saving applies
    const int64_t seconds = gsMkLocalTime(tm);
    // Seconds at or below 0 contribute nothing, but the milliseconds are added either way: 2 s and
    // 250 ms give 2250000000 ns, -5 s and 250 ms give 250000000 ns.
    const int64_t count =
        (seconds > 0 ? seconds * kNanoPerSecond : 0) + static_cast<int64_t>(msec) * kNanoPerMilli;
    MDateTime result(MDateTime::NoInit);
    result.SetValue(count);
    return result;
}

int GetDayOfWeek(const MDate& date, std::string& name)
{
    static const char* const kNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
    const int day = date.GetExtendedTm().tm_wday;
    // The range test guards the table access; the number is returned unchanged even when the name
    // becomes "Unknown".
    name = day >= 0 && day < 7 ? kNames[day] : "Unknown";
    return day;
}

int GetLastDayInMonth(int year, int month)
{
    return TDateTime::DaysInMonth(year, month);
}

char GetDecimalSeparator()
{
    return '.';
}

bool ToMDate(TDateTime day, MDate& date)
{
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    day.DecodeDate(year, month, dayOfMonth);
    if (year < 1)
        return false;
    MExtendedTm tm(MExtendedTm::InitAllZero);
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = dayOfMonth;
    MDate read(MDate::NoInit);
    read.Set(tm);
    // The breakdown also tells whether the value is a local midnight.
    const MExtendedTm& back = read.GetExtendedTm();
    // Validity alone is not enough, since a day outside the range may come back as a different
    // one. The caller's date is assigned only when year, month and day survive the round trip; on
    // failure it keeps its value.
    if (!read.IsValid() || back.tm_year != tm.tm_year || back.tm_mon != tm.tm_mon ||
        back.tm_mday != tm.tm_mday)
        return false;
    date = read;
    return true;
}

TDateTime GetFirstMDateDay()
{
    // The day of the earliest value, or the next one where that day's midnight comes before it.
    const TDateTime day = GetVCLDate(MDate::msMinDate);
    MDate date(MDate::NoInit);
    return ToMDate(day, date) ? day : TDateTime(day.Val() + 1);
}

TDateTime GetLastMDateDay()
{
    // The day of the latest value, or the one before where that day's midnight comes after it.
    const TDateTime day = GetVCLDate(MDate::msMaxDate);
    MDate date(MDate::NoInit);
    return ToMDate(day, date) ? day : TDateTime(day.Val() - 1);
}

MDate GetGUIMinDate()
{
    static const MDate minimum = []()
    {
        MDate date(MDate::NoInit);
        // 315532800 seconds are 3652 days, the ten years from 1970 with two leap days. West of
        // Greenwich that moment still falls on 1979-12-31, which is then the minimum day.
        date.SetValue(315532800LL * kNanoPerSecond);
        return date;
    }();
    return minimum;
}

MJDate GetGUIMinJDate()
{
    return ToJDate(GetGUIMinDate());
}

MJDate GetGUIMaxJDate()
{
    return MJDate(20991231);
}

MJDate ToJDate(const MDate& date)
{
    // tm_year 124, tm_mon 2 and tm_mday 5 give 20240000 + 300 + 5 = 20240305, so comparing the
    // numbers also compares the dates.
    const MExtendedTm& tm = date.GetExtendedTm();
    return MJDate(
        static_cast<std::uint32_t>((tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday));
}

MDate FromJDate(const MJDate& date)
{
    MExtendedTm tm(MExtendedTm::InitAllZero);
    tm.tm_year = static_cast<int>(date.Get() / 10000) - 1900;
    tm.tm_mon = static_cast<int>((date.Get() / 100) % 100) - 1;
    tm.tm_mday = static_cast<int>(date.Get() % 100);
    MDate result(MDate::NoInit);
    result.Set(tm);
    return result;
}

std::string GetLAD(ClrngLastActiveDate date)
{
    // The undefined value is tested first, as splitting it would print 9999/99/99.
    return date == kUndefinedLastActiveDate ? "<undefined>" : SlashedDate(date);
}

std::string GetDate(const MJDate& date)
{
    return date.Get() == MJDate::Null ? "<undefined>" : SlashedDate(date.Get());
}
