#include "MEventScheduler.h"

#include "MDescFormat.h"
#include "MEventMediator.h"
#include "MSourcePath.h"

MEventScheduler::MEventScheduler(int32_t id, MEventMediator* mediator) : MEvent(id, mediator)
{
    if (mMediator != nullptr)
        mMediator->AddEventIn(this);
}

int MEventScheduler::PrepareInfo(bool)
{
    // All real-time rules of one poll see the same instant.
    MSchedulerRealTimeRule::mRealDateTime = MRealDateTime::msNull;
    // Every open rule is asked, not only the first: rules run on different clocks (the process
    // clock, the monotonic clock of the time-outs), so the order of their next times is not the
    // order in which they fall due.
    size_t index = 0;
    while (index < mRules.size() && mRules[index]->mOpen)
    {
        MSchedulerXRule* rule = mRules[index];
        const MDateTime now = rule->GetTime();
        if (!rule->IsTriggered(now))
        {
            ++index;
            continue;
        }
        const char* message = rule->GetMsgSchedule(mMessageSize);
        if (message != nullptr)
        {
            if (rule != mDeliveredRule || rule->mNextTime.GetValue() != mDeliveredDue)
            {
                mMessage = message;
                mDeliveredRule = rule;
                mDeliveredDue = rule->mNextTime.GetValue();
                return 6;
            }
            // Its message went out for this due time already: fire it instead of repeating it.
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING,
                   "Scheduler rule %s was not rescheduled after its message; fired", rule->GetName());
            mDeliveredRule = nullptr;
        }
        TrigRule(rule);
        index = 0;
    }
    return 0;
}

const char* MEventScheduler::GetActiveInfo(uint64_t& size)
{
    mEntry = MDateTime().GetTimestampString();
    if (mMessage != nullptr && mMessageSize > 0)
        mEntry.append(mMessage, mMessageSize);
    size = mEntry.size();
    return mEntry.data();
}

void MEventScheduler::GetDescFormat(MDescFormat& format, const std::string& prefix)
{
    MScheduler::GetDescFormat(format, prefix);
}
