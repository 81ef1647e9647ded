#pragma once

#include "MTTimePoint.h"
#include "MTimeDuration.h"
#include "MTraceMsg.h"

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

// The trace stream: where records, raised exceptions and dumps are traced.
// Points to standard output until the trace output is switched to a file.
extern std::ostream* tttt;

// One trace category name: the high 32 bits of the value are the family number, the low 32
// bits the mask that the name sets.
struct MTraceSymbol
{
    const char* mName;
    uint64_t mValue;

    uint32_t Family() const { return static_cast<uint32_t>(mValue >> 32); }
    uint32_t Mask() const { return static_cast<uint32_t>(mValue); }
};

// The 22 category names, DICT1 to PERF3.
extern const MTraceSymbol TraceSymbols[22];

// Process-wide trace switchboard: the general trace level, the category mask, the masks of the
// trace families, the parser of the trace setting text and the trace output (standard output or
// a file, possibly through a pipe, switched by period and size). All state is static.
class MTrace
{
public:
    MTrace() {}
    ~MTrace() {}

    // Number of trace families (general level plus eight categories).
    static constexpr int kFamilyCount = 9;
    // Longest part of a setting item compared with names and keywords.
    static constexpr size_t mTraceInputMaxLength = 100;
    // Longest output name or pipe template.
    static constexpr size_t kNameLength = 1024;

    // Output options of one setting.
    struct Parameters
    {
        std::string mFileName;      // FILE:
        std::string mForceFileName; // FORCEFILE:
        std::string mPipeTemplate;  // PIPE:
        MTimeDuration mSwitchDelay; // SWITCH: (the null duration when absent)
        int64_t mMaxSize = 0;       // MAXSIZE: in megabytes (0 when absent)
    };

    // General trace level (low three bits of the parsed setting); 0 traces nothing.
    static int32_t mTraceLevel;
    // The whole parsed mask: general level and category bits.
    static int32_t mTraceLevelBitTrace;
    // Bits of each family: 0 general, 1 DICT, 2 IN, 3 OUT, 4 BD, 5 COM,
    // 6 MEMTBL, 7 SCHEDULE, 8 PERF.
    static const uint32_t mTraceBit[kFamilyCount];
    // Non-regression tracing: traces leave run-dependent details out.
    static bool mTestNoRegression;
    // Put the character suffix into output names (keyword CHANGEOUTPUTONCHANGELOG).
    static bool mChangeOutputOnChangeLog;

    // Reads the environment variable "TestNoRegression"; "Yes" turns the flag
    // on and announces it on standard output. Returns the flag.
    static bool InitFlagTestNoRegression();

    // Whether family (1 to 8) is traced at depth (1 to 3).
    static bool IsTraced(int family, int depth);

    // Parses a setting text into its mask (returned) and output options; sets the keyword flags.
    // FILE: together with FORCEFILE: ends the process with exit code 1.
    static int32_t ParseTraceLevel(const char* text, Parameters& parameters);
    // Applies the output options: switch period, maximum size, pipe template, output name.
    static void SetParameters(const Parameters& parameters);
    // The setting text of the current state.
    static std::string GetTraceLevelString();
    static void ShowCpuTime() {}

    // The process-wide message tracer: writes every line as soon as it is built.
    static MTraceMsg mTraceMsg;
    static MTraceMsg& GetTraceMsg() { return mTraceMsg; }

    // Trace output.
    static char TraceFileName[kNameLength + 1];        // requested output name
    static char TraceCurrentFileName[kNameLength + 1]; // name actually opened
    static char TracePipeTemplate[kNameLength + 1];    // empty: files are written directly
    static MDateTime msTraceLastSwitchTime;            // last switch by period
    static MTimeDuration msTraceSwitchDelay;           // switch period; null when off
    static uint64_t TraceMaxFileSize;                  // in bytes; 0 when off
    static int32_t TraceCurFileNo;                     // number of the file within a period
    static std::string mCurrentCharSuffix;

    // Switches the output to a name ("stdout" for standard output).
    static void SetOutputFile(const char* name);
    // Points the trace stream back at standard output without closing the file.
    static void ResetToStdout();
    // Switches to a new file when the period has passed or the file has reached its size.
    static void DoCheckTraceSwitch(const MDateTime& now);
    static void SetPipeTemplate(const char* pipeTemplate);
    static void SetSwitchDelay(const MTimeDuration& delay);
    static void SetMaxFileSize(int64_t megabytes);

private:
    static bool SwitchByPeriod();
    static std::string BuildOutputName(const std::string& name);
};

// Parses a setting text and applies it: level, mask and, with a level, the output options.
void MTrace_SetParameters(const char* text);
void MTrace_SetOutputFile(const char* name);
void MTrace_SetPipeTemplate(const char* pipeTemplate);
void MTrace_SetOutputStdout();
