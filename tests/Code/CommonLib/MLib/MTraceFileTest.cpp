/*
 * Exercises the file side of the trace output: naming, switching by size and by period, pipes,
 * fallback to standard output and closing at process end. Each fixture test gets its own temporary
 * directory, reads its results from MTrace's static members and from the files on disk, and
 * matches logged records through a catcher. That trace state is process-wide, so the fixture puts
 * it back after each test. Cases that end the process run in a child, and the parent then looks at
 * the exit code or the file left behind. A last test, without the fixture, checks the formatter
 * that writes to the same stream.
 */
#include "FileTestSupport.h"
#include "MError.h"
#include "MTrace.h"
#include "MTraceDescFormat.h"
#include "RecordCatcher.h"
#include "TimeTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// A fresh directory and records caught; the trace goes back to standard output afterwards.
class MTraceFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the generated name over the six X characters, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/velmora_trace_XXXXXX";
        mDir = mkdtemp(pattern);
        MError::pPublishError = &mCatcher;
    }
    void TearDown() override
    {
        // The output is reset while the catcher is still installed, because the switch logs
        // records, and before the directory is removed, because it closes the trace file.
        MTrace::SetOutputFile("stdout");
        MTrace::SetPipeTemplate("");
        MTrace::SetSwitchDelay(MTimeDuration::msNull);
        MTrace::SetMaxFileSize(0);
        MTrace::TraceCurFileNo = 1;
        MTrace::msTraceLastSwitchTime = MDateTime::msNull;
        MTrace::mTraceLevel = 0;
        MTrace::mTraceLevelBitTrace = 0;
        MError::pPublishError = nullptr;
        std::filesystem::remove_all(mDir);
    }
    // Compares whole messages, so a test must give the exact text. Order and repeats are not
    // checked.
    bool Logged(const std::string& text) const
    {
        for (const std::string& message : mCatcher.mMessages)
        {
            if (message == text)
                return true;
        }
        return false;
    }

    std::string mDir;
    RecordCatcher mCatcher;
};

TEST_F(MTraceFileTest, SizeSwitchingNumbersTheFiles)
{
    // The limit is given in MiB, so 1 means 1048576 bytes.
    MTrace::SetMaxFileSize(1);
    const std::string requested = mDir + "/trace.log";
    MTrace::SetOutputFile(requested.c_str());
    const std::string first = requested + "_.001";
    EXPECT_STREQ(MTrace::TraceCurrentFileName, first.c_str());
    EXPECT_STREQ(MTrace::TraceFileName, requested.c_str());
    EXPECT_TRUE(Logged("Openned trace file '" + first + "'"));

    // 1023 characters and the newline make 1024 bytes, so 1024 such lines add exactly 1 MiB to the
    // 6 bytes of "start\n".
    const std::string line(1023, 'x');
    *tttt << "start\n";
    MTrace::DoCheckTraceSwitch(At("2026/12/16 10:00:00.000"));
    EXPECT_STREQ(MTrace::TraceCurrentFileName, first.c_str()); // still below the size
    for (int i = 0; i < 1024; ++i)
        *tttt << line << '\n';
    // The time is the same as in the check before, so only the size can cause this switch.
    MTrace::DoCheckTraceSwitch(At("2026/12/16 10:00:00.000"));
    const std::string second = requested + "_.002";
    EXPECT_STREQ(MTrace::TraceCurrentFileName, second.c_str());
    EXPECT_TRUE(Logged("Closing trace file '" + first + "'"));
    *tttt << "second\n";
    MTrace::SetOutputFile("stdout");

    // The file ends 6 bytes over the limit: the size counts when the switch check is called, not
    // at each write, so no line is split between two files.
    EXPECT_EQ(std::filesystem::file_size(first), 6u + 1024u * 1024u);
    EXPECT_EQ(ReadBytes(second), "second\n");
    struct stat info;
    ASSERT_EQ(::stat(first.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(MTraceFileTest, PeriodAndSizeNameFilesByTimeAndNumber)
{
    MTimeDuration hour;
    hour.Set(1, TimeUnitHour);
    MTrace::SetSwitchDelay(hour);
    // The size limit is here for the number part of the name. The test writes no trace lines, so 5
    // MiB is not reached.
    MTrace::SetMaxFileSize(5);
    const std::string requested = mDir + "/gw_%D%.log";
    MTrace::SetOutputFile(requested.c_str());
    // Until the first check the name carries the null date-time.
    EXPECT_EQ(std::string(MTrace::TraceCurrentFileName), mDir + "/gw_19700101000000.001.log");

    MTrace::DoCheckTraceSwitch(At("2026/12/16 10:30:15.250"));
    EXPECT_EQ(std::string(MTrace::TraceCurrentFileName), mDir + "/gw_20261216103015.001.log");
    // The hour is counted from 10:30:15 without its 250 ms: 11:30:14.999 still belongs to it, and
    // 11:30:15.000 starts the next period.
    MTrace::DoCheckTraceSwitch(At("2026/12/16 11:30:14.999"));
    EXPECT_EQ(std::string(MTrace::TraceCurrentFileName), mDir + "/gw_20261216103015.001.log");
    MTrace::DoCheckTraceSwitch(At("2026/12/16 11:30:15.000"));
    EXPECT_EQ(std::string(MTrace::TraceCurrentFileName), mDir + "/gw_20261216113015.001.log");
    EXPECT_TRUE(std::filesystem::exists(mDir + "/gw_20261216103015.001.log"));

    // The 1,000th file of a period keeps the number part "999".
    MTrace::TraceCurFileNo = 1000;
    // Opening by hand starts no new period, so the time part stays that of the last switch.
    MTrace::SetOutputFile(requested.c_str());
    EXPECT_EQ(std::string(MTrace::TraceCurrentFileName), mDir + "/gw_20261216113015.999.log");
}

TEST_F(MTraceFileTest, SwitchPeriodUnderOneSecondIsOff)
{
    MTimeDuration half;
    half.Set(500, TimeUnitMilliSecond);
    MTrace::SetSwitchDelay(half);
    // A null delay means no switching by time. With no size limit either, the requested name is
    // used as it stands, without a number part.
    EXPECT_TRUE(MTrace::msTraceSwitchDelay.IsNull());
    MTrace::SetOutputFile((mDir + "/plain.log").c_str());
    EXPECT_EQ(std::string(MTrace::TraceCurrentFileName), mDir + "/plain.log");
    MTrace::DoCheckTraceSwitch(At("2026/12/16 10:30:15.250"));
    EXPECT_EQ(std::string(MTrace::TraceCurrentFileName), mDir + "/plain.log");
}

TEST_F(MTraceFileTest, StdoutAndFailuresFallBackToStandardOutput)
{
    MTrace::SetOutputFile((mDir + "/a.log").c_str());
    EXPECT_NE(tttt, &std::cout);
    MTrace::SetOutputFile("stdout");
    EXPECT_EQ(tttt, &std::cout);
    EXPECT_TRUE(Logged("Using stdout for trace"));
    EXPECT_STREQ(MTrace::TraceFileName, "stdout");

    // The directories in this path do not exist and are not created, so the open fails.
    const std::string missing = mDir + "/no/such/dir/x.log";
    MTrace::SetOutputFile(missing.c_str());
    EXPECT_EQ(tttt, &std::cout);
    EXPECT_STREQ(MTrace::TraceCurrentFileName, "stdout");
    EXPECT_TRUE(Logged("Failed to open trace file '" + missing + "', using stdout"));

    // A name too long for a file is refused, not cut.
    const std::string tooLong = mDir + "/" + std::string(300, 'n');
    // One path component of 300 characters exceeds the 255 bytes that the usual Linux file systems
    // allow. The record still carries the name in full.
    MTrace::SetOutputFile(tooLong.c_str());
    EXPECT_EQ(tttt, &std::cout);
    EXPECT_TRUE(Logged("Failed to open trace file '" + tooLong + "', using stdout"));

    // Emptying the catcher first makes the check below cover just the call with the empty name,
    // which must log nothing.
    mCatcher.mMessages.clear();
    MTrace::SetOutputFile("");
    EXPECT_TRUE(mCatcher.mMessages.empty());
}

TEST_F(MTraceFileTest, ParametersChooseTheForcedFileAndApplyOptions)
{
    MTrace::Parameters parameters;
    // Parsing leaves the forced name as it was, so it can be set beforehand. The text names no
    // FILE: item, and SetParameters opens the forced file.
    parameters.mForceFileName = mDir + "/forced.log";
    MTrace::ParseTraceLevel("2,MAXSIZE:3", parameters);
    MTrace::SetParameters(parameters);
    EXPECT_EQ(MTrace::TraceMaxFileSize, 3u << 20);
    EXPECT_EQ(std::string(MTrace::TraceCurrentFileName), mDir + "/forced.log_.001");

    // Options do not carry over from the earlier setting: this text has no MAXSIZE item, so the
    // limit returns to 0 and the file name loses its number.
    MTrace_SetParameters(("1,FILE:" + mDir + "/Set.log").c_str());
    EXPECT_EQ(MTrace::mTraceLevel, 1);
    EXPECT_EQ(MTrace::TraceMaxFileSize, 0u);
    EXPECT_EQ(std::string(MTrace::TraceCurrentFileName), mDir + "/Set.log");
    EXPECT_EQ(MTrace::GetTraceLevelString(), "1,FILE:" + mDir + "/Set.log");
}

TEST_F(MTraceFileTest, PipeTemplateGetsTheQuotedPath)
{
    MTrace::SetPipeTemplate("cat > %FILE%");
    // The quote, the spaces and the semicolon would each mean something to a shell. Finding the
    // text in a file of exactly this name shows that the path reached cat as one word.
    const std::string name = mDir + "/it's a; trace.log";
    MTrace::SetOutputFile(name.c_str());
    EXPECT_TRUE(Logged("Openned trace file '" + name + "' through 'cat > %FILE%'"));
    *tttt << "through the pipe\n";
    // The read below counts on this call returning only once cat has written everything.
    MTrace::SetOutputFile("stdout");
    EXPECT_EQ(ReadBytes(name), "through the pipe\n");
}

TEST_F(MTraceFileTest, ChangeOutputOnChangeLogPutsTheCharacterSuffix)
{
    MTrace::mChangeOutputOnChangeLog = true;
    MTrace::mCurrentCharSuffix = "B";
    // %S% marks the place of the suffix, so "s%S%.log" becomes "sB.log". A name without the mark
    // gets it at the end, as "t.logB" shows.
    MTrace::SetOutputFile((mDir + "/s%S%.log").c_str());
    EXPECT_EQ(std::string(MTrace::TraceCurrentFileName), mDir + "/sB.log");
    MTrace::SetOutputFile((mDir + "/t.log").c_str());
    EXPECT_EQ(std::string(MTrace::TraceCurrentFileName), mDir + "/t.logB");
    // TearDown of this fixture does not reset these two members, so the test has to do it.
    MTrace::mChangeOutputOnChangeLog = false;
    MTrace::mCurrentCharSuffix.clear();
}

TEST_F(MTraceFileTest, ResetToStdoutLeavesTheFileOpen)
{
    const std::string name = mDir + "/r.log";
    MTrace::SetOutputFile(name.c_str());
    *tttt << "kept\n";
    // Only the stream and the current name change here. The text is sure to be on disk once the
    // next SetOutputFile has closed the file.
    MTrace::ResetToStdout();
    EXPECT_EQ(tttt, &std::cout);
    EXPECT_STREQ(MTrace::TraceCurrentFileName, "stdout");
    MTrace::SetOutputFile("stdout"); // closes the file
    EXPECT_EQ(ReadBytes(name), "kept\n");
}

// At process end the trace file sends the trace back to standard output and is closed.
TEST_F(MTraceFileTest, TraceFileIsClosedAtProcessEnd)
{
    // The child must see this test's directory: fork without re-running the test.
    GTEST_FLAG_SET(death_test_style, "fast");
    const std::string name = mDir + "/end.log";
    auto run = [&name]
    {
        // With no publisher and trace level 1 the records reach the trace file itself, which the
        // search for "Openned trace file" relies on.
        MError::pPublishError = nullptr;
        MTrace::mTraceLevel = 1;
        MTrace::SetOutputFile(name.c_str());
        *tttt << "last line\n";
        // std::exit runs the destructors of static objects and the atexit handlers, which _exit
        // would skip. The output is deliberately not switched back first.
        std::exit(0);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
    const std::string text = ReadBytes(name);
    EXPECT_NE(text.find("Openned trace file '" + name + "'"), std::string::npos) << text;
    EXPECT_NE(text.find("last line\n"), std::string::npos) << text;
}

// A write that fails logs a record, which is traced into the same failing file: it must not
// come back into the write without end.
TEST_F(MTraceFileTest, FailingTraceFileDoesNotRecurse)
{
    // This style starts the test program again and runs the test from its beginning in the child.
    // That does no harm here, as the target is a fixed device and not a file in the temporary
    // directory.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    auto run = []
    {
        MError::pPublishError = nullptr;
        MTrace::mTraceLevel = 1;
        // This device opens normally but fails each write with "no space left".
        MTrace::SetOutputFile("/dev/full");
        const std::string line(1000, 'f');
        // 100 lines of 1001 bytes are more than a usual stream buffer holds, so writes reach the
        // device inside the loop and not just at the close.
        for (int i = 0; i < 100; ++i)
            *tttt << line << '\n';
        MTrace::SetOutputFile("stdout");
        std::exit(0);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

TEST(MTraceDescFormat, WritesRightAlignedNamesAndBracketedValues)
{
    std::ostringstream out;
    std::ostream* saved = tttt;
    // The formatter takes no stream and writes to tttt, which is therefore pointed at the string
    // and put back before the checks.
    tttt = &out;
    out << std::left;
    TraceDescFormat.Add("Name", "value");
    TraceDescFormat.Add("only a name", "");
    TraceDescFormat.Add("", "");
    MTraceDescFormat narrow("|", 6, false);
    narrow.Add("ab", "c");
    tttt = saved;
    // Names end at column 50: 46 spaces and "Name", or 39 and "only a name". The narrow formatter
    // uses 6 columns, so 4 spaces precede "ab", and it ends with "|" instead of a new line. An
    // empty value drops the brackets.
    EXPECT_EQ(out.str(),
              std::string(46, ' ') + "Name[value]\n" + std::string(39, ' ') + "only a name\n\n    ab[c]|");
    EXPECT_TRUE(out.flags() & std::ios_base::left); // flags restored
}
} // namespace
