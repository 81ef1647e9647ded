// Fail-over of the master/slave link on 127.0.0.1: a master A and its slave B under a fake
// manager; A is killed in the middle of a feed, B asks to become master, takes over the feed
// and serves a new slave C. Run with each kind of replication queue.

#include "GatewayFakes.h"
#include "TgwProcess.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace tgw;
using gwfake::FakeManager;
using gwfake::FakeWatcher;

namespace
{
// A free port below the ephemeral range (bound and released).
int FreeLowPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int port = BindBelowEphemeral(fd);
    ::close(fd);
    return port;
}

std::vector<std::string> Lines(const std::filesystem::path& path)
{
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(path));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Waits until the file holds at least count lines.
bool WaitLines(const std::filesystem::path& path, size_t count, int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (Lines(path).size() < count)
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string Numbered(size_t n)
{
    char text[16];
    std::snprintf(text, sizeof text, "N%06zu", n);
    return text;
}

auto Type(char type)
{
    return [type](const std::string& message) { return !message.empty() && message[0] == type; };
}

struct Node
{
    // listenPort: the node's own link server; masterPort: the link server it follows as a slave.
    Node(char state, int managerPort, int feedPort, int listenPort, int masterPort, bool swap,
         int watcherPort = 0)
    {
        std::string xml = "<MANAGER_HOST_LIST>127.0.0.1</MANAGER_HOST_LIST>\n<MANAGER_SERVICE_LIST>" +
                          std::to_string(managerPort) + "</MANAGER_SERVICE_LIST>\n<INITTECHSTATE>" +
                          std::string(1, state) + "</INITTECHSTATE>\n<MASTER_ADDR_SERVICE SERVICE=\"" +
                          std::to_string(listenPort) + "\" CLIENT_ADDRESS_LIST=\"127.0.0.1;" +
                          std::to_string(masterPort) + "\"";
        if (swap)
            xml += " SWAP_FILE_NAME=\"" + (dir.Path() / "queue").string() + "\"";
        xml += ">127.0.0.1," + std::to_string(masterPort) +
               "</MASTER_ADDR_SERVICE>\n<TIMEOUT_FOR_MASTERSLAVELINK>" + std::to_string(kLinkTimeOut) +
               "</TIMEOUT_FOR_MASTERSLAVELINK>\n<TGW_CONFIRM>True</TGW_CONFIRM>\n<FEED_SERVICE>" +
               std::to_string(feedPort) + "</FEED_SERVICE>\n";
        if (watcherPort != 0)
            xml += "<WATCHER_ADDRESS>127.0.0.1</WATCHER_ADDRESS>\n<WATCHER_SERVICE>" +
                   std::to_string(watcherPort) +
                   "</WATCHER_SERVICE>\n<VIRTUAL_ADDRESS_LIST>10.0.0.1</VIRTUAL_ADDRESS_LIST>\n"
                   "<VIRTUAL_SERVICE_LIST>80</VIRTUAL_SERVICE_LIST>\n";
        WriteFile(dir.Path() / "TGW.xml", "<CONFIG>\n" + xml + "</CONFIG>\n");
        process = std::make_unique<Process>(dir, std::vector<std::string>{"-t", "1", "-M"});
    }
    std::filesystem::path Journal() const { return dir.Path() / "TGW.journal"; }

    WorkDir dir;
    std::unique_ptr<Process> process;
};

void RunFailover(bool swap)
{
    constexpr size_t kFirstBatch = 300;
    constexpr size_t kSecondBatch = 300;
    constexpr size_t kTotal = 900;
    FakeManager manager;
    FakeWatcher watcher;
    Feeder feeder;
    const int portA = FreeLowPort();
    const int portB = FreeLowPort();
    const int portC = FreeLowPort();

    Node a('M', manager.Port(), feeder.Port(), portA, portA, swap);
    ASSERT_TRUE(feeder.Accept()) << a.process->Output();
    Node b('S', manager.Port(), feeder.Port(), portB, portA, swap, watcher.Port());
    ASSERT_TRUE(b.process->WaitFor("Slave request=0 (Master MinSeq=0 Offset=0 Slave=", kCap))
        << b.process->Output();

    size_t sent = 0;
    while (sent < kFirstBatch)
        feeder.Send(Numbered(++sent));
    ASSERT_TRUE(WaitLines(a.Journal(), kFirstBatch, kCap)) << a.process->Output();
    ASSERT_TRUE(WaitLines(b.Journal(), kFirstBatch, kCap)) << b.process->Output();
    EXPECT_EQ(Lines(b.Journal()), Lines(a.Journal()));

    // Killed in the middle of the second batch; nobody asked to become master so far.
    while (sent < kFirstBatch + kSecondBatch / 2)
        feeder.Send(Numbered(++sent));
    ASSERT_TRUE(WaitLines(a.Journal(), kFirstBatch + 10, kCap));
    a.process->Signal(SIGKILL);
    a.process->Wait(kCap);
    EXPECT_EQ(manager.WaitFor(Type('M'), 0), -1);

    // B asks the manager, is granted, becomes master and takes over the feed.
    ASSERT_GE(manager.WaitFor(Type('M'), kCap), 0) << b.process->Output();
    ASSERT_TRUE(feeder.Accept()) << b.process->Output();
    const std::vector<std::string> held = Lines(b.Journal());
    const std::vector<std::string> master = Lines(a.Journal());
    ASSERT_GE(held.size(), kFirstBatch);
    ASSERT_GE(master.size(), held.size());
    EXPECT_TRUE(std::equal(held.begin(), held.end(), master.begin()));
    for (sent = held.size(); sent < kTotal;)
        feeder.Send(Numbered(++sent));
    ASSERT_TRUE(WaitLines(b.Journal(), kTotal, kCap)) << b.process->Output();
    const std::vector<std::string> journal = Lines(b.Journal());
    ASSERT_EQ(journal.size(), kTotal);
    for (size_t i = 0; i < kTotal; ++i)
        ASSERT_EQ(journal[i], Numbered(i + 1)) << "line " << i;
    EXPECT_GE(watcher.WaitFor([](const std::string& m) { return m.compare(0, 2, "AN") == 0; }, kCap), 0);

    // C follows B from an empty queue and ends with the same journal.
    Node c('S', manager.Port(), feeder.Port(), portC, portB, swap);
    ASSERT_TRUE(WaitLines(c.Journal(), kTotal, kCap)) << c.process->Output();
    EXPECT_EQ(ReadFile(c.Journal()), ReadFile(b.Journal()));

    c.process->Signal(SIGINT);
    b.process->Signal(SIGINT);
    EXPECT_EQ(c.process->Wait(kCap), 0);
    EXPECT_EQ(b.process->Wait(kCap), 0);
    if (swap)
    {
        // The swap files go with the queue.
        for (const auto& item : std::filesystem::directory_iterator(b.dir.Path()))
            EXPECT_EQ(item.path().filename().string().find(".msd."), std::string::npos) << item.path();
    }
}
} // namespace

// The README's settings for a master A and a slave B on one host, both naming one link port, with
// a manager that grants every request and a feed numbered from 1.
class TgwOneHostPair : public ::testing::Test
{
protected:
    TgwOneHostPair()
    {
        configure(dirA, 'M');
        configure(dirB, 'S');
    }
    // Without the manager, a gateway is run with -N (no manager required).
    void configure(const WorkDir& dir, char state, bool withManager = true, bool withFeed = true)
    {
        WriteFile(dir.Path() / "TGW.xml",
                  "<CONFIG>\n<INITTECHSTATE>" + std::string(1, state) + "</INITTECHSTATE>\n" +
                      (withManager
                           ? "<MANAGER_HOST_LIST>127.0.0.1</MANAGER_HOST_LIST>\n<MANAGER_SERVICE_LIST>" +
                                 std::to_string(manager.Port()) + "</MANAGER_SERVICE_LIST>\n"
                           : std::string()) +
                      "<MASTER_ADDR_SERVICE>127.0.0.1," + linkPort +
                      "</MASTER_ADDR_SERVICE>\n<TIMEOUT_FOR_MASTERSLAVELINK>" + std::to_string(kLinkTimeOut) +
                      "</TIMEOUT_FOR_MASTERSLAVELINK>\n" +
                      (withFeed ? "<FEED_SERVICE>" + std::to_string(feeder.Port()) + "</FEED_SERVICE>\n"
                                : std::string()) +
                      "</CONFIG>\n");
    }
    // Sends the numbered messages after the last one sent, up to upTo.
    void feed(size_t upTo)
    {
        while (sent < upTo)
            feeder.Send(Numbered(++sent));
    }

    FakeManager manager;
    Feeder feeder;
    const std::string linkPort = std::to_string(FreeLowPort());
    size_t sent = 0;
    WorkDir dirA;
    WorkDir dirB;
    const std::filesystem::path journalA = dirA.Path() / "TGW.journal";
    const std::filesystem::path journalB = dirB.Path() / "TGW.journal";
};

// The README's settings on one host: both gateways name the same link port, on which only the
// master listens. The slave takes the port over when its master dies; the old master, restarted
// as slave, follows it; a second fail-over hands the role back. Nothing is lost on the way.
TEST_F(TgwOneHostPair, SameLinkPortOnOneHostFailsOverAndBack)
{
    auto a = std::make_unique<Process>(dirA, std::vector<std::string>{"-t", "1", "-M"});
    ASSERT_TRUE(feeder.Accept()) << a->Output();
    Process b(dirB, {"-t", "1", "-M"});
    ASSERT_TRUE(b.WaitFor("Slave request=0 (Master MinSeq=0 Offset=0 Slave=", kCap)) << b.Output();
    feed(100);
    ASSERT_TRUE(WaitLines(journalA, 100, kCap)) << a->Output();
    ASSERT_TRUE(WaitLines(journalB, 100, kCap)) << b.Output();

    // A dies: B asks, is granted, listens on the same link port and takes the feed over.
    a->Signal(SIGKILL);
    a->Wait(kCap);
    ASSERT_GE(manager.WaitFor(Type('M'), kCap), 0) << b.Output();
    ASSERT_TRUE(feeder.Accept()) << b.Output();
    EXPECT_TRUE(b.WaitFor("Start server on service 127.0.0.1/" + linkPort + "/tcp", kCap)) << b.Output();
    feed(150);
    ASSERT_TRUE(WaitLines(journalB, 150, kCap)) << b.Output();

    // A comes back as slave: it replays its own log and catches up from B.
    configure(dirA, 'S');
    a = std::make_unique<Process>(dirA, std::vector<std::string>{"-t", "1", "-M"});
    ASSERT_TRUE(WaitLines(journalA, 150, kCap)) << a->Output();
    const size_t requests = manager.Received().size();

    // B ends: A takes the role back and the feed with it.
    b.Signal(SIGTERM);
    EXPECT_EQ(b.Wait(kCap), 0) << b.Output();
    ASSERT_GE(manager.WaitFor(Type('M'), 30000, requests), 0) << a->Output();
    ASSERT_TRUE(feeder.Accept()) << a->Output();
    feed(200);
    ASSERT_TRUE(WaitLines(journalA, 200, kCap)) << a->Output();
    const std::vector<std::string> journal = Lines(journalA);
    ASSERT_EQ(journal.size(), 200u);
    for (size_t i = 0; i < journal.size(); ++i)
        ASSERT_EQ(journal[i], Numbered(i + 1)) << "line " << i;
    EXPECT_EQ(Lines(journalB), std::vector<std::string>(journal.begin(), journal.begin() + 150));
    a->Signal(SIGINT);
    EXPECT_EQ(a->Wait(30000), 0);
}

// A master that dies holding entries its slave never received, restarted as slave of the new
// master, never goes on from its own log: it compares its last entries with the master's and ends
// with status 1 and what to do, whether the new master holds fewer entries than it (heard through
// the master's HeartBeat) or different ones. With its log moved aside it takes the stream whole.
TEST_F(TgwOneHostPair, RestartedMasterAheadOfItsSlaveIsRefused)
{
    auto a = std::make_unique<Process>(dirA, std::vector<std::string>{"-t", "1", "-M"});
    ASSERT_TRUE(feeder.Accept()) << a->Output();
    auto b = std::make_unique<Process>(dirB, std::vector<std::string>{"-t", "1", "-M"});
    ASSERT_TRUE(b->WaitFor("Slave request=0 (Master MinSeq=0 Offset=0 Slave=", kCap)) << b->Output();
    feed(150);
    ASSERT_TRUE(WaitLines(journalB, 150, kCap)) << b->Output();

    // B dies, A logs 30 entries more and dies too; B comes back as master, first without a feed.
    b->Signal(SIGKILL);
    b->Wait(kCap);
    feed(180);
    ASSERT_TRUE(WaitLines(journalA, 180, kCap)) << a->Output();
    a->Signal(SIGKILL);
    a->Wait(kCap);
    configure(dirB, 'M', true, false);
    b = std::make_unique<Process>(dirB, std::vector<std::string>{"-t", "1", "-M"});
    ASSERT_TRUE(WaitLines(journalB, 150, kCap)) << b->Output();
    const std::string refusal = "This gateway's event log is not a prefix of its master's";
    const std::string what =
        "Move this gateway's event log files (TGW.log*) aside and start it again as slave";

    // A restarted as slave: B holds fewer entries than A (A's feed connection and 180 messages).
    configure(dirA, 'S');
    a = std::make_unique<Process>(dirA, std::vector<std::string>{"-t", "1", "-M"});
    EXPECT_EQ(a->Wait(kCap), 1) << a->Output();
    EXPECT_NE(a->Output().find(refusal + " (its master holds 151 entries, this gateway's log 181)"),
              std::string::npos)
        << a->Output();
    EXPECT_NE(a->Output().find(what), std::string::npos);

    // B goes on with the feed: now A's entries after B's 151 differ from B's.
    b->Signal(SIGINT);
    EXPECT_EQ(b->Wait(kCap), 0);
    configure(dirB, 'M');
    b = std::make_unique<Process>(dirB, std::vector<std::string>{"-t", "1", "-M"});
    ASSERT_TRUE(feeder.Accept()) << b->Output();
    for (size_t line = 151; line <= 200; ++line)
        feeder.Send("B" + Numbered(line));
    ASSERT_TRUE(WaitLines(journalB, 200, kCap)) << b->Output();
    a = std::make_unique<Process>(dirA, std::vector<std::string>{"-t", "1", "-M"});
    EXPECT_EQ(a->Wait(kCap), 1) << a->Output();
    EXPECT_NE(a->Output().find(refusal + " (its entry 152 is not the master's entry 152)"), std::string::npos)
        << a->Output();
    EXPECT_NE(a->Output().find(what), std::string::npos);
    EXPECT_EQ(Lines(journalB).size(), 200u);

    // With its event log moved aside, A follows B from the start and holds B's journal.
    size_t moved = 0;
    for (const auto& item : std::filesystem::directory_iterator(dirA.Path()))
    {
        const std::string name = item.path().filename().string();
        if (name.rfind("TGW.log", 0) == 0)
        {
            std::filesystem::rename(item.path(), dirA.Path() / ("aside." + name));
            ++moved;
        }
    }
    ASSERT_GT(moved, 0u);
    a = std::make_unique<Process>(dirA, std::vector<std::string>{"-t", "1", "-M"});
    ASSERT_TRUE(WaitLines(journalA, 200, kCap)) << a->Output();
    EXPECT_EQ(ReadFile(journalA), ReadFile(journalB));
    a->Signal(SIGINT);
    b->Signal(SIGINT);
    EXPECT_EQ(a->Wait(kCap), 0);
    EXPECT_EQ(b->Wait(kCap), 0);
}

// The rejoin check measures its silence on the monotonic clock: the wall clock of the restarted
// master, stepped back an hour while it compares its entries, does not keep it from being refused.
TEST_F(TgwOneHostPair, RejoinCheckIgnoresAStepOfTheWallClock)
{
    auto a = std::make_unique<Process>(dirA, std::vector<std::string>{"-t", "1", "-M"});
    ASSERT_TRUE(feeder.Accept()) << a->Output();
    auto b = std::make_unique<Process>(dirB, std::vector<std::string>{"-t", "1", "-M"});
    ASSERT_TRUE(b->WaitFor("Slave request=0 (Master MinSeq=0 Offset=0 Slave=", kCap)) << b->Output();
    feed(50);
    ASSERT_TRUE(WaitLines(journalB, 50, kCap)) << b->Output();
    b->Signal(SIGKILL);
    b->Wait(kCap);
    feed(80);
    ASSERT_TRUE(WaitLines(journalA, 80, kCap)) << a->Output();
    a->Signal(SIGKILL);
    a->Wait(kCap);
    configure(dirB, 'M', true, false);
    b = std::make_unique<Process>(dirB, std::vector<std::string>{"-t", "1", "-M"});
    ASSERT_TRUE(b->WaitFor("Master mode", kCap)) << b->Output();

    const std::filesystem::path stepFile = dirA.Path() / "wall-clock-step";
    int64_t step = 0;
    WriteFile(stepFile, std::string(reinterpret_cast<const char*>(&step), sizeof step));
    const char* const asanOptions = std::getenv("ASAN_OPTIONS");
    configure(dirA, 'S');
    a = std::make_unique<Process>(
        dirA, std::vector<std::string>{"-t", "1", "-M"},
        std::vector<std::string>{
            std::string("LD_PRELOAD=") + WALL_CLOCK_STEP_PATH,
            "TGW_WALL_CLOCK_STEP_FILE=" + stepFile.string(),
            // A sanitized build's runtime accepts the library loaded before it.
            "ASAN_OPTIONS=" + (asanOptions ? std::string(asanOptions) + ":" : std::string()) +
                "verify_asan_link_order=0"});
    ASSERT_TRUE(a->WaitFor("Slave compares its entries", kCap)) << a->Output();
    step = -3600ll * 1000000000ll;
    const int fd = ::open(stepFile.c_str(), O_WRONLY);
    ASSERT_EQ(::pwrite(fd, &step, sizeof step, 0), static_cast<ssize_t>(sizeof step));
    ::close(fd);
    EXPECT_EQ(a->Wait(kCap), 1) << a->Output();
    EXPECT_NE(
        a->Output().find("This gateway's event log is not a prefix of its master's (its master holds 51 "
                         "entries, this gateway's log 81)"),
        std::string::npos)
        << a->Output();
    b->Signal(SIGINT);
    EXPECT_EQ(b->Wait(kCap), 0);
}

// A restarted master whose log lies more entries beyond the new master's end than the slave
// compares asks for a position its master does not hold: the master's answer (error 3) is the
// refusal with what to do, on standard error, and it comes at once.
TEST_F(TgwOneHostPair, RestartedMasterFarAheadOfItsSlaveIsRefusedWithWhatToDo)
{
    auto a = std::make_unique<Process>(dirA, std::vector<std::string>{"-t", "1", "-M"});
    ASSERT_TRUE(feeder.Accept()) << a->Output();
    auto b = std::make_unique<Process>(dirB, std::vector<std::string>{"-t", "1", "-M"});
    ASSERT_TRUE(b->WaitFor("Slave request=0 (Master MinSeq=0 Offset=0 Slave=", kCap)) << b->Output();
    feed(50);
    ASSERT_TRUE(WaitLines(journalB, 50, kCap)) << b->Output();
    b->Signal(SIGKILL);
    b->Wait(kCap);
    feed(300);
    ASSERT_TRUE(WaitLines(journalA, 300, kCap)) << a->Output();
    a->Signal(SIGKILL);
    a->Wait(kCap);
    configure(dirB, 'M', true, false);
    b = std::make_unique<Process>(dirB, std::vector<std::string>{"-t", "1", "-M"});
    ASSERT_TRUE(b->WaitFor("Master mode", kCap)) << b->Output();

    // A holds its feed's connection and 300 messages, B 51 entries: A asks from 201.
    configure(dirA, 'S');
    const auto start = std::chrono::steady_clock::now();
    a = std::make_unique<Process>(dirA, std::vector<std::string>{"-t", "1", "-M"}, std::vector<std::string>{},
                                  true);
    EXPECT_EQ(a->Wait(kCap), 1) << a->Output();
    const auto took = std::chrono::steady_clock::now() - start;
    const std::string errors = a->ErrorOutput();
    EXPECT_NE(errors.find("This gateway's event log is not a prefix of its master's (its master holds fewer "
                          "than 201 entries, this gateway's log 301)"),
              std::string::npos)
        << errors << a->Output();
    EXPECT_NE(errors.find("Move this gateway's event log files (TGW.log*) aside and start it again as slave: "
                          "it then takes the master's stream whole"),
              std::string::npos)
        << errors;
    EXPECT_EQ(a->Output().find("Exiting after reception of error message"), std::string::npos) << a->Output();
    // No silence is awaited: the answer ends it (a wide bound for a loaded machine).
    EXPECT_LT(took, std::chrono::seconds(20));
    b->Signal(SIGINT);
    EXPECT_EQ(b->Wait(kCap), 0);
}

// A master paused past its slave's time-out and continued before the manager's late Accept
// comes: the slave, hearing its master again, withdraws its request, records and ignores the
// Accept and stays slave; the master goes on serving it. One master.
TEST_F(TgwOneHostPair, LateAcceptAfterThePausedMasterIsHeardAgainLeavesOneMaster)
{
    configure(dirA, 'M', false);
    // Late enough that the continued master is heard first on a loaded machine as well.
    manager.SetMasterAnswerDelay(15000);
    Process a(dirA, {"-t", "1", "-N", "-M"});
    ASSERT_TRUE(feeder.Accept()) << a.Output();
    Process b(dirB, {"-t", "1", "-M"});
    ASSERT_TRUE(b.WaitFor("Slave request=0 (Master MinSeq=0 Offset=0 Slave=", kCap)) << b.Output();
    feed(50);
    ASSERT_TRUE(WaitLines(journalB, 50, kCap)) << b.Output();

    // A is stopped: B asks the manager; A takes in more of the feed while stopped.
    a.Signal(SIGSTOP);
    ASSERT_GE(manager.WaitFor(Type('M'), kCap), 0) << b.Output();
    feed(60);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    a.Signal(SIGCONT);
    ASSERT_TRUE(
        b.WaitFor("The master is heard again: this slave withdraws its request to become master", kCap))
        << b.Output();
    ASSERT_TRUE(b.WaitFor("Answer 'A' of the manager to a request to become master ignored: this slave "
                          "heard its master again after asking, and stays slave",
                          kCap))
        << b.Output();

    // A still serves B: both journal the same feed.
    feed(80);
    ASSERT_TRUE(WaitLines(journalB, 80, kCap)) << b.Output();
    ASSERT_TRUE(WaitLines(journalA, 80, kCap)) << a.Output();
    EXPECT_EQ(Lines(journalB), Lines(journalA));
    const std::string output = b.Output();
    EXPECT_EQ(output.find("Change To Master Authorized by Manager server"), std::string::npos) << output;
    EXPECT_EQ(output.find("Master link server cannot listen"), std::string::npos) << output;
    a.Signal(SIGINT);
    b.Signal(SIGINT);
    EXPECT_EQ(a.Wait(kCap), 0) << a.Output();
    EXPECT_EQ(b.Wait(kCap), 0) << b.Output();
}

// A manager's Accept that the linked slave never asked for leaves it slave: one master only.
TEST(TgwFailover, UnaskedAcceptLeavesTheSlaveSlave)
{
    FakeManager manager;
    Feeder feeder;
    const std::string linkPort = std::to_string(FreeLowPort());
    const std::string link = "<MASTER_ADDR_SERVICE>127.0.0.1," + linkPort +
                             "</MASTER_ADDR_SERVICE>\n<TIMEOUT_FOR_MASTERSLAVELINK>" +
                             std::to_string(kLinkTimeOut) + "</TIMEOUT_FOR_MASTERSLAVELINK>\n<FEED_SERVICE>" +
                             std::to_string(feeder.Port()) + "</FEED_SERVICE>\n";
    WorkDir dirA("<INITTECHSTATE>M</INITTECHSTATE>\n" + link);
    WorkDir dirB("<INITTECHSTATE>S</INITTECHSTATE>\n<MANAGER_HOST_LIST>127.0.0.1</MANAGER_HOST_LIST>\n"
                 "<MANAGER_SERVICE_LIST>" +
                 std::to_string(manager.Port()) + "</MANAGER_SERVICE_LIST>\n" + link);
    Process a(dirA, {"-t", "1", "-M", "-N"});
    ASSERT_TRUE(feeder.Accept()) << a.Output();
    Process b(dirB, {"-t", "1", "-M"});
    ASSERT_TRUE(b.WaitFor("Slave request=0 (Master MinSeq=0 Offset=0 Slave=", kCap)) << b.Output();
    ASSERT_GE(manager.WaitFor(Type('L'), kCap), 0) << b.Output();
    manager.Send(FakeManager::Header('m', "TGW") + "A");
    ASSERT_TRUE(b.WaitFor("Answer 'A' of the manager to a request to become master ignored: this slave has "
                          "not asked to become master",
                          kCap))
        << b.Output();
    feeder.Send("after");
    ASSERT_TRUE(WaitLines(dirB.Path() / "TGW.journal", 1, kCap)) << b.Output();
    EXPECT_EQ(b.Output().find("Change To Master Authorized by Manager server"), std::string::npos)
        << b.Output();
    EXPECT_EQ(manager.WaitFor(Type('M'), 0), -1);
    a.Signal(SIGINT);
    b.Signal(SIGINT);
    EXPECT_EQ(a.Wait(kCap), 0);
    EXPECT_EQ(b.Wait(kCap), 0);
}

TEST(TgwFailover, RingQueue)
{
    RunFailover(false);
}

TEST(TgwFailover, SwapQueue)
{
    RunFailover(true);
}
