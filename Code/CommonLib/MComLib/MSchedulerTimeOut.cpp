/*
 * Fires a callback periodically, timed by the monotonic clock. Arm sets the due time, IsTriggered
 * fires once it is reached and clears mNextTime, and a null mNextTime tells the next poll or
 * Reschedule to arm again. The new period thus starts at re-arming, not at the previous due time.
 */
#include "MSchedulerTimeOut.h"

#include "MGlobalTime.h"

MSchedulerTimeOut::MSchedulerTimeOut(const std::string& name, const MTimeDuration& period,
                                     MCallBack<const char*>* callback, const std::string& message)
    : MSchedulerRealTimeRule(name.c_str()), mCallBack(callback), mMessage(message), mPeriod(period)
{
    mCloseOnFire = false;
    Arm();
}

MSchedulerTimeOut::~MSchedulerTimeOut()
{
    delete mCallBack;
}

void MSchedulerTimeOut::Arm()
{
    SetDueIn(mPeriod.GetCount());
}

void MSchedulerTimeOut::SetDueIn(int64_t nanoseconds)
{
    mDueNs = MMonotonicClock::Now() + nanoseconds;
    MTimeDuration left;
    left.Set(nanoseconds, TimeUnitNanoSecond);
    mNextTime = GetTime();
    mNextTime += left;
}

bool MSchedulerTimeOut::IsTriggered(const MDateTime& now)
{
    // A rule marked for removal reports itself triggered without waiting for its due time.
    if (mRemove)
    {
        mLastTime = now;
        return true;
    }
    if (mNextTime == MDateTime::msNull)
    {
        Reschedule();
        return false;
    }
    // At most once per poll: a period of zero or less would otherwise be due again at once.
    if (MMonotonicClock::Now() < mDueNs || (mLastTime == now && mPeriod.GetCount() <= 0))
        return false;
    mLastTime = now;
    // Cleared before the callback runs, so a due time that the callback sets through SetDueIn is
    // kept and Reschedule does not replace it.
    mNextTime = MDateTime::msNull;
    if (mCallBack != nullptr)
        (*mCallBack)(mMessage.c_str());
    return true;
}

std::string MSchedulerTimeOut::GetString() const
{
    return "TimeOut(" + mPeriod.GetString(':', true) + ") ";
}

bool MSchedulerTimeOut::Reschedule()
{
    if (mRemove)
        return false;
    if (mNextTime == MDateTime::msNull)
        Arm();
    return true;
}

void MSchedulerTimeOut::RefreshStatus(const char* reason)
{
    const bool wasOpen = mOpen;
    MSchedulerRealTimeRule::RefreshStatus(reason);
    // Going from closed to open starts a full period, so time spent closed does not make the rule
    // fire at once.
    if (!wasOpen && mOpen)
        Arm();
}
