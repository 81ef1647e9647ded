/*
 * Drives MThrottle with chosen event times and checks when it begins to hold events back and when
 * it lets go. Set turns a rate per second into an interval; ProcessEvent records an event and
 * reports whether it started throttling, CanProcessEvent asks whether one may go now, and
 * ProcessNoMessage lets an idle moment end the throttling. The fixture holds the global clock at a
 * fixed start, and the event times are offsets from it.
 */
#include "MThrottle.h"
#include "RecordCatcher.h"
#include "TimeTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
// Start plus a number of milliseconds.
MDateTime Plus(const MDateTime& start, int64_t milliseconds)
{
    MDateTime time = start;
    MTimeDuration offset;
    offset.Set(milliseconds, TimeUnitMilliSecond);
    time += offset;
    return time;
}

class MThrottleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock is held before the throttle is built, which is why mThrottle is an optional
        // filled here and not a plain member.
        HoldClockAt(mStart.GetValue());
        mThrottle.emplace();
    }
    // The held clock is global state and would otherwise carry over into later tests.
    void TearDown() override { MGlobalTime::msSet = false; }
    MDateTime mStart = At("2026/06/15 10:00:00");
    std::optional<MThrottle> mThrottle;
};

TEST_F(MThrottleTest, SixthEventWithinASecondThrottlesAtOneEventPerInterval)
{
    MThrottle& throttle = *mThrottle;
    throttle.Set(5);
    // One second divided by 5 events is 200,000,000 ns.
    EXPECT_EQ(throttle.GetInterval().GetCount(), 200000000);
    // Five events within 0.5 s: the history held only zeros.
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_TRUE(throttle.CanProcessEvent(Plus(mStart, i * 100)));
        EXPECT_FALSE(throttle.ProcessEvent(Plus(mStart, i * 100)));
    }
    EXPECT_FALSE(throttle.IsThrottled());
    // The sixth event comes 600 ms after the first, so six fall within one second. The next is
    // allowed one interval later, at 800 ms.
    EXPECT_TRUE(throttle.ProcessEvent(Plus(mStart, 600)));
    EXPECT_TRUE(throttle.IsThrottled());
    EXPECT_EQ(throttle.GetNextAllowed(), Plus(mStart, 800));

    EXPECT_FALSE(throttle.CanProcessEvent(Plus(mStart, 799)));
    EXPECT_TRUE(throttle.CanProcessEvent(Plus(mStart, 800)));
    // An event sent while throttled returns false, as throttling did not start with it, but it
    // still moves the next allowed time on by 200 ms.
    EXPECT_FALSE(throttle.ProcessEvent(Plus(mStart, 800)));
    EXPECT_EQ(throttle.GetNextAllowed(), Plus(mStart, 1000));
    EXPECT_FALSE(throttle.CanProcessEvent(Plus(mStart, 900)));

    // Idle at 0.5 s after the start of throttling keeps it on; at 1 s it ends.
    EXPECT_FALSE(throttle.ProcessNoMessage(Plus(mStart, 1100)));
    EXPECT_TRUE(throttle.IsThrottled());
    EXPECT_TRUE(throttle.ProcessNoMessage(Plus(mStart, 1600)));
    EXPECT_FALSE(throttle.IsThrottled());
    EXPECT_TRUE(throttle.CanProcessEvent(Plus(mStart, 1600)));
    // Once off, a later idle moment also reports off.
    EXPECT_TRUE(throttle.ProcessNoMessage(Plus(mStart, 1700)));
}

TEST_F(MThrottleTest, EventsSpreadOverMoreThanASecondNeverThrottle)
{
    MThrottle& throttle = *mThrottle;
    throttle.Set(3);
    // A third of a second is cut to whole microseconds: 333,333,333 ns becomes 333,333,000.
    EXPECT_EQ(throttle.GetInterval().GetCount(), 333333000);
    // With steps of 334 ms, an event and the third one before it are 1002 ms apart, just over the
    // second that counts.
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(throttle.ProcessEvent(Plus(mStart, i * 334))) << i;
    EXPECT_FALSE(throttle.IsThrottled());
}

TEST_F(MThrottleTest, NoRateOrRateZeroThrottlesNothing)
{
    // A throttle that was never given a rate must act like one set to 0: 50 events within 50 ms
    // all pass.
    for (bool setZero : {true, false})
    {
        MThrottle throttle;
        if (setZero)
            throttle.Set(0);
        for (int i = 0; i < 50; ++i)
        {
            EXPECT_TRUE(throttle.CanProcessEvent(Plus(mStart, i)));
            EXPECT_FALSE(throttle.ProcessEvent(Plus(mStart, i)));
        }
        EXPECT_FALSE(throttle.IsThrottled());
    }
}
TEST_F(MThrottleTest, RateAboveTheHighestIsRefusedAndTheHighestUsed)
{
    const struct
    {
        uint32_t rate;
        bool logged;
    } cases[] = {{MThrottle::kMaxRate, false}, {MThrottle::kMaxRate + 1, true}, {4294967295u, true}};
    for (const auto& c : cases)
    {
        RecordCatcher catcher;
        // The catcher is local to the loop body, so the global pointer has to be cleared before it
        // goes out of scope.
        MError::pPublishError = &catcher;
        MThrottle& throttle = *mThrottle;
        throttle.Set(c.rate);
        MError::pPublishError = nullptr;
        EXPECT_EQ(throttle.GetInterval().GetCount(), 1000) << c.rate;
        if (c.logged)
            EXPECT_EQ(catcher.mMessages,
                      std::vector<std::string>{"Throttle rate " + std::to_string(c.rate) +
                                               " above the highest rate 1000000, 1000000 used"});
        else
            EXPECT_TRUE(catcher.mMessages.empty());
        // The history holds the highest rate of events: one more within the second throttles.
        const MDateTime at = Plus(mStart, 10);
        // The same throttle and the same moment serve each rate, so this loop passes only if Set
        // starts with a fresh history. ASSERT stops at the first failure instead of reporting up
        // to a million.
        for (uint32_t i = 0; i < MThrottle::kMaxRate; ++i)
            ASSERT_FALSE(throttle.ProcessEvent(at)) << c.rate << " event " << i;
        EXPECT_TRUE(throttle.ProcessEvent(at)) << c.rate;
    }
}
} // namespace
