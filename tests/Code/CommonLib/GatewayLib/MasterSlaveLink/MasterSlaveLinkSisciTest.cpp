// The shared-memory pieces of the link as far as this build's failing interconnect library
// lets them run: the segment id rule, the 31-byte Acknowledge, a link built for the channel on
// a library state marked initialised, the hand-over of a slave to the channel and back, and
// the channel's silence rule that returns the slave to TCP.

#include "MasterSlaveLinkSisci.h"
#include "BaseGateway.h"
#include "MComVectorMessageBase.h"
#include "MError2.h"
#include "MEventActiveTcpSocket.h"
#include "MEventLog.h"
#include "MMasterSlaveLinkMgr.h"
#include "MSchedulerTimeOut.h"
#include "MasterLink.h"
#include "MasterSlaveLinkMessages.h"
#include "SisciMgr.h"

#include "../../MLib/RecordCatcher.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace ML = MasterSlaveLink;

namespace
{
class SisciEmptyLog : public MEventLog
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

class SisciGateway : public BaseGateway
{
public:
    SisciGateway() : BaseGateway(false, false, 1024, 10000)
    {
        SetManagerRequired(false);
        SetLoadDefaultConfigFile(false);
    }
    std::string GetGatewayName() const override { return "SMG"; }
    MEventLog* GetEventLoggingObject(const EventLogSettings&) override { return new SisciEmptyLog; }
};

// An Acknowledge's first 19 bytes with position and offset 0.
const std::string kRequest19 = "A" + std::string(18, '0');

int64_t gSisciTestNow = 0;
int64_t SisciTestClock()
{
    return gSisciTestNow;
}

// The control messages queued on the slave's TCP connection, oldest first.
std::vector<std::string> SlaveControlMessages(MMasterSlaveLinkMgr& link)
{
    std::vector<std::string> messages;
    auto* connection = static_cast<MEventActiveTcpSocket*>(link.GetSlaveEvent()->GetConnection());
    MComVectorMessageBase& queue = connection->GetBufferingOut()->GetControlQueue();
    for (size_t n = 0; n < queue.GetNbElement(); ++n)
    {
        size_t length = 0;
        const char* data = queue.GetMsg(length, n);
        messages.emplace_back(data, length);
    }
    return messages;
}
} // namespace

TEST(MasterSlaveLinkSisci, SegmentIdFromTheMasterService)
{
    const std::pair<const char*, const char*> cases[] = {
        {"4001", "00004001"}, {"  004001", "00004001"}, {"123456789", "12345678"}, {"12.34", "00000012"},
        {"00.5", "00000000"}, {"0", "00000000"},        {"", "00000000"},          {"12345678", "12345678"},
    };
    for (const auto& [service, expected] : cases)
    {
        char segment[8];
        MMasterSlaveLinkMgr::SegmentIdFromService(service, segment);
        EXPECT_EQ(std::string(segment, 8), expected) << '"' << service << '"';
    }
}

TEST(MasterSlaveLinkSisci, AcknowledgeWithInterconnectFields)
{
    const std::string offer = ML::AddSisciFields(ML::MakeConnect(5, 1500), 12345, "00004001");
    ASSERT_EQ(offer.size(), ML::kConnectSisciLength);
    EXPECT_EQ(offer, "A000000005000001500999900004001");
    EXPECT_EQ(ML::AddSisciFields(ML::MakeConnect(0, 0), -5, "00000007").substr(19), "-00500000007");
    EXPECT_EQ(ML::ReadSegmentId("00004001"), 4001u);
    EXPECT_EQ(ML::ReadSegmentId("0000x001"), 1u);
    // 31 bytes travel in a 36-byte frame without blanks.
    const std::string frame = ML::Frame(offer);
    ASSERT_EQ(frame.size(), 36u);
    EXPECT_EQ(frame[35], '\x03');
}

TEST(MasterSlaveLinkSisci, ChannelPiecesOnAnInitialisedLibrary)
{
    RecordCatcher catcher;
    MError::pPublishError = &catcher;
    const int port = 4001;
    ::setenv("SMG_INITTECHSTATE", "S", 1);
    ::setenv("SMG_MASTER_ADDR_SERVICE", ("127.0.0.1," + std::to_string(port)).c_str(), 1);
    ::setenv("SMG_MASTER_SISCI", "True", 1);
    {
        // The library state says initialised; every call still fails as in this build.
        SisciMgr library;
        library.mInitialized = true;
        SisciGateway gateway;
        MMasterSlaveLinkMgr& link = gateway.GetMasterSlaveLinkMgr();
        link.SetSisciMgr(&library);
        const char* args[] = {"smg"};
        ASSERT_TRUE(gateway.Initialise(1, const_cast<char**>(args)));
        EXPECT_TRUE(catcher.Has("MasterSlave SISCI Segment no specified: using server service"));
        EXPECT_EQ(std::string(link.GetSisciConfig().mSegmentId, 8), "00004001");
        ASSERT_NE(link.GetMasterSisciEvent(), nullptr);
        ASSERT_NE(link.GetMasterSisciHandler(), nullptr);
        ASSERT_NE(link.GetSlaveSisciEvent(), nullptr);
        ASSERT_NE(link.GetSlaveSisciHandler(), nullptr);
        EXPECT_EQ(link.GetMasterSisciHandler()->GetName(), "MasterLinkSisci");
        EXPECT_EQ(link.GetSlaveSisciHandler()->GetName(), "SlaveLink");
        EXPECT_FALSE(link.GetMasterSisciEvent()->IsActive());
        EXPECT_FALSE(link.GetMasterSisciEvent()->IsLinkUp());
        // The slave's TCP event cannot be replaced while the channel is configured.
        MSlaveLinkEventClient* const tcp = link.GetSlaveEvent();
        link.OverrideSlaveClient(gateway, new MSlaveLinkEventClient(3813, nullptr, gateway));
        EXPECT_TRUE(catcher.Has("Overriding slave client with SISCI is not supported"));
        EXPECT_EQ(link.GetSlaveEvent(), tcp);
        gateway.AfterRecovery();
        EXPECT_EQ(gateway.GetMapContainer().GetMap(3812), link.GetMasterSisciHandler());
        EXPECT_EQ(gateway.GetMapContainer().GetMap(3811), link.GetSlaveSisciHandler());

        // Master: the offer carries the node id (0: the library call fails) and the segment id.
        MMapMasterLink& master = *link.GetMasterHandler();
        master.SetIdentifier(3817);
        master.ExecuteTechnical("C", 1);
        EXPECT_TRUE(catcher.Has("Master MinSeq=0 Offset=0 SISCI(NodeId=0 SegmentId=4001)"));
        EXPECT_TRUE(catcher.Has("GetLocalNodeId error dead-Invalid call - Stub SISCI library"));
        // A request with the same segment hands the slave to the channel; another stays on TCP.
        master.Execute((kRequest19 + std::string("002500004001")).c_str(), 31);
        EXPECT_TRUE(catcher.Has("Using SISCI for master slave"));
        EXPECT_EQ(std::string(link.GetSisciConfig().mRemoteNodeId, 4), "0025");
        EXPECT_EQ(link.GetSisciClient(), 3817);
        EXPECT_TRUE(link.GetMasterSisciEvent()->IsActive());
        link.TerminateClient(3812);
        EXPECT_EQ(link.GetSisciClient(), 0);
        EXPECT_FALSE(link.GetMasterSisciEvent()->IsActive());
        master.Execute((kRequest19 + std::string("002500004002")).c_str(), 31);
        EXPECT_TRUE(catcher.Has("SISCI Master SegmentId mismatch (4002/4001), ignoring Master SISCI"));
        EXPECT_EQ(link.GetSisciClient(), 0);
        EXPECT_FALSE(link.GetMasterSisciEvent()->IsActive());

        // The channel's handler: short messages once through the filter, Connect gives the offer.
        MMapMasterLinkSisci& channel = *link.GetMasterSisciHandler();
        channel.Execute("C00000000", 9);
        channel.Execute("C0000000", 8);
        MError2::Reset();
        EXPECT_TRUE(catcher.Has(
            "Reception of invalid message size (Found 2 occurrences of this error. Showing only first.)"));
        channel.ExecuteTechnical("C", 1);
        EXPECT_TRUE(catcher.Has("Master SISCI MinSeq=0 Offset=0 NodeId=0 SegmentId=4001"));
        EXPECT_EQ(channel.GetOutputBuffer(true), nullptr);

        // Slave: an offer of the same segment takes the channel and arms its silence rule.
        const auto realClock = MMasterSlaveLinkMgr::msNowNs;
        MMasterSlaveLinkMgr::msNowNs = &SisciTestClock;
        gSisciTestNow = 1000000000000;
        link.GetSlaveHandler()->ProcessConnect((kRequest19 + "000700004001").c_str(), 31);
        EXPECT_TRUE(catcher.Has("Slave request=0 (Master MinSeq=0 Offset=0 Slave=0)"));
        ASSERT_NE(link.GetSisciTimeOutRule(), nullptr);
        EXPECT_STREQ(link.GetSisciTimeOutRule()->GetName(), "MasterSlaveSisciLink");
        EXPECT_EQ(std::string(link.GetSisciConfig().mRemoteNodeId, 4), "0007");
        std::vector<std::string> sent = SlaveControlMessages(link);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], kRequest19 + "000000004001");

        // Heard one second before the deadline: the check moves; TCP keep-alives do not count.
        link.SlaveKeepAlive(3811);
        gSisciTestNow += 9000000000;
        link.SlaveKeepAlive(3813);
        EXPECT_TRUE(link.SlaveSisciTimeOut(""));
        EXPECT_NE(link.GetSisciTimeOutRule(), nullptr);
        EXPECT_TRUE(link.mSisci);
        // Silent for exactly the time-out: back to TCP, asking for the slave's count.
        gSisciTestNow += 1000000000;
        EXPECT_TRUE(link.SlaveSisciTimeOut(""));
        EXPECT_TRUE(catcher.Has("SISCI Slave timeout, reverting to TCP"));
        EXPECT_EQ(link.GetSisciTimeOutRule(), nullptr);
        EXPECT_FALSE(link.mSisci);
        sent = SlaveControlMessages(link);
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[1], kRequest19);

        // Without the flag a 31-byte offer is answered with 19 bytes.
        link.GetSlaveHandler()->ProcessConnect((kRequest19 + "000700004001").c_str(), 31);
        EXPECT_TRUE(catcher.Has("SISCI Slave not configured, ignoring Master SISCI"));
        sent = SlaveControlMessages(link);
        ASSERT_EQ(sent.size(), 3u);
        EXPECT_EQ(sent[2].size(), 19u);
        MMasterSlaveLinkMgr::msNowNs = realClock;
    }
    ::unsetenv("SMG_INITTECHSTATE");
    ::unsetenv("SMG_MASTER_ADDR_SERVICE");
    ::unsetenv("SMG_MASTER_SISCI");
    MError::pPublishError = nullptr;
}

TEST(MasterSlaveLinkSisci, UninitialisedLibraryStopsTheGateway)
{
    ::setenv("SMG_INITTECHSTATE", "M", 1);
    ::setenv("SMG_MASTER_ADDR_SERVICE", "127.0.0.1,4001", 1);
    ::setenv("SMG_MASTER_SISCI", "True", 1);
    EXPECT_EXIT(
        {
            SisciGateway gateway;
            const char* args[] = {"smg"};
            gateway.Initialise(1, const_cast<char**>(args));
        },
        ::testing::ExitedWithCode(1), "");
    ::unsetenv("SMG_INITTECHSTATE");
    ::unsetenv("SMG_MASTER_ADDR_SERVICE");
    ::unsetenv("SMG_MASTER_SISCI");
}
