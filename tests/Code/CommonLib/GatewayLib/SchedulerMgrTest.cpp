// Technical and business states, their console controls and the binding of rules to actions.

#include "SchedulerMgr.h"
#include "MEventMediator.h"
#include "MEventScheduler.h"
#include "MMapAction.h"
#include "MSchedulerXRule.h"

#include "../MLib/RecordCatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct SchedulerMgrTest : ::testing::Test
{
    // The error publisher and the technical state are static and outlive a test, so each test sets
    // them afresh.
    void SetUp() override
    {
        MError::pPublishError = &mCatcher;
        SchedulerMgr::InitialiseTechnicalState();
    }
    // The catcher is a member of the fixture and dies right after this, so the static pointer must
    // not keep its address.
    void TearDown() override { MError::pPublishError = nullptr; }
    RecordCatcher mCatcher;
    MEventMediator mMediator;
    MMapAction mActions;
    MMapContainer mHandlers;
};

// Records the order in which state listeners run.
class Order : public MCallBack<const char*>
{
public:
    // Keeps a reference to the caller's vector, which has to exist for as long as the listener can
    // be called.
    Order(std::vector<std::string>& calls, const char* name) : mCalls(calls), mName(name) {}
    bool operator()(const char*) override
    {
        mCalls.push_back(mName);
        return true;
    }
    std::vector<std::string>& mCalls;
    std::string mName;
};
} // namespace

TEST_F(SchedulerMgrTest, SetTechTable)
{
    SchedulerMgr states(mActions, mMediator, false);
    SchedulerMgr::InitialiseTechnicalState();
    states.InitSchedulerMgr(mMediator, mHandlers);
    // InitSchedulerMgr enters the action map in the container it is given, under this number.
    EXPECT_EQ(mHandlers.GetMap(4094), &mActions);
    struct Case
    {
        uint64_t from;
        const char* value;
        const char* reply;
        uint64_t to;
    };
    // In the numbers used here 2 is Master, 3 Slave and 6 LinkedSlave. Master can be reached from
    // 3 or 6, and Slave from 2; a refused request leaves the state as it was. State names are
    // case-sensitive, so "master" is unknown, and without a comma the format itself is refused.
    const Case cases[] = {
        {3, "Master,manual", "Success to change technical state", 2},
        {6, "Master,x", "Success to change technical state", 2},
        {2, "Master,x", "(3)Gateway must be in Slave/LinkedSlave mode to allow switching to master mode", 2},
        {4, "Master,x", "(3)Gateway must be in Slave/LinkedSlave mode to allow switching to master mode", 4},
        {2, "Slave,x", "Success to change technical state", 3},
        {4, "Slave,x", "(4)Gateway must be in master mode to allow switching to slave mode", 4},
        {2, "StandAlone,x", "(1)You can only switch to master or slave modes", 2},
        {1, "LinkedSlave,x", "Success to change technical state", 6},
        {3, "master,x", "Unknown state name", 3},
        {3, "Master", "Invalid format [StateName,ReasonText]", 3},
    };
    for (const Case& c : cases)
    {
        // The state is set directly, so each row starts from its own state whatever the previous
        // row left behind.
        MTechnicalState::mState = c.from;
        EXPECT_EQ(states.SetTechControl(c.value), c.reply) << c.value;
        EXPECT_EQ(MTechnicalState::mState, c.to) << c.value;
    }
    MTechnicalState::mState = 3;
    mCatcher.Clear();
    // Only the first comma separates state and reason: the reason is "manual,again", as the
    // published record shows.
    states.SetTechControl("Master,manual,again");
    EXPECT_TRUE(
        mCatcher.Has("MTechnicalState: Changing from Running [Slave] to Running [Master] (Triggered by "
                     "manual,again)"));
    EXPECT_EQ(states.SetBussControl("Open,x"), "Unknown state name");
}

TEST_F(SchedulerMgrTest, ListenersAndRuleBinding)
{
    SchedulerMgr states(mActions, mMediator, false);
    states.InitSchedulerMgr(mMediator, mHandlers);
    std::vector<std::string> calls;
    MTechnicalState::mCallBacks.Add(new Order(calls, "gateway"));
    // The scheduler event is open only in running states once the mediator re-evaluates it.
    MEventScheduler* scheduler = states.GetEventScheduler();
    states.SetTechnicalState(TechReplay, "");
    EXPECT_FALSE(scheduler->IsActive());
    states.SetTechnicalState(TechStandAlone, "");
    EXPECT_TRUE(scheduler->IsActive());
    // The listener ran once for each of the two state changes.
    EXPECT_EQ(calls.size(), 2u);

    mActions.AddAction('L', "MPR", "MidnightProcess", nullptr, false);
    auto* named = new MSchedulerRuleMsg("x", "keep");
    states.AddSchedulerEntry(named, 'L', true);
    // The rule is changed in place: the action found under 'L' replaces the name "x" with its own
    // and the message with the key and its code, 'L' + "MPR".
    EXPECT_EQ(named->mName, "MidnightProcess");
    EXPECT_EQ(named->mMsg, "LMPR");
    auto* unnamed = new MSchedulerRuleMsg("x", "keep");
    states.AddSchedulerEntry(unnamed, 'Q', false);
    // No action is registered under 'Q', so the name is made from the key and the message stays as
    // given.
    EXPECT_EQ(unnamed->mName, "Sched(Q)");
    EXPECT_EQ(unnamed->mMsg, "keep");
    // The last argument of AddSchedulerEntry chooses between the two schedulers, so each holds one
    // rule.
    EXPECT_EQ(states.GetScheduler()->GetRules().size(), 1u);
    EXPECT_EQ(states.GetMsgScheduler().GetRules().size(), 1u);
}
