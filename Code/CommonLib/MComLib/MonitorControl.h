#pragma once
// Base of every object that reports its state as monitor messages: a per-process id, the
// reference id its messages carry, and registration in the process-wide set of controls.

#include <cstddef>
#include <cstdint>
#include <map>

class MMsgWriter;

class MonitorControl
{
public:
    // Registry of every live control, ordered by the control's address; owns nothing.
    class View
    {
    public:
        bool AddControl(MonitorControl* control);
        bool RemoveControl(MonitorControl* control);
        void SendUpdate(bool force);
        size_t Size() const { return mControls.size(); }

    private:
        std::map<uint64_t, MonitorControl*> mControls;
    };

    MonitorControl();
    virtual ~MonitorControl();
    MonitorControl(const MonitorControl&) = delete;
    MonitorControl& operator=(const MonitorControl&) = delete;

    // Writes the control's messages and hands each to MonitorFunnel::Send.
    virtual void SendUpdate(bool force) = 0;

    // The id that the control's messages report as their connection id.
    void Bind(int32_t referenceId) { mReferenceId = referenceId; }
    int32_t GetId() const { return mId; }
    int32_t GetReferenceId() const { return mReferenceId; }

    // SendUpdate on every registered control, in ascending key order.
    static void SendAllUpdatedControls(bool force);
    static View& GetView();
    // The wire writer shared by every control to write its messages.
    static MMsgWriter& GetMsgWriter();

    // Last id given out; the first control gets 1, the count wraps after 2147483647.
    static int32_t mNextId;

protected:
    int32_t mId;
    int32_t mReferenceId;
};
