/*
 * Builds temporary MError objects and compares the records they leave behind with exact expected
 * text. A record's text lands in one of three static buffers chosen by level, and its message then
 * goes to the publisher if one is set, or as a whole line to the trace stream when the trace level
 * is above 0. Identity, publisher, trace level and flags are static state shared by all records,
 * so the fixture sets and resets them around each test. The last tests cover the parts used to
 * build a record: the identity-free prefix, the timestamp digits and the source path.
 */
#include "MError.h"
#include "MGlobalTime.h"
#include "MTrace.h"
#include "RecordCatcher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Each test runs with the identity alice/ORBO/Velmora, no publisher and the
// trace level 0 writing into a string; the global state is restored after.
class MErrorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The user name in each record comes from USERNAME, so it is set before MErrorInit is
        // built.
        setenv("USERNAME", "alice", 1);
        mInit = new MErrorInit("ORBO", "Velmora", "", "", "host1");
        tttt = &mTraceOut;
    }
    void TearDown() override
    {
        // Deleting mInit logs a record of its own, so the publisher, a local of the finished test,
        // must be unhooked first. Level 0 keeps that record out of the trace. tttt must leave
        // mTraceOut before the fixture destroys the stream.
        MError::pPublishError = nullptr;
        MTrace::mTraceLevel = 0;
        delete mInit;
        tttt = &std::cout;
        MError::mTrace = false;
        MError::mpSignalMsg = nullptr;
        MError::msAllowUpdateTimestamp = false;
        unsetenv("USERNAME");
    }

    // Goes by mLength rather than the terminator, so a wrong length shows up as wrong text.
    std::string Text(const MErrorBuffer& buffer) { return std::string(buffer.mText, buffer.mLength); }

    std::ostringstream mTraceOut;
    // Owned by raw pointer because one test destroys and rebuilds the identity midway.
    MErrorInit* mInit = nullptr;
};

TEST_F(MErrorTest, RecordTextByLevelAndLine)
{
    struct Case
    {
        ERROR_LEVEL level;
        uint32_t line;
        const char* message;
        // The static buffer this level writes to: warnings have their own, error and critical
        // share mLastError, and the other levels listed here use mLastInfo.
        const MErrorBuffer* buffer;
        const char* text;
    };
    // Line numbers are padded to four digits but not cut: 7 gives [0007], 12345 gives [12345].
    // Each byte outside printable ASCII becomes one dot, so a, 0x7f, 0xff turns into "a..".
    const Case cases[] = {
        {ERROR_LEVEL_WARNING, 7, "hi\tthere", &MError::mLastWarning,
         "alice W[ORBO]Velmora - src/x[0007] hi.there"},
        {ERROR_LEVEL_ERROR, 12345, "x", &MError::mLastError, "alice E[ORBO]Velmora - src/x[12345] x"},
        {ERROR_LEVEL_CRITICAL, 0, "y", &MError::mLastError, "alice C[ORBO]Velmora - src/x[0000] y"},
        {ERROR_LEVEL_EMERGENCY, 4294967295u, "", &MError::mLastInfo,
         "alice X[ORBO]Velmora - src/x[4294967295] "},
        {ERROR_LEVEL_DEBUG, 99, "a\x7f\xff", &MError::mLastInfo, "alice D[ORBO]Velmora - src/x[0099] a.."},
        {ERROR_LEVEL_NOTICE, 1000, "n", &MError::mLastInfo, "alice N[ORBO]Velmora - src/x[1000] n"},
    };
    for (const Case& c : cases)
    {
        MError("src/x", c.line, c.level, "%s", c.message);
        EXPECT_EQ(Text(*c.buffer), c.text);
        // The terminator must sit exactly at mLength.
        EXPECT_EQ(std::strlen(c.buffer->mText), c.buffer->mLength);
        EXPECT_EQ(c.buffer->mLine, c.line);
        EXPECT_EQ(c.buffer->mLevel, c.level);
    }
}

TEST_F(MErrorTest, NullFormatAndNullSourceGiveEmptyParts)
{
    // Null pointers count as empty strings; the line number and the blank after it are still
    // written.
    MError(nullptr, 5, ERROR_LEVEL_INFO, nullptr);
    EXPECT_EQ(Text(MError::mLastInfo), "alice I[ORBO]Velmora - [0005] ");
    EXPECT_EQ(MError::mLastInfo.mMessageLength, 0u);
}

TEST_F(MErrorTest, LongMessageIsCutWithDotAndStaysWithinLimit)
{
    std::string longMessage(10000, 'a');
    MError("src/x", 7, ERROR_LEVEL_INFO, "%s", longMessage.c_str());
    const MErrorBuffer& b = MError::mLastInfo;
    EXPECT_EQ(b.mLength, MError::kMaxTextLength);
    EXPECT_EQ(std::strlen(b.mText), b.mLength);
    EXPECT_EQ(b.mText[b.mLength - 1], '.');
    EXPECT_EQ(b.mText[b.mLength - 2], 'a');
    // The first 34 characters are the whole prefix up to [0007], so the cut takes from the message
    // alone.
    EXPECT_EQ(std::string(b.mText, 34), "alice I[ORBO]Velmora - src/x[0007]");
}

TEST_F(MErrorTest, LongSourcePathIsCutAndLeavesNoNegativeRoom)
{
    std::string longSource(9000, 's');
    MError(longSource.c_str(), 123456, ERROR_LEVEL_INFO, "message");
    const MErrorBuffer& b = MError::mLastInfo;
    EXPECT_LE(b.mLength, MError::kMaxTextLength);
    EXPECT_EQ(std::strlen(b.mText), b.mLength);
    std::string text = Text(b);
    // The path gives way, not the line number: the last nine characters are the bracketed six
    // digits and the blank. Nothing is left for the message, hence length 0.
    EXPECT_EQ(text.substr(text.size() - 9), "[123456] ");
    EXPECT_EQ(b.mMessageLength, 0u);

    // A path that leaves room for part of the message only.
    std::string source(7950, 's');
    // The prefix takes 23 characters, the path 7950 and "[0001] " 7, so with the 40 of the message
    // the uncut text would have 8020. b refers to the static buffer and therefore shows this new
    // record.
    MError(source.c_str(), 1, ERROR_LEVEL_INFO, "0123456789012345678901234567890123456789");
    EXPECT_EQ(b.mLength, MError::kMaxTextLength);
    EXPECT_EQ(b.mText[b.mLength - 1], '.');
}

TEST_F(MErrorTest, PublisherGetsCleanedMessageAndTraceStaysEmpty)
{
    RecordCatcher publisher;
    MError::pPublishError = &publisher;
    // Tracing is on, yet a set publisher takes the record instead of the trace stream.
    MTrace::mTraceLevel = 3;
    MError("src/x", 7, ERROR_LEVEL_ERROR, "bad %d\tvalue", 42);
    ASSERT_EQ(publisher.mMessages.size(), 1u);
    // The publisher gets the formatted message without prefix, with the tab already replaced by a
    // dot.
    EXPECT_EQ(publisher.mMessages[0], "bad 42.value");
    EXPECT_EQ(publisher.mLevels[0], ERROR_LEVEL_ERROR);
    EXPECT_EQ(mTraceOut.str(), "");
}

TEST_F(MErrorTest, TraceLineCarriesStampAndRecord)
{
    MTrace::mTraceLevel = 1;
    MError("src/x", 7, ERROR_LEVEL_WARNING, "first");
    MError("src/x", 8, ERROR_LEVEL_INFO, "second");
    // Without refresh the stamp stays the null date-time.
    EXPECT_EQ(mTraceOut.str(), "1970/01/01-00:00:00.000000 alice W[ORBO]Velmora - src/x[0007] first\n"
                               "1970/01/01-00:00:00.000000 alice I[ORBO]Velmora - src/x[0008] second\n");

    mTraceOut.str("");
    MTrace::mTraceLevel = 0;
    MError("src/x", 9, ERROR_LEVEL_INFO, "quiet");
    EXPECT_EQ(mTraceOut.str(), "");
}

TEST_F(MErrorTest, RefreshedStampFollowsTheClock)
{
    MTrace::mTraceLevel = 1;
    MError::msAllowUpdateTimestamp = true;
    MError("src/x", 7, ERROR_LEVEL_INFO, "now");
    std::string line = mTraceOut.str();
    // The stamp has 26 characters and a blank follows, so anything beyond 27 is record text.
    ASSERT_GT(line.size(), 27u);
    EXPECT_NE(line.substr(0, 4), "1970");
    EXPECT_EQ(line[10], '-');
    EXPECT_EQ(line[19], '.');
}

TEST_F(MErrorTest, RefreshedStampIsTheHeldProcessTime)
{
    // 2024-01-15 09:05:07.123456 UTC (TZ=UTC), held: not the system time.
    MGlobalTime::SetTimeNow(1705309507LL * 1000000000 + 123456000);
    MGlobalTime::msSet = true;
    MTrace::mTraceLevel = 1;
    MError::msAllowUpdateTimestamp = true;
    MError("src/x", 7, ERROR_LEVEL_INFO, "held");
    // TearDown does not reset msSet, so the clock must be released here or later tests would see
    // the held time.
    MGlobalTime::msSet = false;
    EXPECT_EQ(mTraceOut.str().substr(0, 26), "2024/01/15-09:05:07.123456");
}

TEST_F(MErrorTest, OneShotTraceFlagPrintsOnceAndBypassesPublisher)
{
    RecordCatcher publisher;
    MError::pPublishError = &publisher;
    // The flag serves one record: the first goes to standard output, not to tttt, and clears it.
    // The second takes the normal route to the publisher.
    MError::mTrace = true;
    testing::internal::CaptureStdout();
    MError("src/x", 7, ERROR_LEVEL_INFO, "once");
    MError("src/x", 8, ERROR_LEVEL_INFO, "routed");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "[TRACE] alice I[ORBO]Velmora - src/x[0007] once\n");
    EXPECT_FALSE(MError::mTrace);
    ASSERT_EQ(publisher.mMessages.size(), 1u);
    EXPECT_EQ(publisher.mMessages[0], "routed");
}

TEST_F(MErrorTest, PendingSignalTextIsLoggedOnceAfterTheRecord)
{
    RecordCatcher publisher;
    MError::pPublishError = &publisher;
    MError::mpSignalMsg = "Signal received";
    // The record that finds the pending text is delivered first, then the text follows as a record
    // of its own at INFO level, and the pointer is cleared so that "next" does not repeat it.
    MError("src/x", 7, ERROR_LEVEL_WARNING, "record");
    MError("src/x", 8, ERROR_LEVEL_WARNING, "next");
    EXPECT_EQ(publisher.mMessages, (std::vector<std::string>{"record", "Signal received", "next"}));
    EXPECT_EQ(publisher.mLevels[1], ERROR_LEVEL_INFO);
    // The expected text holds a line number of the MError source, so shifting lines there means
    // adjusting it here.
    EXPECT_EQ(Text(MError::mLastInfo),
              "alice I[ORBO]Velmora - Code/CommonLib/MLib/MError[0190] Signal received");
    EXPECT_EQ(MError::mpSignalMsg, nullptr);
}

TEST_F(MErrorTest, IdentityStartAndEndAreLogged)
{
    MTrace::mTraceLevel = 1;
    // The destructor logs while the old identity still applies, so the record names ORBO and
    // Velmora.
    delete mInit;
    mInit = nullptr;
    EXPECT_EQ(Text(MError::mLastInfo), "alice I[ORBO]Velmora - Code/CommonLib/MLib/MError[0359] Logging "
                                       "disabled in ORBO, Velmora on Host host1");
    mInit = new MErrorInit("SYS", "App", "ignored", "1.2.3", "h2");
    EXPECT_EQ(Text(MError::mLastInfo),
              "alice I[SYS]App - Code/CommonLib/MLib/MError[0352] Logging enabled in "
              "SYS, App on Host h2");
    EXPECT_EQ(MErrorInit::mApplicationVersion, "1.2.3");
    EXPECT_EQ(MErrorInit::mPlatform, "64-bit");
    EXPECT_EQ(MErrorInit::mUserName, "alice");

    // Changes the application part for later records without a new MErrorInit; SYS stays.
    MErrorInit::SetApplication("Gateway");
    MError("src/x", 1, ERROR_LEVEL_ERROR, "e");
    EXPECT_EQ(Text(MError::mLastError), "alice E[SYS]Gateway - src/x[0001] e");
}

TEST_F(MErrorTest, ShowSettingAlignsAndHidesPasswords)
{
    RecordCatcher publisher;
    MError::pPublishError = &publisher;
    // The last three calls each carry the word password in a different argument: name, variable,
    // default value. Upper and lower case do not matter, and one match is enough to blank the
    // value.
    MError::ShowSetting("Env", "Port", "APP_PORT", "8080", "80");
    MError::ShowSetting("Xml", "DbPassword", "APP_DB", "secret", "");
    MError::ShowSetting("Env", "Login", "APP_PassWord_X", "secret", "");
    MError::ShowSetting("Default", "Login", "APP_LOGIN", "secret", "passwordless");
    ASSERT_EQ(publisher.mMessages.size(), 4u);
    // The bracketed value is padded to 37 columns: [8080] takes 6 and leaves 31 blanks. A hidden
    // value prints as [] with 35 blanks, which the loop below looks for.
    EXPECT_EQ(publisher.mMessages[0], " Env       [8080]" + std::string(31, ' ') + " -> EnvVar [APP_PORT]," +
                                          std::string(37, ' ') + " BD [Port]," + std::string(41, ' ') +
                                          " Def. [80]");
    for (size_t i = 1; i < 4; ++i)
    {
        EXPECT_EQ(publisher.mMessages[i].find("secret"), std::string::npos) << i;
        EXPECT_NE(publisher.mMessages[i].find("[]" + std::string(35, ' ') + " -> EnvVar"), std::string::npos)
            << i;
    }
    EXPECT_EQ(Text(MError::mLastInfo).substr(0, 30), "alice I[ORBO]Velmora - [0000] ");
}

// A record built before any identity exists (as in static initialisation)
// gets an empty prefix; checked in a fresh process.
TEST(MErrorDeathTest, RecordBeforeIdentityHasEmptyPrefix)
{
    // The threadsafe style starts the test binary anew for the child, so no earlier test has set
    // an identity there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports the comparison through its exit code: 0 for equal, 1 for different.
    EXPECT_EXIT(
        {
            MError("src/x", 1, ERROR_LEVEL_INFO, "early %d", 1);
            std::exit(std::strcmp(MError::mLastInfo.mText, " I[] - src/x[0001] early 1") == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(MTimestampUpdater, RewritesFieldsByDelta)
{
    // The separators belong to the caller: the updater writes digits only, so the dashes and the
    // plus sign must survive.
    char stamp[27] = "----------+---------------";
    MTimestampUpdater updater;
    // 2024-02-29 13:45:07.123456 UTC (tests run with TZ=UTC)
    const int64_t t = 1709214307LL * 1000000000 + 123456789;
    updater.Update(stamp, t);
    EXPECT_EQ(std::string(stamp, 26), "2024-02-29+13-45-07-123456");
    // Within the same second only the last six digits change.
    stamp[0] = 'x';
    // 5000000 ns are 5000 microseconds, so 123456 becomes 128456.
    updater.Update(stamp, t + 5000000);
    EXPECT_EQ(std::string(stamp, 26), "x024-02-29+13-45-07-128456");
    updater.Update(stamp, t + 1000000000);
    EXPECT_EQ(std::string(stamp, 26), "x024-02-29+13-45-08-123456");
    // Before 1970 the second is counted down.
    updater.Update(stamp, -1);
    EXPECT_EQ(std::string(stamp, 26), "1969-12-31+23-59-59-999999");
}

TEST(MSourcePath, IsTheFilePathFromTheRootWithoutExtension)
{
    EXPECT_STREQ(M_SOURCE, "tests/Code/CommonLib/MLib/MErrorTest");
    // Paths relative to a build folder (as a compiler cache may hand them over).
    static constexpr auto fromBuild = MSourcePath::Strip("../Code/CommonLib/MLib/MError.cpp");
    EXPECT_STREQ(fromBuild.mText, "Code/CommonLib/MLib/MError");
    static constexpr auto fromDeeper = MSourcePath::Strip("./../../Velmora/Main.cpp");
    EXPECT_STREQ(fromDeeper.mText, "Velmora/Main");
}
} // namespace
