/*
 * Holds the display texts of the monitor enumerations, one table for each, found by position.
 * Index 0 is "Undefined" throughout. The order of the texts is therefore part of their meaning:
 * inserting one in the middle shifts the texts after it. The tables have no end marker, so an
 * index must be checked against the table's size first.
 */
#include "MonitorEnums.h"

// Valid indexes are 0 to 22. Raising the size without adding a text would leave a null pointer at
// the end.
const char* const MonitorTypeStrs[23] = {"Undefined",
                                         "NoticeNew",
                                         "ApplicationNew",
                                         "ApplicationUpdate",
                                         "ApplicationClose",
                                         "ConnectionNew",
                                         "ConnectionStateUpdate",
                                         "ConnectionClose",
                                         "NumberSentMegaBytes",
                                         "NumberReceivedMegaBytes",
                                         "NumberSentMessages",
                                         "NumberReceivedMessages",
                                         "NumberConnectionToServer",
                                         "NumberProtocolError",
                                         "NumberThrottlingActivated",
                                         "MessageRate",
                                         "LastReceivedMessageId",
                                         "LastSentMessageId",
                                         "MonitorVLXManagerStarted",
                                         "Information",
                                         "ProtocolStatus",
                                         "ConnectionStat",
                                         "Throttling"};
const char* const MonitorDisplayStatusStrs[4] = {"Undefined", "Missing", "New", "Normal"};
const char* const MonitorConnectionTypeStrs[5] = {"Undefined", "Client", "Server", "Udp", "Multicast"};
const char* const MonitorConnectionStateStrs[5] = {"Undefined", "New", "Open", "Close", "Listen"};
// Runs from the most to the least severe, so a smaller index is more urgent. The positions are one
// above the syslog severities: Error is 4 here and 3 there.
const char* const MonitorSeverityStrs[9] = {"Undefined", "Emergency", "Alert",       "Critical", "Error",
                                            "Warning",   "Notice",    "Information", "Debug"};
const char* const MonitorApplicationModeStrs[4] = {"Undefined", "Master", "Slave", "Standalone"};
const char* const MonitorApplicationStateStrs[5] = {"Undefined", "LogonPending", "Logon", "RequestToBeMaster",
                                                    "Removed"};
// Shares words with the application modes but not their positions: Master is 4 here and 1 there,
// Standalone 6 and 3, so the indexes cannot be exchanged.
const char* const MonitorTechnicalStateStrs[9] = {"Undefined",  "Initializing", "Replay",
                                                  "Resync",     "Master",       "Slave",
                                                  "Standalone", "Suspend",      "LinkedSlave"};
const char* const MonitorMsgTypeStrs[4] = {"Undefined", "Logon", "LogonAck", "Notice"};
