#include "CircuitInsurance.h"

#include "MError.h"
#include "MScheduler.h"
#include "MSchedulerTimeOut.h"
#include "MSourcePath.h"
#include "MStates.h"
#include "SchedulerMgr.h"

CircuitInsurance::CircuitInsurance(SchedulerMgr& manager, Count maximumUnanswered,
                                   const MTimeDuration* period)
    : mManager(&manager), mMaximumUnanswered(maximumUnanswered), mPeriod(period)
{
}

CircuitInsurance::CircuitInsurance(SchedulerMgr& manager, const MTimeDuration* period)
    : CircuitInsurance(manager, Count(1), period)
{
}

CircuitInsurance::~CircuitInsurance()
{
    RemoveSchedule();
}

void CircuitInsurance::AddHeartBeatSchedule(const std::string& name, const MTimeDuration& period)
{
    if (mRule != nullptr)
        return;
    if (!period.IsValid() || period.GetCount() <= 0)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Heartbeat %s refused: its period must be positive",
               name.c_str());
        return;
    }
    MScheduler* scheduler = mManager->GetScheduler();
    if (scheduler == nullptr)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "Heartbeat %s refused: the scheduler is not initialised", name.c_str());
        return;
    }
    mRule = new MSchedulerTimeOut(
        name, period,
        new MTCallBack<CircuitInsurance, const char*>(this, &CircuitInsurance::SendHeartBeatCallback), "");
    // Open whatever the business state in the states where a link runs; letters only for
    // technical states that exist.
    MStatusByTechnicalStates& letters = mRule->mStatusByStates.mTechnical;
    for (uint64_t index : {2u, 3u, 4u, 6u})
    {
        if (index < letters.size())
            letters[index] = 'A';
    }
    for (char& letter : letters)
    {
        if (letter == 'o')
            letter = 'A';
    }
    scheduler->Add(mRule);
    scheduler->RefreshAllStatus("Add CircuitInsurance");
    mUnanswered = 0;
}

bool CircuitInsurance::SendHeartBeatCallback(const char* message)
{
    return SendHeartBeat(message);
}

bool CircuitInsurance::SendHeartBeat(const char* /*message*/)
{
    const uint32_t count = mUnanswered;
    mUnanswered = count + 1; // wraps to 0 after 4294967295
    if (count < mMaximumUnanswered.Get())
    {
        SendHeartBeatMessage();
        return true;
    }
    OnHeartBeatTimeOut();
    DelHeartBeatSchedule();
    return true;
}

void CircuitInsurance::DelHeartBeatSchedule()
{
    if (mRule == nullptr)
        return;
    mRule->MarkForRemoval();
    mRule = nullptr;
}

void CircuitInsurance::RemoveSchedule()
{
    if (mRule == nullptr)
        return;
    // The rule is on the scheduler, so the manager still has it.
    mManager->GetScheduler()->Del(mRule);
    mRule = nullptr;
}
