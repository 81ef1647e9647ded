#pragma once
// Vocabularies of the monitor messages: message types, severities, connection types and
// states, application modes and states, technical states, display statuses, manager messages.

#include "MEnumAlpha.h"

#define MONITOR_ENUM(Enum, Names, N, Codes)                                                                  \
    enum Enum : int                                                                                          \
    {                                                                                                        \
    };                                                                                                       \
    extern const char* const Names[N];                                                                       \
    template <> struct MEnumDef<Enum>                                                                        \
    {                                                                                                        \
        static constexpr const char* const* ppStr = Names;                                                   \
        static constexpr const char* pChar = Codes;                                                          \
    };

MONITOR_ENUM(EnumMonitorType, MonitorTypeStrs, 23, "?ABCDEFGHIJKLMNOPQRSTUV")
MONITOR_ENUM(EnumMonitorDisplayStatus, MonitorDisplayStatusStrs, 4, "?ABC")
MONITOR_ENUM(EnumMonitorConnectionType, MonitorConnectionTypeStrs, 5, "?CSUM")
MONITOR_ENUM(EnumMonitorConnectionState, MonitorConnectionStateStrs, 5, "?NOCL")
MONITOR_ENUM(EnumMonitorSeverity, MonitorSeverityStrs, 9, "?FACEWNID")
MONITOR_ENUM(EnumMonitorApplicationMode, MonitorApplicationModeStrs, 4, "?MSA")
MONITOR_ENUM(EnumMonitorApplicationState, MonitorApplicationStateStrs, 5, "?lLMR")
MONITOR_ENUM(EnumMonitorTechnicalState, MonitorTechnicalStateStrs, 9, "?IRYMSAPL")
MONITOR_ENUM(EnumMonitorMsgType, MonitorMsgTypeStrs, 4, "?LlN")

#undef MONITOR_ENUM

using MonitorTypeValue = MEnumAlpha<EnumMonitorType, 23>;
using MonitorConnectionTypeValue = MEnumAlpha<EnumMonitorConnectionType, 5>;
using MonitorConnectionStateValue = MEnumAlpha<EnumMonitorConnectionState, 5>;
using MonitorSeverityValue = MEnumAlpha<EnumMonitorSeverity, 9>;
