#include "WholeFile.h"
#include "InChildProcess.h"
#include "KilledAtSystemCalls.h"
#include "TempFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace
{
std::string MakeTempDir()
{
    return ::MakeTempDir("wholefile");
}

std::vector<std::string> FolderEntries(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Writes text into a new whole file for target and replaces target with it: 0, or the errno.
int ReplaceWith(const std::string& target, const std::string& prefix, const std::string& text)
{
    WholeFile file;
    if (!file.Open(target, prefix) || !WriteAllAt(file.Fd(), text) || ::fsync(file.Fd()) != 0 ||
        !file.Replace(target))
        return errno;
    return 0;
}
} // namespace

// The sweep before a print, an export or a write-back removes only what a killed writer of ours
// left: a file of the user's is never removed, whatever its name, age or lock. What is swept is
// ours by its name (the temporaries' own ending), of this user, with no other name, a minute old
// and unlocked.
TEST(WholeFile, TheSweepRemovesOnlyAKilledWritersTemporary)
{
    const std::string dir = MakeTempDir();
    const std::string target = dir + "/report.pdf";
    // Files of the user's, two hours old: names a user gives, among them ones of the prefix and
    // six characters, which the sweep took before.
    const std::vector<std::string> users = {
        ".print-backup", ".print-backup~",        ".csv-export-backup",     ".csv-export-backup~",
        ".print-123456", ".print-abcdef.velmora", ".print-ab cde.velmora~", ".print-abcdefg.velmora~"};
    for (const std::string& name : users)
    {
        WriteFile(dir + "/" + name, "the user's " + name);
        ASSERT_TRUE(AgeFile(dir + "/" + name, 7200));
    }
    // Temporaries that killed writers left: one to sweep, and ones that are not to be: too young,
    // with a second name, of another user, locked.
    const std::string stale = dir + "/.print-aB3dE9.velmora~";
    const std::string young = dir + "/.print-youngX.velmora~";
    const std::string linked = dir + "/.print-linkdX.velmora~";
    const std::string others = dir + "/.print-otherX.velmora~";
    const std::string locked = dir + "/.print-lockdX.velmora~";
    for (const std::string& path : {stale, young, linked, others, locked})
        WriteFile(path, "left");
    ASSERT_EQ(::link(linked.c_str(), (dir + "/second-name").c_str()), 0);
    if (::geteuid() == 0)
    {
        ASSERT_EQ(::chown(others.c_str(), 65534, 65534), 0);
    }
    for (const std::string& path : {stale, linked, others, locked})
        ASSERT_TRUE(AgeFile(path, 120));
    const int holder = ::open(locked.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    for (const char* prefix : {".print-", ".csv-export-"})
        EXPECT_EQ(ReplaceWith(target, prefix, "%PDF"), 0);
    ::close(holder);

    for (const std::string& name : users)
    {
        EXPECT_EQ(ReadFile(dir + "/" + name), "the user's " + name) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(stale));
    for (const std::string& path : {young, linked, locked})
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    if (::geteuid() == 0)
    {
        EXPECT_TRUE(std::filesystem::exists(others));
    }
    std::filesystem::remove_all(dir);
}

// A writer killed as it puts its file in place leaves it under a name of ours, which the next
// writer of the folder sweeps once it is a minute old; one killed while it writes leaves nothing.
// Where the file system cannot make a file without a name (here: the process cannot reach its own
// file table), the file has such a name from the start.
TEST(WholeFile, AKilledWritersTemporaryIsSweptOnceStale)
{
    for (const bool named : {false, true})
    {
        SCOPED_TRACE(named ? "named when made" : "named once written");
        if (named && ::geteuid() != 0)
            continue;
        const std::string dir = MakeTempDir();
        const std::string target = dir + "/report.pdf";
        WriteFile(target, "old");
        ASSERT_TRUE(KilledAtSystemCalls(
            {
#ifdef SYS_rename
                SYS_rename,
#endif
                SYS_renameat, SYS_renameat2},
            named, [&] { ReplaceWith(target, ".print-", "new"); }));
        std::vector<std::string> left = FolderEntries(dir);
        std::erase(left, "report.pdf");
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0].size(), std::string(".print-").size() + 6 + std::string(".velmora~").size());
        EXPECT_EQ(left[0].substr(left[0].size() - 9), ".velmora~");
        EXPECT_EQ(ReadFile(target), "old");

        EXPECT_EQ(ReplaceWith(target, ".print-", "second"), 0);
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + left[0]));
        ASSERT_TRUE(AgeFile(dir + "/" + left[0], 120));
        EXPECT_EQ(ReplaceWith(target, ".print-", "third"), 0);
        EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"report.pdf"});
        EXPECT_EQ(ReadFile(target), "third");
        std::filesystem::remove_all(dir);
    }
}

// Replacing an existing file keeps what it has, as the ini write-back does: its mode, owner and
// group, extended attributes, and its other hard links, which see the new content. A new file is
// made with mode 0600. What is not a regular file is not replaced.
TEST(WholeFile, ReplacingAFileKeepsItsModeOwnerAttributesAndLinks)
{
    const std::string dir = MakeTempDir();
    const std::string report = dir + "/report.pdf";
    WriteFile(report, "old report");
    ASSERT_EQ(::chmod(report.c_str(), 0644), 0);
    const bool attributes = ::setxattr(report.c_str(), "user.origin", "desk", 4, 0) == 0;
    const bool root = ::geteuid() == 0;
    if (root)
    {
        ASSERT_EQ(::chown(report.c_str(), 65534, 65534), 0);
    }
    EXPECT_EQ(ReplaceWith(report, ".print-", "new report"), 0);
    struct stat info
    {
    };
    ASSERT_EQ(::stat(report.c_str(), &info), 0);
    EXPECT_EQ(ReadFile(report), "new report");
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    if (root)
    {
        EXPECT_EQ(info.st_uid, 65534u);
        EXPECT_EQ(info.st_gid, 65534u);
    }
    if (attributes)
    {
        char value[16] = {};
        EXPECT_EQ(::getxattr(report.c_str(), "user.origin", value, sizeof value), 4);
        EXPECT_EQ(std::string(value), "desk");
    }

    // A second name sees the new content, and both stay one file with its mode.
    const std::string shared = dir + "/shared-copy.pdf";
    ASSERT_EQ(::link(report.c_str(), shared.c_str()), 0);
    struct stat before
    {
    };
    ASSERT_EQ(::stat(report.c_str(), &before), 0);
    EXPECT_EQ(ReplaceWith(report, ".print-", "third report, longer than before"), 0);
    EXPECT_EQ(ReadFile(shared), "third report, longer than before");
    ASSERT_EQ(::stat(report.c_str(), &info), 0);
    EXPECT_EQ(info.st_ino, before.st_ino);
    EXPECT_EQ(info.st_nlink, 2u);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    EXPECT_EQ(ReplaceWith(report, ".print-", "short"), 0);
    EXPECT_EQ(ReadFile(shared), "short");

    // A new file is the user's alone.
    const std::string fresh = dir + "/fresh.pdf";
    EXPECT_EQ(ReplaceWith(fresh, ".print-", "fresh"), 0);
    ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    // A FIFO in the name's place stays.
    const std::string fifo = dir + "/fifo.pdf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ReplaceWith(fifo, ".print-", "x"), kWholeFileNotRegular);
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(FolderEntries(dir),
              (std::vector<std::string>{"fifo.pdf", "fresh.pdf", "report.pdf", "shared-copy.pdf"}));
    std::filesystem::remove_all(dir);
}
