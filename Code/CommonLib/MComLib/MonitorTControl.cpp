/*
 * Sends a monitor message when a watched value differs from the one last reported. Each control
 * keeps access to the live value and its own copy of the last one; SendUpdate compares them,
 * renews the copy, fills the message and sends it.
 */
#include "MonitorTControl.h"

#include "MError.h"
#include "MMsgFormat.h"
#include "MonitorFunnel.h"
#include "MonitorSend.h"

namespace
{
void ReportBadReference(int32_t referenceId)
{
    // This only reports; the caller carries on with its update.
    if (referenceId <= 0)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, " 0 is not a valid connection id for a Reference Id");
}

} // namespace

MonitorTControl<MonitorMsgNbConnectionToServer, int32_t>::MonitorTControl(int32_t lastSent, int32_t& watched)
    : mpValue(&watched), mLastValue(lastSent)
{
    mMsg.Type.Set('L');
}

void MonitorTControl<MonitorMsgNbConnectionToServer, int32_t>::SendUpdate(bool)
{
    ReportBadReference(mReferenceId);
    // With 3 last sent, a watched 3 sends nothing and a 4 sends one message.
    if (*mpValue == mLastValue)
        return;
    mLastValue = *mpValue;
    mMsg.ConnectionId = mReferenceId;
    mMsg.NbConnectionToServer = *mpValue;
    mMsg.Time.SetNow();
    MonitorWriteAndSend(mMsg);
}

// The live record is held by reference and must outlive the control; the initial one is copied.
MonitorTControl<MonitorMsgConnectionStat, ConnectionStat>::MonitorTControl(ConnectionStat initial,
                                                                           ConnectionStat& live)
    : mpValue(live), mLastValue(initial)
{
}

void MonitorTControl<MonitorMsgConnectionStat, ConnectionStat>::SendUpdate(bool)
{
    ReportBadReference(mReferenceId);
    if (mpValue.SameStatistics(mLastValue))
        return;
    // Copied before SetData, which resets the live response-time counters.
    mLastValue = mpValue;
    mMsg.mHeader.ConnectionId = mReferenceId;
    mMsg.SetData(mpValue);
    MonitorWriteAndSend(mMsg);
}
