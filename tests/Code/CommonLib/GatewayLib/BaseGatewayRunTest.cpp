// The run modes of a gateway over an event log held in memory.

#include "BaseGateway.h"
#include "MEventLog.h"
#include "MGlobalTime.h"
#include "MMasterSlaveLinkMgr.h"
#include "MSchedulerXRule.h"
#include "SisciEvent.h"

#include "../MLib/RecordCatcher.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#include <string>
#include <vector>

namespace
{
// An event log of entries held in memory: replays its entries, records what is written.
class MemoryLog : public MEventLog
{
public:
    struct Stored
    {
        int32_t id;
        int64_t time;
        EVENT_DIRECTION direction;
        std::string data;
    };
    bool ReadInfo(EventEntry& entry) override
    {
        // Replay ends when the cursor reaches the end of mReplay. Nothing moves the cursor back,
        // so a log can be replayed once only.
        if (mNext >= mReplay.size())
            return false;
        const Stored& s = mReplay[mNext++];
        entry.mId = s.id;
        entry.mTime.mValue = s.time;
        entry.mTime.mValid = true;
        entry.mDirection = s.direction;
        // The entry points into the stored string and owns nothing, so mReplay must stay unchanged
        // while an entry is in use.
        entry.mData = s.data.data();
        entry.mSize = s.data.size();
        return true;
    }
    void WriteInfo(const EventEntry& entry) override
    {
        // Copies the bytes by pointer and size, because the entry does not own its data and the
        // tests read the text later.
        mWritten.push_back(
            {entry.mId, entry.mTime.mValue, entry.mDirection, std::string(entry.mData, entry.mSize)});
    }
    void Flush(EVENT_DIRECTION) override { ++mFlushes; }
    void InitRecord() override { ++mInitRecord; }
    void InitSuspend() override { ++mInitSuspend; }
    void ChangeDayLog() override { ++mChangeDayLog; }
    void ChangeLog() override {}

    std::vector<Stored> mReplay;
    size_t mNext = 0;
    std::vector<Stored> mWritten;
    int mFlushes = 0;
    int mInitRecord = 0;
    int mInitSuspend = 0;
    int mChangeDayLog = 0;
};

// Counts the data entries of event 100.
class Counter : public MMapMessage
{
public:
    void Execute(const char* data, uint32_t length) override { mSeen.emplace_back(data, length); }
    std::vector<std::string> mSeen;
};

class RunGateway : public BaseGateway
{
public:
    // The log is made with new by each test and read only while its gateway is alive. The mode is
    // just remembered here and takes effect in InitialiseGateway.
    RunGateway(MemoryLog* log, EVENT_MODE::Value mode)
        : BaseGateway(false, true, 1024, 10000), mLog(log), mMode(mode)
    {
        SetManagerRequired(false);
        // Without a default file the settings come from the arguments, from a file named with -C,
        // or from tags a test inserts itself.
        SetLoadDefaultConfigFile(false);
    }
    std::string GetGatewayName() const override { return "RUN"; }
    // The gateway's event log is the one in memory.
    MEventLog* GetEventLoggingObject(const EventLogSettings&) override { return mLog; }
    // Asks for the end as soon as the gateway goes live.
    void AfterRecovery() override
    {
        // The base step runs first, so the kill request meets a gateway that has finished its
        // recovery. Without that request, a gateway that records or is suspended would keep Run
        // from returning.
        BaseGateway::AfterRecovery();
        if (mKillAfterRecovery)
            SignalHandler(0);
    }
    bool mKillAfterRecovery = false;
    bool InitialiseGateway() override
    {
        if (!BaseGateway::InitialiseGateway())
            return false;
        // Set after the base call, so the mode chosen by the test replaces whatever the base step
        // left there.
        mLogState.mValue = mMode;
        // Event 100 is the only one this class maps, which is why the tests can use 101 as an
        // unknown identifier.
        GetMapContainer().AddMap(100, &mCounter);
        return true;
    }
    MemoryLog* mLog;
    EVENT_MODE::Value mMode;
    Counter mCounter;
};

struct BaseGatewayRunTest : ::testing::Test
{
    // The publisher is a static pointer to a member of the fixture, so TearDown must clear it
    // before the fixture goes.
    void SetUp() override { MError::pPublishError = &mCatcher; }
    void TearDown() override { MError::pPublishError = nullptr; }
    bool Start(RunGateway& gateway, std::vector<const char*> args = {})
    {
        args.insert(args.begin(), "run");
        return gateway.Initialise(static_cast<int>(args.size()), const_cast<char**>(args.data()));
    }
    RecordCatcher mCatcher;
};

// Nanoseconds since 1970: 1,800,000,000 seconds is 2027/01/15 08:00:00 UTC, the time the expected
// messages show.
const int64_t kBase = 1800000000000000000;
} // namespace

TEST_F(BaseGatewayRunTest, ReplayOnlyEndsAfterTheLastEntry)
{
    auto* log = new MemoryLog;
    // Six entries cover the filters. Only incoming entries of event 100 reach the counter, so the
    // technical "C" and the outgoing "out" are passed over and "one" and "two" remain.
    log->mReplay = {{100, kBase, EVENT_DIRECTION::IN, "one"},
                    {100, kBase + 1000, EVENT_DIRECTION::TECHNIC, "C"},
                    {101, kBase + 2000, EVENT_DIRECTION::IN, "unknown"},
                    {102, kBase + 3000, EVENT_DIRECTION::TECHNIC, "D"},
                    {100, kBase + 4000, EVENT_DIRECTION::OUT, "out"},
                    {100, kBase + 5000, EVENT_DIRECTION::IN, "two"}};
    RunGateway gateway(log, EVENT_MODE::REPLAY);
    ASSERT_TRUE(Start(gateway));
    gateway.Run();
    EXPECT_EQ(gateway.mCounter.mSeen, (std::vector<std::string>{"one", "two"}));
    // The identifier is printed in hexadecimal: 101 is 065, and "unknown" has 7 bytes. Entry 102
    // would be 066, but being technical it is not reported.
    EXPECT_TRUE(mCatcher.Has("Unknown Identifier Id=[065] Len=[7]"));
    EXPECT_FALSE(mCatcher.Has("Unknown Identifier Id=[066] Len=[1]"));
    EXPECT_TRUE(mCatcher.Has("RUN Gateway is terminating, replay is done"));
    EXPECT_TRUE(mCatcher.Has("FirstTimeResync, gatewaytime is 2027/01/15 08:00:00.000"));
    // Pure replay must leave the log as it was: recording is never started and nothing is written.
    EXPECT_EQ(log->mInitRecord, 0);
    EXPECT_TRUE(log->mWritten.empty());
    EXPECT_EQ(MTechnicalState::mState, TechReplay);
}

TEST_F(BaseGatewayRunTest, ReplayAndContinueRecordsAfterTheStartUpLines)
{
    auto* log = new MemoryLog;
    log->mReplay = {{100, kBase, EVENT_DIRECTION::IN, "one"}};
    RunGateway gateway(log, EVENT_MODE::REPLAY_AND_CONTINUE);
    // Has to be set before Run; this gateway goes on to record after its replay and would
    // otherwise wait for an end that does not come.
    gateway.mKillAfterRecovery = true;
    ASSERT_TRUE(Start(gateway, {"-s", "X"}));
    gateway.Run();
    EXPECT_EQ(gateway.mCounter.mSeen, std::vector<std::string>{"one"});
    EXPECT_TRUE(mCatcher.Has("RUNX Gateway is changing mode from replay to record"));
    EXPECT_TRUE(mCatcher.Has(
        "MTechnicalState: Changing from Replay to Running [StandAlone] (Triggered by Reached end "
        "of log file)"));
    EXPECT_EQ(log->mInitRecord, 1);
    // At least four lines, because only the first four have a fixed meaning here; the loop holds
    // for however many follow.
    ASSERT_GE(log->mWritten.size(), 4u);
    for (const MemoryLog::Stored& line : log->mWritten)
    {
        EXPECT_EQ(line.id, 4094);
        EXPECT_EQ(line.direction, EVENT_DIRECTION::IN_LOG_ONLY);
    }
    // rfind with position 0 tests for a prefix, as the rest of the line may vary.
    EXPECT_EQ(log->mWritten[0].data.rfind("Starting RUNX", 0), 0u) << log->mWritten[0].data;
    EXPECT_EQ(log->mWritten[1].data.rfind("Current Date: ", 0), 0u);
    EXPECT_EQ(log->mWritten[2].data, "Command-line arguments:  -s X");
    EXPECT_EQ(log->mWritten[3].data, "Argument: s[X]");
    EXPECT_EQ(log->mFlushes, 1);
    EXPECT_TRUE(mCatcher.Has("RUNX Gateway is terminating ..."));
    EXPECT_EQ(gateway.GetKillState(), 2);
}

// The midnight rule fires once for each midnight it missed while the gateway was down or
// replaying, all on the day recording begins; the event log changes its file only on a new day.
TEST_F(BaseGatewayRunTest, MidnightChangesTheEventLogOnlyOnANewDay)
{
    auto* log = new MemoryLog;
    RunGateway gateway(log, EVENT_MODE::RECORD);
    ASSERT_TRUE(Start(gateway));
    // Enters recording directly instead of through Run, so the midnight calls can be made one at a
    // time.
    ASSERT_TRUE(gateway.DoRunningMode("test"));
    ASSERT_EQ(log->mInitRecord, 1);
    // Three calls on the day recording began stand for three missed midnights, and none of them
    // may change the file.
    for (int missed = 0; missed < 3; ++missed)
        gateway.MidnightProcess("");
    EXPECT_EQ(log->mChangeDayLog, 0);

    MDate tomorrow;
    tomorrow.AddDays(1);
    // Moves the clock 1,000,000 ns, that is 1 ms, into the next day. The first call there changes
    // the file, and the second finds the day already handled, so the count stops at 1.
    MGlobalTime::SetTimeNow(tomorrow.GetValue() + 1000000);
    MGlobalTime::msSet = true;
    gateway.MidnightProcess("");
    gateway.MidnightProcess("");
    // The flag is static, so it is lowered again before the test ends.
    MGlobalTime::msSet = false;
    EXPECT_EQ(log->mChangeDayLog, 1);
}

TEST_F(BaseGatewayRunTest, KillDuringReplayEndsAfterTheReplay)
{
    auto* log = new MemoryLog;
    log->mReplay = {{100, kBase, EVENT_DIRECTION::IN, "one"}};
    RunGateway gateway(log, EVENT_MODE::REPLAY_AND_CONTINUE);
    ASSERT_TRUE(Start(gateway));
    // The handler is static and finds the gateway through shared state, so the gateway must exist
    // by now. Both signals arrive before Run, and the kill state stays at 1, a request still
    // pending.
    BaseGateway::SignalHandler(0);
    BaseGateway::SignalHandler(2);
    EXPECT_EQ(gateway.GetKillState(), 1);
    gateway.Run();
    // The pending request ends the run before "one" reaches the counter and before the change from
    // replay to record.
    EXPECT_TRUE(gateway.mCounter.mSeen.empty());
    EXPECT_TRUE(mCatcher.Has("RUN Gateway is terminating ..."));
    EXPECT_TRUE(mCatcher.Has("Receive Signal to kill application"));
    EXPECT_FALSE(mCatcher.Has("RUN Gateway is changing mode from replay to record"));
    EXPECT_EQ(log->mInitRecord, 0);
}

TEST_F(BaseGatewayRunTest, SuspendTimeStopsTheReplay)
{
    struct Case
    {
        const char* suspend;
        std::vector<std::string> seen;
        const char* record;
    };
    // The times read as year to milliseconds. In the first case 07:59:50 lies 10 s before the
    // first entry: that entry is still handled, and the one at 08:01:00 is not. In the second,
    // 08:05:00 lies after both entries, so both are handled and the clock is then moved on to
    // 08:05:00.
    const Case cases[] = {
        {"20270115075950000", {"one"}, "Suspend mode, gateway time is 2027/01/15 08:00:00.000"},
        {"20270115080500000",
         {"one", "two"},
         "Gateway did not reach suspend time, setting time to 2027/01/15 08:05:00.000"},
    };
    for (const Case& c : cases)
    {
        // The catcher serves both cases, so messages of the first must not satisfy the checks of
        // the second.
        mCatcher.Clear();
        auto* log = new MemoryLog;
        log->mReplay = {{100, kBase, EVENT_DIRECTION::IN, "one"},
                        {100, kBase + 60000000000, EVENT_DIRECTION::IN, "two"}};
        RunGateway gateway(log, EVENT_MODE::REPLAY);
        // A suspended gateway does not end by itself, even in replay mode; this request lets Run
        // return.
        gateway.mKillAfterRecovery = true;
        ASSERT_TRUE(Start(gateway, {"-R", c.suspend}));
        gateway.Run();
        EXPECT_EQ(gateway.mCounter.mSeen, c.seen) << c.suspend;
        EXPECT_EQ(log->mInitSuspend, 1);
        EXPECT_TRUE(mCatcher.Has(c.record)) << c.suspend;
        EXPECT_EQ(MTechnicalState::mState, TechSuspend);
        // In Suspend a kill ends at once, whatever the kill delay.
        EXPECT_EQ(gateway.GetKillState(), 2);
    }
}

TEST_F(BaseGatewayRunTest, BaseSettingsFillTheLinkSettings)
{
    struct Case
    {
        std::vector<MXmlCfgParser::MXmlCfgAttribute> attributes;
        const char* service;
        const char* clientText;
    };
    // The base tag gives host and service for both sides of the link. SERVICE replaces only the
    // link's own service, so the client text stays host;7100, and CLIENT_ADDRESS_LIST replaces
    // only the client address.
    const Case cases[] = {
        {{}, "7100", "host;7100"},
        {{{"SERVICE", "7200"}}, "7200", "host;7100"},
        {{{"CLIENT_ADDRESS_LIST", "other;7300"}}, "7100", "other;7300"},
    };
    for (const Case& c : cases)
    {
        // The configuration is static; without this an attribute from one case would still be
        // there in the next.
        ArgumentMgr::mXmlCfgFile.Clear();
        ArgumentMgr::mXmlCfgFile.InsertUpdateTag(
            MXmlCfgParser::MXmlCfgTag("MASTER_ADDR_SERVICE", "host,7100", c.attributes));
        ArgumentMgr::mXmlCfgFile.InsertUpdateTag(
            MXmlCfgParser::MXmlCfgTag("TIMEOUT_FOR_MASTERSLAVELINK", "30", {}));
        ArgumentMgr::mXmlCfgFile.InsertUpdateTag(MXmlCfgParser::MXmlCfgTag("KILL_DELAY", "DEFAULT", {}));
        RunGateway gateway(new MemoryLog, EVENT_MODE::REPLAY);
        ASSERT_TRUE(Start(gateway));
        const MMasterSlaveLinkMgr& link = gateway.GetMasterSlaveLinkMgr();
        EXPECT_EQ(link.mMasterService.str(), c.service);
        ASSERT_EQ(link.mClientAddressList.size(), 1u);
        EXPECT_EQ(link.mClientAddressList[0].GetText(), c.clientText);
        // The plain number 30 is taken as seconds. The lines after it check the values used when
        // nothing is configured: no kill delay for DEFAULT, and the maximum date for a suspend
        // time that was not given.
        EXPECT_EQ(link.mConnectionTimeOut.GetString(':', true), "00:00:30.000");
        EXPECT_EQ(gateway.GetKillDelay(), 0);
        EXPECT_EQ(gateway.GetSuspendTime().GetValue(), MDateTime::msMaxDate.GetValue());
        EXPECT_EQ(gateway.GetInitialTechnicalState(), 'A');
    }
    ArgumentMgr::mXmlCfgFile.Clear();
}

namespace
{
// Records on standard error, for the death tests.
class StderrRecords : public MPublishErrorBase
{
public:
    // A death test matches its pattern against the standard error of the child process, so a
    // record kept in a catcher there would be lost to the parent.
    void Publish(ERROR_LEVEL, const char* message) override { std::fprintf(stderr, "%s\n", message); }
};

// Takes the width explicitly, because the fields are compared as fixed-width text and the helper
// must not depend on a terminating zero.
std::string SisciField(const char* field, size_t size)
{
    return std::string(field, size);
}
} // namespace

// The shared-memory channel's own settings count only for a gateway configured for the channel:
// elsewhere they are not read, so no text in them stops the start.
TEST_F(BaseGatewayRunTest, SharedMemorySettingsCountOnlyForTheChannel)
{
    // The last four members are the expected field texts, padded with zeros to 4 digits for the
    // adapter and 8 for the others.
    struct Case
    {
        const char* flag; // null: no tag
        std::vector<MXmlCfgParser::MXmlCfgAttribute> attributes;
        bool sisci;
        const char* adapter;
        const char* segment;
        const char* interrupt;
        const char* size;
    };
    const std::vector<MXmlCfgParser::MXmlCfgAttribute> unreadable = {
        {"ADAPTOR_NO", "12.5"}, {"SEGMENT_ID", "abc"}, {"IRQ", "-1"}, {"SIZE_KB", "x"}};
    // A number with a zero fraction is accepted, so "12.0" becomes 0012. With the channel on, a
    // size that is not given becomes 00000064; with it off, the field keeps its zeros.
    const Case cases[] = {
        {nullptr, {}, false, "0000", "00000000", "00000000", "00000000"},
        {"False", unreadable, false, "0000", "00000000", "00000000", "00000000"},
        {"False", {{"ADAPTOR_NO", "12.0"}}, false, "0000", "00000000", "00000000", "00000000"},
        {"True",
         {{"ADAPTOR_NO", "12.0"}, {"SEGMENT_ID", "4001"}},
         true,
         "0012",
         "00004001",
         "00000000",
         "00000064"},
    };
    for (const Case& c : cases)
    {
        const std::string name = c.flag != nullptr ? c.flag : "(none)";
        ArgumentMgr::mXmlCfgFile.Clear();
        // Leaving the tag out altogether differs from setting it to False, and both must leave the
        // channel off.
        if (c.flag != nullptr)
            ArgumentMgr::mXmlCfgFile.InsertUpdateTag(
                MXmlCfgParser::MXmlCfgTag("MASTER_SISCI", c.flag, c.attributes));
        // Stand-alone: the link is not set up, so a configured channel does not stop this gateway.
        RunGateway gateway(new MemoryLog, EVENT_MODE::REPLAY);
        ASSERT_TRUE(Start(gateway)) << name;
        MMasterSlaveLinkMgr& link = gateway.GetMasterSlaveLinkMgr();
        const SisciConfig& config = link.GetSisciConfig();
        EXPECT_EQ(link.mSisci, c.sisci) << name;
        EXPECT_EQ(SisciField(config.mAdapterNo, 4), c.adapter) << name;
        EXPECT_EQ(SisciField(config.mSegmentId, 8), c.segment) << name;
        EXPECT_EQ(SisciField(config.mInterruptNo, 8), c.interrupt) << name;
        EXPECT_EQ(SisciField(config.mSizeKb, 8), c.size) << name;
    }

    // Where the channel is configured, a value that does not validate stops the start.
    ArgumentMgr::mXmlCfgFile.Clear();
    ArgumentMgr::mXmlCfgFile.InsertUpdateTag(
        MXmlCfgParser::MXmlCfgTag("MASTER_SISCI", "True", {{"ADAPTOR_NO", "12.5"}}));
    // The statement runs in a child process, so the exit and the changed publisher pointer do not
    // reach this one. The brackets are escaped because the text is a regular expression.
    EXPECT_EXIT(
        {
            static StderrRecords records;
            MError::pPublishError = &records;
            RunGateway gateway(new MemoryLog, EVENT_MODE::REPLAY);
            Start(gateway);
        },
        ::testing::ExitedWithCode(1),
        "XML Tag <MASTER_SISCI> Attribute <ADAPTOR_NO>: 'Invalid value!' Value\\[12.5\\]");
    ArgumentMgr::mXmlCfgFile.Clear();
}

namespace
{
// A master/slave gateway with an action whose runs it counts.
class ClockGateway : public RunGateway
{
public:
    // The master and slave states need a gateway that is not stand-alone, and this has to be
    // settled before Start.
    ClockGateway() : RunGateway(new MemoryLog, EVENT_MODE::RECORD) { SetStandAlone(false); }
    bool InitialiseAction() override
    {
        if (!BaseGateway::InitialiseAction())
            return false;
        // Action Z is the link between the two halves of the test: a scheduler entry added for Z
        // ends up in Fire, which counts it.
        GetMapAction().AddAction('Z', "RPL", "ReplayedRule",
                                 new MTCallBack<ClockGateway, const char*>(this, &ClockGateway::Fire), true);
        return true;
    }
    bool Fire(const char*)
    {
        ++mFired;
        return true;
    }
    // One pass of the record loop after an entry set the clock to time.
    void Pass(int64_t time)
    {
        // The clock is set before the poll, as an entry from the master would do. A slave's poll
        // keeps that value, while a master's poll replaces it with the real time.
        MGlobalTime::SetTimeNow(time);
        MEventMediator& mediator = GetEventMediator();
        mediator.Select();
        // Drains everything the poll made ready, so a rule that came due has run before Pass
        // returns.
        while (mediator.GetNextInfoIn())
        {
            for (const EventEntry& entry : mediator.GetEntries())
                ProcessMessage<false, false>(entry);
        }
    }
    int mFired = 0;
};

// Puts the process clock back as it was.
struct ClockGuard
{
    ~ClockGuard()
    {
        // The time is put back first and the two other members after it, so anything SetTimeNow
        // does to them is overwritten.
        MGlobalTime::SetTimeNow(mTime);
        MGlobalTime::msSet = mSet;
        MGlobalTime::msEventTimeNow = mEventTime;
    }
    // The members read the clock as the guard is built, so a guard must be declared before the
    // first change.
    const int64_t mTime = MGlobalTime::msDateTime;
    const bool mSet = MGlobalTime::msSet;
    const int64_t mEventTime = MGlobalTime::msEventTimeNow;
};
} // namespace

// A slave runs on the times its master's entries carry: its polls leave the clock where the last
// entry set it, so its rules fire on that time. Master and stand-alone polls take the real clock.
TEST_F(BaseGatewayRunTest, SlaveRulesRunOnTheReplayedTime)
{
    // Declared first and so destroyed last; the clock is restored even when an ASSERT leaves the
    // test early.
    const ClockGuard clock;
    constexpr int64_t kSecond = 1000000000;
    constexpr int64_t kDay = 86400 * kSecond;
    struct Case
    {
        const char* state;
        uint64_t technical;
        bool firesBeforeDue;
    };
    const Case cases[] = {
        {"--S", TechSlave, false},
        {"--L", TechLinkedSlave, false},
        {"--M", TechMaster, true},
    };
    for (const Case& c : cases)
    {
        ClockGateway gateway;
        ASSERT_TRUE(Start(gateway, {c.state, "-l", "CLK,nolog"})) << c.state;
        gateway.DoRunningMode("test");
        ASSERT_EQ(MTechnicalState::mState, c.technical) << c.state;
        // The master's entries run a day behind the real clock; a rule is due 10 s after the first.
        const int64_t start = (MRealDateTimeClock::Now() / kDay - 1) * kDay + 10 * 3600 * kSecond;
        MGlobalTime::SetTimeNow(start);
        const std::string due = MDateTime(start + 10 * kSecond, true).GetText('/', ':');
        // Characters 11 to 18 of a text such as 2027/01/15 08:00:00.000 are the time of day, which
        // is all a daily rule needs.
        MTime timeOfDay(MTime::NoInit);
        timeOfDay = due.substr(11, 8).c_str();
        auto* rule = new MSchedulerOnceADay("Replayed", timeOfDay, false, "");
        // The same status in all three roles, so the clock alone decides whether the rule fires.
        for (uint64_t state : {TechMaster, TechSlave, TechLinkedSlave})
            rule->mStatusByStates.mTechnical[state] = 'A';
        gateway.AddSchedulerEntry(rule, 'Z', true);
        gateway.GetScheduler()->RefreshAllStatus("test");

        // Five seconds after start the rule is still 5 s from due, so a slave must not fire. The
        // master reads the real clock, which is long past it.
        gateway.Pass(start + 5 * kSecond);
        EXPECT_EQ(gateway.mFired > 0, c.firesBeforeDue) << c.state << " due " << due;
        if (!c.firesBeforeDue)
        {
            // One second past due on the replayed time, the slave fires, and exactly once.
            gateway.Pass(start + 11 * kSecond);
            EXPECT_EQ(gateway.mFired, 1) << c.state;
        }
    }
}

// Gateways built one after the other in a process: each replays all its own entries, whatever
// the configuration of the one before; a second gateway alive beside the first ends the process.
TEST_F(BaseGatewayRunTest, GatewaysOneAfterTheOtherReplayAllTheirEntries)
{
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char folder[] = "/tmp/velmora_gateways_XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string config = std::string(folder) + "/RUN.xml";
    // Builds a new log for each gateway, because a replay uses up the cursor. The entries lie at
    // 08:00, 08:01 and 08:02.
    auto log = []
    {
        auto* memory = new MemoryLog;
        memory->mReplay = {{100, kBase, EVENT_DIRECTION::IN, "one"},
                           {100, kBase + 60000000000, EVENT_DIRECTION::IN, "two"},
                           {100, kBase + 120000000000, EVENT_DIRECTION::IN, "three"}};
        return memory;
    };
    const std::vector<std::string> all = {"one", "two", "three"};
    struct Case
    {
        const char* firstSettings; // the first gateway's configuration file
        std::vector<std::string> firstSeen;
    };
    // The suspend time in the second case equals the time of the first entry: that entry is still
    // handled and the later two are not. The third case changes a process-wide year but must not
    // cost any entry.
    const Case cases[] = {
        {"", {"one", "two", "three"}},
        {"<SUSPEND_TIME>20270115080000000</SUSPEND_TIME>\n", {"one"}},
        {"<DATE_REFERENCE_YEAR>2010</DATE_REFERENCE_YEAR>\n", {"one", "two", "three"}},
    };
    // Taken before any gateway of this test exists, as the values each one must leave behind.
    const int32_t referenceYear = MGlobalTime::msDateReferenceYear;
    const bool allowUpdateTimestamp = MError::msAllowUpdateTimestamp;
    for (const Case& c : cases)
    {
        {
            // The file is closed before the gateway reads it. The enclosing block also destroys
            // the first gateway before the next is built, since two alive at once end the process.
            std::FILE* file = std::fopen(config.c_str(), "w");
            ASSERT_NE(file, nullptr);
            std::fprintf(file, "<CONFIG>\n%s</CONFIG>\n", c.firstSettings);
            std::fclose(file);
            RunGateway first(log(), EVENT_MODE::REPLAY);
            // A suspended gateway goes on recording until it is told to end.
            first.mKillAfterRecovery = true;
            ASSERT_TRUE(Start(first, {"-C", config.c_str()})) << c.firstSettings;
            first.Run();
            EXPECT_EQ(first.mCounter.mSeen, c.firstSeen) << c.firstSettings;
        }
        // What the first gateway set for the process went with it.
        EXPECT_EQ(MGlobalTime::msDateReferenceYear, referenceYear) << c.firstSettings;
        EXPECT_EQ(MError::msAllowUpdateTimestamp, allowUpdateTimestamp) << c.firstSettings;
        // The first round follows a configured gateway, the second one without a configuration
        // file; both must see all three entries.
        for (int i = 0; i < 2; ++i)
        {
            RunGateway next(log(), EVENT_MODE::REPLAY);
            // Ends rather than records should it suspend.
            next.mKillAfterRecovery = true;
            ASSERT_TRUE(Start(next)) << c.firstSettings;
            next.Run();
            EXPECT_EQ(next.mCounter.mSeen, all) << c.firstSettings << " gateway " << i;
            EXPECT_EQ(next.GetSuspendTime().GetValue(), MDateTime::msMaxDate.GetValue()) << c.firstSettings;
        }
    }
    std::remove(config.c_str());
    ::rmdir(folder);

    // Building the second object is enough to exit with code 1; neither gateway is started. The
    // child process keeps that exit away from the other tests.
    EXPECT_EXIT(
        {
            static StderrRecords records;
            MError::pPublishError = &records;
            RunGateway first(log(), EVENT_MODE::REPLAY);
            RunGateway second(log(), EVENT_MODE::REPLAY);
        },
        ::testing::ExitedWithCode(1), "A second gateway cannot be built while one exists in the process");
}
