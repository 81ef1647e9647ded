// Handler table, actions and the message scheduler.

#include "MMapAction.h"
#include "MDescFormat.h"
#include "MGlobalTime.h"
#include "MMapMessage.h"
#include "MSchedulerXRule.h"

#include "../MLib/RecordCatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Records the argument of each call.
class Recorder : public MCallBack<const char*>
{
public:
    // Holds a reference to the caller's list, so the list must still exist whenever the action
    // runs.
    explicit Recorder(std::vector<std::string>& calls) : mCalls(calls) {}
    // Copies the argument, and notes the global time as it stands during the call, which lets a
    // test see what time the scheduler had set for the action.
    bool operator()(const char* argument) override
    {
        mCalls.emplace_back(argument);
        mTimes.push_back(MGlobalTime::msDateTime);
        return true;
    }
    std::vector<std::string>& mCalls;
    // Static, so all recorders of a test share it and it would carry over to the next test: SetUp
    // empties it.
    static inline std::vector<int64_t> mTimes;
};

struct ActionFixture : ::testing::Test
{
    void SetUp() override
    {
        MError::pPublishError = &mCatcher;
        Recorder::mTimes.clear();
    }
    // The publisher is a global pointer to a member of this fixture, so it must be cleared before
    // the fixture is destroyed.
    void TearDown() override { MError::pPublishError = nullptr; }
    RecordCatcher mCatcher;
    std::vector<std::string> mCalls;
};
} // namespace

TEST(MMapContainer, MultiMapAndLookups)
{
    MMapContainer table;
    MMapMessage handler;
    EXPECT_EQ(handler.GetName(), "No name");
    // The end is exclusive: 10 to 13 fills the slots 10, 11 and 12, and the table grows to 13
    // entries.
    table.AddMultiMap(10, &handler, 13);
    EXPECT_EQ(handler.GetIdentifier(), 10);
    EXPECT_EQ(table.size(), 13u);
    // A lookup that finds a handler also writes the identifier into it, here changing 10 to 12.
    // That is how one handler serving several identifiers knows which one was asked for. The
    // failed lookups below leave 12 in place.
    EXPECT_EQ(table.GetMap(12), &handler);
    EXPECT_EQ(handler.GetIdentifier(), 12);
    EXPECT_EQ(table.GetMap(13), nullptr);
    EXPECT_EQ(table.GetMap(-1), nullptr);
    EXPECT_EQ(table.GetMap(9), nullptr);
    EXPECT_EQ(handler.GetIdentifier(), 12);
    table.AddMultiMap(20, &handler, 20); // nothing stored, identifier still set
    EXPECT_EQ(handler.GetIdentifier(), 20);
    EXPECT_EQ(table.size(), 13u);
    table.RemoveMap(11);
    table.RemoveMap(500); // outside: nothing
    table.RemoveMap(-3);
    // Only the slot 11 was emptied; the same handler is still found under 10.
    EXPECT_EQ(table.GetMap(11), nullptr);
    EXPECT_EQ(table.GetMap(10), &handler);
}

TEST_F(ActionFixture, MessageFormsRunTheSameAction)
{
    MMapAction actions;
    actions.AddAction('L', "MPR", "MidnightProcess", new Recorder(mCalls), true);
    // A stamp of 17 digits, from year to milliseconds, followed by the message LMPR: 21 characters
    // in all.
    const std::string stamped = "20261216103000123LMPR";
    struct Case
    {
        std::string message;
        bool runs;
    };
    // The length decides the form. Up to 5 characters are a bare message and 18 or more a stamped
    // one whose action starts at index 17; lengths between, and 0, are refused. The first
    // character alone selects the action, so a stamp with just L runs. ZZ has a valid length but
    // no action, so it neither runs nor gives the length record.
    const Case cases[] = {{"LMPR", true},
                          {stamped, true},
                          {"LMPRX", true},
                          {"LMPRXY", false},
                          {std::string(17, '1'), false},
                          {"20261216103000123L", true},
                          {"", false},
                          {"ZZ", false}};
    for (const Case& c : cases)
    {
        mCalls.clear();
        mCatcher.Clear();
        actions.Execute(c.message.data(), static_cast<uint32_t>(c.message.size()));
        EXPECT_EQ(mCalls.size(), c.runs ? 1u : 0u) << c.message;
        const bool refused = c.message.empty() || (c.message.size() >= 6 && c.message.size() <= 17);
        EXPECT_EQ(mCatcher.Has("Invalid Len (" + std::to_string(c.message.size()) + ") for an action"),
                  refused)
            << c.message;
    }
    mCalls.clear();
    mCatcher.Clear();
    actions.Execute("LMPR", 4);
    actions.Execute(stamped.data(), static_cast<uint32_t>(stamped.size()));
    // The callback gets the message without its stamp in both forms. Each run leaves two records,
    // start and done, hence four for the two runs.
    ASSERT_EQ(mCalls, (std::vector<std::string>{"LMPR", "LMPR"}));
    ASSERT_EQ(mCatcher.mMessages.size(), 4u);
    EXPECT_EQ(mCatcher.mMessages[0].rfind("Start Action [LMPRMidnightProcess] - ", 0), 0u);
    EXPECT_EQ(mCatcher.mMessages[1].rfind("Done Action [LMPRMidnightProcess] - ", 0), 0u);
    EXPECT_EQ(actions.GetLastActionTime().GetText('/', ':'), "2026/12/16 10:30:00.123");

    // Identifier 255 names no action; a second definition ends the process.
    const char none[] = {static_cast<char>(0xFF), 'A'};
    // Where char is signed, 0xFF is a negative value, so the lookup must not turn it into an index
    // below the table. The two earlier calls stay the only ones.
    actions.Execute(none, 2);
    EXPECT_EQ(mCalls.size(), 2u);
    // The exit is checked in a child process, so the test run itself goes on.
    EXPECT_EXIT(actions.AddAction('L', "X", "Again", nullptr, false), ::testing::ExitedWithCode(1), "");
}

TEST_F(ActionFixture, ControlsAndScheduleCallback)
{
    MMapAction actions;
    std::vector<std::string> rescheduled;
    actions.AddAction('L', "MPR", "MidnightProcess", new Recorder(mCalls), false);
    actions.AddAction('B', "BCK", "Backup", new Recorder(mCalls), false);
    // A second callback for the same identifier, called with the same message when L runs. Action
    // B has none, so rescheduled still has one entry at the end.
    actions.AddScheduleAction('L', new Recorder(rescheduled));
    actions.Execute("LMPR", 4);
    EXPECT_EQ(rescheduled, std::vector<std::string>{"LMPR"});

    std::string text;
    MControlDescFormat request("\r\n");
    struct Out : MControlOutput
    {
        void Write(const char* data, size_t length) override { mLines.emplace_back(data, length); }
        std::vector<std::string> mLines;
    } out;
    request.SetOutput(&out);
    text = "Action.Help[]";
    request.set_Stream(text);
    EXPECT_TRUE(MControlView::AllSetDescFormat(request));
    // The help lists actions by identifier, so B stands before L although L was added first. An
    // empty line closes the list.
    ASSERT_EQ(out.mLines.size(), 3u);
    EXPECT_EQ(out.mLines[0], "BBCK" + std::string(46, ' ') + " [Backup]");
    EXPECT_EQ(out.mLines[1], "LMPR" + std::string(46, ' ') + " [MidnightProcess]");
    EXPECT_EQ(out.mLines[2], "");

    out.mLines.clear();
    mCalls.clear();
    // Only the B has to match: the rest of the text need not be BCK and reaches the action
    // unchanged.
    text = "Action.DoAction[Bnow]";
    request.set_Stream(text);
    MControlView::AllSetDescFormat(request);
    EXPECT_EQ(mCalls, std::vector<std::string>{"Bnow"});
    text = "Action.DoAction[Q]";
    request.set_Stream(text);
    MControlView::AllSetDescFormat(request);
    EXPECT_EQ(out.mLines.back(), "Unknown action");
    EXPECT_EQ(rescheduled.size(), 1u);
}

TEST_F(ActionFixture, MessageSchedulerRunsOverdueRulesAtTheirTimes)
{
    MMapAction actions;
    actions.AddAction('L', "MPR", "MidnightProcess", new Recorder(mCalls), false);
    MMsgScheduler scheduler(actions);
    const int64_t base = 1800000000000000000;
    // Two rules, due at the base time and 1000000000 later, both long past when the schedules are
    // processed. With mCloseOnFire set, each is expected to fire once.
    for (int i = 0; i < 2; ++i)
    {
        auto* rule = new MSchedulerRuleMsg("r", "LMPR");
        rule->mNextTime.SetRaw(base + i * 1000000000, true);
        rule->mCloseOnFire = true;
        scheduler.Add(rule);
    }
    // The status of a rule follows the technical state only when it is refreshed, so the refresh
    // is repeated after the state changes.
    scheduler.RefreshAllStatus("test");
    MTechnicalState::mState = 4; // StandAlone: rules open
    scheduler.RefreshAllStatus("test");
    MGlobalTime::SetTimeNow(base + 5000000000);
    scheduler.ProcessSchedules(MDateTime(base + 5000000000, true));
    EXPECT_EQ(mCalls.size(), 2u);
    ASSERT_EQ(Recorder::mTimes.size(), 2u);
    // While a rule runs, the global time is the rule's own due time and not the current time.
    // After both have run it is back at base + 5000000000.
    EXPECT_EQ(Recorder::mTimes[0], base);
    EXPECT_EQ(Recorder::mTimes[1], base + 1000000000);
    EXPECT_EQ(MGlobalTime::msDateTime, base + 5000000000);
    // The state is static and the fixture does not reset it, so state 4 would reach later tests.
    MTechnicalState::mState = 0;
}
