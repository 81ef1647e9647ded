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
    CaptureSender() { MonitorFunnel::SetMonitorMsgSender(*this); }
    ~CaptureSender() override { MonitorFunnel::SetMonitorMsgSender(MonitorMsgSender::Process()); }
    void SendMonitorMsg(const char* text, uint64_t length) override { mMessages.emplace_back(text, length); }
    std::vector<std::string> mMessages;
};
