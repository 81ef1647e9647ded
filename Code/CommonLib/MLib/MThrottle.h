#pragma once

#include "MIntX.h"
#include "MTTimePoint.h"
#include "MTimeDuration.h"

#include <cstdint>
#include <string>
#include <vector>

// Limits a stream of events to N per second: an event less than one second after the event N
// before it switches throttling on; then events are admitted one interval (1 s / N) apart until
// an idle moment at least one second after throttling began switches it off.
class MThrottle
{
public:
    using Rate = MIntX<unsigned int, 4294967295u, 0u, 0u>;

    // The highest rate: the interval is kept in whole microseconds, so a higher rate would admit
    // every event while throttled, and the history holds one time per event of the rate.
    static constexpr uint32_t kMaxRate = 1000000;

    MThrottle();

    // Sets the rate N and clears the history; with no rate or rate 0 nothing is throttled. A rate
    // above kMaxRate is logged as an error and kMaxRate is used.
    void Set(const Rate& rate);
    bool CanProcessEvent(const MDateTime& time) const;
    // Records an event processed at time; true when it switched throttling on.
    bool ProcessEvent(const MDateTime& time);
    // Reports an idle moment; true when throttling is off afterwards because of it.
    bool ProcessNoMessage(const MDateTime& time);

    bool IsThrottled() const { return mThrottled; }
    const MDateTime& GetNextAllowed() const { return mNextAllowed; }
    const MTimeDuration& GetInterval() const { return mInterval; }

private:
    std::vector<MDateTime> mHistory; // ring of the last N event times
    std::string mText;
    uint64_t mPosition; // slot of the next event time
    MDateTime mThrottleStart;
    MDateTime mNextAllowed;
    MDateTime mEarliestEnd;
    MTimeDuration mInterval;
    bool mThrottled;
};
