#pragma once
// Process-wide funnel of monitor messages: the slot of the installed sender and Send. The funnel
// is also an error-message sender; its SendError (the notice message) is MonitorLib's.

#include "MErrorMsgSender.h"

#include <cstdint>

// Receiver of finished monitor messages.
class MonitorMsgSenderBase
{
public:
    virtual ~MonitorMsgSenderBase();
    virtual void SendMonitorMsg(const char* text, uint64_t length) = 0;
};

class MonitorFunnel : public MErrorMsgSenderBase
{
public:
    // Defined with SendError in MonitorLib: only that library makes funnel objects.
    ~MonitorFunnel() override;
    // Sends the error as one notice message ('A') to the installed sender; nothing when none
    // is installed. Each text is cut to its field.
    void SendError(const char* sourceFile, uint32_t line, const char* group, const char* sysLogName,
                   const char* tag1, const char* information1, const char* tag2, const char* information2,
                   ERROR_LEVEL level, const char* message) override;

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
