// The multiple commands of the trade-allocation window against the test server: Accept All over
// a sorted view, a filtered view and a selection, with a row refused on the client in the
// middle while answers and broadcasts arrive. The prompt answers every box; a "Command Refused"
// box runs the session as the event loop under a real box would, so the rows change under it.

#include "QtTestApplication.h"
#include "StoreTestSupport.h"

#include "Agreement.h"
#include "AllocationKey.h"
#include "BroadcastTradeAllocationUpdate.h"
#include "ClearingCodes.h"
#include "CommandNewAllocation.h"
#include "Firm.h"
#include "TAllocationsForm.h"
#include "TListSingleSelectionForm.h"
#include "TMultipleAllocationsForm.h"
#include "TTradeAllocationGridForm.h"
#include "TradeAllocationIndexes.h"
#include "VLXInterfaceViews.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace MultipleCommandsTests
{
using namespace TradeAllocationIndex;

constexpr int32_t kTrades = 30;
constexpr int32_t kRefused = 20; // its give-up firm is not among the firms sent
constexpr int32_t kFirstLate = 201;
constexpr int32_t kLate = 5; // trades that arrive while the refusal would be shown
// Trades that a broadcast shows fully allocated once the first command is answered.
const std::set<int32_t> kAllocatedLater = {3, 4, 28, 29};

BroadcastTradeAllocation Trade(int32_t id, int32_t volume)
{
    BroadcastTradeAllocation row(BaseKey(5, id));
    row.TradeIdentifier = id;
    row.AllocationSymbol = ("T" + std::to_string(id)).c_str();
    row.TradeSymbol = row.AllocationSymbol;
    row.ClearingType.Set(ClearingTypeTrade);
    row.ClearingStatus.Set(StatusWaiting);
    row.AllocationType.Set(AllocationTypeMultipleAllocation);
    row.TradeStatus.Set(TradeActive);
    row.AllocationVolume = volume;
    row.OriginalVolume = volume;
    row.FirmIdentification = TypeFirmIdentification("0042");
    if (id == kRefused)
        row.GiveUpFirm = TypeFirmIdentification("0999");
    return row;
}

// The day: the user's firm, 30 trades to allocate (volume 10 * id) and 5 allocations done
// (no volume left).
std::vector<std::string> Download()
{
    std::vector<std::string> bodies;
    Firm firm{TypeFirmIdentification("0042")};
    firm.BaseKey = BaseKey(1, 1);
    std::vector<std::string> payloads;
    payloads.push_back(WireBody(firm));
    for (int32_t id = 1; id <= kTrades; ++id)
        payloads.push_back(WireBody(Trade(id, 10 * id)));
    for (int32_t id = 101; id <= 105; ++id)
    {
        BroadcastTradeAllocation done = Trade(id, 0);
        done.ClearingType.Set(ClearingTypeAllocation);
        done.ClearingStatus.Set(StatusAccepted);
        payloads.push_back(WireBody(done));
    }
    for (std::size_t i = 0; i < payloads.size(); ++i)
        bodies.push_back(VlxTestServer::Business(
            static_cast<uint32_t>(i + 1), i == 0 ? MsgNumberFirm : MsgNumberTradeAllocation, payloads[i]));
    return bodies;
}

// What arrives after the first command: new trades of large volumes, and trades shown fully
// allocated (by another desk) that leave a sorted view's top and the unallocated view.
std::vector<std::string> Broadcasts(uint32_t firstSequence)
{
    std::vector<std::string> payloads;
    uint32_t sequence = firstSequence;
    for (int32_t id = kFirstLate; id < kFirstLate + kLate; ++id)
        payloads.push_back(
            VlxTestServer::Business(sequence++, MsgNumberTradeAllocation, WireBody(Trade(id, 1000 + id))));
    for (const int32_t id : kAllocatedLater)
    {
        BroadcastTradeAllocation row = Trade(id, 0);
        row.ClearingStatus.Set(StatusAccepted);
        payloads.push_back(VlxTestServer::Business(sequence++, MsgNumberTradeAllocationUpdate,
                                                   WireBody(BroadcastTradeAllocationUpdate(row))));
    }
    return payloads;
}

struct Case
{
    const char* name;
    bool sorted;     // by volume, largest first
    bool filtered;   // only the rows with volume left
    bool selectSome; // Accept All Selected over every third row, the refused one among them
};

class MultipleCommandsTest : public SessionFixture
{
protected:
    using TradeView = TInterfaceViewBase<SBroadcastTradeAllocation>;

    static TradeView& Trades(TTradeAllocationGridForm& window)
    {
        return dynamic_cast<TradeView&>(*window.GetDataSource());
    }
    // The trade of a key as the window holds it, displayed or not.
    static const SBroadcastTradeAllocation* Held(TTradeAllocationGridForm& window, int32_t id)
    {
        TradeView& view = Trades(window);
        for (uint64_t i = 0; i + 1 < view.get_NbAllRow(); ++i)
            if (const SBroadcastTradeAllocation* row = view.GetStoredRecord(i);
                row != nullptr && row->BaseKey == BaseKey(5, id))
                return row;
        return nullptr;
    }
    static int DataRows(TTradeAllocationGridForm& window)
    {
        return window.BusinessObjectGrid->RowCount() - 1;
    }
    // Runs the session and the window toolkit as the event loop under a box does.
    bool RunUntil(const std::function<bool()>& condition, int timeoutMs = 20000)
    {
        return PumpUntil(
            [&]
            {
                QCoreApplication::processEvents();
                return condition();
            },
            timeoutMs);
    }
    void Run(const Case& c);

    // Logs in to the server (whose script begins with the login and the day) and opens a
    // trade-allocation window showing the day.
    std::unique_ptr<TTradeAllocationGridForm> LogInAndOpen(VlxTestServer& server, int rows = kTrades + 5)
    {
        WriteIni(std::to_string(server.Port()), std::to_string(server.Port()));
        MakeSession();
        session->Connect(true);
        EXPECT_TRUE(PumpUntil([&] { return session->IsConnected(true); }));
        MDate date(MDate::NoInit);
        date = "20240305";
        session->Login("U1", "secret", date, true);
        EXPECT_TRUE(PumpUntil([&] { return session->IsReady(); }));
        auto window = std::make_unique<TTradeAllocationGridForm>(
            nullptr, NewInterfaceView(ChildTradeAllocation).release(), *session, &mTitles, mColours, &mConfig,
            ChildTradeAllocation);
        EXPECT_TRUE(RunUntil([&] { return DataRows(*window) == rows; }));
        return window;
    }
    // The history lines as a history window fed now holds them, by number.
    std::map<int32_t, CommandHistory> HistoryLines()
    {
        FakeView<CommandHistory> history;
        RecordingWindow historyWindow("History");
        session->RegisterClient(historyWindow.Id());
        session->RegisterClientData(historyWindow.Id(), &history, ChildCommandHistory);
        if (session->IsReady())
            session->UpdateClientData();
        else
            session->UpdateCommandHistory();
        session->RemoveClient(historyWindow.Id());
        std::map<int32_t, CommandHistory> lines;
        for (const CommandHistory& line : history.mRows)
            lines.emplace(line.SequenceNumber.Get(), line);
        return lines;
    }
    // The trade each command sent to the server names, in the order received.
    static std::vector<int32_t> SentTrades(const VlxTestServer& server)
    {
        std::vector<int32_t> trades;
        for (const std::string& frame : server.Received())
            if (frame.compare(0, 2, "SS") == 0)
            {
                std::string body = frame.substr(11);
                MMsgFormat reader(body.data(), static_cast<int32_t>(body.size()), false);
                CommandNewAllocation command;
                command.ObjectIterator(reader);
                trades.push_back(command.PreviousAllocationBaseKey.Identifier.Get());
            }
        return trades;
    }
    int DataRowOf(TTradeAllocationGridForm& window, int32_t id)
    {
        for (int row = 0; row < DataRows(window); ++row)
            if (Trades(window).GetRecord(static_cast<uint64_t>(row))->BaseKey == BaseKey(5, id))
                return row;
        return -1;
    }

    BaseGridConfig mConfig;
    ClearingTypeManager mColours;
    TitleManager mTitles{GetDefaultTitles(ChildTradeAllocation), "TradeTitles"};
};

void MultipleCommandsTest::Run(const Case& c)
{
    SCOPED_TRACE(c.name);
    VlxTestServer server;
    const std::vector<std::string> download = Download();
    const auto target = static_cast<uint32_t>(download.size());
    server.Accept()
        .Expect("RS")
        .Send(VlxTestServer::LoginAccepted(target, "0042", "2"))
        .SendAll(download)
        .Expect("SS")
        .Reply(
            [](const std::string& command) {
                return VlxTestServer::Response(std::stoul(VlxTestServer::SequenceText(command)), "00000", "");
            })
        .SendAll(Broadcasts(target + 1));
    server.Start();
    WriteIni(std::to_string(server.Port()), std::to_string(server.Port()));
    MakeSession();
    session->Connect(true);
    ASSERT_TRUE(PumpUntil([&] { return session->IsConnected(true); }));
    MDate date(MDate::NoInit);
    date = "20240305";
    session->Login("U1", "secret", date, true);
    ASSERT_TRUE(PumpUntil([&] { return session->IsReady(); }));

    BaseGridConfig config;
    config.Section = "1";
    ClearingTypeManager colours;
    TitleManager titles(GetDefaultTitles(ChildTradeAllocation), "TradeTitles");
    auto window =
        std::make_unique<TTradeAllocationGridForm>(nullptr, NewInterfaceView(ChildTradeAllocation).release(),
                                                   *session, &titles, colours, &config, ChildTradeAllocation);
    ASSERT_TRUE(RunUntil([&] { return DataRows(*window) == kTrades + 5; }));
    if (c.sorted)
    {
        window->SetSortSelection({{"AllocationVolume", false}});
        window->ExecuteSort();
    }
    if (c.filtered)
    {
        // The rows left to allocate, as Show Unallocated shows them (which also hides the
        // give-ups to other firms, the refused trade's kind).
        InterfaceView* view = window->GetDataSource();
        ColumnFilter filter;
        filter.ColumnDefaultTitle = "AllocationVolume";
        filter.ColumnIndex = view->get_TitleIndex("AllocationVolume");
        filter.Operator = OperatorGreater;
        filter.Value = "0";
        view->GetFilter().Filters.push_back(filter);
        window->ApplyFilter();
        window->RefreshScreen();
    }
    ASSERT_TRUE(RunUntil([&] { return DataRows(*window) == kTrades + (c.filtered ? 0 : 5); }));
    if (c.sorted)
    {
        ASSERT_EQ(Trades(*window).GetRecord(0)->BaseKey, BaseKey(5, kTrades));
    }
    if (c.selectSome)
        for (int row = 0; row < DataRows(*window); ++row)
        {
            const int32_t id =
                Trades(*window).GetRecord(static_cast<uint64_t>(row))->BaseKey.Identifier.Get();
            if (id % 3 != kRefused % 3)
                continue;
            window->BusinessObjectGrid->SetRow(row + 1);
            window->ToggleSelectionAction->Update();
            ASSERT_TRUE(window->ToggleSelectionAction->Execute());
        }

    // The rows the user confirms: the displayed allocatable ones (the selected among them).
    std::map<std::string, int32_t> confirmed; // description symbol -> trade
    for (int row = 0; row < DataRows(*window); ++row)
        if (window->CanAllocate(row) &&
            (!c.selectSome || window->GetDataSource()->GetRecordEditState(static_cast<uint64_t>(row),
                                                                          false) == RecordSelected))
        {
            const SBroadcastTradeAllocation* trade = Trades(*window).GetRecord(static_cast<uint64_t>(row));
            confirmed[trade->AllocationSymbol.GetString()] = trade->BaseKey.Identifier.Get();
        }
    ASSERT_TRUE(confirmed.count("T" + std::to_string(kRefused)));
    ASSERT_GT(confirmed.size(), 9u);

    // A refusal box runs the session until the answer and the broadcasts are in the window.
    int32_t numbersAtRefusalBox = -1;
    prompt.onBox = [&]
    {
        if (prompt.Boxes().back().caption != "Command Refused")
            return;
        numbersAtRefusalBox = session->GetClientSequenceNumber();
        EXPECT_TRUE(RunUntil(
            [&]
            {
                const SBroadcastTradeAllocation* last = Held(*window, kFirstLate + kLate - 1);
                const SBroadcastTradeAllocation* allocated = Held(*window, *kAllocatedLater.rbegin());
                return last != nullptr && allocated != nullptr && allocated->AllocationVolume.Get() == 0;
            }));
    };
    const std::size_t boxesBefore = prompt.Boxes().size();
    window->AcceptAllDisplayedAction->Update();
    ASSERT_TRUE(window->AcceptAllDisplayedAction->Execute());
    prompt.onBox = nullptr;

    // Every confirmed trade but the refused one reaches the server once, and nothing else.
    const std::size_t wanted = confirmed.size() - 1;
    RunUntil([&] { return server.Received().size() >= 1 + wanted; });
    RunUntil([] { return false; }, 300); // a command too many would arrive meanwhile
    std::map<int32_t, int> sent;
    const std::vector<std::string> received = server.Received();
    for (std::size_t i = 1; i < received.size(); ++i)
    {
        ASSERT_EQ(received[i].substr(0, 2), "SS");
        std::string body = received[i].substr(11);
        MMsgFormat reader(body.data(), static_cast<int32_t>(body.size()), false);
        CommandNewAllocation command;
        command.ObjectIterator(reader);
        ++sent[command.PreviousAllocationBaseKey.Identifier.Get()];
    }
    for (const auto& [symbol, id] : confirmed)
        EXPECT_EQ(sent[id], id == kRefused ? 0 : 1) << symbol;
    for (const auto& [id, count] : sent)
        EXPECT_TRUE(
            std::any_of(confirmed.begin(), confirmed.end(), [id](const auto& t) { return t.second == id; }))
            << "trade " << id << " was not confirmed and got " << count << " command(s)";

    // One history line for each confirmed trade: Sent, or Failed with the reason for the refused.
    FakeView<CommandHistory> history;
    RecordingWindow historyWindow("History");
    session->RegisterClient(historyWindow.Id());
    session->RegisterClientData(historyWindow.Id(), &history, ChildCommandHistory);
    session->UpdateClientData();
    session->RemoveClient(historyWindow.Id());
    std::map<std::string, int> lines;
    for (const CommandHistory& line : history.mRows)
    {
        const std::string description = line.Description.GetString();
        const std::string symbol = description.substr(0, description.find(' '));
        ++lines[symbol];
        if (symbol == "T" + std::to_string(kRefused))
        {
            EXPECT_EQ(line.CommandStatus.Get(), ActionStatusFailed);
            EXPECT_NE(std::string(line.ErrorMessage.GetString()).find("\"0999\""), std::string::npos);
        }
    }
    for (const auto& [symbol, id] : confirmed)
        EXPECT_EQ(lines[symbol], 1) << symbol;
    EXPECT_EQ(history.mRows.size(), confirmed.size());

    // One box for the refusal, after the last command: how many, and why.
    std::vector<MessageBoxRequest> refusals;
    for (std::size_t b = boxesBefore; b < prompt.Boxes().size(); ++b)
        if (prompt.Boxes()[b].caption == "Command Refused")
            refusals.push_back(prompt.Boxes()[b]);
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0].caption, prompt.Boxes().back().caption);
    EXPECT_EQ(numbersAtRefusalBox, static_cast<int32_t>(confirmed.size()));
    EXPECT_EQ(
        refusals[0].text,
        "1 of " + std::to_string(confirmed.size()) +
            " commands was refused; the command history shows each refused command as "
            "Failed with its reason:\n1 command: The give-up firm \"0999\" of the trade is not among the "
            "firms received from the server: the command is not sent");
    EXPECT_EQ(refusals[0].owner, window->Handle());

    // The selection is gone with the next feed.
    session->UpdateClientData();
    for (int row = 0; row < DataRows(*window); ++row)
        EXPECT_NE(window->GetDataSource()->GetRecordEditState(static_cast<uint64_t>(row), false),
                  RecordSelected);
    window.reset();
    session.reset();
    server.Finish();
}

TEST_F(MultipleCommandsTest, AcceptAllGivesEachConfirmedRowOneCommandOrRefusalWhileRowsMove)
{
    const Case cases[] = {
        {"sorted by volume", true, false, false},
        {"volume left", false, true, false},
        {"selected rows of a sorted, filtered view", true, true, true},
    };
    for (const Case& c : cases)
    {
        Run(c);
        if (HasFatalFailure())
            return;
    }
}
} // namespace MultipleCommandsTests

namespace MultipleCommandsTests
{
constexpr const char* kNotConnected = "Not connected to the server: the command is not sent";
constexpr const char* kGreyedHistory =
    "The Command History button stays greyed until the connection is back and the login is complete; the "
    "command history keeps the commands not sent until then.";
const std::string kGiveUpRefusal = "The give-up firm \"0999\" of the trade is not among the firms received "
                                   "from the server: the command is not sent";

// The connection lost under the confirmation of Accept All, or before it: OK sends nothing, and
// says so: one summary box with the count and the reasons (and why the Command History cannot be
// opened now), a history line Failed for each confirmed trade, and an activity-log line for each
// carrying its number and its trade.
TEST_F(MultipleCommandsTest, ConnectionLostUnderOrBeforeTheConfirmationIsSaidForEveryTrade)
{
    for (const bool underTheBox : {true, false})
    {
        SCOPED_TRACE(underTheBox ? "lost under the box" : "lost before it");
        std::atomic<bool> cut{false};
        VlxTestServer server;
        const std::vector<std::string> download = Download();
        server.Accept()
            .Expect("RS")
            .Send(VlxTestServer::LoginAccepted(static_cast<uint32_t>(download.size()), "0042", "2"))
            .SendAll(download)
            .WaitUntil([&] { return cut.load(); })
            .CloseClient();
        server.Start();
        std::unique_ptr<TTradeAllocationGridForm> window = LogInAndOpen(server);
        ASSERT_FALSE(HasFailure());
        const std::string logPath = programDir / (std::string("activity-") + (underTheBox ? "1" : "2"));
        session->StartLogging(logPath);
        const auto loseConnection = [&]
        {
            cut = true;
            EXPECT_TRUE(RunUntil([&] { return !session->CanSendCommand(); }));
        };
        if (!underTheBox)
            loseConnection();
        const std::size_t boxesBefore = prompt.Boxes().size();
        prompt.onBox = [&]
        {
            if (prompt.Boxes().back().caption.rfind("Multiple Allocation", 0) == 0 && underTheBox)
                loseConnection();
        };
        window->AcceptAllDisplayedAction->Update();
        ASSERT_TRUE(window->AcceptAllDisplayedAction->Execute());
        prompt.onBox = nullptr;
        session->StopLogging();

        // The question, then one summary.
        ASSERT_EQ(prompt.Boxes().size(), boxesBefore + 2);
        const MessageBoxRequest& summary = prompt.Boxes().back();
        EXPECT_EQ(summary.caption, "Command Refused");
        EXPECT_EQ(summary.owner, window->Handle());
        EXPECT_EQ(summary.text,
                  "30 of 30 commands were refused; the command history shows each refused command as "
                  "Failed with its reason:\n29 commands: " +
                      std::string(kNotConnected) + "\n1 command: " + kGiveUpRefusal + "\n" + kGreyedHistory);
        EXPECT_TRUE(SentTrades(server).empty());

        // A line for each trade, Failed; an activity-log line for each that names its number
        // and its trade.
        const std::map<int32_t, CommandHistory> lines = HistoryLines();
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(kTrades));
        std::ifstream in(logPath);
        const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const auto& [number, line] : lines)
        {
            const int32_t id = number; // sent in displayed order, trade 1 first
            SCOPED_TRACE("trade " + std::to_string(id));
            EXPECT_EQ(line.CommandStatus.Get(), ActionStatusFailed);
            EXPECT_EQ(line.Description.GetString(),
                      "T" + std::to_string(id) + " - " + std::to_string(10 * id));
            EXPECT_EQ(line.ErrorMessage.GetString(),
                      id == kRefused ? kGiveUpRefusal : std::string("Not connected"));
            char text[160];
            std::snprintf(text, sizeof text, "Error(Command %09d not sent (T%d - %d, trade 5:%d): ", number,
                          id, 10 * id, id);
            const std::string expected =
                text + (id == kRefused ? kGiveUpRefusal : std::string(kNotConnected)) + ")\n";
            EXPECT_NE(log.find(expected), std::string::npos) << expected;
        }
        window.reset();
        session.reset();
        server.Finish();
    }
}

// A second Accept All while the first one's answers are held back: the trades still waiting are
// left out, and the confirmation says how many; the trade that came since gets its command. A
// single Accept on a waiting trade, and the allocation dialog's save on one, are refused at once.
// When the connection goes, no answer will come: the trades wait no more.
TEST_F(MultipleCommandsTest, TradesWhoseCommandsAwaitTheirAnswersAreLeftOut)
{
    constexpr int32_t kSent = kTrades - 1; // all but the one refused on the client
    constexpr int32_t kNew = kFirstLate;
    std::atomic<bool> cut{false};
    VlxTestServer server;
    const std::vector<std::string> download = Download();
    const auto target = static_cast<uint32_t>(download.size());
    server.Accept().Expect("RS").Send(VlxTestServer::LoginAccepted(target, "0042", "2")).SendAll(download);
    for (int32_t i = 0; i < kSent; ++i)
        server.Expect("SS"); // no answer
    server
        .Send(
            VlxTestServer::Business(target + 1, MsgNumberTradeAllocation, WireBody(Trade(kNew, 1000 + kNew))))
        .Expect("SS")
        .WaitUntil([&] { return cut.load(); })
        .CloseClient();
    server.Start();
    std::unique_ptr<TTradeAllocationGridForm> window = LogInAndOpen(server);
    ASSERT_FALSE(HasFailure());

    window->AcceptAllDisplayedAction->Update();
    ASSERT_TRUE(window->AcceptAllDisplayedAction->Execute());
    ASSERT_TRUE(
        RunUntil([&] { return SentTrades(server).size() == kSent && Held(*window, kNew) != nullptr; }));
    ASSERT_TRUE(RunUntil([&] { return DataRows(*window) == kTrades + 6; }));
    EXPECT_EQ(session->AwaitingAnswer(BaseKey(5, 1)), 1);
    EXPECT_EQ(session->AwaitingAnswer(BaseKey(5, kRefused)), 0);

    // The second Accept All: 29 trades left out, said in the question; the trade that came since
    // goes out, the one refused on the client is refused again.
    std::size_t boxes = prompt.Boxes().size();
    window->AcceptAllDisplayedAction->Update();
    ASSERT_TRUE(window->AcceptAllDisplayedAction->Execute());
    ASSERT_EQ(prompt.Boxes().size(), boxes + 2);
    EXPECT_EQ(prompt.Boxes()[boxes].caption,
              "Multiple Allocation - Total Volume " + std::to_string(10 * kRefused + 1000 + kNew));
    EXPECT_EQ(
        prompt.Boxes()[boxes].text,
        "You are about to allocate all currently displayed trades.\n29 trades are left out: the command "
        "sent earlier for each of them still awaits the server's answer.\nPress OK button to proceed with "
        "the allocation.");
    EXPECT_EQ(
        prompt.Boxes()[boxes + 1].text,
        "1 of 2 commands was refused; the command history shows each refused command as Failed with its "
        "reason:\n1 command: " +
            kGiveUpRefusal);
    ASSERT_TRUE(RunUntil([&] { return SentTrades(server).size() == kSent + 1; }));
    RunUntil([] { return false; }, 300); // a command too many would arrive meanwhile
    std::vector<int32_t> sent = SentTrades(server);
    ASSERT_EQ(sent.size(), static_cast<std::size_t>(kSent + 1));
    EXPECT_EQ(sent.back(), kNew);
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(std::adjacent_find(sent.begin(), sent.end()), sent.end()) << "a trade got two commands";

    // Accept on a waiting trade: no question, the refusal at once, with its line.
    const std::string waiting = "The command 000000001 sent earlier for the trade still awaits the server's "
                                "answer: the command is not sent";
    boxes = prompt.Boxes().size();
    window->BusinessObjectGrid->SetRow(DataRowOf(*window, 1) + 1);
    window->AcceptAllocationAction->Update();
    ASSERT_TRUE(window->AcceptAllocationAction->Execute());
    ASSERT_EQ(prompt.Boxes().size(), boxes + 1);
    EXPECT_EQ(prompt.Boxes().back().caption, "Command Refused");
    EXPECT_EQ(prompt.Boxes().back().text, waiting);
    std::map<int32_t, CommandHistory> lines = HistoryLines();
    EXPECT_EQ(lines.rbegin()->second.ErrorMessage.GetString(), waiting);
    EXPECT_EQ(lines.rbegin()->second.Description.GetString(), "T1 - 10");

    // Accept All and Accept All with Allocation over the waiting trade alone: nothing is left to
    // allocate, nothing is asked, and the dialog does not open.
    window->BusinessObjectGrid->SetRow(DataRowOf(*window, 1) + 1);
    window->ToggleSelectionAction->Update();
    ASSERT_TRUE(window->ToggleSelectionAction->Execute());
    boxes = prompt.Boxes().size();
    window->AcceptAllDisplayedAction->Update();
    ASSERT_TRUE(window->AcceptAllDisplayedAction->Execute());
    ASSERT_EQ(prompt.Boxes().size(), boxes + 1);
    EXPECT_EQ(prompt.Boxes().back().caption, "Multiple Allocation - Total Volume 0");
    EXPECT_EQ(prompt.Boxes().back().flags, unsigned(MB_OK | MB_ICONINFORMATION));
    EXPECT_EQ(
        prompt.Boxes().back().text,
        "You are about to allocate all currently selected trades.\n1 trade is left out: the command sent "
        "earlier for it still awaits the server's answer.\nNo trade is left to allocate.");
    EXPECT_TRUE(window->HasActiveSelection());
    boxes = prompt.Boxes().size();
    window->AcceptAllWithAllocationAction->Update();
    ASSERT_TRUE(window->AcceptAllWithAllocationAction->Execute());
    ASSERT_EQ(prompt.Boxes().size(), boxes + 1);
    EXPECT_EQ(prompt.Boxes().back().caption, "Multiple Allocation - Total Volume 0");
    EXPECT_EQ(
        prompt.Boxes().back().text,
        "You are about to allocate all currently selected trades.\n1 trade is left out: the command sent "
        "earlier for it still awaits the server's answer.\nNo trade is left to allocate.");
    ASSERT_TRUE(window->ToggleSelectionAction->Execute());

    // The allocation dialog of a waiting trade: its two parts are refused, the rest not sent.
    {
        BroadcastTradeAllocation trade(*Held(*window, 2));
        TAllocationsForm dialog(nullptr, window->Handle(), *session, trade);
        dialog.show();
        for (const char* quantity : {"5", "15"})
        {
            dialog.QuantityEdit->SetText(quantity);
            dialog.UpdateActions();
            ASSERT_TRUE(dialog.AcceptAllocationAction->Execute());
        }
        boxes = prompt.Boxes().size();
        dialog.UpdateActions();
        ASSERT_TRUE(dialog.SaveAndExitAction->Execute());
        ASSERT_EQ(prompt.Boxes().size(), boxes + 1);
        EXPECT_EQ(
            prompt.Boxes().back().text,
            "2 of 2 commands were refused; the command history shows each refused command as Failed with "
            "its reason:\n2 commands: The command 000000002 sent earlier for the trade still awaits the "
            "server's answer: the command is not sent");
    }
    RunUntil([] { return false; }, 300);
    EXPECT_EQ(SentTrades(server).size(), static_cast<std::size_t>(kSent + 1));

    // The connection goes: no answer will come, so no trade waits for one.
    cut = true;
    ASSERT_TRUE(RunUntil([&] { return !session->CanSendCommand(); }));
    for (const int32_t id : {1, 2, kNew})
        EXPECT_EQ(session->AwaitingAnswer(BaseKey(5, id)), 0) << id;
    lines = HistoryLines();
    EXPECT_EQ(
        std::string(lines.at(1).ErrorMessage.GetString()).rfind("No answer: the connection was lost", 0), 0u);
    window.reset();
    session.reset();
    server.Finish();
}
} // namespace MultipleCommandsTests

namespace MultipleCommandsTests
{
// One allocation key through every way a user applies it to a trade: the allocation dialog with
// the quick id chosen by mouse, by arrow keys or by typing (and Accept by Return), an accepted row
// edited again and applied by Save & Exit, Accept All with Allocation, and Accept All with QuickId.
// Each leads to the same command, or what differs is said in a box before anything is sent.
enum class Way
{
    Mouse,
    Arrows,
    Typed,
    EditedAndSaved,
    WithAllocation,
    WithQuickId,
};
constexpr Way kWays[] = {Way::Mouse,          Way::Arrows,         Way::Typed,
                         Way::EditedAndSaved, Way::WithAllocation, Way::WithQuickId};
const char* WayName(Way way)
{
    switch (way)
    {
    case Way::Mouse:
        return "dialog, mouse";
    case Way::Arrows:
        return "dialog, arrow keys";
    case Way::Typed:
        return "dialog, typed and Return";
    case Way::EditedAndSaved:
        return "dialog, row edited and applied at Save & Exit";
    case Way::WithAllocation:
        return "Accept All with Allocation";
    case Way::WithQuickId:
        return "Accept All with QuickId";
    }
    return "";
}

constexpr int32_t kOwnFirm = 1;     // 0042, the user's
constexpr int32_t kListedFirm = 2;  // 0102, in Give-Up To by its agreement
constexpr int32_t kOutsideFirm = 7; // 0107, stored, in no agreement

struct KeyCase
{
    const char* quickId;
    BaseKey firm;   // the key's own firm
    BaseKey giveUp; // the key's give-up firm
    // What the dialogs show in Give-Up To after the quick id is chosen ("" for nothing chosen).
    const char* shown;
    // The box at the dialogs' Accept: the question whether to go without a give-up, or the
    // advice to choose a give-up firm; empty for none.
    const char* dialogBox;
    // The question of Accept All with QuickId before anything is sent, or its refusal; empty for
    // none.
    const char* quickIdBox;
    bool quickIdRefused;
    BaseKey dialogGiveUp;  // the give-up the dialogs send
    BaseKey quickIdGiveUp; // the give-up Accept All with QuickId sends
};

const char* const kWildQuestion =
    "Allocation key WILD gives up to any firm (000*), which names no firm a trade can be given up to, so "
    "no give-up is sent with this allocation.\nAccept the allocation without a give-up?";
const char* const kWildQuickIdQuestion =
    "Allocation key WILD gives up to any firm (000*), which names no firm a trade can be given up to, so "
    "no give-up is sent with these allocations.\nAllocate the trades without a give-up?";
const char* const kOutsideQuestion =
    "Allocation key OUTSIDE gives up to the firm 1:7 (0107), which is not in the Give-Up To list, so no "
    "give-up is sent with this allocation.\nAccept the allocation without a give-up?";
const char* const kBadGiveUpAdvice =
    "Allocation key BADGIVEUP: The give-up firm 26251:97 of the record is not "
    "among the firms received from the server.\nChoose a give-up firm.";
const char* const kBadGiveUpRefusal =
    "Allocation key BADGIVEUP: The give-up firm 26251:97 of the record is not among the firms received from "
    "the server: no command is sent";

const KeyCase kKeyCases[] = {
    {"PLAIN", BaseKey(1, kOwnFirm), BaseKey(), "<none>", "", "", false, BaseKey(), BaseKey()},
    {"INLIST", BaseKey(1, kOwnFirm), BaseKey(1, kListedFirm), "0102", "", "", false, BaseKey(1, kListedFirm),
     BaseKey(1, kListedFirm)},
    {"OUTSIDE", BaseKey(1, kOwnFirm), BaseKey(1, kOutsideFirm), "<none>", kOutsideQuestion, "", false,
     BaseKey(), BaseKey(1, kOutsideFirm)},
    {"WILD", BaseKey(1, kOwnFirm), BaseKey(999, 0), "<none>", kWildQuestion, kWildQuickIdQuestion, false,
     BaseKey(), BaseKey()},
    {"BADGIVEUP", BaseKey(1, kOwnFirm), BaseKey(26251, 97), "", kBadGiveUpAdvice, kBadGiveUpRefusal, true,
     BaseKey(), BaseKey()},
    {"NOFIRM", BaseKey(), BaseKey(), "<none>", "", "", false, BaseKey(), BaseKey()},
    {"UNKNOWN", BaseKey(26253, 99), BaseKey(), "<none>", "", "", false, BaseKey(), BaseKey()},
    {"OTHER", BaseKey(1, kListedFirm), BaseKey(), "<none>", "", "", false, BaseKey(), BaseKey()},
};
constexpr int32_t kKeyCount = static_cast<int32_t>(std::size(kKeyCases));
constexpr int32_t kWayCount = static_cast<int32_t>(std::size(kWays));

// The trade a key goes to by a way: one of its own for each.
int32_t TradeOf(int32_t key, int32_t way)
{
    return 1 + key * kWayCount + way;
}

// The day: three firms, the agreement that lists 0102 in Give-Up To, the keys of kKeyCases
// (each with its own client account and account type) and a trade to allocate for each key and
// way.
std::vector<std::string> KeyDay()
{
    std::vector<std::pair<uint32_t, std::string>> bodies;
    for (const auto& [id, symbol] :
         {std::pair{kOwnFirm, "0042"}, std::pair{kListedFirm, "0102"}, std::pair{kOutsideFirm, "0107"}})
    {
        Firm firm{TypeFirmIdentification(symbol)};
        firm.BaseKey = BaseKey(1, id);
        bodies.emplace_back(MsgNumberFirm, WireBody(firm));
    }
    Agreement agreement(BaseKey(1, kListedFirm), BaseKey(1, kOwnFirm), TypeClassModel());
    agreement.BaseKey = BaseKey(2, 1);
    bodies.emplace_back(MsgNumberAgreement, WireBody(agreement));
    int32_t keyId = 0;
    for (const KeyCase& k : kKeyCases)
    {
        AllocationKey key(TypeQuickId(k.quickId), k.firm, TypeClassModel());
        key.BaseKey = BaseKey(3, ++keyId);
        key.GiveUpFirmBaseKey = k.giveUp;
        key.ClientAccountNumber = ("ACC-" + std::string(k.quickId)).c_str();
        key.OverrideAccountType = true;
        key.AccountType.Set(3); // NonClient
        bodies.emplace_back(MsgNumberAllocationKey, WireBody(key));
    }
    for (int32_t id = 1; id <= kKeyCount * kWayCount; ++id)
    {
        BroadcastTradeAllocation trade = Trade(id, 10 * id);
        trade.GiveUpFirm = TypeFirmIdentification();
        bodies.emplace_back(MsgNumberTradeAllocation, WireBody(trade));
    }
    std::vector<std::string> payloads;
    for (std::size_t i = 0; i < bodies.size(); ++i)
        payloads.push_back(
            VlxTestServer::Business(static_cast<uint32_t>(i + 1), bodies[i].first, bodies[i].second));
    return payloads;
}

class KeyWaysTest : public MultipleCommandsTest
{
protected:
    // The trade's row made the only selected one.
    void SelectOnly(TTradeAllocationGridForm& window, int32_t id)
    {
        for (int row = 0; row < DataRows(window); ++row)
        {
            const bool selected = window.GetDataSource()->GetRecordEditState(static_cast<uint64_t>(row),
                                                                             false) == RecordSelected;
            const bool wanted =
                Trades(window).GetRecord(static_cast<uint64_t>(row))->BaseKey == BaseKey(5, id);
            if (selected == wanted)
                continue;
            window.BusinessObjectGrid->SetRow(row + 1);
            window.ToggleSelectionAction->Update();
            ASSERT_TRUE(window.ToggleSelectionAction->Execute());
        }
    }
    // Chooses the quick id in the dialog's list the way given.
    static void ChooseQuickId(TAllocationDialog& form, Way way, const std::string& quickId)
    {
        TListBox* list = form.QuickIdListBox;
        if (way == Way::Arrows)
        {
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Home);
            for (int i = 0; i < list->count() && list->Item(list->ItemIndex()) != quickId; ++i)
                QTest::keyClick(list, Qt::Key_Down);
        }
        else if (way == Way::Typed)
        {
            list->setFocus();
            QTest::keyClicks(list, QString::fromStdString(quickId));
        }
        else
        {
            const QList<QListWidgetItem*> items =
                list->findItems(QString::fromStdString(quickId), Qt::MatchExactly | Qt::MatchCaseSensitive);
            ASSERT_EQ(items.size(), 1);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items[0]).center());
        }
        ASSERT_EQ(list->Item(list->ItemIndex()), quickId);
    }
    // Accepts the entry as the way does; after an advice to choose a give-up firm the user
    // chooses "<none>" and accepts again.
    void Accept(TAllocationDialog& form, Way way, const KeyCase& k)
    {
        const std::size_t rows = form.GridData.size();
        const auto press = [&]
        {
            form.UpdateActions();
            if (way == Way::Typed)
                QTest::keyClick(form.QuickIdListBox, Qt::Key_Return);
            else
                QTest::mouseClick(form.AcceptButton, Qt::LeftButton);
        };
        press();
        if (k.quickIdRefused)
        {
            ASSERT_EQ(form.GridData.size(), rows);
            EXPECT_EQ(form.focusWidget(), form.GiveUpToComboBox);
            form.GiveUpToComboBox->setCurrentIndex(form.GiveUpToComboBox->findText("<none>"));
            press();
        }
        ASSERT_EQ(form.GridData.size(), rows + 1);
    }
};

TEST_F(KeyWaysTest, AKeyGivesTheSameCommandOnEveryWayOrSaysWhatDiffers)
{
    VlxTestServer server;
    const std::vector<std::string> download = KeyDay();
    server.Accept()
        .Expect("RS")
        .Send(VlxTestServer::LoginAccepted(static_cast<uint32_t>(download.size()), "0042", "2"))
        .SendAll(download);
    server.Start();
    auto window = LogInAndOpen(server, kKeyCount * kWayCount);
    ASSERT_FALSE(HasFailure());

    // Every question is answered Yes, every other box OK.
    prompt.answer = [](const MessageBoxRequest& box)
    { return (box.flags & MB_YESNO) == MB_YESNO ? IDYES : IDOK; };
    for (int32_t keyIndex = 0; keyIndex < kKeyCount; ++keyIndex)
    {
        const KeyCase& k = kKeyCases[keyIndex];
        for (int32_t wayIndex = 0; wayIndex < kWayCount; ++wayIndex)
        {
            const Way way = kWays[wayIndex];
            const int32_t id = TradeOf(keyIndex, wayIndex);
            SCOPED_TRACE(std::string(k.quickId) + " / " + WayName(way));
            const std::size_t boxes = prompt.Boxes().size();
            std::string shown = "?";
            if (way == Way::WithQuickId)
            {
                SelectOnly(*window, id);
                ASSERT_FALSE(HasFatalFailure());
                prompt.modal = [&](ModalDialog& dialog)
                {
                    auto& list = dynamic_cast<TListSingleSelectionForm&>(dialog);
                    list.show();
                    const QList<QListWidgetItem*> items =
                        list.SourceListBox->findItems(k.quickId, Qt::MatchExactly | Qt::MatchCaseSensitive);
                    EXPECT_EQ(items.size(), 1);
                    if (items.size() != 1)
                        return IDCANCEL;
                    QTest::mouseClick(list.SourceListBox->viewport(), Qt::LeftButton, {},
                                      list.SourceListBox->visualItemRect(items[0]).center());
                    list.OKButton->click();
                    return IDOK;
                };
                window->AcceptAllWithQuickIdAction->Update();
                ASSERT_TRUE(window->AcceptAllWithQuickIdAction->Execute());
            }
            else
            {
                prompt.modal = [&](ModalDialog& dialog)
                {
                    auto& form = dynamic_cast<TAllocationDialog&>(dialog);
                    form.show();
                    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
                    ChooseQuickId(form, way, k.quickId);
                    if (HasFatalFailure())
                        return IDCANCEL;
                    shown = form.GiveUpToComboBox->currentIndex() < 0 ? "" : form.GiveUpToComboBox->Text();
                    Accept(form, way, k);
                    if (HasFatalFailure())
                        return IDCANCEL;
                    if (way == Way::EditedAndSaved)
                    {
                        // The row back in the entry area, applied by Save & Exit's question.
                        form.AllocationGrid->SetRow(static_cast<int>(form.GridData.size()));
                        form.UpdateActions();
                        EXPECT_TRUE(form.EditAllocationAction->Execute());
                    }
                    form.UpdateActions();
                    EXPECT_TRUE(form.SaveAndExitAction->Execute());
                    form.hide();
                    return IDOK;
                };
                if (way == Way::WithAllocation)
                {
                    SelectOnly(*window, id);
                    ASSERT_FALSE(HasFatalFailure());
                    window->AcceptAllWithAllocationAction->Update();
                    ASSERT_TRUE(window->AcceptAllWithAllocationAction->Execute());
                }
                else
                {
                    window->BusinessObjectGrid->SetRow(DataRowOf(*window, id) + 1);
                    window->NewAllocationAction->Update();
                    ASSERT_TRUE(window->NewAllocationAction->Execute());
                }
                EXPECT_EQ(shown, k.shown);
            }
            prompt.modal = nullptr;
            session->UpdateClientData(); // the selection goes with the feed

            // The boxes said: the dialogs' at Accept (twice when the row is applied again at
            // Save & Exit, after its question), or the one of Accept All with QuickId.
            std::vector<std::string> said;
            for (std::size_t b = boxes; b < prompt.Boxes().size(); ++b)
                if (prompt.Boxes()[b].caption != "Allocation - Data Validation")
                    said.push_back(prompt.Boxes()[b].text);
            std::vector<std::string> expected;
            const char* box = way == Way::WithQuickId ? k.quickIdBox : k.dialogBox;
            if (*box != '\0')
                expected.push_back(box);
            if (way == Way::EditedAndSaved && *box != '\0' && !k.quickIdRefused)
                expected.push_back(box); // asked again when the edited row is applied
            EXPECT_EQ(said, expected);
        }
    }

    // What reached the server, by trade.
    RunUntil([] { return false; }, 300);
    std::map<int32_t, CommandNewAllocation> sent;
    for (const std::string& frame : server.Received())
        if (frame.compare(0, 2, "SS") == 0)
        {
            std::string body = frame.substr(11);
            MMsgFormat reader(body.data(), static_cast<int32_t>(body.size()), false);
            CommandNewAllocation command;
            command.ObjectIterator(reader);
            EXPECT_TRUE(sent.emplace(command.PreviousAllocationBaseKey.Identifier.Get(), command).second);
        }
    for (int32_t keyIndex = 0; keyIndex < kKeyCount; ++keyIndex)
    {
        const KeyCase& k = kKeyCases[keyIndex];
        for (int32_t wayIndex = 0; wayIndex < kWayCount; ++wayIndex)
        {
            const Way way = kWays[wayIndex];
            SCOPED_TRACE(std::string(k.quickId) + " / " + WayName(way));
            const auto found = sent.find(TradeOf(keyIndex, wayIndex));
            if (way == Way::WithQuickId && k.quickIdRefused)
            {
                EXPECT_EQ(found, sent.end());
                continue;
            }
            ASSERT_NE(found, sent.end());
            const CommandNewAllocation& command = found->second;
            EXPECT_EQ(command.GiveUpFirmBaseKey, way == Way::WithQuickId ? k.quickIdGiveUp : k.dialogGiveUp);
            EXPECT_EQ(command.AllocationKeyBaseKey, BaseKey(3, keyIndex + 1));
            EXPECT_STREQ(command.QuickId.GetString(), k.quickId);
            EXPECT_EQ(command.ClientAccountNumber.GetString(), "ACC-" + std::string(k.quickId));
            EXPECT_EQ(command.AccountType.Get(), 3);
            EXPECT_EQ(command.FirmBaseKey, BaseKey(1, kOwnFirm));
            EXPECT_EQ(command.Volume.Get(), 10 * TradeOf(keyIndex, wayIndex));
        }
    }
    window.reset();
    session.reset();
    server.Finish();
}
} // namespace MultipleCommandsTests
