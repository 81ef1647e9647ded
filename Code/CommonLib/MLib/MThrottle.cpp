/*
 * Limits events to N per second by comparing each one with the event N before it, kept in a ring
 * of times. Set comes first; then CanProcessEvent asks, ProcessEvent records, and ProcessNoMessage
 * ends throttling at an idle moment.
 */
#include "MThrottle.h"

#include "MError.h"
#include "MSourcePath.h"

namespace
{
MTimeDuration Seconds(int64_t count)
{
    MTimeDuration duration;
    duration.Set(count, TimeUnitSecond);
    return duration;
}
} // namespace

MThrottle::MThrottle()
    : mPosition(0), mThrottleStart(MDateTime::msNull), mInterval(MTimeDuration::msNull), mThrottled(false)
{
}

void MThrottle::Set(const Rate& rate)
{
    uint32_t n = rate.Get();
    if (n > kMaxRate)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Throttle rate %u above the highest rate %u, %u used",
               n, kMaxRate, kMaxRate);
        n = kMaxRate;
    }
    mHistory.assign(n, MDateTime(0, true));
    mPosition = 0;
    mThrottled = false;
    mThrottleStart = MDateTime::msNull;
    // Whole microseconds: N = 3 gives 333333. Rate 0 must not reach the division.
    mInterval.Set(n == 0 ? 0 : 1000000 / n, TimeUnitMicroSecond);
}

bool MThrottle::CanProcessEvent(const MDateTime& time) const
{
    return !mThrottled || time >= mNextAllowed;
}

bool MThrottle::ProcessEvent(const MDateTime& time)
{
    // Without a rate there is no event N back to compare with: nothing is throttled.
    if (mHistory.empty())
        return false;
    bool started = false;
    // Counted from the previous limit, not from time, so a late event does not push the schedule
    // back.
    if (mThrottled)
        mNextAllowed += mInterval;
    else
    {
        MDateTime windowStart = time;
        windowStart -= Seconds(1);
        // The slot about to be overwritten holds the event N back; exactly one second apart does
        // not throttle.
        if (mHistory[mPosition] > windowStart)
        {
            mThrottled = true;
            mThrottleStart = time;
            mNextAllowed = time;
            mNextAllowed += mInterval;
            mEarliestEnd = time;
            mEarliestEnd += Seconds(1);
            started = true;
        }
    }
    mHistory[mPosition] = time;
    if (++mPosition == mHistory.size())
        mPosition = 0;
    return started;
}

bool MThrottle::ProcessNoMessage(const MDateTime& time)
{
    if (time < mEarliestEnd)
        return false;
    // Later calls with an earlier time now return false.
    mEarliestEnd = time;
    mThrottled = false;
    return true;
}
