/*
 * Checks how DataMultiMgr picks managers for a command code, and how DataMgr handles transactions
 * and reports results. FakeMgr stands in for a real store: it claims code 61 and writes what it
 * ran into a log owned by the test, where the order of the entries shows the choice made. Records
 * replaces the process-wide error publisher for as long as it lives, so reports can be counted and
 * their text read.
 */
#include "DataMgr.h"
#include "MTrace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Records : MPublishErrorBase
{
    // The previous publisher is kept so that the destructor can put it back; without that, the
    // process would go on calling a dead object.
    Records() : mPrevious(MError::pPublishError) { MError::pPublishError = this; }
    ~Records() override { MError::pPublishError = mPrevious; }
    void Publish(ERROR_LEVEL level, const char* message) override { mRecords.emplace_back(level, message); }
    std::vector<std::pair<ERROR_LEVEL, std::string>> mRecords;
    MPublishErrorBase* mPrevious;
};

// A manager that serves the codes it is given and logs what it runs.
class FakeMgr : public DataMgr
{
public:
    // The log is held by reference and must outlive the manager, which still writes to it when its
    // resources are freed.
    FakeMgr(std::vector<std::string>& log, std::string name, int speed, bool single, bool result = true)
        : mLog(log), mName(std::move(name)), mSpeed(speed), mSingle(single), mResult(result)
    {
    }
    bool ConnectionSaveTrans() override
    {
        mLog.push_back(mName + ":save");
        return true;
    }
    bool ConnectionCancelTrans() override { return true; }
    bool ConnectionStartTrans() override { return true; }
    bool Execute(Command*, uint64_t code, void*) override
    {
        // The entry is written before the result is returned, so a failing run shows in the log
        // too.
        mLog.push_back(mName + ":" + std::to_string(code));
        return mResult;
    }
    bool IsActionCodeActive(uint64_t code, bool& single) override
    {
        // The flag is set whatever the code is; the return value tells whether the code is served
        // here.
        single = mSingle;
        return code == 61;
    }
    bool ShouldRetry(bool) override { return false; }
    int GetAccessSpeed() override { return mSpeed; }
    void FreeResources(uint64_t) override {}
    void FreeAllResources() override { mLog.push_back(mName + ":free"); }

    std::vector<std::string>& mLog;
    std::string mName;
    int mSpeed;
    bool mSingle;
    bool mResult;
};
} // namespace

TEST(DataMultiMgr, ChoosesManagersByCode)
{
    struct Case
    {
        int speed1, speed2;
        bool single1, single2, result1;
        std::vector<std::string> ran;
        bool result;
    };
    // When both managers are single, one is chosen by speed; one that is not single is enough to
    // make both run. In the last row the first manager fails, so the second does not run and the
    // result is false.
    const Case cases[] = {
        {10, 5, true, true, true, {"b:61"}, true},          // the faster one alone
        {10, 10, true, true, true, {"a:61"}, true},         // equal speeds: the earlier one
        {-1, 10, true, true, true, {"b:61"}, true},         // a negative speed ranks last
        {10, 5, true, false, true, {"a:61", "b:61"}, true}, // not single: all, in order
        {10, 5, true, false, false, {"a:61"}, false},       // stops at the first failure
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> log;
        {
            // This inner scope ends the multi manager while the log is still alive, so what its
            // destruction writes can be checked.
            DataMultiMgr multi("store");
            multi.AddDataMgr(new FakeMgr(log, "a", c.speed1, c.single1, c.result1));
            multi.AddDataMgr(new FakeMgr(log, "b", c.speed2, c.single2));
            EXPECT_EQ(multi.Execute(nullptr, 61, nullptr), c.result);
            EXPECT_EQ(log, c.ran);
            // The runs are cleared away to leave the entries made at destruction, which come in
            // the order the managers were added.
            log.clear();
        }
        EXPECT_EQ(log, (std::vector<std::string>{"a:free", "b:free"}));
    }
}

TEST(DataMultiMgr, UnknownCodeIsReportedAndRunsNothing)
{
    std::vector<std::string> log;
    Records records;
    DataMultiMgr empty("store");
    // With no managers there is nothing unconnected, so this is true, yet a command still fails
    // and is reported once.
    EXPECT_TRUE(empty.IsConnected());
    EXPECT_FALSE(empty.Execute(nullptr, 61, nullptr));
    ASSERT_EQ(records.mRecords.size(), 1u);
    EXPECT_EQ(records.mRecords[0].first, ERROR_LEVEL_ERROR);
    EXPECT_NE(records.mRecords[0].second.find(
                  "The command received has no known behavior defined [Cmd id: 61, store:multi]"),
              std::string::npos);
    // A huge code is refused without growing the action table.
    DataMultiMgr multi("store");
    multi.AddDataMgr(new FakeMgr(log, "a", 1, true));
    // The code has its 64 bits all set, and the manager serves 61 alone, so nothing may run.
    EXPECT_FALSE(multi.Execute(nullptr, ~0ull, nullptr));
    EXPECT_TRUE(log.empty());
}

TEST(DataMgr, TransactionsAndReports)
{
    std::vector<std::string> log;
    // The last argument makes Execute fail, which the report checks below rely on.
    FakeMgr manager(log, "a", 10, true, false);
    EXPECT_TRUE(manager.SaveTrans()); // none open: nothing saved
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(manager.StartTrans());
    // Starts do not nest: after two starts, one save writes a single entry and leaves no
    // transaction open.
    EXPECT_TRUE(manager.StartTrans());
    EXPECT_TRUE(manager.SaveTrans());
    EXPECT_EQ(log, std::vector<std::string>{"a:save"});
    EXPECT_FALSE(manager.IsTransactionOpen());

    Records records;
    // The text is a printf format filled from the arguments after it, so %s becomes 1:2 and the
    // doubled percent sign becomes one.
    EXPECT_FALSE(manager.ExecuteWithMsg(nullptr, 70, nullptr, "Code/Test", 1, ERROR_LEVEL_WARNING,
                                        "Unable to find firm (%s) 100%%", "1:2"));
    ASSERT_EQ(records.mRecords.size(), 1u);
    EXPECT_EQ(records.mRecords[0].first, ERROR_LEVEL_WARNING);
    EXPECT_NE(records.mRecords[0].second.find("Unable to find firm (1:2) 100%"), std::string::npos);
    // With success the same call reports nothing, so the number of records stays at 1.
    manager.mResult = true;
    EXPECT_TRUE(manager.ExecuteWithMsg(nullptr, 70, nullptr, "Code/Test", 1, ERROR_LEVEL_WARNING, "quiet"));
    EXPECT_EQ(records.mRecords.size(), 1u); // trace level below 5: no report
}

TEST(DataMgr, SuccessIsTracedFromTraceLevelFive)
{
    std::vector<std::string> log;
    FakeMgr manager(log, "a", 10, true, true);
    Records records;
    // The trace level is shared by the process and is put back once the output has been collected.
    const int32_t saved = MTrace::mTraceLevel;
    MTrace::mTraceLevel = 5;
    // Capturing must begin before the call, because the trace line goes to standard output and not
    // to the publisher.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(
        manager.ExecuteWithMsg(nullptr, 70, nullptr, "Code/Test", 1, ERROR_LEVEL_WARNING, "found %s", "1:2"));
    const std::string out = testing::internal::GetCapturedStdout();
    MTrace::mTraceLevel = saved;
    EXPECT_TRUE(records.mRecords.empty()); // a trace line, not a dispatched record
    EXPECT_NE(out.find("[TRACE]"), std::string::npos);
    EXPECT_NE(out.find("found 1:2"), std::string::npos);
}
