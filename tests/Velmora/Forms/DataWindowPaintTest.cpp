// What the data windows show after each command and each feed step: two trade windows and an
// agreement window over one session, shown; after a step and with nothing else happening, the
// cells each window painted last must be what its data says.

#include "BaseIniFile.h"
#include "DataWindowLink.h"
#include "Dialogs.h"
#include "QtTestApplication.h"
#include "ScriptedPromptResponder.h"
#include "StoreTestSupport.h"
#include "TAgreementGridForm.h"
#include "TTitleManagerForm.h"
#include "TTradeAllocationGridForm.h"
#include "VLXInterfaceViews.h"
#include "VLXWorkspaceManager.h"

#include <QPaintEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <tuple>

namespace
{
// The marks a data window draws (its own colours).
constexpr TColor kPaintFilteredTitle = 0x646464;
// The current cell; in the rest of its row the next colour is used. Both replace the clearing-type
// and column colours there.
constexpr TColor kPaintFocusedCell = 0xD77924;
constexpr TColor kPaintHighlightedRow = 0x6A240A;

// One cell as drawn: its text, its background and text colours, its sort mark ("" when none).
struct PaintedCell
{
    // The recorded texts of one draw joined in the order they went out, so a handler that writes a
    // cell in pieces still compares as one string.
    std::string text;
    TColor background = 0;
    TColor foreground = 0;
    std::string sortMark;
    // Compare relies on this: a difference in text, either colour or sort mark makes the whole
    // cell count as wrong.
    bool operator==(const PaintedCell&) const = default;
};

// Colours come out in hexadecimal, so 0x646464 reads as 646464. The stream is local, so the switch
// to hex reaches no other output.
std::string Describe(const PaintedCell& cell)
{
    std::ostringstream out;
    out << '"' << cell.text << "\" bg " << std::hex << cell.background << " fg " << cell.foreground
        << (cell.sortMark.empty() ? "" : " sort ") << cell.sortMark;
    return out.str();
}

using CellPlace = std::tuple<int, int, int, int>; // left, top, width, height in the viewport

// Cells are keyed by their rectangle, not by column and row. After a scroll or a change of width,
// something left at an old place then stays in the map as a leftover instead of being overwritten
// by the cell's new drawing.
CellPlace PlaceOf(const QRect& rect)
{
    return {rect.left(), rect.top(), rect.width(), rect.height()};
}

// What a window's viewport shows, as its draw-cell handler wrote it: a paint drops the cells its
// region covers, then each cell the handler draws is kept with what it wrote.
class PaintedScreen : public QObject
{
public:
    // Wraps the grid's own draw handler and watches its viewport. The window must outlive this
    // object, because the destructor writes to its grid.
    explicit PaintedScreen(TBaseGridForm& window) : mWindow(window)
    {
        TDrawGrid* grid = window.BusinessObjectGrid;
        grid->Canvas().SetRecording(true);
        grid->viewport()->installEventFilter(this);
        // Kept for two uses: the wrapper calls it to do the real drawing, and the destructor puts
        // it back.
        mHandler = grid->OnDrawCell;
        grid->OnDrawCell = [this, grid](int col, int row, const QRect& rect, TGridDrawState state)
        {
            TCanvas& canvas = grid->Canvas();
            // Without this the records of cells drawn earlier would be added to this one's text
            // and sort mark.
            canvas.ClearRecords();
            mHandler(col, row, rect, state);
            PaintedCell cell;
            for (const TCanvas::TRecordedText& text : canvas.RecordedTexts())
                cell.text += text.Text;
            // The last fill and font colours are the ones the text went out with.
            cell.background = canvas.Brush.Color;
            cell.foreground = canvas.Font.Color;
            // The sort mark is recognised from the shape of the drawn triangle. With no polygon
            // recorded the mark stays empty, and with several the last one decides.
            for (const TCanvas::TRecordedPolygon& polygon : canvas.RecordedPolygons())
            {
                // The smallest y is the highest point on the screen. Starting from the first point
                // requires a polygon with at least one point.
                int top = polygon.Points.front().y();
                for (const QPoint& point : polygon.Points)
                    top = std::min(top, point.y());
                // Counts the corners on the highest line. Points (0,5), (10,5), (5,0) give top 0
                // and a count of 1, a tip pointing up: ascending. Points (0,0), (10,0), (5,5) give
                // a count of 2, a flat top: descending.
                int atTop = 0;
                for (const QPoint& point : polygon.Points)
                    atTop += point.y() == top;
                cell.sortMark = atTop == 1 ? "ascending" : "descending";
            }
            // Drawing the same place again replaces what was kept, so the map holds the last
            // drawing.
            mCells[PlaceOf(rect)] = cell;
        };
    }
    ~PaintedScreen() override
    {
        // The wrapper captures this object, so it must leave the grid before the object is gone.
        mWindow.BusinessObjectGrid->OnDrawCell = mHandler;
        mWindow.BusinessObjectGrid->Canvas().SetRecording(false);
    }
    const std::map<CellPlace, PaintedCell>& Cells() const { return mCells; }
    int Paints() const { return mPaints; }

protected:
    // Sees a paint event before the viewport handles it, so covered cells are dropped first and
    // the draw handler then fills in what it really redraws. A covered cell that is not redrawn
    // stays missing, and Compare reports it as painted "nothing".
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
        {
            ++mPaints;
            const QRegion region = static_cast<QPaintEvent*>(event)->region();
            // Erasing returns the next position, so the iterator moves on by itself in that branch
            // and is advanced by hand in the other. Cells outside the region keep their last
            // drawing, as a partial paint leaves them on the screen.
            for (auto cell = mCells.begin(); cell != mCells.end();)
            {
                const auto [left, top, width, height] = cell->first;
                if (region.intersects(QRect(left, top, width, height)))
                    cell = mCells.erase(cell);
                else
                    ++cell;
            }
        }
        // False lets the event go on to the viewport; true would stop the painting that is being
        // observed.
        return false;
    }

private:
    TBaseGridForm& mWindow;
    std::function<void(int, int, const QRect&, TGridDrawState)> mHandler;
    std::map<CellPlace, PaintedCell> mCells;
    int mPaints = 0;
};

// The index counts data rows from 0, one less than the grid row. A record in the state
// RecordFetched adds nothing; another state adds " - " and its name to the text of column 0.
std::string RowStatus(InterfaceView& view, int index)
{
    const RecordEditState state = view.GetRecordEditState(static_cast<uint64_t>(index), false);
    return state == RecordFetched ? std::string()
                                  : std::string(" - ") + InterfaceView::get_RecordEditState(state);
}

// The string is built from the returned length, so the text need not end at a null character. Row
// 0 holds the titles and data starts at row 1.
std::string Value(InterfaceView& view, int col, int row)
{
    uint64_t length = 0;
    const char* text = view.get_Value(static_cast<uint64_t>(col), static_cast<uint64_t>(row), length);
    return std::string(text, length);
}

// What the window's data says for every cell its viewport shows: titles from the title manager,
// the filter and sort marks from the data source's filter and the window's sort, the rows with
// their state, the clearing-type and column colours, the current row and cell.
std::map<CellPlace, PaintedCell> Expected(TVLXGridForm& window, TitleManager& titles,
                                          const ClearingTypeManager* clearingTypes)
{
    InterfaceView& view = *window.GetDataSource();
    TDrawGrid& grid = *window.BusinessObjectGrid;
    // The title row counts in get_NbRow, so a view whose filter lets nothing through has 1 row and
    // is not valid. Then column 0 and the data cells are expected blank, while the titles and
    // their marks are still expected.
    const bool valid = view.get_ColumnCount() >= 2 && view.get_NbRow() > 1;
    // Column 0 and row 0 are fixed and stay in view when the grid scrolls, so they are listed
    // ahead of the scrolled part, which begins at LeftCol and TopRow.
    std::vector<int> cols{0};
    for (int col = grid.LeftCol(); col < grid.ColCount(); ++col)
        cols.push_back(col);
    std::vector<int> rows{0};
    for (int row = grid.TopRow(); row < grid.RowCount(); ++row)
        rows.push_back(row);
    std::map<CellPlace, PaintedCell> cells;
    for (int row : rows)
        for (int col : cols)
        {
            // The lists run to the last column and row of the grid; an empty rectangle marks a
            // cell that is not in view and has no drawing to expect.
            const QRect rect = grid.CellRect(col, row);
            if (rect.isEmpty())
                continue;
            PaintedCell cell;
            cell.background = grid.FixedColor;
            cell.foreground = clWindowText;
            // The column's default title. Filters, sort criteria and column colours are looked up
            // by it, so a title changed by the user does not break the match.
            const std::string field = view.get_TitleAtIndex(static_cast<uint64_t>(col));
            if (col == 0)
                cell.text = valid ? Value(view, 0, row) + (row > 0 ? RowStatus(view, row - 1) : "") : "";
            else if (row == 0)
            {
                // The view supplies the column's name and the title manager turns it into the
                // title to show, which is how a renamed column gets its new text.
                cell.text = titles.GetTitle(Value(view, col, 0));
                for (const ColumnFilter& filter : view.GetFilter().Filters)
                    if (filter.ColumnDefaultTitle == field)
                    {
                        cell.background = kPaintFilteredTitle;
                        cell.foreground = clWhite;
                    }
                if (window.IsSortActive())
                    for (const SortSelectionData& criterion : window.GetSortSelection())
                        if (criterion.ColumnDefaultTitle == field)
                        {
                            cell.sortMark = criterion.Ascending ? "ascending" : "descending";
                            // The first criterion for this field decides the mark.
                            break;
                        }
            }
            else if (!valid)
                cell.background = grid.Color;
            else
            {
                cell.text = Value(view, col, row);
                // For rows other than the current one the clearing-type colour is worked out first
                // and then passed through GetBkgColor, so the title manager has the last word on
                // the background.
                if (row != grid.Row())
                {
                    TColor background = grid.Color;
                    // Null for a view of another record type, such as the agreement window's; the
                    // grid's own colour then goes on to the title manager.
                    auto* trades = dynamic_cast<TInterfaceViewBase<SBroadcastTradeAllocation>*>(&view);
                    if (clearingTypes != nullptr && trades != nullptr)
                        if (const SBroadcastTradeAllocation* record =
                                trades->GetRecord(static_cast<uint64_t>(row - 1)))
                            background = clearingTypes->GetColor(
                                static_cast<EnumClearingType>(record->ClearingType.Get()), background);
                    cell.background = titles.GetBkgColor(field, background);
                    cell.foreground = titles.GetFgColor(field, clWindowText);
                }
                else
                {
                    // On the current row the clearing-type and column colours give way to the
                    // selection: one cell has the focus colour, the others the row colour.
                    cell.background = col == grid.Col() ? kPaintFocusedCell : kPaintHighlightedRow;
                    cell.foreground = clWhite;
                }
            }
            // The key is made the same way as in PaintedScreen, so the two maps can be compared
            // place by place.
            cells[PlaceOf(rect)] = cell;
        }
    return cells;
}

// Differences between what was painted and what the data says, at most a few, one a line.
std::string Compare(const std::map<CellPlace, PaintedCell>& painted,
                    const std::map<CellPlace, PaintedCell>& expected, TDrawGrid& grid)
{
    // An empty result means the two maps agree, which is what the test checks for.
    std::ostringstream out;
    int shown = 0;
    // Turns a rectangle back into column and row for the message, by asking the grid about a point
    // one pixel inside its top left corner.
    auto cellName = [&grid](const CellPlace& place)
    {
        int col = -1;
        int row = -1;
        grid.MouseToCell(std::get<0>(place) + 1, std::get<1>(place) + 1, col, row);
        return "cell " + std::to_string(col) + "," + std::to_string(row);
    };
    for (const auto& [place, cell] : expected)
    {
        const auto found = painted.find(place);
        if (found != painted.end() && found->second == cell)
            continue;
        // The count goes up even when the line is no longer printed, so the total at the end is
        // the real number of differences.
        if (++shown <= 4)
            out << "  " << cellName(place) << ": painted "
                << (found == painted.end() ? std::string("nothing") : Describe(found->second))
                << ", data says " << Describe(cell) << "\n";
    }
    // The other direction: places painted but not expected. The count carries on from the first
    // loop, so after two mismatches up to four leftovers are listed, and after six none.
    for (const auto& [place, cell] : painted)
        if (expected.count(place) == 0 && ++shown <= 6)
            out << "  a cell no longer there still painted: " << Describe(cell) << "\n";
    if (shown > 6)
        out << "  ... " << shown << " differences\n";
    return out.str();
}

// The id fixes the key and the numbers: id 5 gives key (5, 5), TradeIdentifier 105 and both
// volumes 15. Building a trade again with the same id but another symbol therefore stands for a
// change to that trade, not a new one.
BroadcastTradeAllocation PaintTrade(int32_t id, const char* symbol, unsigned char clearingType = 2)
{
    BroadcastTradeAllocation row(BaseKey(5, id));
    row.TradeIdentifier = 100 + id;
    row.TradeSymbol = symbol;
    row.AllocationSymbol = row.TradeSymbol;
    row.AllocationType.Set(4);
    row.ClearingType.Set(clearingType);
    row.ClearingStatus.Set(0);
    row.AllocationVolume = 10 + id;
    row.OriginalVolume = 10 + id;
    row.FirmIdentification = TypeFirmIdentification("0042");
    return row;
}

// The same id gives the same keys again, so the message that deletes agreement 2 can be built from
// scratch and still name the one delivered in SetUp.
Agreement PaintAgreement(int32_t id)
{
    Agreement agreement(BaseKey(1, id), BaseKey(1, id + 100), TypeClassModel());
    agreement.BaseKey = BaseKey(2, id);
    return agreement;
}

// The main window as the workspace sees it: the windows of the test, a workspace's own windows
// left unopened.
class PaintWorkspaceHost : public WorkspaceHost
{
public:
    bool CreateMDIChild(int32_t, const std::string&, const std::string&, bool) override { return true; }
    // Hands out plain pointers; the links stay owned by the host and must outlive their use by the
    // workspace.
    std::vector<WorkspaceWindow*> DataWindows() override
    {
        std::vector<WorkspaceWindow*> result;
        for (const auto& link : links)
            result.push_back(link.get());
        return result;
    }
    WorkspaceWindow* ActiveDataWindow() override { return nullptr; }
    void CloseDataWindow(WorkspaceWindow*) override {}
    std::vector<std::unique_ptr<DataWindowLink>> links;
};

// Holds one session, three windows and a recorder for each window's viewport. Members that others
// point to, such as the configurations and colours, are declared before the windows, so they are
// destroyed after them.
class DataWindowPaintTest : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        MakeSession();
        LogIn(*session, "2");
        // Trade ids start at 1, hence the index id - 1. Trade 2 gets clearing type 1 and the rest
        // type 2.
        const char* symbols[] = {"OESX 3001", "OESX 3002", "FDAX 4003", "OESX 3004"};
        for (int32_t id = 1; id <= 4; ++id)
            DeliverTrade(PaintTrade(id, symbols[id - 1], id == 2 ? 1 : 2));
        for (int32_t id = 1; id <= 3; ++id)
            Deliver(*session, &VLXEventManager::ProcessAgreementMessage, WireBody(PaintAgreement(id)), 5);
        // Type 1 is given a colour of its own before the windows are built, so trade 2 tests the
        // clearing-type background from the first paint on.
        colours.SetColor(static_cast<EnumClearingType>(1), 0x00C0FF);
        workspace = std::make_unique<VLXWorkspaceManager>(host);
        // Both trade windows receive this same manager, so a title or colour changed through one
        // has to appear in the other too.
        tradeTitles = workspace->GetTitleMgr(ChildTradeAllocation);
        agreementTitles = workspace->GetTitleMgr(ChildAgreement);
        for (int i = 0; i < 2; ++i)
        {
            configs[i].Section = std::to_string(i + 1);
            configs[i].WindowTitle = "BroadcastTradeAllocation Data Window: " + std::to_string(i + 1);
            trades[i] = std::make_unique<TTradeAllocationGridForm>(
                nullptr, NewInterfaceView(ChildTradeAllocation).release(), *session, tradeTitles, colours,
                &configs[i], ChildTradeAllocation);
        }
        configs[2].Section = "3";
        configs[2].WindowTitle = "Agreement Data Window: 3";
        agreements = std::make_unique<TAgreementGridForm>(nullptr, NewInterfaceView(ChildAgreement).release(),
                                                          *session, agreementTitles, colours, &configs[2],
                                                          ChildAgreement);
        // Runs after the windows exist and before they are shown, so the rows delivered above are
        // processed with the windows in place. The steps that deliver messages make the same call
        // afterwards.
        session->UpdateClientData();
        for (TVLXGridForm* window : Windows())
            host.links.push_back(std::make_unique<DataWindowLink>(window));
        // Tops of 0, 230 and 460 with a height of 200 leave gaps between the windows, so none
        // covers another and causes paints that have nothing to do with the step.
        int top = 0;
        for (TVLXGridForm* window : Windows())
        {
            window->setGeometry(0, top, 1500, 200);
            top += 230;
            window->show();
            // A failure here leaves SetUp early; the test body is then skipped but TearDown still
            // runs, and copes with fewer recorders than windows.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
            screens.push_back(std::make_unique<PaintedScreen>(*window));
            // The window was already painted before its recorder was attached. A full repaint
            // gives the recorder every visible cell to start from.
            window->BusinessObjectGrid->Invalidate();
        }
        // Lets those repaints finish, so they are not counted against the first step.
        Settle();
    }
    void TearDown() override
    {
        // Order matters: the recorders go first because their destructors write to the grids, then
        // the links that point to the windows, then the windows, then the workspace their title
        // managers were obtained from, and last the session.
        screens.clear();
        host.links.clear();
        trades[0].reset();
        trades[1].reset();
        agreements.reset();
        workspace.reset();
        SessionFixture::TearDown();
    }
    // The order fixes the indices 0, 1 and 2 used for recorders, names, title managers and the
    // untouched lists.
    std::vector<TVLXGridForm*> Windows() { return {trades[0].get(), trades[1].get(), agreements.get()}; }
    // Nothing else happens: the events waiting are handled, paints among them.
    static void Settle()
    {
        // Handling one event can post another, such as an update that asks for a paint, so several
        // rounds are made.
        for (int i = 0; i < 5; ++i)
        {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        // Runs the event loop a little longer, which gives short timers a chance to fire.
        QTest::qWait(5);
    }
    void DeliverTrade(const BroadcastTradeAllocation& row)
    {
        Deliver(*session, &VLXEventManager::ProcessCreateBTAMessage, WireBody(row));
    }
    // Makes the cell of a field in a data row (from 0) the current one.
    static void GoTo(TVLXGridForm& window, const std::string& field, int row)
    {
        // The column is looked up by field at the time of the call, so it is still found after
        // columns were hidden or moved.
        window.BusinessObjectGrid->SetCol(static_cast<int>(window.GetDataSource()->get_ColumnIndex(field)));
        // Adds one for the title row: data row 0 is grid row 1. A -1 from RowOf would land on the
        // title row, so callers look for values that are present.
        window.BusinessObjectGrid->SetRow(row + 1);
    }
    // Finds the first data row, counted from 0, whose field shows exactly this value, or -1 when
    // there is none. It reads the view as filtered and sorted at that moment, so the result holds
    // until the next change.
    static int RowOf(TVLXGridForm& window, const std::string& field, const std::string& value)
    {
        InterfaceView& view = *window.GetDataSource();
        const int col = static_cast<int>(view.get_ColumnIndex(field));
        for (int row = 1; row < static_cast<int>(view.get_NbRow()); ++row)
            if (Value(view, col, row) == value)
                return row - 1;
        return -1;
    }
    // Answers the column properties dialog: a new title and background colour for a field.
    void AnswerTitles(const std::string& field, const std::string& title, TColor background)
    {
        // The answer runs later, when the step opens the dialog, after this method has returned.
        // The strings and the colour are therefore captured by value.
        responder.AnswerModal(
            [this, field, title, background](ModalDialog& dialog)
            {
                auto& form = dynamic_cast<TTitleManagerForm&>(dialog);
                const TitlePropertyMap& properties = tradeTitles->GetProperties();
                // The dialog's grid is taken to follow the order of the property map after one
                // leading column: the first key is column 1, the third column 3. The column must
                // be chosen before the title and colour are set, as they go to the current one.
                form.TitleGrid->SetCol(
                    static_cast<int>(std::distance(properties.begin(), properties.find(field))) + 1);
                form.UserTitleEdit->setText(ToQ(title));
                form.SetUserTitleAction->Execute();
                // The colour dialog opens inside the next action, so its answer has to be waiting
                // before that action is executed.
                responder.AnswerModal(
                    [background](ModalDialog& colour)
                    {
                        dynamic_cast<TColorDialog&>(colour).Color = background;
                        return int(mrOk);
                    });
                form.BackgroundColorAction->Execute();
                form.OKAction->Execute();
                return int(mrOk);
            });
    }

    ScriptedPromptResponder responder;
    BaseGridConfig configs[3];
    ClearingTypeManager colours;
    PaintWorkspaceHost host;
    std::unique_ptr<VLXWorkspaceManager> workspace;
    TitleManager* tradeTitles = nullptr;
    TitleManager* agreementTitles = nullptr;
    std::unique_ptr<TTradeAllocationGridForm> trades[2];
    std::unique_ptr<TAgreementGridForm> agreements;
    // One recorder per window, in the order of Windows().
    std::vector<std::unique_ptr<PaintedScreen>> screens;
};
} // namespace

// The steps run in sequence on the same windows, so filters, sorts, hidden columns and the current
// cell carry over from one to the next. After each step every window is compared with its data,
// not just the one the step acted on.
TEST_F(DataWindowPaintTest, EveryWindowShowsWhatItsDataSaysAfterEachCommandAndFeedStep)
{
    TTradeAllocationGridForm& a = *trades[0];
    TTradeAllocationGridForm& b = *trades[1];
    TAgreementGridForm& c = *agreements;
    struct Step
    {
        const char* name;
        std::function<void()> run;
        // Windows the step does not concern, which must not paint (by index: a, b, c).
        std::vector<int> untouched = {};
    };
    // The order is part of the test: an action works on the current cell, and several steps rely
    // on the cell an earlier one selected, such as the negation that follows the quick filter.
    const Step steps[] = {
        // The example: one row left, still one after the second filter, none after negation.
        {"quick filter on BaseKey.Identifier",
         [&]
         {
             // The row is looked up by value, so the filter is taken from trade 2 wherever it
             // stands in the window.
             GoTo(a, "BaseKey.Identifier", RowOf(a, "BaseKey.Identifier", "2"));
             a.SetQuickFilterAction->Execute();
         }},
        {"quick filter on TradeSymbol",
         [&]
         {
             GoTo(a, "TradeSymbol", 0);
             a.SetQuickFilterAction->Execute();
         }},
        {"negate the TradeSymbol filter: no row passes", [&] { a.NegateColumnFilterAction->Execute(); }},
        {"remove the negated TradeSymbol filter", [&] { a.RemoveColumnFilterAction->Execute(); }},
        {"remove the BaseKey.Identifier filter",
         [&]
         {
             // Removal works on the current column, which the previous steps left on TradeSymbol,
             // so the selection goes back to the identifier first.
             GoTo(a, "BaseKey.Identifier", 0);
             a.RemoveColumnFilterAction->Execute();
         }},
        {"greater-or-equal quick filter",
         [&]
         {
             GoTo(a, "TradeSymbol", RowOf(a, "TradeSymbol", "OESX 3001"));
             a.SetGreaterQuickFilterAction->Execute();
         }},
        {"negate it: other rows pass", [&] { a.NegateColumnFilterAction->Execute(); }},
        {"remove it", [&] { a.RemoveColumnFilterAction->Execute(); }},
        {"filter dialog: a filter no row passes",
         [&]
         {
             responder.AnswerModal(
                 [&a](ModalDialog&)
                 {
                     // Stands in for a user filling in the dialog: the filter is put straight into
                     // the data source and the dialog is closed with OK. No trade has this symbol,
                     // so the window must fall back to titles over blank cells.
                     ColumnFilter filter;
                     filter.ColumnDefaultTitle = "TradeSymbol";
                     filter.ColumnIndex = a.GetDataSource()->get_TitleIndex("TradeSymbol");
                     filter.ValueList = {"none of them"};
                     a.GetDataSource()->GetFilter().Filters.push_back(filter);
                     return int(mrOk);
                 });
             a.FilterActionExecute(nullptr);
         }},
        {"remove the dialog's filter",
         [&]
         {
             GoTo(a, "TradeSymbol", 0);
             a.RemoveColumnFilterAction->Execute();
         }},
        {"quick sort ascending", [&] { a.SetQuickSortAscAction->Execute(); }},
        {"quick sort descending", [&] { a.SetQuickSortDescAction->Execute(); }},
        {"remove the column sort", [&] { a.RemoveColumnSortAction->Execute(); }},
        {"hide one column",
         [&]
         {
             GoTo(a, "TradeIdentifier", 0);
             a.HideOneColumnAction->Execute();
         }},
        {"move a column", [&] { a.BusinessObjectGridColumnMoved(2, 4); }},
        {"new title and colour, shared by the windows of the kind",
         [&]
         {
             // The dialog is modal, so its answer must be queued before the action opens it.
             AnswerTitles("TradeSymbol", "Symbol", 0x80FF80);
             a.EditColumnPropertiesAction->Execute();
         }},
        {"a workspace brings its titles and colours to the windows already open",
         [&]
         {
             const std::string file = programDir / "paint.wrk";
             {
                 // The inner block closes the file object before the workspace is loaded from the
                 // same path, and Flush writes the values out before that.
                 BaseIniFile ini(file);
                 ini.SetKeyValue("Application", "Name", "Velmora.exe");
                 ini.SetKeyValue("DataWindow", "9", "0");
                 // Starts from the default titles and changes one column, so after loading, the
                 // title "Symbol" set in the step before must give way in both trade windows.
                 TitleManager saved(GetDefaultTitles(ChildTradeAllocation), "TradeTitles");
                 saved.GetProperties()["TradeSymbol"].Title = "Symbol of the workspace";
                 saved.GetProperties()["TradeSymbol"].Background = 0xFFC0C0;
                 saved.Save(&ini);
                 ini.Flush();
             }
             workspace->LoadWorkspace(file);
         }},
        {"select another row", [&] { GoTo(b, "TradeSymbol", 2); }},
        {"toggle the selection of a row in each trade window",
         [&]
         {
             // Sorting and moving have changed the window since SetUp, so the row is found by its
             // symbol rather than by a fixed number.
             GoTo(a, "TradeSymbol", RowOf(a, "TradeSymbol", "OESX 3001"));
             a.ToggleSelectionAction->Execute();
             GoTo(b, "TradeSymbol", 0);
             b.ToggleSelectionAction->Execute();
         }},
        {"Accept All Selected", [&] { ASSERT_TRUE(a.AcceptAllDisplayedAction->Execute()); }},
        {"feed while the server is quiet: the selections go", [&] { session->UpdateClientData(); }, {2}},
        {"feed: a new trade",
         [&]
         {
             // Id 5 is a key not used before, so a row is added; the agreement window has no part
             // in it and must not paint.
             DeliverTrade(PaintTrade(5, "FDAX 4005"));
             session->UpdateClientData();
         },
         {2}},
        {"feed: a trade changes",
         [&]
         {
             // Key 3 already exists. Its symbol changes from FDAX 4003 to FDAX 4013 and its
             // clearing type from 2 to 1, so both text and background can change.
             DeliverTrade(PaintTrade(3, "FDAX 4013", 1));
             session->UpdateClientData();
         },
         {2}},
        {"feed: a new agreement",
         [&]
         {
             Deliver(*session, &VLXEventManager::ProcessAgreementMessage, WireBody(PaintAgreement(4)), 6);
             session->UpdateClientData();
         },
         {0, 1}},
        {"feed: an agreement deleted",
         [&]
         {
             Deliver(*session, &VLXEventManager::ProcessDeleteAgreement, WireBody(PaintAgreement(2)), 42);
             session->UpdateClientData();
         },
         {0, 1}},
        {"feed with nothing new", [&] { session->UpdateClientData(); }, {0, 1, 2}},
        {"Show Unallocated", [&] { b.UnallocatedTradesAction->Execute(); }},
    };
    const std::vector<TVLXGridForm*> windows = Windows();
    TitleManager* windowTitles[] = {tradeTitles, tradeTitles, agreementTitles};
    const char* names[] = {"trade window 1", "trade window 2", "agreement window"};
    for (const Step& step : steps)
    {
        // Taken before the step runs, so that paints made during the step itself count as well as
        // those made while settling.
        std::vector<int> paintsBefore;
        for (const auto& screen : screens)
            paintsBefore.push_back(screen->Paints());
        step.run();
        Settle();
        for (std::size_t i = 0; i < windows.size(); ++i)
        {
            TVLXGridForm& window = *windows[i];
            const std::string differences =
                Compare(screens[i]->Cells(), Expected(window, *windowTitles[i], i < 2 ? &colours : nullptr),
                        *window.BusinessObjectGrid);
            // An expectation rather than an assertion, so a wrong window does not hide what the
            // remaining windows and steps would show.
            EXPECT_EQ(differences, "") << "after \"" << step.name << "\", the " << names[i] << " ("
                                       << window.Caption() << ") shows what is no longer true:\n"
                                       << differences;
        }
        // Correct contents are not enough here: a window that repaints the same cells would pass
        // the comparison but raises its paint count.
        for (int i : step.untouched)
            EXPECT_EQ(screens[i]->Paints(), paintsBefore[i])
                << "after \"" << step.name << "\", the " << names[i] << " repainted for nothing";
    }
    // Less the title row: three agreements from SetUp, plus agreement 4, minus agreement 2, leaves
    // 3.
    EXPECT_EQ(c.BusinessObjectGrid->RowCount() - 1, 3);
}
