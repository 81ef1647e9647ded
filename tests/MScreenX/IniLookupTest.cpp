#include "IniLookup.h"
#include "ExecutablePath.h"
#include "InChildProcess.h"
#include "TestFiles.h"
// The application's own name lists, the routing these tests exercise.
#include "../../Velmora/VelmoraIniNames.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Built under a sanitizer (gcc names each; clang answers __has_feature).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELMORA_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define VELMORA_TEST_SANITIZED 1
#endif
#endif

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

// Whether a record of error level starts with the text.
bool Recorded(const RecordCollector& records, const std::string& text)
{
    for (const auto& record : records.Records())
        if (record.first == ERROR_LEVEL_ERROR && record.second.rfind(text, 0) == 0)
            return true;
    return false;
}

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

// The first login copies the application ini by the reader's rules: a FIFO, a link to the zero
// device or a file past the reader's size neither holds the client up, nor fills its memory or
// the user's file. The user's ini starts empty, with a record saying why.
TEST_F(IniLookupTest, UserCopyTakesOnlyWhatTheReaderTakes)
{
    const std::string applicationPath = programDir / "Velmora.ini";
    const std::string userPath = programDir / "Velmora.USER01.qora.ini";
    const std::string zero = configHome / "zero";
    const struct
    {
        const char* name;
        std::function<bool()> make;
        const char* reason;
    } cases[] = {
        {"FIFO", [&] { return ::mkfifo(applicationPath.c_str(), 0644) == 0; }, "not a regular file"},
        {"link to the zero device",
         [&]
         {
             return (std::filesystem::exists(zero) ||
                     ::mknod(zero.c_str(), S_IFCHR | 0644, makedev(1, 5)) == 0) &&
                    ::symlink(zero.c_str(), applicationPath.c_str()) == 0;
         },
         "not a regular file"},
        {"200 MiB file",
         [&]
         {
             WriteFile(applicationPath, kApplicationIni);
             return ::truncate(applicationPath.c_str(), 200 << 20) == 0; // sparse: costs no disk
         },
         "it is larger than 16 MiB"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(applicationPath);
        std::filesystem::remove(userPath);
        if (!c.make())
        {
            EXPECT_NE(::geteuid(), 0u) << "cannot make the file";
            continue;
        }
        // 0: as expected; 1: refused login; 2: user's ini not empty; 3: no record; -1: blocked or
        // ran out of memory.
        const int result = InChild(
            [&]
            {
#ifndef VELMORA_TEST_SANITIZED
                // The sanitizers reserve far more address space than this, and their own checks
                // keep the child's memory in view.
                const rlimit memory{2ul << 30, 2ul << 30};
                ::setrlimit(RLIMIT_AS, &memory);
#endif
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit fileSize{64 << 20, 64 << 20};
                ::setrlimit(RLIMIT_FSIZE, &fileSize);
                RecordCollector records;
                IniLookup lookup(kApplicationNames, kUserNames, true);
                if (!lookup.SetUserIni("USER01"))
                    return 1;
                struct stat info
                {
                };
                if (::lstat(userPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != 0)
                    return 2;
                return Recorded(records, "Cannot copy the application ini file " + applicationPath +
                                             " into the user's ini file " + userPath + ": " + c.reason)
                           ? 0
                           : 3;
            });
        EXPECT_EQ(result, 0);
    }
}
