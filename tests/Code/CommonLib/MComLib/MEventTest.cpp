/*
 * Exercises an event's title, open or closed status, log pointers, technical messages and
 * membership in the mediator's lists. Events register with the mediator given at construction,
 * which therefore has to outlive them. The state tests go through static state tables shared by
 * the whole process, so they are guarded and filled before the event is built.
 */
#include "MEvent.h"

#include "FakeEvent.h"
#include "MEventMediator.h"
#include "RecordCapture.h"
#include "StatesGuard.h"

#include <gtest/gtest.h>

TEST(MEvent, NewEventTitleAndDefaults)
{
    MEventMediator mediator;
    MEvent event(3, &mediator);
    EXPECT_EQ(event.GetTitle(), "Event_003");
    EXPECT_TRUE(event.IsActive());
    EXPECT_STREQ(event.GetStatus(), "Open");
    EXPECT_EQ(event.GetPriorityOut(), 0);
    EXPECT_TRUE(event.GetDoLogEventIn());
    EXPECT_TRUE(event.GetDoLogEventOut());
    EXPECT_EQ(event.GetInputLog(), nullptr);
    EXPECT_EQ(event.GetOutputLog(), nullptr);
    uint64_t size = 0;
    // Compares one byte through an explicit length, because the returned data comes with a size
    // and need not end in a null byte.
    EXPECT_EQ(std::string(event.GetTechnicalActiveInfo(size), 1), "?");
    // The id is written as three upper-case hexadecimal digits: 4094 is 0xFFE, and 3 becomes 003.
    MEvent scheduler(4094, &mediator);
    EXPECT_EQ(scheduler.GetTitle(), "Event_FFE");
    event.set_Actif(false);
    EXPECT_STREQ(event.GetStatus(), "Close");
}

TEST(MEvent, SecondEventWithTheSameIdGetsASuffix)
{
    MEventMediator mediator;
    MEvent first(0x31, &mediator);
    MEvent second(0x31, &mediator);
    EXPECT_EQ(first.GetTitle(), "Event_031");
    EXPECT_NE(second.GetTitle(), "Event_031");
    // A search from the end limited to position 0 is a "starts with" test, so the suffix itself is
    // left open.
    EXPECT_EQ(second.GetTitle().rfind("Event_031", 0), 0u);
}

TEST(MEvent, LogPointersFollowSwitchesAndMediatorSettings)
{
    MEventMediator mediator;
    MEventMediatorSettings settings;
    settings.mLogIncoming = true;
    settings.mLogOutgoing = true;
    mediator.Init(settings);
    FakeEvent event(5, &mediator, true, true);
    FakeLog log;
    // The log is set after the event was built and still reaches it. Each direction gives a
    // pointer while its own switch is on, so turning off the outgoing one leaves the incoming one
    // alone.
    mediator.SetEventLog(&log);
    EXPECT_EQ(event.GetInputLog(), &log);
    EXPECT_EQ(event.GetOutputLog(), &log);
    event.set_DoLogEventOut(false);
    EXPECT_EQ(event.GetOutputLog(), nullptr);
    EXPECT_EQ(event.GetInputLog(), &log);
    event.set_DoLogEvent(false);
    EXPECT_EQ(event.GetInputLog(), nullptr);
}

TEST(MEvent, ExternalTechnicalDataIsDeliveredOnce)
{
    MEventMediator mediator;
    MEvent event(3, &mediator);
    event.SetTechnicalInfo(EnumTechnicalMsgType::Connect, "host", 4);
    // Static storage keeps the text valid while the event holds its address; the check below
    // compares pointers, not contents.
    static const char external[] = "Dlink down";
    event.SetTechnicalInfoPtr(external, 10);
    uint64_t size = 0;
    EXPECT_EQ(event.GetTechnicalActiveInfo(size), external);
    EXPECT_EQ(size, 10u);
    // The external pointer was dropped by the first read, so this one falls back to the event's
    // own buffer, which starts with C for Connect.
    const char* second = event.GetTechnicalActiveInfo(size);
    EXPECT_NE(second, external);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(second[0], 'C');
}

TEST(MEvent, TechnicalMessagesLongerThanTheBufferAreCut)
{
    MEventMediator mediator;
    MEvent event(3, &mediator);
    RecordCapture records;
    const std::string text(5000, 'x');
    event.SetTechnicalInfo(EnumTechnicalMsgType::Disconnect, text.data(), text.size());
    // The type letter plus 5000 characters exceed the buffer, so the length stops at its size. The
    // last byte is still text, which means no room is kept for a terminator.
    EXPECT_EQ(event.GetTechnicalLength(), MEvent::kTechnicalBufferSize);
    uint64_t size = 0;
    const char* data = event.GetTechnicalActiveInfo(size);
    EXPECT_EQ(data[0], 'D');
    EXPECT_EQ(data[size - 1], 'x');
    EXPECT_EQ(records.mRecords.size(), 1u);
    event.SetTechnicalInfoData(text.data(), text.size());
    EXPECT_EQ(event.GetTechnicalLength(), MEvent::kTechnicalBufferSize);
    // Each cut message writes one record, whichever of the two setters was used.
    EXPECT_EQ(records.mRecords.size(), 2u);
    event.SetTechnicalInfo(EnumTechnicalMsgType::Ready);
    // Without text only the type letter remains, hence a length of 1.
    EXPECT_EQ(event.GetTechnicalLength(), 1u);
}

TEST(MEvent, RefreshStatusFollowsTheStateLetters)
{
    StatesGuard states;
    MTechnicalState::Clear();
    MBusinessState::Clear();
    // Both states exist before the event is built, which then holds one letter for each of them.
    MTechnicalState::mStateDef.emplace_back("Init", "Initializing");
    MTechnicalState::mStateDef.emplace_back("Master", "Master");
    MEventMediator mediator;
    MEvent event(7, &mediator);
    ASSERT_EQ(event.GetStatusByStates().mTechnical.size(), 2u);
    event.GetStatusByStates().mTechnical[1] = 'o';
    MTechnicalState::mState = 1;
    // Starts from the opposite status, so the result can come only from the refresh.
    event.set_Actif(false);
    event.RefreshStatus("test");
    EXPECT_TRUE(event.IsActive()); // 'o' and no business states
    MTechnicalState::mState = 0;
    event.RefreshStatus("test");
    EXPECT_FALSE(event.IsActive());
    // An unknown letter closes the event and is reported, rather than leaving the status as it
    // was.
    event.GetStatusByStates().mTechnical[0] = 'x';
    {
        RecordCapture records;
        event.set_Actif(true);
        event.RefreshStatus("test");
        EXPECT_FALSE(event.IsActive());
        EXPECT_TRUE(records.Contains("Invalid Status for State"));
    }
}

TEST(MEvent, DestroyedEventLeavesTheMediatorLists)
{
    MEventMediator mediator;
    // Lives on the heap so that it can go while the mediator and the second event are still there;
    // had it stayed listed, the lists would hold a dangling pointer.
    auto* event = new FakeEvent(3, &mediator, true, true);
    FakeEvent other(4, &mediator, true, true);
    delete event;
    ASSERT_EQ(mediator.GetEventsIn().size(), 1u);
    ASSERT_EQ(mediator.GetEventsOut().size(), 1u);
    EXPECT_EQ(mediator.GetEventsIn()[0], &other);
}
