#pragma once
// The configuration names of the application, as IniLookup routes them: application-level
// names (program name, application ini file, its connection section, then the keys) and
// per-user names, each list ended by "EndOfList".

inline constexpr const char* kApplicationNames[] = {"Velmora",
                                                    "Velmora.ini",
                                                    "VelmoraConfig",
                                                    "HostNameList",
                                                    "PortList",
                                                    "HistoricalHostName",
                                                    "HistoricalHostNameList",
                                                    "HistoricalPort",
                                                    "HistoricalPortList",
                                                    "LoggingDir",
                                                    "ApplicationTarget",
                                                    "EndOfList"};
inline constexpr const char* kUserNames[] = {
    "DefaultWorkspace", "ClearingType",   "Reporting",        "ReportPath",     "ReportType",
    "ReportGeneration", "ClassModel",     "Schedule",         "ScheduleCount",  "LastTradeBaseKey",
    "LastSequence",     "LastReportDate", "NumberOfDecimals", "ExportToCSVDir", "EndOfList"};
