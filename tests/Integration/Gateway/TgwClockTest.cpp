// A master and its slave on one host under a manager that ends the old master when it grants
// another, as the README advises: steps of one gateway's wall clock (a library loaded into it
// shifts CLOCK_REALTIME, gettimeofday and time) and a slave stopped past its time-out never make
// a second master or a needless fail-over, and a slave stepped back still takes over in time.

#include "GatewayFakes.h"
#include "TgwProcess.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace tgw;
using gwfake::FailoverManager;

namespace tgwclock
{
constexpr int64_t kSecondNs = 1000000000ll;

std::vector<std::string> JournalLines(const std::filesystem::path& path)
{
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(path));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool WaitJournal(const std::filesystem::path& path, size_t count, int milliseconds = kCap)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (JournalLines(path).size() < count)
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool IsRequest(const FailoverManager::Message& message)
{
    return !message.mText.empty() && message.mText[0] == 'M';
}

const char* const kAsks = "asking the manager to become master";

// The pair A (master) and B (slave) of the README on one host, each with a file its wall-clock step
// is written into.
class TgwClockPair : public ::testing::Test
{
protected:
    // timeOut 0: the default link time-out (22 s).
    void Configure(const WorkDir& dir, char state, int timeOut)
    {
        WriteFile(
            dir.Path() / "TGW.xml",
            "<CONFIG>\n<INITTECHSTATE>" + std::string(1, state) +
                "</INITTECHSTATE>\n<MANAGER_HOST_LIST>127.0.0.1</MANAGER_HOST_LIST>\n<MANAGER_SERVICE_LIST>" +
                std::to_string(manager.Port()) + "</MANAGER_SERVICE_LIST>\n<MASTER_ADDR_SERVICE>127.0.0.1," +
                linkPort + "</MASTER_ADDR_SERVICE>\n" +
                (timeOut > 0 ? "<TIMEOUT_FOR_MASTERSLAVELINK>" + std::to_string(timeOut) +
                                   "</TIMEOUT_FOR_MASTERSLAVELINK>\n"
                             : std::string()) +
                "<FEED_SERVICE>" + std::to_string(feeder.Port()) + "</FEED_SERVICE>\n</CONFIG>\n");
        Step(dir, 0);
    }
    // Starts a gateway of the pair with the library that steps its wall clock.
    static std::unique_ptr<Process> Start(const WorkDir& dir)
    {
        const char* const asanOptions = std::getenv("ASAN_OPTIONS");
        return std::make_unique<Process>(
            dir, std::vector<std::string>{"-t", "1", "-M"},
            std::vector<std::string>{
                std::string("LD_PRELOAD=") + WALL_CLOCK_STEP_PATH,
                "TGW_WALL_CLOCK_STEP_FILE=" + (dir.Path() / "wall-clock-step").string(),
                // A sanitized build's runtime accepts the library loaded before it.
                "ASAN_OPTIONS=" + (asanOptions ? std::string(asanOptions) + ":" : std::string()) +
                    "verify_asan_link_order=0"});
    }
    // Sets the gateway's wall clock to the real one plus the step.
    static void Step(const WorkDir& dir, int64_t stepNs)
    {
        const std::filesystem::path file = dir.Path() / "wall-clock-step";
        if (!std::filesystem::exists(file))
            WriteFile(file, std::string(sizeof stepNs, '\0'));
        const int fd = ::open(file.c_str(), O_WRONLY);
        ASSERT_EQ(::pwrite(fd, &stepNs, sizeof stepNs, 0), static_cast<ssize_t>(sizeof stepNs));
        ::close(fd);
    }
    // Starts A as master and B as its slave, and feeds both the first 10 messages.
    void StartPair(int timeOut)
    {
        Configure(dirA, 'M', timeOut);
        Configure(dirB, 'S', timeOut);
        a = Start(dirA);
        ASSERT_TRUE(feeder.Accept()) << a->Output();
        b = Start(dirB);
        ASSERT_TRUE(b->WaitFor("Slave request=0 (Master MinSeq=0 Offset=0 Slave=", kCap)) << b->Output();
        Feed(10);
        ASSERT_TRUE(WaitJournal(journalA, 10)) << a->Output();
        ASSERT_TRUE(WaitJournal(journalB, 10)) << b->Output();
        connectionA = manager.LogonOf('M');
        connectionB = manager.LogonOf('S');
        ASSERT_GE(connectionA, 0);
        ASSERT_GE(connectionB, 0);
    }
    void MasterSteppedBack(int timeOut, int64_t stepSeconds);
    void SlaveSteppedBack(int64_t stepSeconds);
    void Feed(size_t upTo)
    {
        while (sent < upTo)
        {
            char text[16];
            std::snprintf(text, sizeof text, "N%06zu", ++sent);
            feeder.Send(text);
        }
    }
    // One master throughout: nobody asked, A still runs and both journal what comes next alike.
    void ExpectOneMaster(size_t upTo)
    {
        EXPECT_EQ(manager.WaitFor(IsRequest, 0), -1);
        EXPECT_EQ(a->Wait(0), -1) << a->Output();
        EXPECT_EQ(b->Output().find(kAsks), std::string::npos) << b->Output();
        Feed(upTo);
        ASSERT_TRUE(WaitJournal(journalA, upTo)) << a->Output();
        ASSERT_TRUE(WaitJournal(journalB, upTo)) << b->Output();
        EXPECT_EQ(JournalLines(journalB), JournalLines(journalA));
        a->Signal(SIGINT);
        b->Signal(SIGINT);
        EXPECT_EQ(a->Wait(kCap), 0) << a->Output();
        EXPECT_EQ(b->Wait(kCap), 0) << b->Output();
    }

    FailoverManager manager;
    Feeder feeder;
    const std::string linkPort = [this]
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int port = BindBelowEphemeral(fd);
        ::close(fd);
        return std::to_string(port);
    }();
    WorkDir dirA;
    WorkDir dirB;
    const std::filesystem::path journalA = dirA.Path() / "TGW.journal";
    const std::filesystem::path journalB = dirB.Path() / "TGW.journal";
    std::unique_ptr<Process> a;
    std::unique_ptr<Process> b;
    int connectionA = -1;
    int connectionB = -1;
    size_t sent = 0;
};

} // namespace tgwclock

using tgwclock::TgwClockPair;

// The master's wall clock stepped back while the link is idle: its heartbeats go on, to its slave
// and to the manager, so the slave never takes it for silent and nobody asks to take over. With
// the shortest time-out (6 s) and steps of 10 s and an hour, and with the default (22 s) and 30 s.
void tgwclock::TgwClockPair::MasterSteppedBack(int timeOut, int64_t stepSeconds)
{
    ASSERT_NO_FATAL_FAILURE(StartPair(timeOut));
    Step(dirA, -stepSeconds * tgwclock::kSecondNs);
    // Heartbeats of A to the manager, one every 2 s, for longer than the slave's time-out.
    size_t from = manager.Received().size();
    const int connection = connectionA;
    const auto heartbeatOfA = [connection](const FailoverManager::Message& message)
    { return message.mConnection == connection && !message.mText.empty() && message.mText[0] == 'H'; };
    for (int beat = 0; beat < (timeOut > 0 ? timeOut : 22) / 2 + 4; ++beat)
    {
        const int at = manager.WaitFor(heartbeatOfA, 15000, from);
        ASSERT_GE(at, 0) << "heartbeat " << beat << " after the step\n" << a->Output();
        from = static_cast<size_t>(at) + 1;
    }
    ExpectOneMaster(20);
}

TEST_F(TgwClockPair, MasterSteppedBack10sWhileIdleKeepsItsHeartbeats)
{
    MasterSteppedBack(kLinkTimeOut, 10);
}

TEST_F(TgwClockPair, MasterSteppedBackAnHourWhileIdleKeepsItsHeartbeats)
{
    MasterSteppedBack(kLinkTimeOut, 3600);
}

TEST_F(TgwClockPair, MasterSteppedBack30sWithTheDefaultTimeOutKeepsItsHeartbeats)
{
    MasterSteppedBack(0, 30);
}

// The slave's wall clock stepped back before its master dies: it asks to take over about its
// time-out after the master's end, not the time-out plus the step (30 s, or an hour).
void tgwclock::TgwClockPair::SlaveSteppedBack(int64_t stepSeconds)
{
    ASSERT_NO_FATAL_FAILURE(StartPair(kLinkTimeOut));
    Step(dirB, -stepSeconds * tgwclock::kSecondNs);
    // B runs on its stepped clock: it takes in a message after the step.
    Feed(11);
    ASSERT_TRUE(tgwclock::WaitJournal(journalB, 11)) << b->Output();

    a->Signal(SIGKILL);
    a->Wait(kCap);
    const auto killed = std::chrono::steady_clock::now();
    const int connection = connectionB;
    const int request =
        manager.WaitFor([connection](const FailoverManager::Message& message)
                        { return message.mConnection == connection && tgwclock::IsRequest(message); },
                        40000);
    const auto took = std::chrono::steady_clock::now() - killed;
    ASSERT_GE(request, 0) << b->Output();
    // About the time-out (6 s), with room for a loaded machine; the step would add 30 s or more.
    EXPECT_LT(took, std::chrono::seconds(kLinkTimeOut + 12)) << b->Output();
    ASSERT_TRUE(b->WaitFor("Change To Master Authorized by Manager server")) << b->Output();
    ASSERT_TRUE(feeder.Accept()) << b->Output();
    Feed(20);
    ASSERT_TRUE(tgwclock::WaitJournal(journalB, 20)) << b->Output();
    b->Signal(SIGINT);
    EXPECT_EQ(b->Wait(kCap), 0) << b->Output();
}

TEST_F(TgwClockPair, SlaveSteppedBack30sAsksWithinItsTimeOut)
{
    SlaveSteppedBack(30);
}

TEST_F(TgwClockPair, SlaveSteppedBackAnHourAsksWithinItsTimeOut)
{
    SlaveSteppedBack(3600);
}

// A slave stopped for longer than its time-out while its master runs reads, once continued, what
// its master sent meanwhile before it decides: it does not ask, the manager ends nobody, and the
// pair goes on with one master.
TEST_F(TgwClockPair, SlaveStoppedPastItsTimeOutReadsItsLinkFirst)
{
    ASSERT_NO_FATAL_FAILURE(StartPair(kLinkTimeOut));
    b->Signal(SIGSTOP);
    std::this_thread::sleep_for(std::chrono::seconds(kLinkTimeOut + 4));
    Feed(20);
    ASSERT_TRUE(tgwclock::WaitJournal(journalA, 20)) << a->Output();
    b->Signal(SIGCONT);
    // B catches up with what A sent while it was stopped.
    ASSERT_TRUE(tgwclock::WaitJournal(journalB, 20)) << b->Output();
    EXPECT_TRUE(b->WaitFor("This slave did not run for ")) << b->Output();
    // A request would have gone out at once: none came.
    EXPECT_EQ(manager.WaitFor(tgwclock::IsRequest, 2000), -1) << b->Output();
    ExpectOneMaster(30);
}

// The host of both paused past the time-out (both stopped), the slave continued first: the time it
// was stopped is no silence of its master, which it hears again once that runs too. No request.
// A time-out of 10 s leaves a loaded machine room for the moments both need to run again.
TEST_F(TgwClockPair, PairStoppedTogetherPastTheTimeOutKeepsItsMaster)
{
    constexpr int kTimeOut = 10;
    ASSERT_NO_FATAL_FAILURE(StartPair(kTimeOut));
    a->Signal(SIGSTOP);
    b->Signal(SIGSTOP);
    std::this_thread::sleep_for(std::chrono::seconds(kTimeOut + 4));
    b->Signal(SIGCONT);
    ASSERT_TRUE(b->WaitFor("This slave did not run for ")) << b->Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    a->Signal(SIGCONT);
    Feed(20);
    ASSERT_TRUE(tgwclock::WaitJournal(journalB, 20)) << b->Output();
    EXPECT_EQ(manager.WaitFor(tgwclock::IsRequest, 2000), -1) << b->Output();
    ExpectOneMaster(30);
}
