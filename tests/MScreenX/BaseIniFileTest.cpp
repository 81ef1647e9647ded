#include "BaseIniFile.h"
#include "InChildProcess.h"
#include "MemIniFile.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::vector<std::string> Texts(const std::vector<KeyData>& items)
{
    std::vector<std::string> result;
    for (const KeyData& item : items)
        result.push_back(item.Key);
    return result;
}

std::vector<std::string> Pairs(const std::vector<Key1ValueData>& items)
{
    std::vector<std::string> result;
    for (const Key1ValueData& item : items)
        result.push_back(item.Key + "=" + item.Value);
    return result;
}

// An ini on a file holding one section S with the given key lines.
struct IniWith
{
    TempDir dir;
    std::string path = dir / "t.ini";
    explicit IniWith(const std::string& lines) { WriteFile(path, "[S]\n" + lines); }
};
} // namespace

TEST(BaseIniFile, WritesBackOnlyWhenChangedAndNamed)
{
    TempDir dir;
    const std::string path = dir / "a.ini";
    WriteFile(path, "[VelmoraConfig]\r\nHostNameList=h1,h2\r\n");
    struct stat before
    {
    };
    ::stat(path.c_str(), &before);
    {
        BaseIniFile ini(path);
        EXPECT_EQ(ini.GetKeyValue("VelmoraConfig", "HostNameList", ""), "h1,h2");
        EXPECT_FALSE(ini.IsChanged());
    }
    struct stat after
    {
    };
    ::stat(path.c_str(), &after);
    EXPECT_EQ(ReadFile(path), "[VelmoraConfig]\r\nHostNameList=h1,h2\r\n"); // untouched, CRLF kept
    EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
    EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
    {
        BaseIniFile ini(path);
        ini.SetKeyValue("VelmoraConfig", "LoggingDir", "/var/log/velmora");
    }
    EXPECT_EQ(ReadFile(path), "[VelmoraConfig]\nHostNameList=h1,h2\nLoggingDir=/var/log/velmora\n");
    {
        BaseIniFile unnamed("");
        unnamed.SetKeyValue("S", "k", "v");
        EXPECT_TRUE(unnamed.IsChanged());
    } // nothing to write, nothing written
}

TEST(BaseIniFile, FailedWriteBackIsRecordedAndTheProcessGoesOn)
{
    RecordCollector records;
    {
        BaseIniFile ini("/nonexistent-dir/velmora/a.ini");
        ini.SetKeyValue("S", "k", "v");
    }
    ASSERT_EQ(records.Records().size(), 1u);
    EXPECT_EQ(records.Records()[0].first, ERROR_LEVEL_ERROR);
    EXPECT_NE(records.Records()[0].second.find("/nonexistent-dir/velmora/a.ini"), std::string::npos);
}

// A file too large to read is named in a record and left as it is, changed or not.
TEST(BaseIniFile, FileTooLargeIsRecordedAndKept)
{
    TempDir dir;
    const std::string path = dir / "huge.ini";
    WriteFile(path, "[S]\nk=1\n");
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(MemIniFile::kMaxFileSize) + 1), 0);
    RecordCollector records;
    {
        BaseIniFile ini(path);
        EXPECT_EQ(ini.GetKeyValue("S", "k", "?"), "?");
        ini.SetKeyValue("S", "k", "2");
        EXPECT_FALSE(ini.Flush());
    } // the change is still pending: the destructor tries again and fails the same way
    ASSERT_EQ(records.Records().size(), 2u);
    EXPECT_EQ(records.Records()[0].second.find("The ini file " + path + " is larger than 16 MiB"), 0u)
        << records.Records()[0].second;
    EXPECT_EQ(records.Records()[1].second.find("Cannot write the ini file " + path), 0u)
        << records.Records()[1].second;
    EXPECT_EQ(std::filesystem::file_size(path), MemIniFile::kMaxFileSize + 1);
}

// A write-back that would pass the size the reader accepts is refused with a record naming the
// file, which keeps its content; the change stays pending.
TEST(BaseIniFile, WriteBackPastTheReadLimitIsRefusedAndRecorded)
{
    TempDir dir;
    const std::string path = dir / "user.ini";
    const std::string text =
        "[ReportConfigU1]\nLastSequence=5\n[Big]\nk=" + std::string(MemIniFile::kMaxFileSize - 100, 'v') +
        "\n";
    WriteFile(path, text);
    RecordCollector records;
    {
        BaseIniFile ini(path);
        ini.WriteInteger("ReportConfigU1", "LastSequence", 6);
        ini.SetKeyValue("Grown", "k", std::string(100, 'w'));
        EXPECT_FALSE(ini.Flush());
        EXPECT_TRUE(ini.IsChanged());
        ASSERT_EQ(records.Records().size(), 1u);
        EXPECT_EQ(records.Records()[0].first, ERROR_LEVEL_ERROR);
        EXPECT_EQ(records.Records()[0].second.find("The ini file " + path + " would be larger than 16 MiB"),
                  0u)
            << records.Records()[0].second;
        EXPECT_TRUE(ReadFile(path) == text); // not EXPECT_EQ: no 16 MiB in a failure message

        // Made small enough again, it is written when the object ends.
        ini.RemoveChildSection("Big");
    }
    EXPECT_EQ(records.Records().size(), 1u);
    EXPECT_EQ(ReadFile(path),
              "[ReportConfigU1]\nLastSequence=6\n\n[Grown]\nk=" + std::string(100, 'w') + "\n");
}

// A write that failed keeps the changes pending: a later Flush or the end of the object
// writes them once the file can be written again.
TEST(BaseIniFile, FailedFlushKeepsTheChangesPending)
{
    TempDir dir;
    const std::string folder = dir / "ini";
    const std::string moved = dir / "away";
    const std::string path = folder + "/user.ini";
    for (const bool flushAgain : {true, false})
    {
        SCOPED_TRACE(flushAgain);
        std::filesystem::create_directory(folder);
        WriteFile(path, "[ReportConfigU1]\nLastSequence=5\n");
        RecordCollector records;
        {
            BaseIniFile ini(path);
            ini.WriteInteger("ReportConfigU1", "LastSequence", 6);
            std::filesystem::rename(folder, moved); // the file's folder is gone: no write
            EXPECT_FALSE(ini.Flush());
            EXPECT_TRUE(ini.IsChanged());
            EXPECT_EQ(records.Records().size(), 1u);
            std::filesystem::rename(moved, folder);
            if (flushAgain)
            {
                EXPECT_TRUE(ini.Flush());
                EXPECT_FALSE(ini.IsChanged());
                EXPECT_EQ(ReadFile(path), "[ReportConfigU1]\nLastSequence=6\n");
                WriteFile(path, "[ReportConfigU1]\nLastSequence=7\n");
            }
        } // written by the destructor only when still pending
        EXPECT_EQ(records.Records().size(), 1u);
        EXPECT_EQ(ReadFile(path),
                  flushAgain ? "[ReportConfigU1]\nLastSequence=7\n" : "[ReportConfigU1]\nLastSequence=6\n");
        std::filesystem::remove_all(folder);
    }
}

// One failure, one record: a Flush that failed and the end of the object that fails the same
// way again record it once; a change in between makes a new failure.
TEST(BaseIniFile, AFailedWriteBackIsRecordedOnce)
{
    const std::string path = "/nonexistent-dir/velmora/once.ini";
    for (const bool changedBetween : {false, true})
    {
        SCOPED_TRACE(changedBetween);
        RecordCollector records;
        {
            BaseIniFile ini(path);
            ini.SetKeyValue("S", "k", "1");
            EXPECT_FALSE(ini.Flush());
            EXPECT_FALSE(ini.Flush());
            if (changedBetween)
                ini.SetKeyValue("S", "k", "2");
        }
        ASSERT_EQ(records.Records().size(), changedBetween ? 2u : 1u);
        for (const auto& record : records.Records())
        {
            EXPECT_EQ(record.first, ERROR_LEVEL_ERROR);
            EXPECT_EQ(record.second.find("Cannot write the ini file " + path + ": No such file or directory"),
                      0u)
                << record.second;
        }
    }
}

// A file that is not a regular file (here a link to a FIFO) or that the user may not write
// (read-only, as the user's way to freeze settings) is left as it is: the write-back fails with
// a record naming the file and its reason, once, and the changes stay pending.
TEST(BaseIniFile, AWriteBackTheUserCouldNotDoIsRefusedAndRecorded)
{
    TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0666), 0);
    const std::string link = dir / "linked.ini";
    ASSERT_EQ(::symlink("fifo", link.c_str()), 0);
    const std::string frozen = dir / "frozen.ini";
    WriteFile(frozen, "[S]\nk=1\n");
    const bool root = ::geteuid() == 0;
    constexpr uid_t kUser = 65533;
    if (root)
    {
        ASSERT_EQ(::chown(frozen.c_str(), kUser, kUser), 0);
    }
    ASSERT_EQ(::chmod(frozen.c_str(), 0444), 0);
    const struct
    {
        std::string path;
        uid_t user;
        std::vector<std::string> records;
    } cases[] = {
        {link,
         0,
         {"The ini file " + link +
              " is not a regular file (a device, a FIFO or a folder): it is not read and not "
              "written",
          "The ini file " + link +
              " is not a regular file (a device, a FIFO or a folder): its changes are not "
              "written and it is left as it is"}},
        {frozen, root ? kUser : ::geteuid(), {"Cannot write the ini file " + frozen + ": Permission denied"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        // 0: as expected; 1: written; 2: not pending; 3: other records; -1: blocked.
        const int result = InChild(
            [&]
            {
                RecordCollector records;
                {
                    BaseIniFile ini(c.path);
                    ini.SetKeyValue("S", "k", "2");
                    if (ini.Flush())
                        return 1;
                    if (!ini.IsChanged())
                        return 2;
                }
                std::vector<std::string> texts;
                for (const auto& record : records.Records())
                    texts.push_back(record.first == ERROR_LEVEL_ERROR ? record.second : "(not an error)");
                return texts == c.records ? 0 : 3;
            },
            root ? c.user : 0);
        EXPECT_EQ(result, 0);
    }
    EXPECT_EQ(ReadFile(frozen), "[S]\nk=1\n");
    struct stat info
    {
    };
    ASSERT_EQ(::lstat((dir / "fifo").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
}

// A file that another program keeps locked (here one written in place, having a second hard
// link) is given up after a short wait with a record that says so; the changes stay pending and
// are written by a later Flush once the lock is gone.
TEST(BaseIniFile, ALockedFileIsRecordedAndItsChangesStayPending)
{
    TempDir dir;
    const std::string path = dir / "user.ini";
    WriteFile(path, "[S]\nk=1\n");
    ASSERT_EQ(::link(path.c_str(), (dir / "second.ini").c_str()), 0);
    // 0: as expected; 1: written while locked; 2: not pending; 3: other records; 4: not written
    // later; -1: blocked.
    const int result = InChild(
        [&]
        {
            // Read before the other program locks it.
            BaseIniFile ini(path);
            const int holder = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (holder < 0 || ::flock(holder, LOCK_EX) != 0)
                return 5;
            RecordCollector records;
            ini.SetKeyValue("S", "k", "2");
            if (ini.Flush())
                return 1;
            if (!ini.IsChanged() || ReadFile(path) != "[S]\nk=1\n")
                return 2;
            const std::string expected = "The ini file " + path +
                                         " stayed locked by another program for 2000 ms: its changes are not "
                                         "written and it is left as it is";
            if (records.Records().size() != 1 || records.Records()[0].first != ERROR_LEVEL_ERROR ||
                records.Records()[0].second != expected)
                return 3;
            ::close(holder);
            return ini.Flush() && !ini.IsChanged() && ReadFile(path) == "[S]\nk=2\n" ? 0 : 4;
        });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(dir / "second.ini"), "[S]\nk=2\n");
}

// An ini read while another program keeps the file locked past the wait is an unreadable ini: it
// is recorded as one, with the reason, and its changes are never written over the file.
TEST(BaseIniFile, AnIniReadWhileLockedIsRecordedAndNeverWritten)
{
    TempDir dir;
    const std::string path = dir / "user.ini";
    WriteFile(path, "[S]\nk=1\n");
    // 0: as expected; 1: read; 2: other records; 3: written; -1: blocked.
    const int result = InChild(
        [&]
        {
            const int holder = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (holder < 0 || ::flock(holder, LOCK_EX) != 0)
                return 5;
            RecordCollector records;
            {
                BaseIniFile ini(path);
                if (ini.SectionExists("S"))
                    return 1;
                const std::string expected =
                    "Cannot read the ini file " + path + ": locked by another program";
                if (records.Records().size() != 1 || records.Records()[0].first != ERROR_LEVEL_ERROR ||
                    records.Records()[0].second != expected)
                    return 2;
                ::close(holder);
                ini.SetKeyValue("T", "k", "2");
                if (ini.Flush())
                    return 3;
            }
            return ReadFile(path) == "[S]\nk=1\n" ? 0 : 3;
        });
    EXPECT_EQ(result, 0);
}

// A value holding a line break (a file name may hold one) would read back cut, with sections and
// keys that nobody wrote: it is refused with a record, and the key keeps its value.
TEST(BaseIniFile, LineBreaksAreRefusedAndRecorded)
{
    TempDir dir;
    const std::string path = dir / "user.ini";
    WriteFile(path, "[VelmoraConfig]\nDefaultWorkspace=/home/u/Main.wrk\nClearingType=A(255);\n");
    RecordCollector records;
    {
        BaseIniFile ini(path);
        ini.SetKeyValue("VelmoraConfig", "DefaultWorkspace", "/home/u/x\n[VelmoraConfig]\nHostNameList=evil");
        ini.SetKeyValue("VelmoraConfig", "ExportToCSVDir", "/home/u/csv\r");
        ini.WriteInteger("VelmoraConfig", "Key\nHostNameList", 1);
        ini.SetASVData({"a", "b\nc"}, "S", "List", "ListCount");
        EXPECT_EQ(ini.GetKeyValue("VelmoraConfig", "DefaultWorkspace", ""), "/home/u/Main.wrk");
        EXPECT_FALSE(ini.IsChanged());
        ini.SetKeyValue("VelmoraConfig", "ClearingType", "B(0);");
    }
    EXPECT_EQ(ReadFile(path), "[VelmoraConfig]\nDefaultWorkspace=/home/u/Main.wrk\nClearingType=B(0);\n");
    ASSERT_EQ(records.Records().size(), 4u);
    for (const auto& record : records.Records())
        EXPECT_EQ(record.first, ERROR_LEVEL_ERROR);
    EXPECT_EQ(records.Records()[0].second,
              "Ini key DefaultWorkspace of section VelmoraConfig is not written to " + path +
                  ": a line break in a name or a value would not read back as written");
    EXPECT_EQ(records.Records()[2].second.find("Ini key Key\\nHostNameList of section VelmoraConfig"), 0u)
        << records.Records()[2].second;
    EXPECT_EQ(records.Records()[3].second.find("Ini key List of section S"), 0u)
        << records.Records()[3].second;
}

TEST(BaseIniFile, KeyValuesDefaultsAndCounts)
{
    IniWith file("Empty=\nCount0=0\nCount5=5\nBad=x\nFlag=2\nOff=0\n");
    BaseIniFile ini(file.path);
    EXPECT_EQ(ini.GetKeyValue("S", "Empty", "dflt"), "");
    EXPECT_EQ(ini.GetKeyValue("S", "Absent", "dflt"), "dflt");
    EXPECT_EQ(ini.GetConfigLineCount("S", "Absent"), 20);
    EXPECT_EQ(ini.GetConfigLineCount("S", "Empty"), 20);
    EXPECT_EQ(ini.GetConfigLineCount("S", "Count0"), 0);
    EXPECT_EQ(ini.GetConfigLineCount("S", "Count5"), 5);
    EXPECT_TRUE(ini.GetBoolData("S", "Flag"));
    EXPECT_FALSE(ini.GetBoolData("S", "Off"));
    EXPECT_FALSE(ini.GetBoolData("S", "Absent"));
    {
        // Not a number: a warning, and the reading goes on as for an absent key.
        RecordCollector records;
        EXPECT_EQ(ini.GetConfigLineCount("S", "Bad"), 20);
        EXPECT_FALSE(ini.GetBoolData("S", "Bad"));
        EXPECT_EQ(records.Records().size(), 2u);
    }
    EXPECT_EQ(ini.ReadInteger("S", "Bad", 9), 9);
    EXPECT_FALSE(ini.IsChanged());
}

TEST(BaseIniFile, KeyDataSplitsAtTheSeparator)
{
    struct Case
    {
        std::string value;
        std::string separator;
        std::vector<std::string> items;
    } cases[] = {
        {"a;b;c;", ";", {"a", "b", "c"}},  {"a;b", ";", {"a", "b"}}, {"a;;b;", ";", {"a", "", "b"}},
        {"h1,,h3", ",", {"h1", "", "h3"}}, {"one,", ",", {"one"}},   {"", ",", {}},
        {"a);b);", ");", {"a", "b"}},      {"a;b", "", {"a;b"}},
    };
    for (const Case& c : cases)
    {
        IniWith file("K=" + c.value + "\n");
        BaseIniFile ini(file.path);
        std::vector<KeyData> items{KeyData("stale")};
        ini.GetKeyData("S", "K", c.separator, items);
        EXPECT_EQ(Texts(items), c.items) << c.value;
    }
    BaseIniFile none("");
    std::vector<KeyData> items{KeyData("stale")};
    none.GetKeyData("S", "Absent", ",", items);
    EXPECT_TRUE(items.empty());
}

TEST(BaseIniFile, NameValueItemsStopAtTheFirstBrokenItem)
{
    struct Case
    {
        std::string value;
        std::vector<std::string> items;
    } cases[] = {
        {"Firm(1);Status(0);", {"Firm=1", "Status=0"}},
        {"a(1);b(2)", {"a=1"}},                      // the last item lacks its separator
        {"a(1;x);b(2);", {"a=1;x", "x);b=", "b=2"}}, // a separator inside the value cuts the rest
        {"", {}},
    };
    for (const Case& c : cases)
    {
        IniWith file("K=" + c.value + "\n");
        BaseIniFile ini(file.path);
        std::vector<Key1ValueData> items;
        ini.GetKey1ValueData("S", "K", ";", "(", ")", items);
        EXPECT_EQ(Pairs(items), c.items) << c.value;
    }
    IniWith file("K=Status(65535,255);Flag(1,2,3);Bad(7);After(1,1);\n");
    BaseIniFile ini(file.path);
    std::vector<Key2ValueData> items;
    ini.GetKey2ValueData("S", "K", ";", ",", "(", ")", items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Key, "Status");
    EXPECT_EQ(items[0].Value, "65535");
    EXPECT_EQ(items[0].Value2, "255");
    EXPECT_EQ(items[1].Value, "1");
    EXPECT_EQ(items[1].Value2, "2,3");
}

// Lists of 300,000 items in one key are read in time linear in their length (taking each
// item off the front of the rest takes hours); a broken list whose items would overlap over and
// over stops with a record once it has given twice its length in text.
TEST(BaseIniFile, LongListsAreReadInLinearTime)
{
    constexpr int kItems = 300000;
    std::string names;
    std::string pairs;
    std::string rows;
    for (int i = 0; i < kItems; ++i)
    {
        const std::string n = std::to_string(i);
        names += "C" + n + "(1);";
        pairs += "C" + n + "(" + n + ",1);";
        rows += "(" + n + ",x);";
    }
    IniWith file("Sort=" + names + "\nPairs=" + pairs + "\nRows=" + rows +
                 "\nBroken=" + std::string(100000, ';') + "(x)\n");
    BaseIniFile ini(file.path);
    RecordCollector records;

    std::vector<Key1ValueData> sort;
    ini.GetKey1ValueData("S", "Sort", ";", "(", ")", sort);
    ASSERT_EQ(sort.size(), static_cast<std::size_t>(kItems));
    EXPECT_EQ(sort.back().Key + "=" + sort.back().Value, "C299999=1");
    std::vector<Key2ValueData> two;
    ini.GetKey2ValueData("S", "Pairs", ";", ",", "(", ")", two);
    ASSERT_EQ(two.size(), static_cast<std::size_t>(kItems));
    EXPECT_EQ(two[123456].Value + "," + two[123456].Value2, "123456,1");
    std::vector<std::vector<std::string>> table;
    ini.GetVectorData("S", "Rows", ";", ",", "(", ")", table, 2);
    ASSERT_EQ(table.size(), static_cast<std::size_t>(kItems));
    EXPECT_EQ(table.back(), (std::vector<std::string>{"299999", "x"}));
    EXPECT_TRUE(records.Records().empty());

    ini.GetKey1ValueData("S", "Broken", ";", "(", ")", sort);
    EXPECT_EQ(sort.size(), 2u); // names of 100,000 and 99,999 characters, then the budget is spent
    ASSERT_EQ(records.Records().size(), 1u);
    EXPECT_EQ(records.Records()[0].second,
              "Ini list of 100003 characters repeats its text: read up to here only");
}

TEST(BaseIniFile, VectorDataKeepsRowsOfTheAskedWidth)
{
    IniWith file("K=(a,b,c);(d,e);(f,g,h);\n");
    BaseIniFile ini(file.path);
    std::vector<std::vector<std::string>> rows{{"stale"}};
    ini.GetVectorData("S", "K", ";", ",", "(", ")", rows, 3);
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"a", "b", "c"}, {"f", "g", "h"}}));
    ini.GetVectorData("S", "K", ";", ",", "(", ")", rows, 2);
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"d", "e"}}));
}

TEST(BaseIniFile, ListsContinueInNumberedKeysCountedByTheCountKey)
{
    TempDir dir;
    const std::string path = dir / "w.ini";
    std::vector<std::string> items;
    for (int i = 0; i < 300; ++i)
        items.push_back("Column" + std::to_string(i) + "(" + std::to_string(i % 7) + ")");
    {
        BaseIniFile ini(path);
        ini.SetASVData(items, "Win", "Sort", "SortCount");
        ini.SetASVData({}, "Win", "Empty", "EmptyCount");
    }
    BaseIniFile ini(path);
    const int count = ini.GetConfigLineCount("Win", "SortCount");
    EXPECT_GT(count, 2);
    std::vector<std::string> lines;
    ini.GetSectionValues("Win", lines);
    for (const std::string& line : lines)
        EXPECT_LE(line.size(), 1024u) << line;
    for (int i = 1; i < count; ++i)
        EXPECT_NE(ini.GetKeyValue("Win", "Sort" + std::to_string(i), "?"), "?");
    EXPECT_EQ(ini.GetKeyValue("Win", "Sort" + std::to_string(count), "?"), "?");
    std::vector<std::string> back{"stale"};
    ini.GetASVData(back, "Win", "Sort", "SortCount");
    EXPECT_EQ(back, items);

    EXPECT_EQ(ini.GetKeyValue("Win", "Empty", "?"), "");
    EXPECT_EQ(ini.GetKeyValue("Win", "EmptyCount", "?"), "1");
    ini.GetASVData(back, "Win", "Empty", "EmptyCount");
    EXPECT_TRUE(back.empty());
}

TEST(BaseIniFile, ListCountsAreBoundedByTheKeysPresent)
{
    const struct
    {
        const char* lines;
        int count;
        std::vector<std::string> items;
        size_t warnings;
    } cases[] = {
        {"L=a;\nL1=b;\nLCount=2147483647\n", 2, {"a", "b"}, 1},
        {"L=a;\nL1=b;\nLCount=100000\n", 2, {"a", "b"}, 1},
        {"L=a;\nl7=z;\nL07=x;\nL1x=y;\nLCount=9\n", 8, {"a", "z"}, 1},
        {"L1=b;\nLCount=2\n", 2, {"b"}, 0},
        {"L=a;\nL1=b;\nL2=c;\nLCount=2\n", 2, {"a", "b"}, 0},
        {"L=a;\nL1=b;\n", 2, {"a", "b"}, 0}, // absent count: 20, bounded without a record
        {"Other=1\n", 0, {}, 0},
    };
    for (const auto& c : cases)
    {
        IniWith file(c.lines);
        BaseIniFile ini(file.path);
        RecordCollector records;
        EXPECT_EQ(ini.GetListKeyCount("S", "L", "LCount"), c.count) << c.lines;
        std::vector<std::string> items;
        ini.GetASVData(items, "S", "L", "LCount");
        EXPECT_EQ(items, c.items) << c.lines;
        EXPECT_EQ(records.Records().size(), 2 * c.warnings) << c.lines;
    }
}

TEST(BaseIniFile, ListFillsAKeyLineToExactly1024Characters)
{
    // "K=" and items of 10 characters with ";": 102 items fill 2 + 1122 > 1024, so the line
    // breaks after 92 items (2 + 92 * 11 = 1014), the 93rd would give 1025.
    std::vector<std::string> items(93, std::string(10, 'x'));
    BaseIniFile ini("");
    ini.SetASVData(items, "S", "K", "KCount");
    EXPECT_EQ(ini.GetKeyValue("S", "K", "").size(), 92u * 11);
    EXPECT_EQ(ini.GetKeyValue("S", "K1", ""), std::string(10, 'x') + ";");
    EXPECT_EQ(ini.GetKeyValue("S", "KCount", ""), "2");
    // An item that alone passes the limit goes whole into a key of its own.
    ini.SetASVData({std::string(2000, 'y'), "z"}, "S", "L", "LCount");
    EXPECT_EQ(ini.GetKeyValue("S", "L", "?"), "");
    EXPECT_EQ(ini.GetKeyValue("S", "L1", "").size(), 2001u);
    EXPECT_EQ(ini.GetKeyValue("S", "L2", ""), "z;");
    EXPECT_EQ(ini.GetKeyValue("S", "LCount", ""), "3");
}

TEST(BaseIniFile, SectionsAndKeysAreListedRemovedAndReset)
{
    TempDir dir;
    const std::string path = dir / "s.ini";
    WriteFile(path, "[A]\nx=1\ny=2\n[B]\nz=3\n");
    BaseIniFile ini(path);
    std::vector<std::string> list;
    ini.GetAllSections(list);
    EXPECT_EQ(list, (std::vector<std::string>{"A", "B"}));
    ini.GetSection("A", list);
    EXPECT_EQ(list, (std::vector<std::string>{"x", "y"}));
    ini.DeleteKey("A", "x");
    ini.RemoveChildSection("B");
    EXPECT_TRUE(ini.IsChanged());
    EXPECT_FALSE(ini.SectionExists("B"));
    ini.GetSectionValues("A", list);
    EXPECT_EQ(list, (std::vector<std::string>{"y=2"}));
    ini.Reset();
    EXPECT_EQ(ReadFile(path), "");
    EXPECT_TRUE(ini.SectionExists("A")); // the copy in memory stays
    // and is written whole into the emptied file.
    EXPECT_TRUE(ini.Flush());
    EXPECT_EQ(ReadFile(path), "[A]\ny=2\n");
}

TEST(BaseIniFile, NewSectionNamesComeFromTheLocalDateAndTime)
{
    BaseIniFile ini("");
    const std::string name = ini.GetNewSectionName();
    // Year (4 digits), then at least one digit for each of month, day, hour, minute, second, ms.
    ASSERT_GE(name.size(), 10u);
    EXPECT_EQ(name.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(ini.GetNewSectionName("Window").rfind("Window2", 0), 0u);
}
