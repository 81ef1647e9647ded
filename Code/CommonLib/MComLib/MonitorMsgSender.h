#pragma once
// Process-wide sender of monitor messages: each message waits behind a 41-byte notice header
// in a bounded round-robin queue until a manager connection sends it.

#include "MComVectorMessageRndRobbin.h"
#include "MonitorFunnel.h"

// Round-robin queue of the monitor notices: 1024 KB blocks, recycling after 10000 messages,
// index slices of 65536 entries.
class MonitorVector : public MComVectorMessageRndRobbin
{
public:
    MonitorVector() : MComVectorMessageRndRobbin(1024, 10000, 16) {}
    // Empties the queue and reports the messages dropped from the lost one on.
    void ReportOverflow(size_t sequence) override;
};

class MonitorMsgSender : public MonitorMsgSenderBase
{
public:
    static constexpr size_t kNoticeHeaderSize = 41;

    ~MonitorMsgSender() override = default;
    // Queues one notice: 'N', 40 blanks for the gateway id, then the message.
    void SendMonitorMsg(const char* text, uint64_t length) override;

    // The notice header (message type 'N', gateway id of 40 blanks).
    static const char* NoticeHeader();
    static MonitorVector& GetMonitorVector();
    // The sender of the process, built on first use.
    static MonitorMsgSender& Process();
};
