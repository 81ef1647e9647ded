// Where the trace goes: standard output, a trace file or a trace file written through a pipe
// command, switched to a new file by period and by size.
#include "MDateTimeUtil.h"
#include "MError.h"
#include "MFileBaseOStream.h"
#include "MFileBaseText.h"
#include "MTrace.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace
{
constexpr const char* kTraceFileSource = "Code/CommonLib/MLib/MTrace";
constexpr uint32_t kLineClosing = 215;
constexpr uint32_t kLineStdout = 230;
constexpr uint32_t kLineOpenFailed = 273;
constexpr uint32_t kLineOpenFailedPipe = 275;
constexpr uint32_t kLineOpened = 284;
constexpr uint32_t kLineOpenedPipe = 286;

constexpr uint64_t kTraceFileBufferSize = 262144;

// The trace file: sends the trace back to standard output before it is closed at process end.
class MTraceFile : public MFileBaseText
{
public:
    MTraceFile() : MFileBaseText(kTraceFileBufferSize) {}
    ~MTraceFile() override { MTrace::ResetToStdout(); }
};

// The trace file and its stream, built at first use.
struct TraceOutput
{
    TraceOutput() : mStream(mFile) {}
    // The body runs before the members are destroyed, so tttt stops pointing at mStream while that
    // stream still exists.
    ~TraceOutput() { MTrace::ResetToStdout(); }

    // Must stay declared before mStream: the stream is built on this file, and destruction in
    // reverse order ends the stream first.
    MTraceFile mFile;
    MFileBaseOStream mStream;
};

TraceOutput& Output()
{
    static TraceOutput output;
    return output;
}

void CopyName(char* target, const char* source)
{
    // Cuts names longer than kNameLength and still ends them with a zero; each target must hold
    // kNameLength + 1 characters.
    std::snprintf(target, MTrace::kNameLength + 1, "%s", source);
}

void ReplaceFirst(std::string& text, const char* pattern, const std::string& replacement)
{
    const size_t at = text.find(pattern);
    if (at != std::string::npos)
        text.replace(at, std::strlen(pattern), replacement);
}
} // namespace

char MTrace::TraceFileName[MTrace::kNameLength + 1] = "stdout";
char MTrace::TraceCurrentFileName[MTrace::kNameLength + 1] = "stdout";
char MTrace::TracePipeTemplate[MTrace::kNameLength + 1] = "";
// The null value means that no period has started yet; DoCheckTraceSwitch replaces it at its first
// switch.
MDateTime MTrace::msTraceLastSwitchTime(MDateTimeTraits::kNullValue, true);
// Minus one second lies below the threshold of SwitchByPeriod, so period switching is off until
// SetSwitchDelay gets a second or more.
MTimeDuration MTrace::msTraceSwitchDelay = []
{
    MTimeDuration none;
    none.Set(-1, TimeUnitSecond);
    return none;
}();
uint64_t MTrace::TraceMaxFileSize = 0;
int32_t MTrace::TraceCurFileNo = 1;
std::string MTrace::mCurrentCharSuffix;

bool MTrace::SwitchByPeriod()
{
    return msTraceSwitchDelay.GetCount() >= kNanoPerSecond;
}

void MTrace::SetPipeTemplate(const char* pipeTemplate)
{
    CopyName(TracePipeTemplate, pipeTemplate != nullptr ? pipeTemplate : "");
}

void MTrace::SetSwitchDelay(const MTimeDuration& delay)
{
    if (delay.GetCount() >= kNanoPerSecond)
        msTraceSwitchDelay = delay;
    else
        msTraceSwitchDelay = MTimeDuration::msNull;
}

void MTrace::SetMaxFileSize(int64_t megabytes)
{
    // Shifting by 20 turns megabytes into bytes: 5 becomes 5242880. Zero turns the size limit off.
    TraceMaxFileSize = static_cast<uint64_t>(megabytes) << 20;
}

void MTrace::SetParameters(const Parameters& parameters)
{
    // Delay, size limit and pipe command come before SetOutputFile, which uses all three while it
    // opens the file.
    SetSwitchDelay(parameters.mSwitchDelay);
    SetMaxFileSize(parameters.mMaxSize);
    SetPipeTemplate(parameters.mPipeTemplate.c_str());
    SetOutputFile(!parameters.mForceFileName.empty() ? parameters.mForceFileName.c_str()
                                                     : parameters.mFileName.c_str());
}

std::string MTrace::BuildOutputName(const std::string& name)
{
    std::string suffix;
    if (SwitchByPeriod())
        suffix = MDateTimeUtil::GetFormatDateTime("YMDhms", msTraceLastSwitchTime.GetExtendedTm(), true);
    if (TraceMaxFileSize != 0)
    {
        char number[16];
        // Numbers are padded to three digits, so 7 gives ".007"; from 1000 on the suffix stays at
        // ".999".
        if (TraceCurFileNo > 999)
            std::snprintf(number, sizeof number, ".999");
        else
            std::snprintf(number, sizeof number, ".%03d", TraceCurFileNo);
        suffix.append(number);
    }
    std::string actual = name;
    if (!suffix.empty())
    {
        // With only a size limit set, file number 2 turns "trace%D%.log" into "trace.002.log",
        // while "trace.log" becomes "trace.log_.002".
        if (actual.size() > 2 && actual.find("%D%") != std::string::npos)
            ReplaceFirst(actual, "%D%", suffix);
        else
            actual.append("_").append(suffix);
    }
    if (mChangeOutputOnChangeLog)
    {
        if (actual.find("%S%") != std::string::npos)
            ReplaceFirst(actual, "%S%", mCurrentCharSuffix);
        else
            actual.append(mCurrentCharSuffix);
    }
    return actual;
}

void MTrace::SetOutputFile(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return;
    // The name may be one of the buffers rewritten below.
    const std::string requested(name);
    MError(kTraceFileSource, kLineClosing, ERROR_LEVEL_INFO, "Closing trace file '%s'", TraceCurrentFileName);

    TraceOutput& output = Output();
    // Text still buffered in the old stream has to reach its file before the Close below.
    if (tttt != nullptr)
        tttt->flush();
    if (output.mFile.IsOpen())
    {
        output.mFile.Close(false);
        // The same stream object serves the next file, so error flags left by the old one must not
        // reach the fail() test after open.
        output.mStream.clear();
    }

    if (requested == "stdout")
    {
        tttt = &std::cout;
        CopyName(TraceFileName, "stdout");
        CopyName(TraceCurrentFileName, "stdout");
        MError(kTraceFileSource, kLineStdout, ERROR_LEVEL_INFO, "Using stdout for trace");
        return;
    }

    const std::string actual = BuildOutputName(requested);
    const bool pipe = TracePipeTemplate[0] != '\0';
    output.mFile.SetIsPipe(pipe, TracePipeTemplate);
    output.mStream.open(actual.c_str());
    if (output.mStream.fail())
    {
        // The requested name is given up here: TraceFileName becomes "stdout", so a later period
        // switch asks for stdout again and does not retry the file.
        tttt = &std::cout;
        CopyName(TraceFileName, "stdout");
        CopyName(TraceCurrentFileName, "stdout");
        if (pipe)
            MError(kTraceFileSource, kLineOpenFailedPipe, ERROR_LEVEL_INFO,
                   "Failed to open trace file '%s' through '%s', using stdout", actual.c_str(),
                   TracePipeTemplate);
        else
            MError(kTraceFileSource, kLineOpenFailed, ERROR_LEVEL_INFO,
                   "Failed to open trace file '%s', using stdout", actual.c_str());
        return;
    }
    tttt = &output.mStream;
    // Keeps the name with its %D% and %S% marks, so that the next switch can build a fresh name
    // from it; TraceCurrentFileName holds the expanded one.
    CopyName(TraceFileName, requested.c_str());
    CopyName(TraceCurrentFileName, actual.c_str());
    if (pipe)
        MError(kTraceFileSource, kLineOpenedPipe, ERROR_LEVEL_INFO, "Openned trace file '%s' through '%s'",
               actual.c_str(), TracePipeTemplate);
    else
        MError(kTraceFileSource, kLineOpened, ERROR_LEVEL_INFO, "Openned trace file '%s'", actual.c_str());
}

void MTrace::ResetToStdout()
{
    // A null tttt stays null, and a repeated call does nothing. The file itself is not closed
    // here.
    if (tttt != nullptr && tttt != &std::cout)
    {
        CopyName(TraceFileName, "stdout");
        CopyName(TraceCurrentFileName, "stdout");
        tttt = &std::cout;
    }
}

void MTrace::DoCheckTraceSwitch(const MDateTime& now)
{
    if (SwitchByPeriod())
    {
        MDateTime due = msTraceLastSwitchTime;
        due += msTraceSwitchDelay;
        if (now >= due)
        {
            // The first switch takes the current time rounded down to a whole second, so 12.7 s
            // counts as 12 s. Later ones add exactly one delay, so a late check does not shift the
            // following periods; after a long gap each call advances by a single period.
            if (msTraceLastSwitchTime.GetValue() == MDateTimeTraits::kNullValue)
                msTraceLastSwitchTime.SetValue(now.GetValue() - now.GetValue() % kNanoPerSecond);
            else
                msTraceLastSwitchTime += msTraceSwitchDelay;
            // The file number and the switch time must be set before SetOutputFile, because
            // BuildOutputName makes the suffix from them.
            TraceCurFileNo = 1;
            SetOutputFile(std::string(TraceFileName).c_str());
            return;
        }
    }
    // The test for an open file keeps the size limit from acting while the trace goes to standard
    // output.
    if (TraceMaxFileSize != 0 && Output().mFile.IsOpen() &&
        static_cast<uint64_t>(Output().mFile.GetFileSize()) >= TraceMaxFileSize)
    {
        ++TraceCurFileNo;
        SetOutputFile(std::string(TraceFileName).c_str());
    }
}

void MTrace_SetOutputFile(const char* name)
{
    MTrace::SetOutputFile(name);
}

void MTrace_SetPipeTemplate(const char* pipeTemplate)
{
    MTrace::SetPipeTemplate(pipeTemplate);
}

void MTrace_SetOutputStdout()
{
    MTrace::SetOutputFile("stdout");
}
