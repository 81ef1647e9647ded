// The test gateway against a fake manager: logon, heartbeats, answers, states and notices.

#include "GatewayFakes.h"
#include "TgwProcess.h"

#include <gtest/gtest.h>

using namespace tgw;
using gwfake::FakeManager;

namespace
{
// The port is the one the fake manager listens on. The text in more must be whole elements,
// because it is appended as it stands and WorkDir wraps everything in CONFIG.
std::string ManagerXml(int port, const std::string& more = "")
{
    return "<MANAGER_HOST_LIST>127.0.0.1</MANAGER_HOST_LIST>\n<MANAGER_SERVICE_LIST>" + std::to_string(port) +
           "</MANAGER_SERVICE_LIST>\n" + more;
}

// A message's first byte is its type. The type is captured by value, so the returned predicate
// stays valid after this call.
auto ManagerType(char type)
{
    return [type](const std::string& message) { return !message.empty() && message[0] == type; };
}

std::string EventLogOf(const WorkDir& dir)
{
    // The name is matched by its start only, so a suffix after TGW.log is accepted. Directory
    // order is unspecified: with several matches, any one may be returned, and with none the
    // result is empty.
    for (const auto& item : std::filesystem::directory_iterator(dir.Path()))
    {
        if (item.path().filename().string().rfind("TGW.log", 0) == 0)
            return ReadFile(item.path());
    }
    return "";
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}
} // namespace

TEST(TgwManager, LogonHeartbeatsTimeOutAndNotices)
{
    FakeManager manager('A', false);
    WorkDir dir(ManagerXml(manager.Port(), "<TGW_FAILOVER>True</TGW_FAILOVER>\n"));
    // Declared last, so destroyed first: the child is gone before its directory is removed and
    // before the fake manager stops.
    Process gateway(dir, {"-t", "1"});
    // WaitFor gives the index of the matching message in Received(), negative when none came.
    // Comparing indexes below therefore checks the order of arrival.
    const int logon = manager.WaitFor(ManagerType('L'));
    ASSERT_GE(logon, 0) << gateway.Output();
    const auto start = std::chrono::steady_clock::now();
    const std::string message = manager.Received()[static_cast<size_t>(logon)];
    // An assertion that stops the test, since the substr calls below rely on this length: the last
    // field starts at 202 + 40 = 242 and takes the remaining 10.
    ASSERT_EQ(message.size(), 252u);
    EXPECT_EQ(message.substr(1, 40), "TGW" + std::string(37, ' '));
    EXPECT_EQ(message[91], 'A');
    EXPECT_EQ(message.substr(202, 40), "TGW" + std::string(37, ' '));
    EXPECT_EQ(message.substr(242, 10), std::string(10, ' '));

    // The stored fail-over status, then the held notices, then heartbeats at 2 s and 4 s.
    const int failover = manager.WaitFor(ManagerType('F'), 3000, static_cast<size_t>(logon));
    ASSERT_GT(failover, logon);
    // The header is the type plus a 40-character id, so the body starts at offset 41.
    EXPECT_EQ(manager.Received()[static_cast<size_t>(failover)].substr(41), "E");
    const int first = manager.WaitFor(ManagerType('H'), 4000);
    ASSERT_GT(first, failover);
    // The clock started when the logon was seen, so the bounds leave slack on both sides of the 2
    // s heartbeat.
    EXPECT_GT(Seconds(start), 1.5);
    EXPECT_LT(Seconds(start), 3.5);
    EXPECT_EQ(manager.Received()[static_cast<size_t>(first)].size(), 41u);
    const int notice = manager.WaitFor(ManagerType('N'), 100);
    ASSERT_GT(notice, logon);
    EXPECT_EQ(manager.Received()[static_cast<size_t>(notice)].substr(0, 41), "N" + std::string(40, ' '));
    EXPECT_EQ(manager.WaitFor(ManagerType('N'), 0, 0), notice); // none before the logon answer
    // Searching from first + 1 skips the heartbeat already found.
    ASSERT_GT(manager.WaitFor(ManagerType('H'), 4000, static_cast<size_t>(first) + 1), first);
    EXPECT_GT(Seconds(start), 3.5);
    ASSERT_TRUE(gateway.WaitFor("HBAck TimeOut reached !", 4000)) << gateway.Output();
    // With no heartbeat answered, the link is given up after about three 2 s periods.
    EXPECT_GT(Seconds(start), 5.5);
    EXPECT_LT(Seconds(start), 8.0);
    // Disconnected, it connects and logs on again.
    EXPECT_GT(manager.WaitFor(ManagerType('L'), 6000, static_cast<size_t>(logon) + 1), logon);
    EXPECT_GE(manager.Connections(), 2);
    gateway.Signal(SIGINT);
    EXPECT_EQ(gateway.Wait(kCap), 0);
}

TEST(TgwManager, HeartbeatAnswersKeepTheLink)
{
    FakeManager manager('A', true);
    WorkDir dir(ManagerXml(manager.Port()));
    Process gateway(dir, {"-t", "1"});
    ASSERT_GE(manager.WaitFor(ManagerType('L')), 0) << gateway.Output();
    // Longer than the roughly 6 s after which an unanswered link is dropped, so a time-out would
    // have had time to show.
    std::this_thread::sleep_for(std::chrono::milliseconds(7000));
    EXPECT_EQ(gateway.Output().find("HBAck TimeOut reached !"), std::string::npos);
    EXPECT_EQ(manager.Connections(), 1);
    gateway.Signal(SIGINT);
    EXPECT_EQ(gateway.Wait(kCap), 0);
}

TEST(TgwManager, RefusedLogonEndsTheProcess)
{
    FakeManager manager('R');
    WorkDir dir(ManagerXml(manager.Port()));
    Process gateway(dir, {"-t", "1"});
    // Wait gives -1 for a process still running and 128 plus the signal number for a killed one,
    // so 1 means the gateway exited by itself.
    EXPECT_EQ(gateway.Wait(kCap), 1) << gateway.Output();
    EXPECT_NE(gateway.Output().find("Not authorized to Start by OrboMgr !"), std::string::npos);
}

TEST(TgwManager, AnswersStatesAndControls)
{
    FakeManager manager;
    const int port = FreePort();
    WorkDir dir(ManagerXml(manager.Port(), "<TGW_BUSINESS_STATES>True</TGW_BUSINESS_STATES>\n"
                                           "<KILL_APPLICATION_DELAY>00:00:03</KILL_APPLICATION_DELAY>\n"));
    Process gateway(dir, {"-t", "1", "-m", std::to_string(port)});
    ASSERT_GE(manager.WaitFor(ManagerType('L')), 0) << gateway.Output();
    const std::string output = gateway.Output();
    // The 3 s delay is below the limit of 4, which is only warned about: the next record shows it
    // is still applied.
    EXPECT_NE(output.find("Kill application Delay too small, should be 2*HB Manager( > 4)"),
              std::string::npos);
    EXPECT_NE(output.find("Activation if Kill application service when not responding for 3 seconds"),
              std::string::npos);

    // 'A' is answered by 'a' with its GatewayId and ReqId byte for byte.
    const std::string id = "Manager %s %n id" + std::string(24, '#');
    manager.Send(FakeManager::Header('A', id) + "0000000042");
    const int answer = manager.WaitFor(ManagerType('a'));
    ASSERT_GE(answer, 0) << gateway.Output();
    EXPECT_EQ(manager.Received()[static_cast<size_t>(answer)], "a" + id + "0000000042");
    // Shorter than its type: reported, not answered.
    manager.Send(FakeManager::Header('A', id) + "00042");
    // 41 header bytes plus 5 digits make 46, where the full 10-digit ReqId makes 51. Waiting for
    // this record first shows the message was handled before the absence of an answer is checked.
    ASSERT_TRUE(gateway.WaitFor("Length of msg[A] AreYouThere is too short (Actual: 46, Expected: 51)"));
    EXPECT_EQ(manager.WaitFor(ManagerType('a'), 300, static_cast<size_t>(answer) + 1), -1);
    manager.Send(FakeManager::Header('l'));
    ASSERT_TRUE(gateway.WaitFor("Length of msg[l] LogonAck is too short (Actual: 41, Expected: 52)"));
    manager.Send(FakeManager::Header('m'));
    ASSERT_TRUE(
        gateway.WaitFor("Length of msg[m] RequestToBeMasterAck is too short (Actual: 41, Expected: 42)"));

    Console console(port);
    ASSERT_TRUE(console.Connected());
    // The console sends one line on connection. Left unread, it would be taken for the first
    // command's reply and shift all later ones.
    ASSERT_EQ(console.Lines(1).size(), 1u);
    auto command = [&console](const std::string& line)
    {
        console.Send(line);
        const std::vector<std::string> lines = console.Lines(1);
        return lines.empty() ? std::string() : lines[0];
    };
    // A business-state change sends a refresh; a technical one does not.
    const size_t before = manager.Received().size();
    EXPECT_EQ(command("set State.SetBuss[Closed,operator]"), "Success to change business state");
    const int refresh = manager.WaitFor(ManagerType('R'), 3000, before);
    ASSERT_GE(refresh, 0);
    // The state name is padded to 20 characters: 6 for Closed and 14 blanks.
    EXPECT_EQ(manager.Received()[static_cast<size_t>(refresh)].substr(41),
              "A" + std::string("Closed") + std::string(14, ' '));
    const size_t afterRefresh = manager.Received().size();
    EXPECT_EQ(command("set State.SetTech[LinkedSlave,operator]"), "Success to change technical state");
    EXPECT_EQ(manager.WaitFor(ManagerType('R'), 500, afterRefresh), -1);

    EXPECT_EQ(command("set Kill.StartKill[x]"), "Success to Start Kill");
    EXPECT_EQ(command("set Kill.StopKill[y]"), "Success to Stop Kill");

    // An answer to a request to become master that this slave never made changes nothing: it is
    // recorded and logged only. A master ignores one as well.
    const std::string unasked = "of the manager to a request to become master ignored: ";
    // Header plus one character is 42, just long enough to pass the length check met above.
    manager.Send(FakeManager::Header('m') + "A");
    ASSERT_TRUE(gateway.WaitFor("Answer 'A' " + unasked + "this slave has not asked to become master"))
        << gateway.Output();
    manager.Send(FakeManager::Header('m') + "R");
    ASSERT_TRUE(gateway.WaitFor("Answer 'R' " + unasked + "this slave has not asked to become master"));
    // The same answer 'A' must now be ignored for another reason, so the wait matches the reason
    // too and cannot be satisfied by the earlier record.
    EXPECT_EQ(command("set State.SetTech[Master,operator]"), "Success to change technical state");
    manager.Send(FakeManager::Header('m') + "A");
    ASSERT_TRUE(gateway.WaitFor("Answer 'A' " + unasked + "this gateway is not a slave"));
    gateway.Signal(SIGINT);
    EXPECT_EQ(gateway.Wait(kCap), 0);
    // Read after the exit, so the absence checks cover the whole run.
    const std::string records = gateway.Output();
    EXPECT_EQ(records.find("Change To Master Authorized by Manager server"), std::string::npos) << records;
    EXPECT_EQ(records.find("Not authorized to be Master by OrboMgr !"), std::string::npos);
    EXPECT_EQ(records.find("Changing from Master to Master"), std::string::npos);
    const std::string log = EventLogOf(dir);
    EXPECT_EQ(Count(log, "EDFI"), 1u) << log; // the logon answer
    // Three such answers were sent: 'A' and 'R' as slave, then 'A' as master.
    EXPECT_GE(Count(log, "EDFJ"), 3u) << log; // the answers nobody asked for, logged only
}

TEST(TgwManager, OptionsPairHostsAndServices)
{
    FakeManager manager;
    // The port is released again, so nothing listens there and the first host and service pair
    // fails.
    const int closed = FreePort();
    WorkDir dir;
    // Hosts and services pair by position, and the configuration is empty. The logon can only
    // arrive if the gateway moves on to the second pair.
    Process gateway(dir, {"-t", "1", "-v", "127.0.0.1,127.0.0.1", "-w",
                          std::to_string(closed) + "," + std::to_string(manager.Port())});
    ASSERT_GE(manager.WaitFor(ManagerType('L'), kCap), 0) << gateway.Output();
    gateway.Signal(SIGINT);
    EXPECT_EQ(gateway.Wait(kCap), 0);
}
