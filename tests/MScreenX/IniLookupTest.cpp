#include "IniLookup.h"
#include "ExecutablePath.h"
#include "TestFiles.h"
// The application's own name lists, the routing these tests exercise.
#include "../../Velmora/VelmoraIniNames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace
{
const char kApplicationIni[] = "[VelmoraConfig]\n"
                               "HostNameList=vlx1,vlx2\n"
                               "PortList=7001,7002\n"
                               "HistoricalHostNameList=hist\n"
                               "HistoricalPortList=7100\n"
                               "LoggingDir=/var/log/velmora\n"
                               "ApplicationTarget=2\n"
                               "DefaultWorkspace=Main.wrk\n"
                               "[ColumnTitles]\n"
                               "Titles=Firm(Member);\n";

// A program directory (the executable "lives" there) and a configuration home for the registry.
class IniLookupTest : public ::testing::Test
{
protected:
    TempDir programDir;
    TempDir configHome;

    void SetUp() override
    {
        ExecutablePath::Override(programDir / "velmora");
        ::setenv("XDG_CONFIG_HOME", configHome.Path().c_str(), 1);
    }
    void TearDown() override
    {
        ExecutablePath::Override("");
        ::unsetenv("XDG_CONFIG_HOME");
    }
    void SetRegistry(const std::string& lines)
    {
        ::mkdir((configHome / "OrboTools").c_str(), 0700);
        WriteFile(configHome / "OrboTools/registry.ini", "[OrboTools/Velmora]\n" + lines);
    }
};
} // namespace

TEST_F(IniLookupTest, ApplicationIniBesideTheExecutableWins)
{
    WriteFile(programDir / "Velmora.ini", kApplicationIni);
    TempDir elsewhere;
    SetRegistry("IniFile=" + elsewhere.Path() + "\n");
    WriteFile(elsewhere / "Velmora.ini", "[VelmoraConfig]\nHostNameList=other\n");
    std::string path;
    EXPECT_TRUE(IniLookup::GetIniFilePath("Velmora", "Velmora.ini", path, "IniFile"));
    EXPECT_EQ(path, programDir / "Velmora.ini");
}

TEST_F(IniLookupTest, RegistryDirectoryWithOrWithoutTrailingSeparator)
{
    TempDir configured;
    WriteFile(configured / "Velmora.ini", kApplicationIni);
    for (const std::string& value : {configured.Path(), configured.Path() + "/"})
    {
        SetRegistry("IniFile=" + value + "\n");
        std::string path;
        EXPECT_TRUE(IniLookup::GetIniFilePath("Velmora", "Velmora.ini", path, "IniFile"));
        EXPECT_EQ(path, configured / "Velmora.ini");
    }
}

TEST_F(IniLookupTest, MissingRegistryKeyOrValue)
{
    std::string path;
    EXPECT_FALSE(IniLookup::GetIniFilePath("Velmora", "Velmora.ini", path, "IniFile"));
    EXPECT_EQ(path, programDir / "Velmora.ini");
    SetRegistry("Other=1\n");
    EXPECT_FALSE(IniLookup::GetIniFilePath("Velmora", "Velmora.ini", path, "IniFile"));
    EXPECT_EQ(path, "");
    {
        // The application ini is then an empty ini that is never written back.
        IniLookup lookup(kApplicationNames, kUserNames, true);
        EXPECT_EQ(lookup.GetApplicationIniPath(), "");
        lookup.ReturnIni("LoggingDir")->SetKeyValue("VelmoraConfig", "LoggingDir", "/x");
    }
    EXPECT_FALSE(std::filesystem::exists(programDir / "Velmora.ini"));
}

TEST_F(IniLookupTest, NamesRouteToTheUserIniOnlyWhileItIsOpen)
{
    WriteFile(programDir / "Velmora.ini", kApplicationIni);
    IniLookup lookup(kApplicationNames, kUserNames, true);
    BaseIniFile* application = lookup.ReturnIni("HostNameList");
    EXPECT_EQ(lookup.ReturnIni("DefaultWorkspace"), application);
    ASSERT_TRUE(lookup.SetUserIni("USER01"));
    BaseIniFile* user = lookup.ReturnIni("DefaultWorkspace");
    EXPECT_NE(user, application);
    EXPECT_EQ(lookup.ReturnIni("Reporting"), user);
    for (const char* name : {"VelmoraConfig", "Velmora.ini", "LoggingDir", "Unknown", "defaultworkspace", ""})
        EXPECT_EQ(lookup.ReturnIni(name), application) << name;
    lookup.Logout();
    EXPECT_EQ(lookup.ReturnIni("DefaultWorkspace"), application);
    EXPECT_EQ(lookup.GetUserId(), "USER01");
}

TEST_F(IniLookupTest, FirstLoginCopiesTheApplicationIniWithoutConnectionKeys)
{
    WriteFile(programDir / "Velmora.ini", kApplicationIni);
    const std::string userPath = programDir / "Velmora.USER01.qora.ini";
    {
        IniLookup lookup(kApplicationNames, kUserNames, true);
        ASSERT_TRUE(lookup.SetUserIni("USER01"));
        EXPECT_EQ(lookup.GetUserIniPath(), userPath);
    }
    EXPECT_EQ(ReadFile(userPath),
              "[VelmoraConfig]\nDefaultWorkspace=Main.wrk\n\n[ColumnTitles]\nTitles=Firm(Member);\n");
    struct stat info
    {
    };
    ASSERT_EQ(::stat(userPath.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadFile(programDir / "Velmora.ini"), kApplicationIni); // only read, never rewritten

    // A second login copies nothing; keys added by hand under application-level names go again.
    WriteFile(userPath, "[VelmoraConfig]\nDefaultWorkspace=Mine.wrk\nPortList=1\n");
    {
        IniLookup lookup(kApplicationNames, kUserNames, true);
        ASSERT_TRUE(lookup.SetUserIni("USER01"));
        EXPECT_EQ(lookup.ReturnIni("DefaultWorkspace")->GetKeyValue("VelmoraConfig", "DefaultWorkspace", ""),
                  "Mine.wrk");
    }
    EXPECT_EQ(ReadFile(userPath), "[VelmoraConfig]\nDefaultWorkspace=Mine.wrk\n");
}

TEST_F(IniLookupTest, TwoUsersGetTheirOwnFiles)
{
    WriteFile(programDir / "Velmora.ini", kApplicationIni);
    {
        IniLookup lookup(kApplicationNames, kUserNames, true);
        ASSERT_TRUE(lookup.SetUserIni("ALICE"));
        lookup.ReturnIni("ExportToCSVDir")->SetKeyValue("VelmoraConfig", "ExportToCSVDir", "/home/alice");
        lookup.Logout();
        ASSERT_TRUE(lookup.SetUserIni("BOB"));
        EXPECT_EQ(lookup.ReturnIni("ExportToCSVDir")->GetKeyValue("VelmoraConfig", "ExportToCSVDir", "-"),
                  "-");
    }
    EXPECT_NE(ReadFile(programDir / "Velmora.ALICE.qora.ini").find("ExportToCSVDir=/home/alice"),
              std::string::npos);
    EXPECT_EQ(ReadFile(programDir / "Velmora.BOB.qora.ini").find("ExportToCSVDir"), std::string::npos);
}

TEST_F(IniLookupTest, UnsafeUserIdsAreRefused)
{
    WriteFile(programDir / "Velmora.ini", kApplicationIni);
    IniLookup lookup(kApplicationNames, kUserNames, true);
    ASSERT_TRUE(lookup.SetUserIni("GOOD"));
    const std::vector<std::string> refused = {
        "../evil", "a/b", "a\\b", "..", "x]y", "[x", "a\nb", std::string("a\0b", 3), ""};
    for (const std::string& id : refused)
    {
        RecordCollector records;
        EXPECT_FALSE(lookup.SetUserIni(id)) << id;
        EXPECT_FALSE(lookup.HasUserIni()); // the previous user's ini is closed, not reused
        ASSERT_EQ(records.Records().size(), 1u);
        EXPECT_EQ(records.Records()[0].first, ERROR_LEVEL_ERROR);
    }
    EXPECT_EQ(lookup.GetUserId(), "GOOD");
    EXPECT_FALSE(std::filesystem::exists(programDir.Path() + "/../evil.qora.ini"));
    EXPECT_TRUE(IniLookup::IsSafeUserId("USER.01 x"));
}

TEST_F(IniLookupTest, LoginNameNamesTheUserIniWhenAskedAtOnce)
{
    WriteFile(programDir / "Velmora.ini", kApplicationIni);
    IniLookup lookup(kApplicationNames, kUserNames, false);
    EXPECT_TRUE(lookup.HasUserIni());
    EXPECT_NE(lookup.GetUserIniPath().find(".win.ini"), std::string::npos);
    EXPECT_EQ(lookup.GetUserIniPath().rfind(programDir / "Velmora.", 0), 0u);
}
