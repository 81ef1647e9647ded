// The heartbeat guard on a gateway's scheduler, on the real clock with short periods.
#include "CircuitInsurance.h"
#include "MEventMediator.h"
#include "MEventScheduler.h"
#include "MMapAction.h"
#include "MStates.h"
#include "ProcessStateGuard.h"
#include "SchedulerMgr.h"
#include "ShortPeriods.h"
#include "StatesGuard.h"

#include "../MLib/RecordCatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace
{
// A guard whose peer never answers unless told to.
class Guard : public CircuitInsurance
{
public:
    // With maximum 2 a silent peer gets two heartbeats, and the third expiry is the time-out.
    Guard(SchedulerMgr& manager, Count maximum) : CircuitInsurance(manager, maximum, &kPeriod) {}
    // The answer arrives inside the send itself. Five sends with a maximum of 1 therefore hold
    // only if the base counts a heartbeat before it calls this method, so that the reset comes
    // last.
    void SendHeartBeatMessage() override
    {
        mEvents.push_back('H');
        if (mPeerAnswers)
            mUnanswered = 0;
    }
    void OnHeartBeatTimeOut() override { mEvents.push_back('T'); }

    // One letter for each callback in call order, so a single string comparison checks both the
    // number of calls and their sequence.
    std::string mEvents;
    bool mPeerAnswers = false;
};

// A gateway's scheduler manager, initialised, in the Master state.
class CircuitInsuranceTest : public ::testing::Test
{
protected:
    // The technical state is static and so outlives a test. It is put in place here before the
    // manager is initialised, and each test starts from Master.
    void SetUp() override
    {
        SchedulerMgr::InitialiseTechnicalState();
        MTechnicalState::mState = TechMaster;
        mManager.InitSchedulerMgr(mMediator, mHandlers);
    }
    // Usable only for mManager, and only after SetUp has initialised it: the pointer is
    // dereferenced without a check.
    MEventScheduler& Scheduler() { return *mManager.GetEventScheduler(); }
    bool Logged(const std::string& part) const
    {
        for (const std::string& message : mRecords.mMessages)
        {
            if (message.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    StatesGuard mStates;
    // Members are built in this order and destroyed in reverse. mRecords must stand before
    // mPublisher, which takes its address, and mManager after the actions and mediator it is built
    // from.
    RecordCatcher mRecords;
    RestoreValue<MPublishErrorBase*> mPublisher{MError::pPublishError, &mRecords};
    MEventMediator mMediator;
    MMapAction mActions;
    MMapContainer mHandlers;
    SchedulerMgr mManager{mActions, mMediator, false};
};
} // namespace

TEST_F(CircuitInsuranceTest, SilentPeerTimesOutAfterTheMaximumAndTheRuleGoes)
{
    MEventScheduler& scheduler = Scheduler();
    Guard guard(mManager, CircuitInsurance::Count(2));
    guard.AddHeartBeatSchedule("MgrClientHB", kPeriod);
    ASSERT_EQ(scheduler.GetRules().size(), 1u);
    // Expiries 1 and 2 each send and leave one more heartbeat unanswered. Expiry 3 finds the
    // maximum of 2 reached, so it reports T instead of sending.
    for (int expiry = 1; expiry <= 3; ++expiry)
    {
        PastOnePeriod();
        scheduler.PrepareInfo(false);
    }
    EXPECT_EQ(guard.mEvents, "HHT");
    EXPECT_TRUE(scheduler.GetRules().empty());
    PastOnePeriod();
    scheduler.PrepareInfo(false);
    EXPECT_EQ(guard.mEvents, "HHT");

    // A new rule after the time-out starts again with count 0.
    guard.AddHeartBeatSchedule("MgrClientHB", kPeriod);
    PastOnePeriod();
    scheduler.PrepareInfo(false);
    EXPECT_EQ(guard.mEvents, "HHTH");
}

TEST_F(CircuitInsuranceTest, AnsweringPeerNeverTimesOut)
{
    MEventScheduler& scheduler = Scheduler();
    // Unanswered, a maximum of 1 would end this at the second expiry. Five sends show that each
    // answer clears the count.
    Guard guard(mManager, CircuitInsurance::Count(1));
    guard.mPeerAnswers = true;
    guard.AddHeartBeatSchedule("HB", kPeriod);
    for (int expiry = 0; expiry < 5; ++expiry)
    {
        PastOnePeriod();
        scheduler.PrepareInfo(false);
    }
    EXPECT_EQ(guard.mEvents, "HHHHH");
}

TEST_F(CircuitInsuranceTest, DeletedRuleGoesAtItsDueTimeAndANewOneRunsAtOnce)
{
    MEventScheduler& scheduler = Scheduler();
    Guard guard(mManager, CircuitInsurance::Count(1));
    guard.AddHeartBeatSchedule("HB", kPeriod);
    guard.DelHeartBeatSchedule();
    guard.AddHeartBeatSchedule("HB", kPeriod);
    // Deleting leaves the old rule in the list until it falls due, so both are counted here. At
    // the expiry the old one goes without sending, and the single H is from the new one.
    EXPECT_EQ(scheduler.GetRules().size(), 2u);
    PastOnePeriod();
    scheduler.PrepareInfo(false);
    EXPECT_EQ(guard.mEvents, "H");
    EXPECT_EQ(scheduler.GetRules().size(), 1u);
}

TEST_F(CircuitInsuranceTest, GuardRefusesAPeriodOfZeroAndOpensOnlyExistingStates)
{
    MEventScheduler& scheduler = Scheduler();
    Guard guard(mManager, CircuitInsurance::Count(1));
    guard.AddHeartBeatSchedule("HB", Millis(0));
    EXPECT_TRUE(scheduler.GetRules().empty());
    EXPECT_TRUE(Logged("must be positive"));

    // Only two states are defined now, and index 1 is Master. Adding the rule must cope with this
    // shorter list, although the rule's own table still has 7 entries.
    MTechnicalState::Clear();
    MTechnicalState::mStateDef.emplace_back("Init", "");
    MTechnicalState::mStateDef.emplace_back("Master", "");
    MTechnicalState::mState = 1;
    guard.AddHeartBeatSchedule("HB", kPeriod);
    ASSERT_EQ(scheduler.GetRules().size(), 1u);
    EXPECT_EQ(scheduler.GetRules()[0]->mStatusByStates.mTechnical.size(), 7u);
}

TEST_F(CircuitInsuranceTest, TheRuleGoesOnTheManagersSchedulerOnceItHasOne)
{
    // This manager never gets InitSchedulerMgr, so adding a heartbeat is refused with a record
    // that names it, and RemoveSchedule is then called with no rule added.
    SchedulerMgr uninitialised(mActions, mMediator, false);
    Guard early(uninitialised, CircuitInsurance::Count(1));
    early.AddHeartBeatSchedule("HB", kPeriod);
    EXPECT_TRUE(Logged("Heartbeat HB refused: the scheduler is not initialised"));
    early.RemoveSchedule();

    Guard guard(mManager, CircuitInsurance::Count(1));
    guard.AddHeartBeatSchedule("HB", kPeriod);
    ASSERT_EQ(Scheduler().GetRules().size(), 1u);
    EXPECT_STREQ(Scheduler().GetRules()[0]->GetName(), "HB");
    // Unlike DelHeartBeatSchedule, this takes the rule out at once, without waiting for its due
    // time.
    guard.RemoveSchedule();
    EXPECT_TRUE(Scheduler().GetRules().empty());
}
