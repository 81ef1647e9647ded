#pragma once

#include <cstdint>
#include <ctime>

// Units of the time model, indexing the unit table below.
enum EnumTimeUnit : int32_t
{
    TimeUnitNanoSecond = 0,
    TimeUnitMicroSecond = 1,
    TimeUnitMilliSecond = 2,
    TimeUnitSecond = 3,
    TimeUnitMinute = 4,
    TimeUnitHour = 5,
    TimeUnitDay = 6,
    TimeUnitMonth = 7,
    TimeUnitYear = 8
};

// How a count is rounded to a multiple of a step: 0 nearest, 1 up (away from
// zero), any other value truncates toward zero.
enum EnumTimeRoundingBehavior : int32_t
{
    TimeRoundingNearest = 0,
    TimeRoundingUp = 1,
    TimeRoundingTruncate = 2
};

// One component of a date, a time or a duration.
enum EnumDateTimeComponent : int32_t
{
    DateTimeComponentYear = 0,
    DateTimeComponentMonth = 1,
    DateTimeComponentDayOfMonth = 2,
    DateTimeComponentDayOfWeek = 3,
    DateTimeComponentDayOfYear = 4,
    DateTimeComponentHour = 5,
    DateTimeComponentMinute = 6,
    DateTimeComponentSecond = 7,
    DateTimeComponentMilliSecond = 8,
    DateTimeComponentMicroSecond = 9,
    DateTimeComponentNanoSecond = 10
};

// What a date or time text holds.
enum EnumDateTimeStringContent : int32_t
{
    DateTimeStringTime = 1,
    DateTimeStringDate = 2,
    DateTimeStringDateTime = 3
};

// The C broken-down time plus milliseconds, microseconds and nanoseconds:
// every conversion between counts and calendar fields goes through it.
struct MExtendedTm : std::tm
{
    enum EnumInitializationBehavior : int32_t
    {
        InitUTCZero = 0, // the UTC form of instant 0: 1970-01-01 00:00:00, Thursday
        InitAllZero = 1  // every field 0, daylight-saving flag -1
    };

    int32_t mMilliSeconds;
    int32_t mMicroSeconds;
    int32_t mNanoSeconds;

    constexpr MExtendedTm() : MExtendedTm(InitUTCZero) {}

    constexpr explicit MExtendedTm(EnumInitializationBehavior behavior)
        : std::tm{.tm_sec = 0,
                  .tm_min = 0,
                  .tm_hour = 0,
                  .tm_mday = behavior == InitUTCZero ? 1 : 0,
                  .tm_mon = 0,
                  .tm_year = behavior == InitUTCZero ? 70 : 0,
                  .tm_wday = behavior == InitUTCZero ? 4 : 0,
                  .tm_yday = 0,
                  .tm_isdst = behavior == InitUTCZero ? 0 : -1,
                  .tm_gmtoff = 0,
                  .tm_zone = nullptr},
          mMilliSeconds(0), mMicroSeconds(0), mNanoSeconds(0)
    {
    }

    // Copies the calendar fields of a C broken-down time, keeping the sub-seconds.
    void SetTm(const std::tm& tm) { static_cast<std::tm&>(*this) = tm; }
};

// The broken-down form of a duration: the same layout, days held in tm_yday,
// months in tm_mon and years in tm_year.
struct MDurationTm : MExtendedTm
{
    constexpr MDurationTm() : MExtendedTm(InitAllZero) {}
    constexpr MDurationTm(const MExtendedTm& tm) : MExtendedTm(tm) {}
};

// One row of the unit table.
struct MTimeUnitInfo
{
    int64_t mNanoSeconds;         // nanoseconds per unit
    int32_t mCountInNext;         // units in the next larger unit
    int MExtendedTm::*mDateField; // field of a date-time form
    int MExtendedTm::*mDurationField;
};

// The constant unit table, indexed by EnumTimeUnit. Days and years have no
// fixed count in the next unit (2,147,483,647), so days never carry into months.
inline constexpr MTimeUnitInfo gTimeUnitInfo[9] = {
    {1LL, 1000, &MExtendedTm::mNanoSeconds, &MExtendedTm::mNanoSeconds},
    {1000LL, 1000, &MExtendedTm::mMicroSeconds, &MExtendedTm::mMicroSeconds},
    {1000000LL, 1000, &MExtendedTm::mMilliSeconds, &MExtendedTm::mMilliSeconds},
    {1000000000LL, 60, &MExtendedTm::tm_sec, &MExtendedTm::tm_sec},
    {60000000000LL, 60, &MExtendedTm::tm_min, &MExtendedTm::tm_min},
    {3600000000000LL, 24, &MExtendedTm::tm_hour, &MExtendedTm::tm_hour},
    {86400000000000LL, 2147483647, &MExtendedTm::tm_mday, &MExtendedTm::tm_yday},
    {2592000000000000LL, 12, &MExtendedTm::tm_mon, &MExtendedTm::tm_mon},
    {31104000000000000LL, 2147483647, &MExtendedTm::tm_year, &MExtendedTm::tm_year},
};

inline constexpr int64_t kNanoPerMicro = 1000LL;
inline constexpr int64_t kNanoPerMilli = 1000000LL;
inline constexpr int64_t kNanoPerSecond = 1000000000LL;
inline constexpr int64_t kNanoPerMinute = 60LL * kNanoPerSecond;
inline constexpr int64_t kNanoPerHour = 3600LL * kNanoPerSecond;
inline constexpr int64_t kNanoPerDay = 86400LL * kNanoPerSecond;
inline constexpr int64_t kSecondsPerDay = 86400LL;

// Floor division and the matching non-negative remainder.
constexpr int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
constexpr int64_t FloorMod(int64_t a, int64_t b)
{
    return a - FloorDiv(a, b) * b;
}
