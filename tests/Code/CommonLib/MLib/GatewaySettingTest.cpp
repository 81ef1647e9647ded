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
// Starts and ends each test with no XML tags, an empty parameter list and no GW1_KILL_DELAY
// variable. These belong to the process, and a value left by one test would outrank the default
// expected in the next.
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
    // Adds the tag or replaces its value in the static configuration that mReader looks into.
    void Xml(const char* tag, const char* value, std::vector<MXmlCfgParser::MXmlCfgAttribute> attributes = {})
    {
        ArgumentMgr::mXmlCfgFile.InsertUpdateTag(
            MXmlCfgParser::MXmlCfgTag(tag, value, std::move(attributes)));
    }
    // Must stay above mReader, which is built from it, since members are initialised in order of
    // declaration. It also gives the GW1_ prefix of the variables used below.
    std::string mApplication = "GW1";
    ArgumentMgr mReader{mApplication};
    RecordCatcher mCatcher;
};
} // namespace

TEST_F(GatewaySettingTest, NormalisedNames)
{
    // Letters go to upper case, an inner blank becomes an underscore and a hyphen is dropped. Text
    // from a colon on is cut, as are trailing blanks, so "-- " leaves nothing, while two inner
    // blanks give two underscores.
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
    // Zero counts as not set. Without this reset the 3 read before would pass for a command-line
    // value and hide the 7 from the XML file.
    delay = 0;
    GetSetting(mReader, "Kill Delay", delay, "3", true, true);
    EXPECT_EQ(delay.mValue, 7);
    // The log message names the source that won, and also the variable that was looked for.
    EXPECT_NE(mCatcher.mMessages.back().find(" Xml       [7]"), std::string::npos);
    EXPECT_NE(mCatcher.mMessages.back().find("EnvVar [GW1_KILL_DELAY]"), std::string::npos);

    // An existing variable wins even when empty.
    setenv("GW1_KILL_DELAY", "", 1);
    std::string text;
    // The XML tag still holds 7, so the empty text shows that the variable beats both the file and
    // the default.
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
    // The word is replaced by the default passed in this call, so the result is 5 and not the 7 in
    // the XML file.
    GetSetting(mReader, "Kill Delay", text, "5", true, true);
    EXPECT_EQ(text, "5");
    setenv("GW1_KILL_DELAY", "Default", 1);
    text.clear();
    GetSetting(mReader, "Kill Delay", text, "5", true, true);
    EXPECT_EQ(text, "Default");

    // A name in braces is replaced by that environment variable's value, so this test needs HOME
    // to be set.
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
    // A flag read as false must differ from one not yet read, or a later lookup could not tell
    // that it has a value.
    EXPECT_FALSE(other.mUnset);

    MVectorArg<std::string> list;
    // Empty items are left out of the list, so five pieces give two entries, while GetText keeps
    // the text as written.
    GetSetting(mReader, "Hosts", list, ",a,,b,", true, true);
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(list.GetText(), ",a,,b,");

    // Attributes ignore the environment; four digits keep their first four.
    setenv("GW1_MASTER_ADDR_SERVICE", "env", 1);
    // The tag's own value ends in 7100 and its attribute is 7200, so the result shows which of
    // them was read; the variable set above would show up as "env".
    Xml("MASTER_ADDR_SERVICE", "host,7100", {{"SERVICE", "7200"}});
    std::string service;
    GetSettingAttribute(mReader, "Master Addr Service", "Service", service, "", true, true);
    EXPECT_EQ(service, "7200");
    unsetenv("GW1_MASTER_ADDR_SERVICE");
    // Empty brackets mean that no variable name was looked up for the attribute.
    EXPECT_EQ(mCatcher.mMessages.back().find("EnvVar []") != std::string::npos, true);
}

TEST_F(GatewaySettingTest, BadValuesAreCritical)
{
    MBoolArg flag;
    // The body runs in a child process, so the tag it inserts is lost here and has to be inserted
    // again below. The last argument of GetSetting makes a bad value end the process with code 1.
    EXPECT_EXIT(
        {
            Xml("NEVER", "yes");
            GetSetting(mReader, "Never", flag, "False", true, true);
        },
        ::testing::ExitedWithCode(1), "");
    Xml("NEVER", "yes");
    // With the last argument false the same value gives a false result and a critical record, and
    // the process goes on.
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
    // The value must not appear in the messages from any step of the lookup.
    for (const std::string& message : mCatcher.mMessages)
        EXPECT_EQ(message.find("secret"), std::string::npos) << message;
    unsetenv("GW1_DB_PASSWORD");

    // A password option's value is masked in the argument line and the parameter list.
    MZString<20, MValAccept> password, user;
    // The static calls below find these options without being handed them, and parsing writes
    // through the addresses given here, so password and user must still be alive then.
    new MArgument<MZString<20, MValAccept>>('p', "Database PassWord", false, true, &password);
    new MArgument<MZString<20, MValAccept>>('u', "User", false, true, &user);
    // The password is given once joined to its option and once as the next argument, because both
    // forms have to be masked.
    const char* argv[] = {"gw", "-pHidden", "-u", "bob", "-p", "x"};
    MBaseArgument::BuildArgumentLine(6, const_cast<char**>(argv));
    // The mask is four stars whatever the length: "Hidden" and "x" look the same, so the line does
    // not give the length away.
    EXPECT_EQ(MBaseArgument::mArguments, " -p**** -u bob -p ****");
    const char* parse[] = {"gw", "-pHidden", "-u", "bob"};
    MBaseArgument::ParseAllArguments(4, const_cast<char**>(parse));
    EXPECT_STREQ(password.c_str(), "Hidden");
    // Parsing builds the line afresh; the text from the earlier call is not kept in front of it.
    EXPECT_EQ(MBaseArgument::mArguments, " -p**** -u bob");
    EXPECT_EQ(MBaseArgument::mParameter.find("Hidden"), std::string::npos);
}

// A duration setting is read as written or refused: no part is cut to two digits, no fraction
// dropped, no form read as another.
TEST_F(GatewaySettingTest, DurationsReadAsWrittenOrRefused)
{
    using Traits = MSettingTraits<MTimeDuration>;
    constexpr int64_t kSecond = 1000000000;
    // Counts are in nanoseconds. 1:2:3 is 3600 + 120 + 3 = 3723 seconds. Without colons the digits
    // pair up as hours, minutes and seconds, and three or six more are a fraction: 003000 is 30
    // minutes and 000001500250 is 1.50025 seconds.
    const std::pair<const char*, int64_t> read[] = {
        {"00:00:22", 22 * kSecond},
        {"1:2:3", 3723 * kSecond},
        {"100:00:00", 360000 * kSecond},
        {"672:00:00", 2419200 * kSecond},
        {" 00:00:30.5 ", 30 * kSecond + 500000000},
        {"00:00:01.250", 1250000000},
        {"00:00:00.000000001", 1},
        {"003000", 1800 * kSecond},
        {"000001500", 1500000000},
        {"000001500250", 1500250000},
    };
    for (const auto& [text, count] : read)
    {
        // No row expects -1, so a Read that reports success without storing a count is noticed.
        int64_t nanoseconds = -1;
        EXPECT_EQ(Traits::Read(text, nanoseconds), nullptr) << text;
        EXPECT_EQ(nanoseconds, count) << text;
        MTimeDuration value;
        Traits::Assign(value, text);
        EXPECT_EQ(value.GetCount(), count) << text;
    }
    // The limit itself is accepted in the table above, and a tenth of a second more is refused.
    // The last text has more hours than 64 bits can hold and must give the same message, not a
    // wrapped count.
    for (const char* text : {"700:00:00", "672:00:00.1", "99999999999999999999:00:00"})
    {
        int64_t nanoseconds = 0;
        EXPECT_STREQ(Traits::Read(text, nanoseconds), "Value outside of the range! (at most 672:00:00)")
            << text;
    }
    // These lack a part, carry a unit or sign, pass 59 minutes or seconds, or have a fraction of
    // no digits or of ten. Seven digits fit none of the compact forms, and a lone blank is refused
    // although empty text is accepted below.
    for (const char* text :
         {"30", "30s", "1d", "00:30", "5:", "00:00:5 0", "00:60:00", "00:00:75", "-00:00:05", "00:00:01.",
          "00:00:01.1234567890", "0000300", "abcdef", "00:00:30:00", " "})
    {
        int64_t nanoseconds = 0;
        const char* problem = Traits::Read(text, nanoseconds);
        ASSERT_NE(problem, nullptr) << text;
        // Finding the text at position 0 means that the message starts with it; what follows is
        // left open.
        EXPECT_EQ(std::string(problem).rfind("Invalid duration!", 0), 0u) << text;
        MTimeDuration value;
        Traits::Assign(value, text);
        // Assigning refused text leaves the duration null, with no partly read value in it.
        EXPECT_TRUE(value.IsNull()) << text;
    }
    EXPECT_EQ(Traits::Validate(""), nullptr);
    // A value already set, of a day or more, counts as the command line's whole.
    MTimeDuration preset;
    // 100 hours are four days and four hours; the text must show the whole as 100:00:00 and not
    // just the four hours.
    preset.Set(100, TimeUnitHour);
    EXPECT_TRUE(GetSetting(mReader, "Link Wait", preset, "00:00:10", true, true));
    EXPECT_EQ(preset.GetCount(), 360000 * kSecond);
    EXPECT_NE(mCatcher.mMessages.back().find(" Argument  [100:00:00]"), std::string::npos);
    EXPECT_EQ(Traits::Text(360000 * kSecond), "100:00:00");
    EXPECT_EQ(Traits::Text(30 * kSecond + 500000000), "00:00:30.5");
}

// A date and time setting (the suspend time) is read as written or refused: no 13th month or
// 30 February read as a later day, no field cut to two digits, no text after it passed over.
TEST_F(GatewaySettingTest, DateTimesReadAsWrittenOrRefused)
{
    using Traits = MSettingTraits<MDateTime>;
    // The time may be missing, and a fraction has three or six digits. In the compact form the 17
    // digits are date, time and milliseconds. 2028 is a leap year, so its 29 February is accepted.
    for (const char* text :
         {"", "2027/01/15", "2027/1/5 8:00:00", "20270115", "2027/01/15 08:00:00", "2027/01/15 08:00:00.250",
          "2027/01/15 08:00:00.250500", "20270115 080000", "20270115080000000", "2028/02/29 23:59:59"})
        EXPECT_EQ(Traits::Validate(text), nullptr) << text;
    // Each text is close to a good one: a day or hour that does not exist, a field of three
    // digits, a fraction of one digit, missing seconds, or a wrong character after the date.
    for (const char* text : {"2026/13/45", "2027/02/30", "2027/01/15 24:00:00", "2027/01/15 08:60:00",
                             "2027/01/15 08:005:00", "2027/01/15 08:00:00.5", "20270101 junk",
                             "2027/01/15-08:00:00", "2027/01/15 08:00", "2027/01/15x", "tomorrow"})
    {
        const char* problem = Traits::Validate(text);
        ASSERT_NE(problem, nullptr) << text;
        EXPECT_EQ(std::string(problem).rfind("Invalid date!", 0), 0u) << text;
    }
}
