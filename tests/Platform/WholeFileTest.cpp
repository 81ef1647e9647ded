#include "WholeFile.h"
#include "InChildProcess.h"
#include "KilledAtSystemCalls.h"
#include "OtherPrograms.h"
#include "TempFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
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
    // Others that another program holds with a POSIX record lock, which no flock meets.
    const std::vector<std::pair<std::string, PosixLock>> recordLocked = {
        {dir + "/.print-lockfX.velmora~", PosixLock::Lockf},
        {dir + "/.print-fcntlX.velmora~", PosixLock::Fcntl}};
    int ready[2];
    int done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    for (const auto& [path, kind] : recordLocked)
    {
        WriteFile(path, "left");
        ASSERT_TRUE(AgeFile(path, 120));
    }
    const pid_t other = StartInChild(
        [&]
        {
            for (const auto& [path, kind] : recordLocked)
            {
                const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
                if (fd < 0 || !TakePosixLock(fd, kind))
                    return 1;
            }
            char c = 'r';
            return ::write(ready[1], &c, 1) == 1 && ::read(done[0], &c, 1) == 1 ? 0 : 2;
        });
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);

    for (const char* prefix : {".print-", ".csv-export-"})
        EXPECT_EQ(ReplaceWith(target, prefix, "%PDF"), 0);
    ::close(holder);
    ASSERT_EQ(::write(done[1], &c, 1), 1);
    EXPECT_EQ(WaitForChild(other), 0);
    for (const int fd : {ready[0], ready[1], done[0], done[1]})
        ::close(fd);
    for (const auto& [path, kind] : recordLocked)
    {
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }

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

// A lock of this process (a read's shared one, a writer's exclusive one) is seen by another
// program that takes POSIX record locks (lockf, fcntl), which do not meet flock locks, and one
// such a program holds is seen here: a read lock holds off writers only, a write lock everyone.
// An exclusive lock asked for on a file open for reading only (as a folder is) is a read lock
// that also waits for readers.
TEST(WholeFile, ALockOfEitherKindMeetsTheOther)
{
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/user.ini";
    WriteFile(path, "[S]\nk=1\n");
    // What another program finds when this process holds the lock, as the result of a child: 1
    // when lockf(F_TLOCK) cannot take it, plus 2 when fcntl finds a lock that keeps a reader off.
    const struct
    {
        const char* name;
        int access;
        int operation;
        int found;
    } held[] = {
        {"shared", O_RDONLY, LOCK_SH, 1},
        {"exclusive", O_RDWR, LOCK_EX, 3},
        {"exclusive, for reading only", O_RDONLY, LOCK_EX, 1},
    };
    for (const auto& c : held)
    {
        SCOPED_TRACE(c.name);
        const int fd = ::open(path.c_str(), c.access | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(LockWithin(fd, c.operation, 0));
        EXPECT_EQ(InChild(
                      [&]
                      {
                          const int own = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
                          struct flock lock
                          {
                          };
                          lock.l_type = F_RDLCK;
                          lock.l_whence = SEEK_SET;
                          if (own < 0 || ::fcntl(own, F_GETLK, &lock) != 0)
                              return 100;
                          return (::lockf(own, F_TLOCK, 0) != 0 ? 1 : 0) + (lock.l_type != F_UNLCK ? 2 : 0);
                      }),
                  c.found);
        ::close(fd);
    }
    // What this process may take while another program holds a record lock.
    const struct
    {
        const char* name;
        short type; // the other program's lock
        int access;
        int operation;
        bool taken;
    } others[] = {
        {"a write lock, shared", F_WRLCK, O_RDONLY, LOCK_SH, false},
        {"a write lock, exclusive", F_WRLCK, O_RDWR, LOCK_EX, false},
        {"a read lock, shared", F_RDLCK, O_RDONLY, LOCK_SH, true},
        {"a read lock, exclusive", F_RDLCK, O_RDWR, LOCK_EX, false},
        {"a read lock, exclusive for reading only", F_RDLCK, O_RDONLY, LOCK_EX, false},
    };
    for (const auto& c : others)
    {
        SCOPED_TRACE(c.name);
        int ready[2];
        int done[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(done), 0);
        const pid_t other = StartInChild(
            [&]
            {
                const int own = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
                struct flock lock
                {
                };
                lock.l_type = c.type;
                lock.l_whence = SEEK_SET;
                if (own < 0 || ::fcntl(own, F_SETLK, &lock) != 0)
                    return 1;
                char b = 'r';
                return ::write(ready[1], &b, 1) == 1 && ::read(done[0], &b, 1) == 1 ? 0 : 2;
            });
        char b = 0;
        ASSERT_EQ(::read(ready[0], &b, 1), 1);
        const int fd = ::open(path.c_str(), c.access | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(LockWithin(fd, c.operation, 0), c.taken);
        if (!c.taken)
        {
            EXPECT_EQ(errno, kWholeFileLocked);
        }
        ::close(fd);
        ASSERT_EQ(::write(done[1], &b, 1), 1);
        EXPECT_EQ(WaitForChild(other), 0);
        for (const int end : {ready[0], ready[1], done[0], done[1]})
            ::close(end);
    }
    std::filesystem::remove_all(dir);
}

// A file that another program writes under a POSIX record lock (lockf, fcntl) is not replaced
// under it: its lock is waited for, and when held past the wait the replace fails with
// kWholeFileLocked and leaves the file to its writer.
TEST(WholeFile, AnotherProgramsPosixLockIsWaitedForByAReplace)
{
    const std::string dir = MakeTempDir();
    const std::string target = dir + "/report.pdf";
    for (const PosixLock kind : {PosixLock::Lockf, PosixLock::Fcntl})
    {
        SCOPED_TRACE(PosixLockName(kind));
        WriteFile(target, "old");
        int ready[2];
        int done[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(done), 0);
        const pid_t other = StartInChild(
            [&]
            {
                const int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
                if (fd < 0 || !TakePosixLock(fd, kind) || ::ftruncate(fd, 0) != 0 ||
                    ::pwrite(fd, "ha", 2, 0) != 2)
                    return 1;
                char c = 'r';
                if (::write(ready[1], &c, 1) != 1 || ::read(done[0], &c, 1) != 1)
                    return 2;
                return ::pwrite(fd, "half and whole", 14, 0) == 14 ? 0 : 3;
            });
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        WholeFile file;
        ASSERT_TRUE(file.Open(target, ".print-"));
        ASSERT_TRUE(WriteAllAt(file.Fd(), "new"));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(file.Replace(target));
        EXPECT_EQ(errno, kWholeFileLocked);
        EXPECT_GE(std::chrono::steady_clock::now() - start,
                  std::chrono::milliseconds(kWholeFileLockWaitMilliseconds));
        ASSERT_EQ(::write(done[1], &c, 1), 1);
        EXPECT_EQ(WaitForChild(other), 0);
        EXPECT_EQ(ReadFile(target), "half and whole");
        // Let go: replaced.
        EXPECT_TRUE(file.Replace(target));
        EXPECT_EQ(ReadFile(target), "new");
        for (const int fd : {ready[0], ready[1], done[0], done[1]})
            ::close(fd);
    }
    std::filesystem::remove_all(dir);
}
