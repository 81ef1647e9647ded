#pragma once
// Heartbeat guard: one time-out rule on a gateway's scheduler; at each expiry the subclass sends a
// heartbeat or, when too many went unanswered, is told that the circuit is lost.

#include "MIntX.h"
#include "MTimeDuration.h"

#include <cstdint>
#include <string>

class MSchedulerTimeOut;
class SchedulerMgr;

class CircuitInsurance
{
public:
    using Count = MIntX<uint32_t, 4294967295u, 0, 0>;

    // The rule goes on the manager's scheduler, which exists once the manager is initialised.
    CircuitInsurance(SchedulerMgr& manager, Count maximumUnanswered, const MTimeDuration* period);
    CircuitInsurance(SchedulerMgr& manager, const MTimeDuration* period);
    CircuitInsurance(const CircuitInsurance&) = delete;
    CircuitInsurance& operator=(const CircuitInsurance&) = delete;
    virtual ~CircuitInsurance();

    virtual void SendHeartBeatMessage() = 0;
    virtual void OnHeartBeatTimeOut() = 0;

    // Puts the rule on the scheduler unless one exists; a period of zero or less, or a manager
    // without a scheduler yet, is refused.
    void AddHeartBeatSchedule(const std::string& name, const MTimeDuration& period);
    // The expiry step; both return true.
    bool SendHeartBeatCallback(const char* message);
    bool SendHeartBeat(const char* message);
    // Marks the rule for removal: the scheduler deletes it at its next due time.
    void DelHeartBeatSchedule();
    // Removes and deletes the rule at once.
    void RemoveSchedule();

    uint32_t mUnanswered = 0;

protected:
    SchedulerMgr* mManager;
    Count mMaximumUnanswered;
    MSchedulerTimeOut* mRule = nullptr;
    const MTimeDuration* mPeriod;
};
