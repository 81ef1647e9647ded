/*
 * Checks MEventMediatorLegacy, which hands out input one entry per call: its built-in limits and
 * selector, the order in which entries of two inputs come out, and the stop flag. FakeEvent
 * objects attach themselves to the mediator in their constructor and answer polls from a script or
 * with a repeated code, so the expected entries follow from the order of the polls.
 */
#include "MEventMediatorLegacy.h"

#include "FakeEvent.h"
#include "MEventSocketSelect.h"

#include <gtest/gtest.h>

TEST(MEventMediatorLegacy, BuiltInSettings)
{
    MEventMediatorLegacy mediator;
    EXPECT_EQ(mediator.GetSettings().mMaxEntries, 10000u);
    EXPECT_EQ(mediator.GetSettings().mMaxBytes, 262144u);
    EXPECT_FALSE(mediator.GetSettings().mNextEventOnBufferFull);
    EXPECT_EQ(mediator.GetDataBufferSize(), 262144u + 131072u);
    ASSERT_NE(mediator.GetOwnSelector(), nullptr);
    EXPECT_EQ(mediator.GetSelector(), mediator.GetOwnSelector());
    EXPECT_EQ(mediator.GetOwnSelector()->GetTimeoutMicroseconds(), 1000);
    EXPECT_EQ(mediator.GetReadCursor(), MEventMediatorLegacy::kReadNone);
}

TEST(MEventMediatorLegacy, HandsOutOneEntryAtATimeWithIdAndDirection)
{
    MEventMediatorLegacy mediator;
    FakeEvent windows(2, &mediator);
    windows.mRepeat = 2;
    FakeEvent connection(3, &mediator, true, true);
    // The 0 leaves the first sweep without an entry. Each 3 asks for another poll in the same
    // pass, and 7 ends the pass with the technical entry. The digit in the text counts polls,
    // including the empty one, so this event starts at data2.
    connection.mScript = {0, 3, 3, 7};
    connection.SetTechnicalInfo(EnumTechnicalMsgType::Connect, "host", 4);

    struct Expected
    {
        int32_t id;
        char direction;
        std::string data;
    };
    const Expected expected[] = {
        {2, 'I', "data1"}, // first sweep: window messages, the connection has nothing
        {2, 'I', "data2"}, // second sweep
        {3, 'I', "data2"}, // the connection's two messages of one pass, then its technical entry
        {3, 'I', "data3"}, {3, 'T', "Chost"}, {2, 'I', "data3"},
    };
    for (const Expected& e : expected)
    {
        uint64_t size = 0;
        int32_t id = -1;
        EVENT_DIRECTION direction = EVENT_DIRECTION::OUT;
        const char* data = mediator.GetNextInfo(size, id, direction);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(id, e.id);
        EXPECT_EQ(static_cast<char>(direction), e.direction);
        EXPECT_EQ(std::string(data, size), e.data);
    }
    // Every call runs at least one output pass (one per sweep) before reading.
    EXPECT_GE(connection.mSends, 6);
}

TEST(MEventMediatorLegacy, StopFlagReturnsNullWithoutTouchingTheOutputs)
{
    MEventMediatorLegacy mediator;
    mediator.SetStop(true);
    // Values that a call writing its outputs before testing the flag would overwrite.
    uint64_t size = 7;
    int32_t id = 9;
    EVENT_DIRECTION direction = EVENT_DIRECTION::OUT;
    EXPECT_EQ(mediator.GetNextInfo(size, id, direction), nullptr);
    EXPECT_EQ(size, 7u);
    EXPECT_EQ(id, 9);
}
