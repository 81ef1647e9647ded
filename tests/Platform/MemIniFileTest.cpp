#include "MemIniFile.h"
#include "InChildProcess.h"
#include "KilledAtSystemCalls.h"
#include "OtherPrograms.h"
#include "TempFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <sstream>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

namespace
{
std::string MakeTempDir()
{
    return ::MakeTempDir("memini");
}

struct stat Lstat(const std::string& path)
{
    struct stat info
    {
    };
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}
} // namespace

TEST(MemIniFile, ReadsLfAndCrlfWithCaseInsensitiveNames)
{
    MemIniFile ini("");
    ini.SetText("stray=before any section\r\n; comment\r\n[VelmoraConfig]\r\nHostNameList=h1,h2\r\n"
                "  PortList = 7001,7002  \r\n\r\n[Other]\nKey=\nnoequals\n[velmoraconfig]\nLate=1\n");
    EXPECT_EQ(ini.ReadString("VELMORACONFIG", "hostnamelist", "?"), "h1,h2");
    EXPECT_EQ(ini.ReadString("VelmoraConfig", "PortList", "?"), "7001,7002");
    EXPECT_EQ(ini.ReadString("VelmoraConfig", "Late", "?"), "1"); // a repeated section goes on
    EXPECT_EQ(ini.ReadString("Other", "Key", "?"), "");           // present and empty
    EXPECT_EQ(ini.ReadString("Other", "Missing", "?"), "?");
    EXPECT_EQ(ini.ReadString("None", "Key", "?"), "?");
    std::vector<std::string> list;
    ini.ReadSections(list);
    EXPECT_EQ(list, (std::vector<std::string>{"VelmoraConfig", "Other"}));
    ini.ReadSection("Other", list);
    EXPECT_EQ(list, (std::vector<std::string>{"Key"}));
    ini.ReadSectionValues("Other", list);
    EXPECT_EQ(list, (std::vector<std::string>{"Key=", "noequals"}));
}

TEST(MemIniFile, IntegersAndBooleansAreStrict)
{
    MemIniFile ini("");
    ini.SetText("[S]\na=42\nb=-7\nc=x1\nd=\ne=2147483648\nf=0\ng=+3\nh= 12\n");
    EXPECT_EQ(ini.ReadInteger("S", "a", 5), 42);
    EXPECT_EQ(ini.ReadInteger("S", "b", 5), -7);
    EXPECT_EQ(ini.ReadInteger("S", "c", 5), 5);
    EXPECT_EQ(ini.ReadInteger("S", "d", 5), 5);
    EXPECT_EQ(ini.ReadInteger("S", "e", 5), 5);
    EXPECT_EQ(ini.ReadInteger("S", "g", 5), 3);
    EXPECT_EQ(ini.ReadInteger("S", "h", 5), 12); // the value was trimmed when read
    EXPECT_TRUE(ini.ReadBool("S", "a", false));
    EXPECT_FALSE(ini.ReadBool("S", "f", true));
    EXPECT_TRUE(ini.ReadBool("S", "c", true));
    EXPECT_FALSE(ini.ReadBool("S", "missing", false));
    ini.WriteInteger("S", "i", -12);
    ini.WriteBool("S", "j", true);
    EXPECT_EQ(ini.ReadString("S", "i", ""), "-12");
    EXPECT_EQ(ini.ReadString("S", "j", ""), "1");
}

TEST(MemIniFile, WritesBackWholeInOrderWithLfLines)
{
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/a.ini";
    WriteFile(path, "[B]\r\nx=1\r\ny=2\r\n[A]\r\nz=3\r\n");
    MemIniFile ini(path);
    ini.WriteString("b", "Y", "22");
    ini.WriteString("C", "new", "v");
    ini.DeleteKey("B", "x");
    ini.EraseSection("a");
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadFile(path), "[B]\ny=22\n\n[C]\nnew=v\n");
    MemIniFile again(path);
    EXPECT_EQ(again.GetText(), ini.GetText());
    std::filesystem::remove_all(dir);
}

TEST(MemIniFile, MissingFileGivesEmptyIniAndUnwritablePathFails)
{
    MemIniFile ini("/nonexistent-dir/x/y.ini");
    std::vector<std::string> sections;
    ini.ReadSections(sections);
    EXPECT_TRUE(sections.empty());
    ini.WriteString("S", "k", "v");
    EXPECT_FALSE(ini.UpdateFile());
}

namespace
{
// Runs UpdateFile of an ini read from path, with one more key of valueSize bytes, in a child
// whose files may not grow beyond limit bytes (SIGXFSZ ignored, so that the write fails).
// The child's exit code: 0 written, 1 refused with EFBIG, 2 refused otherwise.
int UpdateInChildWithLimit(const std::string& path, rlim_t limit, std::size_t valueSize)
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        MemIniFile ini(path);
        ini.WriteString("Grown", "Value", std::string(valueSize, 'v'));
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &small);
        const bool written = ini.UpdateFile();
        ::_exit(written ? 0 : errno == EFBIG ? 1 : 2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> FolderEntries(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

TEST(MemIniFile, FailedWriteBackLeavesTheFileWholeAndReportsTheError)
{
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/user.ini";
    std::string text = "[Reports]\nLastSequence=41\n[Trades]\nLastTradeBaseKey=5:101\n[Workspace]\n";
    for (int i = 0; i < 2000; ++i)
        text += "Window" + std::to_string(i) + "=some window settings\n";
    WriteFile(path, text);

    // Beyond the limit: refused, the file and the folder as they were.
    EXPECT_EQ(UpdateInChildWithLimit(path, 4096, 100000), 1);
    EXPECT_EQ(ReadFile(path), text);
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"user.ini"});

    // Within the limit: written.
    EXPECT_EQ(UpdateInChildWithLimit(path, 1 << 20, 10), 0);
    EXPECT_EQ(MemIniFile(path).ReadString("Grown", "Value", ""), "vvvvvvvvvv");
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"user.ini"});
    std::filesystem::remove_all(dir);
}

TEST(MemIniFile, WriteBackKeepsTheModeAndCreatesPrivateFiles)
{
    const std::string dir = MakeTempDir();
    const struct
    {
        const char* name;
        mode_t before; // 0: no file yet
        mode_t after;
    } cases[] = {{"new.ini", 0, 0600}, {"shared.ini", 0644, 0644}, {"private.ini", 0600, 0600}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name;
        if (c.before != 0)
        {
            WriteFile(path, "[S]\nk=1\n");
            ASSERT_EQ(::chmod(path.c_str(), c.before), 0);
        }
        MemIniFile ini(path);
        ini.WriteString("S", "k", "2");
        ASSERT_TRUE(ini.UpdateFile());
        struct stat info
        {
        };
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.after);
        EXPECT_EQ(ReadFile(path), "[S]\nk=2\n");
    }
    // Through a symbolic link the file it names is written; the link stays.
    const std::string link = dir + "/link.ini";
    ASSERT_EQ(::symlink((dir + "/shared.ini").c_str(), link.c_str()), 0);
    MemIniFile linked(link);
    linked.WriteString("S", "k", "3");
    ASSERT_TRUE(linked.UpdateFile());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFile(dir + "/shared.ini"), "[S]\nk=3\n");
    std::filesystem::remove_all(dir);
}

TEST(MemIniFile, ByteOrderMarkIsSkippedOnReadAndKeptOnWrite)
{
    const std::string bom = "\xEF\xBB\xBF";
    const struct
    {
        std::string text;
        std::string written; // after WriteString("Second", "b", "2")
    } cases[] = {
        {bom + "[First]\r\na=1\r\n", bom + "[First]\na=1\n\n[Second]\nb=2\n"},
        {bom + "[First]\na=1\n", bom + "[First]\na=1\n\n[Second]\nb=2\n"},
        {"[First]\na=1\n", "[First]\na=1\n\n[Second]\nb=2\n"},
        // Not a mark: lines before any section, kept as they were.
        {"\xEF\xBB[First]\na=1\n", "\xEF\xBB[First]\na=1\n[Second]\nb=2\n"},
        // The mark twice over: the first section is read and kept, under one mark.
        {bom + bom + "[First]\r\na=1\r\n", bom + "[First]\na=1\n\n[Second]\nb=2\n"},
    };
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/bom.ini";
    for (const auto& c : cases)
    {
        WriteFile(path, c.text);
        MemIniFile ini(path);
        const bool whole = c.text.find(bom) == 0 || c.text[0] == '[';
        EXPECT_EQ(ini.ReadString("First", "a", "?"), whole ? "1" : "?") << c.text;
        ini.WriteString("Second", "b", "2");
        EXPECT_EQ(ini.GetTextSize(), c.written.size()) << c.text;
        ASSERT_TRUE(ini.UpdateFile());
        EXPECT_EQ(ReadFile(path), c.written) << c.text;
        EXPECT_EQ(MemIniFile(path).GetText(), c.written);
    }
    std::filesystem::remove_all(dir);
}

TEST(MemIniFile, ManySectionsReadInTimeLinearInTheFile)
{
    // 300,000 distinct sections: a reader that looks each one up among those before it makes
    // 4.5e10 name comparisons (many minutes); a linear one takes well under a second.
    constexpr int kSections = 300000;
    std::string text;
    text.reserve(kSections * 24);
    for (int i = 0; i < kSections; ++i)
        text += "[Section" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n";
    MemIniFile ini("");
    ini.SetText(text);
    std::vector<std::string> sections;
    ini.ReadSections(sections);
    ASSERT_EQ(sections.size(), static_cast<std::size_t>(kSections));
    for (int i = 0; i < kSections; ++i)
        ASSERT_EQ(ini.ReadInteger("SECTION" + std::to_string(i), "K", -1), i);
    ini.EraseSection("section7");
    EXPECT_FALSE(ini.SectionExists("Section7"));
    EXPECT_EQ(ini.ReadInteger("Section8", "k", -1), 8);
    ini.WriteString("Section7", "k", "again");
    ini.ReadSections(sections);
    EXPECT_EQ(sections.back(), "Section7");
    // Blank lines between sections, and "again" for "7".
    EXPECT_EQ(ini.GetText().size(), text.size() + (kSections - 1) + 4);
    EXPECT_EQ(ini.GetTextSize(), ini.GetText().size());
}

TEST(MemIniFile, FileBeyondTheSizeLimitIsNotReadNorWrittenBack)
{
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/huge.ini";
    WriteFile(path, "[S]\nk=1\n");
    // Sparse: costs no disk.
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(MemIniFile::kMaxFileSize) + 1), 0);
    MemIniFile ini(path);
    EXPECT_EQ(ini.GetReadError(), EFBIG);
    EXPECT_FALSE(ini.SectionExists("S"));
    ini.WriteString("S", "k", "2");
    errno = 0;
    EXPECT_FALSE(ini.UpdateFile());
    EXPECT_EQ(errno, EFBIG);
    EXPECT_EQ(std::filesystem::file_size(path), MemIniFile::kMaxFileSize + 1);
    EXPECT_EQ(MemIniFile(dir + "/missing.ini").GetReadError(), 0);
    std::filesystem::remove_all(dir);
}

TEST(MemIniFile, ManyKeysOfOneSectionReadInTimeLinearInTheSection)
{
    // 200,000 keys read one by one: a search of the section for each makes 2e10 comparisons.
    constexpr int kKeys = 200000;
    std::string text = "[S]\nkey5=first\nplain line\n";
    for (int i = 0; i < kKeys; ++i)
        text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    MemIniFile ini("");
    ini.SetText(text);
    EXPECT_EQ(ini.ReadString("s", "KEY5", "?"), "first"); // the first line of a key counts
    for (int i = 6; i < kKeys; ++i)
        ASSERT_EQ(ini.ReadInteger("S", "key" + std::to_string(i), -1), i);
    EXPECT_FALSE(ini.ValueExists("S", "plain line"));
    ini.WriteString("S", "Added", "a");
    ini.WriteString("S", "key7", "changed");
    EXPECT_EQ(ini.ReadString("S", "added", "?"), "a");
    EXPECT_EQ(ini.ReadString("S", "Key7", "?"), "changed");
    ini.DeleteKey("S", "key5");
    EXPECT_EQ(ini.ReadString("S", "key5", "?"), "5"); // the next line of the key now
    ini.DeleteKey("S", "key5");
    EXPECT_EQ(ini.ReadString("S", "key5", "?"), "?");
    EXPECT_EQ(ini.ReadString("S", "key6", "?"), "6");
}

namespace
{
// Text of sections [S0] .. [S<count-1>], each with one key, written without blank lines and
// exactly size bytes long (the last value takes up the rest).
std::string SectionsOfSize(int count, std::size_t size)
{
    std::string text;
    text.reserve(size);
    const std::size_t value = size / static_cast<std::size_t>(count);
    for (int i = 0; i < count; ++i)
    {
        const std::string head = "[S" + std::to_string(i) + "]\nk=";
        const std::size_t room = i + 1 < count ? value : size - text.size();
        text += head;
        text.append(room - head.size() - 1, 'v');
        text += '\n';
    }
    return text;
}
} // namespace

TEST(MemIniFile, WriteBackThatTheReaderWouldRefuseIsNotWritten)
{
    // Read within the limit, the file grows when written back by a blank line between sections:
    // one byte past the limit is refused and leaves the file as it was; at the limit it is
    // written and read again.
    constexpr int kSections = 256;
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/grown.ini";
    for (const std::size_t extra : {1u, 0u})
    {
        SCOPED_TRACE(extra);
        const std::string text =
            SectionsOfSize(kSections, MemIniFile::kMaxFileSize - (kSections - 1) + extra);
        WriteFile(path, text);
        MemIniFile ini(path);
        ASSERT_EQ(ini.GetReadError(), 0);
        errno = 0;
        const bool written = ini.UpdateFile();
        EXPECT_EQ(written, extra == 0);
        EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"grown.ini"});
        if (written)
        {
            EXPECT_EQ(std::filesystem::file_size(path), MemIniFile::kMaxFileSize);
            MemIniFile again(path);
            EXPECT_EQ(again.GetReadError(), 0);
            const std::string last = "S" + std::to_string(kSections - 1);
            EXPECT_TRUE(again.ReadString(last, "k", "?") == ini.ReadString(last, "k", ""));
        }
        else
        {
            EXPECT_EQ(errno, EFBIG);
            EXPECT_TRUE(ReadFile(path) == text); // not EXPECT_EQ: no 16 MiB in a failure message
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(MemIniFile, WriteBackKeepsTheOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "changing a file's owner needs root";
    const std::string dir = MakeTempDir();
    ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
    const std::string path = dir + "/user.ini";
    WriteFile(path, "[S]\nk=1\n");
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    {
        MemIniFile ini(path);
        ini.WriteString("S", "k", "2");
        ASSERT_TRUE(ini.UpdateFile());
    }
    struct stat info
    {
    };
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    EXPECT_EQ(ReadFile(path), "[S]\nk=2\n");

    // A process that may not write the file itself leaves it to its owner, as it was.
    const int result = InChild(
        [&]
        {
            MemIniFile ini(path);
            ini.WriteString("S", "k", "3");
            return ini.UpdateFile() ? 0 : errno;
        },
        65533);
    EXPECT_EQ(result, EACCES);
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    EXPECT_EQ(ReadFile(path), "[S]\nk=2\n");
    std::filesystem::remove_all(dir);
}

// A device, a FIFO or a folder, named directly or through a symbolic link (a link to the null
// device keeps settings from being saved), is neither read nor replaced by a regular file: the
// reader refuses it without blocking, and the write-back refuses it too when the link's target
// became one after the read.
TEST(MemIniFile, WhatIsNotARegularFileIsNeitherReadNorReplaced)
{
    const std::string dir = MakeTempDir();
    struct Node
    {
        const char* name;
        mode_t type;
        dev_t device;
    };
    std::vector<Node> nodes = {{"fifo", S_IFIFO, 0}, {"folder", S_IFDIR, 0}};
    if (::geteuid() == 0)
        nodes.insert(nodes.end(), {{"null", S_IFCHR, makedev(1, 3)}, {"zero", S_IFCHR, makedev(1, 5)}});
    for (const Node& node : nodes)
    {
        const std::string path = dir + "/" + node.name;
        ASSERT_EQ(node.type == S_IFDIR ? ::mkdir(path.c_str(), 0777)
                                       : ::mknod(path.c_str(), node.type | 0666, node.device),
                  0)
            << path;
        const std::string link = path + ".ini";
        ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
        for (const std::string& name : {path, link})
        {
            SCOPED_TRACE(name);
            // 1: read as a file; 2: written; 3: refused otherwise; -1: blocked.
            const int result = InChild(
                [&]
                {
                    MemIniFile ini(name);
                    if (ini.GetReadError() != MemIniFile::kNotRegularFile)
                        return 1;
                    ini.WriteString("S", "k", "v");
                    errno = 0;
                    if (ini.UpdateFile())
                        return 2;
                    return errno == MemIniFile::kNotRegularFile ? 0 : 3;
                });
            EXPECT_EQ(result, 0);
            const struct stat info = Lstat(path);
            EXPECT_EQ(info.st_mode & S_IFMT, node.type);
            EXPECT_EQ(info.st_rdev, node.device);
            EXPECT_TRUE(S_ISLNK(Lstat(link).st_mode));
        }
    }
    // Missing when read, a FIFO when written back.
    const std::string later = dir + "/later.ini";
    ASSERT_EQ(::symlink("later", later.c_str()), 0);
    MemIniFile ini(later);
    EXPECT_EQ(ini.GetReadError(), 0);
    ini.WriteString("S", "k", "v");
    ASSERT_EQ(::mkfifo((dir + "/later").c_str(), 0666), 0);
    errno = 0;
    EXPECT_FALSE(ini.UpdateFile());
    EXPECT_EQ(errno, MemIniFile::kNotRegularFile);
    EXPECT_TRUE(S_ISFIFO(Lstat(dir + "/later").st_mode));
    EXPECT_EQ(MemIniFile::ErrorText(MemIniFile::kNotRegularFile), "not a regular file");
    std::filesystem::remove_all(dir);
}

// A dangling symbolic link gets its target created and stays a link; a file with a second
// hard link is written in place, so that both names hold the new text; a write in place that
// cannot be done whole leaves both names as they were.
TEST(MemIniFile, WriteBackKeepsLinks)
{
    const std::string dir = MakeTempDir();
    ASSERT_EQ(::mkdir((dir + "/sub").c_str(), 0755), 0);
    const std::string dangling = dir + "/user.ini";
    ASSERT_EQ(::symlink("sub/user.ini", dangling.c_str()), 0);
    const std::string chained = dir + "/chained.ini";
    ASSERT_EQ(::symlink("user.ini", chained.c_str()), 0);
    {
        MemIniFile ini(chained);
        EXPECT_EQ(ini.GetReadError(), 0);
        ini.WriteString("S", "k", "v");
        ASSERT_TRUE(ini.UpdateFile());
    }
    EXPECT_TRUE(S_ISLNK(Lstat(dangling).st_mode));
    EXPECT_TRUE(S_ISLNK(Lstat(chained).st_mode));
    EXPECT_EQ(ReadFile(dir + "/sub/user.ini"), "[S]\nk=v\n");
    EXPECT_EQ(Lstat(dir + "/sub/user.ini").st_mode & 07777, 0600u);
    EXPECT_EQ(FolderEntries(dir + "/sub"), std::vector<std::string>{"user.ini"});

    const std::string first = dir + "/first.ini";
    const std::string second = dir + "/second.ini";
    WriteFile(first, "[S]\nk=1\nlong=" + std::string(100, 'x') + "\n");
    ASSERT_EQ(::chmod(first.c_str(), 0640), 0);
    ASSERT_EQ(::link(first.c_str(), second.c_str()), 0);
    const ino_t inode = Lstat(first).st_ino;
    {
        MemIniFile ini(second);
        ini.WriteString("S", "k", "2");
        ini.DeleteKey("S", "long");
        ASSERT_TRUE(ini.UpdateFile());
    }
    for (const std::string& name : {first, second})
    {
        EXPECT_EQ(ReadFile(name), "[S]\nk=2\n") << name;
        EXPECT_EQ(Lstat(name).st_ino, inode);
        EXPECT_EQ(Lstat(name).st_nlink, 2u);
        EXPECT_EQ(Lstat(name).st_mode & 07777, 0640u);
    }
    EXPECT_EQ(UpdateInChildWithLimit(first, 4096, 100000), 1);
    EXPECT_EQ(ReadFile(first), "[S]\nk=2\n");
    EXPECT_EQ(ReadFile(second), "[S]\nk=2\n");
    std::filesystem::remove_all(dir);
}

// The write-back does only what the process could do by writing the file itself: the file's
// own mode and owner decide, not its folder's. A read-only file and another user's file are
// refused and left as they were; another user's file that the process may write, or its own
// file in a folder where it may create nothing, is written in place and keeps its owner.
TEST(MemIniFile, WriteBackOnlyWhatTheUserCouldWriteItself)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "files of other users need root to make";
    constexpr uid_t kUser = 65533;
    const std::string dir = MakeTempDir();
    ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
    ASSERT_EQ(::mkdir((dir + "/locked").c_str(), 0755), 0);
    const struct
    {
        const char* name;
        uid_t owner;
        mode_t mode;
        int result; // 0 written, else the errno
    } cases[] = {
        {"frozen.ini", kUser, 0444, EACCES},
        {"root.ini", 0, 0644, EACCES},
        {"shared.ini", 0, 0666, 0},
        {"locked/mine.ini", kUser, 0644, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name;
        WriteFile(path, "[S]\nk=1\n");
        ASSERT_EQ(::chown(path.c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        const ino_t inode = Lstat(path).st_ino;
        const int result = InChild(
            [&]
            {
                MemIniFile ini(path);
                ini.WriteString("S", "k", "2");
                return ini.UpdateFile() ? 0 : errno;
            },
            kUser);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(ReadFile(path), c.result == 0 ? "[S]\nk=2\n" : "[S]\nk=1\n");
        const struct stat info = Lstat(path);
        EXPECT_EQ(info.st_ino, inode);
        EXPECT_EQ(info.st_uid, c.owner);
        EXPECT_EQ(info.st_gid, c.owner);
        EXPECT_EQ(info.st_mode & 07777, c.mode);
    }
    EXPECT_EQ(FolderEntries(dir + "/locked"), std::vector<std::string>{"mine.ini"});
    std::filesystem::remove_all(dir);
}

// A name or a value with a line break would read back as something else: it is refused and
// the key stays as it was.
TEST(MemIniFile, LineBreaksInNamesAndValuesAreRefused)
{
    MemIniFile ini("");
    ini.SetText("[S]\nk=old\n");
    const struct
    {
        std::string section, key, value;
    } cases[] = {{"S", "k", "a\nb"},
                 {"S", "k", "a\r"},
                 {"S", "k\n[T]", "v"},
                 {"S\r\n[T]", "k", "v"},
                 {"S", "k", "\n"}};
    for (const auto& c : cases)
    {
        EXPECT_FALSE(ini.WriteString(c.section, c.key, c.value));
        EXPECT_EQ(ini.GetText(), "[S]\nk=old\n");
    }
    EXPECT_FALSE(ini.WriteInteger("S", "n\n", 1));
    EXPECT_FALSE(ini.WriteBool("S\n", "b", true));
    EXPECT_TRUE(ini.WriteString("S", "k", "a\tb=c;d"));
    EXPECT_EQ(ini.GetText(), "[S]\nk=a\tb=c;d\n");
}

// The lines before the first section are written back as they were read.
TEST(MemIniFile, LinesBeforeTheFirstSectionAreKept)
{
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/lead.ini";
    const struct
    {
        std::string text;
        std::string written; // after WriteString("S", "k", "2")
    } cases[] = {
        {"; Velmora settings\r\nstray=1\r\n\r\n[S]\r\nk=1\r\n", "; Velmora settings\nstray=1\n\n[S]\nk=2\n"},
        {"no section at all", "no section at all\n[S]\nk=2\n"},
        {"\n\n[S]\nk=1\n", "\n\n[S]\nk=2\n"},
    };
    for (const auto& c : cases)
    {
        WriteFile(path, c.text);
        MemIniFile ini(path);
        ini.WriteString("S", "k", "2");
        EXPECT_EQ(ini.GetTextSize(), c.written.size()) << c.text;
        ASSERT_TRUE(ini.UpdateFile());
        EXPECT_EQ(ReadFile(path), c.written) << c.text;
        std::vector<std::string> sections;
        MemIniFile(path).ReadSections(sections);
        EXPECT_EQ(sections, std::vector<std::string>{"S"});
    }
    std::filesystem::remove_all(dir);
}

namespace
{
// Writes a key into the ini of path and writes it back: 0, or the errno.
int UpdateWithKey(const std::string& path, const std::string& value,
                  MemIniFile::Content content = MemIniFile::Content::FromFile)
{
    MemIniFile ini(path, content);
    ini.WriteString("S", "k", value);
    return ini.UpdateFile() ? 0 : errno;
}
} // namespace

// Another program's lock on the file is waited for a short while only, on every road: a
// write-back of a file written in place (here one with a second hard link) or replaced then fails
// with kLocked and leaves the file as it was, instead of hanging the window thread or replacing
// the file under the other program's lock; a read then fails with kLocked and gives nothing, as
// the file may be part-written. A lock let go within the wait is waited for, and a read sees what
// the holder wrote before it let go.
TEST(MemIniFile, AnotherProgramsLockIsWaitedForAShortWhileOnly)
{
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/user.ini";
    const std::string second = dir + "/second.ini";
    const struct
    {
        const char* name;
        bool hardLinked;
        bool read;         // a read, else a write-back of k=2
        int releasedAfter; // milliseconds; -1: held throughout
        int result;
        const char* text; // the file's text after, and what a read gives
    } cases[] = {
        {"in place, held", true, false, -1, 1, "[S]\nk=1\n"},
        {"in place, let go", true, false, 300, 0, "[S]\nk=2\n"},
        {"replaced, held", false, false, -1, 1, "[S]\nk=1\n"},
        {"replaced, let go", false, false, 300, 0, "[S]\nk=2\n"},
        {"read, held", false, true, -1, 1, ""},
        {"read, let go after writing", false, true, 300, 0, "[S]\nk=3\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(second);
        WriteFile(path, "[S]\nk=1\n");
        if (c.hardLinked)
        {
            ASSERT_EQ(::link(path.c_str(), second.c_str()), 0);
        }
        // 0: done after the lock was let go; 1: given up (a read: nothing read) once the whole
        // wait passed; 2: otherwise; 3: a read gave another text; -1: blocked.
        const int result = InChild(
            [&]
            {
                const int holder = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
                if (holder < 0 || ::flock(holder, LOCK_EX) != 0)
                    return 4;
                // Taken before the thread that lets go starts, so that the wait measured includes
                // all of the time the lock was held.
                const auto start = std::chrono::steady_clock::now();
                std::thread release;
                if (c.releasedAfter >= 0)
                    release = std::thread(
                        [&]
                        {
                            std::this_thread::sleep_for(std::chrono::milliseconds(c.releasedAfter));
                            if (c.read)
                                static_cast<void>(::pwrite(holder, "[S]\nk=3\n", 8, 0));
                            ::close(holder);
                        });
                std::string content;
                const int error = c.read ? MemIniFile::ReadFile(path, content) : UpdateWithKey(path, "2");
                const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - start)
                                        .count();
                if (release.joinable())
                    release.join();
                if (c.read && content != c.text)
                    return 3;
                if (c.releasedAfter >= 0)
                    return error == 0 && waited >= c.releasedAfter ? 0 : 2;
                // Held throughout: the whole wait, and not many times more on a loaded machine.
                const bool gaveUp = error == MemIniFile::kLocked;
                return gaveUp && waited >= MemIniFile::kLockWaitMilliseconds &&
                               waited < 10 * MemIniFile::kLockWaitMilliseconds
                           ? 1
                           : 2;
            });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(ReadFile(path), c.read && c.releasedAfter < 0 ? "[S]\nk=1\n" : c.text);
        if (c.hardLinked)
        {
            EXPECT_EQ(ReadFile(second), c.text);
        }
    }
    EXPECT_EQ(MemIniFile::ErrorText(MemIniFile::kLocked), "locked by another program");
    std::filesystem::remove_all(dir);
}

namespace
{
// Two versions of a large ini text, as the write-back writes them, that differ all through.
std::array<std::string, 2> TwoVersions()
{
    std::array<std::string, 2> versions{"[S]\n", "[S]\n"};
    for (int i = 0; i < 6000; ++i)
    {
        versions[0] += "Key" + std::to_string(i) + "=" + std::string(30, 'a') + "\n";
        versions[1] += "Key" + std::to_string(i) + "=" + std::string(45, 'b') + "\n";
    }
    return versions;
}
} // namespace

// A file written in place (here one with a second hard link) while other processes read it is
// never read part-written: every read gives one whole version. The readers pause between reads,
// as readers of an ini do, and go on until many versions were written meanwhile.
TEST(MemIniFile, AFileWrittenInPlaceIsNeverReadPartWritten)
{
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/user.ini";
    const std::array<std::string, 2> versions = TwoVersions();
    WriteFile(path, versions[0]);
    ASSERT_EQ(::link(path.c_str(), (dir + "/second.ini").c_str()), 0);
    // The versions written so far, shared with the children.
    void* const shared =
        ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* const written = new (shared) std::atomic<int>(0);
    constexpr int kVersions = 60;
    constexpr int kReads = 200;
    int stop[2];
    ASSERT_EQ(::pipe(stop), 0);
    // The writer's result: 0, or 1 when a write-back failed.
    const pid_t writer = StartInChild(
        [&]
        {
            ::close(stop[1]);
            for (std::size_t i = 1;; ++i)
            {
                pollfd stopped{stop[0], POLLIN, 0};
                if (::poll(&stopped, 1, 0) != 0)
                    return 0;
                MemIniFile ini(path, MemIniFile::Content::New);
                ini.SetText(versions[i % 2]);
                if (!ini.UpdateFile())
                    return 1;
                ++*written;
            }
        });
    ::close(stop[0]);
    // A reader's result: the reads that gave neither version, at most 200.
    std::vector<pid_t> readers;
    for (int r = 0; r < 2; ++r)
        readers.push_back(StartInChild(
            [&]
            {
                ::close(stop[1]);
                int seen = 0;
                for (int i = 0; i < kReads || *written < kVersions; ++i)
                {
                    std::string content;
                    if (MemIniFile::ReadFile(path, content) != 0 ||
                        (content != versions[0] && content != versions[1]))
                        ++seen;
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                return std::min(seen, 200);
            }));
    for (const pid_t reader : readers)
        EXPECT_EQ(WaitForChild(reader), 0) << "reads that saw a part-written file";
    ::close(stop[1]);
    EXPECT_EQ(WaitForChild(writer), 0);
    EXPECT_GE(written->load(), kVersions);
    ::munmap(shared, sizeof(std::atomic<int>));
    const std::string last = ReadFile(path);
    EXPECT_TRUE(last == versions[0] || last == versions[1]);
    std::filesystem::remove_all(dir);
}

// The temporary file of a write-back has a short name of its own, so that a file whose name has
// 249 to 255 bytes is replaced like any other, and nothing is left beside it.
TEST(MemIniFile, LongNamesAreReplaced)
{
    const std::string dir = MakeTempDir();
    for (const std::size_t length : {249u, 250u, 254u, 255u})
    {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'n') + ".ini";
        const std::string path = dir + "/" + name;
        WriteFile(path, "[S]\nk=1\n");
        EXPECT_EQ(UpdateWithKey(path, "2"), 0);
        EXPECT_EQ(ReadFile(path), "[S]\nk=2\n");
        EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{name});
        std::filesystem::remove(path);
    }
    std::filesystem::remove_all(dir);
}

namespace
{
// When a write is killed: at its first write to its temporary file, or when it is about to rename
// that file into place.
enum class KilledAt
{
    Writing,
    PuttingInPlace,
};

// Runs a write in a child that is killed at that moment. With named, the child cannot reach its
// own file table, so that its temporary files get their names when they are made.
::testing::AssertionResult KilledWhile(KilledAt moment, bool named, const std::function<void()>& write)
{
    if (moment == KilledAt::Writing)
        return KilledAtSystemCalls({SYS_pwrite64}, named, write);
    return KilledAtSystemCalls(
        {
#ifdef SYS_rename
            SYS_rename,
#endif
            SYS_renameat, SYS_renameat2},
        named, write);
}
} // namespace

// A write-back killed before its new file is in place leaves it behind only until a later
// write-back of the same file once it is a minute old; another file's write-back leaves it, and so
// does one that finds it locked, as a running write-back holds its own. A new file gets its name
// only once it is locked: one killed while it writes leaves nothing.
TEST(MemIniFile, AKilledWriteBackLeavesItsTemporaryFileOnlyUntilALaterOne)
{
    const struct
    {
        const char* name;
        KilledAt moment;
        bool named;
        bool left;
        bool removedAtOnce;
    } cases[] = {
        {"killed while writing", KilledAt::Writing, false, false, false},
        {"killed while putting it in place", KilledAt::PuttingInPlace, false, true, false},
        {"named when made, killed while writing", KilledAt::Writing, true, true, false},
        {"named when made, killed while putting it in place", KilledAt::PuttingInPlace, true, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.named && ::geteuid() != 0)
            continue; // only root can hide the process's file table
        const std::string dir = MakeTempDir();
        const std::string path = dir + "/user.ini";
        const std::string other = dir + "/other.ini";
        WriteFile(path, "[S]\nk=1\n");
        WriteFile(other, "[S]\nk=1\n");
        ASSERT_TRUE(KilledWhile(c.moment, c.named, [&] { UpdateWithKey(path, std::string(100000, 'v')); }));
        EXPECT_EQ(ReadFile(path), "[S]\nk=1\n");
        std::vector<std::string> left = FolderEntries(dir);
        std::erase(left, "other.ini");
        std::erase(left, "user.ini");
        if (!c.left)
        {
            EXPECT_TRUE(left.empty()) << left.size() << " left";
            std::filesystem::remove_all(dir);
            continue;
        }
        ASSERT_EQ(left.size(), 1u);
        const std::string temporary = dir + "/" + left[0];
        EXPECT_LT(left[0].size(), 32u);

        EXPECT_EQ(UpdateWithKey(other, "2"), 0);
        EXPECT_TRUE(std::filesystem::exists(temporary));
        if (!c.removedAtOnce)
        {
            EXPECT_EQ(UpdateWithKey(path, "2"), 0);
            EXPECT_TRUE(std::filesystem::exists(temporary));
            ASSERT_TRUE(AgeFile(temporary, 120));
        }
        const int holder = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(holder, 0);
        ASSERT_EQ(::flock(holder, LOCK_EX), 0);
        EXPECT_EQ(UpdateWithKey(path, "2"), 0);
        EXPECT_TRUE(std::filesystem::exists(temporary));
        ::close(holder);
        EXPECT_EQ(UpdateWithKey(path, "3"), 0);
        EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"other.ini", "user.ini"}));
        EXPECT_EQ(ReadFile(path), "[S]\nk=3\n");
        std::filesystem::remove_all(dir);
    }
}

// Processes that write back one file at the same time never make each other fail (none removes
// another's new file as one a killed write-back left), lose none of each other's changes and
// leave nothing beside the file: with new files named once locked, and where they are named when
// made.
TEST(MemIniFile, WriteBacksOfOneFileInSeveralProcessesNeverFail)
{
    constexpr int kProcesses = 4;
    constexpr int kWrites = 400;
    for (const bool named : {false, true})
    {
        SCOPED_TRACE(named ? "named when made" : "named once locked");
        const std::string dir = MakeTempDir();
        const std::string path = dir + "/user.ini";
        WriteFile(path, "[Base]\nk=1\n");
        // The write-backs that failed, of all processes (at most 200); 254: /proc cannot be hidden.
        const int failed = InChild(
            [&]
            {
                if (named && !HideProcessFiles())
                    return 254;
                std::vector<pid_t> writers;
                for (int p = 0; p < kProcesses; ++p)
                    writers.push_back(StartInChild(
                        [&, p]
                        {
                            int failures = 0;
                            for (int i = 0; i < kWrites; ++i)
                            {
                                MemIniFile ini(path);
                                ini.WriteInteger("Process" + std::to_string(p), "Write", i);
                                failures += ini.UpdateFile() ? 0 : 1;
                            }
                            return std::min(failures, 50);
                        }));
                int failures = 0;
                for (const pid_t writer : writers)
                {
                    const int result = WaitForChild(writer);
                    failures += result < 0 ? 50 : result;
                }
                return failures;
            });
        if (failed == 254)
        {
            EXPECT_NE(::geteuid(), 0u) << "cannot hide the process's file table";
            continue;
        }
        EXPECT_EQ(failed, 0);
        EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"user.ini"});
        const MemIniFile file(path);
        EXPECT_EQ(file.ReadString("Base", "k", ""), "1");
        // Each process's last write-back is kept.
        for (int p = 0; p < kProcesses; ++p)
            EXPECT_EQ(file.ReadInteger("Process" + std::to_string(p), "Write", -1), kWrites - 1) << p;
        std::filesystem::remove_all(dir);
    }
}

// A file size limit below the content's size refuses every save with EFBIG, before a byte is
// written, as a full disk refuses it: the process lives whatever it does with the limit's signal,
// and the file and its folder stay as they were.
TEST(MemIniFile, AFileSizeLimitRefusesEverySaveAndEndsNoProcess)
{
    const struct
    {
        const char* name;
        bool exists;
        bool hardLinked; // written in place
        bool createWhole;
    } roads[] = {
        {"replaced", true, false, false},
        {"written in place", true, true, false},
        {"created", false, false, false},
        {"created whole", false, false, true},
    };
    for (const auto& road : roads)
        for (const auto disposition : {SIG_DFL, SIG_IGN})
        {
            SCOPED_TRACE(std::string(road.name) +
                         (disposition == SIG_DFL ? ", signal as by default" : ", signal ignored"));
            const std::string dir = MakeTempDir();
            const std::string path = dir + "/user.ini";
            if (road.exists)
                WriteFile(path, "[S]\nk=1\n");
            if (road.hardLinked)
            {
                ASSERT_EQ(::link(path.c_str(), (dir + "/second.ini").c_str()), 0);
            }
            const std::vector<std::string> before = FolderEntries(dir);
            // 0: refused with EFBIG; 1: written; 2: refused otherwise; -1: killed.
            const int result = InChild(
                [&]
                {
                    std::signal(SIGXFSZ, disposition);
                    const rlimit small{4096, 4096};
                    ::setrlimit(RLIMIT_FSIZE, &small);
                    const std::string value(100000, 'v');
                    const int error =
                        road.createWhole ? MemIniFile::CreateWhole(path, value) : UpdateWithKey(path, value);
                    return error == EFBIG ? 0 : error == 0 ? 1 : 2;
                });
            EXPECT_EQ(result, 0);
            EXPECT_EQ(FolderEntries(dir), before);
            if (road.exists)
            {
                EXPECT_EQ(ReadFile(path), "[S]\nk=1\n");
            }
            std::filesystem::remove_all(dir);
        }
}

namespace
{
// An access control list in the form the kernel takes it as an extended attribute: entries of
// tag, permissions and id, sorted by tag and id.
struct AclEntry
{
    std::uint16_t tag;
    std::uint16_t perm;
    std::uint32_t id;
};
constexpr std::uint16_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kMask = 0x10, kOther = 0x20;
constexpr std::uint32_t kNoId = 0xFFFFFFFFu;
constexpr const char* kAccessAcl = "system.posix_acl_access";
constexpr const char* kDefaultAcl = "system.posix_acl_default";

std::string Acl(const std::vector<AclEntry>& entries)
{
    std::string bytes;
    const auto put = [&bytes](std::uint32_t value, int size)
    {
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(2, 4); // version
    for (const AclEntry& e : entries)
    {
        put(e.tag, 2);
        put(e.perm, 2);
        put(e.id, 4);
    }
    return bytes;
}

// The value of an extended attribute; empty when the file has none of that name.
std::string Attribute(const std::string& path, const char* name)
{
    std::string value(4096, '\0');
    const ssize_t n = ::getxattr(path.c_str(), name, value.data(), value.size());
    value.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return value;
}

bool SetAttribute(const std::string& path, const char* name, const std::string& value)
{
    return ::setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}
} // namespace

// A rewritten file keeps its access control list and its other extended attributes, and nobody
// gains access: a group without rights stays without, and a list that the folder would give a
// new file does not reach a file that had none.
TEST(MemIniFile, ARewriteKeepsAccessControlListsAndExtendedAttributes)
{
    const std::string dir = MakeTempDir();
    const std::string probe = dir + "/probe";
    WriteFile(probe, "");
    if (!SetAttribute(probe, "user.probe", "1") ||
        !SetAttribute(probe, kAccessAcl,
                      Acl({{kUserObj, 6, kNoId}, {kGroupObj, 0, kNoId}, {kOther, 0, kNoId}})))
        GTEST_SKIP() << "no extended attributes or access control lists here";
    std::filesystem::remove(probe);

    // Group without rights, one named user who may read: mode 0640, the group bits being the mask.
    const std::string listed = dir + "/listed.ini";
    WriteFile(listed, "[S]\nk=1\n");
    const std::string acl = Acl({{kUserObj, 6, kNoId},
                                 {kUser, 4, 65533},
                                 {kGroupObj, 0, kNoId},
                                 {kMask, 4, kNoId},
                                 {kOther, 0, kNoId}});
    ASSERT_TRUE(SetAttribute(listed, kAccessAcl, acl));
    ASSERT_TRUE(SetAttribute(listed, "user.origin", "desk"));
    ASSERT_EQ(Lstat(listed).st_mode & 07777, 0640u);

    // A file without a list in a folder whose default list names a user.
    ASSERT_EQ(::mkdir((dir + "/shared").c_str(), 0700), 0);
    const std::string plain = dir + "/shared/plain.ini";
    WriteFile(plain, "[S]\nk=1\n");
    ASSERT_EQ(::chmod(plain.c_str(), 0600), 0);
    ASSERT_TRUE(SetAttribute(dir + "/shared", kDefaultAcl,
                             Acl({{kUserObj, 7, kNoId},
                                  {kUser, 7, 65533},
                                  {kGroupObj, 0, kNoId},
                                  {kMask, 7, kNoId},
                                  {kOther, 0, kNoId}})));
    const struct
    {
        std::string path;
        std::string acl; // empty: none
        std::string origin;
        mode_t mode;
    } cases[] = {{listed, acl, "desk", 0640}, {plain, "", "", 0600}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(UpdateWithKey(c.path, "2"), 0);
        EXPECT_EQ(ReadFile(c.path), "[S]\nk=2\n");
        EXPECT_TRUE(Attribute(c.path, kAccessAcl) == c.acl);
        EXPECT_EQ(Attribute(c.path, "user.origin"), c.origin);
        EXPECT_EQ(Lstat(c.path).st_mode & 07777, c.mode);
    }
    EXPECT_EQ(FolderEntries(dir + "/shared"), std::vector<std::string>{"plain.ini"});

    // What the process cannot copy (an attribute of a file it may not read, written anew) keeps
    // the file and its attributes: it is written in place.
    if (::geteuid() == 0)
    {
        constexpr uid_t kOwner = 65533;
        ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
        const std::string unreadable = dir + "/unreadable.ini";
        WriteFile(unreadable, "[S]\nk=1\n");
        ASSERT_TRUE(SetAttribute(unreadable, "user.origin", "desk"));
        ASSERT_EQ(::chown(unreadable.c_str(), kOwner, kOwner), 0);
        ASSERT_EQ(::chmod(unreadable.c_str(), 0200), 0);
        const ino_t inode = Lstat(unreadable).st_ino;
        EXPECT_EQ(InChild([&] { return UpdateWithKey(unreadable, "2", MemIniFile::Content::New); }, kOwner),
                  0);
        EXPECT_EQ(ReadFile(unreadable), "[S]\nk=2\n");
        EXPECT_EQ(Lstat(unreadable).st_ino, inode);
        EXPECT_EQ(Lstat(unreadable).st_mode & 07777, 0200u);
        EXPECT_EQ(Attribute(unreadable, "user.origin"), "desk");
    }
    std::filesystem::remove_all(dir);
}

// A file created whole takes its name only while the name is free. A copy killed while it writes
// leaves nothing, and what a killed write-back of the same file left goes at the next copy.
TEST(MemIniFile, CreateWholeNeverReplacesAndClearsWhatKilledWritesLeft)
{
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/user.ini";
    ASSERT_TRUE(KilledWhile(KilledAt::Writing, false,
                            [&] { MemIniFile::CreateWhole(path, std::string(100000, 'v')); }));
    EXPECT_TRUE(FolderEntries(dir).empty());
    WriteFile(path, "[S]\nk=0\n");
    ASSERT_TRUE(KilledWhile(KilledAt::PuttingInPlace, false, [&] { UpdateWithKey(path, "1"); }));
    std::filesystem::remove(path);
    ASSERT_EQ(FolderEntries(dir).size(), 1u);
    ASSERT_TRUE(AgeFile(dir + "/" + FolderEntries(dir)[0], 120));

    EXPECT_EQ(MemIniFile::CreateWhole(path, "[S]\nk=1\n"), 0);
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"user.ini"});
    EXPECT_EQ(ReadFile(path), "[S]\nk=1\n");
    struct stat info
    {
    };
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    EXPECT_EQ(MemIniFile::CreateWhole(path, "[S]\nk=2\n"), EEXIST);
    EXPECT_EQ(ReadFile(path), "[S]\nk=1\n");
    EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"user.ini"});
    std::filesystem::remove_all(dir);
}

// A read that cannot take the file's lock (another program holds it longer than the wait, in the
// middle of writing the file) is a read error: nothing of the cut file is read, and the ini is
// never written back, so that the whole file its writer then finishes stays.
TEST(MemIniFile, AReadThatCouldNotTakeTheLockIsAReadErrorAndNeverWrittenBack)
{
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/user.ini";
    std::string whole;
    for (int i = 0; i < 200; ++i)
        whole += "[Section" + std::to_string(i) + "]\nKey=" + std::to_string(i) + "\n";
    WriteFile(path, whole);
    int ready[2];
    int go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    // A writer that stops while it writes the file in place, a third of it written.
    const pid_t writer = StartInChild(
        [&]
        {
            const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::ftruncate(fd, 0) != 0)
                return 1;
            const std::string cut = whole.substr(0, whole.find("[Section68]"));
            if (::pwrite(fd, cut.data(), cut.size(), 0) != static_cast<ssize_t>(cut.size()))
                return 2;
            char c = 'r';
            if (::write(ready[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1)
                return 3;
            if (::pwrite(fd, whole.data(), whole.size(), 0) != static_cast<ssize_t>(whole.size()))
                return 4;
            ::close(fd);
            return 0;
        });
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    MemIniFile ini(path);
    EXPECT_EQ(ini.GetReadError(), MemIniFile::kLocked);
    EXPECT_FALSE(ini.SectionExists("Section0"));
    std::string content = "x";
    EXPECT_EQ(MemIniFile::ReadFile(path, content), MemIniFile::kLocked);
    EXPECT_TRUE(content.empty());
    ASSERT_EQ(::write(go[1], &c, 1), 1);
    EXPECT_EQ(WaitForChild(writer), 0);
    ini.WriteString("Section0", "Key", "changed");
    EXPECT_FALSE(ini.UpdateFile());
    EXPECT_EQ(errno, MemIniFile::kLocked);
    EXPECT_EQ(ReadFile(path), whole);
    for (const int fd : {ready[0], ready[1], go[0], go[1]})
        ::close(fd);
    std::filesystem::remove_all(dir);
}

// Two sessions of one user share one ini, each in its own process. A write-back changes in the
// file as it stands only what its session changed since it read or last wrote the file: a key
// written or deleted, a section erased (and written again). Whatever the
// other session changed meanwhile, and this one did not, is kept. The copy in memory then holds
// what was written.
TEST(MemIniFile, AWriteBackKeepsWhatAnotherSessionChangedMeanwhile)
{
    using Step = std::function<void(MemIniFile&)>;
    const struct
    {
        const char* name;
        Step first;  // the first session, before the second one writes (then written)
        Step second; // the second session, in another process, read after the first's write
        Step last;   // the first session again, written at its end (its logout)
        const char* expected;
    } cases[] = {
        {"each saves its default workspace, the first logs out",
         [](MemIniFile& ini) { ini.WriteString("VelmoraConfig", "DefaultWorkspace", "one.wrk"); },
         [](MemIniFile& ini) { ini.WriteString("VelmoraConfig", "DefaultWorkspace", "two.wrk"); },
         [](MemIniFile& ini) { ini.WriteString("VelmoraConfig", "ClearingType", "2"); },
         "[VelmoraConfig]\nDefaultWorkspace=two.wrk\nClearingType=2\n\n[Keep]\nA=1\nB=1\n"},
        {"a value written again is this session's choice", [](MemIniFile&) {},
         [](MemIniFile& ini) { ini.WriteString("VelmoraConfig", "DefaultWorkspace", "two.wrk"); },
         [](MemIniFile& ini) { ini.WriteString("VelmoraConfig", "DefaultWorkspace", "none.wrk"); },
         "[VelmoraConfig]\nDefaultWorkspace=none.wrk\nClearingType=1\n\n[Keep]\nA=1\nB=1\n"},
        {"a key written and deleted here is deleted there", [](MemIniFile&) {},
         [](MemIniFile& ini) { ini.WriteString("Keep", "N", "there"); },
         [](MemIniFile& ini)
         {
             ini.WriteString("Keep", "N", "here");
             ini.DeleteKey("Keep", "N");
             ini.WriteString("Keep", "M", "here");
         },
         "[VelmoraConfig]\nDefaultWorkspace=none.wrk\nClearingType=1\n\n[Keep]\nA=1\nB=1\nM=here\n"},
        {"a later change of the same key is this session's", [](MemIniFile&) {},
         [](MemIniFile& ini) { ini.WriteString("VelmoraConfig", "DefaultWorkspace", "two.wrk"); },
         [](MemIniFile& ini) { ini.WriteString("VelmoraConfig", "DefaultWorkspace", "three.wrk"); },
         "[VelmoraConfig]\nDefaultWorkspace=three.wrk\nClearingType=1\n\n[Keep]\nA=1\nB=1\n"},
        {"a key deleted here, another changed there", [](MemIniFile&) {},
         [](MemIniFile& ini) { ini.WriteString("Keep", "B", "2"); },
         [](MemIniFile& ini) { ini.DeleteKey("Keep", "A"); },
         "[VelmoraConfig]\nDefaultWorkspace=none.wrk\nClearingType=1\n\n[Keep]\nB=2\n"},
        {"a key deleted there stays deleted", [](MemIniFile&) {},
         [](MemIniFile& ini) { ini.DeleteKey("Keep", "A"); },
         [](MemIniFile& ini) { ini.WriteString("Keep", "B", "3"); },
         "[VelmoraConfig]\nDefaultWorkspace=none.wrk\nClearingType=1\n\n[Keep]\nB=3\n"},
        {"a section erased here, a key added there elsewhere", [](MemIniFile&) {},
         [](MemIniFile& ini) { ini.WriteString("VelmoraConfig", "Added", "x"); },
         [](MemIniFile& ini) { ini.EraseSection("Keep"); },
         "[VelmoraConfig]\nDefaultWorkspace=none.wrk\nClearingType=1\nAdded=x\n"},
        {"a section erased and written again replaces the file's", [](MemIniFile&) {},
         [](MemIniFile& ini) { ini.WriteString("Keep", "C", "there"); },
         [](MemIniFile& ini)
         {
             ini.EraseSection("Keep");
             ini.WriteString("Keep", "A", "5");
         },
         "[VelmoraConfig]\nDefaultWorkspace=none.wrk\nClearingType=1\n\n[Keep]\nA=5\n"},
        {"a section erased there, a new one here", [](MemIniFile&) {},
         [](MemIniFile& ini) { ini.EraseSection("Keep"); },
         [](MemIniFile& ini) { ini.WriteString("New", "N", "1"); },
         "[VelmoraConfig]\nDefaultWorkspace=none.wrk\nClearingType=1\n\n[New]\nN=1\n"},
    };
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/Velmora.USER.qora.ini";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteFile(path, "[VelmoraConfig]\nDefaultWorkspace=none.wrk\nClearingType=1\n\n[Keep]\nA=1\nB=1\n");
        MemIniFile first(path);
        c.first(first);
        ASSERT_TRUE(first.UpdateFile());
        EXPECT_EQ(InChild(
                      [&]
                      {
                          MemIniFile second(path);
                          c.second(second);
                          return second.UpdateFile() ? 0 : 1;
                      }),
                  0);
        c.last(first);
        ASSERT_TRUE(first.UpdateFile());
        EXPECT_EQ(ReadFile(path), c.expected);
        EXPECT_EQ(first.GetText(), c.expected);
        EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"Velmora.USER.qora.ini"});
    }
    std::filesystem::remove_all(dir);
}

namespace
{
// A session in a process of its own: its ini read at the start, then at each go from the parent
// one key of its own written and written back, the result reported as two bytes (the session, 1
// when done). 0, or where it stopped.
int WriteBackAtEachGo(const std::string& path, int session, int goFd, int reportFd, int rounds)
{
    MemIniFile ini(path);
    for (int round = 0; round < rounds; ++round)
    {
        char c = 0;
        if (::read(goFd, &c, 1) != 1)
            return 1;
        ini.WriteInteger("Session" + std::to_string(session), "Round", round);
        const char report[2] = {static_cast<char>(session), static_cast<char>(ini.UpdateFile() ? 1 : 0)};
        if (::write(reportFd, report, 2) != 2)
            return 2;
    }
    return 0;
}
} // namespace

// Sessions of one user, each in its own process with its own key changed, write back at the same
// moment, round after round (as when a desktop logout ends them together): every write-back
// reported done is in the file afterwards, with every other one reported done. A write-back that
// waited for the lock while another put its new file in place writes into that new file.
TEST(MemIniFile, WriteBacksReleasedTogetherLoseNoChange)
{
    for (const auto& [sessions, rounds] : {std::pair{2, 60}, std::pair{4, 30}})
    {
        SCOPED_TRACE(std::to_string(sessions) + " sessions");
        const std::string dir = MakeTempDir();
        const std::string path = dir + "/user.ini";
        WriteFile(path, "[Base]\nk=1\n");
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        std::vector<std::array<int, 2>> go(static_cast<std::size_t>(sessions));
        std::vector<pid_t> children;
        for (int s = 0; s < sessions; ++s)
        {
            ASSERT_EQ(::pipe(go[s].data()), 0);
            children.push_back(
                StartInChild([&, s] { return WriteBackAtEachGo(path, s, go[s][0], report[1], rounds); }));
        }
        int lost = 0;
        int failed = 0;
        for (int round = 0; round < rounds; ++round)
        {
            // Let go together.
            for (const auto& pipe : go)
                ASSERT_EQ(::write(pipe[1], "g", 1), 1);
            std::vector<bool> done(static_cast<std::size_t>(sessions), false);
            for (int got = 0; got < sessions; ++got)
            {
                char result[2] = {};
                ASSERT_EQ(::read(report[0], result, 2), 2);
                done[static_cast<std::size_t>(result[0])] = result[1] == 1;
                failed += result[1] == 1 ? 0 : 1;
            }
            const MemIniFile file(path);
            for (int s = 0; s < sessions; ++s)
                if (done[static_cast<std::size_t>(s)] &&
                    file.ReadInteger("Session" + std::to_string(s), "Round", -1) != round)
                    ++lost;
        }
        for (const pid_t child : children)
            EXPECT_EQ(WaitForChild(child), 0);
        EXPECT_EQ(lost, 0) << "write-backs reported done and lost, of " << sessions * rounds;
        EXPECT_EQ(failed, 0);
        EXPECT_EQ(MemIniFile(path).ReadString("Base", "k", ""), "1");
        EXPECT_EQ(FolderEntries(dir), std::vector<std::string>{"user.ini"});
        for (auto& pipe : go)
            for (const int fd : pipe)
                ::close(fd);
        for (const int fd : report)
            ::close(fd);
        std::filesystem::remove_all(dir);
    }
}

// Write-backs that open the file while another program holds its lock, and wait for it: the
// first to have it puts its new file under the name and lets go of the old one, which the others
// then hold locked. Each opens the name anew and writes into the file under it: every change is
// kept.
TEST(MemIniFile, AWriteBackThatWaitedWhileTheFileWasReplacedWritesIntoTheNewFile)
{
    for (const int sessions : {2, 4})
    {
        SCOPED_TRACE(std::to_string(sessions) + " sessions");
        const std::string dir = MakeTempDir();
        const std::string path = dir + "/user.ini";
        WriteFile(path, "[Base]\nk=1\n");
        int ready[2];
        int go[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(go), 0);
        std::vector<pid_t> children;
        for (int s = 0; s < sessions; ++s)
            children.push_back(StartInChild(
                [&, s]
                {
                    MemIniFile ini(path);
                    ini.WriteString("Session" + std::to_string(s), "Key", "written");
                    char c = 'r';
                    if (::write(ready[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1)
                        return 1;
                    return ini.UpdateFile() ? 0 : 2;
                }));
        for (int s = 0; s < sessions; ++s)
        {
            char c = 0;
            ASSERT_EQ(::read(ready[0], &c, 1), 1);
        }
        // Held until every write-back has the file open and waits for the lock.
        const int holder = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(holder, 0);
        ASSERT_EQ(::flock(holder, LOCK_EX), 0);
        const std::string gos(static_cast<std::size_t>(sessions), 'g');
        ASSERT_EQ(::write(go[1], gos.data(), gos.size()), static_cast<ssize_t>(gos.size()));
        for (const pid_t child : children)
            EXPECT_TRUE(WaitUntilFileOpen(child, path));
        ::close(holder);
        for (const pid_t child : children)
            EXPECT_EQ(WaitForChild(child), 0);
        const MemIniFile file(path);
        for (int s = 0; s < sessions; ++s)
            EXPECT_EQ(file.ReadString("Session" + std::to_string(s), "Key", "lost"), "written") << s;
        EXPECT_EQ(file.ReadString("Base", "k", ""), "1");
        for (const int fd : {ready[0], ready[1], go[0], go[1]})
            ::close(fd);
        std::filesystem::remove_all(dir);
    }
}

// Another program that writes the file under a POSIX record lock (lockf or fcntl, which do not
// meet flock locks), stopped a third of the way: a read waits for it and, when it is held past
// the wait, reports the lock and gives nothing of the cut file; a read or a write-back that it
// lets go of while they wait takes the whole file it then wrote.
TEST(MemIniFile, AnotherProgramsPosixLockIsWaitedFor)
{
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/user.ini";
    std::string whole;
    for (int i = 0; i < 200; ++i)
        whole +=
            (i == 0 ? "[Section" : "\n[Section") + std::to_string(i) + "]\nKey=" + std::to_string(i) + "\n";
    const std::string cut = whole.substr(0, whole.find("[Section68]"));
    std::string changed = whole;
    changed.replace(changed.rfind("Key=199"), 7, "Key=changed");
    const struct
    {
        const char* name;
        bool held; // throughout the wait; else let go once this process has the file open
        bool read; // else a write-back
    } cases[] = {
        {"a read, held", true, true},
        {"a read, let go", false, true},
        {"a write-back, let go", false, false},
    };
    for (const PosixLock kind : {PosixLock::Lockf, PosixLock::Fcntl})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(PosixLockName(kind)) + ", " + c.name);
            WriteFile(path, whole);
            MemIniFile ini(path);
            ASSERT_EQ(ini.GetReadError(), 0);
            ini.WriteString("Section199", "Key", "changed");
            int ready[2];
            int go[2];
            ASSERT_EQ(::pipe(ready), 0);
            ASSERT_EQ(::pipe(go), 0);
            const pid_t self = ::getpid();
            const pid_t writer = StartInChild(
                [&]
                {
                    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
                    if (fd < 0 || !TakePosixLock(fd, kind) || ::ftruncate(fd, 0) != 0 ||
                        ::pwrite(fd, cut.data(), cut.size(), 0) != static_cast<ssize_t>(cut.size()))
                        return 1;
                    char b = 'r';
                    if (::write(ready[1], &b, 1) != 1)
                        return 2;
                    if (c.held ? ::read(go[0], &b, 1) != 1 : !WaitUntilFileOpen(self, path, 10))
                        return 3;
                    if (::pwrite(fd, whole.data(), whole.size(), 0) != static_cast<ssize_t>(whole.size()))
                        return 4;
                    ::close(fd);
                    return 0;
                });
            char b = 0;
            ASSERT_EQ(::read(ready[0], &b, 1), 1);
            if (c.read)
            {
                std::string content;
                const int error = MemIniFile::ReadFile(path, content);
                if (c.held)
                {
                    EXPECT_EQ(error, MemIniFile::kLocked);
                    EXPECT_EQ(content, "");
                    ASSERT_EQ(::write(go[1], &b, 1), 1);
                }
                else
                {
                    EXPECT_EQ(error, 0);
                    EXPECT_EQ(content, whole);
                }
            }
            else
                EXPECT_TRUE(ini.UpdateFile()) << MemIniFile::ErrorText(errno);
            EXPECT_EQ(WaitForChild(writer), 0);
            EXPECT_EQ(ReadFile(path), c.read ? whole : changed);
            for (const int fd : {ready[0], ready[1], go[0], go[1]})
                ::close(fd);
        }
    std::filesystem::remove_all(dir);
}
