/*
 * Drives the scheduler through its rule list: ordering, opening and closing by state, firing,
 * rescheduling by message, and the printed table. The fixture holds the process clock and
 * redirects the trace stream, so times and texts can be compared exactly. The owner's sequence
 * under test is to refresh the status, take the first rule, ask whether it is triggered, handle
 * its message and reschedule it. States, clock and trace settings are process-wide, which is why
 * TearDown puts them back after each test.
 */
#include "MScheduler.h"
#include "MDescFormat.h"
#include "MError.h"
#include "MGlobalTime.h"
#include "MTrace.h"
#include "MTraceDescFormat.h"
#include "RecordCatcher.h"
#include "TimeTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
// A message rule due at a given count of nanoseconds.
MSchedulerRuleMsg* Rule(const char* name, int64_t next, bool open, const char* message = "")
{
    // The tests hand the raw pointer to a scheduler and delete a rule themselves only after Remove
    // has taken it out.
    auto* rule = new MSchedulerRuleMsg(name, message);
    rule->mNextTime.SetValue(next);
    rule->mOpen = open;
    return rule;
}

std::vector<std::string> Names(const MScheduler& scheduler)
{
    std::vector<std::string> names;
    for (const MSchedulerXRule* rule : scheduler.GetRules())
        names.push_back(rule->mName);
    return names;
}

// The process clock is held; the gateway's seven technical states are defined; the trace
// stream is a string.
class MSchedulerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MError::pPublishError = &mCatcher;
        const char* titles[7] = {"Init", "Replay", "Master", "Slave", "Alone", "Suspended", "Linked"};
        for (const char* title : titles)
            MTechnicalState::mStateDef.emplace_back(title, title);
        // While this flag is set, the process clock stays at the value given to Hold, so due times
        // do not depend on when the test runs.
        MGlobalTime::msSet = true;
        mSaved = tttt;
        tttt = &mTrace;
    }
    void TearDown() override
    {
        // The stream must be put back before the fixture goes away, because tttt points at its
        // member mTrace.
        tttt = mSaved;
        MGlobalTime::msSet = false;
        // The definitions are static and SetUp appends to them; without this the next test would
        // see fourteen states.
        MTechnicalState::Clear();
        MBusinessState::Clear();
        MTrace::mTraceLevel = 0;
        MTrace::mTraceLevelBitTrace = 0;
        MError::pPublishError = nullptr;
    }
    void Hold(const char* now) { MGlobalTime::SetTimeNow(At(now).GetValue()); }

    RecordCatcher mCatcher;
    std::ostringstream mTrace;
    std::ostream* mSaved = nullptr;
    // A whole number of seconds, so it is also a multiple of the millisecond and microsecond
    // resolutions, and only the offset added to it can be off the grid.
    static constexpr int64_t T = 1'800'000'000 * kNanoPerSecond;
};

TEST_F(MSchedulerTest, OpenRulesFireFirstThenByTime)
{
    MScheduler scheduler;
    scheduler.Add(Rule("late", T + 2 * kNanoPerSecond, true));
    scheduler.Add(Rule("closed", T - kNanoPerSecond, false));
    scheduler.Add(Rule("a", T, true));
    scheduler.Add(Rule("b", T, true));
    EXPECT_EQ(Names(scheduler),
              (std::vector<std::string>{"late", "closed", "a", "b"})); // Add keeps the order
    // Open rules come first, ordered by time, and the closed one goes last although its time is
    // the earliest. The rules a and b tie at T and keep the order in which they were added.
    scheduler.Sort();
    EXPECT_EQ(Names(scheduler), (std::vector<std::string>{"a", "b", "late", "closed"}));

    // A rule that keeps its next time goes in front of open rules with the same time.
    MSchedulerXRule* first = scheduler.GetRuleToTrig();
    ASSERT_EQ(first->mName, "a");
    first->mCloseOnFire = false;
    // With mCloseOnFire off, a stays open at T and is put back in front of b, so the order does
    // not change.
    scheduler.TrigRule(first);
    EXPECT_EQ(Names(scheduler), (std::vector<std::string>{"a", "b", "late", "closed"}));
    scheduler.GetRules()[1]->mCloseOnFire = false;
    // Here b fires from second place and lands before a, which shows that the fired rule goes in
    // front of its equals rather than back to its old place.
    scheduler.TrigRule(scheduler.GetRules()[1]);
    EXPECT_EQ(Names(scheduler), (std::vector<std::string>{"b", "a", "late", "closed"}));

    // A rule that closes on firing goes behind every open rule.
    MSchedulerXRule* b = scheduler.GetRuleToTrig();
    b->mCloseOnFire = true;
    // Once closed, b goes behind even the rule that was closed before, whatever their times.
    scheduler.TrigRule(b);
    EXPECT_EQ(Names(scheduler), (std::vector<std::string>{"a", "late", "closed", "b"}));
    EXPECT_FALSE(b->mOpen);
}

TEST_F(MSchedulerTest, NoRuleToFireWhenTheFirstIsClosed)
{
    MScheduler scheduler;
    // An empty list gives null, just like a list whose first rule is closed.
    EXPECT_EQ(scheduler.GetRuleToTrig(), nullptr);
    scheduler.Add(Rule("closed", T - kNanoPerSecond, false));
    scheduler.Add(Rule("later", T, false));
    scheduler.Sort();
    EXPECT_EQ(scheduler.GetRuleToTrig(), nullptr);
}

TEST_F(MSchedulerTest, StatusFollowsTheStates)
{
    MScheduler scheduler;
    MSchedulerXRule* rule = scheduler.Add(Rule("r", T, false));
    MSchedulerXRule* always = scheduler.Add(Rule("always", T, false));
    // Letter 0 belongs to technical state 0; 'A' there opens this rule in a state where the
    // default letters keep the other one closed.
    always->mStatusByStates.mTechnical[0] = 'A';
    std::vector<bool> open;
    for (uint64_t state = 0; state < 7; ++state)
    {
        MTechnicalState::mState = state;
        // The refresh works out mOpen again from the letters for the current state, so the false
        // given to Rule does not last.
        scheduler.RefreshAllStatus("state change");
        open.push_back(rule->mOpen);
    }
    // With the default letters the rule is open in states 2 and 4, Master and Alone.
    EXPECT_EQ(open, (std::vector<bool>{false, false, true, false, true, false, false}));

    MTechnicalState::mState = 0;
    scheduler.RefreshStatus(always);
    EXPECT_TRUE(always->mOpen);
    // This rule was added second but must lead the list by now, since a closed first rule would
    // have given null.
    EXPECT_EQ(scheduler.GetRuleToTrig(), always);

    rule->mStatusByStates.mTechnical[0] = '?';
    scheduler.RefreshStatus(rule);
    // An unknown letter counts as closed, and the problem is reported as critical rather than
    // thrown.
    EXPECT_FALSE(rule->mOpen);
    EXPECT_EQ(mCatcher.mLevels.back(), ERROR_LEVEL_CRITICAL);
    EXPECT_EQ(mCatcher.mMessages.back(), "Invalid Status for State");
}

TEST_F(MSchedulerTest, DeleteAndRescheduleByMessage)
{
    MScheduler scheduler;
    scheduler.Add(Rule("empty", T, true));
    scheduler.Add(Rule("stop", T + 1, true, "STOP"));
    scheduler.Add(Rule("stopAll", T + 2, true, "STOPALL"));
    // An empty message matches nothing, not even the rule whose own message is empty, and "STO"
    // shows that a prefix is not enough.
    scheduler.Del("");
    scheduler.Del("STO");
    EXPECT_EQ(Names(scheduler).size(), 3u);
    scheduler.Del("STOP");
    EXPECT_EQ(Names(scheduler), (std::vector<std::string>{"empty", "stopAll"}));

    EXPECT_FALSE(scheduler.Reschedule(""));
    // A message that no rule carries still gives true; only the empty message gives false.
    EXPECT_TRUE(scheduler.Reschedule("NOTHING"));
    EXPECT_TRUE(scheduler.Reschedule("STOPALL"));
    EXPECT_EQ(Names(scheduler), (std::vector<std::string>{"empty", "stopAll"}));
    EXPECT_FALSE(scheduler.GetRules()[1]->mOpen); // closed on firing

    MSchedulerXRule* kept = scheduler.GetRules()[0];
    // Remove detaches the rule without destroying it, so kept stays valid and the test must delete
    // it at the end.
    scheduler.Remove(kept);
    EXPECT_EQ(Names(scheduler), (std::vector<std::string>{"stopAll"}));
    scheduler.Del(kept); // not in the list: left alone
    scheduler.Remove(nullptr);
    EXPECT_TRUE(scheduler.RescheduleRule(nullptr));
    delete kept;
}

TEST_F(MSchedulerTest, AddReportsATimeOffTheResolution)
{
    MScheduler scheduler;
    // The offset of 1.5 ms raises no report at the default resolution, but is half a step off at
    // the 1 ms resolution set below.
    scheduler.Add(Rule("fine", T + 1500 * kNanoPerMicro, true));
    EXPECT_EQ(mTrace.str(), "");
    MScheduler coarse;
    coarse.SetResolution(MTime(kNanoPerMilli, true));
    coarse.Add(Rule("off", T + 1500 * kNanoPerMicro, true));
    // The report counts in microseconds: T / 1000 turns nanoseconds into microseconds, and 1500 %
    // 1000 leaves 500.
    const std::string report =
        "MScheduler::Add:  not rounded " + std::to_string(T / 1000 + 1500) + " % 1000\n";
    ASSERT_GE(mTrace.str().size(), report.size());
    // Only the tail is compared, because the description line of the rule is in the trace as well.
    EXPECT_EQ(mTrace.str().substr(mTrace.str().size() - report.size()), report);
    EXPECT_NE(mTrace.str().find("off                  O Next Date"), std::string::npos);

    // Firing rounds the next time to the nearest multiple, a half rounding up.
    MSchedulerXRule* rule = coarse.GetRuleToTrig();
    rule->mCloseOnFire = false;
    coarse.TrigRule(rule);
    // T + 1.5 ms lies halfway between two multiples of 1 ms and goes up to T + 2 ms.
    EXPECT_EQ(rule->mNextTime.GetValue(), T + 2 * kNanoPerMilli);
}

TEST_F(MSchedulerTest, DailyRuleIsDueAtOnceAndMovesOneDay)
{
    Hold("2026/12/16 10:00:00.000");
    MScheduler scheduler;
    MTime eight(MTime::NoInit);
    eight = "08:00:00.000";
    auto* daily = new MSchedulerOnceADay("daily", eight, true, "EOD");
    // At 10:00 the time 08:00 has already passed, yet the first due time is still today, so the
    // rule fires on the first pass.
    EXPECT_EQ(daily->mNextTime, At("2026/12/16 08:00:00.000"));
    EXPECT_EQ(daily->GetString(), "OnceADay(08:00:00.000) ");
    scheduler.Add(daily);
    // State 2 is Master, where the default letters open a rule; in the starting state 0 it would
    // stay closed.
    MTechnicalState::mState = 2;
    scheduler.RefreshAllStatus("start");

    // The owner's loop: the rule is due, its message is handled, then it is rescheduled.
    MSchedulerXRule* rule = scheduler.GetRuleToTrig();
    ASSERT_EQ(rule, daily);
    const MDateTime now = rule->GetTime();
    EXPECT_EQ(now, At("2026/12/16 10:00:00.000"));
    ASSERT_TRUE(rule->IsTriggered(now));
    // IsTriggered is more than a question: when it answers true it also records the time as the
    // last firing.
    EXPECT_EQ(rule->mLastTime, now);
    uint64_t length = 0;
    const char* message = rule->GetMsgSchedule(length);
    EXPECT_EQ(std::string(message, length), "EOD");
    // Rescheduling by message fires the matching rule, which moves its time on by a day and closes
    // it.
    EXPECT_TRUE(scheduler.Reschedule("EOD"));
    EXPECT_EQ(daily->mNextTime, At("2026/12/17 08:00:00.000"));
    EXPECT_EQ(scheduler.GetRuleToTrig(), nullptr); // closed until the next refresh

    scheduler.RefreshAllStatus("refresh");
    rule = scheduler.GetRuleToTrig();
    ASSERT_EQ(rule, daily);
    // Being first and open is not the same as being due: the rule is handed out again, but its
    // time is tomorrow, so the owner must ask IsTriggered before acting.
    EXPECT_FALSE(rule->IsTriggered(rule->GetTime()));
    Hold("2026/12/17 08:00:00.000");
    // A time equal to the due time already triggers.
    EXPECT_TRUE(rule->IsTriggered(rule->GetTime()));
}

TEST_F(MSchedulerTest, RuleTablePrintsStatesAndDescriptions)
{
    Hold("2026/12/16 10:00:00.000");
    // The table has a column for each state, so the seven states of the fixture make way for two.
    // This comes before the rule is built, because a status takes its letters from the states
    // defined at that moment.
    MTechnicalState::Clear();
    MTechnicalState::mStateDef.emplace_back("Init", "");
    MTechnicalState::mStateDef.emplace_back("Master", "");
    MTechnicalState::mState = 1;
    MScheduler scheduler;
    auto* rule = new MSchedulerRuleMsg("heartbeat", "HB");
    rule->mStatusByStates.mTechnical[1] = 'o';
    rule->mNextTime = At("2026/12/16 10:00:05.000");
    scheduler.Add(rule);
    scheduler.RefreshAllStatus("");

    std::string text;
    MDescFormat format("\n", 0, false);
    format.set_Stream(text);
    MScheduler empty;
    empty.GetDescFormat(format, "Scheduler");
    // A scheduler without rules prints nothing, not even the title row.
    EXPECT_EQ(text, "");
    scheduler.GetDescFormat(format, "Scheduler");
    // The rule of 48 signs is as wide as the title row up to its last bar: 23 for the name, 9 for
    // the status, 7 for Init and 9 for Master. The star marks the current state, and " []" is the
    // ending the format puts on each line.
    const std::string expected = " Name                 | Status | Init |*Master | []\n" +
                                 std::string(48, '=') +
                                 " []\n"
                                 " heartbeat            | Open   |      | *o     | []\n"
                                 " []\n"
                                 "heartbeat            O Next Date 2026/12/16 10:00:05.000 Last 1970/01/01 "
                                 "00:00:00.000 heartbeat(HB) []";
    EXPECT_EQ(text, expected);

    // With business states a second table follows.
    MBusinessState::mStateDef.emplace_back("Day", "");
    // The rule was built before any business state existed, so its business letters are filled in
    // by hand.
    rule->mStatusByStates.mBusiness.assign(1, 'o');
    text.clear();
    scheduler.GetDescFormat(format, "Scheduler");
    EXPECT_NE(text.find(" []\n Name                 | Status |*Day | []\n" + std::string(38, '=') +
                        " []\n heartbeat            | Open   | *o  | []\n []\nheartbeat "),
              std::string::npos)
        << text;

    // The empty date-time text applies to a count of 0 when the process flag asks for it.
    MGlobalTime::msMFEmptyDateTime = true;
    EXPECT_EQ(rule->GetDescLine(),
              "heartbeat            O Next Date 2026/12/16 10:00:05.000 Last  heartbeat(HB)");
    // TearDown does not reset this flag, so it has to be cleared here or later tests would print
    // empty dates.
    MGlobalTime::msMFEmptyDateTime = false;
}

// A rule on the real clock that has no message to send, reported as null with length 0.
class RealTimeRule : public MSchedulerRealTimeRule
{
public:
    RealTimeRule() : MSchedulerRealTimeRule("real") {}
    const char* GetMsgSchedule(uint64_t& length) override
    {
        length = 0;
        return nullptr;
    }
};

TEST_F(MSchedulerTest, RealClockRulesShareOneReadingPerPass)
{
    MScheduler scheduler;
    auto* rule = new RealTimeRule;
    scheduler.Add(rule);
    MSchedulerRealTimeRule::mRealDateTime = MRealDateTime(T, true);
    // While the shared reading is set, GetTime returns it instead of asking the clock.
    EXPECT_EQ(rule->GetTime().GetValue(), T);
    scheduler.RefreshAllStatus("");
    // The refresh drops the shared reading, so the next GetTime reads the clock once and later
    // calls in the same pass get that same value.
    EXPECT_EQ(MSchedulerRealTimeRule::mRealDateTime, MRealDateTime::msNull);
    const MDateTime now = rule->GetTime(); // the real clock, not the held process clock
    EXPECT_GT(now.GetValue(), 0);
    EXPECT_EQ(rule->GetTime(), now);
}

TEST_F(MSchedulerTest, DescriptionLineIsCutTo311Characters)
{
    // This rule lives on the stack and is not added to a scheduler. Its message alone, at 400
    // characters, is longer than the whole line may be.
    MSchedulerRuleMsg rule("a name longer than twenty characters", std::string(400, 'm').c_str());
    const std::string line = rule.GetDescLine();
    EXPECT_EQ(line.size(), MSchedulerXRule::kDescLength);
    // The name is cut to 20 characters and followed by the status letter, C for closed, with a
    // blank on each side.
    EXPECT_EQ(line.substr(0, 23), "a name longer than t C ");
}

TEST_F(MSchedulerTest, TracesOnlyWithTheSwitchAndTheScheduleFamily)
{
    MScheduler scheduler;
    scheduler.Add(Rule("quiet", T, true));
    EXPECT_EQ(mTrace.str(), "");
    scheduler.SetTrace(true);
    MTrace::mTraceLevel = 1;
    // This mask and the next one share the lowest bit; the trace appears only with the one that
    // has 0x8000 set.
    MTrace::mTraceLevelBitTrace = 0x1801;
    scheduler.Add(Rule("still", T, true));
    EXPECT_EQ(mTrace.str(), "");
    MTrace::mTraceLevelBitTrace = 0x8001;
    scheduler.Add(Rule("traced", T, true));
    EXPECT_NE(mTrace.str().find("traced               O Next Date"), std::string::npos);
    EXPECT_EQ(mTrace.str().back(), '\n');
}
} // namespace
