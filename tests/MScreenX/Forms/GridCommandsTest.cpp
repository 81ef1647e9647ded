/*
 * Exercises the commands of a data window from the outside: its actions, menu, keys, search
 * dialogs, clipboard, import, dump and printing. A command changes the window or its view, and
 * where the saved configuration is affected the window reports that with a message to a main
 * window, which the tests replace by a recorder. Modal dialogs are not run for a user; a queued
 * callback receives the dialog, works its controls and returns the result, and without a callback
 * the dialog counts as cancelled. Rows added straight to the view reach the grid after a refresh
 * message, so the tests send one after changing the data.
 */
#include "Dialogs.h"
#include "KeyRouter.h"
#include "Printers.h"
#include "QtTestApplication.h"
#include "RecordingWindow.h"
#include "ScriptedPromptResponder.h"
#include "SmallDisk.h"
#include "TBaseGridForm.h"
#include "TBaseGridOptionForm.h"
#include "TColumnsToHideForm.h"
#include "TFilterForm.h"
#include "TFilterToolsForm.h"
#include "TPrintProgressForm.h"
#include "TScheduleCSVExportForm.h"
#include "TSortSelectionForm.h"
#include "TestFiles.h"
#include "ViewTestRecord.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <unistd.h>

namespace
{
// A data window that counts its row edits and can refuse an import.
class CommandWindow : public TBaseGridForm
{
public:
    CommandWindow(InterfaceView* view, TitleManager* titles, BaseGridConfig* config)
        : TBaseGridForm(nullptr, view, titles, config)
    {
    }
    // Keeps the index it is given, so a test can tell which row was opened and that a click on a
    // title opened none.
    bool EditBusinessObjectRecord(int index) override
    {
        mEdits.push_back(index);
        return true;
    }
    // Reads no file. The result is set by the test, which is enough to reach both closing messages
    // of an import.
    bool ImportData(const std::string&) override { return mImportResult; }
    std::vector<int> mEdits;
    bool mImportResult = true;
};

// Lets the running print end, the events going on meanwhile; false when it did not within a minute.
bool WaitForPrint()
{
    // qWaitFor() keeps processing events while it waits, which a print running between events
    // needs in order to advance.
    return QTest::qWaitFor([] { return TPrintProgressForm::Running() == nullptr; }, 60000);
}

// Keeps empty parts, so that the number of cells in a line can be checked.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    // getline() reports no part after a final separator. Without this, "a\t" would give one part
    // instead of "a" and an empty one. An empty text gives no parts at all.
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

// The rows of a tab-separated text as python3's csv module reads it (dialect excel-tab, the
// reading of spreadsheets).
std::vector<std::vector<std::string>> ReadWithPythonExcelTab(const std::string& text)
{
    // mkstemp() replaces the X's in this array with a unique ending, so it must be writable and
    // not a literal.
    char name[] = "/tmp/velmora-tsv-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0)
        return {{"no file"}};
    // A short write counts as a failure; python is then not started and the result has no rows.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    // Each field is printed as an "x" followed by its bytes in hex. Line feeds, tabs and blanks
    // inside a field thus cannot be taken for separators, and an empty field still shows as "x".
    // Latin-1 maps every byte to one character and back, and newline='' keeps carriage returns as
    // they are.
    const std::string command =
        "python3 -c \"import csv,sys\n"
        "for row in csv.reader(open(sys.argv[1], encoding='latin-1', newline=''), dialect='excel-tab'):\n"
        "    print(' '.join('x' + f.encode('latin-1').hex() for f in row))\" " +
        std::string(name);
    std::string out;
    if (std::FILE* pipe = written ? ::popen(command.c_str(), "r") : nullptr)
    {
        char buffer[4096];
        // fread() may deliver the output in pieces, so they are joined until it returns 0.
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        if (::pclose(pipe) != 0)
            out = "python3 failed";
    }
    ::unlink(name);
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
    {
        // A row is added even for a line without fields, so the row count matches what python
        // read.
        std::vector<std::string>& row = rows.emplace_back();
        std::istringstream fields(line);
        for (std::string field; fields >> field;)
        {
            std::string bytes;
            // Starts after the "x" and takes two hex digits at a time: "x613b" gives the bytes 61
            // and 3b, that is "a;", and "x" alone gives an empty field.
            for (size_t i = 1; i + 1 < field.size(); i += 2)
                bytes += static_cast<char>(std::stoi(field.substr(i, 2), nullptr, 16));
            row.push_back(bytes);
        }
    }
    return rows;
}

// Holds one data window with three rows and the recorder it reports to. Grid column 0 is not a
// data column; Name is column 3, Amount column 4 and Colour column 6, and row 0 holds the titles.
class GridCommandsTest : public ::testing::Test
{
protected:
    GridCommandsTest()
    {
        // The main window is a static setting shared by all grid windows, so it is set before the
        // window is created and reset in the destructor.
        TBaseGridForm::SetMainWindow(main.Id());
        config.ConfigFile = dir / "w.ini";
        config.Section = "W";
        config.WindowTitle = "Rows";
        // A throwaway view that supplies the column titles, because the title manager has to exist
        // before the window that gets a pointer to it.
        RowView probe;
        titles = std::make_unique<TitleManager>(probe.GetTitleFormat().get_Titles(), "ViewTitles");
        window = std::make_unique<CommandWindow>(new RowView("ViewRow"), titles.get(), &config);
        window->resize(700, 300);
        window->show();
        for (const auto& [id, name, amount] : {std::tuple{1, "a", 7}, {2, "b", 8}, {3, "c", 9}})
            View().AddDataCopy(ViewRow(id, name, amount));
        // Makes the grid take up the rows just added. SendMessage() returns after the message is
        // handled, so the grid is current on the next line.
        SendMessage(window->Handle(), WM_APP + 1, 0, 0);
        // Drops whatever was reported during the set-up, so that ConfigChanges() starts at zero in
        // each test.
        main.Clear();
    }
    // Takes the recorder out of the static setting before it is destroyed, so that no later window
    // sends to a handle that is gone.
    ~GridCommandsTest() override { TBaseGridForm::SetMainWindow(0); }
    RowView& View() { return *static_cast<RowView*>(window->GetDataSource()); }
    TDrawGrid& Grid() { return *window->BusinessObjectGrid; }
    std::vector<ColumnFilter>& Filters() { return View().GetFilter().Filters; }
    // Counts the reports that something worth saving has changed. The count runs from the start of
    // the test, so the expected numbers build up from step to step.
    size_t ConfigChanges() const
    {
        return static_cast<size_t>(std::count_if(main.Received().begin(), main.Received().end(),
                                                 [](const RecordingWindow::Message& m)
                                                 { return m.message == WM_APP + 3; }));
    }
    // Sends a shortcut the way the application's key handling does, with the grid as the focused
    // control. The router must have been installed by the test.
    bool Key(TShortCut key) { return KeyRouter::Instance()->Route(window->BusinessObjectGrid, key); }

    // Declared first and so destroyed last. The window comes at the end of the members because it
    // holds pointers to the configuration and the titles and must go before them.
    RecordingWindow main;
    ScriptedPromptResponder prompts;
    TempDir dir;
    BaseGridConfig config;
    std::unique_ptr<TitleManager> titles;
    std::unique_ptr<CommandWindow> window;
};
} // namespace

TEST_F(GridCommandsTest, ActionListAndPopUpMenu)
{
    const std::vector<TAction*>& actions = window->ActionList->Actions();
    ASSERT_EQ(actions.size(), 31u);
    EXPECT_EQ(actions.front()->Name(), "SortAction");
    EXPECT_EQ(actions.back()->Name(), "mpSetHavingFilterAction");
    const std::pair<TAction*, TShortCut> keys[] = {
        {window->SortAction, 49235},           {window->ExportAction, 16429},
        {window->SetQuickSortAscAction, 8310}, {window->RemoveColumnSortAction, 24694},
        {window->CopyCellAction, 16502},       {window->CopyColumnValuesAction, 16503},
        {window->SearchColumnAction, 16498},   {window->DumpDataAction, 41000},
        {window->ModifyColumnsAction, 49238},  {window->ScheduleCSVExportAction, 49218},
    };
    // Streaming the name tells which entry of the table failed, as the line number is the same for
    // all.
    for (const auto& [action, key] : keys)
        EXPECT_EQ(action->ShortCut(), key) << action->Name();
    EXPECT_EQ(window->HideColumnsAction->Hint(), "Hide Columns|Select specific columns to hide");
    EXPECT_EQ(window->EditRowAction->Caption(), "Edit &Row...");

    // Enabled states are worked out on request, so they have to be refreshed before they are read.
    window->ActionList->UpdateActions();
    for (TAction* on : {window->ExportAction, window->EditWindowTitleAction, window->GridOptionsAction,
                        window->SearchAction, window->SearchColumnAction, window->PrintAction})
        EXPECT_TRUE(on->Enabled()) << on->Name();
    // No event manager, column-access list or import in the base window; two actions have no
    // handler at all.
    for (TAction* off : {window->DynamicFilterAction, window->ModifyColumnsAction, window->ImportAction,
                         window->RemoveDynamicFilterAction, window->mpSetHavingFilterAction,
                         window->RemoveColumnSortAction, window->NegateColumnFilterAction})
        EXPECT_FALSE(off->Enabled()) << off->Name();

    const auto& items = window->PopupMenu->Items();
    ASSERT_EQ(items.size(), 18u);
    EXPECT_EQ(items[0]->Caption(), "Sor&t");
    EXPECT_EQ(items[0]->Hint(), "Sort criteria related commands");
    TMenuItem* filter = items[1];
    EXPECT_EQ(filter->Caption(), "&Filter");
    ASSERT_EQ(filter->Items().size(), 9u);
    EXPECT_EQ(filter->Items()[3]->Action(), window->SetLowerQuickFilterAction);
    EXPECT_EQ(filter->Items()[3]->ShortCut(), 16424);
    EXPECT_EQ(filter->Items()[4]->ShortCut(), 16422);
    EXPECT_EQ(filter->Items()[5]->ShortCut(), 16421);
    EXPECT_EQ(filter->Items()[8]->ShortCut(), 16507);
    EXPECT_EQ(items[7]->Action(), window->EditRowAction);
    // The default entry is the command that a double click on a row also carries out.
    EXPECT_TRUE(items[7]->Default());
    EXPECT_EQ(items[9]->Hint(),
              "Copy all data (all columns and rows) to clipboard - fields are separated by tab character");
    EXPECT_EQ(items.back()->Action(), window->PrintAction);
}

// Shift+F10 and the Menu key open the pop-up menu below the current cell.
TEST_F(GridCommandsTest, TheKeyboardOpensThePopUpMenuAtTheCurrentCell)
{
    QMenu* menu = window->PopupMenu->Menu();
    // Gives the screen position one pixel under the cell's lower left corner, where the menu must
    // open so that it does not cover the cell.
    const auto below = [this](int col, int row)
    {
        const QRect cell = Grid().CellRect(col, row);
        return Grid().viewport()->mapToGlobal(QPoint(cell.left(), cell.bottom() + 1));
    };
    Grid().FocusCell(2, 3);
    QTest::keyClick(&Grid(), Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), below(2, 3));
    menu->hide();

    Grid().FocusCell(3, 1);
    const QPoint middle = Grid().rect().center();
    // The event names the middle of the grid as its position. The menu must still open at cell (3,
    // 1), so for the keyboard the position in the event has to be ignored. The cell differs from
    // the one above, which rules out a position left over from the first opening.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, middle, Grid().mapToGlobal(middle));
    QApplication::sendEvent(&Grid(), &menuKey);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), below(3, 1));
    menu->hide();
}

// The column hiding dialog centres on the data window it acts on, not on the active window, and
// stays whole on the screen when that window lies at its bottom edge.
TEST_F(GridCommandsTest, ColumnHidingOpensOverItsDataWindow)
{
    // A second window that is active while the command runs. If the dialog centred on the active
    // window, its place would not match the data window's centre.
    QWidget active;
    active.setGeometry(0, 0, 780, 580);
    active.show();
    active.activateWindow();
    const QRect screen = window->screen()->availableGeometry();
    // The second place starts 120 pixels above the screen's lower edge with a height of 300, so
    // most of the window lies off the screen. A dialog centred there could not be shown whole,
    // which is why centring is not checked for it.
    const struct
    {
        const char* name;
        QRect place;
        bool centred;
    } cases[] = {
        {"room around", QRect(20, 300, 400, 250), true},
        {"at the bottom", QRect(20, screen.bottom() - 120, 700, 300), false},
    };
    for (const auto& c : cases)
    {
        window->setGeometry(c.place);
        QRect frame;
        std::vector<QRect> buttons;
        // The geometry is copied out inside the callback, while the dialog is being shown, and
        // checked after the command has returned.
        prompts.AnswerModal(
            [&frame, &buttons](ModalDialog& dialog)
            {
                auto& form = static_cast<TColumnsToHideForm&>(dialog);
                form.show();
                frame = form.frameGeometry();
                // The buttons are checked on their own as well, since they are what the user needs
                // to leave the dialog.
                for (const QWidget* button : {form.OKButton, form.CancelButton})
                    buttons.emplace_back(button->mapToGlobal(QPoint(0, 0)), button->size());
                return static_cast<int>(mrCancel);
            });
        window->HideColumnsAction->Execute();
        EXPECT_TRUE(screen.contains(frame)) << c.name << ": " << frame.x() << "," << frame.y();
        for (const QRect& button : buttons)
            EXPECT_TRUE(screen.contains(button)) << c.name;
        if (c.centred)
        {
            const QPoint expected = window->mapToGlobal(window->rect().center());
            // Rounding in halving the two sizes and the window frame can shift the centre a
            // little, hence the margin of four pixels.
            EXPECT_LE((frame.center() - expected).manhattanLength(), 4) << c.name;
        }
    }
}

// A cell's hint goes when Ctrl+Home scrolls another cell under where the mouse was.
TEST_F(GridCommandsTest, ACellHintGoesWhenTheGridScrollsAway)
{
    // Sixty rows are more than the window can show, which makes scrolling possible.
    for (int id = 4; id <= 60; ++id)
        View().AddDataCopy(ViewRow(id, "n", id));
    SendMessage(window->Handle(), WM_APP + 1, 0, 0);
    Grid().FocusCell(2, 40);
    // Confirms that focusing row 40 did scroll the grid. Otherwise Ctrl+Home would move nothing
    // under the mouse and the test would prove nothing.
    ASSERT_GT(Grid().TopRow(), 1);
    const QRect cell = Grid().CellRect(2, 40);
    // The handler is called directly with the middle of the cell, so the hint does not depend on
    // where the real pointer is.
    window->BusinessObjectGridMouseMove(Qt::NoModifier, cell.center().x(), cell.center().y());
    ASSERT_NE(Grid().Hint(), "");
    QTest::keyClick(&Grid(), Qt::Key_Home, Qt::ControlModifier);
    ASSERT_EQ(Grid().TopRow(), 1);
    EXPECT_EQ(Grid().Hint(), "");
}

TEST_F(GridCommandsTest, QuickFiltersFromTheKeyboard)
{
    // The router is shared by the whole program, so it is installed for this test and removed at
    // its end.
    KeyRouter::Install(60000);
    const TShortCut down = ShortCut(VK_DOWN, scCtrl);
    const TShortCut up = ShortCut(VK_UP, scCtrl);
    Grid().FocusCell(4, 3); // Amount 9
    // Ctrl+Down makes the current cell an upper bound that includes the cell's own value.
    ASSERT_TRUE(Key(down));
    ASSERT_EQ(Filters().size(), 1u);
    EXPECT_EQ(Filters()[0].Operator, OperatorLessOrEqual);
    EXPECT_EQ(Filters()[0].Value, "9");
    EXPECT_EQ(ConfigChanges(), 1u);
    ASSERT_TRUE(Key(down)); // the same bound twice switches it off
    EXPECT_TRUE(Filters().empty());
    EXPECT_EQ(ConfigChanges(), 2u);

    ASSERT_TRUE(Key(down));
    Grid().FocusCell(4, 1); // Amount 7
    ASSERT_TRUE(Key(up));
    ASSERT_EQ(Filters().size(), 1u);
    // The filter "<= 9" was still in place when Ctrl+Up added the lower bound 7. The two are
    // merged into one range instead of becoming two filters on the same column.
    EXPECT_EQ(Filters()[0].Operator, OperatorBetween);
    EXPECT_EQ(Filters()[0].Minimum, "7");
    EXPECT_EQ(Filters()[0].Maximum, "9");
    EXPECT_TRUE(Filters()[0].MinimumIncluded && Filters()[0].MaximumIncluded);

    // Ctrl+Q on a column filtered "<=" gives Between as well.
    ASSERT_TRUE(Key(ShortCut('Q', scCtrl | scAlt)));
    // Ctrl+Alt+Q removed the column's filter, so the next steps start clean.
    EXPECT_TRUE(Filters().empty());
    Grid().FocusCell(4, 3);
    ASSERT_TRUE(Key(down));
    Grid().FocusCell(4, 2); // Amount 8
    // With "<= 9" set and the cursor on 8, the value becomes the lower end of a range: 8 to 9.
    ASSERT_TRUE(Key(ShortCut('Q', scCtrl)));
    EXPECT_EQ(Filters()[0].Operator, OperatorBetween);
    EXPECT_EQ(Filters()[0].Minimum, "8");
    EXPECT_EQ(Filters()[0].Maximum, "9");
    // Ctrl+Left turns the column's filter round without changing its bounds.
    ASSERT_TRUE(Key(ShortCut(VK_LEFT, scCtrl)));
    EXPECT_TRUE(Filters()[0].Negation);
    // The count includes the title row, so 2 means one data row.
    EXPECT_EQ(View().get_NbRow(), 2u); // only 7 is outside [8, 9]
    KeyRouter::Uninstall();
}

TEST_F(GridCommandsTest, ValueListFiltersAndQuickSorts)
{
    Grid().FocusCell(3, 1);
    std::string values = "a;";
    window->SetHavingFilterActionExecute(nullptr, values);
    // The text is passed by reference and comes back tidied: the separator at its end is gone and
    // a single value is left.
    EXPECT_EQ(values, "a");
    ASSERT_EQ(Filters().size(), 1u);
    EXPECT_EQ(Filters()[0].Operator, OperatorHaving);
    EXPECT_EQ(ConfigChanges(), 1u);
    window->RemoveColumnFilterActionExecute(nullptr);
    EXPECT_TRUE(Filters().empty());
    window->RemoveColumnFilterActionExecute(nullptr); // no filter: nothing, no report
    EXPECT_EQ(ConfigChanges(), 2u);

    // Setting the sort by code is not reported to the main window, unlike the sort commands below.
    window->SetSortSelection({{"Amount", true}, {"Name", true}});
    Grid().FocusCell(4, 1);
    window->SetQuickSortDescAction->Execute();
    // Amount was already part of the sort, so it keeps its first place and only its direction
    // changes.
    ASSERT_EQ(window->GetSortSelection().size(), 2u);
    EXPECT_EQ(window->GetSortSelection()[0].ColumnDefaultTitle, "Amount");
    EXPECT_FALSE(window->GetSortSelection()[0].Ascending);
    EXPECT_EQ(window->GetCelValue(4, 1), "9");
    Grid().FocusCell(6, 1);
    window->SetQuickSortAscAction->Execute();
    // A column not yet sorted by is added at the end, as the least significant key.
    EXPECT_EQ(window->GetSortSelection().back().ColumnDefaultTitle, "Colour");
    Grid().FocusCell(3, 1);
    // The action depends on the current column, so it needs a refresh after the cursor has moved
    // to Name.
    window->ActionList->UpdateActions();
    ASSERT_TRUE(window->RemoveColumnSortAction->Enabled());
    window->RemoveColumnSortAction->Execute();
    // Of Amount, Name and Colour the middle one is removed, and the others keep their order.
    ASSERT_EQ(window->GetSortSelection().size(), 2u);
    EXPECT_EQ(window->GetSortSelection()[1].ColumnDefaultTitle, "Colour");
    EXPECT_TRUE(window->IsSortActive());
    // Adds up one report each for setting the value filter, removing it, sorting descending,
    // sorting ascending and removing a sort column.
    EXPECT_EQ(ConfigChanges(), 5u);
}

TEST_F(GridCommandsTest, RowSearchRunsFromTheCurrentRowWithoutWrapping)
{
    Grid().FocusCell(3, 3);
    // The capital letter matches the "a" in row 1 because match case is off.
    window->FindDialog->SetFindText("A");
    window->FindDialog->SetOptions(0); // up, any case, part of the cell
    window->SearchAction->Execute();
    EXPECT_TRUE(window->FindDialog->IsOpen());
    window->ActionList->UpdateActions();
    // The two searches exclude each other: while one dialog is open the other command is disabled.
    EXPECT_FALSE(window->SearchColumnAction->Enabled());
    window->FindDialogFind();
    EXPECT_EQ(Grid().Row(), 1);
    EXPECT_TRUE(prompts.MessageBoxes().empty());

    // Up from row 1 never tries the title row, whose text would match.
    window->FindDialog->SetFindText("Name");
    // Without frDown the search goes up. From row 1 there is no data row left to look at, so it
    // must report failure rather than start again at the bottom.
    window->FindDialog->SetOptions(frWholeWord);
    window->FindDialogFind();
    ASSERT_EQ(prompts.MessageBoxes().size(), 1u);
    EXPECT_EQ(prompts.MessageBoxes()[0].text, "Name - not found.");
    EXPECT_EQ(prompts.MessageBoxes()[0].caption, "Search Name");
    EXPECT_EQ(prompts.MessageBoxes()[0].flags, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(Grid().Row(), 1);

    // Whole word means the whole cell; match case compares as typed.
    View().AddDataCopy(ViewRow(4, "ab", 1));
    SendMessage(window->Handle(), WM_APP + 1, 0, 0);
    window->FindDialog->SetFindText("b");
    window->FindDialog->SetOptions(frDown | frWholeWord | frMatchCase);
    window->FindDialogFind();
    // Going down from row 1, the whole cell "b" is found in row 2.
    EXPECT_EQ(Grid().Row(), 2);
    window->FindDialogFind();
    EXPECT_EQ(prompts.MessageBoxes().size(), 2u); // "ab" in row 4 is not the whole cell
    window->FindDialog->SetOptions(frDown);
    // Without the whole word option the same term matches inside "ab", so the search that has just
    // failed now reaches row 4.
    window->FindDialogFind();
    EXPECT_EQ(Grid().Row(), 4);

    window->FindDialog->CloseDialog();
    window->ActionList->UpdateActions();
    EXPECT_TRUE(window->SearchColumnAction->Enabled());
}

// A close request while a find dialog is open is refused, and that dialog comes to the front
// and takes the focus, so the user sees what keeps the window open.
TEST_F(GridCommandsTest, CloseWhileAFindDialogIsOpenBringsTheDialogToTheFront)
{
    struct Case
    {
        const char* name;
        TAction* action;
        TFindDialog* dialog;
    };
    for (const Case& c : {Case{"row search", window->SearchAction, window->FindDialog},
                          Case{"column search", window->SearchColumnAction, window->ColumnFindDialog}})
    {
        SCOPED_TRACE(c.name);
        c.action->Execute();
        ASSERT_TRUE(c.dialog->IsOpen());
        // The user goes back to the data window and closes it.
        // (A dialog counts as active with its owner; the application's active window tells.)
        window->activateWindow();
        // Activation arrives with later events. It has to be complete before the close, or the
        // check that the dialog comes to the front could pass without anything having moved.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.get(); }));
        window->close();
        // A refused close leaves both signs untouched: the window is visible and does not count as
        // closed.
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->IsChildClosed());
        EXPECT_TRUE(c.dialog->IsOpen());
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == c.dialog; }));
        // The dialog has to be closed before the next round, as it blocks the other search command
        // and the closing of the window.
        c.dialog->CloseDialog();
    }
    // With both dialogs closed the window closes.
    window->close();
    EXPECT_TRUE(window->IsChildClosed());
}

// After the "not found" box the find dialog is in front again with its term selected, so the
// next term typed replaces it, whether the search ran from Enter in the field or from a click
// on Find Next.
TEST_F(GridCommandsTest, AfterNotFoundTheNextTermTypedReplacesTheOldOne)
{
    // The same steps run for both searches, each with its own action and dialog.
    struct Search
    {
        const char* name;
        TAction* action;
        TFindDialog* dialog;
    };
    for (const Search& search :
         {Search{"row search", window->SearchAction, window->FindDialog},
          Search{"column search", window->SearchColumnAction, window->ColumnFindDialog}})
    {
        SCOPED_TRACE(search.name);
        // The field is found by its object name, since it is needed here for real key presses.
        auto* field = search.dialog->findChild<QLineEdit*>("FindTextEdit");
        // Each dialog is tried with both ways of starting a search, because a click moves the
        // focus to the button and Enter leaves it in the field.
        for (const bool click : {false, true})
        {
            SCOPED_TRACE(click ? "Find Next" : "Enter");
            const size_t boxes = prompts.MessageBoxes().size();
            search.action->Execute();
            // Waits until the dialog is really active, as the focus checks further down depend on
            // it.
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == search.dialog; }));
            QTest::keyClicks(field, "zzz");
            if (click)
                QTest::mouseClick(search.dialog->FindNextButton(), Qt::LeftButton);
            else
                QTest::keyClick(field, Qt::Key_Return);
            ASSERT_EQ(prompts.MessageBoxes().size(), boxes + 1);
            ASSERT_EQ(QApplication::focusWidget(), field);
            QTest::keyClicks(field, "b");
            // If the old term were still there and not selected, the field would now read "zzzb".
            EXPECT_EQ(search.dialog->FindText(), "b");
        }
        search.dialog->CloseDialog();
    }
}

// A search shows the cell it moves to in the status bar, also when the grid does not scroll and
// the mouse rests on another cell.
TEST_F(GridCommandsTest, ASearchShowsTheCellItFindsInTheStatusBar)
{
    Grid().FocusCell(2, 1);
    const QRect cell = Grid().CellRect(2, 1);
    window->BusinessObjectGridMouseMove(Qt::NoModifier, cell.center().x(), cell.center().y());
    // This hint belongs to the cell under the mouse and must be replaced by each search, although
    // the mouse does not move again.
    const std::string mouseHint = Grid().Hint();
    ASSERT_NE(mouseHint, "");
    const int leftCol = Grid().LeftCol();

    window->ColumnFindDialog->SetFindText("Amount");
    window->ColumnFindDialog->SetOptions(frDown);
    window->SearchColumnAction->Execute();
    window->ColumnFindDialogFind();
    window->ColumnFindDialog->CloseDialog();
    ASSERT_EQ(window->GetCelValue(Grid().Col(), 0), "Amount");
    // Proves that the grid did not scroll, so the new hint cannot come from the handling of
    // scrolling.
    ASSERT_EQ(Grid().LeftCol(), leftCol);
    // The part before the bar is the short hint and is empty here; the part after it is the text
    // for the status bar. For Amount in row 1 this gives "|Amount [7]".
    EXPECT_EQ(Grid().Hint(), "|Amount [" + window->GetCelValue(Grid().Col(), 1) + "]");

    // The term is taken from row 3 itself, so the search has a sure target two rows below the
    // current one.
    window->FindDialog->SetFindText(window->GetCelValue(Grid().Col(), 3));
    window->FindDialog->SetOptions(frDown | frWholeWord);
    window->SearchAction->Execute();
    window->FindDialogFind();
    window->FindDialog->CloseDialog();
    ASSERT_EQ(Grid().Row(), 3);
    EXPECT_EQ(Grid().Hint(), "|Amount [" + window->GetCelValue(Grid().Col(), 3) + "]");
}

TEST_F(GridCommandsTest, ColumnSearchFindsUserTitles)
{
    // The title is changed after the window was created, so the search has to look at the current
    // titles.
    titles->GetProperties()["Amount"].Title = "Total sum";
    Grid().FocusCell(1, 1);
    window->ColumnFindDialog->SetFindText("SUM");
    window->ColumnFindDialog->SetOptions(frDown);
    window->SearchColumnAction->Execute();
    window->ActionList->UpdateActions();
    EXPECT_FALSE(window->SearchAction->Enabled());
    window->ColumnFindDialogFind();
    EXPECT_EQ(Grid().Col(), 4);
    // Whole word means the whole title: "total" is just a part of "Total sum" and is not found,
    // although case is ignored. The cursor then stays where it was.
    window->ColumnFindDialog->SetOptions(frDown | frWholeWord);
    window->ColumnFindDialog->SetFindText("total");
    window->ColumnFindDialogFind();
    ASSERT_EQ(prompts.MessageBoxes().size(), 1u);
    EXPECT_EQ(prompts.MessageBoxes()[0].text, "Column total not found");
    EXPECT_EQ(prompts.MessageBoxes()[0].caption, "Search Column");
    EXPECT_EQ(Grid().Col(), 4);
    // Titles the user has not changed are still found by their default text.
    window->ColumnFindDialog->SetFindText("colour");
    window->ColumnFindDialogFind();
    EXPECT_EQ(Grid().Col(), 6);
    window->ColumnFindDialog->CloseDialog();
}

// A long export to the clipboard is built between the window's events: a timer ticks while it
// works, and the clipboard takes the whole text at the end, of the rows as they are then (a row
// that arrives meanwhile starts the text again).
TEST_F(GridCommandsTest, ALongClipboardExportLeavesTheWindowItsEvents)
{
    constexpr int kRows = 200000;
    // Keys 4 to 200,000 join the three rows of the fixture, which makes exactly kRows data rows.
    for (int id = 4; id <= kRows; ++id)
        View().AddDataCopy(ViewRow(id, "n" + std::to_string(id), id));
    SendMessage(window->Handle(), WM_APP + 1, 0, 0);
    ASSERT_EQ(Grid().RowCount(), kRows + 1);
    // The lines the export must give: the rows shown when it is asked for.
    std::map<int, std::string> expected;
    // Takes a sample of every 9973rd row, from the title row to row 199,460, which is 21 lines.
    // That spreads the checks over the whole text without building it a second time.
    for (int row = 0; row < kRows + 1; row += 9973)
    {
        std::string line;
        for (int col = 1; col < Grid().ColCount(); ++col)
            line += (col > 1 ? "\t" : "") + window->GetCelValue(col, row);
        expected[row] = line;
    }
    // A marker text that shows whether the clipboard was touched before the export was complete.
    ClipboardSetText("before");
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    // A timer with interval 0 fires whenever the event loop has nothing else to do, so ticks are
    // counted if the export gives control back between its steps.
    ticker.start(0);
    window->ExportAction->Execute();
    EXPECT_EQ(ClipboardText(), "before");
    EXPECT_TRUE(window->IsExportingToClipboard());
    // Rows that change meanwhile neither restart the export nor mix into its text.
    View().AddDataCopy(ViewRow(kRows + 1, "late", 1));
    // One row comes and one goes, so the number of lines alone would not show whether the export
    // had picked up the changes.
    View().DeleteDataByKey(BaseKey(1, 9));
    SendMessage(window->Handle(), WM_APP + 1, 0, 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->IsExportingToClipboard(); }, 120000));
    EXPECT_GT(ticks, 0);
    const std::string text = ClipboardText();
    const std::vector<std::string> lines = Split(text, '\n');
    ASSERT_EQ(lines.size(), static_cast<size_t>(kRows + 1));
    // Had the export followed the deletion of key 9, the rows below it would have moved up by one
    // and the sampled lines from row 9973 on would differ.
    for (const auto& [row, line] : expected)
        EXPECT_EQ(lines[static_cast<size_t>(row)], line) << row;
    EXPECT_EQ(text.find("late"), std::string::npos);
}

TEST_F(GridCommandsTest, ClipboardExportAndCopies)
{
    // This is a reference to the view's own map, not a copy. HideColumns() then applies it to the
    // grid.
    std::map<std::string, bool>& visible = View().GetTitleFormat().get_TitlesVisibility();
    for (const char* hidden : {"BaseKey.Session", "BaseKey.Identifier", "Time"})
        visible[hidden] = false;
    window->HideColumns(visible);
    View().DeleteDataByKey(BaseKey(1, 3));
    SendMessage(window->Handle(), WM_APP + 1, 0, 0);
    // Column 0 plus the three columns still visible.
    ASSERT_EQ(Grid().ColCount(), 4);
    window->ExportAction->Execute();
    // Three short rows need no waiting: the text is on the clipboard when Execute() returns.
    const std::string text = ClipboardText();
    const std::vector<std::string> lines = Split(text, '\n');
    ASSERT_EQ(lines.size(), 3u) << text;
    // Line feeds stand between rows, not after the last one, so pasting does not add an empty row.
    EXPECT_NE(text.back(), '\n');
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(lines[0], "Name\tAmount\tColour");
    EXPECT_EQ(lines[1], "a\t7\t" + window->GetCelValue(3, 1));
    for (const std::string& line : lines)
        EXPECT_EQ(Split(line, '\t').size(), 3u);

    Grid().FocusCell(2, 2);
    window->CopyCellAction->Execute();
    EXPECT_EQ(ClipboardText(), "8");
    window->CopyRowAction->Execute();
    // Copy Row gives the same text as the row's line in the full export, without the titles.
    EXPECT_EQ(ClipboardText(), lines[2]);
    const PrintTable printed = window->CollectPrintTable();
    // The table for printing counts the title row, so two data rows give three. It follows the
    // same hidden columns as the export.
    ASSERT_EQ(printed.Rows(), 3u);
    EXPECT_EQ(printed.Row(0), (std::vector<std::string>{"Name", "Amount", "Colour"}));
    EXPECT_EQ(printed.Row(1), (std::vector<std::string>{"a", "7", window->GetCelValue(3, 1)}));
}

// Cells that hold a line feed, a carriage return or a tab, or start with a double quote (blanks
// before it aside), reach the clipboard as spreadsheets read them: between double quotes, inner
// quotes doubled, so that a spreadsheet pasting the text reads one row per grid row and each cell
// as it was. Other cells, quotes inside them and semicolons among them, stay as they are. Export
// to Clipboard, Copy Row and Copy Cell alike; a reader of tab-separated text (python's csv, as
// spreadsheets read) gets every cell back.
TEST_F(GridCommandsTest, ClipboardCellsAreQuotedAsSpreadsheetsReadThem)
{
    // A cell's text and the form in which the clipboard must carry it.
    struct Case
    {
        const char* name;
        const char* pasted;
    };
    // Take the cell "open with a quote at its start: the inner quote is doubled and the whole is
    // put between quotes, which gives three quotes, the word and one quote. A quote further
    // inside, as in say "hi", triggers nothing as long as the cell has no line feed, carriage
    // return or tab.
    const Case cases[] = {
        {"plain", "plain"},
        {"two\nlines", "\"two\nlines\""},
        {"carriage\rreturn", "\"carriage\rreturn\""},
        {"crlf\r\nend", "\"crlf\r\nend\""},
        {"tab\there", "\"tab\there\""},
        {"say \"hi\"\nthen", "\"say \"\"hi\"\"\nthen\""},
        {"say \"hi\"", "say \"hi\""},
        {"\"quoted\"", "\"\"\"quoted\"\"\""},
        {"\"", "\"\"\"\""},
        {"\"open", "\"\"\"open\""},
        {"\"\"", "\"\"\"\"\"\""},
        {"  \"after blanks", "\"  \"\"after blanks\""},
        {"\"\ttab", "\"\"\"\ttab\""},
        {"end\"", "end\""},
        {"semi;colon", "semi;colon"},
        {"  ", "  "},
        {"", ""},
    };
    std::map<std::string, bool>& visible = View().GetTitleFormat().get_TitlesVisibility();
    // Leaves Name and Amount. Each line then ends with a plain number, which shows where the
    // quoted cell before it stops.
    for (const char* hidden : {"BaseKey.Session", "BaseKey.Identifier", "Time", "Colour"})
        visible[hidden] = false;
    window->HideColumns(visible);
    View().ClearAllData();
    int id = 0;
    for (const Case& c : cases)
    {
        // The number serves both as key and as amount, so the rows stay in the order of the table
        // and can be told apart.
        ++id;
        View().AddDataCopy(ViewRow(id, c.name, id));
    }
    SendMessage(window->Handle(), WM_APP + 1, 0, 0);
    ASSERT_EQ(Grid().ColCount(), 3);

    // Built without the export's own code: once as the literal clipboard text, and below as the
    // cells a reader should get back.
    std::string expected = "Name\tAmount";
    std::vector<std::vector<std::string>> table = {{"Name", "Amount"}};
    id = 0;
    for (const Case& c : cases)
    {
        expected += "\n" + std::string(c.pasted) + "\t" + std::to_string(++id);
        table.push_back({c.name, std::to_string(id)});
    }
    window->ExportAction->Execute();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->IsExportingToClipboard(); }, 60000));
    EXPECT_EQ(ClipboardText(), expected);
    // The exact text was checked above; this shows that an independent reader splits it into the
    // same rows and cells, including those with line feeds inside.
    EXPECT_EQ(ReadWithPythonExcelTab(ClipboardText()), table);

    // The rows copied one by one, pasted one below the other, read as the grid's rows.
    std::string copiedRows;
    for (size_t row = 1; row <= std::size(cases); ++row)
    {
        SCOPED_TRACE(cases[row - 1].name);
        Grid().FocusCell(1, static_cast<int>(row));
        window->CopyRowAction->Execute();
        EXPECT_EQ(ClipboardText(), std::string(cases[row - 1].pasted) + "\t" + std::to_string(row));
        // Copy Row adds no line feed at its end, so one is put between the rows here, as pasting
        // them one below the other would do.
        copiedRows += (row > 1 ? "\n" : "") + ClipboardText();
        window->CopyCellAction->Execute();
        EXPECT_EQ(ClipboardText(), cases[row - 1].pasted);
    }
    // The copied rows have no titles, so the first row of the table is left out of the comparison.
    EXPECT_EQ(ReadWithPythonExcelTab(copiedRows),
              (std::vector<std::vector<std::string>>(table.begin() + 1, table.end())));
}

TEST_F(GridCommandsTest, DoubleClicksFitTitlesAndEditRows)
{
    // The second press of a double click comes at the place of the first.
    const auto doubleClick = [this](const QPoint& at)
    {
        // The real click gives the grid the place of the mouse, which the double click handler
        // then uses. The handler is called directly after it.
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, at);
        Grid().OnDblClick();
    };
    doubleClick(Grid().CellRect(3, 0).center());
    int widest = 0;
    // The fitted width is that of the widest text in the column, title included, with three blanks
    // added as a margin.
    for (int row = 0; row < Grid().RowCount(); ++row)
        widest = std::max(widest, Grid().Canvas().TextWidth(window->GetCelValue(3, row) + "   "));
    EXPECT_EQ(Grid().ColWidth(3), widest);
    EXPECT_TRUE(window->mEdits.empty());

    doubleClick(Grid().CellRect(4, 2).center());
    // Grid row 2 is the second data row, so the index handed on is 1: it counts from zero and
    // leaves out the title row.
    EXPECT_EQ(window->mEdits, std::vector<int>{1});

    // Sorted by the column, its title also holds the sort mark.
    window->SetSortSelection({SortSelectionData(window->GetDataSource()->get_TitleAtIndex(3), true)});
    doubleClick(Grid().CellRect(3, 0).center());
    // The sort mark takes half the row height plus 3 pixels; a row height of 20 would give 13. It
    // counts for the title alone, so the column grows if title and mark together are wider than
    // the widest text.
    const int mark = Grid().DefaultRowHeight() / 2 + 3;
    EXPECT_EQ(Grid().ColWidth(3),
              std::max(widest, Grid().Canvas().TextWidth(window->GetCelValue(3, 0) + "   ") + mark));
}

TEST_F(GridCommandsTest, WindowTitleInputReportsEvenWhenCancelled)
{
    window->EditWindowTitleAction->Execute(); // no answer: cancelled, the old title comes back
    ASSERT_EQ(prompts.ModalDialogs().size(), 1u);
    EXPECT_EQ(window->GetWindowTitle(), "Rows");
    // The old title is set again after the cancel, and that is reported like a change.
    EXPECT_EQ(ConfigChanges(), 1u);
    prompts.AnswerModal(
        [](ModalDialog& dialog)
        {
            // The cast relies on this command opening the input form; the responder passes on just
            // the common base class.
            auto& input = static_cast<TInputQueryForm&>(dialog);
            EXPECT_EQ(input.Caption(), "Window Title - Editing");
            input.Edit()->SetText("Mine");
            return static_cast<int>(mrOk);
        });
    window->EditWindowTitleAction->Execute();
    EXPECT_EQ(window->Caption(), "Mine");
    EXPECT_EQ(ConfigChanges(), 2u);
    window->SetWindowTitle("");
    window->EditWindowTitleAction->Execute(); // cancelled with an empty title: nothing
    // With an empty title there is nothing to put back after the cancel, so the count stays at 2.
    EXPECT_EQ(ConfigChanges(), 2u);
}

TEST_F(GridCommandsTest, SortAndHiddenColumnDialogsWorkOnUserTitles)
{
    titles->GetProperties()["Amount"].Title = "Total";
    // The sort is stored under the default title "Amount", while the dialog lists the column as
    // "Total". OK has to translate back.
    window->SetSortSelection({{"Amount", true}});
    prompts.AnswerModal(
        [](ModalDialog& dialog)
        {
            auto& form = static_cast<TSortSelectionForm&>(dialog);
            form.show();
            EXPECT_EQ(form.DstCheckList->Item(0), "Total");
            // A tick in this list means ascending order.
            EXPECT_TRUE(form.DstCheckList->Checked(0));
            const QList<QListWidgetItem*> name = form.SrcList->findItems("Name", Qt::MatchExactly);
            EXPECT_EQ(name.size(), 1);
            form.SrcList->SetSelected(form.SrcList->row(name.front()), true);
            // The column is moved over without a tick, so it comes out as a descending sort after
            // Amount.
            form.IncludeBtnAction->Execute();
            form.OKAction->Execute();
            return static_cast<int>(mrOk);
        });
    window->SortAction->Execute();
    ASSERT_EQ(window->GetSortSelection().size(), 2u);
    EXPECT_EQ(window->GetSortSelection()[0].ColumnDefaultTitle, "Amount");
    EXPECT_EQ(window->GetSortSelection()[1].ColumnDefaultTitle, "Name");
    EXPECT_FALSE(window->GetSortSelection()[1].Ascending);
    EXPECT_EQ(ConfigChanges(), 1u);
    // No callback is queued any more, so the responder cancels the dialog.
    window->SortAction->Execute(); // cancelled: nothing changes
    EXPECT_EQ(window->GetSortSelection().size(), 2u);
    EXPECT_EQ(ConfigChanges(), 1u);

    prompts.AnswerModal(
        [](ModalDialog& dialog)
        {
            auto& form = static_cast<TColumnsToHideForm&>(dialog);
            form.show();
            const QList<QListWidgetItem*> total =
                form.ColumnsCheckListBox->findItems("Total", Qt::MatchExactly);
            form.ColumnsCheckListBox->SetChecked(form.ColumnsCheckListBox->row(total.front()), true);
            // The list's click handler is called by hand, since the box was ticked by code and not
            // by a click.
            form.ColumnsCheckListBoxClickCheck(0);
            form.OKAction->Execute();
            return static_cast<int>(mrOk);
        });
    window->HideColumnsAction->Execute();
    EXPECT_EQ(View().get_NbHiddenColumn(), 1u);
    // Column 0 and six data columns make seven; one hidden leaves six.
    EXPECT_EQ(Grid().ColCount(), 6);
    // Colour has moved from column 6 to column 5, so column numbers do not stay valid once
    // something is hidden.
    EXPECT_EQ(window->GetCelValue(5, 0), "Colour");
    EXPECT_EQ(ConfigChanges(), 2u);
    Grid().FocusCell(3, 1);
    // Hides the current column at once, without a dialog, and reports it just the same.
    window->HideOneColumnAction->Execute();
    EXPECT_EQ(Grid().ColCount(), 5);
    EXPECT_EQ(ConfigChanges(), 3u);
}

TEST_F(GridCommandsTest, FilterDialogOkAppliesAndCancelTouchesNothing)
{
    prompts.AnswerModal(
        [this](ModalDialog& dialog)
        {
            auto& form = static_cast<TFilterForm&>(dialog);
            form.show();
            // The alert state is 2 while the dialog is open and 1 once the filter has been
            // applied.
            EXPECT_EQ(window->GetAlertState(), 2);
            const QList<QListWidgetItem*> name = form.ColumnCheckListBox->findItems("Name", Qt::MatchExactly);
            name.front()->setCheckState(Qt::Checked); // as the user's click does
            // The check list belongs to the tools form but is found under the dialog's panel,
            // because checking the column has moved it there.
            TListView* values = form.FilterValuesPanel->findChild<TListView*>("ValueCheckListBox");
            EXPECT_NE(values, nullptr);
            // An ASSERT cannot be used in a callback that returns a value, so the check above does
            // not stop the code and the pointer is tested here.
            if (values != nullptr)
            {
                const auto& items = values->Items();
                const auto b = std::find(items.begin(), items.end(), "b") - items.begin();
                values->model()->setData(values->model()->index(static_cast<int>(b), 0), Qt::Checked,
                                         Qt::CheckStateRole); // as the user's click does
            }
            form.OKAction->Execute();
            return static_cast<int>(mrOk);
        });
    window->FilterAction->Execute();
    ASSERT_EQ(Filters().size(), 1u);
    EXPECT_EQ(Filters()[0].ValueList, StringVector{"b"});
    // The title row and the one row named "b".
    EXPECT_EQ(View().get_NbRow(), 2u);
    EXPECT_EQ(window->Caption(), "Rows - Filter applied");
    EXPECT_EQ(window->GetAlertState(), 1);
    EXPECT_EQ(ConfigChanges(), 1u);

    prompts.AnswerModal(
        [](ModalDialog& dialog)
        {
            auto& form = static_cast<TFilterForm&>(dialog);
            form.show();
            // Both edits, the negation and the clearing of all filters, touch the dialog's working
            // copy. Cancel drops them, so the view's filter and the number of reports stay the
            // same.
            form.FilterNegationCheckBox->click();
            EXPECT_TRUE(form.FilterNegationAction->Checked());
            form.ClearAllFiltersAction->Execute();
            form.CancelButton->click();
            return static_cast<int>(mrCancel);
        });
    window->FilterAction->Execute();
    EXPECT_FALSE(View().GetFilterNegation());
    ASSERT_EQ(Filters().size(), 1u);
    EXPECT_EQ(Filters()[0].ValueList, StringVector{"b"});
    EXPECT_EQ(ConfigChanges(), 1u);
}

TEST_F(GridCommandsTest, GridOptionsAndColumnTitleDialogsReport)
{
    prompts.AnswerModal(
        [](ModalDialog& dialog)
        {
            auto& form = static_cast<TBaseGridOptionForm&>(dialog);
            form.show();
            // The entry is above the largest height allowed, and both the option and the grid end
            // up at 100.
            form.RowHeightEdit->SetText("150");
            form.OKAction->Execute();
            return static_cast<int>(mrOk);
        });
    window->GridOptionsAction->Execute();
    EXPECT_EQ(window->GetGridOption().GetRowHeight(), 100);
    EXPECT_EQ(Grid().DefaultRowHeight(), 100);
    EXPECT_EQ(ConfigChanges(), 1u);
    prompts.AnswerModal([](ModalDialog&) { return static_cast<int>(mrOk); });
    window->EditColumnPropertiesAction->Execute();
    EXPECT_EQ(prompts.ModalDialogs().back(), "TTitleManagerForm");
    // Accepting the titles without any edit is still reported.
    EXPECT_EQ(ConfigChanges(), 2u);
}

// The schedule is saved with the window's configuration: a new one set through the dialog is a
// change to save; a cancelled dialog, or a schedule that comes out as it went in, is none.
TEST_F(GridCommandsTest, ANewCSVScheduleIsReportedAsAConfigurationChange)
{
    // The getter returns a reference, so this puts one time into the window's own schedule, in the
    // form hours, minutes and seconds.
    window->GetCSVExportSchedule() = {"080000"};
    window->SaveAllConfigData(); // nothing waits to be saved
    // Opens the dialog once, applies the given edit, presses OK inside it and closes it with the
    // given result. The callback may refer to the local edit because Execute() runs it before this
    // function returns.
    const auto schedule = [&](const std::function<void(TScheduleCSVExportForm&)>& edit, int result)
    {
        prompts.AnswerModal(
            [&edit, result](ModalDialog& dialog)
            {
                auto& form = static_cast<TScheduleCSVExportForm&>(dialog);
                // The dialog is not really shown, so the handler that fills it is called directly.
                form.FormShow();
                edit(form);
                // The OK action must see the edit before it is executed, as its enabled state
                // depends on it.
                form.ActionList->UpdateActions();
                form.OKAction->Execute(); // its question answered OK
                return result;
            });
        window->ScheduleCSVExportAction->Execute();
    };
    const auto addNoon = [](TScheduleCSVExportForm& form)
    {
        form.TimePicker->SetTime(TDateTime::EncodeTime(12, 0, 0, 0));
        form.AddSingleScheduleAction->Execute();
    };

    // Taken out and put back: OK hands back the schedule as it was.
    schedule(
        [](TScheduleCSVExportForm& form)
        {
            // 08:00 is removed and the same time is added again. The edit did happen, but the set
            // is equal to the one before, and that equality decides whether there is something to
            // save.
            form.ScheduleListBox->SetItemIndex(0);
            form.RemoveScheduleAction->Execute();
            form.TimePicker->SetTime(TDateTime::EncodeTime(8, 0, 0, 0));
            form.AddSingleScheduleAction->Execute();
        },
        mrOk);
    EXPECT_EQ(window->GetCSVExportSchedule(), (std::set<std::string>{"080000"}));
    EXPECT_EQ(ConfigChanges(), 0u);
    EXPECT_FALSE(window->IsConfigChanged());

    // The question answered Cancel and then the dialog cancelled.
    prompts.AnswerMessageBox(IDCANCEL);
    schedule(addNoon, mrCancel);
    EXPECT_EQ(window->GetCSVExportSchedule(), (std::set<std::string>{"080000"}));
    EXPECT_EQ(ConfigChanges(), 0u);
    EXPECT_FALSE(window->IsConfigChanged());

    // The same edit, now confirmed, is the first of the three that counts as a change.
    schedule(addNoon, mrOk);
    EXPECT_EQ(window->GetCSVExportSchedule(), (std::set<std::string>{"080000", "120000"}));
    EXPECT_EQ(ConfigChanges(), 1u);
    EXPECT_TRUE(window->IsConfigChanged());
    EXPECT_EQ(prompts.ModalDialogs().size(), 3u);
}

TEST_F(GridCommandsTest, ImportAsksForAFileAndDumpWritesTheRecords)
{
    window->ImportCSVData(); // cancelled: nothing
    ASSERT_EQ(prompts.FileRequests().size(), 1u);
    EXPECT_EQ(prompts.FileRequests()[0].title, "Import Data");
    EXPECT_EQ(prompts.FileRequests()[0].filter, "Import files (*.csv)|*.CSV");
    EXPECT_TRUE(prompts.FileRequests()[0].mustExist);
    EXPECT_TRUE(prompts.MessageBoxes().empty());
    // The import succeeds here and gives the information box. The second run is made to fail and
    // gives the warning, so each has its own text and icon.
    prompts.AnswerFile(dir / "in.csv");
    window->ImportCSVData();
    prompts.AnswerFile(dir / "in.csv");
    window->mImportResult = false;
    window->ImportCSVData();
    ASSERT_EQ(prompts.MessageBoxes().size(), 2u);
    EXPECT_EQ(prompts.MessageBoxes()[0].caption, "Import status");
    EXPECT_EQ(prompts.MessageBoxes()[0].flags, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(prompts.MessageBoxes()[1].text, "The import has been completed with some problems.\nFor more "
                                              "details please consult Communication Status Window");
    EXPECT_EQ(prompts.MessageBoxes()[1].flags, MB_OK | MB_ICONWARNING);

    const std::filesystem::path before = std::filesystem::current_path();
    // The dump goes into the current directory under a name taken from the view, so the directory
    // is changed for the call and put back straight after it.
    std::filesystem::current_path(dir.Path());
    window->DumpDataAction->Execute();
    std::filesystem::current_path(before);
    EXPECT_TRUE(std::filesystem::exists(dir / "ViewRow.dump"));
}

TEST_F(GridCommandsTest, PrintAsksThePrintDialogFirst)
{
    const std::string pdf = dir / "rows.pdf";
    // Sends the output to a file instead of a printer, which lets the test see whether anything
    // was printed.
    Printer().SetOutputFile(pdf);
    window->PrintAction->Execute(); // cancelled: nothing printed
    EXPECT_EQ(prompts.ModalDialogs().back(), "TPrintDialog");
    // After a cancel no print may have been started, and the file must not even have been created.
    EXPECT_EQ(TPrintProgressForm::Running(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    prompts.AnswerModal([](ModalDialog&) { return static_cast<int>(mrOk); });
    window->PrintAction->Execute();
    // Execute() starts the print and returns; the work goes on with the events, so the file is
    // checked after the wait.
    ASSERT_TRUE(WaitForPrint());
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_GT(std::filesystem::file_size(pdf), 0u);
}

// Printing to a PDF file on a full disk says that printing failed and why, and leaves no file.
TEST_F(GridCommandsTest, PrintOntoAFullDiskSaysWhy)
{
    const std::string folder = dir / "disk";
    std::filesystem::create_directory(folder);
    SmallDisk disk(folder, "64k");
    // Mounting needs rights that a normal user lacks, so the test is skipped there instead of
    // failing.
    if (!disk.IsMounted())
        GTEST_SKIP() << "mounting a small disk needs root";
    // Uses up the 64k before printing starts, so the lack of space is met for certain.
    ASSERT_TRUE(disk.Fill());
    const std::string pdf = folder + "/rows.pdf";
    Printer().SetOutputFile(pdf);
    prompts.AnswerModal([](ModalDialog&) { return static_cast<int>(mrOk); });
    window->PrintAction->Execute();
    ASSERT_TRUE(WaitForPrint());
    ASSERT_EQ(prompts.MessageBoxes().size(), 1u);
    EXPECT_EQ(prompts.MessageBoxes()[0].caption, "Print");
    EXPECT_TRUE(prompts.MessageBoxes()[0].fileSystemText); // it names a file
    // The text names the file and ends with the system's reason for the failure.
    EXPECT_EQ(prompts.MessageBoxes()[0].text,
              "The data could not be printed to the file\n" + pdf + "\n\nNo space left on device.");
    EXPECT_EQ(prompts.MessageBoxes()[0].flags, MB_OK | MB_ICONERROR);
    // The box belongs to the data window that started the print, so it appears over that window.
    EXPECT_EQ(prompts.MessageBoxes()[0].owner, window->Handle());
    // A file cut short could be taken for a good one, so the failed print must remove what it had
    // begun.
    EXPECT_FALSE(std::filesystem::exists(pdf));
}
