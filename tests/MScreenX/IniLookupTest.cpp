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
#include <map>
#include <sched.h>
#include <sys/mount.h>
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

// A user id with letters beyond ASCII (8-bit text, as typed at the login) names the user's ini in
// UTF-8, as every file name; an ini that an older client named with the id's 8-bit bytes is still
// found, and kept under that name.
TEST_F(IniLookupTest, AUserIdBeyondAsciiNamesTheIniInUtf8AndFindsTheOldName)
{
    WriteFile(programDir / "Velmora.ini", kApplicationIni);
    {
        IniLookup lookup(kApplicationNames, kUserNames, true);
        ASSERT_TRUE(lookup.SetUserIni("\xC9RIC"));
        EXPECT_EQ(lookup.GetUserIniPath(), programDir / "Velmora.\xC3\x89RIC.qora.ini");
    }
    EXPECT_TRUE(std::filesystem::exists(programDir / "Velmora.\xC3\x89RIC.qora.ini"));
    EXPECT_FALSE(std::filesystem::exists(programDir / "Velmora.\xC9RIC.qora.ini"));

    const std::string old = programDir / "Velmora.\xC9LISE.qora.ini";
    WriteFile(old, "[VelmoraConfig]\nDefaultWorkspace=Old.wrk\n");
    {
        IniLookup lookup(kApplicationNames, kUserNames, true);
        ASSERT_TRUE(lookup.SetUserIni("\xC9LISE"));
        EXPECT_EQ(lookup.GetUserIniPath(), old);
        EXPECT_EQ(lookup.ReturnIni("DefaultWorkspace")->GetKeyValue("VelmoraConfig", "DefaultWorkspace", ""),
                  "Old.wrk");
        lookup.ReturnIni("DefaultWorkspace")->SetKeyValue("VelmoraConfig", "DefaultWorkspace", "New.wrk");
    }
    EXPECT_EQ(ReadFile(old), "[VelmoraConfig]\nDefaultWorkspace=New.wrk\n");
    EXPECT_FALSE(std::filesystem::exists(programDir / "Velmora.\xC3\x89LISE.qora.ini"));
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

namespace
{
// An application ini larger than the room the tests leave for the user's copy: its first section
// holds a user-level key, its last section comes after the padding.
std::string LargeApplicationIni()
{
    std::string text =
        "[VelmoraConfig]\nHostNameList=vlx1\nPortList=7001\nDefaultWorkspace=Main.wrk\n[Padding]\n";
    for (int i = 0; i < 2000; ++i)
        text += "Line" + std::to_string(i) + "=" + std::string(50, 'x') + "\n";
    return text + "[Last]\nKey=whole\n";
}

std::size_t Entries(const std::string& dir)
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir))
        ++count;
    return count;
}
} // namespace

// A first login on a full disk leaves no cut copy for good: the copy is written whole or not at
// all, with a record; the session still has the application ini's settings, and once there is
// room the user's ini gets them whole, from the write-back or from the next login's copy.
TEST_F(IniLookupTest, UserCopyOnAFullDiskIsWholeOrNone)
{
    TempDir configured;
    const std::string applicationIni = LargeApplicationIni();
    WriteFile(configured / "Velmora.ini", applicationIni);
    SetRegistry("IniFile=" + configured.Path() + "\n");
    const std::string userPath = programDir / "Velmora.USER01.qora.ini";
    // Ways to leave too little room for the copy (in the child), and to make room again.
    const struct
    {
        const char* name;
        std::function<bool()> fill;
        std::function<bool()> makeRoom;
        const char* reason;
    } ways[] = {
        {"file size limit",
         []
         {
             std::signal(SIGXFSZ, SIG_IGN);
             const rlimit limit{32 << 10, RLIM_INFINITY};
             return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
         },
         []
         {
             const rlimit limit{RLIM_INFINITY, RLIM_INFINITY};
             return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
         },
         "File too large"},
        {"full file system",
         [&]
         {
             // A small file system over the program's folder, in the child's own mount namespace:
             // gone with the child.
             return ::unshare(CLONE_NEWNS) == 0 &&
                    ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                    ::mount("tmpfs", programDir.Path().c_str(), "tmpfs", 0, "size=64k") == 0;
         },
         [&] { return ::mount("tmpfs", programDir.Path().c_str(), "tmpfs", MS_REMOUNT, "size=1m") == 0; },
         "No space left on device"},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.name);
        // 0: as expected; 77: the way cannot be taken here; others: the step that failed.
        const int result = InChild(
            [&]
            {
                if (!way.fill())
                    return 77;
                RecordCollector records;
                IniLookup lookup(kApplicationNames, kUserNames, true);
                // Twice without room: nothing is left in the folder, the session has the settings.
                for (int session = 0; session < 2; ++session)
                {
                    if (!lookup.SetUserIni("USER01"))
                        return 10;
                    if (Entries(programDir.Path()) != 0)
                        return 11;
                    if (!Recorded(records, "Cannot create the user's ini file " + userPath + ": " +
                                               way.reason + "; no part of it is left"))
                        return 12;
                    BaseIniFile* ini = lookup.ReturnIni("DefaultWorkspace");
                    if (ini->GetKeyValue("VelmoraConfig", "DefaultWorkspace", "") != "Main.wrk" ||
                        ini->GetKeyValue("Last", "Key", "") != "whole" ||
                        ini->GetKeyValue("VelmoraConfig", "PortList", "-") != "-")
                        return 13;
                    if (session == 1)
                    {
                        lookup.ReturnIni("ExportToCSVDir")
                            ->SetKeyValue("VelmoraConfig", "ExportToCSVDir", "/csv");
                        if (!way.makeRoom())
                            return 77;
                    }
                    lookup.Logout();
                    if (session == 0 && Entries(programDir.Path()) != 0)
                        return 14;
                }
                // The write-back after the room was made holds the application ini and the change.
                const std::string written = ReadFile(userPath);
                if (written.find("DefaultWorkspace=Main.wrk\nExportToCSVDir=/csv\n") == std::string::npos ||
                    written.find("[Last]\nKey=whole\n") == std::string::npos ||
                    written.find("PortList") != std::string::npos || Entries(programDir.Path()) != 1)
                    return 15;
                // A login with room copies the application ini whole.
                std::filesystem::remove(userPath);
                if (!lookup.SetUserIni("USER01") || ReadFile(userPath) != applicationIni)
                    return 16;
                return 0;
            });
        if (result == 77)
        {
            EXPECT_NE(::geteuid(), 0u) << "cannot leave too little room";
            continue;
        }
        EXPECT_EQ(result, 0);
    }
}

// Two logins of the same user at the same moment, each finding no user's ini: one makes the copy,
// the other takes it as the user's ini, with no record, and neither writes it back at logout (the
// application ini holds no connection keys, which a login takes out of the copy).
TEST_F(IniLookupTest, TwoLoginsAtOnceShareOneCopy)
{
    const std::string copy =
        "[VelmoraConfig]\nDefaultWorkspace=Main.wrk\n\n[ColumnTitles]\nTitles=Firm(Member);\n";
    WriteFile(programDir / "Velmora.ini", copy);
    const std::string userPath = programDir / "Velmora.USER01.qora.ini";
    // Rounds whose logins did not end as expected, by the first unexpected result: 1 login refused,
    // 2 a record, 3 written back at logout, -1 ended otherwise.
    std::map<int, int> failed;
    for (int round = 0; round < 100; ++round)
    {
        std::filesystem::remove(userPath);
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        const auto login = [&]
        {
            ::close(start[1]);
            // Both go on when the test closes its end.
            char byte = 0;
            static_cast<void>(::read(start[0], &byte, 1));
            RecordCollector records;
            IniLookup lookup(kApplicationNames, kUserNames, true);
            if (!lookup.SetUserIni("USER01"))
                return 1;
            struct stat atLogin
            {
            };
            ::stat(userPath.c_str(), &atLogin);
            lookup.Logout();
            struct stat atLogout
            {
            };
            ::stat(userPath.c_str(), &atLogout);
            if (!records.Records().empty())
                return 2;
            return atLogout.st_ino == atLogin.st_ino ? 0 : 3;
        };
        const pid_t first = StartInChild(login);
        const pid_t second = StartInChild(login);
        ::close(start[0]);
        ::close(start[1]);
        const int results[] = {WaitForChild(first), WaitForChild(second)};
        for (const int result : results)
            if (result != 0)
            {
                ++failed[result];
                break;
            }
        ASSERT_EQ(ReadFile(userPath), copy);
    }
    EXPECT_TRUE(failed.empty()) << failed.size() << " kinds of failure, the first: result "
                                << failed.begin()->first << " in " << failed.begin()->second
                                << " rounds of 100";
}

// The user's ini is written back only when something changed: one the user froze read-only gets
// no "Permission denied", and one that leads to a device (the null device: nothing kept) gets no
// record at login or logout, even when the session writes to it.
TEST_F(IniLookupTest, UserIniIsWrittenOnlyWhenChanged)
{
    WriteFile(programDir / "Velmora.ini", kApplicationIni);
    ASSERT_EQ(::chmod(programDir.Path().c_str(), 0755), 0);
    const std::string userPath = programDir / "Velmora.USER01.qora.ini";
    const std::string userIni = "; kept as written\n[VelmoraConfig]\nDefaultWorkspace = "
                                "Mine.wrk\n\n[ReportConfig_USER01]\nReportType=1\n";
    const bool root = ::geteuid() == 0;
    constexpr uid_t kUser = 65533;
    const struct
    {
        const char* name;
        std::function<bool()> make;
        uid_t user;
        bool writes; // the session writes a key, as the main window does into an empty ini
    } cases[] = {
        {"unchanged file",
         [&]
         {
             WriteFile(userPath, userIni);
             return true;
         },
         0, false},
        {"read-only file",
         [&]
         {
             WriteFile(userPath, userIni);
             return (!root || ::chown(userPath.c_str(), kUser, kUser) == 0) &&
                    ::chmod(userPath.c_str(), 0444) == 0;
         },
         root ? kUser : 0, false},
        {"link to the null device", [&] { return ::symlink("/dev/null", userPath.c_str()) == 0; }, 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(userPath);
        ASSERT_TRUE(c.make());
        struct stat before
        {
        };
        ASSERT_EQ(::lstat(userPath.c_str(), &before), 0);
        // 0: as expected; 1: login refused; 2: records.
        const int result = InChild(
            [&]
            {
                RecordCollector records;
                IniLookup lookup(kApplicationNames, kUserNames, true);
                if (!lookup.SetUserIni("USER01"))
                    return 1;
                if (c.writes)
                    lookup.ReturnIni("Reporting")->SetKeyValue("ReportConfig_USER01", "ReportType", "1");
                lookup.Logout();
                return records.Records().empty() ? 0 : 2;
            },
            c.user);
        EXPECT_EQ(result, 0);
        struct stat after
        {
        };
        ASSERT_EQ(::lstat(userPath.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        if (S_ISREG(after.st_mode))
        {
            EXPECT_EQ(ReadFile(userPath), userIni);
        }
    }
}

// A user's ini that is a link to a missing file gets the copy where the link leads, as the
// write-back writes there, and stays a link; where the copy cannot be made, a record says why.
TEST_F(IniLookupTest, UserIniLinkToNothingGetsTheCopyWhereItLeads)
{
    WriteFile(programDir / "Velmora.ini", kApplicationIni);
    const std::string userPath = programDir / "Velmora.USER01.qora.ini";
    ASSERT_EQ(::mkdir((programDir / "settings").c_str(), 0700), 0);
    const std::string missingFolder = configHome / "missing/user.ini";
    const struct
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links; // name, what it leads to
        std::string target;
        std::string record;
    } cases[] = {
        {"relative link through a second link",
         {{userPath, "chain.ini"}, {programDir / "chain.ini", "settings/user.ini"}},
         programDir / "settings/user.ini",
         ""},
        {"link into a missing folder",
         {{userPath, missingFolder}},
         missingFolder,
         "Cannot create the user's ini file " + userPath + " (a link to " + missingFolder +
             "): No such file or directory; no part of it is left"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const auto& [name, leadsTo] : c.links)
        {
            std::filesystem::remove(name);
            ASSERT_EQ(::symlink(leadsTo.c_str(), name.c_str()), 0);
        }
        RecordCollector records;
        {
            IniLookup lookup(kApplicationNames, kUserNames, true);
            ASSERT_TRUE(lookup.SetUserIni("USER01"));
            if (c.record.empty())
            {
                EXPECT_TRUE(records.Records().empty());
                EXPECT_EQ(ReadFile(c.target), kApplicationIni);
                struct stat info
                {
                };
                EXPECT_EQ(::stat(c.target.c_str(), &info), 0);
                EXPECT_EQ(info.st_mode & 0777, 0600u);
            }
            else
            {
                ASSERT_EQ(records.Records().size(), 1u);
                EXPECT_EQ(records.Records()[0].second, c.record);
                EXPECT_FALSE(std::filesystem::exists(c.target));
            }
            EXPECT_EQ(
                lookup.ReturnIni("DefaultWorkspace")->GetKeyValue("VelmoraConfig", "DefaultWorkspace", ""),
                "Main.wrk");
        }
        for (const auto& link : c.links)
            EXPECT_TRUE(std::filesystem::is_symlink(link.first));
        if (c.record.empty())
        {
            EXPECT_EQ(ReadFile(c.target),
                      "[VelmoraConfig]\nDefaultWorkspace=Main.wrk\n\n[ColumnTitles]\nTitles=Firm(Member);\n");
        }
    }
}
