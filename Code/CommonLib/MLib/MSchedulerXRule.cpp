/*
 * Decides when timed scheduler rules are due, what follows a firing and how a rule is described.
 * IsTriggered compares times only and does not look at mOpen; RefreshStatus sets that flag from
 * the current states, and Reschedule may clear it after a firing. The derived rules add a shared
 * clock reading, a message text and a daily repeat.
 */
#include "MSchedulerXRule.h"

#include "MDescFormat.h"
#include "MGlobalTime.h"

#include <cstdio>

namespace
{
std::string TimeText(const MDateTime& time)
{
    if (MGlobalTime::msMFEmptyDateTime && time.GetValue() == 0)
        return std::string();
    return time.GetText('/', ':');
}
} // namespace

MSchedulerXRule::MSchedulerXRule(const char* name)
    : mStatusByStates('c', 'c', 'o', 'c', 'o', 'c', 'c'), mOpen(false), mName(name != nullptr ? name : ""),
      mLastTime(MDateTime::msNull), mNextTime(MDateTime::msNull), mCloseOnFire(true)
{
}

MDateTime MSchedulerXRule::GetTime()
{
    return MDateTime();
}

bool MSchedulerXRule::IsTriggered(const MDateTime& now)
{
    // A time equal to mNextTime counts as due. mNextTime is not moved here, so the rule stays due
    // until something else moves it.
    if (now < mNextTime)
        return false;
    mLastTime = now;
    return true;
}

bool MSchedulerXRule::Reschedule()
{
    if (mCloseOnFire)
        mOpen = false;
    return true;
}

void MSchedulerXRule::RefreshStatus(const char* /*reason*/)
{
    // Replaces the false that Reschedule leaves after a firing, so a rule closed on firing opens
    // again when the states allow it.
    mOpen = mStatusByStates.IsOpen();
}

std::string MSchedulerXRule::GetDescLine() const
{
    char line[kDescLength + 1];
    // The name is padded or cut to 20 characters so that the columns line up; snprintf cuts
    // whatever exceeds kDescLength.
    std::snprintf(line, sizeof line, "%-20.20s %c Next Date %s Last %s %s", mName.c_str(), mOpen ? 'O' : 'C',
                  TimeText(mNextTime).c_str(), TimeText(mLastTime).c_str(), GetString().c_str());
    return line;
}

void MSchedulerXRule::GetDescFormat(MDescFormat& format, const std::string& /*name*/)
{
    format.Add(GetDescLine(), "");
}

MRealDateTime MSchedulerRealTimeRule::mRealDateTime(0, true);

MDateTime MSchedulerRealTimeRule::GetTime()
{
    if (mRealDateTime == MRealDateTime::msNull)
        mRealDateTime.SetNow();
    MDateTime now(MDateTime::NoInit);
    now.SetRaw(mRealDateTime.GetValue(), mRealDateTime.IsValid());
    return now;
}

MSchedulerRuleMsg::MSchedulerRuleMsg(const char* name, const char* message)
    : MSchedulerXRule(name), mMsg(message != nullptr ? message : "")
{
}

std::string MSchedulerRuleMsg::GetString() const
{
    return mName + "(" + mMsg + ")";
}

MSchedulerOnceADay::MSchedulerOnceADay(const char* name, const MTime& timeOfDay, bool closeOnFire,
                                       const char* message)
    : MSchedulerRuleMsg(name, message), mTimeOfDay(timeOfDay)
{
    // Valid from 0 up to, but not including, a full day.
    mTimeOfDay.SetRaw(timeOfDay.GetValue(), timeOfDay.GetValue() >= 0 && timeOfDay.GetValue() < kNanoPerDay);
    mCloseOnFire = closeOnFire;
    // Today's date at the local time of day.
    const MDate today;
    MExtendedTm tm = today.GetExtendedTm();
    const MExtendedTm& time = mTimeOfDay.GetExtendedTm();
    tm.tm_hour = time.tm_hour;
    tm.tm_min = time.tm_min;
    tm.tm_sec = time.tm_sec;
    tm.mMilliSeconds = time.mMilliSeconds;
    tm.mMicroSeconds = time.mMicroSeconds;
    tm.mNanoSeconds = time.mNanoSeconds;
    mNextTime.SetValue(MDateTimeTraits::MakeValue(tm));
}

std::string MSchedulerOnceADay::GetString() const
{
    return "OnceADay(" + mTimeOfDay.GetString(':', true) + ") ";
}

bool MSchedulerOnceADay::Reschedule()
{
    if (mCloseOnFire)
        mOpen = false;
    // Counts from the previous due time, not from now: due Monday 08:00 and fired at 09:30, it is
    // next due Tuesday 08:00.
    mNextTime.AddDays(1);
    return true;
}
