#include "MError.h"
#include "MdiHost.h"
#include "PickerTyping.h"
#include "Printers.h"
#include "QtTestApplication.h"
#include "ScriptedPromptResponder.h"
#include "SmallDisk.h"
#include "TBaseGridForm.h"
#include "TColumnsToHideForm.h"
#include "TScheduleCSVExportForm.h"
#include "TestFiles.h"
#include "ViewTestRecord.h"

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>

namespace
{
// A data window whose pull of new rows hands it the rows queued in the test.
class WorkspaceGridWindow : public TBaseGridForm
{
public:
    WorkspaceGridWindow(InterfaceView* view, TitleManager* titles, BaseGridConfig* config)
        : TBaseGridForm(nullptr, view, titles, config)
    {
    }
    void UpdateClientData() override
    {
        auto* rows = static_cast<RowView*>(GetDataSource());
        for (const ViewRow* row : mQueued)
            rows->AddData(*row);
        mQueued.clear();
    }
    // The width a field's column opened with where no configuration sized it.
    int OpeningWidth(uint64_t field) const { return mOpeningWidths.at(field); }
    std::vector<const ViewRow*> mQueued;
};

// A section with every group of a window's configuration.
const std::string kSection = "Sort=Amount(0);\n"
                             "SortCount=1\n"
                             "FilterCondition=Name(2);Gone(4);Amount(!0);\n"
                             "FilterConditionCount=1\n"
                             "Filter=Name(b);Name(a);Gone(x);Amount(100);\n"
                             "FilterCount=1\n"
                             "HiddenColumns=Time;\n"
                             "HiddenColumnsCount=1\n"
                             "ColumnOptions=Amount(1,90);Name(2,70);\n"
                             "ColumnOptionsCount=1\n"
                             "CSVExportSchedule=090000;120000;\n"
                             "CSVExportScheduleCount=1\n";

class GridWorkspaceTest : public ::testing::Test
{
protected:
    GridWorkspaceTest()
    {
        config.ConfigFile = dir / "w.ini";
        config.Section = "W";
        config.TemplateSection = "ViewTemplate";
        config.WindowTitle = "ViewRow Data Window: 1";
        config.CSVExportDir = dir.Path();
        RowView probe;
        titles = std::make_unique<TitleManager>(probe.GetTitleFormat().get_Titles(), "ViewTitles");
    }
    std::unique_ptr<WorkspaceGridWindow> Open()
    {
        return std::make_unique<WorkspaceGridWindow>(new RowView("ViewRow"), titles.get(), &config);
    }
    void Arrive(WorkspaceGridWindow& window, int32_t id, const std::string& name, int32_t amount)
    {
        window.mQueued.push_back(&store.emplace_back(id, name, amount));
    }
    static std::vector<std::string> Row(WorkspaceGridWindow& window, int row)
    {
        std::vector<std::string> cells;
        for (int col = 1; col < window.BusinessObjectGrid->ColCount(); ++col)
            cells.push_back(window.GetCelValue(col, row));
        return cells;
    }
    // The names of the CSV files in the test directory.
    std::vector<std::string> ExportFiles() const
    {
        TExportDataToCSV::WaitForAll();
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            if (entry.path().extension() == ".csv")
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
    BaseGridConfig config;
    std::unique_ptr<TitleManager> titles;
    std::deque<ViewRow> store;
};
} // namespace

TEST_F(GridWorkspaceTest, InitialisationAppliesEverySavedGroupToTheLiveWindow)
{
    WriteFile(config.ConfigFile,
              "[W]\n" + kSection +
                  "WindowTitle=Mine\nLeft=10\nTop=20\nHeight=200\nWidth=300\nRowHeight=30\n");
    auto window = Open();
    // Sort, then the moved and sized columns, then the hidden one.
    ASSERT_EQ(window->GetSortSelection().size(), 1u);
    EXPECT_FALSE(window->GetSortSelection()[0].Ascending);
    EXPECT_TRUE(window->IsSortActive());
    EXPECT_EQ(Row(*window, 0), (std::vector<std::string>{"Amount", "Name", "BaseKey.Session",
                                                         "BaseKey.Identifier", "Colour"}));
    EXPECT_EQ(window->BusinessObjectGrid->ColWidth(1), 90);
    EXPECT_EQ(window->BusinessObjectGrid->ColWidth(2), 70);
    EXPECT_FALSE(window->GetDataSource()->GetTitleFormat().IsTitleVisible("Time"));
    // The filter on a column the record has no more vanished with its value.
    const FilterData& filter = window->GetDataSource()->GetFilter();
    ASSERT_EQ(filter.Filters.size(), 2u);
    EXPECT_EQ(filter.Filters[0].ValueList, (StringVector{"a", "b"}));
    EXPECT_TRUE(filter.Filters[1].Negation);
    EXPECT_EQ(window->GetCSVExportSchedule(), (std::set<std::string>{"090000", "120000"}));
    EXPECT_EQ(window->Caption(), "Mine - Filter applied - No data found");
    EXPECT_EQ(window->geometry(), QRect(10, 20, 300, 200));
    EXPECT_EQ(window->BusinessObjectGrid->DefaultRowHeight(), 30);

    // Rows arrive through the read filter ("=" a or b, not below 100) in the read order.
    Arrive(*window, 1, "a", 150);
    Arrive(*window, 2, "b", 300);
    Arrive(*window, 3, "c", 500);
    Arrive(*window, 4, "a", 50);
    SendMessage(window->Handle(), WM_APP + 1, 0, 0);
    EXPECT_EQ(Row(*window, 1), (std::vector<std::string>{"300", "b", "1", "2", "Red"}));
    EXPECT_EQ(Row(*window, 2), (std::vector<std::string>{"150", "a", "1", "1", "Red"}));
    EXPECT_EQ(window->BusinessObjectGrid->RowCount(), 3);
}

TEST_F(GridWorkspaceTest, SavesReadBackAndAWorkspaceSaveGivesTheWindowItsSection)
{
    WriteFile(config.ConfigFile,
              "[W]\n" + kSection + "WindowTitle=Mine\nLeft=10\nTop=20\nHeight=200\nWidth=300\n");
    auto window = Open();
    const std::string workspace = dir / "space.wrk";
    {
        BaseIniFile ini(workspace);
        window->SaveWindowConfigData(ini, 0, workspace);
        EXPECT_EQ(ini.GetKeyValue("0", "Sort", ""), "Amount(0);");
        EXPECT_EQ(ini.GetKeyValue("0", "HiddenColumns", ""), "Time;");
        // Columns without a saved width open wide enough for their titles, the hidden date-time
        // one for its text, which it keeps while hidden.
        const int d = window->BusinessObjectGrid->DefaultColWidth();
        const auto opening = [&](const std::string& title)
        { return std::to_string(std::max(d, window->CellFitWidth(title) + window->SortMarkWidth())); };
        const std::vector<std::string>& fields = window->GetDataSource()->GetTitleFormat().get_Titles();
        const auto time =
            static_cast<uint64_t>(std::find(fields.begin(), fields.end(), "Time") - fields.begin());
        ASSERT_GT(window->OpeningWidth(time), d);
        EXPECT_EQ(ini.GetKeyValue("0", "ColumnOptions", ""),
                  "BaseKey.Session(3," + opening("BaseKey.Session") + ");BaseKey.Identifier(4," +
                      opening("BaseKey.Identifier") + ");Name(2,70);Amount(1,90);Time(6," +
                      std::to_string(window->OpeningWidth(time)) + ");Colour(5," + opening("Colour") + ");");
        EXPECT_EQ(ini.GetKeyValue("0", "FilterCondition", ""), "Name(2);Amount(!0);");
        EXPECT_EQ(ini.GetKeyValue("0", "Filter", ""), "Name(a);Name(b);Amount(100);");
        EXPECT_EQ(ini.GetKeyValue("0", "Left", ""), "10");
        EXPECT_EQ(ini.GetKeyValue("0", "Width", ""), "300");
        EXPECT_EQ(ini.GetKeyValue("0", "WindowTitle", ""), "Mine");
        EXPECT_EQ(ini.GetKeyValue("0", "CSVExportSchedule", ""), "090000;120000;");
        // A configuration file's section: named by the clock, no position.
        const std::string section = window->SaveWindowConfigData(ini);
        EXPECT_NE(section, "0");
        EXPECT_EQ(ini.GetKeyValue(section, "Sort", ""), "Amount(0);");
        EXPECT_EQ(ini.GetKeyValue(section, "Left", "(none)"), "(none)");
        EXPECT_NE(window->SaveWindowConfigData(ini), section);
    }
    // The workspace's section is the window's now; the configuration file's are not.
    EXPECT_EQ(window->GetSectionName(), "0");
    EXPECT_EQ(window->GetConfigFileName(), workspace);

    // A second window from the saved section is configured as the first.
    config.ConfigFile = workspace;
    config.Section = "0";
    auto copy = Open();
    EXPECT_EQ(Row(*copy, 0), Row(*window, 0));
    EXPECT_EQ(copy->GetDataSource()->GetFilter().Filters, window->GetDataSource()->GetFilter().Filters);
    EXPECT_EQ(copy->GetCSVExportSchedule(), window->GetCSVExportSchedule());
    EXPECT_EQ(copy->geometry(), window->geometry());
    EXPECT_EQ(copy->GetWindowTitle(), "Mine");

    // The window's own ini, with the title manager's section, and the changed flag.
    window->ConfigIsChanged();
    EXPECT_TRUE(window->IsConfigChanged());
    window->SaveAllConfigData();
    EXPECT_FALSE(window->IsConfigChanged());
    window.reset();
    const std::string own = ReadFile(dir / "w.ini");
    EXPECT_NE(own.find("[ViewTitles]"), std::string::npos);
    EXPECT_EQ(own.find("[0]"), std::string::npos);    // the section it was read from
    EXPECT_EQ(own.find("Left="), own.rfind("Left=")); // no position written by this save
}

TEST_F(GridWorkspaceTest, ColumnsWithoutSavedWidthsFitTitlesAndDateTimesSavedOnesStay)
{
    // Two saved widths, one narrower than any title; the saved order moves every column.
    WriteFile(config.ConfigFile, "[W]\nColumnOptions=Amount(1,90);Name(2,20);\nColumnOptionsCount=1\n");
    auto window = Open();
    TDrawGrid& grid = *window->BusinessObjectGrid;
    const int offset = window->GetGridOption().GetCellLeftOffset();
    const int mark = window->SortMarkWidth();
    int widened = 0;
    for (int col = 1; col < grid.ColCount(); ++col)
    {
        const std::string title = window->GetDataSource()->get_TitleAtIndex(static_cast<uint64_t>(col));
        SCOPED_TRACE(title);
        if (title == "Name" || title == "Amount")
        {
            EXPECT_EQ(grid.ColWidth(col), title == "Name" ? 20 : 90);
            continue;
        }
        EXPECT_GE(grid.ColWidth(col), grid.DefaultColWidth());
        EXPECT_GE(grid.ColWidth(col), grid.Canvas().TextWidth(window->GetCelValue(col, 0)) + offset + mark);
        widened += grid.ColWidth(col) > grid.DefaultColWidth() ? 1 : 0;
    }
    EXPECT_GT(widened, 0); // the fixture's long titles do not fit the default width
    // A date-time column holds its full text without a look at the rows.
    const int64_t time = window->GetDataSource()->get_ColumnIndex("Time");
    ASSERT_GT(time, 0);
    EXPECT_GE(grid.ColWidth(static_cast<int>(time)),
              grid.Canvas().TextWidth("2026/12/16 19:50:23.123") + offset);

    // Saved widths go back unchanged, and a window restored from that section keeps every width.
    const std::string workspace = dir / "space.wrk";
    {
        BaseIniFile ini(workspace);
        window->SaveWindowConfigData(ini, 0, workspace);
        const std::string options = ini.GetKeyValue("0", "ColumnOptions", "");
        EXPECT_NE(options.find("Name(2,20);Amount(1,90);"), std::string::npos) << options;
    }
    config.ConfigFile = workspace;
    config.Section = "0";
    auto copy = Open();
    ASSERT_EQ(copy->BusinessObjectGrid->ColCount(), grid.ColCount());
    for (int col = 1; col < grid.ColCount(); ++col)
        EXPECT_EQ(copy->BusinessObjectGrid->ColWidth(col), grid.ColWidth(col)) << col;
}

TEST_F(GridWorkspaceTest, ANewWindowTakesTheTemplateButItsOwnTitleAndPosition)
{
    WriteFile(config.ConfigFile, "[ViewTemplate]\n" + kSection +
                                     "WindowTitle=Template title\nLeft=1\nTop=1\nHeight=99\nWidth=99\n");
    config.UseTemplate = true;
    auto window = Open();
    EXPECT_EQ(window->GetBOSection(), "ViewTemplate");
    EXPECT_EQ(window->GetSortSelection().size(), 1u);
    EXPECT_EQ(window->GetDataSource()->GetFilter().Filters.size(), 2u);
    EXPECT_EQ(window->GetCSVExportSchedule().size(), 2u);
    EXPECT_EQ(window->GetWindowTitle(), "ViewRow Data Window: 1");
    EXPECT_EQ(window->geometry().size(), QSize(592, 370)); // the form's own size

    // The template save writes neither title nor position, into the template section.
    BaseIniFile ini(dir / "t.wrk");
    window->SaveWindowAsTemplate(ini);
    EXPECT_EQ(ini.GetKeyValue("ViewTemplate", "Sort", ""), "Amount(0);");
    EXPECT_EQ(ini.GetKeyValue("ViewTemplate", "WindowTitle", "(none)"), "(none)");
    EXPECT_EQ(ini.GetKeyValue("ViewTemplate", "Left", "(none)"), "(none)");
}

TEST_F(GridWorkspaceTest, HidingEveryColumnLeavesTwoGridColumnsAndWidthsMoveBehind)
{
    auto window = Open();
    window->BusinessObjectGrid->SetColWidth(3, 111);
    // As the hide-columns commands do: the visibility map first, then the grid.
    std::map<std::string, bool>& visible = window->GetDataSource()->GetTitleFormat().get_TitlesVisibility();
    visible["Name"] = false;
    window->HideColumns(visible);
    EXPECT_EQ(window->BusinessObjectGrid->ColCount(), 6);
    EXPECT_EQ(window->GetDataSource()->get_TitleAtIndex(6), "Name");
    // Beyond the grid with the width it had.
    EXPECT_EQ(window->GetConfiguration().Layout.Widths[6], 111);
    for (auto& [title, shown] : visible)
        shown = false;
    window->HideColumns(visible);
    EXPECT_EQ(window->BusinessObjectGrid->ColCount(), 2);
}

// A column hidden with Ctrl+H keeps its width: saved while hidden, and shown again by Hide
// Columns' Reset All, in the window and in one opened from the saved section.
TEST_F(GridWorkspaceTest, AHiddenColumnKeepsItsWidthOnScreenAndInTheSavedWorkspace)
{
    auto window = Open();
    const auto column = [](TBaseGridForm& w, const std::string& title)
    { return static_cast<int>(w.GetDataSource()->get_ColumnIndex(title)); };
    TDrawGrid& grid = *window->BusinessObjectGrid;
    // A date-time column opens wide enough for its text; another one the user widened.
    const int timeWidth = grid.ColWidth(column(*window, "Time"));
    ASSERT_GT(timeWidth, grid.DefaultColWidth());
    grid.SetColWidth(column(*window, "Name"), 150);
    for (const char* title : {"Time", "Name"})
    {
        grid.SetCol(column(*window, title));
        ASSERT_EQ(window->GetDataSource()->get_TitleAtIndex(static_cast<uint64_t>(grid.Col())), title);
        window->HideOneColumnAction->Execute();
    }
    ASSERT_EQ(grid.ColCount(), 5);

    const std::string workspace = dir / "hidden.wrk";
    const auto savedWidth = [](const std::string& options, const std::string& title)
    {
        const size_t at = options.find(title + "(");
        const size_t comma = options.find(',', at);
        return at == std::string::npos ? -1 : std::stoi(options.substr(comma + 1));
    };
    {
        BaseIniFile ini(workspace);
        window->SaveWindowConfigData(ini, 0, workspace);
        const std::string options = ini.GetKeyValue("0", "ColumnOptions", "");
        EXPECT_EQ(ini.GetKeyValue("0", "HiddenColumns", ""), "Name;Time;");
        EXPECT_EQ(savedWidth(options, "Time"), timeWidth) << options;
        EXPECT_EQ(savedWidth(options, "Name"), 150) << options;
    }
    config.ConfigFile = workspace;
    config.Section = "0";
    auto reopened = Open();
    EXPECT_EQ(reopened->BusinessObjectGrid->ColCount(), 5);
    // Read again with the columns hidden, as a window kind that sizes its own columns does.
    reopened->SetBusinessObjectColumnOptions();

    ScriptedPromptResponder prompts;
    for (TBaseGridForm* w :
         {static_cast<TBaseGridForm*>(window.get()), static_cast<TBaseGridForm*>(reopened.get())})
    {
        prompts.AnswerModal(
            [](ModalDialog& dialog)
            {
                auto& form = static_cast<TColumnsToHideForm&>(dialog);
                form.FormShow();
                form.ResetAllAction->Execute();
                form.OKAction->Execute();
                return static_cast<int>(mrOk);
            });
        w->HideColumnsAction->Execute();
        ASSERT_EQ(w->BusinessObjectGrid->ColCount(), 7);
        EXPECT_EQ(w->BusinessObjectGrid->ColWidth(column(*w, "Time")), timeWidth);
        EXPECT_EQ(w->BusinessObjectGrid->ColWidth(column(*w, "Name")), 150);
    }
}

TEST_F(GridWorkspaceTest, PositionIsRestoredOnTheMdiFrame)
{
    WriteFile(config.ConfigFile, "[W]\nLeft=15\nTop=25\nHeight=180\nWidth=320\n");
    TMdiHost host;
    host.resize(900, 700);
    host.show();
    auto* window = Open().release();
    host.AddChild(window);
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->geometry(), QRect(15, 25, 320, 180));
    BaseIniFile ini(dir / "m.wrk");
    window->SaveWindowConfigData(ini, 0, dir / "m.wrk");
    EXPECT_EQ(ini.GetKeyValue("0", "Top", ""), "25");
    EXPECT_EQ(ini.GetKeyValue("0", "Height", ""), "180");
    delete window;
}

TEST_F(GridWorkspaceTest, ExportWritesTheDisplayedCellsWithUserTitles)
{
    titles->GetProperties()["Name"].Title = "Client name";
    WriteFile(config.ConfigFile,
              "[W]\nHiddenColumns=Time;Colour;BaseKey.Session;\nWindowTitle=Trades: a/b?\n");
    auto window = Open();
    window->ActionList->UpdateActions();
    EXPECT_FALSE(window->ExportToCSVAction->Enabled());
    EXPECT_EQ(window->ExportToCSVAction->ShortCut(), 16450);
    EXPECT_EQ(window->ScheduleCSVExportAction->ShortCut(), 49218);
    EXPECT_TRUE(window->ScheduleCSVExportAction->Enabled());
    window->ExportDataToCSV();
    std::vector<std::string> files = ExportFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].substr(0, 14), "Trades_ a_b__2");
    EXPECT_EQ(ReadFile(dir / files[0]), "BaseKey.Identifier;Client name;Amount;\r\n");
    std::filesystem::remove(dir / files[0]);

    Arrive(*window, 2, "b;x", 7);
    Arrive(*window, 1, "a", 5);
    SendMessage(window->Handle(), WM_APP + 1, 0, 0);
    window->ActionList->UpdateActions();
    ASSERT_TRUE(window->ExportToCSVAction->Enabled());
    window->ExportToCSVAction->Execute();
    files = ExportFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(ReadFile(dir / files[0]),
              "BaseKey.Identifier;Client name;Amount;\r\n2;\"b;x\";7;\r\n1;a;5;\r\n");
    EXPECT_EQ(std::filesystem::status(dir / files[0]).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// Each export of a large window leaves the window thread its events: a timer ticking every 20 ms
// never waits long while Ctrl+B, a scheduled export and Export to Clipboard run over 600,000 rows
// (six columns: as many cells as the trade window shows in some 45,000 rows; an export that reads
// them at once stalls 0.3 to 0.9 s). The bound is 0.3 s, or half the plain loop over the same
// cells in the same run where that is longer (the thread sanitizer): the exports' slices stay near
// 20 ms. The file holds the bytes the cells make as the
// grid shows them, and the clipboard one line per row.
TEST_F(GridWorkspaceTest, ExportsOfManyRowsLeaveTheWindowItsEvents)
{
    constexpr int kRows = 600000;
    auto window = Open();
    for (int id = 1; id <= kRows; ++id)
        Arrive(*window, id, "n" + std::to_string(id % 977) + (id % 1000 == 0 ? ";x" : ""), id);
    SendMessage(window->Handle(), WM_APP + 1, 0, 0);
    ASSERT_EQ(window->BusinessObjectGrid->RowCount(), kRows + 1);
    InterfaceView& view = *window->GetDataSource();
    const int columns = window->BusinessObjectGrid->ColCount();

    // The plain loop, and the file's bytes as the cells give them, read at once.
    const auto plainStart = std::chrono::steady_clock::now();
    TExportDataToCSV expected("");
    CollectCSVLines(expected, kRows + 1, columns,
                    [&](int64_t row, int64_t column, std::string& out)
                    {
                        uint64_t length = 0;
                        const char* text =
                            view.get_Value(static_cast<uint64_t>(column), static_cast<uint64_t>(row), length);
                        out += row == 0 ? titles->GetTitle(std::string(text, length))
                                        : std::string(text, length);
                    });
    const auto plain = std::chrono::steady_clock::now() - plainStart;
    const auto bound =
        std::max<std::chrono::steady_clock::duration>(std::chrono::milliseconds(300), plain / 2);

    // The longest the timer waited from the request until done.
    const auto longestWait = [](const std::function<void()>& request, const std::function<bool()>& done)
    {
        auto last = std::chrono::steady_clock::now();
        std::chrono::steady_clock::duration longest{};
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout,
                         [&]
                         {
                             const auto now = std::chrono::steady_clock::now();
                             longest = std::max(longest, now - last);
                             last = now;
                         });
        ticker.start(20);
        request();
        EXPECT_TRUE(QTest::qWaitFor(done, 300000));
        const auto now = std::chrono::steady_clock::now();
        return std::max(longest, now - last);
    };
    // A file takes its name once it is whole.
    const auto written = [this]
    {
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            if (entry.path().extension() == ".csv")
                return true;
        return false;
    };
    const auto fileText = [this]
    {
        const std::vector<std::string> files = ExportFiles();
        EXPECT_EQ(files.size(), 1u);
        const std::string text = files.empty() ? std::string() : ReadFile(dir / files[0]);
        for (const std::string& file : files)
            std::filesystem::remove(dir / file);
        return text;
    };

    window->ActionList->UpdateActions();
    const auto onDemand = longestWait([&] { window->ExportToCSVAction->Execute(); }, written);
    EXPECT_LT(onDemand, bound) << "Ctrl+B";
    EXPECT_TRUE(fileText() == expected.Text()) << "Ctrl+B";

    window->GetCSVExportSchedule() = {"000001"};
    window->GetCSVExportManager().Init(&window->GetCSVExportSchedule(), {LocalStamp::Now().Date, "000000"});
    const auto scheduled = longestWait([&] { SendMessage(window->Handle(), WM_APP + 44, 0, 0); }, written);
    EXPECT_LT(scheduled, bound) << "scheduled";
    EXPECT_TRUE(fileText() == expected.Text()) << "scheduled";

    ClipboardSetText("before");
    const auto clipboard = longestWait([&] { window->ExportAction->Execute(); },
                                       [&] { return !window->IsExportingToClipboard(); });
    EXPECT_LT(clipboard, bound) << "clipboard";
    const std::string text = ClipboardText();
    EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), static_cast<size_t>(kRows));
    EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1)),
              "BaseKey.Session\tBaseKey.Identifier\tName\tAmount\tTime\tColour\n1\t1\tn1\t1\t" +
                  window->GetCelValue(5, 1) + "\t" + window->GetCelValue(6, 1));

    // An export goes on when its window closes meanwhile, and the end of the program finishes one
    // whose lines are still being made: each file holds every line.
    window->ExportToCSVAction->Execute();
    window.reset();
    EXPECT_TRUE(QTest::qWaitFor(written, 300000));
    EXPECT_TRUE(fileText() == expected.Text()) << "window closed";
    auto second = Open();
    for (const ViewRow& row : store)
        static_cast<RowView*>(second->GetDataSource())->AddData(row);
    SendMessage(second->Handle(), WM_APP + 1, 0, 0);
    second->ExportToCSVAction->Execute();
    TBaseGridForm::FinishCSVExports();
    EXPECT_TRUE(fileText() == expected.Text()) << "program ended";
}

// Records that their owner changes in place after the request (InterfaceView::RecordChanging first)
// are exported as they were at the request, by Ctrl+B and by Export to Clipboard alike.
TEST_F(GridWorkspaceTest, ExportsShowTheRowsAsAtTheRequestWhateverIsChangedInPlaceMeanwhile)
{
    constexpr int kRows = 200000;
    auto window = Open();
    for (int id = 1; id <= kRows; ++id)
        Arrive(*window, id, "n" + std::to_string(id), id);
    SendMessage(window->Handle(), WM_APP + 1, 0, 0);
    ASSERT_EQ(window->BusinessObjectGrid->RowCount(), kRows + 1);
    InterfaceView& view = *window->GetDataSource();
    const int columns = window->BusinessObjectGrid->ColCount();
    const auto cells = [&]
    {
        TExportDataToCSV text("");
        CollectCSVLines(text, kRows + 1, columns,
                        [&](int64_t row, int64_t column, std::string& out)
                        {
                            uint64_t length = 0;
                            const char* cell = view.get_Value(static_cast<uint64_t>(column),
                                                              static_cast<uint64_t>(row), length);
                            out += row == 0 ? titles->GetTitle(std::string(cell, length))
                                            : std::string(cell, length);
                        });
        return text.Text();
    };
    // The plain loop over the cells: in a slow build (the thread sanitizer) the bound on a change
    // grows with it.
    const auto plainStart = std::chrono::steady_clock::now();
    const std::string before = cells();
    const auto bound = std::max<std::chrono::steady_clock::duration>(
        std::chrono::milliseconds(300), (std::chrono::steady_clock::now() - plainStart) / 2);
    // The owner changes records in place, as the session's store does, one message at a time: the
    // longest a message waits is the first's, which sorts the rows' addresses once.
    int round = 0;
    std::chrono::steady_clock::duration longest{};
    const auto changeInPlace = [&](size_t rows)
    {
        ++round;
        for (auto row = store.end() - static_cast<std::ptrdiff_t>(rows); row != store.end(); ++row)
        {
            const auto start = std::chrono::steady_clock::now();
            InterfaceView::RecordChanging(&*row);
            row->Name = ("changed" + std::to_string(round)).c_str();
            row->Amount = -round;
            longest = std::max(longest, std::chrono::steady_clock::now() - start);
        }
    };
    const auto exportFile = [this]
    {
        const std::vector<std::string> files = ExportFiles();
        EXPECT_EQ(files.size(), 1u);
        const std::string text = files.empty() ? std::string() : ReadFile(dir / files[0]);
        for (const std::string& file : files)
            std::filesystem::remove(dir / file);
        return text;
    };

    window->ActionList->UpdateActions();
    window->ExportToCSVAction->Execute();
    changeInPlace(1000);
    TBaseGridForm::FinishCSVExports();
    EXPECT_TRUE(exportFile() == before) << "Ctrl+B";
    const std::string changed = cells();
    EXPECT_FALSE(changed == before);

    ClipboardSetText("before");
    window->ExportAction->Execute();
    ASSERT_TRUE(window->IsExportingToClipboard());
    changeInPlace(store.size()); // a flood over every row
    EXPECT_LT(longest, bound);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->IsExportingToClipboard(); }, 300000));
    const std::string text = ClipboardText();
    const std::string lastLine = text.substr(text.rfind('\n') + 1);
    const std::string atRequest = "1\t" + std::to_string(kRows) + "\tchanged1\t-1\t";
    EXPECT_EQ(lastLine.substr(0, atRequest.size()), atRequest) << "the rows as at the clipboard's request";

    // With no export under way, a change in place copies nothing.
    changeInPlace(1000);
    EXPECT_FALSE(cells() == changed);
}

// An export onto a full disk leaves no file under its name. The user who pressed Ctrl+B is told
// why in a message box, shown by the GUI thread's event loop; a scheduled export leaves its
// record only.
TEST_F(GridWorkspaceTest, ExportOntoAFullDiskLeavesNoFileAndTellsTheUserWhy)
{
    const std::string folder = dir / "disk";
    std::filesystem::create_directory(folder);
    SmallDisk disk(folder, "256k");
    if (!disk.IsMounted())
        GTEST_SKIP() << "mounting a small disk needs root";
    config.CSVExportDir = folder;
    auto window = Open();
    Arrive(*window, 1, "a", 5);
    SendMessage(window->Handle(), WM_APP + 1, 0, 0);
    ASSERT_TRUE(disk.Fill());
    const auto files = [&folder]
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename() != ".filler")
                names.push_back(entry.path().filename().string());
        return names;
    };
    struct Records : MPublishErrorBase
    {
        Records() : previous(MError::pPublishError) { MError::pPublishError = this; }
        ~Records() override { MError::pPublishError = previous; }
        void Publish(ERROR_LEVEL, const char* message) override { texts.emplace_back(message); }
        MPublishErrorBase* previous;
        std::vector<std::string> texts;
    } records;
    ScriptedPromptResponder prompts;

    window->ActionList->UpdateActions();
    ASSERT_TRUE(window->ExportToCSVAction->Enabled());
    window->ExportToCSVAction->Execute();
    TExportDataToCSV::WaitForAll();
    EXPECT_TRUE(prompts.MessageBoxes().empty()); // not from the worker thread
    QCoreApplication::processEvents();
    ASSERT_EQ(prompts.MessageBoxes().size(), 1u);
    const MessageBoxRequest& box = prompts.MessageBoxes()[0];
    EXPECT_EQ(box.caption, "Export to CSV File");
    EXPECT_EQ(box.flags, MB_OK | MB_ICONERROR);
    EXPECT_TRUE(box.fileSystemText); // it names a file
    EXPECT_EQ(box.owner, window->Handle());
    const std::string start =
        "The data could not be exported to the CSV file\n" + folder + "/ViewRow Data Window_ 1_";
    const std::string end = ".csv\n\nNo space left on device.";
    EXPECT_EQ(box.text.rfind(start, 0), 0u) << box.text;
    EXPECT_TRUE(box.text.size() > end.size() &&
                box.text.compare(box.text.size() - end.size(), end.size(), end) == 0)
        << box.text;
    EXPECT_TRUE(files().empty());

    window->GetCSVExportSchedule() = {"000001"};
    window->GetCSVExportManager().Init(&window->GetCSVExportSchedule(), {LocalStamp::Now().Date, "000000"});
    SendMessage(window->Handle(), WM_APP + 44, 0, 0);
    TExportDataToCSV::WaitForAll();
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.MessageBoxes().size(), 1u);
    EXPECT_TRUE(files().empty());
    ASSERT_EQ(records.texts.size(), 2u);
    for (const std::string& record : records.texts)
        EXPECT_NE(record.find("CSV export: cannot write " + folder + "/ViewRow Data Window_ 1_"),
                  std::string::npos)
            << record;
    EXPECT_NE(records.texts[1].find("No space left on device"), std::string::npos) << records.texts[1];
}

TEST_F(GridWorkspaceTest, ScheduledExportRunsOncePerDueTime)
{
    auto window = Open();
    Arrive(*window, 1, "a", 5);
    SendMessage(window->Handle(), WM_APP + 1, 0, 0);
    // Initialised at midnight of today with one time a second later: due now, then nothing.
    window->GetCSVExportSchedule() = {"000001"};
    window->GetCSVExportManager().Init(&window->GetCSVExportSchedule(), {LocalStamp::Now().Date, "000000"});
    SendMessage(window->Handle(), WM_APP + 44, 0, 0);
    EXPECT_EQ(ExportFiles().size(), 1u);
    EXPECT_EQ(window->GetCSVExportManager().GetNext(), "");
    SendMessage(window->Handle(), WM_APP + 44, 0, 0);
    EXPECT_EQ(ExportFiles().size(), 1u);

    // The schedule dialog replaces the schedule on a confirmed OK and starts the manager again.
    ScriptedPromptResponder prompts;
    prompts.AnswerModal(
        [](ModalDialog& dialog)
        {
            auto& form = static_cast<TScheduleCSVExportForm&>(dialog);
            form.FormShow();
            form.TimePicker->SetTime(TDateTime::EncodeTime(23, 59, 59, 0));
            form.AddSingleScheduleAction->Execute();
            form.OKAction->Execute();
            return static_cast<int>(mrOk);
        });
    prompts.AnswerMessageBox(IDOK);
    window->ScheduleCSVExportAction->Execute();
    EXPECT_EQ(prompts.ModalDialogs(), (std::vector<std::string>{"TScheduleCSVExportForm"}));
    EXPECT_EQ(window->GetCSVExportSchedule(), (std::set<std::string>{"000001", "235959"}));
    EXPECT_EQ(window->GetCSVExportManager().GetNext(), LocalStamp::Now().Time < "235959" ? "235959" : "");
}

// ---- The schedule dialog ----------------------------------------------------------------------

namespace
{
class ScheduleFormTest : public ::testing::Test
{
protected:
    ScheduleFormTest() { form.FormShow(); }
    std::vector<std::string> Items() const
    {
        std::vector<std::string> items;
        for (int i = 0; i < form.ScheduleListBox->count(); ++i)
            items.push_back(form.ScheduleListBox->Item(i));
        return items;
    }
    void Series(TDateTime start, TDateTime end, int every, const std::string& unit, bool startIncluded,
                bool endIncluded)
    {
        form.StartingTimePicker->SetTime(start);
        form.EndingTimePicker->SetTime(end);
        SelectComboBoxItemText(unit);
        form.FrequencyEdit->SetText(std::to_string(every));
        form.StartIncludedCheckBox->SetChecked(startIncluded);
        form.EndIncludedCheckBox->SetChecked(endIncluded);
        form.AddMultipleSchedulesAction->Execute();
    }
    void SelectComboBoxItemText(const std::string& unit)
    {
        form.FrequencyUnitComboBox->setCurrentText(QString::fromLatin1(unit.c_str()));
    }
    bool Enabled(TAction* action)
    {
        form.ActionList->UpdateActions();
        return action->Enabled();
    }
    static TDateTime At(int h, int m, int s = 0) { return TDateTime::EncodeTime(h, m, s, 0); }

    ScriptedPromptResponder prompts;
    std::set<std::string> schedule{"080000"};
    TScheduleCSVExportForm form{nullptr, schedule, "Trades"};
};
} // namespace

TEST_F(ScheduleFormTest, ShowsTheCopyAndBuildsSeries)
{
    EXPECT_EQ(form.Caption(), "Schedule CSV Export Form - Trades");
    EXPECT_EQ(form.FrequencyUnitComboBox->Item(0), "hour");
    EXPECT_EQ(form.FrequencyUnitComboBox->Text(), "hour");
    EXPECT_EQ(Items(), (std::vector<std::string>{"080000"}));
    EXPECT_FALSE(Enabled(form.OKAction));
    EXPECT_FALSE(Enabled(form.RemoveScheduleAction));

    // Frequency limits follow the unit; the typed text becomes the position within them.
    form.FrequencyEdit->SetText("50");
    form.FrequencyEditExit();
    EXPECT_EQ(form.FrequencyUpDown->Position(), 12);
    EXPECT_EQ(form.FrequencyEdit->Text(), "12");
    SelectComboBoxItemText("minute");
    EXPECT_EQ(form.FrequencyUpDown->Position(), 1);
    form.FrequencyEdit->SetText("500");
    form.FrequencyEditExit();
    EXPECT_EQ(form.FrequencyUpDown->Position(), 120);

    Series(At(9, 0), At(10, 0), 15, "minute", true, false);
    EXPECT_EQ(Items(), (std::vector<std::string>{"080000", "090000", "091500", "093000", "094500"}));
    EXPECT_TRUE(Enabled(form.OKAction));
    Series(At(23, 0), At(23, 30), 1, "hour", false, true);
    EXPECT_EQ(Items().back(), "233000");
    form.TimePicker->SetTime(At(9, 15));
    form.AddSingleScheduleAction->Execute(); // already listed
    EXPECT_EQ(Items().size(), 6u);

    Series(At(10, 0), At(10, 0), 1, "hour", true, true);
    ASSERT_EQ(prompts.MessageBoxes().size(), 1u);
    EXPECT_EQ(prompts.MessageBoxes()[0].caption, "Time Range Validation Error");
    EXPECT_EQ(prompts.MessageBoxes()[0].text, "Ending time cannot be the same or prior to starting time");
    EXPECT_EQ(Items().size(), 6u);
    EXPECT_EQ(schedule, (std::set<std::string>{"080000"})); // nothing handed back yet
}

// A series whose range holds no time says why, adds nothing and keeps what the user set for
// the next try.
TEST_F(ScheduleFormTest, ARangeWithoutATimeSaysWhyAndKeepsTheEntries)
{
    struct Case
    {
        int every;
        const char* unit;
        bool startIncluded;
        bool endIncluded;
        std::vector<std::string> added; // empty: the message
    };
    const Case cases[] = {
        {1, "hour", false, false, {}},
        {30, "minute", false, false, {}}, // 23:30:00 is the end itself
        {29, "minute", false, false, {"232900"}},
        {1, "hour", true, false, {"230000"}},
        {1, "hour", false, true, {"233000"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.every) + " " + c.unit);
        form.RemoveAllSchedulesAction->Execute();
        const size_t boxes = prompts.MessageBoxes().size();
        Series(At(23, 0), At(23, 30), c.every, c.unit, c.startIncluded, c.endIncluded);
        EXPECT_EQ(Items(), c.added);
        ASSERT_EQ(prompts.MessageBoxes().size(), boxes + (c.added.empty() ? 1 : 0));
        EXPECT_EQ(form.StartingTimePicker->text().toStdString(), "23:00:00");
        EXPECT_EQ(form.EndingTimePicker->text().toStdString(), "23:30:00");
        EXPECT_EQ(form.FrequencyEdit->Text(), std::to_string(c.every));
        EXPECT_EQ(form.FrequencyUnitComboBox->Text(), c.unit);
        EXPECT_EQ(form.StartIncludedCheckBox->Checked(), c.startIncluded);
        EXPECT_EQ(form.EndIncludedCheckBox->Checked(), c.endIncluded);
        if (!c.added.empty())
            continue;
        const MessageBoxRequest& box = prompts.MessageBoxes().back();
        EXPECT_EQ(box.caption, "Time Range Validation Error");
        EXPECT_EQ(box.text,
                  "No time falls within the range: the repeat interval is not shorter than the time "
                  "from starting to ending time\n\nTick Start Included or End Included, or repeat "
                  "more often.");
        EXPECT_EQ(box.flags, MB_OK | MB_ICONERROR);
    }
}

// The three time pickers take typed digits section by section.
TEST_F(ScheduleFormTest, TimesAreTypedSectionBySection)
{
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.RemoveAllSchedulesAction->Execute();
    const struct
    {
        TDateTimePicker* picker;
        bool fromStart; // the picker shows 02:25:22 first
        const char* clickedInto;
        const char* typed;
    } typing[] = {
        {form.TimePicker, true, "02", "173000"},     {form.TimePicker, true, "25", "4"},
        {form.StartingTimePicker, true, "02", "09"}, {form.StartingTimePicker, false, "25", "0000"},
        {form.EndingTimePicker, true, "02", "10"},   {form.EndingTimePicker, false, "22", "5"},
    };
    for (const auto& t : typing)
    {
        if (t.fromStart)
            t.picker->SetTime(At(2, 25, 22));
        t.picker->setFocus();
        TypeIntoPicker(t.picker, t.clickedInto, t.typed);
        QTest::keyClick(t.picker, Qt::Key_Tab);
        if (t.picker == form.TimePicker)
            form.AddSingleScheduleAction->Execute();
    }
    SelectComboBoxItemText("minute");
    form.FrequencyEdit->SetText("20");
    form.StartIncludedCheckBox->SetChecked(true);
    form.EndIncludedCheckBox->SetChecked(true);
    form.AddMultipleSchedulesAction->Execute();
    EXPECT_EQ(Items(), (std::vector<std::string>{"020422", "090000", "092000", "094000", "100000", "102000",
                                                 "102505", "173000"}));
}

// A time corrected with Backspace, Delete or a selection in any of the three pickers gives the
// time typed, which Add takes.
TEST_F(ScheduleFormTest, CorrectedTimesGiveTheTimeTyped)
{
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const struct
    {
        const char* script; // from 02:25:22
        QTime time;
    } cases[] = {
        {"<Home> <Del> 20", QTime(20, 25, 22)},
        {"02| <BS> <BS> 20", QTime(20, 25, 22)},
        {"02| <BS> 7", QTime(7, 25, 22)},
        {"[25] <Del> 40", QTime(2, 40, 22)},
        {"<C-a> <BS> 173000", QTime(17, 30, 0)},
        {"<End> <BS> 5", QTime(2, 25, 25)},
        {"25| <S-Left> <S-Left> 07", QTime(2, 7, 22)},
    };
    for (TDateTimePicker* picker : {form.TimePicker, form.StartingTimePicker, form.EndingTimePicker})
        for (const auto& c : cases)
        {
            form.RemoveAllSchedulesAction->Execute();
            picker->SetTime(At(2, 25, 22));
            picker->setFocus();
            PlayIntoPicker(picker, c.script);
            QTest::keyClick(picker, Qt::Key_Tab);
            EXPECT_EQ(picker->time(), c.time) << picker->objectName().toStdString() << " / " << c.script;
            EXPECT_EQ(picker->findChild<QLineEdit*>()->text(), c.time.toString(QStringLiteral("HH:mm:ss")))
                << c.script;
            if (picker == form.TimePicker)
            {
                form.AddSingleScheduleAction->Execute();
                EXPECT_EQ(Items(),
                          (std::vector<std::string>{c.time.toString(QStringLiteral("HHmmss")).toStdString()}))
                    << c.script;
            }
        }
}

// Add while a time is half typed (a section emptied) adds nothing: the picker shows the time Add
// would take, which the next Add takes. Digits that make a value are taken as typed.
TEST_F(ScheduleFormTest, AddWithAHalfTypedTimeShowsTheTimeFirst)
{
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    SelectComboBoxItemText("hour");
    const std::vector<std::string> single{"022522"};
    const std::vector<std::string> series{"022522", "032522"};
    const struct
    {
        TDateTimePicker* picker;
        const char* script; // from 02:25:22, the ending time from 03:25:22
        const char* confirm;
        const char* shown;
        std::vector<std::string> first; // what the first Add adds; empty: the second adds what is shown
        const std::vector<std::string>& second;
    } cases[] = {
        {form.TimePicker, "|25 <Del>", "click", "02:25:22", {}, single},
        {form.TimePicker, "02| <BS> <BS>", "mnemonic", "02:25:22", {}, single},
        {form.TimePicker, "|25 4", "mnemonic", "02:04:22", {"020422"}, single},
        {form.StartingTimePicker, "|02 <Del>", "click", "02:25:22", {}, series},
        {form.EndingTimePicker, "|22 <Del>", "mnemonic", "03:25:22", {}, series},
        {form.EndingTimePicker, "|03 4", "click", "04:25:22", {"022522", "032522", "042522"}, series},
    };
    for (const auto& c : cases)
    {
        const std::string name = c.picker->objectName().toStdString() + " / " + c.script + " / " + c.confirm;
        form.RemoveAllSchedulesAction->Execute();
        form.TimePicker->SetTime(At(2, 25, 22));
        form.StartingTimePicker->SetTime(At(2, 25, 22));
        form.EndingTimePicker->SetTime(At(3, 25, 22));
        form.FrequencyEdit->SetText("1");
        form.StartIncludedCheckBox->SetChecked(true);
        form.EndIncludedCheckBox->SetChecked(true);
        const bool isSeries = c.picker != form.TimePicker;
        c.picker->setFocus();
        PlayIntoPicker(c.picker, c.script);
        if (std::string(c.confirm) == "click")
            QTest::mouseClick(isSeries ? form.AddMultipleButton : form.AddSingleButton, Qt::LeftButton);
        else
            QTest::keyClick(c.picker, isSeries ? Qt::Key_D : Qt::Key_A, Qt::AltModifier);
        ASSERT_TRUE(WaitForButtonsUp(&form)) << name; // a mnemonic clicks a moment later
        EXPECT_EQ(Items(), c.first) << name;
        EXPECT_EQ(c.picker->findChild<QLineEdit*>()->text().toStdString(), c.shown) << name;
        if (!c.first.empty())
            continue;
        QTest::mouseClick(isSeries ? form.AddMultipleButton : form.AddSingleButton, Qt::LeftButton);
        EXPECT_EQ(Items(), c.second) << name;
    }
}

TEST_F(ScheduleFormTest, RemovalSelectionAndTheConfirmedOk)
{
    form.TimePicker->SetTime(At(12, 0));
    form.AddSingleScheduleAction->Execute();
    form.TimePicker->SetTime(At(13, 0));
    form.AddSingleScheduleAction->Execute();
    form.ScheduleListBox->SetItemIndex(1);
    ASSERT_TRUE(Enabled(form.RemoveScheduleAction));
    form.RemoveScheduleAction->Execute();
    EXPECT_EQ(Items(), (std::vector<std::string>{"080000", "130000"}));
    EXPECT_EQ(form.ScheduleListBox->ItemIndex(), 1);
    form.RemoveScheduleAction->Execute();
    EXPECT_EQ(form.ScheduleListBox->ItemIndex(), 0); // the new last item

    form.RemoveAllSchedulesAction->Execute();
    EXPECT_TRUE(Items().empty());
    EXPECT_FALSE(Enabled(form.OKAction));
    EXPECT_FALSE(Enabled(form.RemoveAllSchedulesAction));

    // OK asks first: Cancel keeps the dialog open, OK hands the copy back.
    form.TimePicker->SetTime(At(7, 30));
    form.AddSingleScheduleAction->Execute();
    prompts.AnswerMessageBox(IDCANCEL);
    form.OKAction->Execute();
    bool canClose = true;
    form.FormCloseQuery(canClose);
    EXPECT_FALSE(canClose);
    EXPECT_EQ(schedule, (std::set<std::string>{"080000"}));
    prompts.AnswerMessageBox(IDOK);
    form.OKAction->Execute();
    form.FormCloseQuery(canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(schedule, (std::set<std::string>{"073000"}));
    ASSERT_EQ(prompts.MessageBoxes().size(), 2u);
    EXPECT_EQ(prompts.MessageBoxes()[1].caption, "CSV Schedule Modification");
    EXPECT_EQ(prompts.MessageBoxes()[1].text, "You are about to change the schedule definition\n\nPress OK "
                                              "button to proceed with the modification.");
    EXPECT_EQ(prompts.MessageBoxes()[1].flags, MB_OKCANCEL | MB_ICONINFORMATION);
}
