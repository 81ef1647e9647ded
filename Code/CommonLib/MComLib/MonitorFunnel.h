#pragma once
// Process-wide funnel of monitor messages: the slot of the installed sender and Send.

#include <cstdint>

// Receiver of finished monitor messages.
class MonitorMsgSenderBase
{
public:
    virtual ~MonitorMsgSenderBase();
    virtual void SendMonitorMsg(const char* text, uint64_t length) = 0;
};

class MonitorFunnel
{
public:
    // Installs a sender in place of the current one.
    static void SetMonitorMsgSender(MonitorMsgSenderBase& sender);
    // Hands the bytes to the installed sender; drops them when none is installed.
    static void Send(const char* bytes, uint64_t length);
    // The installed sender, or null. The process-wide sender is installed on first use.
    static MonitorMsgSenderBase* GetMonitorMsgSender();

private:
    friend class MonitorMsgSenderBase;
    static MonitorMsgSenderBase* mpMonitorMsgSender;
    static bool msInstalled;
};
