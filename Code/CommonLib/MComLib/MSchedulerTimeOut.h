#pragma once
// A scheduler rule on the real clock that calls its callback each time its period runs out and
// re-arms itself, until it is marked for removal.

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

    bool IsTriggered(const MDateTime& now) override;
    std::string GetString() const override;
    const char* GetMsgSchedule(uint64_t& size) override
    {
        size = 0;
        return nullptr;
    }
    bool Reschedule() override;
    void RefreshStatus(const char* reason) override;

    // The rule fires once more without calling back and is then deleted by the scheduler.
    void MarkForRemoval() { mRemove = true; }
    bool IsMarkedForRemoval() const { return mRemove; }
    const MTimeDuration& GetPeriod() const { return mPeriod; }

private:
    void Arm();

    MCallBack<const char*>* mCallBack;
    std::string mMessage;
    MTimeDuration mPeriod;
    bool mRemove = false;
};
