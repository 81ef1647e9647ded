#pragma once

#include "Actions.h"
#include "BaseGridConfig.h"
#include "BaseGridOption.h"
#include "BaseIniFile.h"
#include "CSVExport.h"
#include "DrawGrid.h"
#include "FilterEditing.h"
#include "Form.h"
#include "GridPrinting.h"
#include "InterfaceView.h"
#include "Menus.h"
#include "TitleManager.h"
#include "WindowConfig.h"
#include "WorkspaceManager.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class ColumnAccessManager;
class EventManager;
class TFindDialog;

// Messages a data window handles (WM_APP + n).
constexpr UINT WM_GRID_NEW_DATA = WM_APP + 1;
constexpr UINT WM_GRID_CONFIG_CHANGED = WM_APP + 3;
constexpr UINT WM_GRID_CLEAR_DATA = WM_APP + 18;
constexpr UINT WM_GRID_CHECK_ALERTS = WM_APP + 40;
constexpr UINT WM_GRID_CSV_EXPORT = WM_APP + 44;
constexpr UINT WM_GRID_APPLY_DYNAMIC_FILTER = WM_APP + 55;
constexpr UINT WM_GRID_UPDATE_DYNAMIC_FILTER = WM_APP + 56;
constexpr UINT WM_GRID_REMOVE_DYNAMIC_FILTER = WM_APP + 57;
constexpr UINT WM_GRID_REFRESH = WM_APP + 58;
constexpr UINT WM_GRID_FORCE_DYNAMIC_FILTER = WM_APP + 59;
constexpr UINT WM_GRID_GET_COLUMNS_NAME = WM_APP + 75;
constexpr UINT WM_GRID_GET_CELL_VALUE = WM_APP + 76;

// The data window of the framework: an MDI child showing the rows of a data source in a
// virtual draw grid, with column titles and colours, the selected record kept while rows
// change, filter alerts, and the hooks that the business windows replace.
class TBaseGridForm : public TForm, public WorkspaceWindow
{
    Q_OBJECT
public:
    // The data source is owned by the window from now on; the title manager and the settings
    // are not (the settings are read during construction only).
    TBaseGridForm(QWidget* owner, InterfaceView* dataSource, TitleManager* titleManager,
                  BaseGridConfig* config, ColumnAccessManager* columnAccess = nullptr,
                  const std::string& className = "TBaseGridForm");
    ~TBaseGridForm() override;

    // The main window that configuration changes are reported to (WM_APP+3).
    static void SetMainWindow(HWND window) { msMainWindow = window; }
    static HWND GetMainWindow() { return msMainWindow; }

    void InitBase();
    void InitInterface();
    void ApplyFilter();
    void ExecuteSort();
    void SetCurrentSelection();
    void ApplyColumnColors(int col, TColor background, TColor text);
    bool GetCurrentColumnFilter(const std::string& field, unsigned long long& index);
    void RefreshScreen() override { BusinessObjectGrid->Invalidate(); }
    // Repaints every open data window showing the titles and colours of the manager: the
    // windows of a kind share one, so a change made in one window shows in all of them.
    static void RefreshWindowsOf(const TitleManager* titles);
    // The grid takes the options' font and row height; columns still at the width they opened
    // with are fitted to the font again.
    void RefreshGridOptions();
    void ConfigIsChanged();
    std::string GetChildSection() const { return mSection; }
    std::string GetConfigFileName() const override { return mConfigFile; }
    bool IsChildClosed() const { return mClosed; }

    InterfaceView* GetDataSource() const { return mDataSource.get(); }
    TitleManager* GetTitleManager() const { return mTitleManager; }
    BaseGridOption& GetGridOption() { return mGridOption; }
    BaseIniFile* GetIniFile() const { return mIniFile.get(); }
    std::string GetWindowTitle() const override { return mWindowTitle; }
    void SetWindowTitle(const std::string& title) { mWindowTitle = title; }
    const std::string& GetUserName() const { return mUserName; }
    void SetUserName(const std::string& name) { mUserName = name; }
    // The window's sort criteria by title; sort active follows whether there is any.
    const SortSelectionVector& GetSortSelection() const { return mSortSelection; }
    void SetSortSelection(const SortSelectionVector& criteria);
    bool IsSortActive() const { return mSortActive; }
    const BaseKey& GetSelectedKey() const { return mSelectedKey; }
    int GetAlertState() const { return mAlertState; }
    void SetAlertState(int state) { mAlertState = state; }

    // Hooks, in the order the business windows know them.
    virtual bool EditBusinessObjectRecord(int index);
    virtual bool CanEditBusinessObjectRecord(int index);
    virtual bool CanCloseChildForm();
    virtual bool CanModifyData();
    virtual bool CanModifyColumns(int field);
    virtual bool CanImportData();
    virtual bool ImportData(const std::string& file);
    virtual bool CanGotoGridAction();
    virtual bool CanDrawGraphics();
    virtual void SaveCustomData(BaseIniFile* ini);
    virtual void SaveChildId(BaseIniFile* ini);
    virtual void SetWindowPosition();
    virtual void SaveApplicationName(BaseIniFile* ini);
    virtual void CustomFormResize();
    virtual void ClearAllData();
    virtual void AfterHideColumns();
    virtual void AfterColumnMoved();
    virtual void AfterSortSelectionChanged();
    virtual void FilterDataChanged();
    virtual void SetHighlightedCellColors(int row);
    virtual void SetCustomGridColors(int col, int row);
    virtual EditInterfaceType GetEIType(int col);
    virtual void UpdateAlertData();
    virtual void FindCurrentSelection(int index);
    virtual std::string GetCelValue(int col, int row);
    virtual void UpdateCaption();
    virtual void UpdateClientData();
    virtual void SetFixedColumnWidth();
    virtual void HandleMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    virtual std::string GetRecordStatusText(int index);
    virtual std::string GetFilterInfo();
    virtual std::string GetBOSection();
    virtual std::string GetCustomInfo();
    virtual bool CanSort();
    virtual bool CanFilter();
    virtual bool CanSetQuickFilter();
    virtual bool CanRemoveColumnFilter();
    virtual bool IsValidData();
    virtual bool CanHideColumns();
    virtual bool CanEditColumnNames();
    virtual int GetColumnMaxLength(const std::string& field);
    virtual bool AlertsAllowed();
    virtual void CustomRefresh(int row);
    virtual EventManager* GetEventManager();
    virtual void ApplyDynamicFilterOnGrid();
    virtual void UpdateDataForDynamicFilter();
    virtual void RemoveDynamicFilter();
    virtual void UpdateAndRefreshDynamicFilter(int row);
    virtual void RefreshGrid();
    virtual void ForceUpdateDynamicFilter();

    // ---- Linked filters and automation (TBaseGridFormLinks.cpp) ----
    // A link of this window's column to a column of the window whose caption contains the text.
    virtual void CreateDynFilter(std::string filteredColumn, std::string sourceCaption,
                                 std::string sourceColumn);
    void DynamicFilterActionExecute(TAction*);
    void ForceGridRefreshActionExecute(TAction*);
    // Selects the first grid row whose text in the field is the value.
    void GotoRow(const std::string& field, const std::string& value);
    void DynamicLink(const std::string& filteredColumn, const std::string& sourceCaption,
                     const std::string& sourceColumn);
    // WM_APP+75 and +76: the answer goes back to the automation connection that asked.
    LRESULT WMGetColumnsName(WPARAM wParam, LPARAM lParam);
    LRESULT WMGetCelPythonValue(WPARAM wParam, LPARAM lParam);

    // Event handlers of the form and the grid.
    void FormClose(TCloseAction& action);
    void FormCloseQuery(bool& canClose);
    void FormResize();
    void BusinessObjectGridDrawCell(int col, int row, const QRect& rect, TGridDrawState state);
    void BusinessObjectGridSelectCell(int col, int row, bool& canSelect);
    void BusinessObjectGridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void BusinessObjectGridMouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void BusinessObjectGridMouseWheelDown(bool& handled);
    void BusinessObjectGridMouseWheelUp(bool& handled);
    void BusinessObjectGridColumnMoved(int from, int to);

    // ---- Commands (TBaseGridFormActions.cpp) ----
    // Quick filter on the current cell with the operator.
    virtual void SetQuickFilter(OperatorId& op);
    // Filter of the current field from a value list; the text is normalised in place.
    virtual void SetHavingFilter(const OperatorId& op, std::string& values);
    void SetHavingFilterActionExecute(TAction* sender, std::string& values);
    virtual void SetQuickSort(bool ascending);
    // Whether a cell matches the row search.
    virtual bool Find(int row, int col);
    virtual void ConfirmImportSuccess();
    virtual void ConfirmImportProblems();
    // Print: once the print dialog is confirmed, the texts shown are collected and printed on a
    // worker with its progress (TPrintProgressForm), which frees them when the print ends.
    void PrintBOData();
    // The texts the grid shows: the title row, then every row, the fixed first column left out.
    PrintTable CollectPrintTable();
    void ImportCSVData();
    // Modify Column Values: a new value of the current column through the dialog of its edit
    // kind, handed to ApplyColumnChanges; the framework itself changes no record.
    virtual void ModifyColumns();
    virtual void ModifyDateTimeColumn(std::string value, EditInterfaceType kind, int field);
    virtual void ApplyColumnChanges(int field, const std::string& value);
    virtual void ApplyColumnChanges(int field, const StringVector& set, const StringVector& clear);
    void BusinessObjectGridDblClick();
    // Width the title double-click gives a cell text: the text with room for the cell offsets.
    int CellFitWidth(const std::string& text);
    // Room a sorted column's title keeps for its sort mark.
    int SortMarkWidth() const;
    void FindDialogFind();
    void FindDialogShow();
    void FindDialogClose();
    void ColumnFindDialogFind();
    void ColumnFindDialogShow();
    void ColumnFindDialogClose();

    void SortActionExecute(TAction*);
    void SortActionUpdate(TAction*);
    void FilterActionExecute(TAction*);
    void FilterActionUpdate(TAction*);
    void HideColumnsActionExecute(TAction*);
    void HideColumnsActionUpdate(TAction*);
    void EditRowActionExecute(TAction*);
    void EditRowActionUpdate(TAction*);
    // Takes the rows shown and makes their text a slice at a time between the window's events,
    // then puts it on the clipboard as prebuilt UTF-8 bytes; the rows changing meanwhile do not
    // touch it, and the export goes on when the window closes or the user logs out. Cells holding a
    // line break or a tab are quoted as spreadsheets quote them. When something was copied since
    // the request (here or in another program), or a later export to the clipboard was asked for,
    // the text is not placed and a box says so: what the user copied last stays.
    void ExportActionExecute(TAction*);
    bool IsExportingToClipboard() const { return !mClipboardExport.expired(); }
    void ExportActionUpdate(TAction*);
    void PrintActionUpdate(TAction*);
    void SearchActionExecute(TAction*);
    void SearchActionUpdate(TAction*);
    void EditColumnPropertiesActionExecute(TAction*);
    void EditColumnPropertiesActionUpdate(TAction*);
    void EditWindowTitleActionExecute(TAction*);
    void SetQuickFilterActionExecute(TAction*);
    void SetQuickFilterActionUpdate(TAction*);
    void RemoveColumnFilterActionExecute(TAction*);
    void RemoveColumnFilterActionUpdate(TAction*);
    void SetQuickSortAscActionExecute(TAction*);
    void SetQuickSortDescActionExecute(TAction*);
    void RemoveColumnSortActionExecute(TAction*);
    void RemoveColumnSortActionUpdate(TAction*);
    void HideOneColumnActionExecute(TAction*);
    void HideOneColumnActionUpdate(TAction*);
    void CopyCellActionExecute(TAction*);
    void CopyRowActionExecute(TAction*);
    void ImportActionUpdate(TAction*);
    void DumpDataActionExecute(TAction*);
    void ModifyColumnsActionExecute(TAction*);
    void ModifyColumnsActionUpdate(TAction*);
    void GridOptionsActionExecute(TAction*);
    void CopyColumnValuesActionExecute(TAction*);
    void SearchColumnActionExecute(TAction*);
    void SearchColumnActionUpdate(TAction*);
    void DynamicFilterActionUpdate(TAction*);
    void SetGreaterQuickFilterActionExecute(TAction*);
    void SetLowerQuickFilterActionExecute(TAction*);
    void SetFilterNegationActionExecute(TAction*);
    void SetFilterNegationActionUpdate(TAction*);

    // Message handlers.
    LRESULT WMNewData(WPARAM wParam, LPARAM lParam);
    LRESULT WMClearData(WPARAM wParam, LPARAM lParam);
    LRESULT WMCheckAlerts(WPARAM wParam, LPARAM lParam);

    TDrawGrid* BusinessObjectGrid;
    TActionList* ActionList;
    TPopupMenu* PopupMenu;
    TFindDialog* FindDialog;
    TFindDialog* ColumnFindDialog;

    // The actions, in the order of the action list.
    TAction* SortAction;
    TAction* FilterAction;
    TAction* HideColumnsAction;
    TAction* EditRowAction;
    TAction* ExportAction;
    TAction* PrintAction;
    TAction* SearchAction;
    TAction* EditColumnPropertiesAction;
    TAction* EditWindowTitleAction;
    TAction* SetQuickFilterAction;
    TAction* RemoveColumnFilterAction;
    TAction* SetQuickSortAscAction;
    TAction* SetQuickSortDescAction;
    TAction* RemoveColumnSortAction;
    TAction* HideOneColumnAction;
    TAction* CopyCellAction;
    TAction* CopyRowAction;
    TAction* ImportAction;
    TAction* DumpDataAction;
    TAction* ModifyColumnsAction;
    TAction* GridOptionsAction;
    TAction* CopyColumnValuesAction;
    TAction* SearchColumnAction;
    TAction* DynamicFilterAction;
    TAction* RemoveDynamicFilterAction;
    TAction* SetGreaterQuickFilterAction;
    TAction* SetLowerQuickFilterAction;
    TAction* NegateColumnFilterAction;
    TAction* mpSetHavingFilterAction;

    // ---- Configuration, workspaces and CSV export (TBaseGridFormWorkspace.cpp) --------------
    // The window in a workspace.
    std::string GetSectionName() const override { return mSection; }
    int32_t GetChildId() const override { return -1; }
    HWND GetHandle() const override { return Handle(); }
    bool IsClosing() const override { return mClosed; }
    void BringToFront() override;
    // Savers: the window's section becomes the one written for the duration of the call; a
    // workspace save (index and file) makes it the window's section for good.
    void SaveWindowConfigData(BaseIniFile& ini, int index, const std::string& fileName) override;
    WindowConfigPlace GetConfigPlace() const override;
    void SetConfigPlace(const WindowConfigPlace& place) override;
    // The window's configuration is now the given section of the file, just written with the
    // window's title.
    void TakeConfigSection(const std::string& fileName, const std::string& section);
    std::string SaveWindowConfigData(BaseIniFile& ini) override;
    void SaveWindowConfigData(BaseIniFile& ini, const std::string& section);
    void SaveWindowAsTemplate(BaseIniFile& ini) override;
    void SaveAllConfigData(BaseIniFile& ini);
    // Into the window's own ini, with the title manager's section; clears the changed flag.
    void SaveAllConfigData();
    bool IsConfigChanged() const { return mConfigChanged; }
    // The window's configuration as its section keeps it.
    WindowConfiguration GetConfiguration();
    // Readers, from the window's own ini, in the order SetAllConfigData runs them.
    void SetAllConfigData();
    void SetBaseGridOptions();
    void SetSortingData();
    void SetBusinessObjectColumnOptions();
    void SetHiddenColumnsData();
    void SetCurrentFilter();
    void SetDynamicFilter();
    void SetWindowTitle();
    void SetCSVExportSchedule();
    // Brings the grid in line with a visibility map: hidden columns behind the visible ones.
    void HideColumns(const std::map<std::string, bool>& visible);
    void SetGridColumns(const std::map<std::string, ColumnOption>& options,
                        const std::vector<std::string>& names);

    // Writes the displayed rows to a CSV file: the rows are copied when asked for, their lines made
    // a slice at a time between the events of the window thread (the first slice at once), and the
    // file written on a worker thread; the export goes on when the window closes. A failure is
    // recorded with its reason, and shown in a message box when tellUser (an export the user asked
    // for).
    void ExportDataToCSV(bool tellUser = true);
    // The exports whose lines are still being made make the rest at once and start their writers
    // (the event loop has ended).
    static void FinishCSVExports();
    // The exports to the clipboard still being made are dropped (the event loop has ended, and what
    // the program places on the clipboard goes with it), each said in the error log and on standard
    // error; their rows and texts are freed at once.
    static void DropClipboardExports();
    LRESULT WMCSVExport(WPARAM wParam, LPARAM lParam);
    void ExportToCSVActionExecute(TAction*);
    void ExportToCSVActionUpdate(TAction* action);
    void ScheduleCSVExportActionExecute(TAction*);
    std::set<std::string>& GetCSVExportSchedule() { return mCSVExportSchedule; }
    CSVExportManager& GetCSVExportManager() { return mCSVExportManager; }
    const std::string& GetCSVExportDir() const { return mCSVExportDir; }
    // The folder the window's file dialogs start in: its configuration file's (the workspace),
    // else the one it was given.
    std::string FileFolder() const;

    TAction* ExportToCSVAction = nullptr;
    TAction* ScheduleCSVExportAction = nullptr;

protected:
    // The CSV export actions and WM_APP+44.
    void CreateCSVExportActions();
    ColumnLayout CollectLayout() const;
    void ApplyLayout(const ColumnLayout& layout);
    // Width of a field's column that no configuration sizes: at least the default, its title
    // with the sort mark, and its widest value form where the field's kind tells it (dates and
    // times), never from the rows. A window kind that knows its usual texts widens it; since the
    // base's construction cannot reach that, such a window reads its column options again.
    virtual int OpeningColumnWidth(uint64_t field);
    std::optional<WindowPosition> CollectWindowPosition() const;
    void ApplyWindowPosition(const WindowPosition& position);
    void showEvent(QShowEvent* event) override;

    // Linked filters: the messages and actions of the window, its links completed at grid
    // initialisation, the values it publishes for a row, emptied when no row passes.
    void InitLinks();
    void CompleteDynamicFilters();
    void PublishDynamicFilterValues(int row);
    void EmptyDynamicFilterValues();

    // Raises the filter alert: the sound and the popup the window's filter asks for.
    void ExecuteAlert();
    // The triangle of a sorted title; moves the rectangle's left edge past it.
    void DrawSortDirection(QRect& rect, bool ascending);
    // Moves the grid's row to the remembered record (selection mode 0).
    void ReselectRecord();
    // The action list, the find dialogs and the pop-up menu of the commands.
    void BuildActions();
    void BuildPopupMenu();
    // The default title of the field in the current column.
    std::string CurrentField() const;
    // Filters or sort changed: refilter or resort and repaint around the current row.
    void FilterChanged();
    void SortChanged();

    std::unique_ptr<InterfaceView> mDataSource;
    TitleManager* mTitleManager;
    ColumnAccessManager* mColumnAccess;
    BaseGridOption mGridOption;
    std::unique_ptr<BaseIniFile> mIniFile;
    // The section of the own ini the window was read from.
    std::string mIniSection;
    std::string mConfigFile;
    std::string mCSVExportDir;
    std::string mFileFolder;
    std::string mSection;
    std::string mTitlesSection;
    std::string mTemplateSection;
    std::string mWindowTitle;
    // The "WindowTitle" of the window's section of its configuration file, as the window last
    // read or wrote it: the title its CSV exports carry (none: the window title).
    std::optional<std::string> mSavedTitle;
    // The widths of the columns beyond the grid (the hidden ones), by their order entry.
    std::map<int32_t, int32_t> mHiddenWidths;
    bool mUseTemplate;
    std::string mUserName;
    SortSelectionVector mSortSelection;
    bool mSortActive = false;
    BaseKey mSelectedKey;
    bool mFindDialogOpen = false;
    bool mColumnFindDialogOpen = false;
    bool mClosed = false;
    BaseKeySet mAlertKeys;
    BaseKeySet mPreviousAlertKeys;
    int mAlertState = 0;
    std::string mFixedColumnText;
    int mFixedColumnWidth = 0;
    // The opening width each field's column was given where no configuration sized it; a column
    // the user resized since no longer has it.
    std::map<uint64_t, int> mOpeningWidths;
    std::set<std::string> mCSVExportSchedule;
    CSVExportManager mCSVExportManager;
    bool mConfigChanged = false;
    // A restored position waiting for the window's MDI frame.
    std::optional<WindowPosition> mPendingPosition;

    // Row search state, kept while its dialog stays open.
    bool mFirstSearch = true;
    bool mFound = false;
    int mStartRow = 1;
    int mLastFoundRow = 1;
    std::string mSearchText;
    unsigned mSearchOptions = 0;
    std::unique_ptr<SearchPattern> mSearchPattern;
    std::string mSearchPatternText;
    unsigned mSearchPatternOptions = 0;
    bool mColumnFirstSearch = true;
    // The position of the last mouse press on the grid, where a double click happens.
    int mMouseX = -1;
    int mMouseY = -1;
    // Members offered for a set column instead of its value list, when not empty; set columns
    // through the three-state dialog.
    StringVector mSetModificationItems;
    bool mSetModificationTriState = false;

private:
    struct ClipboardExport;
    // Reads the next slice of an export to the clipboard; the clipboard takes the text at the end.
    static void ContinueClipboardExport(const std::shared_ptr<ClipboardExport>& job);
    static std::vector<std::weak_ptr<ClipboardExport>>& ClipboardExports();
    // The window's export to the clipboard under way, which lives on its own.
    std::weak_ptr<ClipboardExport> mClipboardExport;

    // After a "not found" box: the open find dialog to the front, its term selected.
    static void BackToFindDialog(TFindDialog* dialog);
    // The hint of a cell: "|title [value]" for a data cell, the title for a title cell, else empty.
    std::string CellHint(int col, int row);
    // A search moved the current cell: the status bar shows that cell, wherever the mouse is.
    void ShowCurrentCellHint();

    static HWND msMainWindow;
    // The data windows alive, in creation order.
    static std::vector<TBaseGridForm*>& OpenWindows();
};
