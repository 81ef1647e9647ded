#pragma once
// Minimum delay between two attempts of an event's action, and the controls that publish the
// delay and the last allowed attempt.

#include "MControlView.h"
#include "MEvent.h"
#include "MTTimePoint.h"
#include "MTimeDuration.h"

#include <cstdint>
#include <memory>
#include <string>

// Control publishing a value of type T (not owned) under a view.
template <class T> class MTControl;

template <> class MTControl<MTimeDuration> : public MControl
{
public:
    MTControl(const std::string& name, bool readOnly, MTimeDuration& value)
        : MControl(name, readOnly), mValue(&value)
    {
    }
    // The duration as HH:MM:SS.mmm under path "." name.
    void GetDescFormat(MDescFormat& out, const std::string& path) override;
    void SetData(const std::string& text) override;

private:
    MTimeDuration* mValue;
};

template <> class MTControl<MEventDateTime> : public MControl
{
public:
    MTControl(const std::string& name, bool readOnly, MEventDateTime& value)
        : MControl(name, readOnly), mValue(&value)
    {
    }
    // The date-time with '/' between the date parts and ':' between the time parts.
    void GetDescFormat(MDescFormat& out, const std::string& path) override;
    void SetData(const std::string& text) override;

private:
    MEventDateTime* mValue;
};

class MEventTimePart
{
public:
    // No delay given: 2 seconds; the null duration: no delay; otherwise a copy of it.
    MEventTimePart(const MTimeDuration* delay, bool waitAllowed);
    virtual ~MEventTimePart() = default;
    // Whether the action may be attempted now (sleeping out the delay when both allow it).
    virtual bool CanDoEvent(bool allowWait);
    // Publishes "DelayTime" (when there is a delay) and "LastTimeCall", both read-only.
    void AddControlView(MEvent& event);

    const MTimeDuration* GetDelay() const { return mDelay.get(); }
    // The event time of the last allowed attempt, as shown by "LastTimeCall".
    const MEventDateTime& GetLastCall() const { return mLastCall; }
    // Sets the time shown by "LastTimeCall" only; the delay runs from SetLastCallMonotonic.
    void SetLastCall(int64_t eventTime) { mLastCall.SetValue(eventTime); }
    // Sets the last allowed attempt at a monotonic reading (MGlobalTime::msEventMonotonicNow).
    void SetLastCallMonotonic(int64_t monotonic) { SetCalled(monotonic); }

protected:
    void SetCalled(int64_t monotonic);

    std::unique_ptr<MTimeDuration> mDelay;
    MEventDateTime mLastCall{0, true};
    // The monotonic reading of the last allowed attempt, which the delay runs from; none before
    // the first.
    int64_t mLastCallMonotonic = 0;
    bool mCalled = false;
    bool mWaitAllowed;
};

// A plain event with a time part.
class MEventWithTime : public MEvent, public MEventTimePart
{
public:
    MEventWithTime(int32_t id, MEventMediator* mediator, const MTimeDuration* delay, bool waitAllowed);
};
