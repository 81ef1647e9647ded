// The firm rules against the session's gate: every action of the table sent through the real
// session to the VLX test server on 127.0.0.1; what reaches the server is exactly what the table
// allows, and every refused command has its advice, its record and a Failed history row.

#include "CommandRules.h"
#include "AllocationCommands.h"
#include "BusinessItemCommands.h"
#include "FirmRulesTable.h"
#include "StoreTestSupport.h"
#include "TradeAllocationCommands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace CommandRulesTests
{
using namespace FirmRules;

class CommandRulesGate : public SessionFixture
{
protected:
    std::unique_ptr<VlxTestServer> server;

    // Logged in over the test server as firm 0042 with the access mode; firms 0042 and 0043 stored.
    void LogInAs(char access)
    {
        Firm own{TypeFirmIdentification("0042")};
        own.BaseKey = BaseKey(1, 42);
        Firm other{TypeFirmIdentification("0043")};
        other.BaseKey = BaseKey(1, 43);
        server = std::make_unique<VlxTestServer>();
        server->Accept()
            .Expect("RS")
            .Send(VlxTestServer::LoginAccepted(2, "0042", std::string(1, access)))
            .Send(VlxTestServer::Business(1, 18, WireBody(own)))
            .Send(VlxTestServer::Business(2, 18, WireBody(other)));
        server->Start();
        WriteIni(std::to_string(server->Port()), std::to_string(server->Port()));
        MakeSession();
        session->Connect(true);
        ASSERT_TRUE(PumpUntil([&] { return session->IsConnected(true); }));
        MDate date(MDate::NoInit);
        date = "20240305";
        session->Login("alice", "secret", date, true);
        ASSERT_TRUE(PumpUntil([&] { return session->IsReady(); }));
    }

    // One action of the table as its window or dialog hands it to the session.
    int32_t Run(const Case& c, HWND window, int32_t n)
    {
        SAllocationKey key;
        key.BaseKey = BaseKey(3, n);
        key.QuickId = "Q";
        key.FirmBaseKey = KeyOf(c.firm);
        key.FirmSymbol = TypeFirmIdentification(CodeOf(c.firm));
        SBroadcastTradeAllocation trade;
        trade.BaseKey = BaseKey(5, n);
        trade.AllocationVolume = 10;
        trade.AllocationSymbol = "T";
        switch (c.action)
        {
        case Action::Edit:
            return BusinessItemCommands::Send(*session, window, key, EditBOModify);
        case Action::Copy:
            return BusinessItemCommands::Send(*session, window, BusinessItemCommands::CopyOf(*session, key),
                                              EditBOCopy);
        case Action::Delete:
            return BusinessItemCommands::Send(*session, window, key, EditBODelete);
        case Action::GiveBack:
        {
            trade.FirmIdentification = TypeFirmIdentification(CodeOf(c.firm));
            FirmRulesTrade rows(trade, window, false);
            return TradeAllocationCommands(rows, *session).DefaultAllocation(0, true, AllocationKey());
        }
        case Action::QuickId:
        {
            AllocationKey quick;
            quick.BaseKey = BaseKey(7, n);
            quick.QuickId = "QK";
            quick.FirmBaseKey = BaseKey(1, 42);
            quick.GiveUpFirmBaseKey = KeyOf(c.firm);
            FirmRulesTrade rows(trade, window, false);
            return TradeAllocationCommands(rows, *session).DefaultAllocation(0, false, quick);
        }
        }
        return 0;
    }
};

TEST_F(CommandRulesGate, EveryCommandOfTheTableGoesOutOnlyWhenTheRulesAllowIt)
{
    const std::vector<Case> all = Cases();
    for (const char access : {'2', '3', '1', '4', '5'})
    {
        SCOPED_TRACE(std::string("access ") + access);
        ASSERT_NO_FATAL_FAILURE(LogInAs(access));
        RecordingWindow window("Keys");
        session->RegisterClient(window.Id());
        std::map<int32_t, Case> bySequence;
        std::set<std::string> wanted;
        std::size_t refused = 0;
        const std::size_t boxesBefore = prompt.Boxes().size();
        for (const Case& c : all)
        {
            if (c.access != access)
                continue;
            const std::size_t boxes = prompt.Boxes().size();
            const int32_t n = Run(c, window.Id(), static_cast<int32_t>(bySequence.size()) + 1);
            session->Process(); // one user action each: the advice box of the next one shows too
            bySequence.emplace(n, c);
            char number[12];
            std::snprintf(number, sizeof number, "%09d", n);
            if (c.sent)
                wanted.insert(number);
            else
            {
                ++refused;
                EXPECT_EQ(prompt.Boxes().size(), boxes + 1) << Describe(c);
                EXPECT_TRUE(records.Contains(std::string("Command ") + number + " not sent: "))
                    << Describe(c);
            }
        }
        EXPECT_EQ(bySequence.size(), 20u);
        // What the server received, beyond the login: the commands the table allows, each once.
        ASSERT_TRUE(PumpUntil([&] { return server->Received().size() >= wanted.size() + 1; }));
        PumpUntil([] { return false; }, 200);
        std::set<std::string> got;
        const std::vector<std::string> received = server->Received();
        for (std::size_t i = 1; i < received.size(); ++i)
        {
            const std::string& frame = received[i];
            EXPECT_EQ(frame.substr(0, 2), "SS");
            EXPECT_TRUE(got.insert(frame.substr(2, 9)).second) << frame.substr(0, 11);
        }
        EXPECT_EQ(got, wanted);
        // The history, as a history window opened now loads it: Sent, or Failed with the reason.
        RecordingWindow historyWindow("History");
        FakeView<CommandHistory> history;
        session->RegisterClient(historyWindow.Id());
        session->RegisterClientData(historyWindow.Id(), &history, ChildCommandHistory);
        session->UpdateClientData();
        ASSERT_EQ(history.mRows.size(), bySequence.size());
        for (const CommandHistory& row : history.mRows)
        {
            const Case& c = bySequence.at(row.SequenceNumber.Get());
            EXPECT_EQ(row.CommandStatus.Get(), c.sent ? ActionStatusSent : ActionStatusFailed) << Describe(c);
            EXPECT_EQ(std::string(row.ErrorMessage.GetString()).empty(), c.sent) << Describe(c);
        }
        session->RemoveClient(historyWindow.Id());
        EXPECT_EQ(prompt.Boxes().size() - boxesBefore, refused);
        for (std::size_t i = boxesBefore; i < prompt.Boxes().size(); ++i)
        {
            EXPECT_EQ(prompt.Boxes()[i].caption, "Command Refused");
            EXPECT_EQ(prompt.Boxes()[i].owner, window.Id());
        }
        session.reset();
        ASSERT_TRUE(server->Finish()) << server->Error();
        server.reset();
    }
}
// The one box of a multiple command: a single refusal says its reason; more say how many of the
// commands were refused and why, the most frequent reasons first, at most ten of them.
TEST(RefusalSummary, CountsAndReasons)
{
    using Reasons = std::vector<std::pair<std::string, std::size_t>>;
    const std::string head =
        " refused; the command history shows each refused command as Failed with its reason:";
    EXPECT_EQ(CommandRules::RefusalSummary(0, {}), "");
    EXPECT_EQ(CommandRules::RefusalSummary(1, {{"Why", 1}}), "Why");
    EXPECT_EQ(CommandRules::RefusalSummary(5, {{"Why", 1}}),
              "1 of 5 commands was" + head + "\n1 command: Why");
    EXPECT_EQ(CommandRules::RefusalSummary(9, Reasons{{"A", 1}, {"B", 3}, {"C", 1}}),
              "5 of 9 commands were" + head + "\n3 commands: B\n1 command: A\n1 command: C");
    Reasons many;
    for (int i = 0; i < 12; ++i)
        many.emplace_back("R" + std::to_string(i), i < 2 ? 1 : 2);
    const std::string text = CommandRules::RefusalSummary(30, many);
    EXPECT_EQ(text.rfind("\n2 commands: other reasons"),
              text.size() - std::string("\n2 commands: other reasons").size());
    EXPECT_EQ(text.find("R0"), std::string::npos);
    EXPECT_NE(text.find("\n2 commands: R11"), std::string::npos);
    EXPECT_EQ(text.find("22 of 30 commands were"), 0u);
}
} // namespace CommandRulesTests
