#pragma once
// Vocabularies of the monitor messages: message types, severities, connection types and
// states, application modes and states, technical states, display statuses, manager messages.

#include "MEnumAlpha.h"

MENUM_TABLE(EnumMonitorType, MonitorTypeStrs, 23, "?ABCDEFGHIJKLMNOPQRSTUV");
MENUM_TABLE(EnumMonitorDisplayStatus, MonitorDisplayStatusStrs, 4, "?ABC");
MENUM_TABLE(EnumMonitorConnectionType, MonitorConnectionTypeStrs, 5, "?CSUM");
MENUM_TABLE(EnumMonitorConnectionState, MonitorConnectionStateStrs, 5, "?NOCL");
MENUM_TABLE(EnumMonitorSeverity, MonitorSeverityStrs, 9, "?FACEWNID");
MENUM_TABLE(EnumMonitorApplicationMode, MonitorApplicationModeStrs, 4, "?MSA");
MENUM_TABLE(EnumMonitorApplicationState, MonitorApplicationStateStrs, 5, "?lLMR");
MENUM_TABLE(EnumMonitorTechnicalState, MonitorTechnicalStateStrs, 9, "?IRYMSAPL");
MENUM_TABLE(EnumMonitorMsgType, MonitorMsgTypeStrs, 4, "?LlN");

using MonitorTypeValue = MEnumAlpha<EnumMonitorType, 23>;
using MonitorConnectionTypeValue = MEnumAlpha<EnumMonitorConnectionType, 5>;
using MonitorConnectionStateValue = MEnumAlpha<EnumMonitorConnectionState, 5>;
using MonitorSeverityValue = MEnumAlpha<EnumMonitorSeverity, 9>;
