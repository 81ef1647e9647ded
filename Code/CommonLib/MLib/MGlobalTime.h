#pragma once

#include <cstdint>
#include <string>

// Time-travel settings of the process clock, read from the environment at
// set-up ("QORA_EXEC_MODE", "QORA_TIME_OVERWRITE_DATE", "QORA_DELTA_TIME_SECONDS",
// "QORA_DELTA_TIME_DAYS", "QORA_TIME_SPEED", "QORA_TIME_SPEED_REFERENCE").
class MGlobalTimeInit
{
public:
    bool mNormal = true;         // no adjustment applies
    int64_t mLastRawReading = 0; // last system reading passed through AdjustTime
    int64_t mSpeedReference = 0; // instant from which the speed stretches time
    int64_t mOffset = 0;         // added to every reading
    bool mTestMode = false;      // "QORA_EXEC_MODE" is "TEST"
    int32_t mSpeed = 0;          // 0 or 1: real speed
    int32_t mReserved = 0;
    int32_t mTimeZone = 0;  // seconds west of UTC
    bool mOverflow = false; // an adjusted time fell below 0, or offsets were dropped

    // The set-up: time zone, environment, first reading.
    void Initialise();
    void InitTimeZone();
    void InitTimePlay();
    void InitTimeOverwriteDate();
    void InitTimeSpeed();
    void InitNormalTime() { mNormal = mOffset == 0 && mSpeed == 0; }

    // Turns a raw reading into process time in place.
    void AdjustTime(long long& t);
    void AdjustTime(long& t)
    {
        long long value = t;
        AdjustTime(value);
        t = static_cast<long>(value);
    }
    void ApplyTimeTravel(long long& t);
    void UpdateDeltaSeconds(int32_t seconds);
    void UpdateTimeSpeed(int32_t speed);

    // One line describing the time-travel settings.
    std::string GetTxt() const;
    // Re-derives the maximum dates of the date and date-time kinds.
    void OverrideMaxDateWith2038LegacyValue() const;

private:
    // Offset and speed of a reading (the overflow rule included).
    void Apply(long long& t);
};

// The process clock: the single source of "now", held until released.
class MGlobalTime
{
public:
    static inline bool msKeepTime = true;
    static inline int64_t msTimeOfDay = -1;
    static inline int64_t msDate = -1;
    static inline int64_t msLastUTCHours = -1;
    static inline int64_t msLastMidnight = -1;
    static inline int32_t msDateReferenceYear = 2000;
    static inline bool msSet = false;
    static inline bool msMFEmptyDateTime = false;
    static inline int64_t msDateTime = 0;
    static inline int64_t msEventTimeNow = 0;
    // The monotonic reading of the same pass (MMonotonicClock): what the events' delays are
    // measured on, so that a step of the wall clock neither stretches nor shortens them.
    static inline int64_t msEventMonotonicNow = 0;
    static inline int64_t msLocalOffset = 0;
    static inline int32_t msLocalOffsetInHours = 0;
    static MGlobalTimeInit mGlobal;

    // Makes t the current time and derives the local date and time of day.
    static void SetTimeNow(int64_t t);
    static void SetTimeNow(int64_t seconds, int32_t milliseconds, int32_t microseconds);
    // Unless held, reads the system clock into the current time.
    static void Refresh()
    {
        if (!msSet)
            RefreshFromSystem();
    }
    // "Jan" ... "Dec" for 1 to 12, three blanks otherwise.
    static const char* GetStrMonth(uint64_t month);
    static void SleepMilliSec(uint32_t milliseconds);

private:
    static void RefreshFromSystem();
};

// Runs the set-up of the whole time model in order: calendar tables,
// sentinels, local-time caches, process clock. Static initialisation runs it
// once; a process that changes its time zone runs it again.
void InitTimeModel();

// Clocks of the time-point kinds: where "now" comes from.
struct MGlobalDateClock
{
    static int64_t Now()
    {
        MGlobalTime::Refresh();
        return MGlobalTime::msDate;
    }
};

struct MGlobalDateTimeClock
{
    static int64_t Now()
    {
        MGlobalTime::Refresh();
        return MGlobalTime::msDateTime;
    }
};

struct MGlobalTimeClock
{
    static int64_t Now()
    {
        MGlobalTime::Refresh();
        return MGlobalTime::msTimeOfDay;
    }
};

// A fresh adjusted reading, neither stored nor held.
struct MRealDateTimeClock
{
    static int64_t Now();
};

// Local time of day of a fresh adjusted reading.
struct MRealTimeClock
{
    static inline int64_t msLastUTCHours = -1;
    static inline int64_t msLocalOffset = 0;

    static int64_t Now();
    // Local time of day of an instant, with a per-hour cache of the offset.
    static int64_t Normalize(int64_t t);
};

// Nanoseconds of CLOCK_MONOTONIC: never steps with the wall clock, and names no time of day.
// Every interval, time-out and heartbeat period is measured on it.
struct MMonotonicClock
{
    static int64_t Now();
};

// The event time written by the event loop.
struct MEventClock
{
    static int64_t Now() { return MGlobalTime::msEventTimeNow; }
};
