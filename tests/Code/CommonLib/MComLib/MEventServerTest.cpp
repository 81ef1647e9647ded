// The TCP server and passive socket on 127.0.0.1: slots and ids, limits, replacement and
// eviction, the allow-list, the "Disconnect" control, buffer settings and framed sending.
#include "MEventServer.h"
#include "LoopbackPeer.h"
#include "MBaseArgument.h"
#include "MComVectorMessageMaster.h"
#include "MControlView.h"
#include "MEventActiveTcpSocket.h"
#include "MEventMediator.h"
#include "MEventSocketSelect.h"
#include "MSocket.h"
#include "MSocketAddress.h"
#include "MSocketBufferingOut.h"
#include "ProcessStateGuard.h"
#include "RecordCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A free port on 127.0.0.1.
std::string FreePort()
{
    return std::to_string(ClosedLoopbackPort());
}

// A raw client connected to 127.0.0.1 (or from another loopback address).
int ConnectTo(const std::string& port, const char* from = nullptr)
{
    const int handle = ::socket(AF_INET, SOCK_STREAM, 0);
    if (from != nullptr)
    {
        // Binding before the connect decides which address the server sees as its peer. sin_port
        // stays 0, so the system picks the port.
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        ::bind(handle, reinterpret_cast<sockaddr*>(&local), sizeof(local));
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(std::stoi(port)));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(handle, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    // The caller owns the handle; ServerFixture closes those it keeps in peers.
    return handle;
}

// Holds one server together with the objects it is given pointers to. The server is declared after
// them and built in the constructor body, because host, mediator, select and queue must exist
// before it and outlive it.
struct ServerFixture
{
    RecordCapture records;
    std::string port = FreePort();
    std::string host = "127.0.0.1";
    MEventMediator mediator;
    MEventSocketSelect select{&mediator, true, 0, 1000};
    MComVectorMessageMaster queue{100, 100, 1000};
    std::unique_ptr<MEventServer> server;
    std::vector<int> peers;

    ServerFixture(int32_t maxClients, int32_t perHost, bool sending = false)
    {
        MSocketAddress address(MIpService(port), EnumTransport::tcp, &host);
        // 0x100 is the id of slot 0, so slot n answers to 0x100 + n. A perHost of -1 sets no limit
        // on connections from one address.
        server = std::make_unique<MEventServer>(7, &mediator, address, &select, 0x100, &queue, sending,
                                                maxClients, perHost, false);
    }
    ~ServerFixture()
    {
        // The server is released first, while its peers are still open, so no test sees it react
        // to their closing.
        server.reset();
        for (int peer : peers)
            ::close(peer);
    }
    // Connects a raw client and lets the server poll until it took the connection; the
    // results of the polls, in order.
    std::vector<int> Connect(const char* from = nullptr)
    {
        server->TryToConnect();
        const int accepted = records.Count("Accept from");
        const int32_t clients = server->GetClientCount();
        peers.push_back(ConnectTo(port, from));
        std::vector<int> results;
        // Either sign is enough. Replacing or evicting a client leaves the count unchanged, so
        // there the log has to show that the connection was handled.
        const auto taken = [&]
        { return records.Count("Accept from") != accepted || server->GetClientCount() != clients; };
        // At most 500 polls with pauses of 2 ms, about a second, so a connection that is never
        // taken ends the loop instead of hanging the test.
        for (int i = 0; i < 500 && !taken(); ++i)
        {
            select.SelectNonBlock();
            results.push_back(server->PrepareInfo(false));
            if (!taken())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return results;
    }
};
} // namespace

TEST(MEventServer, SlotsGiveIdsAndAFullTableRefusesOrEvicts)
{
    for (bool evict : {false, true})
    {
        ServerFixture fixture(3, -1);
        fixture.server->mEvictWhenFull = evict;
        for (int i = 0; i < 3; ++i)
            fixture.Connect();
        EXPECT_EQ(fixture.server->GetClientCount(), 3);
        EXPECT_TRUE(fixture.records.Contains("New Client [100] accept from"));
        EXPECT_TRUE(fixture.records.Contains("New Client [102] accept from"));
        MEventActiveTcpSocket* first = fixture.server->get_EventTcpSocket(0x100);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetEventId(), 0x100);

        fixture.Connect();
        if (!evict)
        {
            EXPECT_TRUE(fixture.records.Contains("max client reached, refused connection from"));
            EXPECT_EQ(fixture.server->GetClientCount(), 3);
        }
        else
        {
            EXPECT_TRUE(fixture.records.Contains("Force Disconnect from"));
            // Eviction begins at slot 0, so the fourth client takes over id 100 and the accept
            // line for that id appears a second time.
            EXPECT_EQ(fixture.server->GetCurrentSlot(), 0);
            EXPECT_EQ(fixture.records.Count("New Client [100] accept from"), 2);
        }
    }
}

TEST(MEventServer, PerHostLimitRefusesOrReplaces)
{
    for (bool replace : {false, true})
    {
        // The table has room for three, but each host may hold one connection, so the second
        // client meets the host limit and not a full table.
        ServerFixture fixture(3, 1);
        fixture.server->mReplaceSameHost = replace;
        fixture.Connect();
        fixture.Connect();
        EXPECT_EQ(fixture.server->GetClientCount(), 1);
        // One client remains in both cases, so the count cannot tell a refusal from a replacement;
        // the log line does.
        if (!replace)
            EXPECT_TRUE(fixture.records.Contains("client already connected or reached max connection"));
        else
            EXPECT_EQ(fixture.records.Count("Force Disconnect from"), 1);
    }
}

TEST(MEventServer, QuietHostsAreTakenInWithoutANewClientLineOrEntry)
{
    struct Case
    {
        const char* quiet;
        bool announced;
    } cases[] = {{"", true}, {"10.1.1.1", true}, {"10.1.1.1;127.0.0.1", false}};
    for (const Case& c : cases)
    {
        // The list is a static member of MSocket. It is set before the fixture is built, so it
        // holds for the whole life of the server in this round.
        RestoreValue<std::string> quiet(MSocket::mNoMessageAddress, c.quiet);
        ServerFixture fixture(2, -1);
        const std::vector<int> results = fixture.Connect();
        EXPECT_EQ(fixture.server->GetClientCount(), 1) << c.quiet;
        EXPECT_EQ(fixture.records.Count("New Client [100] accept from"), c.announced ? 1 : 0) << c.quiet;
        // Only an announced client gives the loop its log-only entry.
        ASSERT_FALSE(results.empty());
        // Connect stops at the poll that took the client, so the last result belongs to the
        // acceptance itself.
        EXPECT_EQ(results.back(), c.announced ? 4 : 0) << c.quiet;
        ASSERT_NE(fixture.server->get_EventTcpSocket(0x100), nullptr);
    }
}

TEST(MEventServer, OnlyAllowedPeersAreAcceptedBeforeAnyLimit)
{
    ServerFixture fixture(1, 1);
    // With both options on and a single slot, a second client that got past the peer check would
    // push out the first. That the first one stays shows that the check comes before either limit.
    fixture.server->mReplaceSameHost = true;
    fixture.server->mEvictWhenFull = true;
    fixture.Connect();
    ASSERT_EQ(fixture.server->GetClientCount(), 1);
    // Another loopback address is not on the list: it can neither replace nor evict.
    fixture.Connect("127.0.0.2");
    EXPECT_TRUE(fixture.records.Contains("peer not allowed, refused connection"));
    EXPECT_EQ(fixture.server->GetClientCount(), 1);
    EXPECT_EQ(fixture.records.Count("Force Disconnect"), 0);

    fixture.server->SetAllowedPeers({"127.0.0.2"});
    fixture.Connect("127.0.0.2");
    // The occupant of the only slot comes from a different host, so it is the full table, not the
    // per-host limit, that forces this disconnect.
    EXPECT_EQ(fixture.records.Count("Force Disconnect"), 1);
}

TEST(MEventServer, DisconnectControlAndIdsOutsideTheTable)
{
    ServerFixture fixture(3, -1);
    fixture.Connect();
    fixture.Connect();
    MControlDescFormat request("|");
    MEventServer::ControlTriggerDisconnect trigger(fixture.server.get());
    // The argument is an event id in hexadecimal without a prefix: "101" is 0x101, the client in
    // slot 1.
    EXPECT_EQ(trigger("101", request), "Client Disconnect");
    EXPECT_EQ(fixture.server->GetClientCount(), 1);
    // 101 has just been freed, 102 is a slot that was never filled, 1FF would be slot 255 of
    // three, zz and the empty text are not numbers, and FFFFFFFF is far outside the table. They
    // share one reply, and none may touch the client left in slot 0.
    for (const char* argument : {"101", "102", "1FF", "zz", "", "FFFFFFFF"})
        EXPECT_EQ(trigger(argument, request), "Client not found") << argument;
    // 0x0FF is one below the first id and would be slot -1, while 0x7FFFFFFF lies far above the
    // last, so both ends of the range matter before the table is indexed.
    EXPECT_EQ(fixture.server->get_EventTcpSocket(0x0FF), nullptr);
    EXPECT_FALSE(fixture.server->DeleteClient(0x7FFFFFFF));
    bool listed = false;
    for (const MControl* control : fixture.server->GetControls())
        listed = listed || control->GetName() == "Disconnect";
    EXPECT_TRUE(listed);

    // Setting a new maximum drops the connected clients: one was left before this call and none
    // remains, although two slots would have held it.
    fixture.server->set_MaxClient(2);
    EXPECT_EQ(fixture.server->GetClientCount(), 0);
    EXPECT_EQ(fixture.server->GetMaxClient(), 2);
}

TEST(MEventServer, BufferSettingsInKiBOrRefused)
{
    // The child runs this test alone: it ends through exit, which must not meet what earlier tests
    // left to the process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A text that is no size in range would be read as another: the process ends, naming it.
    for (const char* text : {"2097152", "abc", "-1", "64k"})
    {
        // 2097152 KiB is 2147483648 bytes, one more than a signed 32-bit integer holds. The others
        // are not a number, negative, or followed by a unit letter.
        RestoreEnv send("SrvTest_SEND_BUF", text);
        // The fixture is built inside the statement, so its sockets belong to the child process
        // that is expected to exit.
        EXPECT_EXIT(
            {
                ServerFixture fixture(1, -1);
                fixture.server->SetTitle("SrvTest");
            },
            ::testing::ExitedWithCode(1), "")
            << text;
    }
    ServerFixture fixture(1, -1);
    // The variable name is the title followed by a suffix, and SetTitle reads it, so it has to be
    // set before that call. Blanks around the number are accepted: 64 KiB gives 65536 bytes. The 0
    // below is a valid setting, not an error.
    RestoreEnv receive("SrvTest_RECV_BUF", " 64 ");
    RestoreEnv send("SrvTest_SEND_BUF", "0");
    fixture.server->SetTitle("SrvTest");
    EXPECT_EQ(fixture.server->GetReceiveBufferBytes(), 65536);
    EXPECT_EQ(fixture.server->GetSendBufferBytes(), 0);
}

// A sending server whose clients each read their own queue.
class QueuePerClientServer : public MEventServer
{
public:
    using MEventServer::MEventServer;
    // The clients go before the queues they read.
    ~QueuePerClientServer() override { DeleteAllClient(); }
    MComVectorMessageBase* GetComVectorMessage(MComVectorMessageBase*) override
    {
        // The queue passed in is ignored. The server keeps ownership of the new one and the client
        // gets a plain pointer to it.
        mQueues.push_back(std::make_unique<MComVectorMessageMaster>(100, 100, 1000));
        return mQueues.back().get();
    }
    // Queues are added in order of acceptance, so entry n belongs to slot n only while clients
    // fill a fresh table, as the test does. The unique_ptr keeps each queue at its address when
    // the vector grows.
    std::vector<std::unique_ptr<MComVectorMessageMaster>> mQueues;
};

TEST(MEventServer, QueuedMessagesReachEverySendingClientFramed)
{
    ServerFixture fixture(2, -1, true);
    std::string host = "127.0.0.1";
    MSocketAddress address(MIpService(fixture.port), EnumTransport::tcp, &host);
    // The fixture's own server occupies the port and has to go before the replacement can listen
    // on it.
    fixture.server.reset();
    auto* server = new QueuePerClientServer(7, &fixture.mediator, address, &fixture.select, 0x100,
                                            &fixture.queue, true, 2, -1, false);
    fixture.server.reset(server);
    fixture.Connect();
    fixture.Connect();
    ASSERT_EQ(server->mQueues.size(), 2u);
    for (int id : {0x100, 0x101})
    {
        server->mQueues[size_t(id - 0x100)]->push_back("ABC", 3);
        MEventActiveTcpSocket* client = server->get_EventTcpSocket(id);
        ASSERT_NE(client, nullptr);
        EXPECT_TRUE(client->GetBufferingOut()->GetQueue()->GetConnect());
        // Sends straight from the client's buffering object, without waiting for an output pass of
        // the mediator.
        client->GetBufferingOut()->SendMessages(nullptr, id);
    }
    // Five bytes arrive: 0x02, the three pushed ones and 0x03. The literal is split because A, B
    // and C are hexadecimal digits and would otherwise be read as part of the \x02 escape.
    for (int peer : fixture.peers)
        EXPECT_EQ(ReadAvailable(peer, 5), "\x02"
                                          "ABC\x03");
    // A deleted client leaves its queue disconnected.
    MComVectorMessageMaster* queue = server->mQueues[0].get();
    // The queue belongs to the server, not to the client, so the pointer stays valid after the
    // client is gone.
    server->DeleteClient(0x100);
    EXPECT_FALSE(queue->GetConnect());
}

TEST(MEventPassiveSocket, ServiceZeroListensNowhereAndTheBaseKeepsNoClient)
{
    RecordCapture records;
    MEventMediator mediator;
    MEventSocketSelect select(&mediator, true, 0, 1000);
    std::string host = "127.0.0.1";
    MEventPassiveSocket nowhere(1, &mediator, MSocketAddress(MIpService("0"), EnumTransport::tcp, &host),
                                &select, false);
    // With service 0 Connect reports success although no socket listens, so callers must ask
    // IsListening to tell the two apart.
    EXPECT_TRUE(nowhere.Connect());
    EXPECT_FALSE(nowhere.IsListening());

    const std::string port = FreePort();
    MEventPassiveSocket passive(2, &mediator, MSocketAddress(MIpService(port), EnumTransport::tcp, &host),
                                &select, false);
    ASSERT_TRUE(passive.Connect());
    const int peer = ConnectTo(port);
    int result = 0;
    for (int i = 0; i < 500 && result == 0; ++i)
    {
        select.SelectNonBlock();
        result = passive.PrepareInfo(false);
        if (result == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The same result as for an announced client of the server: there is text for the log.
    EXPECT_EQ(result, 4);
    uint64_t size = 0;
    const char* text = passive.GetActiveInfo(size);
    EXPECT_EQ(std::string(text, size), "Default Server connection");
    // The base closed the connection: the peer reads the end of the stream.
    char byte = 0;
    EXPECT_EQ(::recv(peer, &byte, 1, 0), 0);
    ::close(peer);
}

TEST(MEventPassiveSocketDeathTest, BusyPortEndsTheProcessUnlessOnlyUsageWasAsked)
{
    // Holds the port for the whole test, so both attempts below meet the same conflict.
    LoopbackListener busy;
    std::string host = "127.0.0.1";
    const MSocketAddress address(MIpService(busy.GetService()), EnumTransport::tcp, &host);
    // Constructing the passive socket is enough to claim the port; no call to Connect is needed
    // for the process to end.
    EXPECT_EXIT(
        {
            MEventMediator mediator;
            MEventPassiveSocket passive(1, &mediator, address, nullptr, false);
        },
        ::testing::ExitedWithCode(1), "");
    // With this flag set the same conflict is tolerated: the constructor returns and leaves an
    // object that is not listening.
    RestoreValue<bool> help(MBaseArgument::mHelpRequired, true);
    MEventMediator mediator;
    MEventPassiveSocket passive(1, &mediator, address, nullptr, false);
    EXPECT_FALSE(passive.IsListening());
}
