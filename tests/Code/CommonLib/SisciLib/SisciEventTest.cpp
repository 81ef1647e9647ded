// The interconnect library state, its stub, and the shared-memory link: with the stub it never
// comes up; over the test interconnect two links exchange messages both ways.
#include "SisciEvent.h"
#include "GlobalTimeGuard.h"
#include "MComVectorMessageMaster.h"
#include "MEventMediator.h"
#include "MGlobalTime.h"
#include "MSocketBufferingOut.h"
#include "RecordCapture.h"
#include "ShmInterconnect.h"
#include "SisciBuffering.h"
#include "SisciMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int64_t kSecond = 1000000000;

// Counts the interconnect calls made through it (all fail as the stub does).
class CountingStub : public SisciInterface
{
public:
    // Counts first, then hands on to the base version, so the caller still gets the stub's own
    // failure.
    void Open(sci_desc_t* sd, uint32_t flags, sci_error_t* error) override
    {
        ++mCalls;
        SisciInterface::Open(sd, flags, error);
    }
    void Close(sci_desc_t sd, uint32_t flags, sci_error_t* error) override
    {
        ++mCalls;
        SisciInterface::Close(sd, flags, error);
    }
    // Only counted: the base version is not called.
    void Terminate() override { ++mCalls; }
    int mCalls = 0;
};

// Two nodes, 1 and 2, each with a link to the other's segment of id 7.
struct LinkPair
{
    // Declared first, so it is built before the constructor body moves the clock and destroyed
    // after all the other members.
    GlobalTimeGuard clock; // the pair moves the event time
    // The nodes and managers stand before the links, which use them until their own destruction.
    ShmInterconnect nodeA{1};
    ShmInterconnect nodeB{2};
    SisciMgr managerA;
    SisciMgr managerB;
    MEventMediator mediator;
    MComVectorMessageMaster queueA{100, 100, 1000};
    MComVectorMessageMaster queueB{100, 100, 1000};
    std::unique_ptr<SisciEvent> a;
    std::unique_ptr<SisciEvent> b;

    // Builds both ends completely. The links try to open their segments while they are
    // constructed, so the clock, the managers' flags and the interfaces must be set before them.
    explicit LinkPair(uint32_t interruptNo = 0)
    {
        MGlobalTime::msEventTimeNow = 1000 * kSecond;
        MGlobalTime::msEventMonotonicNow = 1000 * kSecond;
        // Set by hand in place of a library start: a link whose manager lacks this flag only
        // reports "SCI not initialized" and makes no interconnect call.
        managerA.mInitialized = managerB.mInitialized = true;
        managerA.SetInterface(&nodeA);
        managerB.SetInterface(&nodeB);
        // Each link names the other's node: a on node 1 names peer 2, b on node 2 names peer 1.
        // Both use segment 7 with 64 KiB.
        a = std::make_unique<SisciEvent>(10, &mediator, nullptr, &queueA, managerA,
                                         SisciConfig::Make(0, 7, 2, 64, interruptNo), true, true);
        b = std::make_unique<SisciEvent>(11, &mediator, nullptr, &queueB, managerB,
                                         SisciConfig::Make(0, 7, 1, 64, interruptNo), true, true);
    }
    ~LinkPair()
    {
        // The links go before the queues, mediator and managers they point to. A test may have
        // reset b already; resetting an empty pointer does nothing.
        a.reset();
        b.reset();
    }
    // Polls both links; the technical entries each gave.
    std::string Poll(int rounds = 8)
    {
        // Each round moves both clocks by 3 seconds and then polls a before b, so the default 8
        // rounds cover 24 seconds. Both links must exist, as neither pointer is checked.
        std::string entries;
        for (int i = 0; i < rounds; ++i)
        {
            MGlobalTime::msEventTimeNow += 3 * kSecond;
            MGlobalTime::msEventMonotonicNow += 3 * kSecond;
            for (SisciEvent* link : {a.get(), b.get()})
            {
                // A result of 7 means that a technical message waits. Other results are dropped
                // here, so a test reads application messages with Receive instead.
                if (link->PrepareInfo(false) == 7)
                {
                    uint64_t size = 0;
                    const char* data = link->GetTechnicalActiveInfo(size);
                    // Keeps just the type letter, so two links coming up in turn read as "CC".
                    entries += std::string(data, size).substr(0, 1);
                }
            }
        }
        return entries;
    }
    // The next incoming message of a link, or "(none)".
    static std::string Receive(SisciEvent& link)
    {
        // A result of 3 means an application message. The text "(none)" keeps "no message" apart
        // from an empty message, which comes back as "".
        if (link.PrepareInfo(false) != 3)
            return "(none)";
        uint64_t size = 0;
        const char* data = link.GetActiveInfo(size);
        return std::string(data, size);
    }
};
} // namespace

TEST(SisciMgr, ErrorNamesAndTheStubsNodeId)
{
    // Codes the table does not know, even ones close to known codes such as 0x40000903, must all
    // give the same general text.
    struct Case
    {
        uint64_t code;
        const char* name;
    } cases[] = {
        {0, "SCI_ERR_OK"},
        {0xDEAD, "Invalid call - Stub SISCI library"},
        {0x4000090C, "SCI_ERR_NO_SUCH_SEGMENT"},
        {0x40000900, "SCI_ERR_BUSY"},
        {0x40000B04, "SCI_ERR_ALL_BUSY"},
        {0x40000903, "SCI Unknown error"},
        {0x40000924, "SCI Unknown error"},
        {0x40000A01, "SCI Unknown error"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(SisciMgr::GetSisciErrorStr(c.code), c.name) << std::hex << c.code;

    RecordCapture records;
    SisciMgr manager;
    // The manager has no interface set, so it uses the stub: the failure becomes node id 0 plus a
    // record with the code in hex, 0xDEAD as "dead".
    EXPECT_EQ(manager.GetLocalNodeId(4), 0u);
    EXPECT_TRUE(records.Contains("GetLocalNodeId error dead-Invalid call - Stub SISCI library"));

    sci_error_t error = 0;
    sci_map_t map = nullptr;
    EXPECT_EQ(_SISCI_PUBLIC_FUNC_MT_SCIMapLocalSegment(nullptr, &map, 0, 0, nullptr, 0, &error), nullptr);
    EXPECT_EQ(error, SCI_ERR_STUB);
    EXPECT_EQ(_SISCI_PUBLIC_FUNC_MT_SCIGetRemoteSegmentSize(nullptr), 0u);
    // The 5 is put in beforehand to show that this stub function leaves the error alone: it
    // reports failure through its return value 2 only.
    error = 5;
    EXPECT_EQ(_SISCI_PUBLIC_FUNC_MT_SCIStartSequence(nullptr, 0, &error), 2);
    EXPECT_EQ(error, 5u);
}

TEST(SisciEvent, WithoutTheLibraryOrOverTheStubTheLinkNeverStarts)
{
    RecordCapture records;
    MEventMediator mediator;
    MComVectorMessageMaster queue(100, 100, 1000);
    // Declared outside the inner block, so its count can be read after the link and the manager
    // are gone.
    CountingStub counting;
    {
        // The flag mInitialized is left unset here, which must stop the link before its first
        // interconnect call.
        SisciMgr manager;
        manager.SetInterface(&counting);
        SisciEvent link(1, &mediator, nullptr, &queue, manager, SisciConfig::Make(0, 0, 2, 64, 0), true,
                        true);
        EXPECT_TRUE(records.Contains("SCI not initialized"));
        EXPECT_EQ(link.GetLocalState(), SisciEvent::LocalNotOpen);
        EXPECT_EQ(link.GetRemoteState(), SisciEvent::RemoteNotOpen);
        EXPECT_TRUE(mediator.GetEventsIn().empty());
        // The brackets stay empty, while the size is still worked out from the configuration: 64 *
        // 1024 = 65536.
        EXPECT_EQ(link.GetLocalName(), "SISCI Local Segment[]");
        EXPECT_EQ(link.GetRemoteName(), "SISCI Remote Segment[]");
        EXPECT_EQ(link.GetLocalSize(), 65536u);
    }
    // Checked after the block, so closing and terminating during destruction are covered too.
    EXPECT_EQ(counting.mCalls, 0);

    // Now the flag is set but no interface is, so the open call reaches the stub and fails. The
    // link must then register no events with the mediator.
    SisciMgr manager;
    manager.mInitialized = true;
    SisciEvent link(1, &mediator, nullptr, &queue, manager, SisciConfig::Make(0, 7, 2, 64, 0), true, true);
    EXPECT_TRUE(
        records.Contains("SISCI Local Segment[7] SCIOpen failed: dead-Invalid call - Stub SISCI library"));
    EXPECT_EQ(link.GetLocalState(), SisciEvent::LocalNotOpen);
    EXPECT_TRUE(mediator.GetEventsIn().empty());
    EXPECT_TRUE(mediator.GetEventsOut().empty());
}

TEST(SisciEvent, ConfigurationTextsAndUnusableSizes)
{
    // Eight digits fill the number's text field completely, the longest value it holds.
    SisciConfig config = SisciConfig::Make(1, 12345678, 2, 64, 0);
    EXPECT_EQ(SisciConfig::Value8(config.mSegmentId), 12345678u);
    // Index 7 is the last digit of the size, so 64 becomes "6x" at its end. The unreadable
    // character counts as 0, which gives 6 * 10 + 0 = 60.
    config.mSizeKb[7] = 'x';
    EXPECT_EQ(SisciConfig::Value8(config.mSizeKb), 60u);

    // A size that overflows 32 bits, or leaves no room for a frame, keeps the link down.
    RecordCapture records;
    ShmInterconnect node(1);
    SisciMgr manager;
    manager.mInitialized = true;
    manager.SetInterface(&node);
    MEventMediator mediator;
    MComVectorMessageMaster queue(100, 100, 1000);
    // 4194304 KiB times 1024 is exactly 2 to the power 32, which would wrap to 0 in 32 bits. The
    // second size is 0 from the start.
    for (uint32_t sizeKb : {4194304u, 0u})
    {
        SisciEvent link(1, &mediator, nullptr, &queue, manager, SisciConfig::Make(0, 7, 2, sizeKb, 0), true,
                        true);
        EXPECT_EQ(link.GetLocalState(), SisciEvent::LocalNotOpen) << sizeKb;
        EXPECT_TRUE(mediator.GetEventsIn().empty());
    }
    // One report for each of the two sizes.
    EXPECT_EQ(records.Count("KiB is not usable"), 2);
}

TEST(SisciEvent, TwoLinksComeUpOnceAndExchangeMessagesBothWays)
{
    RecordCapture records;
    LinkPair pair;
    // One incoming event for each link, registered during construction.
    EXPECT_EQ(pair.mediator.GetEventsIn().size(), 2u);
    // Exactly one 'C' from each link over all rounds: later polls of a running link must not
    // repeat it.
    EXPECT_EQ(pair.Poll(), "CC");
    ASSERT_TRUE(pair.a->IsLinkUp());
    ASSERT_TRUE(pair.b->IsLinkUp());
    // Bytes 1 to 8: the reason and node id of the last event handled.
    EXPECT_EQ(std::string(pair.a->GetTechMsg() + 1, 8).substr(0, 4), "0001");

    // The three messages travel in a single block, the empty one included: b receives them all
    // after one SendInfo.
    pair.queueA.push_back("hello", 5);
    pair.queueA.push_back("", 0);
    pair.queueA.push_back("world", 5);
    // The 2 is no message count: one message sent alone gives 2 as well, as b's send below shows.
    EXPECT_EQ(pair.a->SendInfo(nullptr), 2);
    // One block in flight: nothing more goes until the peer took it.
    pair.queueA.push_back("later", 5);
    EXPECT_EQ(pair.a->SendInfo(nullptr), 0);
    EXPECT_EQ(LinkPair::Receive(*pair.b), "hello");
    EXPECT_EQ(LinkPair::Receive(*pair.b), "");
    EXPECT_EQ(LinkPair::Receive(*pair.b), "world");
    // This poll finds the block used up, so a may send again; "later" stayed in its queue
    // meanwhile.
    EXPECT_EQ(LinkPair::Receive(*pair.b), "(none)");
    pair.a->SendInfo(nullptr);
    EXPECT_EQ(LinkPair::Receive(*pair.b), "later");

    // The other direction has its own queue and block, and works the same way.
    pair.queueB.push_back("back", 4);
    EXPECT_EQ(pair.b->SendInfo(nullptr), 2);
    EXPECT_EQ(LinkPair::Receive(*pair.a), "back");

    // Deactivation: one 'D' at the next poll, then the link is not polled any more.
    pair.b->set_Actif(false);
    EXPECT_EQ(pair.b->PrepareInfo(false), 7);
    uint64_t size = 0;
    EXPECT_EQ(pair.b->GetTechnicalActiveInfo(size)[0], 'D');
    EXPECT_FALSE(pair.b->IsActive());
    // b has given its 'D' already, so this single one comes from a, which noticed that its peer
    // left.
    EXPECT_EQ(pair.Poll(1), "D");
    EXPECT_FALSE(pair.a->IsLinkUp());
}

TEST(SisciEvent, CallbackRingsKeep128EventsAndALostPeerTakesTheLinkDown)
{
    RecordCapture records;
    LinkPair pair;
    pair.Poll();
    SisciLocalRing ring{};
    // Nothing reads the ring meanwhile, so it fills after 128 entries and the last two of the 130
    // events are dropped. Entry 127 still holding node 127 shows that old entries are not
    // overwritten.
    for (int i = 0; i < 130; ++i)
        SisciEvent::LocalSegmentCallback(&ring, nullptr, i % 2 == 0 ? 4 : 9, uint32_t(i), 0, SCI_ERR_OK);
    EXPECT_EQ(ring.mWrite.load(), 128u);
    EXPECT_EQ(ring.mEntries[127].mNodeId, 127u);
    // The answer to the library depends on the reason, not on free room: the ring is full here and
    // reason 5 still cancels the callback.
    EXPECT_EQ(SisciEvent::LocalSegmentCallback(&ring, nullptr, 5, 0, 0, SCI_ERR_OK), SCI_CALLBACK_CANCEL);

    SisciRemoteRing remote{};
    EXPECT_EQ(SisciEvent::RemoteSegmentCallback(&remote, nullptr, 6, SCI_ERR_OK), SCI_CALLBACK_CONTINUE);
    EXPECT_EQ(remote.mEntries[0], 6);

    // A lost peer brings the link down with one 'D'; a fatal reason gives its report.
    ASSERT_TRUE(pair.a->IsLinkUp());
    // Destroying b is what a sees as a lost peer. From here a must be polled directly, since Poll
    // uses both links.
    pair.b.reset();
    EXPECT_EQ(pair.a->PrepareInfo(false), 7);
    uint64_t size = 0;
    EXPECT_EQ(pair.a->GetTechnicalActiveInfo(size)[0], 'D');
    EXPECT_FALSE(pair.a->IsLinkUp());
    EXPECT_TRUE(records.Contains("SISCI Local Segment[7] Close connection from RemoteNodeId[2]"));
}

TEST(SisciEvent, ReceiveFailuresTakeTheLinkDownAndReportItAtTheNextPoll)
{
    RecordCapture records;
    LinkPair pair;
    ASSERT_EQ(pair.Poll(), "CC");
    // The block has to be on its way before copies fail, so that the failure hits the receiving
    // side.
    pair.queueA.push_back("x", 1);
    ASSERT_EQ(pair.a->SendInfo(nullptr), 2);
    pair.nodeB.mFailCopies = true;
    // The failing poll returns 0 and takes the link down at once; the 'D' waits for the next poll.
    EXPECT_EQ(pair.b->PrepareInfo(false), 0);
    EXPECT_TRUE(records.Contains("SCIMemCpy failed: 40000a06"));
    EXPECT_FALSE(pair.b->IsLinkUp());
    EXPECT_EQ(pair.b->PrepareInfo(false), 7);
    uint64_t size = 0;
    EXPECT_EQ(pair.b->GetTechnicalActiveInfo(size)[0], 'D');
}

TEST(SisciBuffering, BlockLongerThanTheSegmentIsAFailure)
{
    RecordCapture records;
    SisciMgr manager;
    ShmInterconnect node(1);
    manager.SetInterface(&node);
    // Vectors of 64-bit words give the overlaid structures their alignment. Each segment is 1024 *
    // 8 = 8192 bytes.
    std::vector<uint64_t> own(1024, 0);
    std::vector<uint64_t> peer(1024, 0);
    auto* ownSide = reinterpret_cast<volatile SisciMsgSide*>(own.data());
    auto* peerSide = reinterpret_cast<volatile SisciMsgSide*>(peer.data());
    SisciBufferingIn in(manager, ownSide, peerSide, own.size() * 8, nullptr);
    // The length claims all 8192 bytes, which cannot fit behind the control fields at the start of
    // the same segment. Raising the sequence number afterwards announces the block.
    ownSide->mBlockLen.store(own.size() * 8);
    ownSide->mBlockSeq.store(1);
    unsigned long long size = 0;
    bool took = false;
    EXPECT_EQ(in.GetComMessage(size, took), nullptr);
    // Both failure and "nothing new" return a null pointer; only the size tells them apart,
    // msBroken here and 0 below.
    EXPECT_EQ(size, MSocketBufferingIn::msBroken);
    // A refused block must not be acknowledged to the peer.
    EXPECT_EQ(peerSide->mAckSeq.load(), 0u);

    // Nothing new: no message, no acknowledgement.
    SisciBufferingIn idle(manager, ownSide, peerSide, own.size() * 8, nullptr);
    // With the number back at 0 a new reader sees no new block, and the bad length still standing
    // there is not acted on.
    ownSide->mBlockSeq.store(0);
    EXPECT_EQ(idle.GetComMessage(size, took), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(took);
}

TEST(SisciEvent, FatalReasonsStopTheSegmentAndOtherReasonsOnlyRefreshTheMessage)
{
    RecordCapture records;
    LinkPair pair;
    ASSERT_EQ(pair.Poll(), "CC");
    SisciEvent& link = *pair.a;
    // A reason the link does not know changes nothing but bytes 1 to 8 of the message.
    pair.nodeA.SignalOwnSegments(9, 12);
    EXPECT_EQ(link.PrepareInfo(false), 0);
    // Four digits of reason and four of node id follow the type byte: reason 9 and node 12 give
    // "00090012".
    EXPECT_EQ(std::string(link.GetTechMsg(), 9), "?00090012");
    EXPECT_TRUE(link.IsLinkUp());

    // Reason 7 is a fatal one: unlike 9 above, it gives a technical message and ends the link.
    pair.nodeA.SignalOwnSegments(7, 2);
    EXPECT_EQ(link.PrepareInfo(false), 7);
    EXPECT_EQ(link.GetLocalState(), SisciEvent::LocalFatal);
    EXPECT_EQ(records.LevelOf("SISCI Local Segment[7] SISCI FATAL error, link is unrecoverable"),
              ERROR_LEVEL_CRITICAL);
    EXPECT_FALSE(link.IsLinkUp());
}

TEST(SisciEvent, AFailedConnectionToThePeersSegmentIsReportedByItsCode)
{
    // A missing segment has its own wording; another code takes the general form with its hex
    // value and name.
    struct Case
    {
        sci_error_t error;
        const char* report;
    } cases[] = {
        {SCI_ERR_NO_SUCH_SEGMENT, "Cannot connect to SISCI Remote Segment[7] - No such segment"},
        {0x40000900, "SISCI Remote Segment[7] SCIConnectSegment failed: 40000900-SCI_ERR_BUSY"},
    };
    for (const Case& c : cases)
    {
        RecordCapture records;
        ShmInterconnect node(1);
        // Set before the link is built, so its first attempt to connect already meets the error.
        node.mConnectError = c.error;
        SisciMgr manager;
        manager.mInitialized = true;
        manager.SetInterface(&node);
        MEventMediator mediator;
        MComVectorMessageMaster queue(100, 100, 1000);
        SisciEvent link(1, &mediator, nullptr, &queue, manager, SisciConfig::Make(0, 7, 2, 64, 0), true,
                        true);
        // The link was never up, so the failed connection gives a record but no 'D'.
        EXPECT_EQ(link.PrepareInfo(false), 0);
        EXPECT_EQ(records.LevelOf(c.report), ERROR_LEVEL_ERROR) << c.report;
        EXPECT_EQ(link.GetRemoteState(), SisciEvent::RemoteDisconnected);
    }
}
