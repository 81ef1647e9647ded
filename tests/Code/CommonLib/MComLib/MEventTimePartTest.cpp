#include "MEventTimePart.h"

#include "MEventMediator.h"
#include "MGlobalTime.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{
constexpr int64_t kSecond = 1000000000LL;

class TimePartOutput : public MControlOutput
{
public:
    void Write(const char* data, size_t length) override { mLines.emplace_back(data, length); }
    std::vector<std::string> mLines;
};

// Restores the event time after a test moved it.
struct EventTimeGuard
{
    int64_t mSaved = MGlobalTime::msEventTimeNow;
    ~EventTimeGuard() { MGlobalTime::msEventTimeNow = mSaved; }
};
} // namespace

TEST(MEventTimePart, DefaultDelayIsTwoSeconds)
{
    EventTimeGuard guard;
    MEventTimePart part(nullptr, false);
    ASSERT_NE(part.GetDelay(), nullptr);
    EXPECT_EQ(part.GetDelay()->GetCount(), 2 * kSecond);
    const int64_t start = 1700000000LL * kSecond;
    MGlobalTime::msEventTimeNow = start;
    EXPECT_TRUE(part.CanDoEvent(true));
    EXPECT_EQ(part.GetLastCall().GetValue(), start);
    MGlobalTime::msEventTimeNow = start + 2 * kSecond; // exactly the delay: refused
    EXPECT_FALSE(part.CanDoEvent(true));
    EXPECT_EQ(part.GetLastCall().GetValue(), start);
    MGlobalTime::msEventTimeNow = start + 2 * kSecond + 1;
    EXPECT_TRUE(part.CanDoEvent(false));
    EXPECT_EQ(part.GetLastCall().GetValue(), start + 2 * kSecond + 1);
}

TEST(MEventTimePart, NullDurationMeansNoDelay)
{
    EventTimeGuard guard;
    MEventTimePart part(&MTimeDuration::msNull, true);
    EXPECT_EQ(part.GetDelay(), nullptr);
    MGlobalTime::msEventTimeNow = 5 * kSecond;
    EXPECT_TRUE(part.CanDoEvent(false));
    EXPECT_TRUE(part.CanDoEvent(false));
    EXPECT_EQ(part.GetLastCall().GetValue(), 0);
}

TEST(MEventTimePart, WaitsOutTheRestWhenBothAllow)
{
    EventTimeGuard guard;
    MTimeDuration delay;
    delay.Set(60, TimeUnitMilliSecond);
    MEventTimePart part(&delay, true);
    MGlobalTime::msEventTimeNow = 100 * kSecond;
    part.SetLastCall(100 * kSecond - 20000000LL); // 20 ms ago
    EXPECT_FALSE(part.CanDoEvent(false));
    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(part.CanDoEvent(true));
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(35));
    EXPECT_EQ(part.GetLastCall().GetValue(), 100 * kSecond);

    MEventTimePart noWait(&delay, false);
    noWait.SetLastCall(100 * kSecond);
    EXPECT_FALSE(noWait.CanDoEvent(true));
}

TEST(MEventWithTime, PublishesReadOnlyControls)
{
    MEventMediator mediator;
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
    EXPECT_EQ(output.mLines[0].substr(0, 23), "GW.Event_7A2.DelayTime ");
    EXPECT_NE(output.mLines[0].find("[00:00:02"), std::string::npos) << output.mLines[0];

    std::string text = "Event_7A2.DelayTime [00:00:09]\r\nEvent_7A2.LastTimeCall [now]";
    request.set_Stream(text);
    MControlView::AllSetDescFormat(request);
    EXPECT_EQ(timed.GetDelay()->GetCount(), 2 * kSecond);
    EXPECT_EQ(timed.GetLastCall().GetValue(), 0);
}
