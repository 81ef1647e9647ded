/*
 * Spaces out the attempts of an event and shows the delay and the last attempt as controls.
 * CanDoEvent compares the monotonic reading of the current pass with the one stored by SetCalled,
 * then allows, refuses or sleeps out the rest. SetCalled stores the event time alongside, but no
 * decision reads it.
 */
#include "MEventTimePart.h"

#include "MDescFormat.h"
#include "MGlobalTime.h"
#include "MTrace.h"

#include <climits>
#include <ostream>

void MTControl<MTimeDuration>::GetDescFormat(MDescFormat& out, const std::string& path)
{
    out.Add(path + "." + mName, mValue->GetString(':', true));
}

void MTControl<MTimeDuration>::SetData(const std::string& text)
{
    *mValue = text.c_str();
}

void MTControl<MEventDateTime>::GetDescFormat(MDescFormat& out, const std::string& path)
{
    out.Add(path + "." + mName, mValue->GetText('/', ':'));
}

void MTControl<MEventDateTime>::SetData(const std::string& text)
{
    *mValue = text.c_str();
}

MEventTimePart::MEventTimePart(const MTimeDuration* delay, bool waitAllowed) : mWaitAllowed(waitAllowed)
{
    if (!delay)
    {
        mDelay = std::make_unique<MTimeDuration>();
        mDelay->Set(2, TimeUnitSecond);
    }
    else if (!delay->IsNull())
        mDelay = std::make_unique<MTimeDuration>(*delay);
}

bool MEventTimePart::CanDoEvent(bool allowWait)
{
    // This path records nothing, so without a delay LastTimeCall does not follow the attempts.
    if (!mDelay)
        return true;
    // The delay runs on the monotonic reading of the pass: a step of the wall clock neither
    // holds the next attempt back nor lets it come early. The event time only names the call.
    const int64_t now = MGlobalTime::msEventMonotonicNow;
    const int64_t delay = mDelay->GetCount();
    // Before the first attempt the elapsed time is the maximum, which lets that attempt through.
    // Subtracting as unsigned avoids signed overflow when the two readings lie far apart.
    const int64_t elapsed =
        mCalled ? static_cast<int64_t>(static_cast<uint64_t>(now) - static_cast<uint64_t>(mLastCallMonotonic))
                : INT64_MAX;
    if (elapsed > delay)
    {
        SetCalled(now);
        return true;
    }
    if (!mWaitAllowed || !allowWait)
        return false;
    // With a delay of 2 s and 0.5 s elapsed, 1.5 s remain to be slept. A stored reading later than
    // now makes elapsed negative and remaining larger than the delay; the sleep is then skipped.
    const int64_t remaining = delay - elapsed;
    if (remaining <= delay)
    {
        // Whole seconds are compared, so a delay of 5.9 s counts as 5 and is not traced.
        if (delay / 1000000000 > 5 && MTrace::mTraceLevel > 0 && tttt)
        {
            *tttt << "\n Wait Delay = " << remaining / 1000000000 << '\n';
            tttt->flush();
        }
        MTimeDuration wait;
        wait.Set(remaining, TimeUnitNanoSecond);
        wait.Wait();
    }
    SetCalled(now);
    return true;
}

void MEventTimePart::SetCalled(int64_t monotonic)
{
    mCalled = true;
    mLastCallMonotonic = monotonic;
    mLastCall.SetValue(MGlobalTime::msEventTimeNow);
}

void MEventTimePart::AddControlView(MEvent& event)
{
    if (mDelay)
        event.AddControl(new MTControl<MTimeDuration>("DelayTime", true, *mDelay));
    event.AddControl(new MTControl<MEventDateTime>("LastTimeCall", true, mLastCall));
}

MEventWithTime::MEventWithTime(int32_t id, MEventMediator* mediator, const MTimeDuration* delay,
                               bool waitAllowed)
    : MEvent(id, mediator), MEventTimePart(delay, waitAllowed)
{
    // The controls keep pointers to the delay and to mLastCall, so they are added once both bases
    // are built.
    AddControlView(*this);
}
