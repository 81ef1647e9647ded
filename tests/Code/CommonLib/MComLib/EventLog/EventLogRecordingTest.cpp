/*
 * Checks which file each recorded entry lands in and when. Logs are driven through InitRecord or
 * InitSuspend, writes, flushes and switches, and the directory is then compared with expected
 * names and bytes. Direct logs change files at a flush, on request or at a day change, and step
 * over letters already taken; memory logs hold everything until they are destroyed. Failed writes
 * and full buffers are provoked in death tests, so that the process exit stays in a child.
 */
#include "EventLogTestSupport.h"

#include <csignal>
#include <sys/resource.h>

namespace
{
// The micro line of an entry of id 1 at kStamp.
std::string Line(const std::string& payload)
{
    return "001I_O315093005123456" + payload + "\n";
}

// Files of this process may not grow past 1,000 bytes: writes beyond fail (EFBIG).
void LimitFileSize()
{
    // By default SIGXFSZ ends the process with a signal; ignored, it lets the write return an
    // error, so the log can report it and exit with code 1.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    limit.rlim_cur = 1000;
    // An unprivileged process cannot raise a lowered hard limit again, so this must be called
    // inside a death test's child and not in the test process itself.
    limit.rlim_max = 1000;
    setrlimit(RLIMIT_FSIZE, &limit);
}

void Write(MEventLog& log, const std::string& payload)
{
    log.WriteInfo(MakeEntry(1, 'I', kStamp, payload));
}
} // namespace

TEST_F(EventLogTest, FlushSwitchesFilesAtTheSizeLimit)
{
    EventLogSettings settings = Settings();
    // Four lines make 1,000,088 bytes, still under the limit of 1,048,576, so the flushes in the
    // loop keep gw.logA. The fifth line passes the limit, yet the file changes at the next flush
    // and not in WriteInfo: a file may grow beyond the limit by whatever is written between two
    // flushes.
    settings.mSizeMeg = 1;
    std::unique_ptr<MEventLog> log = MakeLog(settings);
    log->InitRecord();
    const std::string payload(250000, 'p'); // 250,022 bytes a line
    for (int i = 0; i < 4; ++i)
    {
        Write(*log, payload);
        log->Flush(EVENT_DIRECTION::IN);
    }
    EXPECT_EQ(Files(), std::vector<std::string>{"gw.logA"});
    Write(*log, payload); // 1,250,110 bytes: at least the limit
    EXPECT_EQ(Files(), std::vector<std::string>{"gw.logA"});
    log->Flush(EVENT_DIRECTION::IN_LOG_ONLY); // the direction plays no part
    Write(*log, "next");
    log->Flush(EVENT_DIRECTION::IN);
    EXPECT_EQ(ReadFileBytes(PathOf("gw.logA")).size(), 5u * 250022u);
    EXPECT_EQ(ReadFileBytes(PathOf("gw.logB")), Line("next"));
}

TEST_F(EventLogTest, SwitchesOnRequestAndAtMidnight)
{
    struct Case
    {
        bool daily;
        bool dayChange;
        const char* first;
        const char* second;
    };
    // An undated log takes the next letter for either kind of switch. A daily log takes the next
    // letter on request, but a day change moves the date on and starts again at A. The clock
    // stands still and both entries carry kStamp, so the new date comes from neither of them.
    const Case cases[] = {
        {false, false, "gw.logA", "gw.logB"},
        {false, true, "gw.logA", "gw.logB"},
        {true, false, "gw.log20240315A", "gw.log20240315B"},
        {true, true, "gw.log20240315A", "gw.log20240316A"},
    };
    for (const Case& c : cases)
    {
        // Letters left by the previous round would push this round's recording on to later names.
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directory(mDir);
        EventLogSettings settings = Settings();
        settings.mDaily = c.daily;
        settings.mBinaryId = "GW";
        std::unique_ptr<MEventLog> log = MakeLog(settings);
        log->InitRecord();
        log->WriteInfo(MakeEntry(1, 'I', kStamp, "one"));
        if (c.dayChange)
            log->ChangeDayLog();
        else
            log->ChangeLog();
        log->WriteInfo(MakeEntry(1, 'I', kStamp, "two"));
        // The log is destroyed first, so that what it still buffers is in the files when they are
        // read.
        log.reset();
        // Every file begins with the file header.
        EXPECT_EQ(ReadFileBytes(PathOf(c.first)), "QORABinEventLog 1.0 GW\n001IbO3150930051234560003one\n");
        EXPECT_EQ(ReadFileBytes(PathOf(c.second)), "QORABinEventLog 1.0 GW\n001IbO3150930051234560003two\n");
    }
}

TEST_F(EventLogTest, RecordingAfterAReplayStoppedInsideAFileNeverOverwrites)
{
    WriteFileBytes(PathOf("gw.logA"), Line("a1") + Line("a2"));
    EventLogSettings settings = Settings();
    {
        std::unique_ptr<MEventLog> log = MakeLog(settings);
        EventEntry entry;
        // One of two lines is read, so the replay still stands inside gw.logA when InitRecord is
        // called; recording must open gw.logB rather than write at that position.
        ASSERT_TRUE(log->ReadInfo(entry)); // stopped after a1, as by a replay end time
        log->InitRecord();
        Write(*log, "b");
    }
    EXPECT_EQ(ReadFileBytes(PathOf("gw.logA")), Line("a1") + Line("a2"));
    EXPECT_EQ(ReadFileBytes(PathOf("gw.logB")), Line("b"));

    // Later letters exist (a replay stopped early by its end time): they are kept, recording goes
    // on at the first free letter.
    WriteFileBytes(PathOf("gw.logC.gz"), "kept");
    {
        std::unique_ptr<MEventLog> log = MakeLog(settings);
        EventEntry entry;
        // The replay stops in gw.logA again, while B is taken by the first block and C by a .gz
        // file. The compressed name blocks its letter although this log writes plain files, so D
        // is the first free one.
        ASSERT_TRUE(log->ReadInfo(entry));
        log->InitRecord();
        Write(*log, "d");
    }
    EXPECT_EQ(ReadFileBytes(PathOf("gw.logB")), Line("b"));
    EXPECT_EQ(ReadFileBytes(PathOf("gw.logC.gz")), "kept");
    EXPECT_EQ(ReadFileBytes(PathOf("gw.logD")), Line("d"));
    // The first block found B free and logged no such record, so the single counts come from the
    // second block. The record names gw.logC without its .gz ending.
    EXPECT_EQ(mRecords.Count(ERROR_LEVEL_INFO, "gw.logB] exists: recording moves on to the next letter"), 1);
    EXPECT_EQ(mRecords.Count(ERROR_LEVEL_INFO, "gw.logC] exists: recording moves on to the next letter"), 1);
}

TEST_F(EventLogTest, SuspendAppendsToTheBaseNameEachTime)
{
    EventLogSettings settings = Settings();
    std::unique_ptr<MEventLog> log = MakeLog(settings);
    log->InitSuspend();
    Write(*log, "s1");
    log->InitSuspend();
    Write(*log, "s2");
    log.reset();
    // The second call adds its suffix to the name already changed by the first. The doubled name
    // sorts first because '-' comes before 'A'.
    EXPECT_EQ(Files(), (std::vector<std::string>{"gw.log-Suspend-SuspendA", "gw.log-SuspendA"}));
    EXPECT_EQ(ReadFileBytes(PathOf("gw.log-SuspendA")), Line("s1"));
    EXPECT_EQ(ReadFileBytes(PathOf("gw.log-Suspend-SuspendA")), Line("s2"));
    EXPECT_EQ(mRecords.Count(ERROR_LEVEL_INFO, "Log file opened [" + PathOf("gw.log-SuspendA") + "]"), 1);
}

TEST_F(EventLogTest, MemoryLogHoldsExactlyItsCapacity)
{
    EventLogSettings settings = Settings();
    settings.mRamLog = true;
    settings.mSizeMeg = 1;
    settings.mBinaryId = "X"; // a 22-byte file header
    const std::string full(9999, 'f');
    const std::string last(5928, 'l');
    // The sum is 22 + 104 * 10,025 + 5,954 = 1,048,576, exactly one megabyte. Changing a payload
    // length or the identifier breaks the fit that the checks below depend on.
    auto fill = [&](MEventLog& log)
    {
        log.InitRecord();
        for (int i = 0; i < 104; ++i) // 104 lines of 10,025 bytes
            log.WriteInfo(MakeEntry(1, 'I', kStamp, full));
        log.WriteInfo(MakeEntry(1, 'I', kStamp, last)); // 5,954 bytes: 1,048,576 in all
    };
    {
        std::unique_ptr<MEventLog> log = MakeLog(settings);
        fill(*log);
        // For a memory log a flush leaves the file empty; the content is written when the block
        // destroys the log.
        log->Flush(EVENT_DIRECTION::IN);
        EXPECT_EQ(ReadFileBytes(PathOf("gw.logA")), ""); // nothing before destruction
    }
    EXPECT_EQ(mRecords.Count(ERROR_LEVEL_INFO, "Allocating ram log buffer [1 MB]"), 1);
    const std::string bytes = ReadFileBytes(PathOf("gw.logA"));
    EXPECT_EQ(bytes.size(), 1048576u);
    EXPECT_EQ(bytes.substr(0, 22), "QORABinEventLog 1.0 X\n");
    // The last line begins 26 + 5928 bytes before the end: 25 header bytes, the payload and a line
    // feed. Its length field must read 5928.
    EXPECT_EQ(bytes.substr(bytes.size() - 26 - 5928, 25), "001IbO3150930051234565928");

    // Even an empty payload needs 26 bytes, and the filled buffer has none left.
    EVENTLOG_EXPECT_EXIT1(
        {
            std::unique_ptr<MEventLog> log = MakeLog(settings);
            fill(*log);
            log->WriteInfo(MakeEntry(1, 'I', kStamp, ""));
        },
        "Cannot write to ram log, buffer too small \\[1 MB\\]");
    // With no capacity the 22-byte file header already fails to fit, so InitRecord ends the
    // process before an entry is written.
    settings.mSizeMeg = 0;
    EVENTLOG_EXPECT_EXIT1(
        {
            std::unique_ptr<MEventLog> log = MakeLog(settings);
            log->InitRecord();
        },
        "Allocating ram log buffer \\[0 MB\\].*\n.*Cannot write to ram log, buffer too small \\[0 MB\\]");
}

TEST_F(EventLogTest, MemoryLogLandsWholeInTheFileOpenAtDestruction)
{
    // The same entries through a direct log and a memory log of two chunks, crossing the border.
    std::vector<std::string> payloads;
    for (int i = 0; i < 40; ++i)
        payloads.push_back(std::string(30000 + i * 7, static_cast<char>('a' + i % 26)));
    for (bool ram : {false, true})
    {
        EventLogSettings settings = Settings();
        settings.mFileName = PathOf(ram ? "ram.log" : "direct.log");
        settings.mRamLog = ram;
        settings.mSizeMeg = 2;
        settings.mSetAsIs = false;
        std::unique_ptr<MEventLog> log = MakeLog(settings);
        log->InitRecord();
        for (size_t i = 0; i < payloads.size(); ++i)
        {
            // Times one microsecond apart, growing lengths and changing letters make the lines
            // differ, so a lost, repeated or misplaced piece shows up when the two files are
            // compared.
            log->WriteInfo(MakeEntry(static_cast<int32_t>(i), 'I', kStamp + static_cast<int64_t>(i) * 1000,
                                     payloads[i]));
            // The 21 entries written so far are still in memory; they end up in ram.logB with the
            // rest, and ram.logA stays empty.
            if (ram && i == 20)
                log->ChangeLog(); // what was written before moves on with the buffer
        }
    }
    const std::string direct = ReadFileBytes(PathOf("direct.logA"));
    // Makes sure that the data, 1,206,340 bytes, really crosses the border at 1,048,576.
    EXPECT_GT(direct.size(), 1048576u);
    EXPECT_EQ(ReadFileBytes(PathOf("ram.logA")), "");
    EXPECT_EQ(ReadFileBytes(PathOf("ram.logB")), direct);
}

TEST_F(EventLogTest, AFailedWriteEndsTheProcessNamingFileAndLengthOnly)
{
    const std::string secret = "password=hunter2;";
    std::string payload;
    while (payload.size() < 70000)
        payload += secret;
    for (bool gzip : {false, true})
    {
        EventLogSettings settings = Settings();
        settings.mGzip = gzip;
        // The pattern wants a line feed right after the length, so no payload text can follow it
        // in the message. The 20 rounds matter for gzip: deflate shrinks data by about 1,032 to 1
        // at best, so one repetitive line could stay below 1,000 bytes, but 1,400,560 bytes
        // cannot.
        EVENTLOG_EXPECT_EXIT1(
            {
                LimitFileSize();
                std::unique_ptr<MEventLog> log = MakeLog(settings);
                log->InitRecord();
                for (int i = 0; i < 20; ++i)
                {
                    log->WriteInfo(MakeEntry(1, 'I', kStamp, payload));
                    log->Flush(EVENT_DIRECTION::IN);
                }
            },
            "\\[2\\] Cannot write to log file \\[[^]]*gw.log[A-Z]\\] Len\\[[0-9]+\\]\n");
    }
    // A short write that stays in the file class's buffer fails when the log flushes it.
    EventLogSettings settings = Settings();
    // The line has 2,022 bytes, over the limit of 1,000. If Flush returned without an error,
    // _Exit(0) would give the wrong exit code and fail the test; it also skips the destructors, so
    // an error raised there cannot pass for one raised by the flush.
    EVENTLOG_EXPECT_EXIT1(
        {
            LimitFileSize();
            std::unique_ptr<MEventLog> log = MakeLog(settings);
            log->InitRecord();
            log->WriteInfo(MakeEntry(1, 'I', kStamp, std::string(2000, 's')));
            log->Flush(EVENT_DIRECTION::IN);
            std::_Exit(0);
        },
        "Cannot write to log file \\[[^]]*gw.log[A-Z]\\] Len\\[2022\\]");
}
