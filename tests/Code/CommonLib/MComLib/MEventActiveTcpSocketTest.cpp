/*
 * Drives an active TCP connection against a real listener on the loopback address. Switching the
 * link on and pulling from the mediator makes it connect; a pull then yields either a technical
 * record, for a connect or a disconnect, or the content of one received frame. Outgoing messages
 * go through a queue and are framed on the way out. Some tests call PrepareInfo and SendInfo
 * themselves to see each step, where 7 means that a technical record is ready and 0 that there is
 * nothing to take.
 */
#include "MEventActiveTcpSocket.h"
#include "EventEntry.h"
#include "LoopbackPeer.h"
#include "MComVectorMessageMaster.h"
#include "MEventMediatorLegacy.h"
#include "MEventSocketSelect.h"
#include "MSocket.h"
#include "MSocketBufferingIn.h"
#include "MSocketBufferingOut.h"
#include "PulledEntry.h"
#include "RecordCapture.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// An active connection framed as the clearing link, toward a loopback listener.
struct Link
{
    LoopbackListener listener;
    MEventMediatorLegacy mediator;
    MComVectorMessageMaster queue{100, 100, 1000};
    std::unique_ptr<MEventActiveTcpSocket> link;
    int peer = -1;

    explicit Link(const MSocketAddressList& addresses) { link = Make(addresses); }
    Link() : Link(MSocketAddressList()) {}
    // The link gets id 3, which shows up in its title and its entries. Frames start with 0x02 and
    // end with 0x03 in both directions. The link keeps using the mediator and the queue, so both
    // must outlive it.
    std::unique_ptr<MEventActiveTcpSocket> Make(const MSocketAddressList& addresses)
    {
        return std::make_unique<MEventActiveTcpSocket>(
            3, &mediator, new MSocketBufferingIn(nullptr, 8192, 0x03, 0, 1),
            new MSocketBufferingOut(&queue, nullptr, 0x02, 0x03, false, 5, 65536, false),
            mediator.GetOwnSelector(), addresses, true, true);
    }
    static MSocketAddressList To(const LoopbackListener& listener)
    {
        return MSocketAddressList("127.0.0.1", MIpService(listener.GetService()));
    }
    ~Link()
    {
        // The link goes first, while the mediator and the queue it was given still exist.
        link.reset();
        if (peer >= 0)
            ::close(peer);
    }
    Entry Connect()
    {
        // The order matters: the pull makes the connect happen, and the listener's backlog
        // completes the handshake without an accept, so taking the peer afterwards does not block
        // the link.
        link->set_Actif(true);
        Entry entry = Pull(mediator);
        peer = listener.Accept();
        return entry;
    }
};

// The listener's port is known only once the base is built, so the base starts with an empty
// address list and the real link replaces that one here.
struct ConnectedLink : Link
{
    ConnectedLink() : Link()
    {
        // Dropped before the new one is made; otherwise two links with id 3 would exist side by
        // side during the construction.
        link.reset();
        link = Make(To(listener));
    }
};
} // namespace

TEST(MEventActiveTcpSocket, TitleControlsAndLists)
{
    ConnectedLink fixture;
    EXPECT_EQ(fixture.link->GetTitle(), "Client#003");
    std::vector<std::string> names;
    for (const MControl* control : fixture.link->GetControls())
        names.push_back(control->GetName());
    EXPECT_NE(std::find(names.begin(), names.end(), "Disconnect"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "com"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Desc"), names.end());
    EXPECT_EQ(fixture.mediator.GetEventsIn().size(), 1u);
    EXPECT_EQ(fixture.mediator.GetEventsOut().size(), 1u);

    // An empty list or a named service: in no list.
    Link empty;
    EXPECT_EQ(empty.mediator.GetEventsIn().size(), 0u);
    EXPECT_FALSE(empty.link->IsInInputList());
}

TEST(MEventActiveTcpSocket, ConnectAndDisconnectTechnicalEntries)
{
    ConnectedLink fixture;
    const Entry connect = fixture.Connect();
    EXPECT_EQ(connect.direction, EVENT_DIRECTION::TECHNIC);
    EXPECT_EQ(connect.id, 3);
    // Both labels are padded to 24 characters, which gives connect and disconnect records the same
    // length of 69.
    ASSERT_EQ(connect.data.size(), 69u);
    EXPECT_EQ(connect.data,
              Technical('C', "Connect to address :    ", fixture.listener.GetService(), "0000"));
    ASSERT_GE(fixture.peer, 0);

    ::close(fixture.peer);
    // Marks the descriptor as closed, so the destructor does not close a number that may since
    // belong to another socket.
    fixture.peer = -1;
    const Entry disconnect = Pull(fixture.mediator);
    EXPECT_EQ(disconnect.direction, EVENT_DIRECTION::TECHNIC);
    ASSERT_EQ(disconnect.data.size(), 69u);
    EXPECT_EQ(disconnect.data,
              Technical('D', "Disconnect from address ", fixture.listener.GetService(), "0000"));

    // The next polls reconnect by themselves.
    EXPECT_EQ(Pull(fixture.mediator).data.substr(0, 1), "C");
    fixture.peer = fixture.listener.Accept();
    EXPECT_GE(fixture.peer, 0);
}

TEST(MEventActiveTcpSocket, FramesBothWays)
{
    ConnectedLink fixture;
    fixture.Connect();
    ASSERT_GE(fixture.peer, 0);
    fixture.queue.push_back("ABC", 3);
    const std::string login(98, 'L');
    fixture.queue.push_back(login.data(), login.size());
    // The literal is split because a hex escape takes in every hex digit that follows: \x02AB
    // would be read as one character. Both frames leave in a single send, yet they must arrive as
    // two entries.
    SendAll(fixture.peer, "\x02"
                          "AB\x03\x02"
                          "C\x03");
    const Entry first = Pull(fixture.mediator);
    EXPECT_EQ(first.direction, EVENT_DIRECTION::IN);
    EXPECT_EQ(first.data, "AB");
    const Entry second = Pull(fixture.mediator);
    EXPECT_EQ(second.direction, EVENT_DIRECTION::IN);
    EXPECT_EQ(second.data, "C");
    // 105 bytes are expected: ABC with its two frame bytes makes 5, and the 98-byte login with its
    // own makes 100.
    const std::string wire = ReadAvailable(fixture.peer, 105);
    EXPECT_EQ(wire.substr(0, 5), std::string("\x02\x41\x42\x43\x03"));
    EXPECT_EQ(wire.substr(5), "\x02" + login + "\x03");
}

TEST(MEventActiveTcpSocket, SwitchedOffWhileUpDeliversOneDisconnect)
{
    ConnectedLink fixture;
    fixture.Connect();
    fixture.link->set_Actif(false);
    // The state is 2 while the disconnect record is still owed, and 0 once that record has been
    // taken below.
    EXPECT_EQ(fixture.link->GetActive(), 2);
    EXPECT_EQ(fixture.link->PrepareInfo(false), 7);
    uint64_t size = 0;
    const char* data = fixture.link->GetTechnicalActiveInfo(size);
    ASSERT_EQ(size, 69u);
    EXPECT_EQ(data[0], 'D');
    EXPECT_EQ(fixture.link->GetActive(), 0);

    // Switching off a link that is already off must not produce a second record.
    fixture.link->set_Actif(false);
    EXPECT_EQ(fixture.link->GetActive(), 0);
    EXPECT_FALSE(fixture.link->IsTechnicalMessageWaiting());
}

TEST(MEventActiveTcpSocket, FailedAttemptsReportOnceUntilASuccess)
{
    const int closed = ClosedLoopbackPort();
    RecordCapture reports;
    MEventMediatorLegacy mediator;
    MComVectorMessageMaster queue(100, 100, 1000);
    MEventActiveTcpSocket link(5, &mediator, new MSocketBufferingIn(nullptr, 8192, 0x03, 0, 1),
                               new MSocketBufferingOut(&queue, nullptr, 0x02, 0x03, false, 5, 65536, false),
                               mediator.GetOwnSelector(),
                               MSocketAddressList("127.0.0.1", MIpService(std::to_string(closed))), true,
                               true);
    // Five refused attempts give one report: the first clears the address's report flag and the
    // others stay silent. ResetReportErrors below arms the flag again.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(link.PrepareInfo(false), 0);
    EXPECT_EQ(reports.Count("Cannot connect to address: 127.0.0.1/" + std::to_string(closed) +
                            "/tcp: 10061 - Connection refused"),
              1);
    EXPECT_FALSE(link.GetAddress(1, nullptr)->GetReport());
    link.ResetReportErrors();
    EXPECT_TRUE(link.GetAddress(1, nullptr)->GetReport());
}

TEST(MEventActiveTcpSocket, SendFailureDisconnects)
{
    ConnectedLink fixture;
    fixture.Connect();
    ASSERT_GE(fixture.peer, 0);
    ResetClose(fixture.peer);
    fixture.peer = -1;
    // Gives the close time to reach the link's socket before the first send.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string block(4000, 'x');
    // Starts at a value other than 0, so the check after the loop fails if SendInfo was not called
    // at all.
    int result = 2;
    // The first sends may still succeed, so blocks are queued until the link notices the loss,
    // with 200 rounds as the limit.
    for (int i = 0; i < 200 && fixture.link->get_UserConnect(); ++i)
    {
        fixture.queue.push_back(block.data(), block.size());
        result = fixture.link->SendInfo(nullptr);
    }
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(fixture.link->get_UserConnect());
    EXPECT_TRUE(fixture.link->IsTechnicalMessageWaiting());
    EXPECT_EQ(fixture.link->PrepareInfo(false), 7);
}

TEST(MEventActiveTcpSocket, PauseStopsReadingOnly)
{
    ConnectedLink fixture;
    fixture.Connect();
    ASSERT_GE(fixture.peer, 0);
    fixture.link->Pause();
    SendAll(fixture.peer, "\x02"
                          "P\x03");
    // Lets the frame arrive, so that the 0 below comes from the pause and not from data still on
    // its way.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(fixture.link->PrepareInfo(false), 0);
    fixture.queue.push_back("S", 1);
    fixture.link->SendInfo(nullptr);
    EXPECT_EQ(ReadAvailable(fixture.peer, 3), "\x02S\x03");
    fixture.link->Resume();
    // The frame sent during the pause was kept and is delivered now.
    const Entry entry = Pull(fixture.mediator);
    EXPECT_EQ(entry.data, "P");
}

TEST(MEventActiveTcpSocket, DisconnectTriggerAndNoAddressForm)
{
    ConnectedLink fixture;
    MEventActiveTcpSocket::ControlTriggerDisconnect trigger(fixture.link.get());
    MControlDescFormat request("\r\n");
    // The link must be up before the trigger is called, since the reply names the connection it
    // has just closed.
    fixture.Connect();
    EXPECT_EQ(trigger.Call("", request),
              "address: 127.0.0.1/" + fixture.listener.GetService() + "/tcp Disconnected");

    MEventMediatorLegacy mediator;
    MEventActiveTcpSocket none(7, &mediator, new MSocketBufferingIn(nullptr, 64, 3, 0, 1), nullptr,
                               mediator.GetOwnSelector(), nullptr, 1, false, true);
    EXPECT_EQ(none.GetTitle(), "Client#007");
    EXPECT_EQ(none.GetAddressList(), nullptr);
    // Without an address list the poll answers 1, unlike the 0 of a link that has an address and
    // fails to connect.
    EXPECT_EQ(none.PrepareInfo(false), 1);
}
