/*
 * Checks how recorded files are read back, mostly from bytes laid down by hand. ReadInfo hands out
 * input and technical entries one by one and goes on to the next letter by itself; ReplayAll
 * collects the payloads until it returns false. Micro lines end at a line feed, while binary lines
 * follow their length field. Damaged binary files must end the process, and the last tests cover
 * pipes, gzip files and lines that cross a read buffer.
 */
#include "EventLogTestSupport.h"
#include "MEventLogBinaryFileLineSplitter.h"

namespace
{
const char kHeaderX[] = "QORABinEventLog 1.0 X\n";

// Payloads are copied by pointer and size, so zero bytes and line feeds inside them are kept.
std::vector<std::string> ReplayAll(MEventLog& log)
{
    std::vector<std::string> payloads;
    EventEntry entry;
    while (log.ReadInfo(entry))
        payloads.emplace_back(entry.mData, entry.mSize);
    return payloads;
}
} // namespace

TEST_F(EventLogTest, ReplaySkipsShortLinesAndOtherDirectionsButCountsThem)
{
    // Of these eight lines three are returned: 02A, 003 and 004. The others are too short or have
    // the direction O, P or J.
    WriteFileBytes(PathOf("gw.logA"), "short\n"
                                      "001O_O315093005123456out\n"
                                      "001P_O315093005123456outlog\n"
                                      "FFEJ_O315093005123456version\n"
                                      "02AI_O315093005123456\n"
                                      "\n"
                                      "003T_                tech\r\n"
                                      "004I_O315093005123456ab\\\n");
    EventLogSettings settings = Settings();
    settings.mSetAsIs = false;
    PlainMicroLog log;
    log.Init(settings);
    EventEntry entry;
    ASSERT_TRUE(log.ReadInfo(entry));
    EXPECT_EQ(entry.mId, 0x2A);
    EXPECT_EQ(entry.mSize, 0u); // a line of exactly the header
    EXPECT_EQ(entry.mTime.mValue, kStamp);
    EXPECT_EQ(log.GetReplayLineCount(), 5u);
    ASSERT_TRUE(log.ReadInfo(entry));
    EXPECT_EQ(entry.mDirection, EVENT_DIRECTION::TECHNIC);
    EXPECT_EQ(entry.mTime.mValue, 0); // a blank stamp
    EXPECT_EQ(std::string(entry.mData, entry.mSize), "tech");
    EXPECT_EQ(log.GetReplayLineCount(), 7u);
    ASSERT_TRUE(log.ReadInfo(entry));
    EXPECT_EQ(std::string(entry.mData, entry.mSize), "ab\\"); // a lone final backslash
    EXPECT_FALSE(log.ReadInfo(entry));
    EXPECT_EQ(log.GetReplayLineCount(), 0u);
}

TEST_F(EventLogTest, BinaryLinesFollowTheirLengthField)
{
    // Both line feeds lie within the 12 counted bytes, so a reader that split at line feeds would
    // cut this payload short.
    const std::string twelve("0123\n5678\x1A\xFF\n", 12);
    WriteFileBytes(PathOf("gw.logA"), std::string(kHeaderX) + "001IbO315093005123456" + "0012" + twelve +
                                          "\n" + "002Ib                 0.9\n" + // "." ends the number: 0
                                          "003IbO3150930051234560");             // under 26 bytes: not a line
    EventLogSettings settings = Settings();
    settings.mBinaryId = "X";
    std::unique_ptr<MEventLog> log = MakeLog(settings);
    EXPECT_EQ(ReplayAll(*log), (std::vector<std::string>{twelve, ""}));

    // The four characters are read as decimal digits, where a blank or a letter counts as 0 and
    // still shifts the number: "12  " gives 1200 and "1x2y" gives 1020. A dot ends the number, so
    // "1.99" gives 1.
    const struct
    {
        const char* field;
        uint64_t value;
    } fields[] = {{"0012", 12}, {"  12", 12}, {"12  ", 1200}, {"1.99", 1},
                  {"    ", 0},  {"00.5", 0},  {"9999", 9999}, {"1x2y", 1020}};
    for (const auto& f : fields)
        EXPECT_EQ(MEventLogBinaryFileLineSplitter::ReadLength(f.field), f.value) << f.field;
}

TEST_F(EventLogTest, DamagedBinaryLogsEndTheProcess)
{
    EventLogSettings settings = Settings();
    settings.mBinaryId = "X";
    const struct
    {
        std::string bytes;
        const char* binaryId;
        const char* message;
    } cases[] = {
        {std::string(kHeaderX) + "001IbO3150930051234560012" + "0123456789abc\n", "X",
         "LineFeed missing after data \\(data length could be wrong\\)"},
        {std::string(kHeaderX) + "001I_O3150930051234560012" + "0123456789ab\n", "X",
         "Line does not contain a binary log format identifier"},
        {std::string(kHeaderX) + "001IbO3150930051234560000\n", "Y",
         "gw.logA\\] header mismatch Expected \\[QORABinEventLog 1.0 Y.\\] Read \\[QORABinEventLog 1.0 "
         "X.\\]"},
        {"QORABin", "X", "header mismatch Expected \\[QORABinEventLog 1.0 X.\\] Read \\[QORABin\\]"},
        {"", "X", "Unable to read \\[22\\] bytes to validate log file header \\[.*gw.logA\\]"},
    };
    for (const auto& c : cases)
    {
        WriteFileBytes(PathOf("gw.logA"), c.bytes);
        settings.mBinaryId = c.binaryId;
        // A file shorter than the 22-byte header is reported as a mismatch with the bytes it
        // holds, here QORABin; the failure to read is reported for the empty file.
        EVENTLOG_EXPECT_EXIT1(
            {
                std::unique_ptr<MEventLog> log = MakeLog(settings);
                EventEntry entry;
                log->ReadInfo(entry);
            },
            c.message);
    }
}

TEST_F(EventLogTest, ReplayThroughAPipeCommandWithAnAwkwardPath)
{
    // The apostrophe and the blanks would split or break a shell command if the path were inserted
    // as it is.
    const std::string dir = PathOf("it's a dir");
    std::filesystem::create_directory(dir);
    EventLogSettings settings = Settings();
    settings.mFileName = dir + "/gw.log";
    // The binary form is needed here: its length field lets the payload hold a line feed and a
    // zero byte.
    settings.mBinaryId = "P";
    {
        std::unique_ptr<MEventLog> log = MakeLog(settings);
        log->InitRecord();
        log->WriteInfo(MakeEntry(1, 'I', kStamp, std::string("piped\n\0", 7)));
    }
    // The command sees the path as one quoted word.
    settings.mPipe = "cat %FILE%";
    // The recording log is gone by now, so cat reads a complete file and passes it on unchanged.
    std::unique_ptr<MEventLog> log = MakeLog(settings);
    EXPECT_EQ(ReplayAll(*log), std::vector<std::string>{std::string("piped\n\0", 7)});
}

TEST_F(EventLogTest, GzipLogsReplayTheirOwnFilesEvenWhenEmpty)
{
    EventLogSettings settings = Settings();
    settings.mGzip = true;
    {
        std::unique_ptr<MEventLog> log = MakeLog(settings);
        log->InitRecord();
        log->WriteInfo(MakeEntry(1, 'I', kStamp, "zipped"));
    }
    // A file created and never written (the process was killed) holds no entry and no gzip stream.
    WriteFileBytes(PathOf("gw.logB"), "");
    WriteFileBytes(PathOf("gw.logC"), "001I_O315093005123456plain\n"); // zlib reads plain files too
    // The replay must step over the empty gw.logB and still reach gw.logC, instead of taking the
    // empty file as the end.
    std::unique_ptr<MEventLog> log = MakeLog(settings);
    EXPECT_EQ(ReplayAll(*log), (std::vector<std::string>{"zipped", "plain"}));
}

TEST_F(EventLogTest, LongLinesAndEndOfFileBytesReplayWhole)
{
    // An escaped payload of 100,000 line feeds is stored as 200,000 bytes; as stored, 200,000
    // bytes 0x1A cross the end of the first 262,144-byte read, where a 0x1A is data.
    const std::string feeds(100000, '\n');
    const std::string marks(200000, '\x1A');
    for (bool asIs : {false, true})
    {
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directory(mDir);
        EventLogSettings settings = Settings();
        settings.mSetAsIs = asIs;
        // The first line takes 100,022 bytes, so the second payload starts at 100,043 and ends at
        // 300,043, across the 262,144 border. Line feeds are used in the escaped round only, since
        // they would split a micro line stored as is. The tail shows that the next line is still
        // found.
        const std::vector<std::string> payloads = {std::string(100000, 'x'), asIs ? marks : feeds, "tail"};
        {
            std::unique_ptr<MEventLog> log = MakeLog(settings);
            log->InitRecord();
            for (const std::string& payload : payloads)
                log->WriteInfo(MakeEntry(1, 'I', kStamp, payload));
        }
        std::unique_ptr<MEventLog> log = MakeLog(settings);
        EXPECT_EQ(ReplayAll(*log), payloads) << asIs;
    }
}
