// Name and key tables of the vocabulary of the Fmr message protocol: message types, connection states, index
// message types, protocol versions and transports.

#include "FmrBaseObject.h"

const char* const FmrMsgTypeString[14] = {
    "Unknown",
    "DataIn",
    "DataOut",
    "Filter",
    "Heartbeat",
    "HeartbeatAck",
    "Logon",
    "LogonAck",
    "LastSeqReceived",
    "RequestDataTransmission",
    "StartDataTransmission",
    "ClearFilter",
    "ScheduleRequest",
    "Schedule",
};

const char* const FmrConnectionStatusString[4] = {
    "Disconnect",
    "Logon",
    "DefineFilter",
    "Connect",
};

const char* const FmrIndexMsgTypeString[9] = {
    "Unknown", "None", "Data", "Logon", "Connect", "Disconnect", "TimeReference", "DateTime", "TimeBeat",
};

const char* const FmrProtocolVersionString[2] = {
    "F0",
    "F1",
};

const char* const FmrTransportTypeString[3] = {
    "Legacy",
    "Raw",
    "Time",
};
