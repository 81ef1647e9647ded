// The scheduler event and the time-out rule, on the real clock with short periods.
#include "MEventScheduler.h"
#include "MEventMediator.h"
#include "MGlobalTime.h"
#include "MSchedulerTimeOut.h"
#include "MStates.h"
#include "RecordCapture.h"
#include "ShortPeriods.h"
#include "StatesGuard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace
{
// Counts the calls of a rule's callback.
struct Counter
{
    int mCalls = 0;
    bool Call(const char*)
    {
        ++mCalls;
        return true;
    }
};

MSchedulerTimeOut* TimeOutRule(Counter& counter, const MTimeDuration& period = kPeriod)
{
    auto* rule = new MSchedulerTimeOut(
        "Rule", period, new MTCallBack<Counter, const char*>(&counter, &Counter::Call), "text");
    rule->mStatusByStates.mTechnical[2] = 'A';
    return rule;
}

class MEventSchedulerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* titles[7] = {"Init", "Replay", "Master", "Slave", "Alone", "Suspended", "Linked"};
        for (const char* title : titles)
            MTechnicalState::mStateDef.emplace_back(title, title);
        MTechnicalState::mState = 2;
    }

    StatesGuard mStates;
    MEventMediator mMediator;
};
} // namespace

TEST_F(MEventSchedulerTest, EmptySchedulerAndRulesDueTogetherFireInOnePoll)
{
    MEventScheduler scheduler(4094, &mMediator);
    EXPECT_EQ(scheduler.PrepareInfo(false), 0);
    EXPECT_EQ(mMediator.GetEventIn(4094), &scheduler);

    Counter counters[3];
    for (Counter& counter : counters)
        scheduler.Add(TimeOutRule(counter));
    scheduler.RefreshAllStatus("test");
    PastOnePeriod();
    EXPECT_EQ(scheduler.PrepareInfo(false), 0);
    for (const Counter& counter : counters)
        EXPECT_EQ(counter.mCalls, 1);
    // Each rule is back with its next due time: nothing more fires before a period has run.
    ASSERT_EQ(scheduler.GetRules().size(), 3u);
    for (const MSchedulerXRule* rule : scheduler.GetRules())
        EXPECT_NE(rule->mNextTime, MDateTime::msNull);
    EXPECT_EQ(scheduler.PrepareInfo(false), 0);
    EXPECT_EQ(counters[0].mCalls, 1);
    PastOnePeriod();
    scheduler.PrepareInfo(false);
    EXPECT_EQ(counters[2].mCalls, 2);
}

TEST_F(MEventSchedulerTest, MessageRuleGivesOneEntryPerDueTime)
{
    RecordCapture records;
    MEventScheduler scheduler(4094, &mMediator);
    auto* rule = new MSchedulerRuleMsg("Msg", "abc");
    rule->mNextTime = MDateTime();
    rule->mNextTime.AddDays(-1);
    scheduler.Add(rule);
    scheduler.RefreshAllStatus("test");

    EXPECT_EQ(scheduler.PrepareInfo(false), 6);
    uint64_t size = 0;
    const char* data = scheduler.GetActiveInfo(size);
    const std::string entry(data, size);
    const std::string stamp = MDateTime().GetTimestampString();
    ASSERT_EQ(size, stamp.size() + 3);
    EXPECT_EQ(entry.substr(stamp.size()), "abc");

    // Its owner neither rescheduled nor removed it: it is fired, not delivered again.
    EXPECT_EQ(scheduler.PrepareInfo(false), 0);
    EXPECT_TRUE(records.Contains("Msg was not rescheduled"));
    EXPECT_FALSE(rule->mOpen);
}

TEST_F(MEventSchedulerTest, TimeOutRuleTextAndZeroPeriodFiresOncePerPoll)
{
    Counter counter;
    MEventScheduler scheduler(1, &mMediator);
    MSchedulerTimeOut* rule = TimeOutRule(counter, Millis(0));
    scheduler.Add(rule);
    scheduler.RefreshAllStatus("test");
    EXPECT_EQ(scheduler.PrepareInfo(false), 0);
    EXPECT_EQ(counter.mCalls, 1);

    Counter other;
    MSchedulerTimeOut twoSeconds("HB", Millis(2000), nullptr, "");
    const std::string text = twoSeconds.GetString();
    EXPECT_EQ(text.rfind("TimeOut(", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 2), ") ");
}

// Time-out rules run on the monotonic clock: a wall clock stepped back an hour holds them back
// neither by itself nor through an open rule of the wall clock sorted before them and not due.
TEST_F(MEventSchedulerTest, TimeOutRuleIgnoresAStepBackOfTheWallClock)
{
    MEventScheduler scheduler(4094, &mMediator);
    Counter counter;
    scheduler.Add(TimeOutRule(counter, Millis(20)));
    scheduler.RefreshAllStatus("test");
    MGlobalTime::mGlobal.UpdateDeltaSeconds(-3600);
    auto* later = new MSchedulerRuleMsg("Later", "x");
    later->mNextTime.SetRaw(MRealDateTimeClock::Now() + 600 * kNanoPerSecond, true);
    later->mStatusByStates.mTechnical[2] = 'A';
    scheduler.Add(later);
    scheduler.RefreshAllStatus("test");
    ASSERT_EQ(scheduler.GetRules().front(), later);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(scheduler.PrepareInfo(false), 0);
    EXPECT_EQ(counter.mCalls, 1);
}
