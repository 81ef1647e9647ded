#pragma once
// Periods of a few milliseconds for scheduler tests on the real clock: a test sleeps longer than
// a period, so a rule is due for sure.

#include "MTimeDuration.h"

#include <chrono>
#include <thread>

inline MTimeDuration Millis(int count)
{
    MTimeDuration duration;
    duration.Set(count, TimeUnitMilliSecond);
    return duration;
}

inline const MTimeDuration kPeriod = Millis(2);

inline void PastOnePeriod()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(6));
}
