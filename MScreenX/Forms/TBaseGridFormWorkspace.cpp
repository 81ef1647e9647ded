// The data window's configuration in ini sections (savers and readers), its part in a
// workspace, and its CSV export with the schedule.

#include "TBaseGridForm.h"

#include "EventManager.h"
#include "ExportText.h"
#include "MdiHost.h"
#include "Prompt.h"
#include "TScheduleCSVExportForm.h"
#include "WaitCursor.h"

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <limits>

namespace
{
// Runs a save with the window's section set to another one, restoring it afterwards.
class SectionSwap
{
public:
    SectionSwap(std::string& section, const std::string& other) : mSection(section), mSaved(section)
    {
        mSection = other;
    }
    ~SectionSwap() { mSection = mSaved; }
    SectionSwap(const SectionSwap&) = delete;
    SectionSwap& operator=(const SectionSwap&) = delete;

private:
    std::string& mSection;
    std::string mSaved;
};

// Marks a column the configuration gives no width while the layout is read.
constexpr int32_t kNoSavedWidth = std::numeric_limits<int32_t>::min();

// The full text an edit mask stands for ("0000/00/00 00:00:00\\.000;1;_" gives
// "0000/00/00 00:00:00.000"): its pattern up to the first plain ';', escapes taken literally.
std::string MaskSample(const char* mask)
{
    std::string sample;
    for (const char* p = mask ? mask : ""; *p != '\0' && *p != ';'; ++p)
    {
        if (*p == '\\' && p[1] != '\0')
            ++p;
        sample += *p;
    }
    return sample;
}
} // namespace

// ---- The window in a workspace --------------------------------------------------------------

void TBaseGridForm::BringToFront()
{
    if (TMdiHost* host = MdiParent())
        host->BringToFront(this);
    else
    {
        raise();
        activateWindow();
    }
}

WindowConfiguration TBaseGridForm::GetConfiguration()
{
    WindowConfiguration config;
    config.HasDataSource = mDataSource != nullptr;
    config.Sort = mSortSelection;
    config.SortActive = mSortActive;
    if (mDataSource)
    {
        config.Filter = mDataSource->GetFilter();
        config.FilterNegation = mDataSource->GetFilterNegation();
        config.DynamicFilters = mDataSource->GetDynamicFilter().Filters;
        config.Layout = CollectLayout();
    }
    config.CSVExportSchedule = mCSVExportSchedule;
    config.WindowTitle = mWindowTitle;
    config.Position = CollectWindowPosition();
    config.Options = mGridOption;
    return config;
}

void TBaseGridForm::SaveAllConfigData(BaseIniFile& ini)
{
    SaveApplicationName(&ini);
    SaveChildId(&ini);
    // The identity is the hooks' business: the model writes none of its own.
    ::SaveAllConfigData(ini, mSection, WindowIdentity{}, GetConfiguration());
    SaveCustomData(&ini);
}

void TBaseGridForm::SaveWindowConfigData(BaseIniFile& ini, int index, const std::string& fileName)
{
    // A workspace numbers its windows in stacking order at each save: the window's old number
    // may now be another window's, so the window reads from the section it was saved into.
    const std::string section = std::to_string(index);
    {
        SectionSwap swap(mSection, section);
        SaveAllConfigData(ini);
    }
    TakeConfigSection(fileName, section);
}

void TBaseGridForm::TakeConfigSection(const std::string& fileName, const std::string& section)
{
    mConfigFile = fileName;
    mSection = section;
    mSavedTitle = mWindowTitle;
}

WindowConfigPlace TBaseGridForm::GetConfigPlace() const
{
    return {mConfigFile, mSection, mSavedTitle};
}

void TBaseGridForm::SetConfigPlace(const WindowConfigPlace& place)
{
    mConfigFile = place.File;
    mSection = place.Section;
    mSavedTitle = place.SavedTitle;
}

std::string TBaseGridForm::SaveWindowConfigData(BaseIniFile& ini)
{
    const std::string section = NewWindowSectionName(ini);
    SectionSwap swap(mSection, section);
    SaveApplicationName(&ini);
    SaveChildId(&ini);
    ::SaveWindowConfigData(ini, section, WindowIdentity{}, GetConfiguration());
    return section;
}

void TBaseGridForm::SaveWindowConfigData(BaseIniFile& ini, const std::string& section)
{
    SectionSwap swap(mSection, section);
    SaveAllConfigData(ini);
}

void TBaseGridForm::SaveWindowAsTemplate(BaseIniFile& ini)
{
    ::SaveWindowAsTemplate(ini, mTemplateSection, GetConfiguration());
}

void TBaseGridForm::SaveAllConfigData()
{
    if (!mIniFile)
        return;
    const WindowConfiguration config = GetConfiguration();
    BaseIniFile& ini = *mIniFile;
    // The own ini stays on the file the window was built from: the section it was read from
    // there, whatever workspace the window was saved into since.
    const std::string& section = mIniSection;
    ::SaveViewData(ini, section, config);
    if (ini.GetFileName() == mConfigFile && section == mSection)
        mSavedTitle = mWindowTitle;
    if (mTitleManager)
        mTitleManager->Save(&ini);
    mConfigChanged = false;
}

// ---- Readers ------------------------------------------------------------------------------

void TBaseGridForm::SetAllConfigData()
{
    SetFixedColumnWidth();
    SetBaseGridOptions();
    SetSortingData();
    SetBusinessObjectColumnOptions();
    SetHiddenColumnsData();
    SetCurrentFilter();
    SetDynamicFilter();
    SetWindowTitle();
    SetWindowPosition();
    SetCSVExportSchedule();
}

void TBaseGridForm::SetBaseGridOptions()
{
    mGridOption.Set(mIniFile.get(), GetBOSection());
    RefreshGridOptions();
}

void TBaseGridForm::SetSortingData()
{
    if (!mDataSource || !mIniFile)
        return;
    WindowConfiguration config;
    ::SetSortingData(*mIniFile, GetBOSection(), config);
    SetSortSelection(config.Sort);
}

void TBaseGridForm::SetBusinessObjectColumnOptions()
{
    if (!mDataSource || !mIniFile)
        return;
    WindowConfiguration config;
    config.Layout = CollectLayout();
    // Columns the file gives no width keep the mark and are sized to their title and values;
    // saved widths are taken as they are.
    std::vector<int32_t>& widths = config.Layout.Widths;
    if (widths.size() > 1)
        std::fill(widths.begin() + 1, widths.end(), kNoSavedWidth);
    ::SetBusinessObjectColumnOptions(*mIniFile, GetBOSection(), config);
    mOpeningWidths.clear();
    for (size_t c = 1; c < widths.size(); ++c)
        if (widths[c] == kNoSavedWidth)
        {
            const int32_t entry = c < config.Layout.Order.size() ? config.Layout.Order[c] : 0;
            if (entry <= 0)
            {
                widths[c] = BusinessObjectGrid->DefaultColWidth();
                continue;
            }
            const auto field = static_cast<uint64_t>(entry - 1);
            widths[c] = OpeningColumnWidth(field);
            mOpeningWidths[field] = widths[c];
        }
    ApplyLayout(config.Layout);
}

void TBaseGridForm::SetHiddenColumnsData()
{
    if (!mDataSource || !mIniFile)
        return;
    WindowConfiguration config;
    config.Layout = CollectLayout();
    ::SetHiddenColumnsData(*mIniFile, GetBOSection(), config);
    ApplyLayout(config.Layout);
    AfterHideColumns();
}

void TBaseGridForm::SetCurrentFilter()
{
    if (!mDataSource || !mIniFile)
        return;
    WindowConfiguration config;
    config.Layout = ColumnLayout(mDataSource->GetTitleFormat().get_Titles());
    ::SetCurrentFilter(*mIniFile, GetBOSection(), config);
    mDataSource->GetFilter() = std::move(config.Filter);
    mDataSource->SetFilterNegation(config.FilterNegation);
    // Prepares the filter the way arriving rows are tested ("=" lists in search order).
    mDataSource->ApplyFilterOnAllData();
}

void TBaseGridForm::SetDynamicFilter()
{
    if (!mDataSource || !mIniFile)
        return;
    WindowConfiguration config;
    config.Layout = ColumnLayout(mDataSource->GetTitleFormat().get_Titles());
    ::SetDynamicFilter(*mIniFile, GetBOSection(), config);
    std::vector<ColumnFilter>& links = mDataSource->GetDynamicFilter().Filters;
    links.clear();
    for (ColumnFilter& link : config.DynamicFilters)
    {
        if (EventManager* events = GetEventManager())
        {
            HWND source = 0;
            events->CreateDynamicFilter(Handle(), link.ColumnDefaultTitle, link.SourceWindow,
                                        link.SourceColumn, source);
        }
        links.push_back(std::move(link));
    }
}

void TBaseGridForm::SetWindowTitle()
{
    if (!mIniFile)
        return;
    WindowConfiguration config;
    config.WindowTitle = mWindowTitle;
    ::SetWindowTitle(*mIniFile, mSection, config);
    mWindowTitle = config.WindowTitle;
    // No value holds a line break: the default tells a missing key.
    const std::string saved = mIniFile->GetKeyValue(mSection, "WindowTitle", "\n");
    mSavedTitle = saved == "\n" ? std::nullopt : std::optional<std::string>(saved);
}

void TBaseGridForm::SetWindowPosition()
{
    if (!mIniFile)
        return;
    WindowConfiguration config;
    ::SetWindowPosition(*mIniFile, mSection, config);
    if (config.Position)
        ApplyWindowPosition(*config.Position);
}

void TBaseGridForm::SetCSVExportSchedule()
{
    if (!mIniFile)
        return;
    WindowConfiguration config;
    ::SetCSVExportSchedule(*mIniFile, GetBOSection(), config);
    mCSVExportSchedule = std::move(config.CSVExportSchedule);
}

// ---- Column layout --------------------------------------------------------------------------

int TBaseGridForm::OpeningColumnWidth(uint64_t field)
{
    int width = BusinessObjectGrid->DefaultColWidth();
    const std::vector<std::string>& titles = mDataSource->GetTitleFormat().get_Titles();
    if (field < titles.size())
    {
        const std::string title = mTitleManager ? mTitleManager->GetTitle(titles[field]) : titles[field];
        width = std::max(width, CellFitWidth(title) + SortMarkWidth());
    }
    const EditInterfaceType kind = mDataSource->GetInterfaceType(field);
    if (kind == EditInterfaceDate || kind == EditInterfaceTime || kind == EditInterfaceDateTime)
        width = std::max(width, CellFitWidth(MaskSample(mDataSource->GetEditMask(field))));
    return width;
}

ColumnLayout TBaseGridForm::CollectLayout() const
{
    if (!mDataSource)
        return ColumnLayout();
    MTitleFormat& titles = mDataSource->GetTitleFormat();
    ColumnLayout layout(titles.get_Titles(), BusinessObjectGrid->DefaultColWidth());
    for (auto& [title, visible] : layout.Visible)
    {
        const auto found = titles.get_TitlesVisibility().find(title);
        visible = found == titles.get_TitlesVisibility().end() || found->second;
    }
    const uint64_t columns = mDataSource->get_ColumnCount();
    layout.Order.resize(columns);
    layout.Widths.resize(columns);
    const int gridColumns = BusinessObjectGrid->ColCount();
    for (uint64_t c = 0; c < columns; ++c)
    {
        layout.Order[c] = mDataSource->get_ColumnOrder(c);
        if (static_cast<int>(c) < gridColumns)
            layout.Widths[c] = BusinessObjectGrid->ColWidth(static_cast<int>(c));
        else
        {
            // A hidden column lies beyond the grid with the width it had there.
            const auto kept = mHiddenWidths.find(layout.Order[c]);
            layout.Widths[c] = kept != mHiddenWidths.end() ? kept->second : layout.DefaultWidth;
        }
    }
    layout.GridColumnCount = static_cast<uint64_t>(std::max(gridColumns, 0));
    return layout;
}

void TBaseGridForm::ApplyLayout(const ColumnLayout& layout)
{
    if (!mDataSource)
        return;
    const uint64_t columns = mDataSource->get_ColumnCount();
    if (layout.Order.size() == columns)
    {
        // The layout's order is a permutation of the data source's: move each entry into place.
        for (uint64_t c = 1; c < columns; ++c)
        {
            uint64_t from = c;
            while (from < columns && mDataSource->get_ColumnOrder(from) != layout.Order[c])
                ++from;
            if (from < columns && from != c)
                mDataSource->ColumnMove(from, c);
        }
    }
    std::map<std::string, bool>& visibility = mDataSource->GetTitleFormat().get_TitlesVisibility();
    for (const auto& [title, visible] : layout.Visible)
        visibility[title] = visible;
    const int gridColumns = static_cast<int>(std::max<uint64_t>(2, layout.GridColumnCount));
    BusinessObjectGrid->SetColCount(gridColumns);
    // The row-number column keeps its own width.
    for (int c = 1; c < gridColumns && static_cast<size_t>(c) < layout.Widths.size(); ++c)
        BusinessObjectGrid->SetColWidth(c, layout.Widths[static_cast<size_t>(c)]);
    // The grid holds no width beyond its columns: the window keeps those of the hidden ones, for
    // when they are shown again and for the saved configuration.
    mHiddenWidths.clear();
    for (uint64_t c = static_cast<uint64_t>(gridColumns); c < columns && c < layout.Widths.size(); ++c)
        mHiddenWidths[mDataSource->get_ColumnOrder(c)] = layout.Widths[c];
    BusinessObjectGrid->Invalidate();
}

void TBaseGridForm::HideColumns(const std::map<std::string, bool>& visible)
{
    if (!mDataSource)
        return;
    ColumnLayout layout = CollectLayout();
    layout.HideColumns(visible);
    ApplyLayout(layout);
    AfterHideColumns();
}

void TBaseGridForm::SetGridColumns(const std::map<std::string, ColumnOption>& options,
                                   const std::vector<std::string>& names)
{
    if (!mDataSource)
        return;
    ColumnLayout layout = CollectLayout();
    layout.SetGridColumns(options, names);
    ApplyLayout(layout);
}

// ---- Position -----------------------------------------------------------------------------

std::optional<WindowPosition> TBaseGridForm::CollectWindowPosition() const
{
    // An MDI child's place is its frame's, inside the main window's client area, wherever the
    // area is scrolled to.
    const QWidget* frame = qobject_cast<const QMdiSubWindow*>(parentWidget());
    const QRect geometry =
        frame ? (MdiParent() ? MdiParent()->PlaceOf(frame) : frame->geometry()) : this->geometry();
    return WindowPosition{geometry.left(), geometry.top(), geometry.height(), geometry.width()};
}

void TBaseGridForm::ApplyWindowPosition(const WindowPosition& position)
{
    const QRect geometry(position.Left, position.Top, std::max(position.Width, 0),
                         std::max(position.Height, 0));
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
    {
        // Saved with another main window, perhaps a larger one: the window stays where the
        // user can see and reach it, and clear of the windows placed before it.
        frame->setGeometry(MdiParent() ? MdiParent()->PlaceRestored(geometry, frame) : geometry);
        mPendingPosition.reset();
        return;
    }
    setGeometry(geometry);
    // Built before the main window frames it: the frame takes the place when shown.
    mPendingPosition = position;
    RequestMdiFrameGeometry(geometry);
}

void TBaseGridForm::showEvent(QShowEvent* event)
{
    TForm::showEvent(event);
    if (mPendingPosition && qobject_cast<QMdiSubWindow*>(parentWidget()) != nullptr)
        ApplyWindowPosition(*mPendingPosition);
}

// ---- CSV export ---------------------------------------------------------------------------

void TBaseGridForm::CreateCSVExportActions()
{
    // When the window's action list holds the two actions already, the export attaches its
    // handlers to them; otherwise it creates them.
    if (ExportToCSVAction == nullptr)
    {
        ExportToCSVAction = new TAction(ActionList, "ExportToCSVAction");
        ExportToCSVAction->SetCaption("Export to CSV File");
        ExportToCSVAction->SetHint("Export to CSV|Export all displayed data into CSV file");
        ExportToCSVAction->SetShortCut(16450); // Ctrl+B
    }
    ExportToCSVAction->OnExecute = [this](TAction* a) { ExportToCSVActionExecute(a); };
    ExportToCSVAction->OnUpdate = [this](TAction* a) { ExportToCSVActionUpdate(a); };
    if (ScheduleCSVExportAction == nullptr)
    {
        ScheduleCSVExportAction = new TAction(ActionList, "ScheduleCSVExportAction");
        ScheduleCSVExportAction->SetCaption("Schedule CSV Export");
        ScheduleCSVExportAction->SetHint(
            "CSV Schedule|Allows to define the schedule the CSV export of currently open data window");
        ScheduleCSVExportAction->SetShortCut(49218); // Ctrl+Alt+B
    }
    ScheduleCSVExportAction->OnExecute = [this](TAction* a) { ScheduleCSVExportActionExecute(a); };
    ScheduleCSVExportAction->OnUpdate = [](TAction* a) { a->SetEnabled(true); };
    // Other programs reach this message only through the automation socket.
    SetMessageHandler(WM_GRID_CSV_EXPORT, [this](WPARAM w, LPARAM l) { return WMCSVExport(w, l); });
}

void TBaseGridForm::ExportToCSVActionExecute(TAction*)
{
    ExportDataToCSV(true);
}

void TBaseGridForm::ExportToCSVActionUpdate(TAction* action)
{
    action->SetEnabled(IsValidData());
}

void TBaseGridForm::ScheduleCSVExportActionExecute(TAction*)
{
    const std::set<std::string> before = mCSVExportSchedule;
    TScheduleCSVExportForm form(nullptr, mCSVExportSchedule, mWindowTitle);
    if (form.ShowModal() != mrOk)
        return;
    mCSVExportManager.Init(&mCSVExportSchedule, LocalStamp::Now());
    // The schedule is saved with the window's configuration: a new one waits to be saved like
    // any other change, so the workspace offers its save and asks before it is dropped.
    if (mCSVExportSchedule != before)
        ConfigIsChanged();
}

namespace
{
// The time one slice of making a CSV export's lines may take before the window thread handles
// its events.
constexpr auto kCSVSlice = std::chrono::milliseconds(20);

// A CSV export whose lines are being made: from the copy of the rows, into the writer that is
// started once they are whole. It needs nothing of its window.
struct CSVExportJob
{
    std::unique_ptr<ExportText> text;
    std::unique_ptr<TExportDataToCSV> writer;
    WaitCursor wait;
};

// The exports whose lines are being made, for the end of the program.
std::vector<std::weak_ptr<CSVExportJob>>& LinesBeingMade()
{
    static std::vector<std::weak_ptr<CSVExportJob>> jobs;
    return jobs;
}

// Makes the lines for a slice of time, or all of them; starts the writer once they are whole.
void ContinueCSVExport(const std::shared_ptr<CSVExportJob>& job, bool all = false)
{
    if (!job->writer)
        return;
    if (!job->text->Make(all ? std::chrono::steady_clock::time_point::max()
                             : std::chrono::steady_clock::now() + kCSVSlice))
    {
        QTimer::singleShot(0, QCoreApplication::instance(), [job] { ContinueCSVExport(job); });
        return;
    }
    job->writer->AddBlocks(job->text->Text().TakeBlocks());
    TExportDataToCSV::Start(job->writer.release());
}
} // namespace

void TBaseGridForm::FinishCSVExports()
{
    for (const std::weak_ptr<CSVExportJob>& pending : LinesBeingMade())
        if (const std::shared_ptr<CSVExportJob> job = pending.lock())
            ContinueCSVExport(job, true);
    LinesBeingMade().clear();
}

void TBaseGridForm::ExportDataToCSV(bool tellUser)
{
    // The title saved in the window's section of its configuration file (the workspace it was
    // last saved into), else the window title: as the window read or wrote it, so that another
    // window's section, or another program's change of the file, never names this export.
    const std::string title = mSavedTitle.value_or(mWindowTitle);
    const std::string fileName = CSVExportFileName(mCSVExportDir, title, LocalStamp::Now());
    auto writer = std::make_unique<TExportDataToCSV>(fileName);
    // The user who asked for the export learns at once when it fails, also after the window has
    // closed; a scheduled export leaves its record only.
    if (tellUser)
        writer->SetOnFailure(
            [owner = Handle()](const std::string& file, const std::string& reason)
            {
                // On the worker thread: the message waits for the GUI thread's event loop.
                QCoreApplication* application = QCoreApplication::instance();
                if (application == nullptr)
                    return;
                QMetaObject::invokeMethod(
                    application,
                    [owner, file, reason]()
                    {
                        // The file as it is named.
                        MessageBoxRequest request;
                        request.text =
                            "The data could not be exported to the CSV file\n" + file + "\n\n" + reason + ".";
                        request.caption = "Export to CSV File";
                        request.flags = MB_OK | MB_ICONERROR;
                        request.owner = IsWindow(owner) ? owner : 0;
                        request.fileSystemText = true;
                        Prompt::MessageBox(request);
                    },
                    Qt::QueuedConnection);
            });
    // The cells as the grid shows them: the titles through the title manager, the data cells of
    // the displayed rows (hidden columns lie beyond the grid). Without data the grid's one empty
    // row is left out: the file holds the title line alone.
    const bool data = IsValidData();
    const int columns = BusinessObjectGrid->ColCount();
    std::unique_ptr<InterfaceViewSnapshot> rows;
    if (data && mDataSource)
        rows = mDataSource->TakeRowReferences();
    if (!rows)
    {
        // A data source that cannot copy its rows: they are read at once.
        WaitCursor wait;
        CollectCSVLines(*writer, data ? BusinessObjectGrid->RowCount() : 1, columns,
                        [this](int64_t row, int64_t column, std::string& out)
                        {
                            if (!mDataSource)
                                return;
                            uint64_t length = 0;
                            const char* text = mDataSource->get_Value(static_cast<uint64_t>(column),
                                                                      static_cast<uint64_t>(row), length);
                            if (row > 0)
                                out.append(text, length);
                            else if (mTitleManager)
                                out += mTitleManager->GetTitle(std::string(text, length));
                        });
        TExportDataToCSV::Start(writer.release());
        return;
    }
    // The rows and columns shown now are exported, whatever the window does meanwhile.
    std::vector<std::string> titles;
    std::vector<int64_t> fields;
    for (int column = 1; column < columns; ++column)
    {
        uint64_t length = 0;
        const char* text = mDataSource->get_Value(static_cast<uint64_t>(column), 0, length);
        titles.push_back(mTitleManager ? mTitleManager->GetTitle(std::string(text, length)) : std::string());
        fields.push_back(mDataSource->get_ColumnOrder(static_cast<uint64_t>(column)) - 1);
    }
    auto job = std::make_shared<CSVExportJob>();
    job->text = std::make_unique<ExportText>(CSVTextFormat(), titles, std::move(rows), std::move(fields));
    job->writer = std::move(writer);
    std::erase_if(LinesBeingMade(), [](const std::weak_ptr<CSVExportJob>& j) { return j.expired(); });
    LinesBeingMade().push_back(job);
    ContinueCSVExport(job);
}

LRESULT TBaseGridForm::WMCSVExport(WPARAM, LPARAM)
{
    const LocalStamp now = LocalStamp::Now();
    if (mCSVExportManager.CanExport(now))
    {
        ExportDataToCSV(false);
        mCSVExportManager.Update(now);
    }
    return 0;
}
