#include "MTrace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace
{
TEST(MTrace, StartsSilentOnStandardOutput)
{
    EXPECT_EQ(MTrace::mTraceLevel, 0);
    EXPECT_EQ(MTrace::mTraceLevelBitTrace, 0);
    EXPECT_EQ(tttt, &std::cout);
    const uint32_t bits[] = {0x7, 0x18, 0x60, 0x180, 0x600, 0x1800, 0x6000, 0x8000, 0x30000};
    for (int i = 0; i < MTrace::kFamilyCount; ++i)
        EXPECT_EQ(MTrace::mTraceBit[i], bits[i]) << i;
}

// The flag is read from the environment before main: check it in a fresh
// process started with the variable set.
TEST(MTraceDeathTest, TestNoRegressionComesFromTheEnvironment)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("TestNoRegression", "Yes", 1);
    EXPECT_EXIT(std::exit(MTrace::mTestNoRegression ? 0 : 1), ::testing::ExitedWithCode(0), "");
    setenv("TestNoRegression", "yes", 1);
    EXPECT_EXIT(std::exit(MTrace::mTestNoRegression ? 0 : 1), ::testing::ExitedWithCode(1), "");
    unsetenv("TestNoRegression");
}
} // namespace
