/*
 * Writes the same six entries through all 32 combinations of five settings and replays them with a
 * second log built from the same settings. The writing log is destroyed before the replay starts,
 * which memory logs need in order to reach the file at all. Only input and technical entries are
 * expected back, in the order written and with times cut to microseconds.
 */
#include "EventLogTestSupport.h"

namespace
{
// Owns its payload, because an EventEntry merely points at the bytes and they must outlive each
// write.
struct Written
{
    int32_t id;
    char direction;
    int64_t time;
    std::string payload;
};

// Every byte value; as-stored micro logs split lines at line feeds and drop a final carriage
// return, so their payloads hold every byte but the line feed and do not end in CR.
std::string AllBytes(bool textOnly)
{
    std::string bytes;
    for (int c = 0; c < 256; ++c)
        if (!textOnly || c != '\n')
            bytes += static_cast<char>(c);
    if (textOnly)
        bytes += "end";
    return bytes;
}
} // namespace

TEST_F(EventLogTest, EveryKindOfLogReplaysItsInputAndTechnicalEntries)
{
    // Each bit of kind turns on one setting: 13 = 1 + 4 + 8, for example, is a daily memory log
    // with an identifier and escaped payloads.
    for (int kind = 0; kind < 32; ++kind)
    {
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directory(mDir);
        EventLogSettings settings = Settings();
        settings.mDaily = kind & 1;
        settings.mGzip = kind & 2;
        settings.mRamLog = kind & 4;
        settings.mSizeMeg = settings.mRamLog ? 2 : 256;
        settings.mBinaryId = (kind & 8) ? "GW1" : "";
        settings.mSetAsIs = kind & 16;
        const bool textOnly = settings.mSetAsIs && settings.mBinaryId.empty();
        const std::string all = AllBytes(textOnly);
        // Times are not in order and the last one falls on 16 March, yet all entries belong in the
        // one file: an entry's time neither sorts it nor switches the log.
        const std::vector<Written> written = {
            {1, 'I', kStamp, all},
            {2, 'O', kStamp + 1000, "out"},
            {0xFFE, 'J', kStamp + 2000, "version"},
            {3, 'T', UtcNs(2024, 3, 15, 23, 59, 59, 999999) + 999, ""},
            {4, 'P', kStamp + 4000, all},
            {0xFFF, 'I', UtcNs(2024, 3, 16, 0, 0, 0, 1), std::string(300, '\\')},
        };
        {
            std::unique_ptr<MEventLog> log = MakeLog(settings);
            ASSERT_NE(log, nullptr);
            log->WriteInfo(MakeEntry(9, 'I', kStamp, "before recording")); // dropped
            log->InitRecord();
            for (const Written& w : written)
                log->WriteInfo(MakeEntry(w.id, w.direction, w.time, w.payload));
            log->Flush(EVENT_DIRECTION::IN);
        }
        const std::string name = settings.mDaily ? "gw.log20240315A" : "gw.logA";
        ASSERT_EQ(Files(), std::vector<std::string>{name}) << kind;
        const std::string raw = ReadFileBytes(PathOf(name));
        // A gzip stream starts with the bytes 1F 8B; finding them in a log without mGzip fails as
        // well.
        EXPECT_EQ(raw.substr(0, 2) == "\x1F\x8B", settings.mGzip) << kind;
        EXPECT_EQ(ReadGzBytes(PathOf(name)).find("before recording"), std::string::npos) << kind;

        std::unique_ptr<MEventLog> replay = MakeLog(settings);
        std::vector<Written> expected;
        for (const Written& w : written)
            if (w.direction == 'I' || w.direction == 'T')
                expected.push_back(w);
        EventEntry entry;
        for (const Written& w : expected)
        {
            ASSERT_TRUE(replay->ReadInfo(entry)) << kind;
            EXPECT_EQ(entry.mId, w.id) << kind;
            EXPECT_EQ(static_cast<char>(entry.mDirection), w.direction) << kind;
            // The stored time has six decimals, so the 999 extra nanoseconds of entry 3 are lost.
            EXPECT_EQ(entry.mTime.mValue, w.time / 1000 * 1000) << kind;
            EXPECT_TRUE(entry.mTime.mValid) << kind;
            EXPECT_EQ(std::string(entry.mData, entry.mSize), w.payload) << kind << " id " << w.id;
        }
        EXPECT_FALSE(replay->ReadInfo(entry)) << kind;
        // Asking again after the end must give false once more, not start the replay over.
        EXPECT_FALSE(replay->ReadInfo(entry)) << kind;
    }
}

// mNoLog wins over the other settings: MakeLog returns null before it looks at them, so callers
// must check the pointer.
TEST_F(EventLogTest, NoLogSettingGivesNoObject)
{
    EventLogSettings settings = Settings();
    settings.mNoLog = true;
    settings.mRamLog = true;
    settings.mBinaryId = "X";
    EXPECT_EQ(MakeLog(settings), nullptr);
}
