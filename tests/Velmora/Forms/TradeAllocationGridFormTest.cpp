// The trade-allocation window over a session with stored trades: the rights and rules of its
// actions, the selection and its captions, Show Unallocated, row colours and the details view.

#include "AllocationKey.h"
#include "GridPaintRecorder.h"
#include "QtTestApplication.h"
#include "ScriptedPromptResponder.h"
#include "StoreTestSupport.h"
#include "TGenericBOForm.h"
#include "TTradeAllocationGridForm.h"
#include "TVLXSummaryForm.h"
#include "VLXInterfaceViews.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>

namespace
{
// The names cover the values of several fields, so numbers repeat: 0 is kAllocation as a clearing
// type and kWaiting as a status. Only the field a name is passed to gives it its meaning.
enum : unsigned char
{
    kMultipleAllocation = 4,
    kAllocation = 0,
    kGiveUp = 1,
    kTrade = 2,
    kWaiting = 0,
    kAccepted = 2,
};

// An aggregate filled by position, so a new member belongs at the end with a default, or the rows
// below shift. symbol may be left out; it is then null and MakeRow derives one.
struct RowSpec
{
    unsigned char clearingType;
    unsigned char status;
    int32_t volume;
    const char* giveUpFirm;
    unsigned char verb;
    const char* symbol = nullptr; // by default one of the row's own
};

// Rows 0 to 4: an open trade, another firm's give-up, a trade of volume 0, an accepted
// allocation, a give-up to the user's firm.
const RowSpec kRows[] = {
    {kTrade, kWaiting, 10, "", 0},      {kGiveUp, kWaiting, 5, "0100", 0}, {kTrade, kWaiting, 0, "", 0},
    {kAllocation, kAccepted, 7, "", 0}, {kGiveUp, kWaiting, 3, "0042", 0},
};

// What must differ between rows comes from id: 1 gives key (5, 1), trade 101 and symbol OESX 3001.
// Calling it again with the same id builds a newer state of the same record, not a second one.
BroadcastTradeAllocation MakeRow(int32_t id, const RowSpec& spec)
{
    BroadcastTradeAllocation row(BaseKey(5, id));
    row.TradeIdentifier = 100 + id;
    row.TradeSymbol = spec.symbol ? spec.symbol : ("OESX " + std::to_string(3000 + id)).c_str();
    row.AllocationSymbol = row.TradeSymbol;
    row.AllocationType.Set(kMultipleAllocation);
    row.ClearingType.Set(spec.clearingType);
    row.ClearingStatus.Set(spec.status);
    row.AllocationVolume = spec.volume;
    row.OriginalVolume = spec.volume;
    row.GiveUpFirm = TypeFirmIdentification(spec.giveUpFirm);
    // Rows belong to firm 0042 whoever they are given up to; a give-up to 0042 is therefore one to
    // the user's own firm.
    row.FirmIdentification = TypeFirmIdentification("0042");
    row.Verb.Set(spec.verb);
    return row;
}

// Holds one window at a time over a session filled by Start, which a test may call again after
// resetting the window. The window refers to titles, colours and config, so these are declared
// before it and outlive it.
class TradeAllocationGridFormTest : public SessionFixture
{
protected:
    // A session logged in with the access mode (live or historical) holding the rows.
    void Start(const std::string& access, bool live = true, const std::vector<RowSpec>& rows = {})
    {
        MakeSession();
        if (!live)
            session->Login("USER01", "secret", MDate(), false); // no connection: only the kind is kept
        LogIn(*session, access);
        // Either branch of the conditional ends in a temporary vector, and binding it to this
        // reference keeps it alive for the loop below. An empty list means the default kRows, so a
        // test cannot ask for no rows at all.
        const std::vector<RowSpec>& specs =
            rows.empty() ? std::vector<RowSpec>(std::begin(kRows), std::end(kRows)) : rows;
        for (std::size_t i = 0; i < specs.size(); ++i)
            Deliver(*session, &VLXEventManager::ProcessCreateBTAMessage,
                    WireBody(MakeRow(static_cast<int32_t>(i + 1), specs[i])));
        config.Section = "1";
        config.WindowTitle = "BroadcastTradeAllocation Data Window: 1";
        titles = std::make_unique<TitleManager>(GetDefaultTitles(ChildTradeAllocation), "TradeTitles");
        window = std::make_unique<TTradeAllocationGridForm>(
            nullptr, NewInterfaceView(ChildTradeAllocation).release(), *session, titles.get(), colours,
            &config, ChildTradeAllocation);
        session->UpdateClientData();
    }
    void TearDown() override
    {
        // The window refers to the session, so it has to be gone before the base class tears its
        // part down.
        window.reset();
        SessionFixture::TearDown();
    }
    bool Enabled(TAction* action)
    {
        // The enabled state is worked out on Update; reading it without that call could give the
        // answer for an earlier row or selection.
        action->Update();
        return action->Enabled();
    }
    // Rows count from 0 as in kRows, while grid row 0 holds the titles: row 3 becomes grid row 4.
    void SelectRow(int row) { window->BusinessObjectGrid->SetRow(row + 1); }

    ScriptedPromptResponder responder;
    BaseGridConfig config;
    ClearingTypeManager colours;
    std::unique_ptr<TitleManager> titles;
    std::unique_ptr<TTradeAllocationGridForm> window;
};
} // namespace

TEST_F(TradeAllocationGridFormTest, RulesFollowTheRowAndTheUsersRights)
{
    struct Case
    {
        const char* access;
        int row;
        bool accept, newAllocation, giveBack, remove, toggle;
    };
    const Case cases[] = {
        {"2", 0, true, true, false, false, true},   // an open trade
        {"2", 1, false, false, false, false, true}, // another firm's give-up
        {"2", 2, false, true, false, false, true},  // volume 0: no Accept, New Allocation still
        {"2", 3, false, false, false, true, true},  // an accepted allocation can be cancelled
        {"2", 4, true, true, true, false, true},    // a give-up to the user's firm
        {"3", 0, false, true, false, false, false}, // a super user may only open the dialog
        {"3", 1, false, true, false, false, false}, // ... for any firm's give-up
        {"4", 1, false, true, false, false, false}, {"1", 0, false, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.access) + " row " + std::to_string(c.row));
        Start(c.access);
        ASSERT_EQ(window->BusinessObjectGrid->RowCount(), 6);
        SelectRow(c.row);
        EXPECT_EQ(Enabled(window->AcceptAllocationAction), c.accept);
        EXPECT_EQ(Enabled(window->NewAllocationAction), c.newAllocation);
        EXPECT_EQ(Enabled(window->GiveBackAction), c.giveBack);
        EXPECT_EQ(Enabled(window->DeleteAllocationAction), c.remove);
        EXPECT_EQ(Enabled(window->ToggleSelectionAction), c.toggle);
        // The All commands look at the displayed rows together, not at the current one, so their
        // state changes with the access mode but not with the row. That is the pattern of toggle
        // too, which is why it serves as their expected value.
        EXPECT_EQ(Enabled(window->AcceptAllDisplayedAction), c.toggle); // rows 0 and 4 allocate
        EXPECT_EQ(Enabled(window->DeleteAllAllocationAction), c.toggle);
        EXPECT_TRUE(Enabled(window->SummaryAction));
        EXPECT_TRUE(Enabled(window->UnallocatedTradesAction));
        EXPECT_FALSE(Enabled(window->NewRowAction) || Enabled(window->CopyAction) ||
                     Enabled(window->DeleteAction));
        EXPECT_FALSE(window->NewRowAction->Visible());
        EXPECT_EQ(window->CanEditBusinessObjectRecord(c.row), true);
        // No allocation key stored: Accept All with QuickId stays off.
        EXPECT_FALSE(Enabled(window->AcceptAllWithQuickIdAction));
        window.reset();
    }
}

TEST_F(TradeAllocationGridFormTest, HistoricalDataTurnsTheCommandsOff)
{
    Start("2", false);
    SelectRow(0);
    // These would all be enabled for row 0 with live data and access 2, so what turns them off is
    // the historical log-in alone.
    for (TAction* action :
         {window->AcceptAllocationAction, window->NewAllocationAction, window->ToggleSelectionAction,
          window->AcceptAllDisplayedAction, window->DeleteAllAllocationAction})
        EXPECT_FALSE(Enabled(action)) << action->Name();
    EXPECT_FALSE(window->CanEditBusinessObjectRecord(0));
    EXPECT_TRUE(Enabled(window->SummaryAction));
    EXPECT_TRUE(Enabled(window->UnallocatedTradesAction));
    // Ctrl+left click still marks a read-write user's row.
    window->HandleMouseDown(Qt::LeftButton, Qt::ControlModifier, 0, 0);
    EXPECT_EQ(window->GetRecordStatusText(0), " - Selected");
    EXPECT_TRUE(window->HasActiveSelection());
}

// The confirmations of Accept All name the whole total of what they send, past 2^31 too: the
// displayed rows, a selection, and the quick id list's caption.
TEST_F(TradeAllocationGridFormTest, AcceptAllConfirmationsShowTheWholeTotal)
{
    // The largest signed 32-bit value, so that a sum of two already leaves the range: 3 *
    // 2147483647 + 100000 = 6442550941.
    const RowSpec big{kTrade, kWaiting, 2147483647, "", 0};
    Start("2", true, {big, big, big, {kTrade, kWaiting, 100000, "", 0}});
    // Accept All with QuickId stays off until an allocation key is stored, so one is delivered
    // before the action is used.
    AllocationKey key(TypeQuickId("MAPL-CLIENT1"), BaseKey(1, 3), TypeClassModel());
    key.BaseKey = BaseKey(3, 1);
    Deliver(*session, &VLXEventManager::ProcessAllocationKey, WireBody(key), 6);
    const auto confirmation = [this](TAction* action)
    {
        // The answer is Cancel so that the rows stay as they are and can be summed again by the
        // next command.
        responder.AnswerMessageBox(IDCANCEL);
        // Counting the boxes before and after tells a new box from an older one, whose caption
        // would otherwise be returned when none appears.
        const std::size_t boxes = responder.MessageBoxes().size();
        action->Update();
        EXPECT_TRUE(action->Execute());
        return responder.MessageBoxes().size() == boxes + 1 ? responder.MessageBoxes().back().caption
                                                            : std::string("no box");
    };
    EXPECT_EQ(confirmation(window->AcceptAllDisplayedAction),
              "Multiple Allocation - Total Volume 6442550941");
    std::string quickIdCaption;
    responder.AnswerModal(
        [&quickIdCaption](ModalDialog& dialog)
        {
            quickIdCaption = dynamic_cast<TForm&>(dialog).Caption();
            return static_cast<int>(mrCancel);
        });
    window->AcceptAllWithQuickIdAction->Update();
    EXPECT_TRUE(window->AcceptAllWithQuickIdAction->Execute());
    EXPECT_EQ(quickIdCaption, "QuickId Selection - Multiple Allocation - Total Volume 6442550941");
    // Two of the large trades selected.
    for (int row : {0, 1})
    {
        SelectRow(row);
        ASSERT_TRUE(window->ToggleSelectionAction->Execute());
    }
    EXPECT_EQ(confirmation(window->AcceptAllDisplayedAction),
              "Multiple Allocation - Total Volume 4294967294");
}

TEST_F(TradeAllocationGridFormTest, SelectionNarrowsTheAllCommands)
{
    Start("2");
    EXPECT_EQ(window->AcceptAllDisplayedAction->Caption(), "Accept A&ll Displayed...");
    EXPECT_EQ(window->GetTotalAllocatedVolume(), 13); // rows 0 and 4
    // Only the accepted allocation selected: nothing to accept, one to cancel.
    SelectRow(3);
    ASSERT_TRUE(window->ToggleSelectionAction->Execute());
    EXPECT_TRUE(window->HasActiveSelection());
    EXPECT_EQ(window->AcceptAllDisplayedAction->Caption(), "Accept A&ll Selected...");
    EXPECT_EQ(window->AcceptAllWithQuickIdAction->Caption(), "Accept All Selected with &QuickId...");
    EXPECT_EQ(window->AcceptAllWithAllocationAction->Caption(), "A&ccept All Selected with Allocation...");
    EXPECT_EQ(window->DeleteAllAllocationAction->Caption(), "Delete A&ll Selected...");
    EXPECT_EQ(window->DeleteAllAllocationAction->Hint(),
              "Delete All Selected|Delete all currently selected allocations");
    // The narrowed command finds only row 3, which is already accepted, while that same state is
    // what makes it possible to cancel.
    EXPECT_FALSE(Enabled(window->AcceptAllDisplayedAction));
    EXPECT_TRUE(Enabled(window->DeleteAllAllocationAction));
    EXPECT_EQ(window->GetTotalAllocatedVolume(), 0);
    // Ctrl+click adds the open trade.
    SelectRow(0);
    window->HandleMouseDown(Qt::LeftButton, Qt::ControlModifier, 0, 0);
    EXPECT_TRUE(Enabled(window->AcceptAllDisplayedAction));
    // Rows 0 and 3 are marked; the accepted row 3 adds nothing to the volume.
    EXPECT_EQ(window->GetTotalAllocatedVolume(), 10);
    // A click without Ctrl changes nothing; unmarking both restores the displayed captions.
    window->HandleMouseDown(Qt::LeftButton, Qt::NoModifier, 0, 0);
    EXPECT_EQ(window->GetRecordStatusText(0), " - Selected");
    window->HandleMouseDown(Qt::LeftButton, Qt::ControlModifier, 0, 0);
    SelectRow(3);
    ASSERT_TRUE(window->ToggleSelectionAction->Execute());
    EXPECT_FALSE(window->HasActiveSelection());
    EXPECT_EQ(window->AcceptAllDisplayedAction->Caption(), "Accept A&ll Displayed...");
    EXPECT_EQ(window->GetTotalAllocatedVolume(), 13);
    // The session's removal of the marks at its next feed.
    SelectRow(0);
    ASSERT_TRUE(window->ToggleSelectionAction->Execute());
    // The session and the window each have to be told to drop the marks, and the row text is read
    // only after the next update.
    session->RemoveSelection();
    window->ResetActiveSelection();
    session->UpdateClientData();
    EXPECT_EQ(window->GetRecordStatusText(0), "");
    EXPECT_EQ(window->AcceptAllDisplayedAction->Caption(), "Accept A&ll Displayed...");
}

TEST_F(TradeAllocationGridFormTest, AcceptAllWithAllocationNeedsAgreeingRows)
{
    const RowSpec same[] = {{kTrade, kWaiting, 10, "", 0, "OESX 3000"},
                            {kTrade, kWaiting, 4, "", 0, "OESX 3000"}};
    Start("2", true, {std::begin(same), std::end(same)});
    EXPECT_TRUE(Enabled(window->AcceptAllWithAllocationAction));
    window.reset();
    // Same symbol, but the second row has verb 1 instead of 0, and that difference alone turns the
    // action off.
    const RowSpec differ[] = {{kTrade, kWaiting, 10, "", 0, "OESX 3000"},
                              {kTrade, kWaiting, 4, "", 1, "OESX 3000"}};
    Start("2", true, {std::begin(differ), std::end(differ)});
    EXPECT_FALSE(Enabled(window->AcceptAllWithAllocationAction));
    EXPECT_TRUE(Enabled(window->AcceptAllDisplayedAction));
    // Rows that change reach the rules: the second row now buys too.
    BroadcastTradeAllocation row = MakeRow(2, {kTrade, kWaiting, 4, "", 0, "OESX 3000"});
    Deliver(*session, &VLXEventManager::ProcessCreateBTAMessage, WireBody(row));
    session->UpdateClientData();
    EXPECT_TRUE(Enabled(window->AcceptAllWithAllocationAction));
}

TEST_F(TradeAllocationGridFormTest, ShowUnallocatedReplacesItsColumnsAndKeepsOthers)
{
    Start("2");
    // The main window is static state shared by the grid forms, so it is set back to 0 at the end
    // for the tests that follow.
    TBaseGridForm::SetMainWindow(mainWindow.Id());
    // A reference into the data source's own filter: what is assigned here takes effect in the
    // window, and the result of each press can be read back through it.
    std::vector<ColumnFilter>& filters = window->GetDataSource()->GetFilter().Filters;
    ColumnFilter clearingType;
    clearingType.ColumnDefaultTitle = "ClearingType";
    clearingType.ValueList = {"Allocation"};
    ColumnFilter symbol;
    symbol.ColumnDefaultTitle = "TradeSymbol";
    symbol.Operator = OperatorHaving;
    symbol.Value = "OESX";
    filters = {clearingType, symbol};
    // The second press checks that the filters are replaced, not appended: two filters before and
    // four new columns give 6 both times.
    for (int press = 0; press < 2; ++press)
    {
        ASSERT_TRUE(window->UnallocatedTradesAction->Execute());
        ASSERT_EQ(filters.size(), 6u);
        std::vector<std::string> columns;
        for (const ColumnFilter& filter : filters)
            columns.push_back(filter.ColumnDefaultTitle);
        EXPECT_EQ(columns, (std::vector<std::string>{"ClearingType", "TradeSymbol", "AllocationVolume",
                                                     "ClearingStatus", "GiveUpFirm", "TradeStatus"}));
        // "=" lists are kept sorted by the data source.
        StringVector types = filters[0].ValueList;
        std::sort(types.begin(), types.end());
        EXPECT_EQ(types, (StringVector{"Give-Up", "Trade"}));
        EXPECT_EQ(filters[1].Value, "OESX");
        // Greater than 0 drops row 2, whose volume is 0.
        EXPECT_EQ(filters[2].Operator, OperatorGreater);
        EXPECT_EQ(filters[2].Value, "0");
        EXPECT_EQ(filters[3].ValueList, (StringVector{"Accepted", "Sent", "SentInProgress", "Waiting"}));
        EXPECT_EQ(filters[4].Operator, OperatorHaving);
        EXPECT_EQ(filters[4].Value, "0042");
        // Trades without a give-up firm pass through AcceptNull, give-ups to 0042 by their value;
        // row 1, given up to 0100, is dropped.
        EXPECT_TRUE(filters[4].AcceptNull);
        EXPECT_EQ(filters[5].ValueList, (StringVector{"Active"}));
    }
    EXPECT_EQ(mainWindow.Received().size(), 2u); // the workspace heard of each press
    // The open trade and the give-up to the user's firm remain.
    EXPECT_EQ(window->BusinessObjectGrid->RowCount() - 1, 2);
    TBaseGridForm::SetMainWindow(0);
}

TEST_F(TradeAllocationGridFormTest, RowsArePaintedByClearingTypeUnderColumnColours)
{
    colours.SetColor(static_cast<EnumClearingType>(kGiveUp), 0x00FF00);
    Start("2");
    TCanvas& canvas = window->BusinessObjectGrid->Canvas();
    const int column = static_cast<int>(window->GetDataSource()->get_ColumnIndex("TradeSymbol"));
    // The call leaves its result in the canvas brush, which is read back each time without
    // painting a cell. It takes grid rows, so 2 is data row 1.
    window->SetCustomGridColors(column, 2); // row 1: a give-up
    EXPECT_EQ(canvas.Brush.Color, TColor(0x00FF00));
    window->SetCustomGridColors(column, 1); // row 0: a trade, no colour of its own
    EXPECT_EQ(canvas.Brush.Color, window->BusinessObjectGrid->Color);
    // A background set for the column wins over the row's clearing-type colour, here over the
    // green of the give-up.
    titles->GetProperties()["TradeSymbol"].Background = 0x0000FF;
    window->SetCustomGridColors(column, 2);
    EXPECT_EQ(canvas.Brush.Color, TColor(0x0000FF));
}

TEST_F(TradeAllocationGridFormTest, DetailsListTheFieldsSorted)
{
    Start("2");
    ASSERT_NE(window->ActionList->Find("EditRowAction"), nullptr);
    EXPECT_EQ(window->EditRowAction->Caption(), "&View Details...");
    EXPECT_EQ(window->EditRowAction->Hint(), "View data of currently selected row");
    const std::string text = window->GetDetailsText(0);
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_GT(lines.size(), 50u);
    EXPECT_EQ(lines[0].substr(0, 50), std::string("BaseKey.Session").append(35, ' '));
    EXPECT_EQ(lines.back().substr(0, 10), "ClientMemo");
    std::vector<std::string> shown;
    std::string caption;
    responder.AnswerModal(
        [&](ModalDialog& dialog)
        {
            auto& details = dynamic_cast<TGenericBOForm&>(dialog);
            shown = details.Lines();
            caption = details.Caption();
            return int(mrOk);
        });
    EXPECT_TRUE(window->EditBusinessObjectRecord(0));
    EXPECT_EQ(caption, "Trade Details");
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // Sorting must not lose or merge lines, so the count has to match that of the text.
    EXPECT_EQ(shown.size(), lines.size());
}

// The Summary action shows the volume summary over the window's rows, modally; its totals are to
// be read, with no cell drawn as current.
TEST_F(TradeAllocationGridFormTest, SummaryActionShowsTheWindowsTotals)
{
    Start("2");
    std::string totals;
    std::vector<std::string> marked;
    responder.AnswerModal(
        [&totals, &marked](ModalDialog& dialog)
        {
            auto& summary = dynamic_cast<TVLXSummaryForm&>(dialog);
            totals = summary.GetCellValue(1, 1) + " " + summary.GetCellValue(1, 2) + " " +
                     summary.GetCellValue(1, 3);
            // The responder answers in place of a modal loop, so the form has to be shown here
            // before its grid can paint.
            summary.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&summary));
            GridPaintRecorder recorder(*summary.SummaryGrid);
            summary.SummaryGrid->viewport()->update();
            GridPaintRecorder::Settle();
            // Shows that the recorder really caught the grid's painting; with nothing recorded,
            // the empty list expected at the end would prove nothing.
            EXPECT_EQ(recorder.At(1, 1) ? recorder.At(1, 1)->Text : "", summary.GetCellValue(1, 1));
            // Column 0 and row 0 are left out, so only inner cells count. A cell is marked when
            // its brush differs from the grid's colour or when it is drawn with focus.
            for (const auto& [cell, painted] : recorder.Cells())
                if (cell.first > 0 && cell.second > 0 &&
                    (painted.Brush != summary.SummaryGrid->Color || (painted.State & gdFocused)))
                    marked.push_back(painted.Text);
            return static_cast<int>(mrCancel);
        });
    window->SummaryAction->Execute();
    ASSERT_EQ(responder.ModalDialogs().size(), 1u);
    EXPECT_EQ(responder.ModalDialogs()[0], "TVLXSummaryForm");
    // Volumes of kRows by clearing type: 7 from the allocation, 5 + 3 = 8 from the give-ups, 10 +
    // 0 = 10 from the trades.
    EXPECT_EQ(totals, "7 8 10");
    EXPECT_EQ(marked, std::vector<std::string>{});
}
