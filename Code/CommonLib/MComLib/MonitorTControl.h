#pragma once
// Monitor controls that watch one value and send their message when it changed.

#include "MonitorControl.h"
#include "MonitorMsg.h"

template <class Msg, class T> class MonitorTControl;

// Watches a server's client count.
template <> class MonitorTControl<MonitorMsgNbConnectionToServer, int32_t> : public MonitorControl
{
public:
    MonitorTControl(int32_t lastSent, int32_t& watched);
    void SendUpdate(bool force) override;
    const MonitorMsgNbConnectionToServer& GetMsg() const { return mMsg; }

private:
    int32_t* mpValue;
    int32_t mLastValue;
    MonitorMsgNbConnectionToServer mMsg;
};

// Watches a socket's live statistics.
template <> class MonitorTControl<MonitorMsgConnectionStat, ConnectionStat> : public MonitorControl
{
public:
    MonitorTControl(ConnectionStat initial, ConnectionStat& live);
    void SendUpdate(bool force) override;
    const MonitorMsgConnectionStat& GetMsg() const { return mMsg; }

private:
    ConnectionStat& mpValue;
    ConnectionStat mLastValue;
    MonitorMsgConnectionStat mMsg;
};
