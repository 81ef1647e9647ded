// The multiple commands of the trade-allocation window against the test server: Accept All over
// a sorted view, a filtered view and a selection, with a row refused on the client in the
// middle while answers and broadcasts arrive. The prompt answers every box; a "Command Refused"
// box runs the session as the event loop under a real box would, so the rows change under it.

#include "QtTestApplication.h"
#include "StoreTestSupport.h"

#include "BroadcastTradeAllocationUpdate.h"
#include "ClearingCodes.h"
#include "CommandNewAllocation.h"
#include "Firm.h"
#include "TTradeAllocationGridForm.h"
#include "TradeAllocationIndexes.h"
#include "VLXInterfaceViews.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
