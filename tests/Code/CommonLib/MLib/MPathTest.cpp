/*
 * Pins down how MPath splits path text into drive, location, title and extension, rebuilds and
 * normalises it, resolves it against a base and searches a directory. Splitting follows
 * backslashes; a forward slash counts as a separator only once the text is normalised or resolved.
 * Most tests run tables of plain strings, while the search works on a real temporary directory.
 * There a handle goes from FindFirst through FindNext to FindEnd, which releases it.
 */
#include "MPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
TEST(MPathTest, SplitsAndRebuildsPaths)
{
    const struct
    {
        const char* path;
        // When set, the last component belongs to the location even if it contains a dot:
        // "C:\logs\v1.2" gets no title or extension and gains a closing backslash.
        bool isDirectory;
        const char* drive;
        // Listed without the drive, which the check puts in front.
        const char* location;
        const char* title;
        // The split is at the last dot, so "archive.tar.gz" gives "archive.tar" and "gz".
        const char* extension;
        // Surrounding quotes and a ":stream" suffix do not survive the rebuild; getPath(true)
        // still returns the text as it was given.
        const char* rebuilt;
        bool isFile;
    } cases[] = {
        {R"(C:\data\report.csv)", false, "C:", R"(\data\)", "report", "csv", R"(C:\data\report.csv)", true},
        {"archive.tar.gz", false, "", "", "archive.tar", "gz", "archive.tar.gz", true},
        {"README", false, "", "", "README", "", "README", true},
        {R"("C:\my docs\a.txt")", false, "C:", R"(\my docs\)", "a", "txt", R"(C:\my docs\a.txt)", true},
        {".profile", false, "", "", "", "", "", false},
        {R"(C:\logs\v1.2)", true, "C:", R"(\logs\v1.2\)", "", "", R"(C:\logs\v1.2\)", false},
        {"dir", true, "", R"(dir\)", "", "", R"(dir\)", false},
        {"a/b\\c.d", false, "", "a/b\\", "c", "d", "a/b\\c.d", true},
        {R"(C:\x\y.txt:stream)", false, "C:", R"(\x\)", "y", "txt", R"(C:\x\y.txt)", true},
        {"", false, "", "", "", "", "", false},
    };
    for (const auto& c : cases)
    {
        const MPath path(c.path, c.isDirectory);
        EXPECT_EQ(path.getDrive(), c.drive) << c.path;
        EXPECT_EQ(path.getLocation(), std::string(c.drive) + c.location) << c.path;
        EXPECT_EQ(path.getFileTitle(), c.title) << c.path;
        EXPECT_EQ(path.getExtName(), c.extension) << c.path;
        EXPECT_EQ(path.getPath(), c.rebuilt) << c.path;
        EXPECT_EQ(path.getPath(true), c.path);
        EXPECT_EQ(path.isFilePath(), c.isFile) << c.path;
    }
    const MPath report(R"(C:\data\report.csv)");
    EXPECT_EQ(report.getExtension(), ".csv");
    EXPECT_EQ(report.getFileName(), "report.csv");
    EXPECT_EQ(MPath("README").getExtension(), "");
    // The temporary MPath lives until the comparison has finished. Keeping the pointer beyond this
    // statement would leave it dangling.
    EXPECT_STREQ(static_cast<const char*>(MPath(R"("q.txt")")), "q.txt");

    MPath assigned;
    assigned = std::string(R"(D:\a\b.c)");
    MPath copy(assigned);
    EXPECT_EQ(copy.getPath(), R"(D:\a\b.c)");
    copy = MPath("x.y");
    // The directories of the earlier path must not linger after the assignment.
    EXPECT_EQ(copy.getDirCount(), 0u);
}

TEST(MPathTest, AbsolutePathsAndPrefixes)
{
    const struct
    {
        const char* text;
        bool absolute;
        // A prefix does not imply an absolute path: "\x" has length 1 and is relative. For
        // "\\host" the length is 1, not 2.
        uint64_t prefix;
    } cases[] = {{R"(C:\x)", true, 3}, {R"(\\host)", true, 1}, {"C:x", false, 0}, {R"(\x)", false, 1},
                 {"ab", false, 0},     {R"(C:\)", true, 3},    {"/x", false, 0},  {"", false, 0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(MPath::isAbsolutePath(c.text), c.absolute) << c.text;
        EXPECT_EQ(MPath::getPrefixLength(c.text), c.prefix) << c.text;
    }
    EXPECT_TRUE(MPath(R"(C:\x\f)").isLocalPath());
    EXPECT_FALSE(MPath(R"(\\h\x\f)").isLocalPath());
    // A drive without a following backslash still makes a relative path.
    EXPECT_TRUE(MPath("C:f").isRelativePath());
}

TEST(MPathTest, NormalisesSeparators)
{
    // Runs of separators shrink to one and a trailing one is dropped, except where it is the root,
    // as in "C:\" or "\". A leading pair is kept for backslashes, so "\\\a" becomes "\\a", but not
    // for forward slashes: "//a//" becomes "/a". The components "." and ".." are left as they are.
    const struct
    {
        const char* text;
        char separator;
        const char* expected;
    } cases[] = {
        {R"(a//b\\c)", '/', "a/b/c"},
        {R"(\\host\x\)", '\\', R"(\\host\x)"},
        {R"(C:\)", '\\', R"(C:\)"},
        {R"(C:\\)", '\\', R"(C:\)"},
        {R"(\)", '\\', R"(\)"},
        {"/", '/', "/"},
        {"//a//", '/', "/a"},
        {R"(\\\a)", '\\', R"(\\a)"},
        {"a/./../b/", '\\', R"(a\.\..\b)"},
        {"", '\\', ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MPath::Normalize(c.text, c.separator), c.expected) << c.text;
    EXPECT_EQ(MPath::DosToUnix(R"(a\b\)"), "a/b");
    EXPECT_EQ(MPath::UnixToDos("a/b"), R"(a\b)");
    EXPECT_EQ(MPath("a/b/c.txt").Normalize(), R"(a\b\c.txt)");
    EXPECT_EQ(MPath::AddBackSlash("a"), R"(a\)");
    EXPECT_EQ(MPath::AddBackSlash(R"(a\)"), R"(a\)");
    // Empty text stays empty; adding a backslash would turn it into the root.
    EXPECT_EQ(MPath::AddBackSlash(""), "");
    EXPECT_EQ(MPath::RemoveBackSlash(R"(a\)"), "a");
    EXPECT_EQ(MPath::RemoveBackSlash("a/"), "a/");
}

TEST(MPathTest, ResolvesAgainstABase)
{
    // A single leading backslash does not stop the path from being placed under the base, whereas
    // "D:\x\y" ignores the base. The result uses backslashes even for "/home/user", and an empty
    // base leaves the path unchanged.
    const struct
    {
        const char* path;
        const char* base;
        const char* expected;
    } cases[] = {
        {R"(a\b.txt)", R"(C:\work)", R"(C:\work\a\b.txt)"},
        {R"(\a\b.txt)", R"(C:\work)", R"(C:\work\a\b.txt)"},
        {"a/b.txt", R"(C:\work\)", R"(C:\work\a\b.txt)"},
        {R"(D:\x\y)", R"(C:\work)", R"(D:\x\y)"},
        {"a.txt", R"(C:\)", R"(C:\a.txt)"},
        {R"(\a\b.txt)", "", R"(\a\b.txt)"},
        {"f", "/home/user", R"(\home\user\f)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MPath(c.path).Resolve(c.base), c.expected) << c.path << " in " << c.base;
    EXPECT_EQ(MPath(R"(D:\x)").getAbsolutePath(), R"(D:\x)");
    // The result depends on where the tests run, so it is compared with an explicit Resolve
    // instead of a fixed string.
    EXPECT_EQ(MPath("f").getAbsolutePath(), MPath("f").Resolve(MPath::CurrentDirectory()));
    EXPECT_EQ(MPath("f").getRelativePath("anything"), "");
}

TEST(MPathTest, ListsDirectoryComponents)
{
    const struct
    {
        const char* path;
        // A doubled backslash inside the path yields an empty component, but the pair in front of
        // a host does not. With forward slashes alone there are no components.
        std::vector<std::string> dirs;
    } cases[] = {
        {R"(C:\data\sub\f.txt)", {"data", "sub"}},
        {R"(\\host\share\dir\f)", {"host", "share", "dir"}},
        {R"(rel\a\\b\f)", {"rel", "a", "", "b"}},
        {"a/b/f", {}},
        {"f", {}},
    };
    for (const auto& c : cases)
    {
        const MPath path(c.path);
        // Stops the test on a wrong count, before the loop compares components that do not exist.
        ASSERT_EQ(path.getDirCount(), c.dirs.size()) << c.path;
        for (size_t i = 0; i < c.dirs.size(); ++i)
            EXPECT_EQ(path.getDir(static_cast<int32_t>(i)), c.dirs[i]) << c.path;
        EXPECT_EQ(path.getDir(static_cast<int32_t>(c.dirs.size())), "");
    }
    // Index -1 returns the whole directory part, with its outer backslashes and without the drive.
    EXPECT_EQ(MPath(R"(C:\data\sub\f.txt)").getDir(-1), R"(\data\sub\)");
}

TEST(MPathTest, SearchesADirectory)
{
    // Must be a writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/velmora_path_XXXXXX";
    const std::string dir = mkdtemp(pattern);
    // "notes.txt.bak" contains ".txt" but does not end with it, so the pattern must not match it.
    for (const char* name : {"a.txt", "b.txt", "c.csv", "notes.txt.bak"})
        std::ofstream(dir + "/" + name) << "x";
    std::filesystem::create_directory(dir + "/sub.txt");

    std::vector<std::string> names;
    std::vector<std::string> directories;
    // The handle already stands on the first match, so the loop reads a name before calling
    // FindNext; calling FindNext first would lose that match.
    FindHandle* handle = MPath::FindFirst(dir, "*.txt");
    ASSERT_NE(handle, nullptr);
    do
    {
        names.push_back(MPath::GetFindFilename(handle));
        if (MPath::IsDirectory(handle))
            directories.push_back(MPath::GetFindFilename(handle));
    } while (MPath::FindNext(handle));
    // FindEnd also sets the caller's handle to null, which the next check relies on.
    MPath::FindEnd(handle);
    EXPECT_EQ(handle, nullptr);
    // A directory is listed in no particular order, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.txt", "sub.txt"}));
    EXPECT_EQ(directories, std::vector<std::string>{"sub.txt"});

    // No match and a missing directory look the same to the caller: both give null, and there is
    // nothing to release.
    EXPECT_EQ(MPath::FindFirst(dir, "*.none"), nullptr);
    EXPECT_EQ(MPath::FindFirst(dir + "/missing", "*"), nullptr);
    // The calls below must all accept a null handle, so a caller can pass on a failed FindFirst
    // without a check.
    FindHandle* none = nullptr;
    EXPECT_FALSE(MPath::FindNext(none));
    EXPECT_EQ(MPath::GetFindFilename(none), "");
    EXPECT_FALSE(MPath::IsDirectory(none));
    MPath::FindEnd(none);

    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(MPath::CurrentDirectory(), cwd);
    std::filesystem::remove_all(dir);
}
} // namespace
