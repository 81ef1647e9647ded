// The test gateway against a fake watcher: login, virtual addresses, heartbeats, refusals and
// the two orders of losing the manager and the reference.

#include "GatewayFakes.h"
#include "TgwProcess.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tgw;
using gwfake::FakeManager;
using gwfake::FakeWatcher;

namespace
{
std::string WatcherXml(int watcherPort, const std::string& more = "")
{
    return "<WATCHER_ADDRESS>127.0.0.1</WATCHER_ADDRESS>\n<WATCHER_SERVICE>" + std::to_string(watcherPort) +
           "</WATCHER_SERVICE>\n<VIRTUAL_ADDRESS_LIST>10.0.0.1,10.0.0.2</VIRTUAL_ADDRESS_LIST>\n"
           "<VIRTUAL_SERVICE_LIST>80,8080</VIRTUAL_SERVICE_LIST>\n" +
           more;
}

std::string WatcherTestManagerXml(int port)
{
    return "<MANAGER_HOST_LIST>127.0.0.1</MANAGER_HOST_LIST>\n<MANAGER_SERVICE_LIST>" + std::to_string(port) +
           "</MANAGER_SERVICE_LIST>\n";
}

std::string FeedXml(int port)
{
    return "<FEED_SERVICE>" + std::to_string(port) + "</FEED_SERVICE>\n";
}

// Compares the first two characters of a message with the whole key, so the key must be exactly
// two characters long. The lambda keeps only the pointer, so the text must outlive it, as a string
// literal does.
auto Key(const char* key)
{
    return [key](const std::string& message) { return message.compare(0, 2, key) == 0; };
}

int Count(FakeWatcher& watcher, const char* key)
{
    int n = 0;
    for (const std::string& type : watcher.Types())
        n += type == key ? 1 : 0;
    return n;
}

// A header is two characters of type, eight digits of process id and eight digits of sequence
// number, so HB0000000700000009 yields 9. The leading zeros are harmless because stoul reads base
// ten by default.
uint32_t Sequence(const std::string& message)
{
    return static_cast<uint32_t>(std::stoul(message.substr(10, 8)));
}

// A master with manager, watcher and feed, up to its virtual addresses.
struct MasterRun
{
    // Member order matters: the fakes must exist before dir writes their ports into the settings,
    // and the gateway starts last. Destruction runs in reverse, so the gateway goes before the
    // fakes it talks to.
    FakeManager manager;
    FakeWatcher watcher;
    // Held by pointer so that a test can drop the reference connection with reset() while the rest
    // of the run stays alive.
    std::unique_ptr<Feeder> feeder = std::make_unique<Feeder>();
    WorkDir dir{WatcherTestManagerXml(manager.Port()) + WatcherXml(watcher.Port()) + FeedXml(feeder->Port())};
    Process gateway{dir, {"-t", "1", "-M", "--M"}};

    // Drives the start-up in its required order: watcher login, feed connection, acceptance as
    // master, then the two address messages. It returns void because the ASSERT macros need that.
    void UpToTheAddresses()
    {
        const int login = watcher.WaitFor(Key("LI"));
        ASSERT_GE(login, 0) << gateway.Output();
        ASSERT_TRUE(feeder->Accept()) << gateway.Output();
        ASSERT_TRUE(gateway.WaitFor("Accepted as Master, enabling reference event TgwFeed"))
            << gateway.Output();
        ASSERT_TRUE(
            gateway.WaitFor("Reference connected, enabling controled event TgwControlled, bringing up IPs"));
        // WaitFor returns a message's index, and its last argument is the index to search from.
        // With the login at 0 and the first AN at 1, the next search starts at 2 and cannot find
        // the same AN again.
        const int second = watcher.WaitFor(Key("AN"), 5000, static_cast<size_t>(login) + 1);
        ASSERT_GT(second, login);
        ASSERT_GT(watcher.WaitFor(Key("AN"), 5000, static_cast<size_t>(second) + 1), second);
    }
};
} // namespace

TEST(TgwWatcher, LoginAddressesHeartbeatsAndRefusals)
{
    MasterRun run;
    run.UpToTheAddresses();
    const std::vector<std::string> received = run.watcher.Received();
    const std::string& login = received[0];
    // The last field starts at 219 and is two characters long, which gives 221.
    ASSERT_EQ(login.size(), 221u);
    EXPECT_EQ(login.substr(18, 40), "TGW" + std::string(37, ' '));
    EXPECT_EQ(login[108], 'M');
    EXPECT_EQ(login.substr(219, 2), "A0");
    std::vector<std::string> adds;
    for (const std::string& message : received)
    {
        if (message.compare(0, 2, "AN") == 0)
            adds.push_back(message);
    }
    ASSERT_EQ(adds.size(), 2u);
    // Header 18, address 200 padded with spaces, and port 8 padded with zeros: 226 characters in
    // all.
    EXPECT_EQ(adds[0].size(), 226u);
    EXPECT_EQ(adds[0].substr(18, 200), "10.0.0.1" + std::string(192, ' '));
    EXPECT_EQ(adds[0].substr(218), "00000080");
    EXPECT_EQ(adds[1].substr(218), "00008080");
    // The sequence number rises by one per message, so the two adds must directly follow the
    // login.
    EXPECT_EQ(Sequence(adds[0]), Sequence(login) + 1);
    EXPECT_EQ(Sequence(adds[1]), Sequence(login) + 2);

    // A heartbeat is echoed byte for byte; one with a foreign process id is dropped.
    const std::string heartbeat = FakeWatcher::Header("HB", 0, 5);
    run.watcher.Send(heartbeat);
    EXPECT_GE(run.watcher.WaitFor([&heartbeat](const std::string& m) { return m == heartbeat; }), 0);
    const std::string foreign = FakeWatcher::Header("HB", 7, 9);
    run.watcher.Send(foreign);
    // Waiting for the log line first proves that the message was handled, so a short wait is
    // enough below to show that no echo follows.
    ASSERT_TRUE(run.gateway.WaitFor("Message sent by watcher does not hold our PID (HB0000000700000009)"));
    EXPECT_EQ(run.watcher.WaitFor([&foreign](const std::string& m) { return m == foreign; }, 300), -1);
    // Only 16 characters, two short of a full header.
    run.watcher.Send("KO00000000000000");
    ASSERT_TRUE(run.gateway.WaitFor("Message sent by watcher is too short (KO00000000000000)"));
    // Here the 18-character header is complete but a one-character body is still too short. The
    // log line shows the header without the L.
    run.watcher.Send(FakeWatcher::Header("KO", 0, 3) + "L");
    ASSERT_TRUE(run.gateway.WaitFor("Message sent by watcher is too short (KO0000000000000003)"));
    // A refused removal is only recorded; the watcher's text is data, never a format.
    run.watcher.Send(FakeWatcher::Error("AD", "6001", "Not Logged In %s %n"));
    // The code 6001 and the text are joined without a space, and %s and %n must come out
    // unchanged.
    ASSERT_TRUE(run.gateway.WaitFor(
        "Received error from Watcher on AD-WatcherRemoveVirtualIP: 6001Not Logged In %s %n"))
        << run.gateway.Output();
    // A result of -1 means the process is still running, so this refusal did not end it. SIGINT
    // then ends it with status 0.
    EXPECT_EQ(run.gateway.Wait(300), -1);
    run.gateway.Signal(SIGINT);
    EXPECT_EQ(run.gateway.Wait(kCap), 0);
}

TEST(TgwWatcher, ManagerLostThenReference)
{
    MasterRun run;
    run.UpToTheAddresses();
    run.manager.Stop();
    ASSERT_TRUE(run.gateway.WaitFor("Manager lost, still connected to Reference TgwFeed"))
        << run.gateway.Output();
    // The addresses must stay up while one of the two connections remains, so no removal may have
    // been sent yet.
    EXPECT_EQ(Count(run.watcher, "AD"), 0);
    run.feeder.reset();
    ASSERT_TRUE(
        run.gateway.WaitFor("Reference lost, closing event TgwFeed and TgwControlled, shuting down IPs"))
        << run.gateway.Output();
    ASSERT_GE(run.watcher.WaitFor(Key("AD")), 0);
    // The wait above ends at the first AD. The pause lets the others arrive, so the count catches
    // a missing removal as well as a surplus one.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(Count(run.watcher, "AD"), 2);
    run.gateway.Signal(SIGINT);
    EXPECT_EQ(run.gateway.Wait(kCap), 0);
}

// Mirror of the test before: whichever connection goes first, only the loss of the second one
// removes both addresses.
TEST(TgwWatcher, ReferenceLostThenManager)
{
    MasterRun run;
    run.UpToTheAddresses();
    run.feeder.reset();
    ASSERT_TRUE(run.gateway.WaitFor("Reference lost, still connected to Manager")) << run.gateway.Output();
    EXPECT_EQ(Count(run.watcher, "AD"), 0);
    run.manager.Stop();
    ASSERT_TRUE(
        run.gateway.WaitFor("Manager lost, closing event TgwFeed and TgwControlled, shuting down IPs"))
        << run.gateway.Output();
    ASSERT_GE(run.watcher.WaitFor(Key("AD")), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(Count(run.watcher, "AD"), 2);
    run.gateway.Signal(SIGINT);
    EXPECT_EQ(run.gateway.Wait(kCap), 0);
}

TEST(TgwWatcher, SlaveUnmountRejectedLoginAndUnequalLists)
{
    {
        // A Slave without its reference removes the addresses once logged in.
        FakeWatcher watcher;
        // Accept is never called on this feeder. Its port still has to be in the settings, because
        // the gateway creates its reference event only when a feed service is set.
        Feeder feeder;
        WorkDir dir(WatcherXml(watcher.Port(), "<VIRTUAL_SLAVE_UNMOUNT>True</VIRTUAL_SLAVE_UNMOUNT>\n") +
                    FeedXml(feeder.Port()));
        // The settings name no manager, hence -N.
        Process gateway(dir, {"-t", "1", "-N", "-M", "--S"});
        ASSERT_GE(watcher.WaitFor(Key("LI")), 0) << gateway.Output();
        ASSERT_GE(watcher.WaitFor(Key("AD")), 0) << gateway.Output();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(Count(watcher, "AD"), 2);
        // No address may be added on the way to the removals.
        EXPECT_EQ(Count(watcher, "AN"), 0);
        gateway.Signal(SIGINT);
        EXPECT_EQ(gateway.Wait(kCap), 0);
    }
    {
        // This watcher refuses the login. Unlike the refused removal in the first test, that ends
        // the gateway with status 1.
        FakeWatcher watcher(true);
        Feeder feeder;
        WorkDir dir(WatcherXml(watcher.Port()) + FeedXml(feeder.Port()));
        Process gateway(dir, {"-t", "1", "-N"});
        EXPECT_EQ(gateway.Wait(kCap), 1) << gateway.Output();
        EXPECT_NE(gateway.Output().find(
                      "Received error from Watcher on LI-WatcherLogin: 0004Must be on same host."),
                  std::string::npos)
            << gateway.Output();
    }
    {
        FakeWatcher watcher;
        WorkDir dir("<WATCHER_ADDRESS>127.0.0.1</WATCHER_ADDRESS>\n<WATCHER_SERVICE>" +
                    std::to_string(watcher.Port()) +
                    "</WATCHER_SERVICE>\n<VIRTUAL_ADDRESS_LIST>10.0.0.1,10.0.0.2</VIRTUAL_ADDRESS_LIST>\n"
                    "<VIRTUAL_SERVICE_LIST>80</VIRTUAL_SERVICE_LIST>\n");
        Process gateway(dir, {"-t", "1", "-N"});
        EXPECT_EQ(gateway.Wait(kCap), 1);
        EXPECT_NE(
            gateway.Output().find("Virtual address and port arguments must have the same number of entries"),
            std::string::npos);
    }
}
