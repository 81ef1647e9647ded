// The master/slave link of the test gateway against raw link peers on 127.0.0.1: a master
// serving hand-made slaves, and a slave following a hand-made master.

#include "GatewayFakes.h"
#include "TgwProcess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

using namespace tgw;
using gwfake::FakeManager;

namespace
{
std::string Frame(const std::string& message)
{
    const size_t length = message.size();
    std::string frame(4 + ((length + 4) & ~size_t(3)), ' ');
    for (int i = 0; i < 4; ++i)
        frame[static_cast<size_t>(i)] = static_cast<char>((length >> (8 * i)) & 0xFF);
    frame.replace(4, length, message);
    frame[4 + length] = '\x03';
    return frame;
}

std::string DataPacket(char direction, int16_t id, uint32_t sequence, const std::string& payload)
{
    std::string packet(16, '\0');
    packet[0] = 'D';
    packet[1] = direction;
    packet[2] = static_cast<char>(id & 0xFF);
    packet[3] = static_cast<char>((id >> 8) & 0xFF);
    for (int i = 0; i < 4; ++i)
        packet[4 + static_cast<size_t>(i)] = static_cast<char>((sequence >> (8 * i)) & 0xFF);
    // Whole microseconds, as an event log keeps them.
    const int64_t time = 1700000000000000000ll + int64_t{1000} * sequence;
    for (int i = 0; i < 8; ++i)
        packet[8 + static_cast<size_t>(i)] =
            static_cast<char>((static_cast<uint64_t>(time) >> (8 * i)) & 0xFF);
    return packet + payload;
}

uint32_t SeqOf(const std::string& packet)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(packet[4 + static_cast<size_t>(i)]);
    return value;
}

// One end of a link connection reading and writing link frames.
class LinkEnd
{
public:
    explicit LinkEnd(int fd = -1) : mFd(fd) {}
    ~LinkEnd()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    bool Connect(int port)
    {
        mFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return ::connect(mFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    void SendRaw(const std::string& bytes) { ::send(mFd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    void Send(const std::string& message) { SendRaw(Frame(message)); }
    // The next message, "<closed>" when the peer closed, "<none>" after the time.
    std::string Read(int milliseconds = kCap)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (;;)
        {
            if (mPending.size() >= 4)
            {
                size_t length = 0;
                for (int i = 3; i >= 0; --i)
                    length = (length << 8) | static_cast<unsigned char>(mPending[static_cast<size_t>(i)]);
                const size_t frame = 4 + ((length + 4) & ~size_t(3));
                if (mPending.size() >= frame)
                {
                    std::string message = mPending.substr(4, length);
                    mPending.erase(0, frame);
                    return message;
                }
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return "<none>";
            pollfd p{mFd, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return "<none>";
            char buffer[65536];
            const ssize_t n = ::recv(mFd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return "<closed>";
            mPending.append(buffer, static_cast<size_t>(n));
        }
    }
    // The next message that is not a HeartBeat.
    std::string ReadSkippingHeartBeats(int milliseconds = kCap)
    {
        std::string message;
        for (int heartBeats = 0; heartBeats < 5; ++heartBeats)
        {
            message = Read(milliseconds);
            if (message != "H000000000")
                break;
        }
        return message;
    }

private:
    int mFd;
    std::string mPending;
};

int LinkFreeLowPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int port = BindBelowEphemeral(fd);
    ::close(fd);
    return port;
}

std::string LinkXml(char state, int listenPort, int masterPort, const std::string& more = "")
{
    return "<INITTECHSTATE>" + std::string(1, state) + "</INITTECHSTATE>\n<MASTER_ADDR_SERVICE SERVICE=\"" +
           std::to_string(listenPort) + "\" CLIENT_ADDRESS_LIST=\"127.0.0.1;" + std::to_string(masterPort) +
           "\"" + more + ">x</MASTER_ADDR_SERVICE>\n<TIMEOUT_FOR_MASTERSLAVELINK>" +
           std::to_string(kLinkTimeOut) + "</TIMEOUT_FOR_MASTERSLAVELINK>\n";
}

size_t JournalLines(const WorkDir& dir)
{
    return Count(ReadFile(dir.Path() / "TGW.journal"), "\n");
}

bool WaitJournal(const WorkDir& dir, size_t lines, int milliseconds = kCap)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (JournalLines(dir) < lines)
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A master test gateway with a feed; no manager.
struct LinkMasterRun
{
    explicit LinkMasterRun(const std::string& more = "")
        : port(LinkFreeLowPort()), dir(LinkXml('M', port, port, more) + "<FEED_SERVICE>" +
                                       std::to_string(feeder.Port()) + "</FEED_SERVICE>\n"),
          gateway(dir, {"-t", "1", "-N", "-M"})
    {
    }
    Feeder feeder;
    int port;
    WorkDir dir;
    Process gateway;
};
} // namespace

TEST(TgwLink, MasterValidatesRequestsAndStreams)
{
    LinkMasterRun run;
    ASSERT_TRUE(run.feeder.Accept()) << run.gateway.Output();
    for (int n = 1; n <= 5; ++n)
        run.feeder.Send("N" + std::to_string(n));
    ASSERT_TRUE(WaitJournal(run.dir, 5)) << run.gateway.Output();

    // The queue holds the feed's connect (a technical entry) and the five messages.
    // Above the count: Error 3, the connection stays open.
    LinkEnd above;
    ASSERT_TRUE(above.Connect(run.port));
    EXPECT_EQ(above.Read(), "A000000000000000000");
    above.Send("A000000007000000000");
    EXPECT_EQ(above.ReadSkippingHeartBeats(), "E0000000003");
    EXPECT_TRUE(run.gateway.WaitFor(
        "Slave requested message number that is greater then the last processed message by master Ask 7/0"));

    // From 0: every queued entry in order; a short request is ignored first.
    LinkEnd all;
    ASSERT_TRUE(all.Connect(run.port));
    EXPECT_EQ(all.Read(), "A000000000000000000");
    all.Send("A12");
    all.Send("A000000000000000000");
    const std::string connect = all.ReadSkippingHeartBeats();
    ASSERT_GE(connect.size(), 17u);
    EXPECT_EQ(connect[1], 'T');
    EXPECT_EQ(connect[16], 'C');
    EXPECT_EQ(SeqOf(connect), 1u);
    for (uint32_t n = 1; n <= 5; ++n)
    {
        const std::string packet = all.ReadSkippingHeartBeats();
        ASSERT_GE(packet.size(), 16u) << packet << run.gateway.Output();
        EXPECT_EQ(packet[0], 'D');
        EXPECT_EQ(packet[1], 'I');
        EXPECT_EQ(packet[2], 100);
        EXPECT_EQ(SeqOf(packet), n + 1);
        EXPECT_EQ(packet.substr(16), "N" + std::to_string(n));
    }
    EXPECT_TRUE(run.gateway.WaitFor("Message of type A too short (3 bytes), ignored"));

    // Exactly the count: the next entry comes first.
    LinkEnd next;
    ASSERT_TRUE(next.Connect(run.port));
    EXPECT_EQ(next.Read(), "A000000000000000000");
    next.Send("A000000006000000000");
    EXPECT_TRUE(run.gateway.WaitFor("Connection accept from Master at 6/6"));
    run.feeder.Send("N6");
    std::string packet = next.ReadSkippingHeartBeats();
    ASSERT_GE(packet.size(), 16u);
    EXPECT_EQ(SeqOf(packet), 7u);
    EXPECT_EQ(SeqOf(all.ReadSkippingHeartBeats()), 7u);

    // An idle slave hears a HeartBeat.
    EXPECT_EQ(next.Read(), "H000000000");

    // An Error from one slave closes that slave only.
    all.Send("E000000000X");
    EXPECT_EQ(all.ReadSkippingHeartBeats(), "<closed>");
    EXPECT_TRUE(
        run.gateway.WaitFor("Connection to slave terminated on error: Last available message from master is "
                            "further than last processed message of slave"));
    run.feeder.Send("N7");
    EXPECT_EQ(SeqOf(next.ReadSkippingHeartBeats()), 8u);

    // Seven connections at most: the eighth is refused, served slaves stay.
    std::vector<std::unique_ptr<LinkEnd>> more;
    for (int i = 0; i < 5; ++i)
    {
        more.push_back(std::make_unique<LinkEnd>());
        ASSERT_TRUE(more.back()->Connect(run.port));
        EXPECT_EQ(more.back()->Read(), "A000000000000000000");
    }
    LinkEnd eighth;
    ASSERT_TRUE(eighth.Connect(run.port));
    EXPECT_EQ(eighth.Read(), "<closed>");
    EXPECT_TRUE(run.gateway.WaitFor("reached max connection, refused connection from"))
        << run.gateway.Output();
    run.feeder.Send("N8");
    EXPECT_EQ(SeqOf(next.ReadSkippingHeartBeats()), 9u);

    run.gateway.Signal(SIGINT);
    EXPECT_EQ(run.gateway.Wait(kCap), 0);
}

TEST(TgwLink, PacketTooLongForAFrameEndsTheSlave)
{
    LinkMasterRun run(" SWAP_FILE_NAME=\"queue\"");
    ASSERT_TRUE(run.feeder.Accept()) << run.gateway.Output();
    run.feeder.Send("N1");
    run.feeder.Send(std::string(65530, 'x'));
    ASSERT_TRUE(WaitJournal(run.dir, 2)) << run.gateway.Output();
    LinkEnd slave;
    ASSERT_TRUE(slave.Connect(run.port));
    EXPECT_EQ(slave.Read(), "A000000000000000000");
    slave.Send("A000000000000000000");
    const std::string first = slave.ReadSkippingHeartBeats();
    ASSERT_GE(first.size(), 16u);
    EXPECT_EQ(SeqOf(first), 1u); // the feed's connect
    EXPECT_EQ(SeqOf(slave.ReadSkippingHeartBeats()), 2u);
    EXPECT_EQ(slave.ReadSkippingHeartBeats(), "E0000000002");
    EXPECT_EQ(slave.ReadSkippingHeartBeats(), "<closed>");
    EXPECT_TRUE(
        run.gateway.WaitFor("MSocketBufferOut Try to write message len greater then 64K was trunk to 64k"));
    run.gateway.Signal(SIGINT);
    EXPECT_EQ(run.gateway.Wait(kCap), 0);
}

// A slave with an empty log joining a master whose ring queue has gone round cannot take the
// stream whole: it ends with status 1 and says why and what to do on standard error.
TEST(TgwLink, EmptySlavePastTheMastersRingQueueSaysWhatToDo)
{
    // A ring of 64 KB blocks (the smallest), recycled once it holds 100 messages (the fewest): 300
    // entries of 2 KB go round it.
    LinkMasterRun run(" NB_MESSAGE=\"100\" BUFFER_SIZE_KB=\"64\"");
    ASSERT_TRUE(run.feeder.Accept()) << run.gateway.Output();
    for (int n = 1; n <= 300; ++n)
        run.feeder.Send("N" + std::to_string(n) + std::string(2048, 'x'));
    ASSERT_TRUE(WaitJournal(run.dir, 300)) << run.gateway.Output();
    WorkDir dir(LinkXml('S', LinkFreeLowPort(), run.port));
    Process slave(dir, {"-t", "1", "-N", "-M"}, {}, true);
    EXPECT_EQ(slave.Wait(kCap), 1) << slave.Output();
    const std::string errors = slave.ErrorOutput();
    const size_t ask = errors.find(
        "Last available message from master is further than last processed message of slave Ask ");
    EXPECT_NE(ask, std::string::npos) << errors << slave.Output();
    EXPECT_NE(
        errors.find("/0 Offset=0: its master's ring queue no longer holds the entries this gateway needs "
                    "to follow it",
                    ask),
        std::string::npos)
        << errors;
    EXPECT_NE(errors.find("Start the master with a swap-file queue (SWAP_FILE_NAME of MASTER_ADDR_SERVICE)"),
              std::string::npos)
        << errors;
    run.gateway.Signal(SIGINT);
    EXPECT_EQ(run.gateway.Wait(kCap), 0);
}

namespace
{
// A hand-made master: listens below the ephemeral range and accepts the slave.
struct FakeMaster
{
    FakeMaster()
    {
        listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        ::setsockopt(listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        port = BindBelowEphemeral(listen);
        ::listen(listen, 4);
    }
    ~FakeMaster() { ::close(listen); }
    std::unique_ptr<LinkEnd> Accept(int milliseconds = kCap)
    {
        pollfd p{listen, POLLIN, 0};
        if (::poll(&p, 1, milliseconds) <= 0)
            return nullptr;
        return std::make_unique<LinkEnd>(::accept4(listen, nullptr, nullptr, SOCK_CLOEXEC));
    }
    int listen;
    int port;
};

auto LinkType(char type)
{
    return [type](const std::string& message) { return !message.empty() && message[0] == type; };
}
} // namespace

TEST(TgwLink, SlaveReplaysConfirmsAndAsksToBecomeMaster)
{
    FakeManager manager;
    FakeMaster master;
    WorkDir dir(LinkXml('S', LinkFreeLowPort(), master.port) + "<TGW_CONFIRM>True</TGW_CONFIRM>\n" +
                "<MANAGER_HOST_LIST>127.0.0.1</MANAGER_HOST_LIST>\n<MANAGER_SERVICE_LIST>" +
                std::to_string(manager.Port()) + "</MANAGER_SERVICE_LIST>\n");
    Process gateway(dir, {"-t", "1", "-M"});
    auto link = master.Accept();
    ASSERT_NE(link, nullptr) << gateway.Output();
    link->Send("A000000000000000000");
    EXPECT_EQ(link->ReadSkippingHeartBeats(), "A000000000000000000");
    EXPECT_TRUE(gateway.WaitFor("Slave request=0 (Master MinSeq=0 Offset=0 Slave=0)"));

    // Three packets before one send turn: one Confirm of the last.
    link->SendRaw(Frame(DataPacket('I', 100, 7, "N7")) + Frame(DataPacket('I', 100, 8, "N8")) +
                  Frame(DataPacket('I', 100, 9, "N9")));
    EXPECT_EQ(link->ReadSkippingHeartBeats(), "C000000009");
    ASSERT_TRUE(WaitJournal(dir, 3));
    EXPECT_EQ(ReadFile(dir.Path() / "TGW.journal"), "N7\nN8\nN9\n");
    // An empty packet is an empty entry of the feed.
    link->Send(DataPacket('I', 100, 10, ""));
    EXPECT_EQ(link->ReadSkippingHeartBeats(), "C000000010");
    ASSERT_TRUE(WaitJournal(dir, 4));

    // HeartBeats keep the master alive past the time-out; silence makes the slave ask, and say
    // why.
    const auto heartBeats = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - heartBeats < std::chrono::seconds(kLinkTimeOut + 2))
    {
        link->Send("H000000000");
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    EXPECT_EQ(manager.WaitFor(LinkType('M'), 0), -1) << gateway.Output();
    EXPECT_EQ(JournalLines(dir), 4u);
    const auto silent = std::chrono::steady_clock::now();
    ASSERT_GE(manager.WaitFor(LinkType('M'), kCap), 0) << gateway.Output();
    EXPECT_GE(std::chrono::steady_clock::now() - silent,
              std::chrono::milliseconds(kLinkTimeOut * 1000 - 500));
    EXPECT_TRUE(gateway.WaitFor("Nothing heard from the master for "));
    EXPECT_TRUE(gateway.WaitFor(" s (connection time-out 00:00:06.000): asking the manager to become master"))
        << gateway.Output();
    // The take-over is stamped with the time it happens, not with the last replicated one (the
    // packets' times lie in 2023).
    const std::string takeOver = "Changing from Running [Slave] to Running [Master]";
    ASSERT_TRUE(gateway.WaitFor(takeOver, kCap)) << gateway.Output();
    const std::string output = gateway.Output();
    const size_t line = output.rfind('\n', output.find(takeOver)) + 1;
    for (const char* replicatedOrNull : {"2023", "1970"})
        EXPECT_NE(output.compare(line, 4, replicatedOrNull), 0) << output.substr(line, 120);
    gateway.Signal(SIGINT);
    EXPECT_EQ(gateway.Wait(kCap), 0);
}

TEST(TgwLink, SlaveEndsOnFatalMessages)
{
    struct Case
    {
        const char* name;
        std::string message;
        const char* record;
    };
    const Case cases[] = {
        {"offer it cannot resume from", "A000000500000000300",
         "Last available message from master is further than last processed message of slave Ask 500/0 "
         "Offset=300"},
        {"data shorter than its header", "D" + std::string(14, '\0'),
         "Length of msg from Master is incorrect (Actual: 15, Minimum expected: 16)"},
        {"error from the master", "E0000000002",
         "Exiting after reception of error message: Slave requested message number which not available "
         "anymore"},
    };
    for (const Case& c : cases)
    {
        FakeMaster master;
        WorkDir dir(LinkXml('S', LinkFreeLowPort(), master.port));
        Process gateway(dir, {"-t", "1", "-N", "-M"});
        auto link = master.Accept();
        ASSERT_NE(link, nullptr) << c.name << gateway.Output();
        if (c.message[0] != 'A')
        {
            link->Send("A000000000000000000");
            EXPECT_EQ(link->ReadSkippingHeartBeats(), "A000000000000000000") << c.name;
        }
        link->Send(c.message);
        EXPECT_EQ(gateway.Wait(kCap), 1) << c.name << gateway.Output();
        EXPECT_NE(gateway.Output().find(c.record), std::string::npos) << c.name << gateway.Output();
    }
}

// A slave restarted with a log compares its entries with its master's. A HeartBeat well after
// its request, with the master's entries behind it (a master that stalled), does not refuse it:
// only two HeartBeats in a row say that the master has nothing more.
TEST(TgwLink, SlaveCheckGoesOnPastAHeartBeatOfAStalledMaster)
{
    FakeMaster master;
    WorkDir dir(LinkXml('S', LinkFreeLowPort(), master.port));
    {
        Process gateway(dir, {"-t", "1", "-N", "-M"});
        auto link = master.Accept();
        ASSERT_NE(link, nullptr) << gateway.Output();
        link->Send("A000000000000000000");
        EXPECT_EQ(link->ReadSkippingHeartBeats(), "A000000000000000000");
        for (uint32_t n = 1; n <= 5; ++n)
            link->Send(DataPacket('I', 100, n, "N" + std::to_string(n)));
        ASSERT_TRUE(WaitJournal(dir, 5)) << gateway.Output();
        gateway.Signal(SIGINT);
        EXPECT_EQ(gateway.Wait(kCap), 0) << gateway.Output();
    }
    Process gateway(dir, {"-t", "1", "-N", "-M"});
    auto link = master.Accept();
    ASSERT_NE(link, nullptr) << gateway.Output();
    link->Send("A000000000000000000");
    EXPECT_EQ(link->ReadSkippingHeartBeats(), "A000000000000000000");
    ASSERT_TRUE(gateway.WaitFor("Slave compares its entries 1 to 5 with its master's")) << gateway.Output();
    // The stall: more than the check's three seconds of silence, then a HeartBeat and the entries.
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    std::string stalled = Frame("H000000000");
    for (uint32_t n = 1; n <= 6; ++n)
        stalled += Frame(DataPacket('I', 100, n, "N" + std::to_string(n)));
    link->SendRaw(stalled);
    ASSERT_TRUE(WaitJournal(dir, 6)) << gateway.Output();
    const std::string output = gateway.Output();
    EXPECT_NE(output.find("Slave log checked against its master: its last 5 entries are the master's"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("is not a prefix"), std::string::npos) << output;
    gateway.Signal(SIGINT);
    EXPECT_EQ(gateway.Wait(kCap), 0) << gateway.Output();
}

TEST(TgwLink, SilentMasterDisconnectsALinkedSlaveOnce)
{
    FakeManager manager;
    FakeMaster master;
    WorkDir dir(LinkXml('L', LinkFreeLowPort(), master.port) +
                "<MANAGER_HOST_LIST>127.0.0.1</MANAGER_HOST_LIST>\n" + "<MANAGER_SERVICE_LIST>" +
                std::to_string(manager.Port()) + "</MANAGER_SERVICE_LIST>\n");
    Process gateway(dir, {"-t", "1", "-M"});
    auto link = master.Accept();
    ASSERT_NE(link, nullptr) << gateway.Output();
    link->Send("A000000000000000000");
    EXPECT_EQ(link->ReadSkippingHeartBeats(), "A000000000000000000");
    // Silence: the slave drops the connection after the time-out and asks nothing.
    EXPECT_EQ(link->ReadSkippingHeartBeats(kLinkTimeOut * 1000 + 20000), "<closed>");
    ASSERT_TRUE(gateway.WaitFor("LinkedSlave client connection timeout. Force disconnection."))
        << gateway.Output();
    // It connects again by itself; without a new offer nothing more happens.
    auto again = master.Accept();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->Read(5000), "<closed>");
    EXPECT_EQ(Count(gateway.Output(), "LinkedSlave client connection timeout"), 1u);
    EXPECT_EQ(manager.WaitFor(LinkType('M'), 0), -1);
    gateway.Signal(SIGINT);
    EXPECT_EQ(gateway.Wait(kCap), 0);
}

// A slave listens on its link port only once it is master: a port taken meanwhile does not stop
// it at start, and as master it says once, also on standard error, that no slave can follow it
// until the port is free.
TEST(TgwLink, LinkServerListensOnlyAsMasterAndSaysWhenItCannot)
{
    const int taken = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(taken, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const int port = BindBelowEphemeral(taken);
    ASSERT_EQ(::listen(taken, 4), 0);
    const int console = FreePort();
    WorkDir dir(LinkXml('S', port, LinkFreeLowPort()));
    // The full communication trace shows each attempt, which is otherwise said once.
    Process gateway(dir, {"-t", "1,COM3", "-N", "-M", "-m", std::to_string(console)}, {}, true);
    ASSERT_TRUE(gateway.WaitFor("Slave mode, gateway time is", kCap)) << gateway.Output();
    Console operatorConsole(console);
    ASSERT_TRUE(operatorConsole.Connected());
    ASSERT_EQ(operatorConsole.Lines(1).size(), 1u);
    operatorConsole.Send("set State.SetTech[Master,operator]");
    EXPECT_EQ(operatorConsole.Lines(1), std::vector<std::string>{"Success to change technical state"});
    const std::string cannot = "Master link server cannot listen on 127.0.0.1/" + std::to_string(port) +
                               "/tcp: no slave can follow this master until it can";
    ASSERT_TRUE(gateway.WaitFor(cannot, kCap)) << gateway.Output();
    EXPECT_NE(gateway.ErrorOutput().find(cannot), std::string::npos) << gateway.ErrorOutput();
    // Tried again every two seconds, not at every pass of the loop, and said once.
    const std::string attempt = "Cannot bind socket to 127.0.0.1/" + std::to_string(port);
    const size_t before = Count(gateway.Output(), attempt);
    const auto start = std::chrono::steady_clock::now();
    while (Count(gateway.Output(), attempt) < before + 2 &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const size_t attempts = Count(gateway.Output(), attempt) - before;
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(attempts, 2u) << gateway.Output();
    EXPECT_LE(static_cast<double>(attempts), seconds / 2 + 2) << seconds;
    EXPECT_EQ(Count(gateway.Output(), cannot), 1u) << gateway.Output();
    ::close(taken);
    EXPECT_TRUE(gateway.WaitFor("Master link server listens on 127.0.0.1/" + std::to_string(port), kCap))
        << gateway.Output();
    LinkEnd slave;
    ASSERT_TRUE(slave.Connect(port));
    EXPECT_EQ(slave.Read(), "A000000000000000000");
    gateway.Signal(SIGINT);
    EXPECT_EQ(gateway.Wait(kCap), 0);
}

// This build's interconnect library is never initialised: a gateway configured for the
// shared-memory link stops at start-up.
TEST(TgwLink, ConfiguredSharedMemoryLinkStopsAtStartUp)
{
    struct Case
    {
        const char* name;
        char state;
        const char* sisci;
        const char* record;
    };
    const Case cases[] = {
        {"master", 'M', "<MASTER_SISCI>True</MASTER_SISCI>\n",
         "SISCI not initialized - Required for MasterSlave"},
        {"slave with a segment id", 'S',
         "<MASTER_SISCI SEGMENT_ID=\"4001\" ADAPTOR_NO=\"1\">True</MASTER_SISCI>\n",
         "SISCI not initialized - Required for MasterSlave"},
        {"invalid flag", 'M', "<MASTER_SISCI>yes</MASTER_SISCI>\n",
         "XML Tag <MASTER_SISCI> : 'Invalid value!' Value[yes]"},
    };
    for (const Case& c : cases)
    {
        const int port = LinkFreeLowPort();
        WorkDir dir(LinkXml(c.state, port, port) + c.sisci);
        Process gateway(dir, {"-t", "1", "-N", "-M"});
        EXPECT_EQ(gateway.Wait(kCap), 1) << c.name << gateway.Output();
        EXPECT_NE(gateway.Output().find(c.record), std::string::npos) << c.name << gateway.Output();
    }

    // Switched off, the same link starts over TCP.
    const int port = LinkFreeLowPort();
    WorkDir dir(LinkXml('M', port, port) + "<MASTER_SISCI>False</MASTER_SISCI>\n");
    Process gateway(dir, {"-t", "1", "-N", "-M"});
    EXPECT_TRUE(gateway.WaitFor("Master mode", kCap)) << gateway.Output();
    EXPECT_EQ(gateway.Output().find("SISCI not initialized"), std::string::npos) << gateway.Output();
}
