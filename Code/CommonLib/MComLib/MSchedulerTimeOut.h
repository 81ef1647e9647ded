#pragma once
// A scheduler rule that calls its callback each time its period runs out and re-arms itself,
// until it is marked for removal. Its period runs on the monotonic clock; its next and last times
// name the moments on the real clock for the rule's description.

#include "MCallBack.h"
#include "MSchedulerXRule.h"
#include "MTimeDuration.h"

#include <cstdint>
#include <string>

class MSchedulerTimeOut : public MSchedulerRealTimeRule
{
public:
    // Takes ownership of the callback; due one period from now.
    MSchedulerTimeOut(const std::string& name, const MTimeDuration& period, MCallBack<const char*>* callback,
                      const std::string& message);
    ~MSchedulerTimeOut() override;

    // Due when the monotonic clock reaches the due time; now only stamps the firing.
    bool IsTriggered(const MDateTime& now) override;
    std::string GetString() const override;
    const char* GetMsgSchedule(uint64_t& size) override
    {
        size = 0;
        return nullptr;
    }
    bool Reschedule() override;
    void RefreshStatus(const char* reason) override;

    // Makes the rule due this long from now (instead of one period after its firing).
    void SetDueIn(int64_t nanoseconds);
    // The monotonic reading (MMonotonicClock) at which the rule is due.
    int64_t GetDueNs() const { return mDueNs; }

    // The rule fires once more without calling back and is then deleted by the scheduler.
    void MarkForRemoval() { mRemove = true; }
    bool IsMarkedForRemoval() const { return mRemove; }
    const MTimeDuration& GetPeriod() const { return mPeriod; }

private:
    void Arm();

    MCallBack<const char*>* mCallBack;
    std::string mMessage;
    MTimeDuration mPeriod;
    int64_t mDueNs = 0;
    bool mRemove = false;
};
