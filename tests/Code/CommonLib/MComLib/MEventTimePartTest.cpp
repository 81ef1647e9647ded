/*
 * Checks the minimum delay between two attempts of an event, and the controls that publish it. A
 * test sets the global event time and monotonic reading by hand, then asks whether the event may
 * run; a granted attempt under a delay stores the wall time as the last call, while the monotonic
 * reading decides. Both clocks are static, so a guard has to be declared before the first change.
 */
#include "MEventTimePart.h"

#include "MEventMediator.h"
#include "MGlobalTime.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{
// Event times and duration counts are in nanoseconds.
constexpr int64_t kSecond = 1000000000LL;

class TimePartOutput : public MControlOutput
{
public:
    // Copies the bytes, so the collected lines do not depend on the caller's buffer.
    void Write(const char* data, size_t length) override { mLines.emplace_back(data, length); }
    std::vector<std::string> mLines;
};

// Restores the event time and its monotonic reading after a test moved them.
struct EventTimeGuard
{
    int64_t mSaved = MGlobalTime::msEventTimeNow;
    int64_t mSavedMonotonic = MGlobalTime::msEventMonotonicNow;
    ~EventTimeGuard()
    {
        MGlobalTime::msEventTimeNow = mSaved;
        MGlobalTime::msEventMonotonicNow = mSavedMonotonic;
    }
};

// One pass of the event loop: its event time (the wall clock) and its monotonic reading.
void Pass(int64_t wall, int64_t monotonic)
{
    MGlobalTime::msEventTimeNow = wall;
    MGlobalTime::msEventMonotonicNow = monotonic;
}
} // namespace

TEST(MEventTimePart, DefaultDelayIsTwoSeconds)
{
    EventTimeGuard guard;
    // A null pointer selects the default delay; a pointer to the null duration, used further down,
    // selects none.
    MEventTimePart part(nullptr, false);
    ASSERT_NE(part.GetDelay(), nullptr);
    EXPECT_EQ(part.GetDelay()->GetCount(), 2 * kSecond);
    const int64_t wall = 1700000000LL * kSecond;
    const int64_t start = 50 * kSecond;
    Pass(wall, start);
    EXPECT_TRUE(part.CanDoEvent(true));
    EXPECT_EQ(part.GetLastCall().GetValue(), wall);
    // The elapsed time has to exceed the delay: exactly 2 s is refused and 2 s plus 1 ns is
    // granted. A refusal leaves the last call unchanged, so repeated attempts do not push the next
    // one back.
    Pass(wall + 2 * kSecond, start + 2 * kSecond); // exactly the delay: refused
    EXPECT_FALSE(part.CanDoEvent(true));
    EXPECT_EQ(part.GetLastCall().GetValue(), wall);
    Pass(wall + 2 * kSecond + 1, start + 2 * kSecond + 1);
    EXPECT_TRUE(part.CanDoEvent(false));
    EXPECT_EQ(part.GetLastCall().GetValue(), wall + 2 * kSecond + 1);
}

// The delay runs on the monotonic clock: a wall clock stepped back an hour neither holds the next
// attempt back for the hour, nor does one stepped forward let it come before the delay.
TEST(MEventTimePart, DelayIgnoresStepsOfTheWallClock)
{
    EventTimeGuard guard;
    MEventTimePart part(nullptr, false);
    const int64_t wall = 1700000000LL * kSecond;
    Pass(wall, 50 * kSecond);
    ASSERT_TRUE(part.CanDoEvent(false));
    // The wall clock is an hour back, but 2 s plus 1 ns have passed on the monotonic clock, so the
    // attempt is granted.
    Pass(wall - 3600 * kSecond, 52 * kSecond + 1);
    EXPECT_TRUE(part.CanDoEvent(false));
    EXPECT_EQ(part.GetLastCall().GetValue(), wall - 3600 * kSecond);
    // The wall clock is now two hours past the last call, yet the monotonic one moved by just
    // under a second, from 52 s plus 1 ns to 53 s.
    Pass(wall + 3600 * kSecond, 53 * kSecond);
    EXPECT_FALSE(part.CanDoEvent(false));
}

TEST(MEventTimePart, NullDurationMeansNoDelay)
{
    EventTimeGuard guard;
    MEventTimePart part(&MTimeDuration::msNull, true);
    EXPECT_EQ(part.GetDelay(), nullptr);
    Pass(5 * kSecond, 5 * kSecond);
    EXPECT_TRUE(part.CanDoEvent(false));
    EXPECT_TRUE(part.CanDoEvent(false));
    // With no delay to measure, granted calls are not recorded and the last call stays 0.
    EXPECT_EQ(part.GetLastCall().GetValue(), 0);
}

TEST(MEventTimePart, WaitsOutTheRestWhenBothAllow)
{
    EventTimeGuard guard;
    MTimeDuration delay;
    delay.Set(60, TimeUnitMilliSecond);
    MEventTimePart part(&delay, true);
    Pass(100 * kSecond, 7 * kSecond);
    // Of the 60 ms delay 20 ms are used up, which leaves 40 ms to wait.
    part.SetLastCallMonotonic(7 * kSecond - 20000000LL); // 20 ms ago
    // The object allows waiting but this call does not, so it is refused at once.
    EXPECT_FALSE(part.CanDoEvent(false));
    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(part.CanDoEvent(true));
    // The expected wait is 40 ms; the limit of 35 leaves some tolerance for the clock.
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(35));
    EXPECT_EQ(part.GetLastCall().GetValue(), 100 * kSecond);

    // The reverse case: the call allows waiting and the object does not.
    MEventTimePart noWait(&delay, false);
    noWait.SetLastCallMonotonic(7 * kSecond);
    EXPECT_FALSE(noWait.CanDoEvent(true));
}

TEST(MEventWithTime, PublishesReadOnlyControls)
{
    MEventMediator mediator;
    // Without a delay there is nothing to show for it, so the last call is the single control.
    MEventWithTime withoutDelay(0x7A1, &mediator, &MTimeDuration::msNull, false);
    ASSERT_EQ(withoutDelay.GetControls().size(), 1u);
    EXPECT_EQ(withoutDelay.GetControls()[0]->GetName(), "LastTimeCall");

    MEventWithTime timed(0x7A2, &mediator, nullptr, false);
    ASSERT_EQ(timed.GetControls().size(), 2u);
    TimePartOutput output;
    MControlDescFormat request("\r\n");
    request.SetOutput(&output);
    timed.GetDescFormat(request, "GW");
    ASSERT_EQ(output.mLines.size(), 2u);
    // The prefix is 23 characters long, including the space between name and value.
    EXPECT_EQ(output.mLines[0].substr(0, 23), "GW.Event_7A2.DelayTime ");
    EXPECT_NE(output.mLines[0].find("[00:00:02"), std::string::npos) << output.mLines[0];

    // Addresses both controls by name with new values; the unchanged delay and last call below
    // show that the input is ignored.
    std::string text = "Event_7A2.DelayTime [00:00:09]\r\nEvent_7A2.LastTimeCall [now]";
    request.set_Stream(text);
    MControlView::AllSetDescFormat(request);
    EXPECT_EQ(timed.GetDelay()->GetCount(), 2 * kSecond);
    EXPECT_EQ(timed.GetLastCall().GetValue(), 0);
}
