#pragma once
// Trace gates and trace output shared by the socket classes of this library.

#include "MTrace.h"

#include <string>

// The process-wide trace level (0 to 7).
inline int MComTraceLevel()
{
    return MTrace::mTraceLevel;
}
// Communication tracing fully on: the trace level is above 0 and both COM bits are set.
bool MComTraceFull();
// Communication tracing at its first level: the trace level is above 0 and a COM bit is set.
bool MComTraceFirst();
// Writes one line to the trace stream and flushes it.
void MComTrace(const std::string& line);
// The current event time as text, '/' between date parts and ':' between time parts.
std::string MComEventTimeText();
