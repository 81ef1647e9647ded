#include "MonitorFunnel.h"

#include "MonitorMsgSender.h"

MonitorMsgSenderBase* MonitorFunnel::mpMonitorMsgSender = nullptr;
bool MonitorFunnel::msInstalled = false;

MonitorMsgSenderBase::~MonitorMsgSenderBase()
{
    if (MonitorFunnel::mpMonitorMsgSender == this)
        MonitorFunnel::mpMonitorMsgSender = nullptr;
}

void MonitorFunnel::SetMonitorMsgSender(MonitorMsgSenderBase& sender)
{
    msInstalled = true;
    mpMonitorMsgSender = &sender;
}

MonitorMsgSenderBase* MonitorFunnel::GetMonitorMsgSender()
{
    // Every process has the monitor-message sender from its start; installing it on first
    // use keeps it independent of the order of static constructors.
    if (!msInstalled)
    {
        msInstalled = true;
        mpMonitorMsgSender = &MonitorMsgSender::Process();
    }
    return mpMonitorMsgSender;
}

void MonitorFunnel::Send(const char* bytes, uint64_t length)
{
    if (MonitorMsgSenderBase* sender = GetMonitorMsgSender())
        sender->SendMonitorMsg(bytes, length);
}
