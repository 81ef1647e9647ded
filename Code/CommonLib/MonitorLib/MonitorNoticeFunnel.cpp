#include "MonitorNoticeFunnel.h"

#include "MMsgFormat.h"
#include "MonitorMsgNoticeNew.h"

constinit MonitorFunnel TheNoticeFunnel;

namespace
{
// The funnel and the error-message sender slot are both constant-initialised, so installing the
// funnel while this file's statics are built does not depend on the order of files. Programs
// keep this file through the library's link option (CMakeLists.txt).
const bool theNoticeFunnelInstalled = (MErrorMsgSender::mpMErrorMsgSenderBase = &TheNoticeFunnel, true);
} // namespace

MonitorFunnel::~MonitorFunnel() = default;

char MonitorSeverityOf(ERROR_LEVEL level)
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

void MonitorFunnel::SendError(const char* sourceFile, uint32_t line, const char* group,
                              const char* sysLogName, const char* tag1, const char* information1,
                              const char* tag2, const char* information2, ERROR_LEVEL level,
                              const char* message)
{
    if (!GetMonitorMsgSender())
        return;
    MonitorMsgNoticeNew notice;
    SetMonitorIdentity(notice, 'A');
    notice.Time.SetNow();
    notice.Group = group;
    notice.SysLogName = sysLogName;
    notice.SourceFile = sourceFile;
    notice.SourceLineNumber = static_cast<int32_t>(line);
    notice.Severity.Set(MonitorSeverityOf(level));
    notice.Message = message;
    notice.Tag1 = tag1;
    notice.Information1 = information1;
    notice.Tag2 = tag2;
    notice.Information2 = information2;
    static MMsgWriter writer;
    writer.Clear();
    notice.ObjectIterator(writer);
    Send(writer.GetBuffer(), writer.GetBufferLen());
}
