/*
 * Drives MEventMediator with scripted FakeEvent objects and checks the entries it gathers, the
 * position of its cursor, its output order, its status table and its clock readings. An event
 * joins the input or output list through its constructor flags or an explicit AddEventOut. Select
 * must run before the first GetNextInfoIn that is to poll, and the result code of each poll then
 * decides whether an entry is kept and whether the cursor moves. The mediator is declared before
 * its events, so they are destroyed first; one test reverses this on purpose.
 */
#include "MEventMediator.h"

#include "FakeEvent.h"
#include "MStates.h"
#include "StatesGuard.h"

#include <gtest/gtest.h>

namespace
{
MEventMediatorSettings Small(uint32_t entries, uint32_t bytes, bool nextOnFull)
{
    MEventMediatorSettings settings;
    settings.mMaxEntries = entries;
    settings.mMaxBytes = bytes;
    settings.mNextEventOnBufferFull = nextOnFull;
    return settings;
}

std::string Text(const EventEntry& entry)
{
    return std::string(entry.mData, entry.mSize);
}

// Captures status-table lines.
class Lines : public MDescFormat
{
public:
    Lines() : MDescFormat("\n", 0, false) {}
    void Add(const std::string& name, const std::string&) override { mLines.push_back(name); }
    std::vector<std::string> mLines;
};
} // namespace

TEST(MEventMediator, InitialCursorWaitsBeforePolling)
{
    MEventMediator mediator;
    mediator.Init(Small(200, 16384, true));
    FakeEvent event(3, &mediator);
    event.mScript = {2};
    // Before Select the cursor stands on no event, so the call returns false and leaves the script
    // untouched. Select then puts the cursor on index 0.
    EXPECT_FALSE(mediator.GetNextInfoIn());
    EXPECT_EQ(event.mPolls, 0);
    mediator.Select();
    EXPECT_EQ(mediator.GetCursor(), 0u);
    EXPECT_TRUE(mediator.GetNextInfoIn());
    ASSERT_EQ(mediator.GetEntries().size(), 1u);
    EXPECT_EQ(mediator.GetEntries()[0].mId, 3);
    EXPECT_EQ(mediator.GetEntries()[0].mDirection, EVENT_DIRECTION::IN);
    EXPECT_EQ(Text(mediator.GetEntries()[0]), "data1");
    // Result 2 passes the turn on, so the cursor ends at index 1, one past the single event.
    EXPECT_EQ(mediator.GetCursor(), 1u);
}

TEST(MEventMediator, ResultCodesDecideEntriesAndCursor)
{
    // The script belongs to the first event; the second has none and answers nothing. cursorAfter
    // is read after one pass: 0 means the first event is polled again, 1 that the second is next,
    // 2 that both were passed.
    struct Case
    {
        std::deque<int> script;
        size_t entries;
        uint64_t cursorAfter;
        const char* directions;
    };
    const Case cases[] = {
        {{0}, 0, 2, ""},         // nothing: next event, then the second answers nothing too
        {{2}, 1, 1, "I"},        // one entry, next event
        {{5}, 1, 1, "I"},        // same as 2
        {{3, 3, 0}, 2, 1, "II"}, // ask again until nothing
        {{6}, 1, 0, "I"},        // one entry, cursor stays
        {{7}, 1, 0, "T"},        // one technical entry, cursor stays
        {{4, 4, 2}, 1, 1, "I"},  // 'J' entries are only logged
        {{9, 2}, 1, 1, "I"},     // unknown results ask again
    };
    for (const Case& c : cases)
    {
        MEventMediator mediator;
        mediator.Init(Small(200, 16384, true));
        FakeEvent first(3, &mediator);
        FakeEvent second(4, &mediator);
        first.mScript = c.script;
        // This is what result 7 delivers: the letter C for Connect followed by the two bytes of
        // text, which gives "Cup".
        first.SetTechnicalInfo(EnumTechnicalMsgType::Connect, "up", 2);
        mediator.Select();
        mediator.GetNextInfoIn();
        ASSERT_EQ(mediator.GetEntries().size(), c.entries);
        std::string directions;
        for (const EventEntry& entry : mediator.GetEntries())
            directions.push_back(static_cast<char>(entry.mDirection));
        EXPECT_EQ(directions, c.directions);
        EXPECT_EQ(mediator.GetCursor(), c.cursorAfter);
        if (std::string(c.directions) == "T")
        {
            EXPECT_EQ(Text(mediator.GetEntries()[0]), "Cup");
        }
    }
}

TEST(MEventMediator, RemoveResultDropsTheEventAndKeepsTheNext)
{
    MEventMediator mediator;
    mediator.Init(Small(200, 16384, true));
    FakeEvent first(3, &mediator);
    FakeEvent second(4, &mediator);
    first.mScript = {1};
    second.mScript = {2};
    mediator.Select();
    // Result 1 takes the first event out of the list, and the second slides into index 0. The same
    // pass has to poll that index again, otherwise the entry of id 4 would be skipped.
    EXPECT_TRUE(mediator.GetNextInfoIn());
    ASSERT_EQ(mediator.GetEventsIn().size(), 1u);
    EXPECT_EQ(mediator.GetEntries()[0].mId, 4);
}

TEST(MEventMediator, RemovingTheEventAtTheCursorKeepsTheFollowingOne)
{
    MEventMediator mediator;
    mediator.Init(Small(200, 16384, true));
    FakeEvent a(1, &mediator), b(2, &mediator), c(3, &mediator);
    a.mScript = {2};
    mediator.Select();
    mediator.GetNextInfoIn(); // a handed out, cursor on b
    ASSERT_EQ(mediator.GetCurrentEventIn(), &b);
    // The cursor is at index 1. Erasing b moves c into that index, so the cursor must stay where
    // it is; advancing it would skip c.
    mediator.RemoveEventIn(&b);
    EXPECT_EQ(mediator.GetCurrentEventIn(), &c);
}

TEST(MEventMediator, RepeatingEventFillsThePassUpToTheLimits)
{
    MEventMediator mediator;
    mediator.Init(Small(5, 16384, false));
    FakeEvent busy(3, &mediator);
    FakeEvent other(4, &mediator);
    // Each poll answers 3, so the event never gives up its turn by itself and only a limit ends
    // the pass, here at five entries.
    busy.mRepeat = 3;
    mediator.Select();
    EXPECT_TRUE(mediator.GetNextInfoIn());
    EXPECT_EQ(mediator.GetEntries().size(), 5u);
    EXPECT_EQ(mediator.GetCursor(), 0u); // legacy rule: polled again first
    EXPECT_TRUE(mediator.GetNextInfoIn());
    EXPECT_EQ(mediator.GetEntries().size(), 5u);
    // As the cursor stayed on busy, the second pass was also filled by it alone and other has not
    // had its first poll.
    EXPECT_EQ(other.mPolls, 0);

    MEventMediator bytes;
    bytes.Init(Small(200, 12, true));
    FakeEvent heavy(3, &bytes);
    heavy.mRepeat = 3;
    bytes.Select();
    EXPECT_TRUE(bytes.GetNextInfoIn());
    EXPECT_EQ(bytes.GetEntries().size(), 3u); // 5 + 5 + 5 bytes passes the 12-byte limit
    // With mNextEventOnBufferFull set, reaching a limit moves the cursor on although the event
    // answered 3.
    EXPECT_EQ(bytes.GetCursor(), 1u);
}

TEST(MEventMediator, EntryThatDoesNotFitEndsThePassWithoutOverrun)
{
    MEventMediator mediator;
    mediator.Init(Small(200, 8, true));
    const uint64_t capacity = mediator.GetDataBufferSize();
    FakeEvent big(3, &mediator);
    big.mRepeat = 3;
    // The event appends its poll number, so one entry takes capacity - 2 bytes: it fits, and it is
    // far over the limit of 8.
    big.mPayload = std::string(capacity - 3, 'b'); // two of them do not fit together
    mediator.Select();
    EXPECT_TRUE(mediator.GetNextInfoIn());
    // The first fits and already passes the byte limit: the pass stops at one entry.
    ASSERT_EQ(mediator.GetEntries().size(), 1u);

    MEventMediator tight;
    tight.Init(Small(200, 4000000, true));
    FakeEvent large(3, &tight);
    large.mRepeat = 3;
    // Half the buffer plus 10, plus the poll digit, makes two entries about 22 bytes too long for
    // the buffer together, while the first alone stays below the byte limit and so allows a second
    // poll.
    large.mPayload = std::string(tight.GetDataBufferSize() / 2 + 10, 'c');
    tight.Select();
    EXPECT_TRUE(tight.GetNextInfoIn());
    // The second entry does not fit: it stays in the event's memory and ends the pass.
    ASSERT_EQ(tight.GetEntries().size(), 2u);
    // The entry points into the event's own text instead of the mediator's buffer. Another poll in
    // this pass would rewrite that text under the entry, which is why the pass has to stop after
    // two polls.
    EXPECT_EQ(tight.GetEntries()[1].mData, large.mData.data());
    EXPECT_EQ(Text(tight.GetEntries()[0]).back(), '1');
    EXPECT_EQ(Text(tight.GetEntries()[1]).back(), '2');
    EXPECT_EQ(large.mPolls, 2);
}

TEST(MEventMediator, RecordLogGetsInputAndTechnicalEntries)
{
    MEventMediator mediator;
    mediator.Init(Small(200, 16384, true));
    FakeEvent event(3, &mediator);
    FakeLog log;
    mediator.SetEventLog(&log);
    // All three results reach the log, but 4 leaves no entry behind. A logged line is the id, the
    // direction letter and the text; the technical one has just D for Disconnect.
    event.mScript = {4, 3, 7};
    event.SetTechnicalInfo(EnumTechnicalMsgType::Disconnect);
    mediator.Select();
    EXPECT_TRUE(mediator.GetNextInfoIn());
    ASSERT_EQ(log.mLines.size(), 3u);
    EXPECT_EQ(log.mLines[0], "3Jdata1");
    EXPECT_EQ(log.mLines[1], "3Idata2");
    EXPECT_EQ(log.mLines[2], "3TD");
    // One flush covers the three lines of the pass.
    EXPECT_EQ(log.mFlushes, "I");
    // The flag governs the log alone: the next pass still delivers its entry, while the line count
    // stays at 3.
    event.set_DoLogEventIn(false);
    event.mScript = {2};
    mediator.Select();
    EXPECT_TRUE(mediator.GetNextInfoIn());
    EXPECT_EQ(log.mLines.size(), 3u);
}

TEST(MEventMediator, OutputPriorityOrderAndRemoval)
{
    MEventMediator mediator;
    // With both flags false the constructor adds the events to neither list, so the AddEventOut
    // calls alone set the insertion order.
    FakeEvent p0(1, &mediator, false, false), p5a(2, &mediator, false, false),
        p5b(3, &mediator, false, false), p1(4, &mediator, false, false);
    p5a.SetPriorityOut(5);
    p5b.SetPriorityOut(5);
    p1.SetPriorityOut(1);
    mediator.AddEventOut(&p0);
    mediator.AddEventOut(&p5a);
    mediator.AddEventOut(&p5b);
    mediator.AddEventOut(&p1);
    // Higher priorities come first and equal ones keep their insertion order. p0 keeps the default
    // priority and sorts behind p1, although it was added first.
    const std::vector<MEvent*> expected = {&p5a, &p5b, &p1, &p0};
    EXPECT_EQ(mediator.GetEventsOut(), expected);

    // A send result of 2 reports work done, and 1 asks to be taken off the list.
    p5a.mSendScript = {2};
    p5b.mSendScript = {1};
    EXPECT_TRUE(mediator.GetNextInfoOut());
    EXPECT_EQ(p1.mSends, 0); // the pass ends at the removal
    EXPECT_EQ(mediator.GetEventsOut().size(), 3u);
    p5a.mSendScript = {2};
    EXPECT_TRUE(mediator.GetNextInfoOut());
    EXPECT_EQ(p1.mSends, 1);
    EXPECT_FALSE(mediator.GetNextInfoOut());
    p1.set_Actif(false);
    EXPECT_FALSE(mediator.GetNextInfoOut());
    // p1 was called in the second pass and in the idle third one. Inactive, it is passed over in
    // the fourth, so the count stays at 2.
    EXPECT_EQ(p1.mSends, 2);

    p1.SetPriorityOut(9); // re-sorts
    EXPECT_EQ(mediator.GetEventsOut()[0], &p1);
}

TEST(MEventMediator, StatusTable)
{
    StatesGuard states;
    // The state definitions are static and shared by the whole process, so the test begins with
    // empty lists. With no state defined the table has no lines, not even a header.
    MTechnicalState::Clear();
    MBusinessState::Clear();
    MEventMediator mediator;
    Lines empty;
    mediator.GetDescFormat(empty, "");
    EXPECT_TRUE(empty.mLines.empty());

    MTechnicalState::mStateDef.emplace_back("Init", "Initializing");
    MTechnicalState::mStateDef.emplace_back("Master", "Master");
    // mState is an index into mStateDef: 1 selects Master, whose column gets the asterisk in the
    // header and in the rows.
    MTechnicalState::mState = 1;
    FakeEvent event(3, &mediator, true, true);
    event.GetStatusByStates().mTechnical[1] = 'A';
    Lines lines;
    mediator.GetDescFormat(lines, "");
    // A header, a rule line, and one row each for the input and the output side of the same event.
    ASSERT_EQ(lines.mLines.size(), 4u);
    EXPECT_EQ(lines.mLines[0], " Id   | Name                 | Status | Init |*Master |");
    EXPECT_EQ(lines.mLines[1], std::string(lines.mLines[0].size(), '='));
    EXPECT_EQ(lines.mLines[2], " 003I | Event_003            | Open   |      | *A     |");
    EXPECT_EQ(lines.mLines[3], " 003O | Event_003            | Open   |      | *A     |");

    MBusinessState::mStateDef.emplace_back("Day", "Day");
    FakeEvent later(4, &mediator, true, false);
    Lines both;
    mediator.GetDescFormat(both, "");
    // The second event is input only, so there are three rows. Each of the two tables has a
    // header, a rule line and these rows, which is five lines, and one further line makes 11.
    EXPECT_EQ(both.mLines.size(), 5u + 1u + 2u + 3u);
}

TEST(MEventMediator, EventsOutlivingTheMediatorDoNotReachBack)
{
    // Allocated by hand so that it dies before the event. Its destructor has to clear the pointer
    // held by the event, which would otherwise refer to freed memory.
    auto* mediator = new MEventMediator;
    FakeEvent event(3, mediator, true, true);
    delete mediator;
    EXPECT_EQ(event.GetMediator(), nullptr);
}

namespace
{
class KeepAliveEvent : public FakeEvent
{
public:
    using FakeEvent::FakeEvent;
    void KeepAlive() override { ++mKeepAlives; }
    int mKeepAlives = 0;
};
} // namespace

TEST(MEventMediator, KeepAliveReachesActiveInputEventsThenSends)
{
    MEventMediator mediator;
    KeepAliveEvent active(3, &mediator, true, true);
    KeepAliveEvent inactive(4, &mediator, true, false);
    inactive.set_Actif(false);
    active.mSendScript = {2};
    EXPECT_TRUE(mediator.KeepAlive());
    EXPECT_EQ(active.mKeepAlives, 1);
    EXPECT_EQ(inactive.mKeepAlives, 0);
    // The same call also runs an output pass, which reaches the active event once through its
    // output side.
    EXPECT_EQ(active.mSends, 1);
    EXPECT_TRUE(mediator.RefreshClockEachPass());
}

#include "GlobalTimeGuard.h"
#include "MGlobalTime.h"

#include <ctime>

TEST(MEventMediator, EntriesAreStampedWithTheProcessClock)
{
    MEventMediator mediator;
    mediator.Init(Small(200, 16384, true));
    FakeEvent event(3, &mediator);
    event.mScript = {2};
    GlobalTimeGuard clock;
    // Zeroed so that a value close to now can only come from this pass.
    MGlobalTime::msEventTimeNow = 0;
    mediator.Select();
    ASSERT_TRUE(mediator.GetNextInfoIn());
    // std::time counts whole seconds and the clock values are in nanoseconds; the five-second
    // tolerance absorbs the dropped fraction and a slow run.
    const int64_t now = static_cast<int64_t>(std::time(nullptr)) * 1000000000LL;
    const EventEntry& entry = mediator.GetEntries()[0];
    EXPECT_TRUE(entry.mTime.mValid);
    EXPECT_LT(std::llabs(entry.mTime.mValue - now), 5 * 1000000000LL);
    EXPECT_LT(std::llabs(MGlobalTime::msEventTimeNow - now), 5 * 1000000000LL);
}

// Without the live clock (a slave on its master's time) a poll leaves the held process time as
// it is, while the event time and its monotonic reading, on which the events' delays run, are
// still fresh readings.
TEST(MEventMediator, HeldClockKeepsItsTimeButTheEventTimeMoves)
{
    // These statics are put back by hand at the end. Use EXPECT rather than ASSERT in between: an
    // early return would leave the shifted clock to the tests that follow.
    const int64_t savedTime = MGlobalTime::msDateTime;
    const bool savedSet = MGlobalTime::msSet;
    const int64_t savedEventTime = MGlobalTime::msEventTimeNow;
    const int64_t savedMonotonic = MGlobalTime::msEventMonotonicNow;
    const int64_t now = static_cast<int64_t>(std::time(nullptr)) * 1000000000LL;
    // One day back is far outside the five-second tolerance, so the held time cannot pass for a
    // fresh reading.
    const int64_t held = now - 86400 * 1000000000LL;
    for (const bool live : {true, false})
    {
        MEventMediator mediator;
        mediator.Init(Small(200, 16384, true));
        mediator.RefreshClockEachPass() = live;
        MGlobalTime::SetTimeNow(held);
        MGlobalTime::msSet = true;
        const int64_t before = MMonotonicClock::Now();
        // No Select has run, so no event would be polled, yet the call still takes its clock
        // readings. The monotonic readings around it show that the stored one was taken during the
        // call.
        mediator.GetNextInfoIn();
        EXPECT_LE(before, MGlobalTime::msEventMonotonicNow) << live;
        EXPECT_LE(MGlobalTime::msEventMonotonicNow, MMonotonicClock::Now()) << live;
        // A live pass ends the hold by clearing msSet but leaves the number in msDateTime as it
        // was; without the live clock the flag stays set too.
        EXPECT_EQ(MGlobalTime::msSet, !live) << live;
        EXPECT_EQ(MGlobalTime::msDateTime, held) << live;
        EXPECT_LT(std::llabs(MGlobalTime::msEventTimeNow - now), 5 * 1000000000LL) << live;
    }
    MGlobalTime::SetTimeNow(savedTime);
    MGlobalTime::msSet = savedSet;
    MGlobalTime::msEventTimeNow = savedEventTime;
    MGlobalTime::msEventMonotonicNow = savedMonotonic;
}
