// The operator console of the test gateway over TCP.

#include "TgwProcess.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tgw;

namespace
{
// Each test starts a gateway process of its own and talks to it as a TCP client, comparing the
// replies with the expected lines. Where a change shows only inside the gateway, the test looks
// for it in the process output instead. One connection carries the whole command table, so the
// state set by one row is still there for the next. Expected listing rows are built here in the
// console's column layout.
std::string Line(const std::string& label, const std::string& value)
{
    std::string line = label;
    // A 14-character label such as .State.SetBuss gets 36 spaces. The size check keeps the
    // unsigned subtraction from wrapping round for labels over 50 characters.
    line.append(label.size() < 50 ? 50 - label.size() : 0, ' ');
    return line + " [" + value + "]";
}
} // namespace

TEST(TgwConsole, CommandsAndReplies)
{
    const int port = FreePort();
    WorkDir dir;
    Process gateway(dir, {"-t", "1", "-N", "-m", std::to_string(port)});
    ASSERT_TRUE(gateway.WaitFor("StandAlone mode, gateway time is")) << gateway.Output();
    Console console(port);
    ASSERT_TRUE(console.Connected());
    // The greeting is taken off the connection first, or it would be read as the reply to the
    // first command.
    const std::vector<std::string> greeting = console.Lines(1);
    ASSERT_EQ(greeting.size(), 1u) << gateway.Output();
    EXPECT_EQ(greeting[0].rfind("Welcome to the monitor server for TGW ", 0), 0u) << greeting[0];

    const std::vector<std::string> help = {
        "set tit.var [value]: to set one a value", "val [{}]: Evaluate all or one title",
        "tit: To see all title available", "des [{}]: To see one or all description", "{}:"};
    struct Case
    {
        const char* line;
        std::vector<std::string> replies;
    };
    // Row order matters: the two accepted SetTech rows move the gateway to LinkedSlave and then to
    // Master, the transitions looked for in its output below. Help words are matched in lower case
    // and as whole words, so h gives help while H and hex do not.
    const Case cases[] = {
        {"val State", {Line(".State.SetBuss", "-"), Line(".State.SetTech", "-"), Line(".State.Help", "-")}},
        {"val .State", {Line(".State.SetBuss", "-"), Line(".State.SetTech", "-"), Line(".State.Help", "-")}},
        {"des State",
         {Line(".State.SetBuss", "(ReadWrite,Trigger)"), Line(".State.SetTech", "(ReadWrite,Trigger)"),
          Line(".State.Help", "(ReadWrite,Trigger)")}},
        {"val Nothing", {"Unknown title"}},
        {"set State.SetTech[LinkedSlave,operator]", {"Success to change technical state"}},
        {"State.SetTech[Master,operator]", {"Success to change technical state"}},
        {"set State.SetTech[Slaves,x]", {"Unknown state name"}},
        {"set Nothing.Control[x]", {"Unknown var"}},
        {"settings", {"Unknown var"}},
        {"Help", {"Unknown Command"}},
        {"H", {"Unknown Command"}},
        {"hello", help},
        {"?", help},
        // The command word decides, whatever follows it.
        {"he foo", help},
        {"h State", help},
        {"hex", {"Unknown Command"}},
        {"set Action.Help", {Line("LMPR", "MidnightProcess"), ""}},
    };
    for (const Case& c : cases)
    {
        console.Send(c.line);
        // Only as many lines as expected are read, so a surplus line would turn up in the next
        // row's reply and fail there.
        EXPECT_EQ(console.Lines(c.replies.size()), c.replies) << c.line;
    }
    console.Send("tit");
    // The manager connection is built without a manager list, so its views are listed too.
    const std::vector<std::string> titles = console.Lines(10);
    // Titles are searched for one by one, so neither their order nor further titles matter. Their
    // label column is empty, which leaves 50 spaces before the bracketed name.
    for (const char* title : {"Action", "GW", "Kill", "Manager", "State", "SrvMonitor", "Tgw"})
        EXPECT_NE(std::find(titles.begin(), titles.end(), Line("", title)), titles.end()) << title;
    EXPECT_TRUE(
        gateway.WaitFor("MTechnicalState: Changing from Running [StandAlone] to Running [LinkedSlave] "
                        "(Triggered by operator)"));
    EXPECT_TRUE(gateway.WaitFor("MTechnicalState: Changing from Running [LinkedSlave] to Running [Master] "
                                "(Triggered by operator)"));

    // A second client takes the console over.
    Console second(port);
    ASSERT_TRUE(second.Connected());
    // Reading the second client's greeting here leaves Success as the next line it gets.
    EXPECT_EQ(second.Lines(1).size(), 1u);
    EXPECT_EQ(console.Lines(1), std::vector<std::string>{"<closed>"});
    EXPECT_TRUE(gateway.WaitFor("Force Disconnect from ")) << gateway.Output();
    second.Send("set GW.Kill[]");
    EXPECT_EQ(second.Lines(1), std::vector<std::string>{"Success"});
    EXPECT_EQ(gateway.Wait(kCap), 0);
    EXPECT_TRUE(gateway.WaitFor("Receive Manual Kill application"));
}

TEST(TgwConsole, OnlyAllowedPeersAndUsableServices)
{
    {
        const int port = FreePort();
        WorkDir dir("<MONITOR_ALLOWED_HOSTS>10.1.2.3</MONITOR_ALLOWED_HOSTS>\n");
        Process gateway(dir, {"-t", "1", "-N", "-m", std::to_string(port)});
        ASSERT_TRUE(gateway.WaitFor("StandAlone mode, gateway time is")) << gateway.Output();
        Console console(port);
        ASSERT_TRUE(console.Connected());
        // The TCP connect succeeds even for a refused peer; the refusal shows as a close where the
        // greeting would be.
        EXPECT_EQ(console.Lines(1), std::vector<std::string>{"<closed>"});
        EXPECT_TRUE(gateway.WaitFor("peer not allowed, refused connection from")) << gateway.Output();
        gateway.Signal(SIGINT);
        EXPECT_EQ(gateway.Wait(kCap), 0);
    }
    // Zero, a number above the highest port 65535, and text that is no number: the gateway still
    // starts and ends normally, but without a console.
    for (const char* service : {"0", "70000", "abc"})
    {
        WorkDir dir;
        Process gateway(dir, {"-t", "1", "-N", "-m", service});
        ASSERT_TRUE(gateway.WaitFor("StandAlone mode, gateway time is")) << gateway.Output();
        gateway.Signal(SIGINT);
        EXPECT_EQ(gateway.Wait(kCap), 0);
        // Checked after the exit, when the gateway can no longer print the message.
        EXPECT_EQ(gateway.Output().find("Start server on service"), std::string::npos) << service;
    }
}
