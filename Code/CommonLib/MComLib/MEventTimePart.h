#pragma once
// Minimum delay between two attempts of an event's action, and the controls that publish the
// delay and the last allowed attempt.

#include "MControlView.h"
#include "MEvent.h"
#include "MTTimePoint.h"
#include "MTimeDuration.h"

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
    const MEventDateTime& GetLastCall() const { return mLastCall; }
    void SetLastCall(int64_t value) { mLastCall.SetValue(value); }

protected:
    std::unique_ptr<MTimeDuration> mDelay;
    MEventDateTime mLastCall{0, true};
    bool mWaitAllowed;
};

// A plain event with a time part.
class MEventWithTime : public MEvent, public MEventTimePart
{
public:
    MEventWithTime(int32_t id, MEventMediator* mediator, const MTimeDuration* delay, bool waitAllowed);
};
