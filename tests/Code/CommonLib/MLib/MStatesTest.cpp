/*
 * Tests the process-wide technical and business states, the letters that decide whether something
 * is open in a given state, and the base message reader. Changing a state logs the change and then
 * calls the registered callbacks in order until one refuses. A status looks up its letter for the
 * current technical state and, unless that letter is 'A', also needs the business letter to be
 * open. Since the states are static, the fixture defines them before each test and clears them
 * afterwards.
 */
#include "MStates.h"
#include "MError.h"
#include "MMsgData.h"
#include "RecordCatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Seven technical states as a gateway defines them; records go to the catcher.
class MStatesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MError::pPublishError = &mCatcher;
        const char* titles[7] = {"Init", "Replay", "Master", "Slave", "Alone", "Suspended", "Linked"};
        for (const char* title : titles)
            MTechnicalState::mStateDef.emplace_back(title, std::string("desc ") + title);
    }
    void TearDown() override
    {
        // Clearing also drops the callbacks, which would otherwise keep references to the local
        // vector of a finished test.
        MTechnicalState::Clear();
        MBusinessState::Clear();
        MError::pPublishError = nullptr;
    }
    RecordCatcher mCatcher;
};

class Recorder : public MCallBack<const char*>
{
public:
    Recorder(std::vector<std::string>& calls, const char* name, bool result)
        : mCalls(calls), mName(name), mResult(result)
    {
    }
    bool operator()(const char* trigger) override
    {
        mCalls.push_back(mName + ":" + trigger);
        return mResult;
    }
    // A reference to the list of the test, so all recorders write to one sequence; that list must
    // outlive them.
    std::vector<std::string>& mCalls;
    std::string mName;
    bool mResult;
};

TEST_F(MStatesTest, SetLogsTellsCallbacksAndStopsAtTheFirstRefusal)
{
    std::vector<std::string> calls;
    MTechnicalState::mCallBacks.Add(new Recorder(calls, "A", true));
    MTechnicalState::mCallBacks.Add(new Recorder(calls, "B", false));
    MTechnicalState::mCallBacks.Add(new Recorder(calls, "C", true));
    // B returns false, so C is not called, but the refusal does not undo the change: the state is
    // 2 afterwards.
    MTechnicalState::Set(2, "console");
    EXPECT_EQ(MTechnicalState::mState, 2u);
    EXPECT_EQ(calls, (std::vector<std::string>{"A:console", "B:console"}));
    ASSERT_EQ(mCatcher.mMessages.size(), 1u);
    EXPECT_EQ(mCatcher.mLevels[0], ERROR_LEVEL_INFO);
    // Technical states are logged by their description, business states further down by their
    // title.
    EXPECT_EQ(mCatcher.mMessages[0],
              "MTechnicalState: Changing from desc Init to desc Master (Triggered by console)");

    MBusinessState::mStateDef.emplace_back("Open", "the market is open");
    MBusinessState::mStateDef.emplace_back("Closed", "the market is closed");
    MBusinessState::Set(1, "timer");
    // No business state was set before, so the change starts from index 0, Open.
    EXPECT_EQ(mCatcher.mMessages.back(), "MBusinessState: Changing from Open to Closed (Triggered by timer)");

    MTechnicalState::Clear();
    EXPECT_TRUE(MTechnicalState::mCallBacks.empty());
    EXPECT_TRUE(MTechnicalState::mStateDef.empty());
    EXPECT_EQ(MTechnicalState::mState, 0u);
}

TEST_F(MStatesTest, BaseCallbackReportsAndStops)
{
    MCallBack<const char*> base;
    // The base class does nothing useful: it reports an error and returns false, which would also
    // stop the callbacks after it.
    EXPECT_FALSE(base("x"));
    ASSERT_EQ(mCatcher.mMessages.size(), 1u);
    EXPECT_EQ(mCatcher.mLevels[0], ERROR_LEVEL_ERROR);
    EXPECT_EQ(mCatcher.mMessages[0], "Try to execute a non defined CallBack");
}

TEST_F(MStatesTest, DefaultLettersOpenOnlyMasterAndStandAlone)
{
    // The letters stand in the order of the states, so the two 'o' belong to index 2, Master, and
    // index 4, Alone.
    const MStatusByStates status('c', 'c', 'o', 'c', 'o', 'c', 'c');
    std::vector<bool> open;
    for (uint64_t state = 0; state < 7; ++state)
    {
        MTechnicalState::mState = state;
        open.push_back(status.IsOpen());
    }
    EXPECT_EQ(open, (std::vector<bool>{false, false, true, false, true, false, false}));

    // Once business states exist, a status built afterwards has 'c' business letters.
    MBusinessState::mStateDef.emplace_back("Day", "");
    MBusinessState::mStateDef.emplace_back("Night", "");
    MStatusByStates withBusiness('c', 'c', 'o', 'c', 'A', 'c', 'c');
    ASSERT_EQ(withBusiness.mBusiness.size(), 2u);
    MTechnicalState::mState = 2;
    // Technical letter 2 is 'o', but the letter for business state 0 is still 'c', and both must
    // be open.
    EXPECT_FALSE(withBusiness.IsOpen());
    withBusiness.mBusiness[1] = 'o';
    MBusinessState::mState = 1;
    // Business state 1 now has 'o', and technical state 2 has it too, so the status opens.
    EXPECT_TRUE(withBusiness.IsOpen());
    MBusinessState::mState = 0;
    EXPECT_FALSE(withBusiness.IsOpen());
    MTechnicalState::mState = 4; // 'A' ignores the business state
    EXPECT_TRUE(withBusiness.IsOpen());

    withBusiness.mTechnical[4] = 'x';
    // An unknown letter is treated as closed and reported as critical.
    EXPECT_FALSE(withBusiness.IsOpen());
    EXPECT_EQ(mCatcher.mLevels.back(), ERROR_LEVEL_CRITICAL);
    EXPECT_EQ(mCatcher.mMessages.back(), "Invalid Status for State");
}

TEST_F(MStatesTest, TitleAndStatusCellsLineUp)
{
    MTechnicalState::Clear();
    MTechnicalState::mStateDef.emplace_back("Init", "");
    // A state without a title gets no column, but it still takes up index 1.
    MTechnicalState::mStateDef.emplace_back("", "hidden");
    MTechnicalState::mStateDef.emplace_back("M", "");
    MTechnicalState::mStateDef.emplace_back("Running", "");
    MTechnicalState::mState = 3;
    // The star marks state 3, the current one, and takes the place of the blank before the title.
    const std::string title = MTechnicalState::mStateDef.GetTitleLine(" Name | Status |", 3);
    EXPECT_EQ(title, " Name | Status | Init | M |*Running |");

    MStatusByTechnicalStates letters;
    // There is one letter for each defined state, hidden ones included, so index 3 still means
    // Running.
    ASSERT_EQ(letters.size(), 4u);
    letters[0] = 'o';
    letters[3] = 'A';
    std::string row = " rule | Open   |";
    letters.AppendStatus(row);
    // The one-character title gets a title cell but no status cell.
    EXPECT_EQ(row, " rule | Open   |  o   | *A      |");
}

TEST(MStateDef, TextsAreCutToTheirFields)
{
    // Both texts are longer than their fields. They are cut without an error and still end in a
    // terminator, as reading them back shows.
    const MStateDef def(std::string(50, 't'), std::string(300, 'd'));
    EXPECT_EQ(std::string(def.mTitle), std::string(40, 't'));
    EXPECT_EQ(std::string(def.mDescription), std::string(255, 'd'));
}

TEST(EnumStatusByStates, LettersAndNames)
{
    EXPECT_EQ(EnumStatusByTechnicalState().Get(), 'c');
    EXPECT_STREQ(EnumStatusByTechnicalState('A').Name(), "Open (Business State ignore)");
    EXPECT_STREQ(EnumStatusByBusinessState('o').Name(), "Open");
    // 'A' exists only for technical states, because it means that the business state is ignored.
    EXPECT_FALSE(EnumStatusByBusinessState::IsCode('A'));
}

TEST_F(MStatesTest, EmptyMsgDataAcceptsAnyNonEmptyMessage)
{
    MMsgData data;
    // Starts at -1 so that the test can see the length being set to 0 even when the message is
    // refused.
    int32_t body = -1;
    EXPECT_EQ(data.GetMsg("", 0, body), nullptr);
    EXPECT_EQ(body, 0);
    ASSERT_EQ(mCatcher.mMessages.size(), 1u);
    EXPECT_EQ(mCatcher.mLevels[0], ERROR_LEVEL_ERROR);
    EXPECT_EQ(mCatcher.mMessages[0],
              "Length of msg[EmptyMsgData] is incorrect (Actual: 0, Minimum expected: 0)");
    const char message[] = "xy";
    // The returned pointer is the message itself, not a copy, and the whole length of 2 counts as
    // body.
    EXPECT_EQ(data.GetMsg(message, 2, body), message);
    EXPECT_EQ(body, 2);
}
} // namespace
