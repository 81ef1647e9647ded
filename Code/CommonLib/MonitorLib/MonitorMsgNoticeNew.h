/*
 * Defines the record that MonitorFunnel::SendError fills for one error and then writes out through
 * ObjectIterator. The field list exists once, as a macro, and M_RECORD_FIELDS takes it from there.
 */
#pragma once
// Notice monitor message ('A'): an error turned into a monitor message with the process
// identity, its source position, severity and texts.

#include "MError.h"
#include "MZString.h"
#include "MonitorMsg.h"

// The types stand in parentheses because a comma inside template arguments, as in MZString<64,
// MValAccept>, would otherwise split the macro argument in two. GetTag finds tags by position, so
// keep this order and that table in step.
#define MONITOR_MSG_NOTICE_FIELDS(X)                                                                         \
    MONITOR_MSG_IDENTITY_FIELDS(X)                                                                           \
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
    // Fields come from the list macro, so add a new one there and not in this struct.
    M_RECORD_FIELDS(MONITOR_MSG_NOTICE_FIELDS)
    M_RECORD_ATTRIBUTES_DECLARE
    M_RECORD_WALKS_DECLARE(MonitorMsgNoticeNew)
    static const char* GetTag(uint64_t i);
};
