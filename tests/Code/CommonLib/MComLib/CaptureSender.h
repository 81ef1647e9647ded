#pragma once
// Takes the process's monitor messages while it lives, instead of the process sender.

#include "MonitorFunnel.h"
#include "MonitorMsgSender.h"

#include <cstdint>
#include <string>
#include <vector>

class CaptureSender : public MonitorMsgSenderBase
{
public:
    CaptureSender() : mPrevious(MonitorFunnel::GetMonitorMsgSender())
    {
        MonitorFunnel::SetMonitorMsgSender(*this);
    }
    // The sender installed before goes back in place.
    ~CaptureSender() override
    {
        if (mPrevious != nullptr)
            MonitorFunnel::SetMonitorMsgSender(*mPrevious);
    }
    void SendMonitorMsg(const char* text, uint64_t length) override { mMessages.emplace_back(text, length); }
    std::vector<std::string> mMessages;

private:
    MonitorMsgSenderBase* mPrevious;
};
