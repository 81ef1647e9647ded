/*
 * Compares cached conversions between seconds and calendar time with the C library, in both
 * directions and in several time zones. Each check takes one instant, converts it to local and UTC
 * fields, turns the fields back into seconds and counts the differences. The loops stop early once
 * 20 failures have been counted, and the total is handed to RunInZone for the zone being tested.
 * Separate tests cover the epoch, local midnight, reuse within an hour and dates at the ends of
 * the range.
 */
#include "MLocalTimeCache.h"

#include "MExtendedTm.h"
#include "TimeTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>

namespace
{
// Compares the nine standard fields. The platform's extra zone fields in std::tm are left out.
bool SameFields(const std::tm& a, const std::tm& b)
{
    return a.tm_sec == b.tm_sec && a.tm_min == b.tm_min && a.tm_hour == b.tm_hour && a.tm_mday == b.tm_mday &&
           a.tm_mon == b.tm_mon && a.tm_year == b.tm_year && a.tm_wday == b.tm_wday &&
           a.tm_yday == b.tm_yday && a.tm_isdst == b.tm_isdst;
}

void Report(const char* what, int64_t s, const std::tm* got, const std::tm& expected)
{
    std::fprintf(stderr, "%s at %lld: got %s expected %04d-%02d-%02d %02d:%02d:%02d wday %d yday %d dst %d\n",
                 what, static_cast<long long>(s), got == nullptr ? "none" : "", expected.tm_year + 1900,
                 expected.tm_mon + 1, expected.tm_mday, expected.tm_hour, expected.tm_min, expected.tm_sec,
                 expected.tm_wday, expected.tm_yday, expected.tm_isdst);
    if (got != nullptr)
        std::fprintf(stderr, "    got %04d-%02d-%02d %02d:%02d:%02d wday %d yday %d dst %d\n",
                     got->tm_year + 1900, got->tm_mon + 1, got->tm_mday, got->tm_hour, got->tm_min,
                     got->tm_sec, got->tm_wday, got->tm_yday, got->tm_isdst);
}

// Compares the caches with the C run-time at one instant; returns failures.
int CheckInstant(int64_t s)
{
    int failures = 0;
    std::tm expected{};
    const time_t t = static_cast<time_t>(s);
    localtime_r(&t, &expected);

    const std::tm* cached = gsLocalTime.Get(s);
    if (cached == nullptr || !SameFields(*cached, expected))
    {
        Report("gsLocalTime", s, cached, expected);
        ++failures;
    }
    long long value = s;
    const std::tm* direct = MLocaltime(&value);
    if (direct == nullptr || !SameFields(*direct, expected))
    {
        Report("MLocaltime", s, direct, expected);
        ++failures;
    }
    std::tm utc{};
    gmtime_r(&t, &utc);
    const std::tm* cachedUtc = gsUTCTime.Get(s);
    if (cachedUtc == nullptr || !SameFields(*cachedUtc, utc))
    {
        Report("gsUTCTime", s, cachedUtc, utc);
        ++failures;
    }
    // Back to seconds: the same instant, or, in an hour that occurs twice,
    // an instant showing the same wall clock.
    const int64_t back = gsMkLocalTime(expected);
    // In New York on 2024-11-03, 01:30 happens at 05:30 and again at 06:30 UTC. Both instants show
    // the same day, hour and minute, so either is accepted.
    if (back != s)
    {
        std::tm again{};
        const time_t b = static_cast<time_t>(back);
        localtime_r(&b, &again);
        if (again.tm_hour != expected.tm_hour || again.tm_min != expected.tm_min ||
            again.tm_mday != expected.tm_mday)
        {
            std::fprintf(stderr, "gsMkLocalTime at %lld gave %lld\n", static_cast<long long>(s),
                         static_cast<long long>(back));
            ++failures;
        }
    }
    if (gsMkUTCTime(utc) != s)
    {
        std::fprintf(stderr, "gsMkUTCTime at %lld\n", static_cast<long long>(s));
        ++failures;
    }
    // Beyond this second ComputeUTCOffset gives 0, which would not match a zone such as Paris.
    if (s <= 2147483647LL && ComputeUTCOffset(s * kNanoPerSecond) != expected.tm_gmtoff)
    {
        std::fprintf(stderr, "ComputeUTCOffset at %lld: %lld, expected %ld\n", static_cast<long long>(s),
                     static_cast<long long>(ComputeUTCOffset(s * kNanoPerSecond)), expected.tm_gmtoff);
        ++failures;
    }
    return failures;
}

// Several years in order, two busy years more densely, and instants in a
// scattered order (so the per-hour reuse is exercised across jumps).
int CheckZone()
{
    int failures = 0;
    // 3541 seconds is 59 minutes and 1 second, so no hour is skipped and the minute and second
    // shift with each step.
    for (int64_t s = UtcSeconds(1965, 1, 1); s < UtcSeconds(2040, 1, 1) && failures < 20; s += 3541)
        failures += CheckInstant(s);
    // About six instants fall in each hour, so most steps can reuse the hour found before.
    for (int64_t s = UtcSeconds(2023, 1, 1); s < UtcSeconds(2025, 1, 1) && failures < 20; s += 599)
        failures += CheckInstant(s);
    uint64_t seed = 12345;
    const int64_t first = UtcSeconds(1966, 1, 1);
    const int64_t span = UtcSeconds(2037, 1, 1) - first;
    for (int i = 0; i < 200000 && failures < 20; ++i)
    {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // Uses the upper bits, which vary better than the low ones in this kind of generator; the
        // remainder keeps s from 1966 up to the end of 2036.
        const int64_t s = first + static_cast<int64_t>((seed >> 16) % static_cast<uint64_t>(span));
        failures += CheckInstant(s);
        // A second instant 1 to 7200 seconds later falls in the same hour or one of the next two.
        failures += CheckInstant(s + 1 + static_cast<int64_t>(seed % 7200));
    }
    return failures;
}

// Every minute of the days around the daylight-saving changes of a year.
int CheckMinutesAround(int64_t day)
{
    int failures = 0;
    for (int64_t s = day - 86400; s < day + 2 * 86400 && failures < 20; s += 60)
        failures += CheckInstant(s);
    return failures;
}
} // namespace

TEST(MLocalTimeCache, EqualsTheRunTimeInEveryZone)
{
    for (const char* zone :
         {"UTC", "Europe/Paris", "America/New_York", "Asia/Kolkata", "Australia/Lord_Howe"})
        RunInZone(zone,
                  []
                  {
                      // Every zone runs all five dates: the changes in New York (10 March, 3
                      // November) and Paris (31 March, 27 October), and 7 April, when Lord Howe
                      // moves by half an hour.
                      return CheckZone() + CheckMinutesAround(UtcSeconds(2024, 3, 10)) +
                             CheckMinutesAround(UtcSeconds(2024, 3, 31)) +
                             CheckMinutesAround(UtcSeconds(2024, 10, 27)) +
                             CheckMinutesAround(UtcSeconds(2024, 11, 3)) +
                             CheckMinutesAround(UtcSeconds(2024, 4, 7));
                  });
}

TEST(MLocalTimeCache, NewYorkEpochIsTheLastDayOf1969)
{
    RunInZone("America/New_York",
              []
              {
                  int failures = 0;
                  // Midnight UTC is 19:00 on Wednesday 31 December in New York, and 04:59 UTC is
                  // 23:59, still the same day. tm_yday counts from 0, so 364 is the last day.
                  for (int64_t s : {int64_t{0}, int64_t{3600}, int64_t{4 * 3600 + 59 * 60}})
                  {
                      const std::tm* tm = gsLocalTime.Get(s);
                      if (tm == nullptr || tm->tm_year != 69 || tm->tm_mon != 11 || tm->tm_mday != 31 ||
                          tm->tm_wday != 3 || tm->tm_yday != 364)
                      {
                          std::fprintf(stderr, "instant %lld is not 1969-12-31\n", static_cast<long long>(s));
                          ++failures;
                      }
                  }
                  return failures;
              });
}

TEST(MLocalTimeCache, KolkataDateChangesAtLocalMidnight)
{
    RunInZone("Asia/Kolkata",
              []
              {
                  int failures = 0;
                  // 18:30 UTC is local midnight (+05:30).
                  const int64_t before = UtcSeconds(2024, 6, 1, 18, 29, 59);
                  const std::tm* tm = gsLocalTime.Get(before);
                  if (tm->tm_mday != 1 || tm->tm_hour != 23 || tm->tm_min != 59 || tm->tm_sec != 59)
                      ++failures;
                  // One second later the UTC hour is still 18, so reuse keyed on the UTC hour
                  // alone would keep the old date.
                  tm = gsLocalTime.Get(before + 1);
                  if (tm->tm_mday != 2 || tm->tm_hour != 0 || tm->tm_min != 0 || tm->tm_sec != 0)
                      ++failures;
                  return failures;
              });
}

TEST(MLocalTimeCache, SameHourReturnsTheSameObjectWithNewMinutes)
{
    const int64_t s = UtcSeconds(2024, 5, 6, 7, 8, 9);
    const std::tm* first = gsLocalTime.Get(s);
    // 125 seconds after 07:08:09 is 07:10:14, in the same hour. The earlier pointer now shows the
    // new time too, so a caller that needs both must copy. Hour 7 holds only where local time
    // equals UTC.
    const std::tm* second = gsLocalTime.Get(s + 125);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->tm_hour, 7);
    EXPECT_EQ(second->tm_min, 10);
    EXPECT_EQ(second->tm_sec, 14);
}

TEST(MLocalTimeCache, UtcOffsetIsZeroPast2038)
{
    RunInZone("Europe/Paris",
              []
              {
                  int failures = 0;
                  // The last second that fits in a signed 32-bit count still has Paris winter
                  // time, one hour; the next gives 0.
                  if (ComputeUTCOffset(2147483647LL * kNanoPerSecond) != 3600)
                      ++failures;
                  if (ComputeUTCOffset(2147483648LL * kNanoPerSecond) != 0)
                      ++failures;
                  return failures;
              });
}

TEST(MLocalTimeCache, ConversionBeyondTheCellTableIsStillRight)
{
    std::tm tm{};
    tm.tm_year = 200; // 2100
    tm.tm_mon = 0;
    tm.tm_mday = 1;
    tm.tm_hour = 1;
    tm.tm_min = 2;
    tm.tm_sec = 3;
    tm.tm_isdst = -1;
    EXPECT_EQ(gsMkLocalTime(tm), UtcSeconds(2100, 1, 1, 1, 2, 3));
    EXPECT_EQ(gsMkUTCTime(tm), UtcSeconds(2100, 1, 1, 1, 2, 3));
    // tm_year counts from 1900, so this is 1899, for which the result is the failure value -1.
    tm.tm_year = -1;
    EXPECT_EQ(gsMkLocalTime(tm), -1);
}
