#include "EventLogTestSupport.h"
#include "MTFileSuffixMultiple.h"

#include <filesystem>
#include <sys/stat.h>

namespace
{
// One micro line as recorded.
std::string Line(const char* idDirection, const char* stamp, const std::string& payload)
{
    return std::string(idDirection) + "_" + stamp + payload + "\n";
}

void WriteGz(const std::string& path, const std::string& bytes)
{
    gzFile file = gzopen(path.c_str(), "wb");
    gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size()));
    gzclose(file);
}

std::vector<std::string> ReplayHandlerLog(MEventLog& log)
{
    std::vector<std::string> payloads;
    EventEntry entry;
    while (log.ReadInfo(entry))
        payloads.emplace_back(entry.mData, entry.mSize);
    return payloads;
}
} // namespace

TEST(MTFileSuffixMultiple, LettersCarryAndGrowUpToEight)
{
    MTFileSuffixMultiple<false> suffix;
    std::vector<std::string> seen;
    for (int i = 0; i < 26 + 26 * 26 + 1; ++i)
    {
        seen.emplace_back(suffix.GetString());
        suffix.Next();
    }
    EXPECT_EQ(seen[0], "A");
    EXPECT_EQ(seen[25], "Z");
    EXPECT_EQ(seen[26], "AA");
    EXPECT_EQ(seen[27], "AB");
    EXPECT_EQ(seen[51], "AZ");
    EXPECT_EQ(seen[52], "BA");
    EXPECT_EQ(seen[26 + 26 * 26 - 1], "ZZ");
    EXPECT_EQ(seen[26 + 26 * 26], "AAA");

    MTFileSuffixMultiple<false> last;
    for (int i = 0; i < 7; ++i)
        last.Next(); // H
    EXPECT_STREQ(last.GetString(), "H");
    EXPECT_FALSE(last.IsLast());
}

TEST(MTFileSuffixMultiple, CarriesAtEveryLengthAndEightZStay)
{
    struct Case
    {
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {"AZ", "BA"},
        {"ZZZ", "AAAA"},
        {"ABZZ", "ACAA"},
        {"ZZZZZZZ", "AAAAAAAA"},
        {"ZZZZZZZY", "ZZZZZZZZ"},
        {"ZZZZZZZZ", "ZZZZZZZZ"},
    };
    for (const Case& c : cases)
    {
        MTFileSuffixMultiple<false> suffix;
        ASSERT_TRUE(suffix.Set(c.from));
        suffix.Next();
        EXPECT_STREQ(suffix.GetString(), c.to) << c.from;
        EXPECT_EQ(suffix.IsLast(), std::string(c.to) == "ZZZZZZZZ");
    }
    MTFileSuffixMultiple<false> suffix;
    EXPECT_FALSE(suffix.Set("a"));
    EXPECT_FALSE(suffix.Set("ABCDEFGHI"));
    EXPECT_STREQ(suffix.GetString(), "A");
    MTFileSuffixMultiple<true> lower;
    lower.Next();
    EXPECT_STREQ(lower.GetString(), "b");
}

// With no file to record into, the entries that follow would be lost: the process ends.
TEST_F(EventLogTest, NoFreeLetterEndsTheProcess)
{
    WriteFileBytes(PathOf("gw.logZZZZZZZY"), "");
    WriteFileBytes(PathOf("gw.logZZZZZZZZ.gz"), "");
    EventLogSettings settings = Settings();
    auto log = std::make_unique<PlainMicroLog>();
    log->Init(settings);
    log->GetFileHandler().GetSuffix().Set("ZZZZZZZY");
    EXPECT_EXIT(
        {
            MError::pPublishError = nullptr;
            MError::msStandardErrorLevel = ERROR_LEVEL_ERROR;
            log->InitRecord();
        },
        testing::ExitedWithCode(1),
        "gw.logZZZZZZZZ\\] exists and no later letter is free(.|\n)*Cannot open log file "
        "\\[.*gw.logZZZZZZZZ\\]: the entries that follow would be lost");
    EXPECT_EQ(Files().size(), 2u);
}

// A folder gone before a file switch (the size limit, midnight) ends the process, not the log.
TEST_F(EventLogTest, FolderGoneAtASwitchEndsTheProcess)
{
    EventLogSettings settings = Settings();
    auto log = std::make_unique<PlainMicroLog>();
    log->Init(settings);
    log->InitRecord();
    log->WriteInfo(MakeEntry(1, 'I', kStamp, "kept"));
    log->Flush(EVENT_DIRECTION::IN);
    std::filesystem::remove_all(mDir);
    EXPECT_EXIT(
        {
            MError::pPublishError = nullptr;
            MError::msStandardErrorLevel = ERROR_LEVEL_ERROR;
            log->ChangeLog();
        },
        testing::ExitedWithCode(1),
        "Cannot open log file \\[.*gw.logB\\]: the entries that follow would be lost");
}

TEST_F(EventLogTest, FileNamesDatedAndUndated)
{
    EventLogSettings settings = Settings();
    TEventLogFileHandler<true> dated;
    dated.Init(settings);
    EXPECT_EQ(std::string(dated.BuildFileName()), PathOf("gw.log20240315A"));
    TEventLogFileHandler<false> undated;
    undated.Init(settings);
    EXPECT_EQ(std::string(undated.BuildFileName()), PathOf("gw.logA"));
    // Size limit: 256 MiB by default and for 0, else the setting.
    EXPECT_EQ(undated.GetSizeLimit(), 268435456u);
    settings.mSizeMeg = 0;
    undated.Init(settings);
    EXPECT_EQ(undated.GetSizeLimit(), 268435456u);
    settings.mSizeMeg = 3;
    undated.Init(settings);
    EXPECT_EQ(undated.GetSizeLimit(), 3u * 1048576u);
}

TEST_F(EventLogTest, ReplayWalksTheLettersOfTheDayThenTheNextDay)
{
    WriteFileBytes(PathOf("gw.log20240315A"), Line("001I", "O315093005000001", "a"));
    WriteFileBytes(PathOf("gw.log20240315B"), Line("001I", "O315093005000002", "b"));
    WriteGz(PathOf("gw.log20240315C.gz"), Line("001I", "O315093005000003", "c"));
    WriteFileBytes(PathOf("gw.log20240316A"), Line("001T", "O316000000000004", "d"));
    WriteFileBytes(PathOf("gw.log20240317A"), Line("001I", "O317000000000005", "e"));
    WriteFileBytes(PathOf("gw.log20240318B"), Line("001I", "O318000000000006", "not reached"));
    EventLogSettings settings = Settings();
    settings.mDaily = true;
    std::unique_ptr<MEventLog> log = MakeLog(settings);
    EXPECT_EQ(ReplayHandlerLog(*log), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(mRecords.Count(ERROR_LEVEL_INFO, "Log file opened [" + PathOf("gw.log20240315C.gz") + "]"), 1);
    // Day D+2 has no letter B and D+3 no letter A: recording continues with D+2 letter B.
    log->InitRecord();
    EXPECT_TRUE(std::filesystem::exists(PathOf("gw.log20240317B")));
}

TEST_F(EventLogTest, WithoutTheNextDayRecordingOpensTheNextLetter)
{
    WriteFileBytes(PathOf("gw.log20240315A"), Line("001I", "O315093005000001", "a"));
    WriteFileBytes(PathOf("gw.log20240315B"), Line("001I", "O315093005000002", "b"));
    WriteGz(PathOf("gw.log20240315C.gz"), Line("001I", "O315093005000003", "c"));
    EventLogSettings settings = Settings();
    settings.mDaily = true;
    std::unique_ptr<MEventLog> log = MakeLog(settings);
    EXPECT_EQ(ReplayHandlerLog(*log).size(), 3u);
    log->InitRecord();
    log->WriteInfo(MakeEntry(5, 'I', kStamp, "new"));
    log->Flush(EVENT_DIRECTION::IN);
    EXPECT_EQ(ReadFileBytes(PathOf("gw.log20240315D")), Line("005I", "O315093005123456", "new"));
    struct stat info;
    ASSERT_EQ(::stat(PathOf("gw.log20240315D").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(EventLogTest, WithoutAFirstFileReplayGivesNothingAndRecordingStartsAtA)
{
    WriteFileBytes(PathOf("gw.log20240315B"), Line("001I", "O315093005000002", "b"));
    EventLogSettings settings = Settings();
    settings.mDaily = true;
    std::unique_ptr<MEventLog> log = MakeLog(settings);
    EventEntry entry;
    EXPECT_FALSE(log->ReadInfo(entry));
    EXPECT_TRUE(mRecords.mRecords.empty());
    log->InitRecord();
    EXPECT_TRUE(std::filesystem::exists(PathOf("gw.log20240315A")));
}

TEST_F(EventLogTest, NamesLongerThanAPathAreRefusedNotCut)
{
    EventLogSettings settings = Settings();
    settings.mFileName = mDir + "/" + std::string(255 - mDir.size(), 'n'); // 256 characters
    settings.mDaily = true;
    std::unique_ptr<MEventLog> log = MakeLog(settings);
    EventEntry entry;
    EXPECT_FALSE(log->ReadInfo(entry));
    // A record for each file asked for, none for each later day the replay search probes.
    EXPECT_GE(mRecords.Count(ERROR_LEVEL_ERROR, "Log file name longer than 260 characters"), 1);
    EXPECT_LE(mRecords.Count(ERROR_LEVEL_ERROR, "Log file name longer than 260 characters"), 2);
    // Recording has no file to write into: the process ends rather than drop what follows.
    EXPECT_EXIT(
        {
            MError::pPublishError = nullptr;
            MError::msStandardErrorLevel = ERROR_LEVEL_ERROR;
            log->InitRecord();
        },
        testing::ExitedWithCode(1),
        "Log file name longer than 260 characters(.|\n)*the entries that follow would be lost");
    EXPECT_TRUE(Files().empty());
    // Undated, the same base name fits with its letter.
    settings.mDaily = false;
    log = MakeLog(settings);
    log->InitRecord();
    EXPECT_EQ(Files().size(), 1u);
}

// A dated log whose start date lies days back starts recording in today's file: the days on
// which the process did not run get no file, whether replay ended on an earlier day, stopped
// inside an earlier day's file or found nothing; a replay that ended today goes on in its next
// letter. The midnight change then moves to the next day.
TEST_F(EventLogTest, DailyLogRecordsInTodaysFileWithoutFilesForMissedDays)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, std::string>> files;
        int entriesRead; // -1: the whole replay
        std::vector<std::string> expected;
    };
    const std::string a1 = Line("001I", "O315093005000001", "a1");
    const std::string a2 = Line("001I", "O315093005000002", "a2");
    const Case cases[] = {
        {"no file since the start date", {}, -1, {"gw.log20240319A"}},
        {"replay ends on an earlier day",
         {{"gw.log20240315A", a1}},
         -1,
         {"gw.log20240315A", "gw.log20240319A"}},
        {"replay stops inside an earlier day's file",
         {{"gw.log20240315A", a1 + a2}},
         1,
         {"gw.log20240315A", "gw.log20240319A"}},
        {"replay ends today", {{"gw.log20240319A", a1}}, -1, {"gw.log20240319A", "gw.log20240319B"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directory(mDir);
        for (const auto& [name, bytes] : c.files)
            WriteFileBytes(PathOf(name), bytes);
        HoldClockAt(UtcNs(2024, 3, 19, 10, 0, 0));
        EventLogSettings settings = Settings(); // starts on 15 March
        settings.mDaily = true;
        std::unique_ptr<MEventLog> log = MakeLog(settings);
        EventEntry entry;
        for (int read = 0; c.entriesRead < 0 || read < c.entriesRead; ++read)
            if (!log->ReadInfo(entry))
                break;
        log->InitRecord();
        log->WriteInfo(MakeEntry(2, 'I', kStamp, "live"));
        log->Flush(EVENT_DIRECTION::IN);
        EXPECT_EQ(Files(), c.expected);
        EXPECT_EQ(ReadFileBytes(PathOf(c.expected.back())), Line("002I", "O315093005123456", "live"));

        HoldClockAt(UtcNs(2024, 3, 20, 0, 0, 0));
        log->ChangeDayLog();
        EXPECT_TRUE(std::filesystem::exists(PathOf("gw.log20240320A")));
        // A midnight change that comes days late goes to today, not to the day after.
        HoldClockAt(UtcNs(2024, 3, 23, 0, 0, 5));
        log->ChangeDayLog();
        EXPECT_TRUE(std::filesystem::exists(PathOf("gw.log20240323A")));
        EXPECT_FALSE(std::filesystem::exists(PathOf("gw.log20240321A")));
    }
}

// Replay goes on over days that have no file, from a start day without one too, up to today.
TEST_F(EventLogTest, DailyReplaySkipsDaysWithoutFiles)
{
    WriteFileBytes(PathOf("gw.log20240315A"), Line("001I", "O315093005000001", "a"));
    WriteFileBytes(PathOf("gw.log20240317A"), Line("001I", "O317093005000002", "b"));
    WriteGz(PathOf("gw.log20240317B.gz"), Line("001I", "O317093005000003", "c"));
    WriteFileBytes(PathOf("gw.log20240320A"), Line("001I", "O320093005000004", "d"));
    HoldClockAt(UtcNs(2024, 3, 20, 12, 0, 0));
    EventLogSettings settings = Settings();
    settings.mDaily = true;
    settings.mStartDate.SetValue(UtcNs(2024, 3, 14, 8, 0, 0));
    std::unique_ptr<MEventLog> log = MakeLog(settings);
    EXPECT_EQ(ReplayHandlerLog(*log), (std::vector<std::string>{"a", "b", "c", "d"}));
    log->InitRecord();
    EXPECT_TRUE(std::filesystem::exists(PathOf("gw.log20240320B")));
    EXPECT_EQ(Files().size(), 5u);
}
