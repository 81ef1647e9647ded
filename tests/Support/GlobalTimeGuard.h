/*
 * Copies the static fields of MGlobalTime and MRealTimeClock when a guard is built and assigns
 * them back when it is destroyed. The member initializers and the destructor are two halves of one
 * list: a field must appear in both to be restored. Nested guards have to end in reverse order of
 * creation, or an older snapshot is overwritten by a newer one.
 */
#pragma once
// Gives back the process clock (held time, event time and its monotonic reading, date reference
// and the local-time caches) as a test found it.

#include "MGlobalTime.h"

#include <cstdint>

class GlobalTimeGuard
{
public:
    GlobalTimeGuard() = default;
    // A copy would write the same snapshot back a second time, undoing changes made after the
    // first guard ended.
    GlobalTimeGuard(const GlobalTimeGuard&) = delete;
    GlobalTimeGuard& operator=(const GlobalTimeGuard&) = delete;
    ~GlobalTimeGuard()
    {
        MGlobalTime::msKeepTime = mKeepTime;
        MGlobalTime::msTimeOfDay = mTimeOfDay;
        MGlobalTime::msDate = mDate;
        MGlobalTime::msLastUTCHours = mLastUTCHours;
        MGlobalTime::msLastMidnight = mLastMidnight;
        MGlobalTime::msDateReferenceYear = mDateReferenceYear;
        // Puts a hold back too if one was found; MLibProcessState releases it afterwards.
        MGlobalTime::msSet = mSet;
        MGlobalTime::msMFEmptyDateTime = mMFEmptyDateTime;
        MGlobalTime::msDateTime = mDateTime;
        MGlobalTime::msEventTimeNow = mEventTimeNow;
        MGlobalTime::msEventMonotonicNow = mEventMonotonicNow;
        MGlobalTime::msLocalOffset = mLocalOffset;
        MGlobalTime::msLocalOffsetInHours = mLocalOffsetInHours;
        MRealTimeClock::msLastUTCHours = mRealLastUTCHours;
        MRealTimeClock::msLocalOffset = mRealLocalOffset;
    }

private:
    bool mKeepTime = MGlobalTime::msKeepTime;
    int64_t mTimeOfDay = MGlobalTime::msTimeOfDay;
    int64_t mDate = MGlobalTime::msDate;
    int64_t mLastUTCHours = MGlobalTime::msLastUTCHours;
    int64_t mLastMidnight = MGlobalTime::msLastMidnight;
    int32_t mDateReferenceYear = MGlobalTime::msDateReferenceYear;
    bool mSet = MGlobalTime::msSet;
    bool mMFEmptyDateTime = MGlobalTime::msMFEmptyDateTime;
    int64_t mDateTime = MGlobalTime::msDateTime;
    int64_t mEventTimeNow = MGlobalTime::msEventTimeNow;
    int64_t mEventMonotonicNow = MGlobalTime::msEventMonotonicNow;
    int64_t mLocalOffset = MGlobalTime::msLocalOffset;
    int32_t mLocalOffsetInHours = MGlobalTime::msLocalOffsetInHours;
    int64_t mRealLastUTCHours = MRealTimeClock::msLastUTCHours;
    int64_t mRealLocalOffset = MRealTimeClock::msLocalOffset;
};
