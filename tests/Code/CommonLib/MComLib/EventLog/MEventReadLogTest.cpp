/*
 * Tests the replay of a recorded log through MEventReadLog, first polled directly and then through
 * a mediator. Record writes seven entries and destroys its log before a test builds the events
 * that read the files back. Of the directions written, just 'I' and 'T' are replayed, so a full
 * replay gives entry0, entry2, entry4 and entry6. The static iPass is shared by the replay events,
 * so the code one poll returns also depends on the polls of the other.
 */
#include "MEventReadLog.h"
#include "EventLogTestSupport.h"
#include "MEventMediator.h"

namespace
{
// Records four 'I' entries and one of each other direction into the undated log of settings.
void Record(const EventLogSettings& settings)
{
    std::unique_ptr<MEventLog> log = MakeLog(settings);
    log->InitRecord();
    const char directions[] = "IOIJTPI";
    for (int i = 0; directions[i] != '\0'; ++i)
        log->WriteInfo(MakeEntry(0x100 + i, directions[i], kStamp, std::string("entry") + std::to_string(i)));
}
} // namespace

TEST_F(EventLogTest, ReplayEventsCountTheirPassesTogether)
{
    EventLogSettings settings = Settings();
    Record(settings);
    struct Case
    {
        int32_t modulo;
        std::vector<int> codes;
    };
    // With modulo 3, passes 1, 4 and 7 return 2 and the others 3. Pass 4 is the second poll of the
    // second event, because one counter serves both. Modulo 0 gives the codes of modulo 1.
    const Case cases[] = {{1, {2, 2, 2, 2, 2, 2}}, {3, {2, 3, 3, 2, 3, 3}}, {0, {2, 2, 2, 2, 2, 2}}};
    for (const Case& c : cases)
    {
        // The counter outlives the events of a case; without the reset the expected codes would
        // start at another phase.
        MEventReadLog::iPass = 0;
        MEventReadLog first(5, settings, nullptr, c.modulo);
        MEventReadLog second(6, settings, nullptr, c.modulo);
        std::vector<int> codes;
        for (int i = 0; i < 3; ++i) // two events, polled in turn, five entries each
        {
            codes.push_back(first.PrepareInfo(false));
            codes.push_back(second.PrepareInfo(false));
        }
        EXPECT_EQ(codes, c.codes) << c.modulo;
        uint64_t size = 0;
        EXPECT_EQ(std::string(second.GetActiveInfo(size)), "entry4"); // the third entry: 'T'
        EXPECT_EQ(size, 6u);
        EXPECT_EQ(first.PrepareInfo(false), 2); // the seventh pass
        EXPECT_TRUE(first.IsActive());
        EXPECT_EQ(first.PrepareInfo(false), 0); // exhausted: 'O', 'J' and 'P' never come
        EXPECT_FALSE(first.IsActive());
        EXPECT_EQ(first.PrepareInfo(false), 0);
        first.OnOpen();
        EXPECT_TRUE(first.IsActive());
        first.OnClose();
        EXPECT_FALSE(first.IsActive());
        second.PrepareInfo(false);
        second.PrepareInfo(false);
    }
    EXPECT_EQ(mRecords.Count(ERROR_LEVEL_WARNING, "Replay event 5: pass modulo 0 below 1, 1 is used"), 1);
}

TEST_F(EventLogTest, ReplayEventWithoutLogOrFilesDeactivates)
{
    EventLogSettings settings = Settings();
    // The log object exists but has no file, so the first poll already switches the event off.
    MEventReadLog noFiles(1, settings, nullptr, 1);
    EXPECT_NE(noFiles.GetLog(), nullptr);
    EXPECT_EQ(noFiles.PrepareInfo(false), 0);
    EXPECT_FALSE(noFiles.IsActive());
    settings.mNoLog = true;
    MEventReadLog noLog(2, settings, nullptr, 1);
    EXPECT_EQ(noLog.GetLog(), nullptr);
    EXPECT_EQ(noLog.PrepareInfo(false), 0);
    EXPECT_FALSE(noLog.IsActive());
}

TEST_F(EventLogTest, ReplayedEntriesEnterTheMediatorAsTheEventsInput)
{
    EventLogSettings settings = Settings();
    settings.mDaily = true;
    settings.mBinaryId = "R";
    Record(settings);
    MEventMediator mediator;
    MEventMediatorSettings mediatorSettings;
    mediator.Init(mediatorSettings);
    MEventReadLog event(0x42, settings, &mediator, 2);
    mediator.AddEventIn(&event);
    std::vector<std::string> payloads;
    for (int pass = 0; pass < 10; ++pass)
    {
        mediator.Select();
        if (!mediator.GetNextInfoIn())
            continue;
        for (const EventEntry& entry : mediator.GetEntries())
        {
            // The ids recorded were 0x100 to 0x106; a replayed entry carries the event's own id
            // instead, and the 'T' entry arrives as IN too.
            EXPECT_EQ(entry.mId, 0x42);
            EXPECT_EQ(entry.mDirection, EVENT_DIRECTION::IN);
            payloads.emplace_back(entry.mData, entry.mSize);
        }
    }
    EXPECT_EQ(payloads, (std::vector<std::string>{"entry0", "entry2", "entry4", "entry6"}));
    EXPECT_FALSE(event.IsActive());
}
