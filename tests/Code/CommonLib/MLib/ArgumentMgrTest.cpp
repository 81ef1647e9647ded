/*
 * Checks where ArgumentMgr finds a setting, how text becomes a number and what is noted in the
 * parameter list. The XML configuration, the environment and MBaseArgument::mParameters are shared
 * by the process, so the first test empties them before it adds one source after another, lowest
 * rank first.
 */
#include "ArgumentMgr.h"

#include "MBaseArgument.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(ArgumentMgr, GetEnvXmlPrefersXmlThenEnvironmentThenDefault)
{
    ArgumentMgr::mXmlCfgFile.Clear();
    unsetenv("VLM_TEST_RECV_BUF");
    MBaseArgument::ClearParameters();
    EXPECT_EQ(ArgumentMgr::GetEnvXml<int32_t>("VLM_TEST_RECV_BUF", 7, true), 7);
    ASSERT_FALSE(MBaseArgument::mParameters.empty());
    EXPECT_EQ(MBaseArgument::mParameters.back(), "VLM_TEST_RECV_BUF[7]");

    setenv("VLM_TEST_RECV_BUF", "", 1); // exists, even empty
    // The default 7 applies to a missing variable; an empty one is converted like other text and
    // gives 0.
    EXPECT_EQ(ArgumentMgr::GetEnvXml<int32_t>("VLM_TEST_RECV_BUF", 7, true), 0);
    setenv("VLM_TEST_RECV_BUF", "64", 1);
    EXPECT_EQ(ArgumentMgr::GetEnvXml<int32_t>("VLM_TEST_RECV_BUF", 7, true), 64);
    EXPECT_EQ(MBaseArgument::mParameters.back(), "VLM_TEST_RECV_BUF[64]");

    ArgumentMgr::mXmlCfgFile.InsertUpdateTag(MXmlCfgParser::MXmlCfgTag("VLM_TEST_RECV_BUF", "128", {}));
    // The variable still holds 64 here, so 128 shows that the XML tag outranks it.
    EXPECT_EQ(ArgumentMgr::GetEnvXml<int32_t>("VLM_TEST_RECV_BUF", 7, true), 128);
    EXPECT_EQ(ArgumentMgr::GetEnvXml<std::string>("VLM_TEST_RECV_BUF", "x", false), "128");
    unsetenv("VLM_TEST_RECV_BUF");
    ArgumentMgr::mXmlCfgFile.Clear();
}

TEST(ArgumentMgr, NumberTextRules)
{
    struct Case
    {
        const char* text;
        int32_t value;
    };
    // Reading stops at the first character that is not a digit, so "12abc" gives 12 and "x12"
    // gives 0. Values beyond 32 bits stop at the nearest limit.
    const Case cases[] = {{"", 0},
                          {"12", 12},
                          {"+12", 12},
                          {"-12", -12},
                          {"x12", 0},
                          {"12abc", 12},
                          {"99999999999", INT32_MAX},
                          {"-99999999999", INT32_MIN}};
    for (const Case& c : cases)
        EXPECT_EQ(ArgumentSettingTraits<int32_t>::FromText(c.text), c.value) << c.text;
}

TEST(ArgumentMgr, PasswordSettingsAreRecordedWithoutTheirValue)
{
    MBaseArgument::ClearParameters();
    setenv("VLM_DB_Password", "secret", 1);
    EXPECT_EQ(ArgumentMgr::GetEnvXml<std::string>("VLM_DB_Password", "", true), "secret");
    // The caller gets the value, while the list keeps the name with empty brackets.
    EXPECT_EQ(MBaseArgument::mParameters.back(), "VLM_DB_Password[]");
    unsetenv("VLM_DB_Password");
}
