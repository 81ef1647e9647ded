/*
 * Queues monitor messages behind a fixed notice header in one process-wide queue. Callers reach
 * the sender through Process, and each message goes in as header and text together.
 */
#include "MonitorMsgSender.h"

#include "MError.h"

void MonitorVector::ReportOverflow(size_t sequence)
{
    // Counted before clear empties the queue: 120 elements and a lost sequence of 20 give 100
    // dropped.
    const size_t dropped = GetNbElement() - sequence;
    clear();
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
           "Can't get msg in Monitor VectorRndRobbin. Dropping %d messages", static_cast<int>(dropped));
    GetVector().mInfo.mReportOverflow = true;
}

const char* MonitorMsgSender::NoticeHeader()
{
    // The array size is fixed by kNoticeHeaderSize, so a longer literal would not compile.
    static const char header[kNoticeHeaderSize + 1] = "N                                        ";
    return header;
}

MonitorVector& MonitorMsgSender::GetMonitorVector()
{
    static MonitorVector vector;
    return vector;
}

MonitorMsgSender& MonitorMsgSender::Process()
{
    // The queue is built first so that it outlives the sender at process exit.
    GetMonitorVector();
    static MonitorMsgSender sender;
    return sender;
}

void MonitorMsgSender::SendMonitorMsg(const char* text, uint64_t length)
{
    GetMonitorVector().push_back2(NoticeHeader(), kNoticeHeaderSize, text, static_cast<size_t>(length));
}
