#pragma once

#include "MTraceMsg.h"

#include <cstdint>
#include <ostream>

// The trace stream: where records, raised exceptions and dumps are traced.
// Points to standard output until the trace output is switched to a file.
extern std::ostream* tttt;

// Process-wide trace switchboard: the general trace level, the category mask
// and the masks of the trace families. All state is static.
class MTrace
{
public:
    MTrace() {}
    ~MTrace() {}

    // Number of trace families (general level plus eight categories).
    static constexpr int kFamilyCount = 9;

    // General trace level (low three bits of the parsed setting); 0 traces nothing.
    static int32_t mTraceLevel;
    // The whole parsed mask: general level and category bits.
    static int32_t mTraceLevelBitTrace;
    // Bits of each family: 0 general, 1 DICT, 2 IN, 3 OUT, 4 BD, 5 COM,
    // 6 MEMTBL, 7 SCHEDULE, 8 PERF.
    static const uint32_t mTraceBit[kFamilyCount];
    // Non-regression tracing: traces leave run-dependent details out.
    static bool mTestNoRegression;

    // Reads the environment variable "TestNoRegression"; "Yes" turns the flag
    // on and announces it on standard output. Returns the flag.
    static bool InitFlagTestNoRegression();

    // The process-wide message tracer: writes every line as soon as it is built.
    static MTraceMsg mTraceMsg;
    static MTraceMsg& GetTraceMsg() { return mTraceMsg; }
};
