#pragma once
// Reporting and trace gates shared by the socket classes of this library.

#include <string>

// One log or error record of the given level (2 critical, 3 error, 6 information) from module.
void MComReport(const char* module, unsigned line, int level, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// The process-wide trace level (0 to 7).
int MComTraceLevel();
// Communication tracing fully on: the trace level is above 0 and both COM bits are set.
bool MComTraceFull();
// Communication tracing at its first level: the trace level is above 0 and a COM bit is set.
bool MComTraceFirst();
// Writes one line to the trace stream and flushes it.
void MComTrace(const std::string& line);
// The current event time as text, '/' between date parts and ':' between time parts.
std::string MComEventTimeText();
