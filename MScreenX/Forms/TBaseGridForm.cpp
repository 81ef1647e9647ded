/*
 * Shows the rows of a data source in a draw grid and keeps the two in step. The grid holds no
 * texts: row 0 stands for the titles and column 0 for the row numbers, and painting asks the data
 * source for each cell. Window messages announce new data, cleared data, filters and alerts; after
 * new data the handler sizes the grid again, sorts if a sort is active, finds the selected record
 * by its key and redraws. Methods with a fixed answer or an empty body are hooks with neutral
 * defaults, called at set points of these paths. Changes of size, place or column order go through
 * ConfigIsChanged.
 */
#include "TBaseGridForm.h"

#include "EventManager.h"
#include "ExecutablePath.h"
#include "Prompt.h"
#include "SoundPlayer.h"
#include "WaitCursor.h"

#include "AutomationSocket.h"
#include "Dialogs.h"
#include "FontConversion.h"
#include "MdiHost.h"

#include <QCursor>
#include <QFont>
#include <QMdiSubWindow>

#include <algorithm>

// The window told of configuration changes; while it is 0, ConfigIsChanged sends nothing.
HWND TBaseGridForm::msMainWindow = 0;

// The list is made on first use, so it is ready for whichever window comes first. Its pointers own
// nothing: the constructor adds a window and the destructor takes it out.
std::vector<TBaseGridForm*>& TBaseGridForm::OpenWindows()
{
    static std::vector<TBaseGridForm*> windows;
    return windows;
}

// The loop walks the live list, so RefreshScreen must not open or close a grid window.
void TBaseGridForm::RefreshWindowsOf(const TitleManager* titles)
{
    for (TBaseGridForm* window : OpenWindows())
        if (window->mTitleManager == titles)
            window->RefreshScreen();
}

namespace
{
// Colours are written blue, green, red from the high byte down: 0xD77924 is blue D7, green 79, red
// 24.
constexpr TColor kFilteredTitle = 0x646464;
constexpr TColor kLinkedTitle = 0x323232;
constexpr TColor kPublishedTitle = 0x0000FF; // red
constexpr TColor kFocusedCell = 0xD77924;
constexpr TColor kHighlightedRow = 0x6A240A;

// Fields are matched by their default title, so a column renamed by the user still finds its
// filter.
bool HasFilterFor(const FilterData& set, const std::string& field)
{
    return std::any_of(set.Filters.begin(), set.Filters.end(),
                       [&field](const ColumnFilter& filter) { return filter.ColumnDefaultTitle == field; });
}
} // namespace

// The window takes over dataSource and releases it in the destructor. The order here counts: the
// configuration's strings are copied first because InitBase opens the ini file by them, and
// InitBase comes last because it sizes the grid and updates the caption. Without a config the
// strings stay empty and no template is used.
TBaseGridForm::TBaseGridForm(QWidget* owner, InterfaceView* dataSource, TitleManager* titleManager,
                             BaseGridConfig* config, ColumnAccessManager* columnAccess,
                             const std::string& className)
    : TForm(owner, className), mDataSource(dataSource), mTitleManager(titleManager),
      mColumnAccess(columnAccess), mUseTemplate(config != nullptr && config->UseTemplate)
{
    SetClientSize(592, 370);
    SetPosition(poDefault);
    SetCaption("BaseGridForm");
    if (config != nullptr)
    {
        mConfigFile = config->ConfigFile;
        mCSVExportDir = config->CSVExportDir;
        mFileFolder = config->FileFolder;
        mSection = config->Section;
        mTitlesSection = config->TitlesSection;
        mTemplateSection = config->TemplateSection;
        mWindowTitle = config->WindowTitle;
    }

    BusinessObjectGrid = new TDrawGrid(this, "BusinessObjectGrid");
    BusinessObjectGrid->setGeometry(0, 0, 592, 370);
    BusinessObjectGrid->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing |
                                   goColMoving | goThumbTracking);
    BusinessObjectGrid->SetFixedRows(1);
    BusinessObjectGrid->SetFixedCols(1);
    BusinessObjectGrid->OnDrawCell = [this](int col, int row, const QRect& rect, TGridDrawState state)
    { BusinessObjectGridDrawCell(col, row, rect, state); };
    BusinessObjectGrid->OnSelectCell = [this](int col, int row, bool& canSelect)
    { BusinessObjectGridSelectCell(col, row, canSelect); };
    BusinessObjectGrid->OnColumnMoved = [this](int from, int to) { BusinessObjectGridColumnMoved(from, to); };
    BusinessObjectGrid->OnMouseDown = [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                                             int y) { BusinessObjectGridMouseDown(button, shift, x, y); };
    BusinessObjectGrid->OnMouseMove = [this](Qt::KeyboardModifiers shift, int x, int y)
    { BusinessObjectGridMouseMove(shift, x, y); };
    BusinessObjectGrid->OnMouseWheelDown = [this](bool& handled)
    { BusinessObjectGridMouseWheelDown(handled); };
    BusinessObjectGrid->OnMouseWheelUp = [this](bool& handled) { BusinessObjectGridMouseWheelUp(handled); };
    BusinessObjectGrid->OnDblClick = [this] { BusinessObjectGridDblClick(); };
    // A scroll (Ctrl+Home, say) brings another cell under the mouse: the hint follows it, and
    // goes when the mouse is not over the grid.
    BusinessObjectGrid->OnTopLeftChanged = [this]
    {
        QWidget* view = BusinessObjectGrid->viewport();
        const QPoint mouse = view->mapFromGlobal(QCursor::pos());
        if (view->underMouse() && view->rect().contains(mouse))
            BusinessObjectGridMouseMove(Qt::NoModifier, mouse.x(), mouse.y());
        else
            BusinessObjectGrid->SetHint("");
    };
    ActionList = new TActionList(this, "ActionList");
    PopupMenu = new TPopupMenu(this, "PopupMenu");
    BuildActions();
    CreateCSVExportActions();

    OnClose = [this](TCloseAction& action) { FormClose(action); };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    OnResize = [this] { FormResize(); };
    // A moved window's place is saved as its size is: a change of the configuration too.
    OnMove = [this] { ConfigIsChanged(); };
    SetMessageHandler(WM_GRID_NEW_DATA, [this](WPARAM w, LPARAM l) { return WMNewData(w, l); });
    SetMessageHandler(WM_GRID_CLEAR_DATA, [this](WPARAM w, LPARAM l) { return WMClearData(w, l); });
    SetMessageHandler(WM_GRID_CHECK_ALERTS, [this](WPARAM w, LPARAM l) { return WMCheckAlerts(w, l); });
    SetMessageHandler(WM_GRID_APPLY_DYNAMIC_FILTER,
                      [this](WPARAM, LPARAM) -> LRESULT
                      {
                          ApplyDynamicFilterOnGrid();
                          return 0;
                      });
    SetMessageHandler(WM_GRID_UPDATE_DYNAMIC_FILTER,
                      [this](WPARAM, LPARAM) -> LRESULT
                      {
                          UpdateDataForDynamicFilter();
                          return 0;
                      });
    SetMessageHandler(WM_GRID_REMOVE_DYNAMIC_FILTER,
                      [this](WPARAM, LPARAM) -> LRESULT
                      {
                          RemoveDynamicFilter();
                          return 0;
                      });
    SetMessageHandler(WM_GRID_REFRESH,
                      [this](WPARAM, LPARAM) -> LRESULT
                      {
                          RefreshGrid();
                          return 0;
                      });
    SetMessageHandler(WM_GRID_FORCE_DYNAMIC_FILTER,
                      [this](WPARAM, LPARAM) -> LRESULT
                      {
                          ForceUpdateDynamicFilter();
                          return 0;
                      });

    // Listed once the grid and the handlers exist, so that RefreshWindowsOf meets no window
    // without a grid.
    OpenWindows().push_back(this);
    InitLinks();
    InitBase();
}

TBaseGridForm::~TBaseGridForm()
{
    // Taken out of the list first, so that no refresh reaches a window being destroyed.
    std::erase(OpenWindows(), this);
    if (AutomationSocket* socket = AutomationSocket::Instance())
        socket->UnregisterWindow(Handle());
    // The data source first, then the window's ini (written back when changed), then the rest.
    mDataSource.reset();
    mIniFile.reset();
}

// The ini file is opened before the settings are read from it. InitInterface gives the grid its
// rows and columns first, so the saved settings find the columns they apply to.
void TBaseGridForm::InitBase()
{
    mIniFile = std::make_unique<BaseIniFile>(mConfigFile);
    mIniSection = mSection;
    InitInterface();
    // The fixed column width first, then every saved setting (TBaseGridFormWorkspace.cpp).
    SetAllConfigData();
    mCSVExportManager.Init(&mCSVExportSchedule, LocalStamp::Now());
    UpdateCaption();
}

void TBaseGridForm::InitInterface()
{
    // The row counts include the title row: with valid data there is at least one record, and
    // without it the grid shows the titles and one empty row.
    if (IsValidData())
    {
        BusinessObjectGrid->SetRowCount(static_cast<int>(mDataSource->get_NbRow()));
        CompleteDynamicFilters();
        if (mSortActive)
            ExecuteSort();
    }
    else
        BusinessObjectGrid->SetRowCount(2);
    // The row-number column follows the row count (never the paint).
    SetFixedColumnWidth();
    int columns = 2;
    // Hidden columns don't count: 10 columns with 3 hidden give 7. The result is never below 2,
    // the fixed column and one more. Both counts are cast to int before the subtraction, so a
    // larger hidden count gives a negative number and not a huge unsigned one.
    if (mDataSource)
        columns = std::max<int>(2, static_cast<int>(mDataSource->get_ColumnCount()) -
                                       static_cast<int>(mDataSource->get_NbHiddenColumn()));
    BusinessObjectGrid->SetColCount(columns);
    BusinessObjectGrid->Invalidate();
    UpdateCaption();
}

// Stores the criteria without sorting; ExecuteSort does that. An empty list goes to the data
// source as well, which clears its criteria, and turns the sort off.
void TBaseGridForm::SetSortSelection(const SortSelectionVector& criteria)
{
    mSortSelection = criteria;
    if (mDataSource)
        mDataSource->UpdateSortCriteria(mSortSelection);
    mSortActive = !mSortSelection.empty();
}

// Finds the selected record again by its key after rows have moved. It does this only when the
// selection follows the data; otherwise the grid keeps its row number, whatever record now stands
// there. A key with session and identifier both 0 means no selection.
void TBaseGridForm::ReselectRecord()
{
    if (mGridOption.GetGridSelection() != GridSelectionByData || !mDataSource)
        return;
    if (mSelectedKey.Session.Get() == 0 && mSelectedKey.Identifier.Get() == 0)
        return;
    uint64_t index = 0;
    // The index counts records from 0 and the grid has the titles in row 0, so index 0 is row 1. A
    // record no longer among the rows loses its selection, and later calls stop looking for it.
    if (mDataSource->GetDataIndex(mSelectedKey, index))
        BusinessObjectGrid->SetRow(static_cast<int>(index) + 1);
    else
        mSelectedKey = BaseKey();
}

void TBaseGridForm::SetCurrentSelection()
{
    ReselectRecord();
}

void TBaseGridForm::ApplyFilter()
{
    if (!mDataSource)
        return;
    // Dynamic filters need an event manager; a window without one leaves them out.
    mDataSource->SetUseDynamicFilter(GetEventManager() != nullptr);
    if (mDataSource->get_NbAllRow() > 1)
    {
        // When the filter succeeds, the grid takes the new row count and the rows are sorted
        // again. Otherwise the values of the dynamic filter are emptied and the grid falls back to
        // the titles and one empty row.
        if (mDataSource->ApplyFilterOnAllData())
        {
            BusinessObjectGrid->SetRowCount(static_cast<int>(mDataSource->get_NbRow()));
            SetFixedColumnWidth();
            ReselectRecord();
            WaitCursor wait;
            ExecuteSort();
        }
        else
        {
            EmptyDynamicFilterValues();
            BusinessObjectGrid->SetRowCount(2);
            SetFixedColumnWidth();
        }
    }
    // The rows and the titles' filter marks change whatever the row count does (a window with
    // one row left keeps its count when a filter takes that row too).
    BusinessObjectGrid->Invalidate();
    UpdateAlertData();
    UpdateCaption();
    FilterDataChanged();
}

// Sorting changes which record stands in a row, so the selected one is looked up again by its key
// afterwards. The hook runs before the sort, so it can still act on the criteria.
void TBaseGridForm::ExecuteSort()
{
    if (!mDataSource)
        return;
    AfterSortSelectionChanged();
    mDataSource->SortDataValue();
    ReselectRecord();
    BusinessObjectGrid->Invalidate();
}

// Sets the canvas colours for the drawing that follows and paints nothing itself. The colours
// given are the fallback, used as they are without a title manager and handed to it otherwise.
void TBaseGridForm::ApplyColumnColors(int col, TColor background, TColor text)
{
    TCanvas& canvas = BusinessObjectGrid->Canvas();
    const std::string field =
        mDataSource ? mDataSource->get_TitleAtIndex(static_cast<uint64_t>(col)) : std::string();
    canvas.Brush.Color = mTitleManager ? mTitleManager->GetBkgColor(field, background) : background;
    canvas.Font.Color = mTitleManager ? mTitleManager->GetFgColor(field, text) : text;
}

bool TBaseGridForm::GetCurrentColumnFilter(const std::string& field, unsigned long long& index)
{
    // All bits set marks "not found", so a caller that ignores the result can't take it for filter
    // 0.
    index = ~0ULL;
    if (!mDataSource)
        return false;
    const std::vector<ColumnFilter>& filters = mDataSource->GetFilter().Filters;
    for (size_t i = 0; i < filters.size(); ++i)
        if (filters[i].ColumnDefaultTitle == field)
        {
            index = i;
            return true;
        }
    return false;
}

// Applies font and row height, then moves the columns whose width came from the old font. Columns
// still at their opening width are noted first, as after the font change they could no longer be
// told from those the user sized. A column at any other width is left out of the notes and not set
// here.
void TBaseGridForm::RefreshGridOptions()
{
    // Found before the font changes, which moves columns at the default width along.
    std::vector<std::pair<int, uint64_t>> opening;
    if (mDataSource)
    {
        // The smaller count is used: hidden columns make the grid narrower than the data source,
        // and the grid's minimum of 2 columns can make it wider.
        const int columns = static_cast<int>(std::min<uint64_t>(
            mDataSource->get_ColumnCount(), static_cast<uint64_t>(BusinessObjectGrid->ColCount())));
        for (int c = 1; c < columns; ++c)
        {
            // An entry of the column order is a field number counted from 1, while mOpeningWidths
            // counts from 0: entry 3 is field 2. An entry of 0 or less has no field.
            const int32_t entry = mDataSource->get_ColumnOrder(static_cast<uint64_t>(c));
            const auto width =
                entry > 0 ? mOpeningWidths.find(static_cast<uint64_t>(entry - 1)) : mOpeningWidths.end();
            if (width != mOpeningWidths.end() && width->second == BusinessObjectGrid->ColWidth(c))
                opening.emplace_back(c, width->first);
        }
    }
    // Hidden columns follow the font as the grid's do: at the default width or the opening one.
    std::vector<std::pair<int32_t, bool>> hidden;
    const int defaultWidth = BusinessObjectGrid->DefaultColWidth();
    // The flag tells the two cases apart: true for the opening width, false for the default one. A
    // hidden column at another width was sized by hand and keeps it.
    for (const auto& [entry, width] : mHiddenWidths)
    {
        const auto opened =
            entry > 0 ? mOpeningWidths.find(static_cast<uint64_t>(entry - 1)) : mOpeningWidths.end();
        if (opened != mOpeningWidths.end() && opened->second == width)
            hidden.emplace_back(entry, true);
        else if (width == defaultWidth)
            hidden.emplace_back(entry, false);
    }
    mFixedColumnText.clear(); // measured again in the new font
    BusinessObjectGrid->SetGridFont(FontDataToQFont(mGridOption.GetFont()));
    BusinessObjectGrid->SetDefaultRowHeight(mGridOption.GetRowHeight());
    SetFixedColumnWidth();
    for (const auto& [col, field] : opening)
    {
        // The new width goes into mOpeningWidths as well as the grid, so that the next font change
        // recognises the column again.
        mOpeningWidths[field] = OpeningColumnWidth(field);
        BusinessObjectGrid->SetColWidth(col, mOpeningWidths[field]);
    }
    for (const auto& [entry, atOpening] : hidden)
    {
        // The field is used only when atOpening is set, and that was noted only for an entry above
        // 0. The default width is read here, after the font change, so it is the new one.
        const auto field = static_cast<uint64_t>(entry - 1);
        if (atOpening)
            mOpeningWidths[field] = OpeningColumnWidth(field);
        mHiddenWidths[entry] = atOpening ? mOpeningWidths[field] : BusinessObjectGrid->DefaultColWidth();
    }
}

void TBaseGridForm::ConfigIsChanged()
{
    // The flag is set before the message goes out, so the main window finds it set when it handles
    // the message.
    mConfigChanged = true;
    if (msMainWindow != 0)
        SendMessage(msMainWindow, WM_GRID_CONFIG_CHANGED, 0, 0);
}

// ---- Hooks ----------------------------------------------------------------------------------

bool TBaseGridForm::EditBusinessObjectRecord(int)
{
    return false;
}
bool TBaseGridForm::CanEditBusinessObjectRecord(int)
{
    return true;
}
bool TBaseGridForm::CanCloseChildForm()
{
    return true;
}
bool TBaseGridForm::CanModifyData()
{
    return true;
}
bool TBaseGridForm::CanModifyColumns(int)
{
    return true;
}
bool TBaseGridForm::CanImportData()
{
    return false;
}
bool TBaseGridForm::ImportData(const std::string&)
{
    return true;
}
bool TBaseGridForm::CanGotoGridAction()
{
    return false;
}
bool TBaseGridForm::CanDrawGraphics()
{
    return false;
}
void TBaseGridForm::SaveCustomData(BaseIniFile*) {}
void TBaseGridForm::SaveChildId(BaseIniFile*) {}
void TBaseGridForm::SaveApplicationName(BaseIniFile* ini)
{
    if (ini == nullptr)
        return;
    std::string name = ExecutablePath::Get();
    // Keeps what follows the last slash: "/opt/tools/grid" gives "grid". A path without a slash is
    // kept whole.
    const size_t slash = name.find_last_of('/');
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    ini->SetKeyValue("Application", "Name", name);
}
void TBaseGridForm::CustomFormResize() {}
void TBaseGridForm::ClearAllData() {}
void TBaseGridForm::AfterHideColumns() {}
void TBaseGridForm::AfterColumnMoved() {}
void TBaseGridForm::AfterSortSelectionChanged() {}
void TBaseGridForm::FilterDataChanged() {}

// Sets the brush alone. The draw handler turns the text white only if it finds this very colour
// afterwards, so an override with another background decides on its text colour too.
void TBaseGridForm::SetHighlightedCellColors(int)
{
    BusinessObjectGrid->Canvas().Brush.Color = kHighlightedRow;
}

void TBaseGridForm::SetCustomGridColors(int col, int)
{
    ApplyColumnColors(col, BusinessObjectGrid->Color, BusinessObjectGrid->Canvas().Font.Color);
}

EditInterfaceType TBaseGridForm::GetEIType(int col)
{
    if (!mDataSource)
        return EditInterfaceNone;
    const int32_t entry = mDataSource->get_ColumnOrder(static_cast<uint64_t>(col));
    // A column outside the map asks for no field.
    if (col < 0 || static_cast<uint64_t>(col) >= mDataSource->get_ColumnCount() || entry <= 0)
        return EditInterfaceNone;
    // The entry counts fields from 1 and GetInterfaceType from 0, so entry 1 asks for field 0.
    return mDataSource->GetInterfaceType(static_cast<uint64_t>(entry - 1));
}

void TBaseGridForm::UpdateAlertData()
{
    // With an empty FilterData as the other branch, the expression yields a temporary, which the
    // reference keeps alive to the end of the method.
    const FilterData& filter = mDataSource ? mDataSource->GetFilter() : FilterData();
    // With both alerts off mAlertKeys keeps its old content; WMCheckAlerts returns in that case
    // before it reads the keys.
    if (mDataSource && (filter.SoundAlertEnabled || filter.PopupAlertEnabled))
        mDataSource->UpdateAlertData(mAlertKeys);
}

// index counts records from 0. The title row arrives as -1 and gives an empty key, as does a
// window without data.
void TBaseGridForm::FindCurrentSelection(int index)
{
    mSelectedKey =
        IsValidData() && index >= 0 ? mDataSource->GetDataKey(static_cast<uint64_t>(index)) : BaseKey();
}

// The text of any cell as the user sees it, for painting, hints and the width of the fixed column.
// Negative positions give an empty text, so a mouse position outside the cells can be passed on as
// it is.
std::string TBaseGridForm::GetCelValue(int col, int row)
{
    if (!mDataSource || col < 0 || row < 0)
        return std::string();
    uint64_t length = 0;
    // Titles are answered before the test for valid data, so they show in an empty window too. The
    // data source gives the field's default title, and the title manager turns it into the one
    // displayed.
    if (row == 0 && col > 0)
    {
        if (mTitleManager == nullptr)
            return std::string();
        const char* text = mDataSource->get_Value(static_cast<uint64_t>(col), 0, length);
        return mTitleManager->GetTitle(std::string(text, length));
    }
    if (!IsValidData())
        return std::string();
    const char* text = mDataSource->get_Value(static_cast<uint64_t>(col), static_cast<uint64_t>(row), length);
    std::string value(text, length);
    // A record's status text follows its number in the fixed column; the hook counts records from
    // 0, hence row - 1.
    if (col == 0 && row > 0)
        value += GetRecordStatusText(row - 1);
    return value;
}

void TBaseGridForm::UpdateCaption()
{
    std::string caption = mWindowTitle + GetFilterInfo() + GetCustomInfo();
    // The count includes the title row, so below 2 there is no record to show.
    if (!mDataSource || mDataSource->get_NbRow() < 2)
        caption += " - No data found";
    SetCaption(caption);
}

void TBaseGridForm::UpdateClientData() {}

void TBaseGridForm::SetFixedColumnWidth()
{
    // Runs when the row count or the font changes: the text is measured only when it changed.
    const std::string text = GetCelValue(0, BusinessObjectGrid->RowCount() - 1) + "  ";
    if (text != mFixedColumnText)
    {
        mFixedColumnText = text;
        mFixedColumnWidth = BusinessObjectGrid->Canvas().TextWidth(text);
    }
    // The grid is touched only when the width differs, which spares it needless changes.
    if (BusinessObjectGrid->ColWidth(0) != mFixedColumnWidth)
        BusinessObjectGrid->SetColWidth(0, mFixedColumnWidth);
}

void TBaseGridForm::HandleMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {}

std::string TBaseGridForm::GetRecordStatusText(int)
{
    return std::string();
}

std::string TBaseGridForm::GetFilterInfo()
{
    if (!mDataSource)
        return std::string();
    // A window that only follows another one still tells so.
    std::string info;
    // Both marks can stand together: " - Filter applied - LAF Active".
    if (!mDataSource->GetFilter().empty())
        info = " - Filter applied";
    if (!mDataSource->GetDynamicFilter().empty())
        info += " - LAF Active";
    return info;
}

// The template's section counts only if templates are in use and the opened ini file has that
// section. In every other case, also before InitBase opens the file, the window's own section is
// the answer.
std::string TBaseGridForm::GetBOSection()
{
    if (mUseTemplate && !mTemplateSection.empty() && mIniFile && mIniFile->SectionExists(mTemplateSection))
        return mTemplateSection;
    return mSection;
}

std::string TBaseGridForm::GetCustomInfo()
{
    return std::string();
}
bool TBaseGridForm::CanSort()
{
    return mDataSource != nullptr;
}
// Counts all rows, not those left by the filter, so a filter that hides every record can still be
// changed.
bool TBaseGridForm::CanFilter()
{
    return mDataSource && mDataSource->get_NbAllRow() > 1;
}
bool TBaseGridForm::CanSetQuickFilter()
{
    return IsValidData();
}
bool TBaseGridForm::CanRemoveColumnFilter()
{
    if (!mDataSource)
        return false;
    unsigned long long index = 0;
    return GetCurrentColumnFilter(
        mDataSource->get_TitleAtIndex(static_cast<uint64_t>(BusinessObjectGrid->Col())), index);
}
// Both counts include the fixed part: 2 columns are the row number and one field, and more than 1
// row means the titles and at least one record.
bool TBaseGridForm::IsValidData()
{
    return mDataSource && mDataSource->get_ColumnCount() >= 2 && mDataSource->get_NbRow() > 1;
}
bool TBaseGridForm::CanHideColumns()
{
    return mDataSource != nullptr;
}
bool TBaseGridForm::CanEditColumnNames()
{
    return mDataSource && mTitleManager;
}
int TBaseGridForm::GetColumnMaxLength(const std::string&)
{
    return -1;
}
bool TBaseGridForm::AlertsAllowed()
{
    return false;
}
void TBaseGridForm::CustomRefresh(int) {}
// Null means the window takes no part in dynamic filters. Code that uses the result tests it
// first.
EventManager* TBaseGridForm::GetEventManager()
{
    return nullptr;
}
void TBaseGridForm::RefreshGrid()
{
    ApplyDynamicFilterOnGrid();
}
void TBaseGridForm::ForceUpdateDynamicFilter()
{
    UpdateAndRefreshDynamicFilter(BusinessObjectGrid->Row());
}

// ---- Handlers -------------------------------------------------------------------------------

void TBaseGridForm::FormClose(TCloseAction& action)
{
    // The window's dynamic filter is removed before all grids refresh, so that the refresh already
    // finds it gone.
    if (EventManager* events = GetEventManager())
    {
        RemoveDynamicFilter();
        events->RefreshAllGrids();
    }
    ConfigIsChanged();
    action = caFree;
}

void TBaseGridForm::FormCloseQuery(bool& canClose)
{
    // An open find dialog keeps the window: the dialog comes to the front, so the user sees why.
    if (mFindDialogOpen || mColumnFindDialogOpen)
    {
        (mFindDialogOpen ? FindDialog : ColumnFindDialog)->Execute();
        canClose = false;
        return;
    }
    // mClosed is set only once the hook agrees, so a refused close leaves the window working as
    // before.
    canClose = CanCloseChildForm();
    if (canClose)
        mClosed = true;
}

void TBaseGridForm::FormResize()
{
    BusinessObjectGrid->setGeometry(0, 0, width(), height());
    BusinessObjectGrid->Invalidate();
    ConfigIsChanged();
    CustomFormResize();
}

// Draws the triangle at the left of a title cell and moves rect's left edge past it, so the title
// drawn next doesn't cover it. For a cell 20 high starting at x = 0, half is 10 and quarter 5: the
// triangle spans x 3 to 13 and the title's space starts at 13.
void TBaseGridForm::DrawSortDirection(QRect& rect, bool ascending)
{
    TCanvas& canvas = BusinessObjectGrid->Canvas();
    const int top = rect.top();
    const int bottom = rect.bottom() + 1; // the exclusive bottom edge, as rectangles count
    const int height = bottom - top;
    const int half = height / 2;
    const int quarter = height / 4;
    const int x0 = rect.left() + 3;
    const TColor saved = canvas.Brush.Color;
    canvas.Brush.Color = kHighlightedRow;
    if (ascending)
        canvas.Polygon({QPoint(x0 + quarter, top + quarter), QPoint(x0, bottom - quarter),
                        QPoint(x0 + half, bottom - quarter)});
    else
        canvas.Polygon({QPoint(x0, top + quarter), QPoint(x0 + half, top + quarter),
                        QPoint(x0 + quarter, bottom - quarter)});
    // The canvas serves the whole cell, so the title's background colour is put back.
    canvas.Brush.Color = saved;
    rect.setLeft(rect.left() + half + 3);
}

void TBaseGridForm::BusinessObjectGridDrawCell(int col, int row, const QRect& cellRect, TGridDrawState)
{
    if (!mDataSource)
        return;
    TCanvas& canvas = BusinessObjectGrid->Canvas();
    QRect rect = cellRect;
    bool dataCell = false;
    if (col > 0 && row == 0)
    {
        const std::string field = mDataSource->get_TitleAtIndex(static_cast<uint64_t>(col));
        // The three marks are painted in turn and a later one covers an earlier one: a published
        // column shows red even if it is also linked or filtered.
        if (HasFilterFor(mDataSource->GetFilter(), field))
        {
            canvas.Brush.Color = kFilteredTitle;
            canvas.Font.Color = clWhite;
            canvas.FillRect(rect);
        }
        if (HasFilterFor(mDataSource->GetDynamicFilter(), field))
        {
            canvas.Brush.Color = kLinkedTitle;
            canvas.Font.Color = clWhite;
            canvas.FillRect(rect);
        }
        if (EventManager* events = GetEventManager())
        {
            // A column other windows follow.
            std::vector<std::string> published;
            events->GetDynamicFilterColumns(Handle(), published);
            if (std::find(published.begin(), published.end(), field) != published.end())
            {
                canvas.Brush.Color = kPublishedTitle;
                canvas.Font.Color = clWhite;
                canvas.FillRect(rect);
            }
        }
        // The triangle comes after the marks, whose fill would cover it. The first criterion for
        // the field settles the direction.
        if (mSortActive)
            for (const SortSelectionData& criterion : mSortSelection)
                if (criterion.ColumnDefaultTitle == field)
                {
                    DrawSortDirection(rect, criterion.Ascending);
                    break;
                }
    }
    else if (col > 0 && row > 0 && IsValidData())
    {
        // Set for cells of real records alone, so the titles of number columns stay left-aligned.
        dataCell = true;
        // Colours go by distance from the current cell: other rows take their column's colours,
        // the current cell its own, and the rest of the current row the highlight.
        if (row != BusinessObjectGrid->Row())
            SetCustomGridColors(col, row);
        else if (col == BusinessObjectGrid->Col())
        {
            canvas.Brush.Color = kFocusedCell;
            canvas.Font.Color = clWhite;
        }
        else
        {
            SetHighlightedCellColors(row);
            if (canvas.Brush.Color == kHighlightedRow)
                canvas.Font.Color = clWhite;
        }
        canvas.FillRect(rect);
    }
    else if (col > 0 && row > 0)
    {
        // The empty row of a window without data: nothing to act on, so no current cell shows.
        canvas.Brush.Color = BusinessObjectGrid->Color;
        canvas.Font.Color = clWindowText;
        canvas.FillRect(rect);
    }
    const std::string text = GetCelValue(col, row);
    if (dataCell && GetEIType(col) == EditInterfaceNumber)
    {
        canvas.TextAlign = taRight;
        // QRect::right() is the last pixel inside, so 1 is added for the edge: a cell from 10, 50
        // wide, has right() 59 and its edge at 60. With an offset of 2 the text ends at 58.
        canvas.TextRect(rect, rect.right() + 1 - mGridOption.GetCellLeftOffset(),
                        rect.top() + mGridOption.GetCellTopOffset(), text);
        // The canvas is shared by all cells, so the alignment is put back before the next one is
        // drawn.
        canvas.TextAlign = taLeft;
    }
    else
        canvas.TextRect(rect, rect.left() + mGridOption.GetCellLeftOffset(),
                        rect.top() + mGridOption.GetCellTopOffset(), text);
    // Only drawing here: the row-number column's width and the values published to linked
    // windows follow row, font and selection changes, so an idle window never repaints.
}

// The key is stored only when the selection follows the data; row - 1 turns the grid's row into a
// record index. The new row is passed to the methods below, since canSelect shows that the grid is
// still asking whether it may go there.
void TBaseGridForm::BusinessObjectGridSelectCell(int, int row, bool& canSelect)
{
    if (mGridOption.GetGridSelection() == GridSelectionByData)
        FindCurrentSelection(row - 1);
    canSelect = true;
    UpdateAndRefreshDynamicFilter(row);
    CustomRefresh(row);
    // The whole grid is redrawn because the highlight covers full rows, the one left and the one
    // entered.
    BusinessObjectGrid->Invalidate();
}

void TBaseGridForm::BusinessObjectGridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                                                int y)
{
    mMouseX = x;
    mMouseY = y;
    if (TMdiHost* host = MdiParent(); host != nullptr && host->ActiveMDIChild() != this)
        host->BringToFront(this);
    // A right click moves the current cell to the one clicked, so that whatever works on the
    // current cell next meets that record. A click on a title or on the row numbers leaves it
    // where it was, as does one outside the cells, where col and row stay at -1.
    if (button == Qt::RightButton && IsValidData())
    {
        int col = -1;
        int row = -1;
        BusinessObjectGrid->MouseToCell(x, y, col, row);
        if (col > 0 && row > 0)
        {
            BusinessObjectGrid->SetCol(col);
            BusinessObjectGrid->SetRow(row);
        }
    }
    HandleMouseDown(button, shift, x, y);
}

void TBaseGridForm::BusinessObjectGridMouseMove(Qt::KeyboardModifiers, int x, int y)
{
    int col = -1;
    int row = -1;
    BusinessObjectGrid->MouseToCell(x, y, col, row);
    // Outside the cells the position stays at -1, CellHint gives an empty text, and the old hint
    // goes.
    BusinessObjectGrid->SetHint(CellHint(col, row));
}

// A record's cell shows title and value, such as "|Price [12.5]"; a title cell shows its title
// alone, which helps where the column is too narrow for it.
std::string TBaseGridForm::CellHint(int col, int row)
{
    if (col > 0 && row > 0)
        return "|" + GetCelValue(col, 0) + " [" + GetCelValue(col, row) + "]";
    if (col > 0 && row == 0)
        return GetCelValue(col, 0);
    return std::string();
}

void TBaseGridForm::ShowCurrentCellHint()
{
    BusinessObjectGrid->SetHint(CellHint(BusinessObjectGrid->Col(), BusinessObjectGrid->Row()));
}

void TBaseGridForm::BusinessObjectGridMouseWheelDown(bool& handled)
{
    BusinessObjectGrid->ScrollLines(1);
    // Marks the wheel as dealt with, so that the grid doesn't scroll a second time by its own
    // rule.
    handled = true;
}

void TBaseGridForm::BusinessObjectGridMouseWheelUp(bool& handled)
{
    BusinessObjectGrid->ScrollLines(-1);
    handled = true;
}

void TBaseGridForm::BusinessObjectGridColumnMoved(int from, int to)
{
    if (!mDataSource)
        return;
    // The current row is noted before the move and set again after it, so that moving a column
    // leaves the user on the same row.
    const int row = BusinessObjectGrid->Row();
    // Painting looks up cells by column position through the data source, so its order must follow
    // the grid's, or the moved column would show another field's values.
    mDataSource->ColumnMove(static_cast<uint64_t>(from), static_cast<uint64_t>(to));
    ConfigIsChanged();
    BusinessObjectGrid->Invalidate();
    BusinessObjectGrid->SetRow(row);
    AfterColumnMoved();
}

LRESULT TBaseGridForm::WMNewData(WPARAM wParam, LPARAM)
{
    // A value other than 0 announces that data is on its way: only the cursor changes, and the
    // rows stay as they are until the message comes with 0.
    if (wParam != 0)
    {
        BusinessObjectGrid->setCursor(QCursor(CursorShapeOf(crAppStart)));
        return 0;
    }
    BusinessObjectGrid->setCursor(QCursor(CursorShapeOf(crDefault)));
    UpdateClientData();
    UpdateAlertData();
    // The grid gets its new row count before the record is looked up, so that ReselectRecord sets
    // a row the grid already has. The dynamic filter and CustomRefresh come after it, as both take
    // the row it settled on.
    InitInterface();
    ReselectRecord();
    // The current record's values may have changed with the new rows.
    UpdateAndRefreshDynamicFilter(BusinessObjectGrid->Row());
    BusinessObjectGrid->Invalidate();
    CustomRefresh(BusinessObjectGrid->Row());
    return 0;
}

LRESULT TBaseGridForm::WMClearData(WPARAM, LPARAM)
{
    if (!mDataSource)
        return 0;
    UpdateClientData();
    // The data source is emptied first, so that InitInterface finds no valid data and brings the
    // grid back to the titles and one empty row.
    mDataSource->ClearAllData();
    ClearAllData();
    InitInterface();
    return 0;
}

// Raises the alert when a record matches that did not match at the last check, not each time the
// data is checked. mAlertState must be 1 to start and is 2 while an alert runs: an open message
// box still lets messages through, and a check arriving then returns at once instead of opening a
// second box.
LRESULT TBaseGridForm::WMCheckAlerts(WPARAM, LPARAM)
{
    if (!mDataSource)
        return 0;
    const FilterData& filter = mDataSource->GetFilter();
    if ((!filter.SoundAlertEnabled && !filter.PopupAlertEnabled) || mAlertState != 1)
        return 0;
    if (mAlertKeys.empty())
    {
        // With no match left the memory is emptied, so a record that matches again later raises
        // the alert anew.
        mPreviousAlertKeys.clear();
        return 0;
    }
    mAlertState = 2;
    // After keys A and B, a check that finds only B stays silent, while B and C raise the alert
    // because of C. With nothing remembered, any key is new.
    bool raise = mPreviousAlertKeys.empty();
    if (!raise)
        raise = std::any_of(mAlertKeys.begin(), mAlertKeys.end(),
                            [this](const BaseKey& key) { return mPreviousAlertKeys.count(key) == 0; });
    // Remembered before the alert runs, since mAlertKeys may change while the message box is open;
    // records that come in meanwhile then still count as new at the next check.
    mPreviousAlertKeys = mAlertKeys;
    if (raise)
        ExecuteAlert();
    mAlertState = 1;
    return 0;
}

void TBaseGridForm::ExecuteAlert()
{
    // Needs a data source, which WMCheckAlerts has tested. The sound starts first and plays on its
    // own, so it is heard while the message box waits for the user.
    const FilterData& filter = mDataSource->GetFilter();
    if (filter.SoundAlertEnabled)
        SoundPlayer::PlayAsync(filter.SoundAlertFileName);
    if (filter.PopupAlertEnabled)
        Prompt::MessageBox(filter.PopupAlertMessage, "Alert", MB_OK, Handle());
}
