#pragma once
// Notice monitor message ('A'): an error turned into a monitor message with the process
// identity, its source position, severity and texts.

#include "MError.h"
#include "MZString.h"
#include "MonitorMsg.h"

#define MONITOR_MSG_NOTICE_FIELDS(X)                                                                         \
    X((MonitorTypeValue), Type)                                                                              \
    X((MRPString<40, ' ', MValAccept>), Application)                                                         \
    X((MRPString<10, ' ', MValAccept>), ApplicationVersion)                                                  \
    X((MRPString<50, ' ', MValAccept>), ApplicationHost)                                                     \
    X((MRPString<40, ' ', MValAccept>), GatewayId)                                                           \
    X((MonitorIdValue), ApplicationId)                                                                       \
    X((MonitorTime), Time)                                                                                   \
    X((MZString<64, MValAccept>), Group)                                                                     \
    X((MZString<64, MValAccept>), SysLogName)                                                                \
    X((MZString<256, MValAccept>), SourceFile)                                                               \
    X((MonitorIdValue), SourceLineNumber)                                                                    \
    X((MonitorSeverityValue), Severity)                                                                      \
    X((MZString<256, MValAccept>), Message)                                                                  \
    X((MZString<64, MValAccept>), Tag1)                                                                      \
    X((MZString<256, MValAccept>), Information1)                                                             \
    X((MZString<64, MValAccept>), Tag2) X((MZString<256, MValAccept>), Information2)

struct MonitorMsgNoticeNew
{
    M_RECORD_FIELDS(MONITOR_MSG_NOTICE_FIELDS)
    M_RECORD_ATTRIBUTES_DECLARE
    M_RECORD_WALKS_DECLARE(MonitorMsgNoticeNew)
    static const char* GetTag(uint64_t i);
};

// Builds and sends notices from error reports.
class MonitorNoticeFunnel
{
public:
    virtual ~MonitorNoticeFunnel() = default;
    // Sends one notice to the installed sender; nothing when none is installed. Texts may be
    // null; each is cut to its field.
    virtual void SendError(const char* sourceFile, uint32_t line, const char* group, const char* sysLogName,
                           const char* tag1, const char* information1, const char* tag2,
                           const char* information2, ERROR_LEVEL level, const char* message);
    // Severity code of an error level ('?' outside critical, error, warning, info).
    static char SeverityOf(ERROR_LEVEL level);
};

// The process's notice funnel.
extern MonitorNoticeFunnel TheNoticeFunnel;
