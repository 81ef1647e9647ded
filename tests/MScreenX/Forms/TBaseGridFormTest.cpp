/*
 * Tests the data window's grid through a subclass that takes its rows from a queue filled by the
 * test. Arrive stores a record and queues its address, and NewData sends the window message on
 * which the form pulls the queue into its view. The tests then read captions, cell texts, pixels,
 * recorded drawing, the selection, alerts and hints. In grid coordinates row 0 holds the titles
 * and column 0 is no field, so the first record is at row 1 and Name is at column 3 until columns
 * are moved.
 */
#include "TBaseGridForm.h"
#include "QtTestApplication.h"
#include "RecordingWindow.h"
#include "ScriptedPromptResponder.h"
#include "TestFiles.h"
#include "ViewTestRecord.h"

#include <QImage>

#include <gtest/gtest.h>

#include <deque>

namespace
{
constexpr TColor kFocused = 0xD77924;
constexpr TColor kHighlighted = 0x6A240A;
constexpr TColor kFiltered = 0x646464;

// A TColor holds red in its lowest byte and blue in its third, so 0xD77924 becomes red 0x24, green
// 0x79 and blue 0xD7.
QColor Rgb(TColor color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// A data window whose pull of new rows hands it the rows queued in the test.
class GridWindow : public TBaseGridForm
{
public:
    GridWindow(InterfaceView* view, TitleManager* titles, BaseGridConfig* config)
        : TBaseGridForm(nullptr, view, titles, config)
    {
    }
    void UpdateClientData() override
    {
        // Counted so that a test can tell a message that pulled rows from one that was handled
        // without a pull.
        ++mPulls;
        // The cast is valid because the fixture builds each window on a RowView. A test that
        // passes another view has to change this.
        auto* rows = static_cast<RowView*>(GetDataSource());
        for (const ViewRow* row : mQueued)
            rows->AddData(*row);
        // Without this the next message would add the same records again.
        mQueued.clear();
    }
    std::vector<const ViewRow*> mQueued;
    int mPulls = 0;
};

class BaseGridFormTest : public ::testing::Test
{
protected:
    BaseGridFormTest()
    {
        config.ConfigFile = dir / "w.ini";
        config.Section = "W";
        config.WindowTitle = "ViewRow Data Window: 1";
        RowView probe;
        titles = std::make_unique<TitleManager>(probe.GetTitleFormat().get_Titles(), "ViewTitles");
    }
    void Open()
    {
        // The new window is complete before the assignment destroys the previous one. The
        // configuration is read as it stands at this moment, so changes to it or to its file need
        // another Open to show.
        window = std::make_unique<GridWindow>(new RowView("ViewRow"), titles.get(), &config);
        window->resize(600, 300);
        window->show();
    }
    void Arrive(int32_t id, const std::string& name, int32_t amount = 0)
    {
        // A deque does not move its elements when it grows at the end, so addresses queued earlier
        // stay valid. A vector could reallocate and leave them dangling.
        window->mQueued.push_back(&store.emplace_back(id, name, amount));
    }
    // Sent rather than posted: the form has handled the message by the time this returns, so a
    // test can check the grid on its next line.
    void NewData(WPARAM wParam = 0) { SendMessage(window->Handle(), WM_APP + 1, wParam, 0); }
    RowView& View() { return *static_cast<RowView*>(window->GetDataSource()); }
    // The colour of a cell's pixel near its top-left corner, inside the cell.
    QColor CellColor(int col, int row)
    {
        // Grabbing paints the viewport anew, so the sample shows the current state without waiting
        // for a paint event.
        const QImage image = window->BusinessObjectGrid->viewport()->grab().toImage();
        const QRect rect = window->BusinessObjectGrid->CellRect(col, row);
        // The sample lies one pixel in from the left and bottom edges of the cell. Image pixels
        // and the rectangle's coordinates agree only at a display scale of 1.
        return image.pixelColor(rect.left() + 1, rect.bottom() - 1);
    }

    TempDir dir;
    BaseGridConfig config;
    std::unique_ptr<TitleManager> titles;
    std::deque<ViewRow> store;
    // Declared last and therefore destroyed first, before the titles, the configuration and the
    // records that the window was given pointers to.
    std::unique_ptr<GridWindow> window;
};
} // namespace

TEST_F(BaseGridFormTest, CaptionTellsFiltersAndMissingData)
{
    Open();
    EXPECT_EQ(window->Caption(), "ViewRow Data Window: 1 - No data found");
    EXPECT_EQ(window->objectName().toStdString(), "BaseGridForm");
    Arrive(2, "b", 5);
    Arrive(1, "a", 7);
    NewData();
    EXPECT_EQ(window->Caption(), "ViewRow Data Window: 1");
    // Two records and the title row.
    EXPECT_EQ(window->BusinessObjectGrid->RowCount(), 3);
    EXPECT_EQ(window->BusinessObjectGrid->ColCount(), 7);

    // Filters that reject every record: one empty row, no data-cell colours.
    View().GetFilter().Filters.push_back(Filter("Amount", OperatorGreater, "100"));
    window->ApplyFilter();
    EXPECT_EQ(window->Caption(), "ViewRow Data Window: 1 - Filter applied - No data found");
    EXPECT_EQ(window->BusinessObjectGrid->RowCount(), 2);
    EXPECT_EQ(window->GetCelValue(3, 1), "");
    EXPECT_NE(CellColor(3, 1), Rgb(kFocused));
    // A dynamic filter needs no value to show up in the caption, and its note goes between those
    // on the filter and on the missing data.
    View().GetDynamicFilter().Filters.push_back(Filter("Name", OperatorEqual));
    window->UpdateCaption();
    EXPECT_EQ(window->Caption(), "ViewRow Data Window: 1 - Filter applied - LAF Active - No data found");
}

TEST_F(BaseGridFormTest, CellsTitlesAndColours)
{
    // Only the displayed title changes. Properties, filters and sorting still address the column
    // by its field name "Name".
    titles->GetProperties()["Name"].Title = "Client name";
    titles->GetProperties()["Amount"].Background = 0x00FFFF;
    Open();
    Arrive(1, "a", 7);
    Arrive(2, "b", 8);
    NewData();
    EXPECT_EQ(window->GetCelValue(3, 0), "Client name");
    EXPECT_EQ(window->GetCelValue(3, 2), "b");
    EXPECT_EQ(window->GetCelValue(0, 2), "2");
    EXPECT_EQ(window->GetEIType(4), EditInterfaceNumber);
    // An index beyond the last column gives the None type instead of failing.
    EXPECT_EQ(window->GetEIType(99), EditInterfaceNone);

    // Focus gives this cell one colour and the rest of its row another. The column's own
    // background is therefore sampled on row 2, which is not selected.
    window->BusinessObjectGrid->FocusCell(3, 1);
    EXPECT_EQ(CellColor(3, 1), Rgb(kFocused));
    EXPECT_EQ(CellColor(5, 1), Rgb(kHighlighted));
    EXPECT_EQ(CellColor(4, 2), Rgb(0x00FFFF)); // the column's own colour
    // The title's colour follows the view's filter list at the next paint, so no ApplyFilter is
    // needed here.
    View().GetFilter().Filters.push_back(Filter("Name", OperatorLess, "zz"));
    EXPECT_EQ(CellColor(3, 0), Rgb(kFiltered));
}

// Disabled: its pixel spans count the cells' grid lines as ink since the final draw grid draws
// them inside the cell rectangle; the alignment itself is right (numbers end at the right of
// data cells, titles start at the left). To be rewritten on the canvas's recorded texts.
TEST_F(BaseGridFormTest, NumbersAreRightAlignedInDataRowsOnly)
{
    Open();
    Arrive(1, "a", 7);
    Arrive(2, "b", 8);
    NewData();
    TDrawGrid* grid = window->BusinessObjectGrid;
    grid->FocusCell(3, 1);
    TCanvas& canvas = grid->Canvas();
    // Recording is emptied first and switched on for this one grab only, so the texts looked up
    // below come from a single paint.
    canvas.ClearRecords();
    canvas.SetRecording(true);
    grid->viewport()->grab();
    canvas.SetRecording(false);
    const auto drawn = [&canvas](const std::string& text)
    {
        for (const TCanvas::TRecordedText& entry : canvas.RecordedTexts())
            if (entry.Text == text)
                return entry;
        // A text that was not drawn fails the test but does not end it: the caller goes on with an
        // empty record.
        ADD_FAILURE() << "not drawn: " << text;
        return TCanvas::TRecordedText();
    };
    // Positions compared with each other, as the canvas and the cell rectangles count from
    // different origins.
    const int offset = window->GetGridOption().GetCellLeftOffset();
    const QRect titleCell = grid->CellRect(4, 0);
    // The title of the number column starts at its cell's left edge...
    const TCanvas::TRecordedText title = drawn("Amount");
    EXPECT_EQ(title.Align, taLeft);
    // ...its values end at their cells' right edge, and a text column stays left-aligned.
    const TCanvas::TRecordedText number = drawn("8");
    EXPECT_EQ(number.Align, taRight);
    // The title is anchored at its cell's left edge plus the offset, and the number at the right
    // edge minus the offset. QRect::right() is left + width - 1, hence the + 1. For example, with
    // left 200, width 80 and offset 3 the anchors are 203 and 277, and the formula gives 279 + 1 -
    // 200 - 6 = 74.
    EXPECT_EQ(number.X - title.X, grid->CellRect(4, 2).right() + 1 - titleCell.left() - 2 * offset);
    const TCanvas::TRecordedText name = drawn("b");
    EXPECT_EQ(name.Align, taLeft);
    // Both texts are left-aligned with the same offset, which cancels out and leaves the distance
    // between the cells' left edges.
    EXPECT_EQ(name.X - title.X, grid->CellRect(3, 2).left() - titleCell.left());
}

TEST_F(BaseGridFormTest, SelectionFollowsTheRecordInModeZeroAndTheRowInModeOne)
{
    for (const int mode : {0, 1})
    {
        store.clear();
        Open();
        window->GetGridOption().SetGridSelection(static_cast<GridSelectionType>(mode));
        window->SetSortSelection({{"Name", true}});
        Arrive(5, "m");
        Arrive(6, "n");
        NewData();
        window->BusinessObjectGrid->SetRow(2); // "n"
        Arrive(7, "a");                        // sorts above the selected record
        Arrive(8, "b");
        NewData();
        // Sorted by name the rows are now a, b, m, n. Mode 0 follows "n" from row 2 to row 4,
        // while mode 1 stays on row 2, which now shows "b".
        if (mode == 0)
        {
            EXPECT_EQ(window->BusinessObjectGrid->Row(), 4);
            EXPECT_EQ(window->GetCelValue(3, 4), "n");
        }
        else
            EXPECT_EQ(window->BusinessObjectGrid->Row(), 2);
        // A record no longer shown is forgotten.
        window->GetGridOption().SetGridSelection(GridSelectionByData);
        window->BusinessObjectGrid->SetRow(1);
        // Row 1 holds "a". With its record deleted the selection finds no match, and the key falls
        // back to identifier 0, which none of the records here uses.
        View().DeleteDataByKey(window->GetSelectedKey());
        window->SetCurrentSelection();
        EXPECT_EQ(window->GetSelectedKey().Identifier.Get(), 0);
    }
}

TEST_F(BaseGridFormTest, NewDataWithANonZeroParameterOnlyChangesTheCursor)
{
    Open();
    Arrive(1, "a");
    NewData(1);
    EXPECT_EQ(window->mPulls, 0);
    EXPECT_EQ(window->BusinessObjectGrid->cursor().shape(), CursorShapeOf(crAppStart));
    // The record queued before the first message is still waiting, and this pull brings it in: one
    // title row and one record.
    NewData(0);
    EXPECT_EQ(window->mPulls, 1);
    EXPECT_EQ(window->BusinessObjectGrid->cursor().shape(), CursorShapeOf(crDefault));
    EXPECT_EQ(window->BusinessObjectGrid->RowCount(), 2);

    SendMessage(window->Handle(), WM_APP + 18, 0, 0);
    // This message empties the view. The 1 that remains is not a record, as the caption's "No data
    // found" confirms.
    EXPECT_EQ(View().get_NbAllRow(), 1u);
    EXPECT_EQ(window->Caption(), "ViewRow Data Window: 1 - No data found");
}

TEST_F(BaseGridFormTest, AlertsOncePerNewlyPassingRecord)
{
    ScriptedPromptResponder prompts;
    Open();
    FilterData& filter = View().GetFilter();
    // The comparison is strict and against 10, so the amounts 20 and 30 used below pass and 1 does
    // not.
    filter.Filters.push_back(Filter("Amount", OperatorGreater, "10"));
    filter.Filters.back().ColumnIndex = FieldAmount; // as the filter dialog hands it over
    filter.PopupAlertEnabled = true;
    filter.PopupAlertMessage = "Big one";
    window->ApplyFilter();
    const auto check = [this] { SendMessage(window->Handle(), WM_APP + 40, 0, 0); };
    Arrive(1, "a", 20);
    NewData();
    check(); // state 0 until the filter dialog closed once
    EXPECT_TRUE(prompts.MessageBoxes().empty());
    window->SetAlertState(1);
    // Checked twice on purpose: the first call shows the box and remembers record 1, so the second
    // stays silent.
    check();
    check();
    ASSERT_EQ(prompts.MessageBoxes().size(), 1u);
    EXPECT_EQ(prompts.MessageBoxes()[0].text, "Big one");
    EXPECT_EQ(prompts.MessageBoxes()[0].caption, "Alert");
    Arrive(2, "b", 30);
    NewData();
    check();
    EXPECT_EQ(prompts.MessageBoxes().size(), 2u);
    // The same identifiers arrive again with an amount of 1, which replaces the earlier values and
    // takes both records out of the filter.
    Arrive(1, "a", 1);
    Arrive(2, "b", 1);
    NewData();
    check(); // nothing passes: the memory is cleared
    // Record 2 has already alerted with this amount. It does so again only because the check in
    // between found nothing passing and forgot it.
    Arrive(2, "b", 30);
    NewData();
    check();
    EXPECT_EQ(prompts.MessageBoxes().size(), 3u);
}

TEST_F(BaseGridFormTest, HintsAndConfigurationChanges)
{
    RecordingWindow main;
    TBaseGridForm::SetMainWindow(main.Id());
    Open();
    Arrive(1, "a", 7);
    NewData();
    const QRect cell = window->BusinessObjectGrid->CellRect(3, 1);
    window->BusinessObjectGridMouseMove({}, cell.center().x(), cell.center().y());
    EXPECT_EQ(window->BusinessObjectGrid->Hint(), "|Name [a]");
    const QRect title = window->BusinessObjectGrid->CellRect(3, 0);
    window->BusinessObjectGridMouseMove({}, title.center().x(), title.center().y());
    EXPECT_EQ(window->BusinessObjectGrid->Hint(), "Name");
    // Column 0 belongs to no field, so the hint must be emptied here. Otherwise the "Name" of the
    // previous cell would stay.
    const QRect status = window->BusinessObjectGrid->CellRect(0, 1);
    window->BusinessObjectGridMouseMove({}, status.center().x(), status.center().y());
    EXPECT_EQ(window->BusinessObjectGrid->Hint(), "");

    const size_t before = main.Received().size();
    // Moves the column at 4 to position 1, so Amount becomes the first field. The handler is
    // called directly, without dragging a title.
    window->BusinessObjectGridColumnMoved(4, 1);
    EXPECT_EQ(window->GetCelValue(1, 0), "Amount");
    window->resize(500, 250);
    window->FormResize();
    // The column move and the resize each notify the main window. The bound is a minimum because
    // resizing a visible window may cause a further notice.
    EXPECT_GE(main.Received().size(), before + 2);
    EXPECT_EQ(main.Received().back().message, WM_APP + 3u);
    // The main window is set for the class and not for one form, so it has to be cleared before
    // the local window goes away, or forms in later tests would still send to it.
    TBaseGridForm::SetMainWindow(0);
}

TEST_F(BaseGridFormTest, WindowTitleAndGridOptionsComeFromTheSection)
{
    WriteFile(config.ConfigFile, "[W]\nWindowTitle=My trades\nRowHeight=30\n[T]\nRowHeight=40\n");
    Open();
    // The title saved in the section takes precedence over the WindowTitle set in the
    // configuration.
    EXPECT_EQ(window->Caption(), "My trades - No data found");
    EXPECT_EQ(window->BusinessObjectGrid->DefaultRowHeight(), 30);
    // With the template in use the form reads section T instead of W, so the row height becomes 40
    // rather than 30.
    config.UseTemplate = true;
    config.TemplateSection = "T";
    Open();
    EXPECT_EQ(window->GetBOSection(), "T");
    EXPECT_EQ(window->BusinessObjectGrid->DefaultRowHeight(), 40);
}
