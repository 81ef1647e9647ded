#include "MEventClientClearing.h"
#include "EventEntry.h"
#include "GlobalTimeGuard.h"
#include "LoopbackPeer.h"
#include "MComVectorMessageMaster.h"
#include "MEventActiveTcpSocket.h"
#include "MEventMediatorLegacy.h"
#include "MEventSocketSelect.h"
#include "MGlobalTime.h"
#include "MSocket.h"
#include "MTimeDuration.h"
#include "PulledEntry.h"
#include "RecordCapture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// What the mediator does at each pass: the event time and its monotonic reading become now.
void Tick()
{
    MGlobalTime::msSet = false;
    MGlobalTime::Refresh();
    MGlobalTime::msEventTimeNow = MGlobalTime::msDateTime;
    MGlobalTime::msEventMonotonicNow = MMonotonicClock::Now();
}

MTimeDuration Milliseconds(long count)
{
    MTimeDuration duration;
    duration.Set(count, TimeUnitMilliSecond);
    return duration;
}

// A clearing connection of a pull-style mediator toward the loopback listener.
struct ClearingLink
{
    LoopbackListener listener;
    MEventMediatorLegacy mediator;
    MTimeDuration delay;
    std::unique_ptr<MEventClientClearing> link;
    int peer = -1;

    explicit ClearingLink(long delayMs = 0) : delay(Milliseconds(delayMs))
    {
        link = std::make_unique<MEventClientClearing>(
            3, &mediator, mediator.GetOwnSelector(),
            MSocketAddressList("127.0.0.1", MIpService(listener.GetService())),
            delayMs ? &delay : &MTimeDuration::msNull);
    }
    ~ClearingLink()
    {
        mediator.RemoveEventIn(link.get());
        mediator.RemoveEventOut(link.get());
        link.reset();
        if (peer >= 0)
            ::close(peer);
    }
    // Activates the link and takes its connect entry.
    Entry Connect()
    {
        link->set_Actif(true);
        Entry entry = Pull(mediator);
        peer = listener.Accept();
        return entry;
    }
};
} // namespace

TEST(MEventClientClearing, TitleControlsAndLists)
{
    MEventMediatorLegacy mediator;
    MEventClientClearing link(4, &mediator, mediator.GetOwnSelector(),
                              MSocketAddressList("127.0.0.1", MIpService("5000")), nullptr);
    EXPECT_EQ(link.GetTitle(), "Client#004");
    std::vector<std::string> names;
    for (const MControl* control : link.GetControls())
        names.push_back(control->GetName());
    EXPECT_NE(std::find(names.begin(), names.end(), "Disconnect"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "com"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Desc"), names.end());
    EXPECT_EQ(mediator.GetEventsIn().size(), 1u);
    EXPECT_EQ(mediator.GetEventsOut().size(), 1u);
    mediator.RemoveEventIn(&link);
    mediator.RemoveEventOut(&link);
}

TEST(MEventClientClearing, EmptyListIsReportedAndNeverPolled)
{
    RecordCapture reports;
    MEventMediatorLegacy mediator;
    MEventClientClearing link(3, &mediator, mediator.GetOwnSelector(), MSocketAddressList(), nullptr);
    EXPECT_EQ(reports.Count("A problem occured while initializing ClearingClient address/service."), 1);
    EXPECT_EQ(reports.LevelOf("A problem occured"), ERROR_LEVEL_INFO);
    EXPECT_TRUE(mediator.GetEventsIn().empty());
    EXPECT_TRUE(mediator.GetEventsOut().empty());
}

TEST(MEventClientClearing, ConnectAndDisconnectTechnicalEntries)
{
    ClearingLink fixture;
    const Entry connect = fixture.Connect();
    EXPECT_EQ(connect.direction, EVENT_DIRECTION::TECHNIC);
    EXPECT_EQ(connect.id, 3);
    ASSERT_EQ(connect.data.size(), 69u);
    EXPECT_EQ(connect.data,
              Technical('C', "Connect to address :    ", fixture.listener.GetService(), "0000"));
    EXPECT_TRUE(fixture.link->mReconnected);
    ASSERT_GE(fixture.peer, 0);

    fixture.link->mReconnected = false;
    ::close(fixture.peer);
    fixture.peer = -1;
    const Entry disconnect = Pull(fixture.mediator);
    EXPECT_EQ(disconnect.direction, EVENT_DIRECTION::TECHNIC);
    ASSERT_EQ(disconnect.data.size(), 69u);
    EXPECT_EQ(disconnect.data,
              Technical('D', "Disconnect from address ", fixture.listener.GetService(), "0000"));

    // Reconnects by itself and raises the flag again.
    const Entry again = Pull(fixture.mediator);
    EXPECT_EQ(again.data[0], 'C');
    EXPECT_TRUE(fixture.link->mReconnected);
    fixture.peer = fixture.listener.Accept();
}

TEST(MEventClientClearing, FramesBothWays)
{
    ClearingLink fixture;
    fixture.Connect();
    ASSERT_GE(fixture.peer, 0);
    fixture.link->push_back("ABC", 3);
    const std::string login(98, 'L');
    fixture.link->push_back(login.data(), login.size());
    SendAll(fixture.peer, "\x02"
                          "AB\x03\x02"
                          "C\x03");
    const Entry first = Pull(fixture.mediator);
    EXPECT_EQ(first.direction, EVENT_DIRECTION::IN);
    EXPECT_EQ(first.data, "AB");
    const Entry second = Pull(fixture.mediator);
    EXPECT_EQ(second.direction, EVENT_DIRECTION::IN);
    EXPECT_EQ(second.data, "C");
    EXPECT_EQ(ReadAvailable(fixture.peer, 105), std::string("\x02"
                                                            "ABC\x03",
                                                            5) +
                                                    "\x02" + login + "\x03");
}

// A host that does not answer: no poll waits for it, the connect is given up after the bound
// (reported once), and the next round over the list waits for the delay.
TEST(MEventClientClearing, SilentAddressIsGivenUpAfterTheBoundWithoutHoldingThePoll)
{
    // A listener with a full accept queue drops handshakes: connects never answer.
    LoopbackListener silent(0);
    std::vector<int> fillers;
    for (int i = 0; i < 8; ++i)
    {
        const int handle = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(silent.GetPort()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(handle, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        fillers.push_back(handle);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    RecordCapture reports;
    GlobalTimeGuard clock;
    MEventMediatorLegacy mediator;
    MTimeDuration delay = Milliseconds(2500);
    MEventClientClearing link(3, &mediator, mediator.GetOwnSelector(),
                              MSocketAddressList("127.0.0.1", MIpService(silent.GetService())), &delay);
    link.set_Actif(true);
    const std::string text =
        "Cannot connect to address: 127.0.0.1/" + silent.GetService() + "/tcp: 0 - Connection Timeout";
    const auto start = Clock::now();
    Clock::duration longestPoll{};
    Clock::time_point givenUp{};
    Clock::time_point secondAttempt{};
    const auto end = start + std::chrono::milliseconds(4500);
    while (Clock::now() < end && secondAttempt == Clock::time_point{})
    {
        const auto before = Clock::now();
        Tick();
        EXPECT_EQ(link.PrepareInfo(false), 0);
        longestPoll = std::max(longestPoll, Clock::now() - before);
        if (givenUp == Clock::time_point{} && reports.Count(text) == 1)
            givenUp = Clock::now();
        if (givenUp != Clock::time_point{} && link.IsConnecting())
            secondAttempt = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_LT(longestPoll, std::chrono::milliseconds(400)); // a held connect would take 500 ms and more
    ASSERT_NE(givenUp, Clock::time_point{});
    const auto bound = std::chrono::milliseconds(MEventClientClearing::kConnectBoundMs);
    EXPECT_GE(givenUp - start, bound);
    EXPECT_LT(givenUp - start, bound + std::chrono::milliseconds(1000));
    // The round began at the first attempt: the next one waits for the delay from then.
    ASSERT_NE(secondAttempt, Clock::time_point{});
    EXPECT_GE(secondAttempt - start, std::chrono::milliseconds(2500));
    EXPECT_EQ(reports.Count(text), 1);
    EXPECT_FALSE(link.mReconnected);
    link.set_Actif(false);
    EXPECT_FALSE(link.IsConnecting());
    mediator.RemoveEventIn(&link);
    mediator.RemoveEventOut(&link);
    for (int handle : fillers)
        ::close(handle);
}

TEST(MEventClientClearing, ReconnectionWaitsForTheDelay)
{
    ClearingLink fixture(300);
    fixture.Connect();
    ASSERT_GE(fixture.peer, 0);
    ::close(fixture.peer);
    fixture.peer = -1;
    EXPECT_EQ(Pull(fixture.mediator).data[0], 'D');
    const auto lost = Clock::now();
    EXPECT_EQ(Pull(fixture.mediator).data[0], 'C');
    // The last attempt was the first connect, shortly before the loss.
    EXPECT_GE(Clock::now() - lost, std::chrono::milliseconds(200));
    fixture.peer = fixture.listener.Accept();
}

// The queue lets go of what went out: after a session's worth of commands it holds none of
// them and its first block only; a message not yet sent stays, in order, until it goes out.
TEST(MEventClientClearing, SentMessagesLeaveTheQueue)
{
    // A full batch tells the selector not to wait: the process-wide flag is restored after.
    struct RestoreDontWait
    {
        bool saved = MEventSocketSelect::mDontWaitNextTime;
        ~RestoreDontWait() { MEventSocketSelect::mDontWaitNextTime = saved; }
    } restoreDontWait;
    ClearingLink fixture;
    fixture.Connect();
    ASSERT_GE(fixture.peer, 0);
    MComVectorMessageMaster& queue = fixture.link->GetSendQueue();
    constexpr int kMessages = 1500; // 1500 frames of 104 bytes pass the 100 KB first block
    std::string expected;
    int sent = 0;
    const auto push = [&](int count)
    {
        for (int i = 0; i < count; ++i, ++sent)
        {
            char text[16];
            std::snprintf(text, sizeof text, "SS%09d", sent);
            std::string message(text);
            message.resize(102, 'x');
            fixture.link->push_back(message.data(), message.size());
            expected += "\x02" + message + "\x03";
        }
    };
    std::string received;
    // Send passes as the mediator makes them, until every message went out; the pass after
    // the last one finds nothing left to send.
    const auto drain = [&]
    {
        for (int pass = 0; pass < 10000 && queue.GetPos() < queue.GetNbElement(); ++pass)
            fixture.link->SendInfo(nullptr);
        fixture.link->SendInfo(nullptr);
        received += ReadAvailable(fixture.peer, expected.size() - received.size());
    };

    push(12);
    fixture.link->SendInfo(nullptr); // one batch of 5
    EXPECT_EQ(queue.GetNbElement(), 12u);
    EXPECT_EQ(queue.GetPos(), 5u);
    drain();
    EXPECT_EQ(queue.GetNbElement(), 0u);
    EXPECT_EQ(queue.GetPos(), 0u);

    for (int round = 0; round < kMessages / 100; ++round)
    {
        push(100);
        drain();
    }
    EXPECT_EQ(queue.GetNbElement(), 0u);
    EXPECT_EQ(queue.GetStore().Blocks().size(), 1u);
    ASSERT_EQ(received.size(), expected.size());
    EXPECT_TRUE(received == expected); // every message once, in the order queued

    // Queued while the connection is down: kept, and sent once it is back.
    ::close(fixture.peer);
    fixture.peer = -1;
    EXPECT_EQ(Pull(fixture.mediator).data[0], 'D');
    expected.clear();
    received.clear();
    push(3);
    EXPECT_EQ(queue.GetNbElement(), 3u);
    EXPECT_EQ(Pull(fixture.mediator).data[0], 'C');
    fixture.peer = fixture.listener.Accept();
    ASSERT_GE(fixture.peer, 0);
    drain();
    EXPECT_EQ(received, expected);
    EXPECT_EQ(queue.GetNbElement(), 0u);
}

namespace
{
// Keeps the records a socket hands over, by kind.
class SinkCapture : public MSocketRecordSink
{
public:
    void Record(const std::string& kind, ERROR_LEVEL level, const std::string& text) override
    {
        records.push_back({kind, level, text});
    }
    struct Said
    {
        std::string kind;
        ERROR_LEVEL level;
        std::string text;
    };
    std::vector<Said> records;
};
} // namespace

// With a sink, the records of each connection's life (made, closed, refused) go to it, each with
// a kind naming the record and the peer, and none is published past it: its owner limits them.
TEST(MEventClientClearing, TheRecordsOfAConnectionsLifeGoToItsSink)
{
    RecordCapture reports;
    SinkCapture sink;
    ClearingLink fixture;
    fixture.link->SetRecordSink(&sink);
    fixture.Connect();
    ASSERT_GE(fixture.peer, 0);
    ::close(fixture.peer);
    fixture.peer = -1;
    EXPECT_EQ(Pull(fixture.mediator).data[0], 'D');
    fixture.listener.Close(); // the next connect is refused
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < end && std::none_of(sink.records.begin(), sink.records.end(),
                                              [](const SinkCapture::Said& said)
                                              { return said.kind.rfind("connect failed ", 0) == 0; }))
    {
        Tick();
        fixture.link->PrepareInfo(false);
    }
    const std::string peer = "127.0.0.1/" + fixture.listener.GetService() + "/tcp";
    std::vector<std::string> kinds;
    for (const SinkCapture::Said& said : sink.records)
        if (kinds.empty() || kinds.back() != said.kind)
            kinds.push_back(said.kind);
    // A refused connect closes its socket too.
    EXPECT_EQ(kinds, (std::vector<std::string>{"connected " + peer, "closed " + peer,
                                               "connect failed " + peer, "closed " + peer}));
    for (const SinkCapture::Said& said : sink.records)
    {
        const bool failed = said.kind.rfind("connect failed", 0) == 0;
        EXPECT_EQ(said.level, failed ? ERROR_LEVEL_ERROR : ERROR_LEVEL_INFO) << said.text;
        if (failed)
        {
            EXPECT_NE(said.text.find("Cannot connect to address: " + peer + ": 10061 - "), std::string::npos)
                << said.text;
        }
    }
    EXPECT_FALSE(reports.Contains("Connected"));
    EXPECT_FALSE(reports.Contains("Close connection"));
    EXPECT_FALSE(reports.Contains("Cannot connect"));
}
