/*
 * Turns an error report into a notice message and hands its bytes to the monitor funnel. SendError
 * fills a fresh record with the process identity, the source position and the texts, writes it
 * through the record's walk and passes the buffer on.
 */
#include "MonitorMsgNoticeNew.h"

#include "MMsgFormat.h"
#include "MonitorFunnel.h"

MonitorNoticeFunnel TheNoticeFunnel;

// Tags follow the field list and not their numeric order: Severity comes after SourceLineNumber,
// so 6330 stands behind 6334.
const char* MonitorMsgNoticeNew::GetTag(uint64_t i)
{
    static const char* const tags[] = {"35",   "6300", "6301", "6302", "6303", "6304", "60",   "6331", "6332",
                                       "6333", "6334", "6330", "6335", "6336", "6337", "6338", "6339"};
    return tags[i];
}

// The letters returned must belong to the severity alphabet in MonitorEnums.h, as Set receives
// them directly.
char MonitorNoticeFunnel::SeverityOf(ERROR_LEVEL level)
{
    switch (level)
    {
    case ERROR_LEVEL_CRITICAL:
        return 'C';
    case ERROR_LEVEL_ERROR:
        return 'E';
    case ERROR_LEVEL_WARNING:
        return 'W';
    case ERROR_LEVEL_INFO:
        return 'I';
    default:
        return '?';
    }
}

void MonitorNoticeFunnel::SendError(const char* sourceFile, uint32_t line, const char* group,
                                    const char* sysLogName, const char* tag1, const char* information1,
                                    const char* tag2, const char* information2, ERROR_LEVEL level,
                                    const char* message)
{
    // Asking first avoids building a notice nobody would receive. The call also installs the
    // process-wide sender if none was ever set.
    if (!MonitorFunnel::GetMonitorMsgSender())
        return;
    MonitorMsgNoticeNew notice;
    notice.Type.Set('A');
    notice.Application = MErrorInit::mApplication.c_str();
    notice.ApplicationVersion = MErrorInit::mApplicationVersion.c_str();
    notice.ApplicationHost = MErrorInit::mHostName.c_str();
    notice.GatewayId = "";
    notice.Time.SetNow();
    notice.Group = group;
    notice.SysLogName = sysLogName;
    notice.SourceFile = sourceFile;
    notice.SourceLineNumber = static_cast<int32_t>(line);
    notice.Severity.Set(SeverityOf(level));
    notice.Message = message;
    notice.Tag1 = tag1;
    notice.Information1 = information1;
    notice.Tag2 = tag2;
    notice.Information2 = information2;
    // The writer is kept from call to call, so it must be cleared before each notice or earlier
    // content would remain.
    static MMsgWriter writer;
    writer.Clear();
    notice.ObjectIterator(writer);
    MonitorFunnel::Send(writer.GetBuffer(), writer.GetBufferLen());
}

M_RECORD_DEFINE_WALKS(MonitorMsgNoticeNew, MONITOR_MSG_NOTICE_FIELDS)
