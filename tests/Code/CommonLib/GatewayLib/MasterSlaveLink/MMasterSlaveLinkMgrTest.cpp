// The link manager of a gateway initialised in process: building or not building the link, the
// forwarding table, the data packets, the offset of the offer and the master's validation.

#include "MMasterSlaveLinkMgr.h"
#include "BaseGateway.h"
#include "EventEntry.h"
#include "InitialTechnicalState.h"
#include "MComVectorMessageBase.h"
#include "MEventLog.h"
#include "MGlobalTime.h"
#include "MasterLink.h"
#include "MasterSlaveLinkMessages.h"
#include "SlaveLink.h"

#include "../../MLib/RecordCatcher.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace ML = MasterSlaveLink;

namespace
{
class EmptyLog : public MEventLog
{
public:
    bool ReadInfo(EventEntry&) override { return false; }
    void WriteInfo(const EventEntry&) override {}
    void Flush(EVENT_DIRECTION) override {}
    void InitRecord() override {}
    void InitSuspend() override {}
    void ChangeDayLog() override {}
    void ChangeLog() override {}
};

class LinkGateway : public BaseGateway
{
public:
    LinkGateway() : BaseGateway(false, false, 1024, 10000)
    {
        SetManagerRequired(false);
        SetLoadDefaultConfigFile(false);
    }
    std::string GetGatewayName() const override { return "LNK"; }
    MEventLog* GetEventLoggingObject(const EventLogSettings&) override { return new EmptyLog; }
};

int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

struct LinkTest : ::testing::Test
{
    void SetUp() override
    {
        MError::pPublishError = &mCatcher;
        ::setenv("LNK_INITTECHSTATE", "M", 1);
    }
    void TearDown() override
    {
        MError::pPublishError = nullptr;
        ::unsetenv("LNK_INITTECHSTATE");
        ::unsetenv("LNK_MASTER_ADDR_SERVICE");
    }
    bool Start(LinkGateway& gateway)
    {
        const char* args[] = {"lnk"};
        return gateway.Initialise(1, const_cast<char**>(args));
    }
    RecordCatcher mCatcher;
};

EventEntry Entry(int32_t id, EVENT_DIRECTION direction, const std::string& data)
{
    EventEntry entry;
    entry.mId = id;
    entry.mDirection = direction;
    entry.mData = data.data();
    entry.mSize = data.size();
    entry.mTime.mValue = 1800000000000000000;
    entry.mTime.mValid = true;
    return entry;
}
} // namespace

TEST_F(LinkTest, WithoutMasterInformationNoLinkIsBuilt)
{
    LinkGateway gateway;
    ASSERT_TRUE(Start(gateway));
    MMasterSlaveLinkMgr& link = gateway.GetMasterSlaveLinkMgr();
    EXPECT_TRUE(mCatcher.Has(
        "Starting master/slave gateway but master information not provided, discarding Forwarding"));
    EXPECT_EQ(link.GetQueue(), nullptr);
    EXPECT_EQ(link.GetLinkServer(), nullptr);
    EXPECT_EQ(link.GetSlaveEvent(), nullptr);
    gateway.AfterRecovery();
    for (int32_t id : {3811, 3812, 3813, 3817, 3823})
        EXPECT_EQ(gateway.GetMapContainer().GetMap(id), link.GetPlaceholderHandler()) << id;
    link.PurgeMasterSlave();
    EXPECT_EQ(link.GetOffset(), 0);

    // A master without queue refuses every request and offers 0 and 0.
    MMapMasterLink handler(nullptr, link, nullptr);
    EXPECT_FALSE(handler.ValidateConnectSequence(0));
    EXPECT_TRUE(mCatcher.Has("Slave connect no MasterComVector"));
    handler.ExecuteTechnical("C", 1);
    EXPECT_TRUE(mCatcher.Has("Master MinSeq=0 Offset=0"));
    handler.Execute("C000000001", 10);
}

TEST_F(LinkTest, ForwardingOffsetAndValidation)
{
    const std::string service = "127.0.0.1," + std::to_string(FreePort());
    ::setenv("LNK_MASTER_ADDR_SERVICE", service.c_str(), 1);
    LinkGateway gateway;
    ASSERT_TRUE(Start(gateway));
    MMasterSlaveLinkMgr& link = gateway.GetMasterSlaveLinkMgr();
    ASSERT_NE(link.GetQueue(), nullptr);
    ASSERT_NE(link.GetLinkServer(), nullptr);
    ASSERT_NE(link.GetSlaveEvent(), nullptr);
    gateway.AfterRecovery();
    EXPECT_EQ(gateway.GetMapContainer().GetMap(3817), link.GetMasterHandler());

    // The exclusion table: ids outside it are forwarded.
    link.ExcludeEventIdFromForward(100, 99);
    EXPECT_FALSE(link.IsExcluded(100));
    EXPECT_FALSE(link.IsExcluded(99));
    link.ExcludeEventIdFromForward(100, 100);
    EXPECT_TRUE(link.IsExcluded(100));
    EXPECT_FALSE(link.IsExcluded(101));
    for (int32_t id : {2560, 2561, 3807, 3811, 3823})
        EXPECT_TRUE(link.IsExcluded(id)) << id;
    for (int32_t id : {-9999, -1, 4096, 12000})
        EXPECT_FALSE(link.IsExcluded(id)) << id;

    // Data packets: numbered from 1, the id clamped.
    const std::string data = "payload";
    link.Forward(Entry(12000, EVENT_DIRECTION::IN, data));
    link.Forward(Entry(200, EVENT_DIRECTION::TECHNIC, "C"));
    size_t length = 0;
    const char* first = link.GetQueue()->GetMsg(length, 0);
    ASSERT_EQ(length, 16u + data.size());
    ML::DataHeader header = ML::ReadDataHeader(first);
    EXPECT_EQ(first[0], 'D');
    EXPECT_EQ(header.mSeqNumber, 1u);
    EXPECT_EQ(header.mEventId, 9999);
    EXPECT_EQ(header.mDirection, 'I');
    EXPECT_EQ(header.mTime, 1800000000000000000);
    EXPECT_EQ(std::string(first + 16, length - 16), data);
    header = ML::ReadDataHeader(link.GetQueue()->GetMsg(length, 1));
    EXPECT_EQ(header.mSeqNumber, 2u);
    EXPECT_EQ(header.mDirection, 'T');
    for (int n = 2; n < 1500; ++n)
        link.Forward(Entry(100, EVENT_DIRECTION::IN, data));

    // The offset of the offers after the midnight purge.
    link.PurgeMasterSlave();
    EXPECT_EQ(link.GetOffset(), 1500);
    MMapMasterLink& handler = *link.GetMasterHandler();
    handler.SetIdentifier(3817);
    handler.ExecuteTechnical("C", 1);
    EXPECT_TRUE(mCatcher.Has("Master MinSeq=0 Offset=1500"));
    EXPECT_TRUE(mCatcher.Has("Could not find output buffer for identifier: EE9"));

    // Requests: the count is served, above it or negative gets Error 3.
    EXPECT_TRUE(handler.ValidateConnectSequence(0));
    EXPECT_TRUE(handler.ValidateConnectSequence(1500));
    EXPECT_FALSE(handler.ValidateConnectSequence(1501));
    EXPECT_TRUE(
        mCatcher.Has("Slave requested message number that is greater then the last processed message by "
                     "master Ask 1501/0"));
    EXPECT_FALSE(handler.ValidateConnectSequence(-1));
    EXPECT_TRUE(
        mCatcher.Has("Slave requested message number that is greater then the last processed message by "
                     "master Ask -1/0"));

    // Messages shorter than their layout are ignored with a warning.
    handler.Execute("C12", 3);
    handler.Execute("E000000000", 10);
    EXPECT_TRUE(mCatcher.Has("Message of type C too short (3 bytes), ignored"));
    EXPECT_TRUE(mCatcher.Has("Message of type E too short (10 bytes), ignored"));
    handler.Execute("", 0);
    EXPECT_TRUE(mCatcher.Has("Reception of message with no content (size is 0)"));
    handler.Execute("Q000000000", 10);
    EXPECT_TRUE(mCatcher.Has("Message of unknown type received (Q) with len of 10. Message ignored."));
}

namespace
{
// A connection of the slave event that hands out one message when asked.
class TimeHandingConnection : public MEvent
{
public:
    explicit TimeHandingConnection(MEventMediator* mediator) : MEvent(3899, mediator) {}
    int PrepareInfo(bool) override { return std::exchange(mPending, false) ? 2 : 0; }
    const char* GetActiveInfo(uint64_t& size) override
    {
        size = mMessage.size();
        return mMessage.data();
    }
    std::string mMessage;
    bool mPending = false;
};
} // namespace

TEST_F(LinkTest, SlaveTakesTheMasterTimeOnlyWithinTheClockRange)
{
    LinkGateway gateway;
    ASSERT_TRUE(Start(gateway));
    auto* connection = new TimeHandingConnection(&gateway.GetEventMediator());
    MSlaveLinkEventClient slave(3898, connection, gateway);
    char header[ML::kHeaderLength];
    const int64_t valid = 1800000000000000000;
    for (const int64_t time :
         {valid, int64_t(-5476376637598334976), int64_t(-1), int64_t(9000000000000000000)})
    {
        ML::WriteDataHeader(header, 'I', 100, 1, time);
        connection->mMessage = std::string(header, sizeof header) + "payload";
        connection->mPending = true;
        EXPECT_NE(slave.PrepareInfo(false), 0);
        // A damaged time leaves the time of the last valid packet; the data still go through.
        EXPECT_EQ(MGlobalTime::msDateTime, valid) << time;
        uint64_t size = 0;
        EXPECT_EQ(std::string(slave.GetActiveInfo(size), 7), "payload");
    }
    EXPECT_TRUE(mCatcher.Has("Time of msg from Master out of range (-1), gateway time kept"));
}

TEST(InitialTechnicalState, CodesNamesAndOtherLetters)
{
    EXPECT_EQ(InitialTechnicalState().Get(), 'A');
    const std::pair<char, const char*> cases[] = {
        {'A', "StandAlone"}, {'M', "Master"}, {'S', "Slave"}, {'L', "LinkedSlave"}, {'X', "StandAlone"}};
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const InitialTechnicalState state(cases[i].first);
        EXPECT_STREQ(state.Name(), cases[i].second) << cases[i].first;
        // Another letter is held unchanged, at the invalid index 4.
        EXPECT_EQ(state.Get(), cases[i].first);
        EXPECT_EQ(InitialTechnicalState::FromCode(cases[i].first), i);
    }
}

// The link measures silences and delays (the slave's keep-alive, the silence rule of its check
// against the master, the link server's retry) on the monotonic clock: a step of the wall clock
// neither ends a healthy slave nor turns the rule off.
TEST(MasterSlaveLinkClock, ReadsTheMonotonicClock)
{
    const auto monotonicNs = []
    {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<int64_t>(now.tv_sec) * 1000000000ll + now.tv_nsec;
    };
    const int64_t before = monotonicNs();
    const int64_t link = MMasterSlaveLinkMgr::msNowNs();
    const int64_t after = monotonicNs();
    EXPECT_LE(before, link);
    EXPECT_LE(link, after);
}

namespace
{
int64_t gSilenceTestNow = 0;
int64_t SilenceTestClock()
{
    return gSilenceTestNow;
}

size_t Containing(const RecordCatcher& catcher, const std::string& part)
{
    size_t n = 0;
    for (const std::string& message : catcher.mMessages)
        n += message.find(part) != std::string::npos ? 1 : 0;
    return n;
}
} // namespace

// A slave's silence counts only while it runs and reads its link: of a gap between two polls of
// its link, what lies beyond a running pass (a second and the selector's wait) is no silence, and
// past its deadline a slave whose link was not polled lately polls it before it decides, putting
// the decision off for at most one time-out.
TEST_F(LinkTest, SilenceCountsOnlyWhileTheSlaveRunsAndReadsItsLink)
{
    const std::string service = "127.0.0.1," + std::to_string(FreePort());
    ::setenv("LNK_MASTER_ADDR_SERVICE", service.c_str(), 1);
    ::setenv("LNK_INITTECHSTATE", "S", 1);
    LinkGateway gateway;
    ASSERT_TRUE(Start(gateway));
    MMasterSlaveLinkMgr& link = gateway.GetMasterSlaveLinkMgr();
    const auto realClock = MMasterSlaveLinkMgr::msNowNs;
    MMasterSlaveLinkMgr::msNowNs = &SilenceTestClock;
    constexpr int64_t kS = 1000000000;
    const std::string asks = "asking the manager to become master";
    const auto runFor = [&link](int64_t until)
    {
        while (gSilenceTestNow < until)
        {
            gSilenceTestNow += kS / 2;
            link.SlaveLinkPolled(3813);
        }
    };
    gSilenceTestNow = 1000 * kS;
    link.SlaveAddTimeOutSchedule();
    link.SlaveLinkPolled(3813);
    link.SlaveKeepAlive(3813);
    runFor(1010 * kS);

    // Stopped 20 s, 30 s after the master was last heard (time-out 22 s): it reads its link first,
    // and of the 30 s, 11 count.
    gSilenceTestNow = 1030 * kS;
    EXPECT_TRUE(link.SlaveTimeOut(""));
    EXPECT_EQ(Containing(mCatcher, asks), 0u);
    link.SlaveLinkPolled(3813);
    EXPECT_EQ(Containing(mCatcher, "This slave did not run for 20.000 s"), 1u);
    EXPECT_TRUE(link.SlaveTimeOut(""));
    EXPECT_EQ(Containing(mCatcher, asks), 0u);
    runFor(1040 * kS);
    EXPECT_TRUE(link.SlaveTimeOut(""));
    EXPECT_EQ(Containing(mCatcher, asks), 0u);
    runFor(1042 * kS);
    EXPECT_TRUE(link.SlaveTimeOut(""));
    EXPECT_EQ(Containing(mCatcher, asks), 1u);

    // A loop that stops polling its link does not put the decision off beyond one time-out.
    gSilenceTestNow = 1050 * kS;
    EXPECT_TRUE(link.SlaveTimeOut(""));
    EXPECT_EQ(Containing(mCatcher, asks), 1u);
    gSilenceTestNow = 1073 * kS;
    EXPECT_TRUE(link.SlaveTimeOut(""));
    EXPECT_EQ(Containing(mCatcher, asks), 2u);
    MMasterSlaveLinkMgr::msNowNs = realClock;
    ::unsetenv("LNK_INITTECHSTATE");
}
