/*
 * Checks how a settings text becomes a level mask and options, how the current state is written
 * back as text, and how a category is tested against it. Parsing returns the mask and fills a
 * Parameters object, but some keywords change MTrace's static flags directly. The fixture resets
 * that shared state after each test and catches the records logged for invalid items. One plain
 * test expects the start values, so it depends on other tests restoring what they change. The
 * death tests cover a setting that ends the process and a flag read before main.
 */
#include "MTrace.h"
#include "MError.h"
#include "RecordCatcher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace
{
// Records go to the catcher; the trace state is restored after each test.
class MTraceTest : public ::testing::Test
{
protected:
    void SetUp() override { MError::pPublishError = &mCatcher; }
    // The output file is not reset here, because the tests of this fixture parse and print file
    // names without opening them.
    void TearDown() override
    {
        MError::pPublishError = nullptr;
        MTrace::mTraceLevel = 0;
        MTrace::mTraceLevelBitTrace = 0;
        MTrace::mChangeOutputOnChangeLog = false;
        MTrace::mTestNoRegression = false;
        MTrace::SetPipeTemplate("");
        MTrace::SetSwitchDelay(MTimeDuration::msNull);
        MTrace::SetMaxFileSize(0);
    }
    RecordCatcher mCatcher;
};

TEST(MTrace, StartsSilentOnStandardOutput)
{
    EXPECT_EQ(MTrace::mTraceLevel, 0);
    EXPECT_EQ(MTrace::mTraceLevelBitTrace, 0);
    EXPECT_EQ(tttt, &std::cout);
    EXPECT_STREQ(MTrace::TraceFileName, "stdout");
    EXPECT_STREQ(MTrace::TraceCurrentFileName, "stdout");
    EXPECT_EQ(MTrace::TraceCurFileNo, 1);
    EXPECT_TRUE(MTrace::msTraceSwitchDelay.IsNull());
    // Index 0 holds the plain level in three bits. The families after it have two bits each,
    // enough for depths 1 to 3, except the single bit 0x8000. No two masks overlap.
    const uint32_t bits[] = {0x7, 0x18, 0x60, 0x180, 0x600, 0x1800, 0x6000, 0x8000, 0x30000};
    for (int i = 0; i < MTrace::kFamilyCount; ++i)
        EXPECT_EQ(MTrace::mTraceBit[i], bits[i]) << i;
}

TEST(MTrace, SymbolTableCoversEveryFamilyDepth)
{
    // Seven families with three depths make 21 symbols, and SCHEDULE1 is the 22nd.
    ASSERT_EQ(std::size(TraceSymbols), 22u);
    EXPECT_STREQ(TraceSymbols[0].mName, "DICT1");
    EXPECT_STREQ(TraceSymbols[21].mName, "PERF3");
    for (const MTraceSymbol& symbol : TraceSymbols)
    {
        ASSERT_GE(symbol.Family(), 1u);
        ASSERT_LE(symbol.Family(), 8u);
        // A mask with bits outside its family would change the depth of another family when the
        // symbol is set.
        EXPECT_EQ(symbol.Mask() & ~MTrace::mTraceBit[symbol.Family()], 0u) << symbol.mName;
    }
}

TEST_F(MTraceTest, ParsesTheSettingTable)
{
    struct Case
    {
        const char* text;
        int32_t mask;
        const char* file;
        const char* pipe;
        int64_t maxSize;
        int skipped; // items reported as invalid
    };
    // A category name also turns on level 1: dict2 is depth 2 shifted by 3 bits, 0x10, plus 1,
    // which gives 0x11. Items are combined with OR, so 1 and 2 give 3. Numbers are read as
    // unsigned 32 bits: 4294967295 comes back as -1, and 4294967296 is refused. An empty item
    // between commas is invalid, but a comma at the end is not.
    const Case cases[] = {
        {"3,COM3,FILE:/tmp/Trace.log", 0x1803, "/tmp/Trace.log", "", 0, 0},
        {"dict2", 0x11, "", "", 0, 0},
        {"0", 0, "", "", 0, 0},
        {"5,foo", 5, "", "", 0, 1},
        {"-3", 0, "", "", 0, 1},
        {"maxsize:20", 0, "", "", 20, 0},
        {"MAXSIZE:+7,2", 2, "", "", 7, 0},
        {"FILE:", 0, "", "", 0, 1},
        {"file:/Var/Log/X.log,pipe:gzip > %FILE%", 0, "/Var/Log/X.log", "gzip > %FILE%", 0, 0},
        {"SCHEDULE1,perf3", 0x38001, "", "", 0, 0},
        {"4294967295", -1, "", "", 0, 0},
        {"4294967296", 0, "", "", 0, 1},
        {"1,,2", 3, "", "", 0, 1},
        {"2,", 2, "", "", 0, 0},
    };
    for (const Case& c : cases)
    {
        mCatcher.mMessages.clear();
        MTrace::Parameters parameters;
        // These leftovers prove that parsing clears the fields even when the text does not name
        // the option.
        parameters.mFileName = "previous";
        parameters.mMaxSize = 99;
        EXPECT_EQ(MTrace::ParseTraceLevel(c.text, parameters), c.mask) << c.text;
        EXPECT_EQ(parameters.mFileName, c.file) << c.text;
        EXPECT_EQ(parameters.mPipeTemplate, c.pipe) << c.text;
        EXPECT_EQ(parameters.mMaxSize, c.maxSize) << c.text;
        EXPECT_TRUE(parameters.mSwitchDelay.IsNull()) << c.text;
        // An invalid item logs two records, the complaint and the list of valid names.
        EXPECT_EQ(mCatcher.mMessages.size(), static_cast<size_t>(2 * c.skipped)) << c.text;
    }
}

TEST_F(MTraceTest, InvalidItemIsReportedWithTheValidNames)
{
    MTrace::Parameters parameters;
    EXPECT_EQ(MTrace::ParseTraceLevel("5,foo", parameters), 5);
    ASSERT_EQ(mCatcher.mMessages.size(), 2u);
    EXPECT_EQ(mCatcher.mLevels[0], ERROR_LEVEL_INFO);
    EXPECT_EQ(mCatcher.mMessages[0], "Skipped invalid trace level 'foo'");
    // The list follows the order of TraceSymbols and keeps a comma after the last name.
    EXPECT_EQ(mCatcher.mMessages[1],
              "trace level valid: DICT1,DICT2,DICT3,IN1,IN2,IN3,OUT1,OUT2,OUT3,BD1,BD2,BD3,COM1,COM2,COM3,"
              "MEMTBL1,MEMTBL2,MEMTBL3,SCHEDULE1,PERF1,PERF2,PERF3,");
}

TEST_F(MTraceTest, KeywordsAndOptionsKeepTheirCase)
{
    MTrace::Parameters parameters;
    parameters.mForceFileName = "kept";
    const int32_t mask = MTrace::ParseTraceLevel(
        "1,switch:01:00:00,TestNoRegression,changeOutputOnChangeLog,PIPE:Cat > %FILE%", parameters);
    EXPECT_EQ(mask, 1);
    EXPECT_EQ(parameters.mSwitchDelay.GetCount(), 3600 * kNanoPerSecond);
    EXPECT_EQ(parameters.mForceFileName, "kept"); // left as it was
    EXPECT_EQ(parameters.mPipeTemplate, "Cat > %FILE%");
    // These two keywords have no place in Parameters: parsing sets the static flags at once, so
    // TearDown has to clear them.
    EXPECT_TRUE(MTrace::mTestNoRegression);
    EXPECT_TRUE(MTrace::mChangeOutputOnChangeLog);
    // Only the first 100 characters are compared with the names.
    EXPECT_EQ(MTrace::ParseTraceLevel(("COM1" + std::string(100, ' ') + "x").c_str(), parameters), 0);
}

TEST_F(MTraceTest, LevelStringNamesFullDepthsAndOptions)
{
    MTrace::mTraceLevel = 3;
    // 0x18 fills both DICT bits and reads as DICT3. 0x1000 is 2 shifted by 11 bits, depth 2 of
    // COM. The low 3 is the plain level.
    MTrace::mTraceLevelBitTrace = 0x18 | 0x1000 | 3;
    // The requested output is named even when it is standard output.
    EXPECT_EQ(MTrace::GetTraceLevelString(), "3,DICT3,COM2,FILE:stdout");
    MTrace::SetMaxFileSize(20);
    MTrace::SetPipeTemplate("gzip > %FILE%");
    MTimeDuration hour;
    hour.Set(1, TimeUnitHour);
    MTrace::SetSwitchDelay(hour);
    EXPECT_EQ(MTrace::GetTraceLevelString(),
              "3,DICT3,COM2,PIPE:gzip > %FILE%,SWITCH:01:00:00.000,MAXSIZE:20,FILE:stdout");
    MTrace::mTraceLevel = 0;
    MTrace::mTraceLevelBitTrace = 0;
    // With level 0 and an empty mask the text starts with the options and shows no level.
    EXPECT_EQ(MTrace::GetTraceLevelString(), "PIPE:gzip > %FILE%,SWITCH:01:00:00.000,MAXSIZE:20,FILE:stdout");

    // The text parses back to the same state.
    MTrace::Parameters parameters;
    MTrace::mTraceLevel = 3;
    MTrace::mTraceLevelBitTrace = 0x18 | 0x1000 | 3;
    EXPECT_EQ(MTrace::ParseTraceLevel(MTrace::GetTraceLevelString().c_str(), parameters), 0x1000 | 0x18 | 3);
    EXPECT_EQ(parameters.mMaxSize, 20);
    EXPECT_EQ(parameters.mSwitchDelay.GetCount(), hour.GetCount());
    EXPECT_EQ(parameters.mFileName, "stdout");
}

TEST_F(MTraceTest, CategoryTestComparesTheFamilyBits)
{
    MTrace::mTraceLevel = 1;
    // The COM bits 0x1800 hold the value 2, so depths 1 and 2 are traced and depth 3 is not.
    MTrace::mTraceLevelBitTrace = 0x1001; // COM2
    EXPECT_TRUE(MTrace::IsTraced(5, 1));
    EXPECT_TRUE(MTrace::IsTraced(5, 2));
    EXPECT_FALSE(MTrace::IsTraced(5, 3));
    EXPECT_FALSE(MTrace::IsTraced(7, 1));
    // Level 0 silences the category although its bits are still set.
    MTrace::mTraceLevel = 0;
    EXPECT_FALSE(MTrace::IsTraced(5, 1));
}

// Shows the records on standard error, where the death test looks.
class ToStderr : public MPublishErrorBase
{
public:
    void Publish(ERROR_LEVEL level, const char* message) override
    {
        // The level comes out as a number, which gives the "2:" at the start of the expected text.
        std::cerr << level << ":" << message << "\n";
    }
};

TEST(MTraceDeathTest, FileAndForceFileTogetherEndTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ToStderr publisher;
    auto parse = [&publisher]
    {
        // Set inside the lambda, the publisher changes in the child alone, and the parent has
        // nothing to restore.
        MError::pPublishError = &publisher;
        MTrace::Parameters parameters;
        MTrace::ParseTraceLevel("1,FILE:/tmp/a,FORCEFILE:/tmp/b", parameters);
    };
    EXPECT_EXIT(parse(), ::testing::ExitedWithCode(1), "2:Cannot use FILE: and FORCEFILE: at the same time");
}

// The flag is read from the environment before main: check it in a fresh
// process started with the variable set.
TEST(MTraceDeathTest, TestNoRegressionComesFromTheEnvironment)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("TestNoRegression", "Yes", 1);
    // The parent cannot read the child's variables, so the flag is handed over as the exit code.
    EXPECT_EXIT(std::exit(MTrace::mTestNoRegression ? 0 : 1), ::testing::ExitedWithCode(0), "");
    // The value is compared with its case: "yes" leaves the flag off.
    setenv("TestNoRegression", "yes", 1);
    EXPECT_EXIT(std::exit(MTrace::mTestNoRegression ? 0 : 1), ::testing::ExitedWithCode(1), "");
    unsetenv("TestNoRegression");
}
} // namespace
