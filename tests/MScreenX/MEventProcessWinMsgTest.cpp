/*
 * Polls a mediator that holds one event and checks that three polls in a row hand out the same
 * title, so a poll does not use the event up.
 */
#include "MEventProcessWinMsg.h"

#include "MEventMediatorLegacy.h"

#include <gtest/gtest.h>

#include <string>

TEST(MEventProcessWinMsg, EveryPollYieldsItsTitle)
{
    MEventMediatorLegacy mediator;
    MEventProcessWinMsg event(2, &mediator);
    mediator.AddEventIn(&event);
    for (int i = 0; i < 3; ++i)
    {
        uint64_t size = 0;
        int32_t id = 0;
        // Starts at another value than the expected one, so the call must have set it.
        EVENT_DIRECTION direction = EVENT_DIRECTION::TECHNIC;
        const char* data = mediator.GetNextInfo(size, id, direction);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(id, 2);
        EXPECT_EQ(direction, EVENT_DIRECTION::IN);
        EXPECT_EQ(std::string(data, size), "Process Windows Messages");
        EXPECT_EQ(size, 24u);
    }
}
