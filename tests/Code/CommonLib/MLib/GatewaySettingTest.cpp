// Reading a named setting from the command line, the environment, the XML file or its default,
// and the typed command-line options.

#include "ArgumentMgr.h"
#include "MArgument.h"
#include "MBaseArgument.h"
#include "RecordCatcher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
class GatewaySettingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ArgumentMgr::mXmlCfgFile.Clear();
        MBaseArgument::ClearParameters();
        MError::pPublishError = &mCatcher;
        unsetenv("GW1_KILL_DELAY");
    }
    void TearDown() override
    {
        MError::pPublishError = nullptr;
        ArgumentMgr::mXmlCfgFile.Clear();
        MBaseArgument::ClearParameters();
        unsetenv("GW1_KILL_DELAY");
    }
    void Xml(const char* tag, const char* value, std::vector<MXmlCfgParser::MXmlCfgAttribute> attributes = {})
    {
        ArgumentMgr::mXmlCfgFile.InsertUpdateTag(
            MXmlCfgParser::MXmlCfgTag(tag, value, std::move(attributes)));
    }
    std::string mApplication = "GW1";
    ArgumentMgr mReader{mApplication};
    RecordCatcher mCatcher;
};
} // namespace

TEST_F(GatewaySettingTest, NormalisedNames)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Kill Delay", "KILL_DELAY"},
        {"TimeOut For MasterSlaveLink", "TIMEOUT_FOR_MASTERSLAVELINK"},
        {"Kill Delay: in seconds", "KILL_DELAY"},
        {"a  b", "A__B"},
        {"Log-File", "LOGFILE"},
        {"trailing ", "TRAILING"},
        {"-- ", ""},
    };
    for (const auto& [name, tag] : cases)
        EXPECT_EQ(MEnvVar(name).str(), tag) << name;
}

TEST_F(GatewaySettingTest, SourcesInOrderWithDefaultWordAndExpansion)
{
    using Long = MIntX<int32_t, 2147483647, -2147483647 - 1, 0>;
    Long delay;
    GetSetting(mReader, "Kill Delay", delay, "3", true, true);
    EXPECT_EQ(delay.mValue, 3);
    Xml("KILL_DELAY", "7");
    delay = 0;
    GetSetting(mReader, "Kill Delay", delay, "3", true, true);
    EXPECT_EQ(delay.mValue, 7);
    EXPECT_NE(mCatcher.mMessages.back().find(" Xml       [7]"), std::string::npos);
    EXPECT_NE(mCatcher.mMessages.back().find("EnvVar [GW1_KILL_DELAY]"), std::string::npos);

    // An existing variable wins even when empty.
    setenv("GW1_KILL_DELAY", "", 1);
    std::string text;
    GetSetting(mReader, "Kill Delay", text, "3", true, true);
    EXPECT_EQ(text, "");
    setenv("GW1_KILL_DELAY", "9", 1);
    delay = 0;
    GetSetting(mReader, "Kill Delay", delay, "3", true, true);
    EXPECT_EQ(delay.mValue, 9);
    // A value already set counts as the command line's.
    delay = 11;
    GetSetting(mReader, "Kill Delay", delay, "3", true, true);
    EXPECT_EQ(delay.mValue, 11);
    EXPECT_NE(mCatcher.mMessages.back().find(" Argument  [11]"), std::string::npos);

    // "DEFAULT" in upper case only, from any source.
    setenv("GW1_KILL_DELAY", "DEFAULT", 1);
    text.clear();
    GetSetting(mReader, "Kill Delay", text, "5", true, true);
    EXPECT_EQ(text, "5");
    setenv("GW1_KILL_DELAY", "Default", 1);
    text.clear();
    GetSetting(mReader, "Kill Delay", text, "5", true, true);
    EXPECT_EQ(text, "Default");

    setenv("GW1_KILL_DELAY", "{HOME}/data", 1);
    text.clear();
    GetSetting(mReader, "Kill Delay", text, "", true, true);
    EXPECT_EQ(text, std::string(std::getenv("HOME")) + "/data");
}

TEST_F(GatewaySettingTest, TypedTextsAndLists)
{
    MBoolArg flag;
    GetSetting(mReader, "Never", flag, "T", true, true);
    EXPECT_TRUE(flag.mValue);
    MBoolArg other;
    GetSetting(mReader, "Never", other, "False", true, true);
    EXPECT_FALSE(other.mValue);
    EXPECT_FALSE(other.mUnset);

    MVectorArg<std::string> list;
    GetSetting(mReader, "Hosts", list, ",a,,b,", true, true);
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(list.GetText(), ",a,,b,");

    // Attributes ignore the environment; four digits keep their first four.
    setenv("GW1_MASTER_ADDR_SERVICE", "env", 1);
    Xml("MASTER_ADDR_SERVICE", "host,7100", {{"SERVICE", "7200"}});
    std::string service;
    GetSettingAttribute(mReader, "Master Addr Service", "Service", service, "", true, true);
    EXPECT_EQ(service, "7200");
    unsetenv("GW1_MASTER_ADDR_SERVICE");
    EXPECT_EQ(mCatcher.mMessages.back().find("EnvVar []") != std::string::npos, true);
}

TEST_F(GatewaySettingTest, BadValuesAreCritical)
{
    MBoolArg flag;
    EXPECT_EXIT(
        {
            Xml("NEVER", "yes");
            GetSetting(mReader, "Never", flag, "False", true, true);
        },
        ::testing::ExitedWithCode(1), "");
    Xml("NEVER", "yes");
    EXPECT_FALSE(GetSetting(mReader, "Never", flag, "False", true, false));
    EXPECT_TRUE(mCatcher.Has("XML Tag <NEVER> : 'Invalid value!' Value[yes]"));
    EXPECT_EQ(mCatcher.mLevels.back(), ERROR_LEVEL_CRITICAL);

    // A number without any source fails only when checked always.
    MIntX<int32_t, 2147483647, -2147483647 - 1, 0> number;
    EXPECT_TRUE(GetSetting(mReader, "Missing", number, "", false, false));
    EXPECT_FALSE(GetSetting(mReader, "Missing", number, "", true, false));
    EXPECT_TRUE(mCatcher.Has("XML Tag <MISSING> : 'Invalid null value!' Value[]"));
}

TEST_F(GatewaySettingTest, PasswordsNeverShown)
{
    setenv("GW1_DB_PASSWORD", "secret", 1);
    std::string value;
    GetSetting(mReader, "Db Password", value, "", true, true);
    EXPECT_EQ(value, "secret");
    for (const std::string& message : mCatcher.mMessages)
        EXPECT_EQ(message.find("secret"), std::string::npos) << message;
    unsetenv("GW1_DB_PASSWORD");

    // A password option's value is masked in the argument line and the parameter list.
    MZString<20, MValAccept> password, user;
    new MArgument<MZString<20, MValAccept>>('p', "Database PassWord", false, true, &password);
    new MArgument<MZString<20, MValAccept>>('u', "User", false, true, &user);
    const char* argv[] = {"gw", "-pHidden", "-u", "bob", "-p", "x"};
    MBaseArgument::BuildArgumentLine(6, const_cast<char**>(argv));
    EXPECT_EQ(MBaseArgument::mArguments, " -p**** -u bob -p ****");
    const char* parse[] = {"gw", "-pHidden", "-u", "bob"};
    MBaseArgument::ParseAllArguments(4, const_cast<char**>(parse));
    EXPECT_STREQ(password.c_str(), "Hidden");
    EXPECT_EQ(MBaseArgument::mArguments, " -p**** -u bob");
    EXPECT_EQ(MBaseArgument::mParameter.find("Hidden"), std::string::npos);
}
