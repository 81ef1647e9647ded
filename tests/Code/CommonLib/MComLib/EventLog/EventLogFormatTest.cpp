/*
 * Pins the exact bytes an event log writes and the input it refuses. WriteOne records entries
 * through a log, destroys it and returns the file, which the first tests compare with literal
 * lines. Escaping is checked directly on buffers. The refusals run in death tests, whose child
 * process must exit with code 1 and a matching message; the longest accepted lines are then
 * written and read back through a second log.
 */
#include "EventLogFormat.h"
#include "EventLogTestSupport.h"

namespace
{
const std::string kPayload("A\nB\\", 4);

// The content of the first file of an undated log after the entries were written.
std::string WriteOne(const EventLogSettings& settings, const std::vector<EventEntry>& entries)
{
    {
        // Nothing is flushed here, so the bytes may reach the file as late as the destructor; the
        // block therefore ends before the file is read.
        std::unique_ptr<MEventLog> log = MakeLog(settings);
        log->InitRecord();
        for (const EventEntry& entry : entries)
            log->WriteInfo(entry);
    }
    return ReadFileBytes(settings.mFileName + "A");
}
} // namespace

TEST_F(EventLogTest, LinesOfTheFourHeaderAndPayloadForms)
{
    struct Case
    {
        const char* binaryId;
        bool asIs;
        std::string bytes;
    };
    // The length field of a binary line counts stored bytes: the 4-byte payload gives 0006 once
    // escaped, as the line feed and the backslash take two bytes each, and 0004 as stored. Without
    // an identifier there is neither a file header nor a length field.
    const Case cases[] = {
        {"GW1", false, std::string("QORABinEventLog 1.0 GW1\n001IbO3150930051234560006A\\*B\\|\n")},
        {"GW1", true, std::string("QORABinEventLog 1.0 GW1\n001IbO3150930051234560004A\nB\\\n")},
        {"", false, std::string("001I_O315093005123456A\\*B\\|\n")},
        {"", true, std::string("001I_O315093005123456A\nB\\\n")},
    };
    for (const Case& c : cases)
    {
        // Recording moves on to the next letter when a file exists, so WriteOne would read the
        // previous round's gw.logA if it stayed.
        std::filesystem::remove(PathOf("gw.logA"));
        EventLogSettings settings = Settings();
        settings.mBinaryId = c.binaryId;
        settings.mSetAsIs = c.asIs;
        EXPECT_EQ(WriteOne(settings, {MakeEntry(1, 'I', kStamp, kPayload)}), c.bytes) << c.binaryId << c.asIs;
    }
    // The binary escaped line is 32 bytes with its line feed.
    EXPECT_EQ(std::string("001IbO3150930051234560006A\\*B\\|\n").size(), 32u);
}

TEST_F(EventLogTest, IdTextsAndEmptyPayloads)
{
    EventLogSettings settings = Settings();
    settings.mBinaryId = "X";
    const std::string empty;
    EXPECT_EQ(WriteOne(settings, {MakeEntry(0xFFE, 'J', kStamp, empty), MakeEntry(0, 'T', kStamp, "z")}),
              "QORABinEventLog 1.0 X\nFFEJbO3150930051234560000\n000TbO3150930051234560001z\n");
}

TEST(EventLogFormat, EscapeAndUnescape)
{
    struct Case
    {
        std::string plain;
        std::string escaped;
    };
    // The control bytes and the backslash become a backslash plus the byte raised by 0x20: 0x0A
    // gives 0x2A and 0x5C gives 0x7C. Space, 0x7F and 0xFF stay as they are.
    const Case cases[] = {
        {std::string("\x0A\x5C\x1F", 3), std::string("\x5C\x2A\x5C\x7C\x5C\x3F", 6)},
        {std::string("\0 ~\x7F\xFF", 5), std::string("\\  ~\x7F\xFF", 6)},
        {"", ""},
        {"plain", "plain"},
    };
    for (const Case& c : cases)
    {
        std::string out(2 * c.plain.size() + 1, '?');
        out.resize(EventLogFormat::Escape(c.plain.data(), c.plain.size(), out.data()));
        EXPECT_EQ(out, c.escaped);
        std::string back(c.escaped.size() + 1, '?');
        back.resize(EventLogFormat::Unescape(c.escaped.data(), c.escaped.size(), back.data()));
        EXPECT_EQ(back, c.plain);
    }
    // A lone final backslash stays a backslash; decoding never reads past the given length.
    const char tail[] = "ab\\*";
    std::string back(4, '?');
    // With length 3 the star lies outside; taken with the backslash it would decode to a line
    // feed.
    back.resize(EventLogFormat::Unescape(tail, 3, back.data()));
    EXPECT_EQ(back, "ab\\");
}

TEST_F(EventLogTest, WritesReplayCouldNotReadEndTheProcess)
{
    const std::string big(10000, 'x');
    // 21 header bytes, 262,123 of payload and the line feed make 262,145, one more than kMaxLine;
    // the next string fits exactly.
    const std::string huge(EventLogFormat::kMaxLine - 21, 'x');
    const std::string fits(EventLogFormat::kMaxLine - 22, 'x');
    struct Case
    {
        const char* binaryId;
        bool asIs;
        int32_t id;
        const std::string* payload;
        const char* message;
    };
    const std::string fiveThousand(5000, '\n'); // 10,000 bytes once escaped
    const Case cases[] = {
        {"", true, 4096, &fits, "Id\\[4096\\].*outside 0 to 4095"},
        {"", true, -1, &fits, "Id\\[-1\\].*outside 0 to 4095"},
        {"B", true, 1, &big, "gw.log[A-Z]\\] Id\\[1\\] Len\\[10000\\].*too long for replay"},
        {"B", false, 2, &fiveThousand, "Id\\[2\\] Len\\[10000\\].*too long for replay"},
        {"", true, 3, &huge, "Len\\[262123\\].*too long for replay"},
    };
    for (const Case& c : cases)
    {
        EventLogSettings settings = Settings();
        settings.mBinaryId = c.binaryId;
        settings.mSetAsIs = c.asIs;
        // A child's files stay in the shared directory, so a later round may record under a later
        // letter; hence [A-Z] in the pattern.
        EVENTLOG_EXPECT_EXIT1(
            {
                std::unique_ptr<MEventLog> log = MakeLog(settings);
                log->InitRecord();
                log->WriteInfo(MakeEntry(c.id, 'I', kStamp, *c.payload));
            },
            c.message);
    }
    // The longest accepted lines: 9999 binary bytes, a micro line of exactly the replay buffer.
    for (const char* binaryId : {"B", ""})
    {
        std::filesystem::remove(PathOf("gw.logA"));
        EventLogSettings settings = Settings();
        settings.mBinaryId = binaryId;
        const std::string& payload = *binaryId ? std::string(9999, 'y') : fits;
        const uint64_t header = *binaryId ? 25 : 21;
        std::unique_ptr<MEventLog> log = MakeLog(settings);
        log->InitRecord();
        log->WriteInfo(MakeEntry(7, 'I', kStamp, payload));
        // The writing log is still alive, so its bytes must be flushed before the second log reads
        // the file.
        log->Flush(EVENT_DIRECTION::IN);
        EventLogSettings replaySettings = settings;
        std::unique_ptr<MEventLog> replay = MakeLog(replaySettings);
        EventEntry entry;
        ASSERT_TRUE(replay->ReadInfo(entry));
        EXPECT_EQ(entry.mSize, payload.size());
        EXPECT_EQ(std::string(entry.mData, entry.mSize), payload);
        EXPECT_LE(header + payload.size() + 1, EventLogFormat::kMaxLine);
    }
}

TEST_F(EventLogTest, IdentifierLongerThanTheHeaderBufferEndsTheProcessWhenBuilt)
{
    EventLogSettings settings = Settings();
    // The file header is 20 bytes of fixed text, the identifier and a line feed, so 1003
    // characters make 1,024 bytes.
    settings.mBinaryId = std::string(1003, 'i');
    EXPECT_NE(MakeLog(settings), nullptr);
    settings.mBinaryId = std::string(1004, 'i');
    EVENTLOG_EXPECT_EXIT1(MakeLog(settings), "Binary log identifier of 1004 characters, at most 1003");
}
