// The commands of a data window: its action list and pop-up menu, and the handlers of quick
// filters and sorts, the filter, sort, hidden-column, title, option and title-input dialogs,
// row and column search, clipboard copies, printing, import and the record dump.

#include "TBaseGridForm.h"

#include "ColumnAccessManager.h"
#include "Dialogs.h"
#include "ExportText.h"
#include "FilterEditing.h"
#include "GridPrinting.h"
#include "MError.h"
#include "MdiHost.h"
#include "Printers.h"
#include "Prompt.h"
#include "TBaseGridOptionForm.h"
#include "TCheckListSingleSelectionForm.h"
#include "TCheckListTriStateForm.h"
#include "TColumnsToHideForm.h"
#include "TDateTimeInputForm.h"
#include "TEnumInputForm.h"
#include "TFilterForm.h"
#include "TFilterToolsForm.h"
#include "TPrintProgressForm.h"
#include "TSortSelectionForm.h"
#include "TStringInputForm.h"
#include "TTitleManagerForm.h"
#include "WaitCursor.h"

#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

namespace
{
// One row of the table that BuildActions turns into actions. A new command needs a row here, a
// member of the form to hold it and, to be seen in the pop-up menu, an entry in BuildPopupMenu.
// The texts are bare pointers, which holds for string literals because they live as long as the
// program.
struct ActionSpec
{
    // A pointer to member rather than to an action: the table is constant and serves every window,
    // and MakeAction resolves it against the form being built.
    TAction* TBaseGridForm::*member;
    const char* name;
    const char* caption;
    // The virtual key codes of the function keys follow one another, so VK_F1 + 6 is F7, VK_F1 + 7
    // is F8 and VK_F1 + 2 is F3. A row with scNone may still get its key later, from BuildActions
    // or on its menu item.
    TShortCut shortCut;
    // Some hints hold two texts parted by a bar, a short one first and the longer one after it.
    const char* hint;
    // Null where the handler is attached elsewhere. Printing and import are such rows: PrintBOData
    // and ImportCSVData take no sender, so they do not fit this pointer type and BuildActions
    // wraps them.
    void (TBaseGridForm::*execute)(TAction*);
    // Null leaves OnUpdate unset. Several rows share a handler: the sort dialog and both quick
    // sorts use SortActionUpdate, and the copies, the export and the dump use ExportActionUpdate,
    // so a change to one of these reaches all its commands.
    void (TBaseGridForm::*update)(TAction*);
};

using F = TBaseGridForm;

// The actions in the order of the action list.
const ActionSpec kActions[] = {
    {&F::SortAction, "SortAction", "Sor&t Criteria...", ShortCut('S', scCtrl | scAlt),
     "Define sorting criteria: by columns and sorting types (ascending or descending)", &F::SortActionExecute,
     &F::SortActionUpdate},
    {&F::FilterAction, "FilterAction", "&Filter Selection...", ShortCut('F', scCtrl | scAlt),
     "Define data filter: by columns and values", &F::FilterActionExecute, &F::FilterActionUpdate},
    {&F::HideColumnsAction, "HideColumnsAction", "&Hide Columns...", ShortCut('H', scCtrl | scAlt),
     "Hide Columns|Select specific columns to hide", &F::HideColumnsActionExecute,
     &F::HideColumnsActionUpdate},
    {&F::EditRowAction, "EditRowAction", "Edit &Row...", ShortCut('R', scCtrl | scAlt),
     "Edit data of currently selected row", &F::EditRowActionExecute, &F::EditRowActionUpdate},
    {&F::ExportAction, "ExportAction", "E&xport to Clipboard", ShortCut(VK_INSERT, scCtrl),
     "Copy to clipboard all data (all columns and rows) - fields are separated by tab character",
     &F::ExportActionExecute, &F::ExportActionUpdate},
    {&F::PrintAction, "PrintAction", "&Print...", scNone, "Print current business item data", nullptr,
     &F::PrintActionUpdate},
    {&F::SearchAction, "SearchAction", "&Search...", ShortCut('F', scCtrl),
     "Search for a data in currently selected column", &F::SearchActionExecute, &F::SearchActionUpdate},
    {&F::EditColumnPropertiesAction, "EditColumnPropertiesAction", "Ed&it Column Properties...",
     ShortCut('C', scCtrl | scAlt), "Display the form to modify columns' properties",
     &F::EditColumnPropertiesActionExecute, &F::EditColumnPropertiesActionUpdate},
    {&F::EditWindowTitleAction, "EditWindowTitleAction", "Edit &Window Title...",
     ShortCut('W', scCtrl | scAlt), "Window Title|Edit currently open window's title",
     &F::EditWindowTitleActionExecute, nullptr},
    {&F::SetQuickFilterAction, "SetQuickFilterAction", "Set &Quick Filter", ShortCut('Q', scCtrl),
     "Set Quick Filter|Modify filter definition with a value of currently selected cell",
     &F::SetQuickFilterActionExecute, &F::SetQuickFilterActionUpdate},
    {&F::RemoveColumnFilterAction, "RemoveColumnFilterAction", "&Remove Column Filter",
     ShortCut('Q', scCtrl | scAlt),
     "Remove Column Filter|Remove all filter definition for currently selected column",
     &F::RemoveColumnFilterActionExecute, &F::RemoveColumnFilterActionUpdate},
    {&F::SetQuickSortAscAction, "SetQuickSortAscAction", "Set Quick Sort &Ascending",
     ShortCut(VK_F1 + 6, scShift),
     "Ascending Quick Sort|Modify sort criteria with currently selected column in ascending mode",
     &F::SetQuickSortAscActionExecute, &F::SortActionUpdate},
    {&F::SetQuickSortDescAction, "SetQuickSortDescAction", "Set Quick Sort &Descending",
     ShortCut(VK_F1 + 7, scShift),
     "Descending Quick Sort|Modify sort criteria with currently selected column in descending mode",
     &F::SetQuickSortDescActionExecute, &F::SortActionUpdate},
    {&F::RemoveColumnSortAction, "RemoveColumnSortAction", "&Remove Column Sort",
     ShortCut(VK_F1 + 6, scCtrl | scShift),
     "Remove Column Sort|Remove sort criteria definition for currently selected column",
     &F::RemoveColumnSortActionExecute, &F::RemoveColumnSortActionUpdate},
    {&F::HideOneColumnAction, "HideOneColumnAction", "Hide &One Column", ShortCut('H', scCtrl),
     "Hide Column|Hide currently selected column", &F::HideOneColumnActionExecute,
     &F::HideOneColumnActionUpdate},
    {&F::CopyCellAction, "CopyCellAction", "C&opy Cell", ShortCut(VK_F1 + 6, scCtrl),
     "Copy current cell's value to clipboard", &F::CopyCellActionExecute, &F::ExportActionUpdate},
    {&F::CopyRowAction, "CopyRowAction", "Copy Row", ShortCut('R', scCtrl),
     "Copy current row's values to clipboard", &F::CopyRowActionExecute, &F::ExportActionUpdate},
    {&F::ImportAction, "ImportAction", "I&mport...", ShortCut('I', scCtrl),
     "Import|Import business item data from a CSV file", nullptr, &F::ImportActionUpdate},
    {&F::DumpDataAction, "DumpDataAction", "DumpDataAction", scNone, "", &F::DumpDataActionExecute,
     &F::ExportActionUpdate},
    {&F::ModifyColumnsAction, "ModifyColumnsAction", "Modify Column &Values...",
     ShortCut('V', scCtrl | scAlt),
     "Modify Column Values|Display a form in order to modify values of currently selected column",
     &F::ModifyColumnsActionExecute, &F::ModifyColumnsActionUpdate},
    {&F::GridOptionsAction, "GridOptionsAction", "Grid Optio&ns...", ShortCut('N', scCtrl | scAlt),
     "Grid Options|Modify options of currently open data window's grid", &F::GridOptionsActionExecute,
     nullptr},
    {&F::CopyColumnValuesAction, "CopyColumnValuesAction", "Copy Column Values", ShortCut(VK_F1 + 7, scCtrl),
     "Copy to clipboard unique values of currently selected column", &F::CopyColumnValuesActionExecute,
     &F::ExportActionUpdate},
    // The CSV export attaches its handlers to these two.
    {&F::ExportToCSVAction, "ExportToCSVAction", "Export to CSV File", ShortCut('B', scCtrl),
     "Export to CSV|Export all displayed data into CSV file", nullptr, nullptr},
    {&F::ScheduleCSVExportAction, "ScheduleCSVExportAction", "Schedule CSV Export",
     ShortCut('B', scCtrl | scAlt),
     "CSV Schedule|Allows to define the schedule the CSV export of currently open data window", nullptr,
     nullptr},
    {&F::SearchColumnAction, "SearchColumnAction", "Search Column...", ShortCut(VK_F1 + 2, scCtrl), "",
     &F::SearchColumnActionExecute, &F::SearchColumnActionUpdate},
    // Its execute comes with the linked filters.
    {&F::DynamicFilterAction, "DynamicFilterAction", "Dynamic Filter...", scNone, "", nullptr,
     &F::DynamicFilterActionUpdate},
    {&F::RemoveDynamicFilterAction, "RemoveDynamicFilterAction", "Remove Dynamic Filter", scNone, "", nullptr,
     nullptr},
    {&F::SetGreaterQuickFilterAction, "SetGreaterQuickFilterAction", "Set &Greater or Equal Quick Filter",
     scNone, "Set Quick Filter|Modify filter definition with a value of currently selected cell",
     &F::SetGreaterQuickFilterActionExecute, &F::SetQuickFilterActionUpdate},
    {&F::SetLowerQuickFilterAction, "SetLowerQuickFilterAction", "Set &Lower or Equal Quick Filter", scNone,
     "Set Quick Filter|Modify filter definition with a value of currently selected cell",
     &F::SetLowerQuickFilterActionExecute, &F::SetQuickFilterActionUpdate},
    {&F::NegateColumnFilterAction, "NegateColumnFilterAction", "Negate Column Filter", scNone, "",
     &F::SetFilterNegationActionExecute, &F::SetFilterNegationActionUpdate},
    {&F::mpSetHavingFilterAction, "mpSetHavingFilterAction", "mpSetHavingFilterAction", scNone, "", nullptr,
     nullptr},
};

// Creates the action of one table row and stores it in the form's own member, through which the
// menu and the handlers reach it afterwards.
TAction* MakeAction(TBaseGridForm* form, TActionList* list, const ActionSpec& spec)
{
    auto* action = new TAction(list, spec.name);
    action->SetCaption(spec.caption);
    action->SetShortCut(spec.shortCut);
    action->SetHint(spec.hint);
    // The lambda copies the member pointer out of the row but keeps only a raw pointer to the
    // form, so the action must not run once the form is gone. A null pointer is left out because
    // calling through it would be undefined.
    if (spec.execute != nullptr)
        action->OnExecute = [form, run = spec.execute](TAction* sender) { (form->*run)(sender); };
    if (spec.update != nullptr)
        action->OnUpdate = [form, run = spec.update](TAction* sender) { (form->*run)(sender); };
    // Fills the form's member. BuildActions and BuildPopupMenu read these members right after the
    // loop, so the loop over the table has to come first.
    form->*spec.member = action;
    return action;
}
} // namespace

// Runs in a fixed order: the actions, then the handlers that need them, then the two find dialogs,
// and the menu last, since its entries take the action pointers. A second call would replace the
// members with a second set of actions.
void TBaseGridForm::BuildActions()
{
    for (const ActionSpec& spec : kActions)
        MakeAction(this, ActionList, spec);
    PrintAction->OnExecute = [this](TAction*) { PrintBOData(); };
    ImportAction->OnExecute = [this](TAction*) { ImportCSVData(); };
    // BuildPopupMenu adds no entry for the dump, so Shift+Alt+Down, set here over the table's
    // scNone, is the key that reaches it.
    DumpDataAction->SetShortCut(ShortCut(VK_DOWN, scShift | scAlt));

    // Rows and columns have a find dialog each, so a search term typed in one does not replace the
    // other's. Their show and close handlers keep the flags by which SearchActionUpdate and
    // SearchColumnActionUpdate shut out one search while the other's dialog is open.
    FindDialog = new TFindDialog(this, "FindDialog");
    FindDialog->OnShow = [this] { FindDialogShow(); };
    FindDialog->OnFind = [this](TFindDialog*) { FindDialogFind(); };
    FindDialog->OnCloseDialog = [this](TFindDialog*) { FindDialogClose(); };
    ColumnFindDialog = new TFindDialog(this, "ColumnFindDialog");
    ColumnFindDialog->OnShow = [this] { ColumnFindDialogShow(); };
    ColumnFindDialog->OnFind = [this](TFindDialog*) { ColumnFindDialogFind(); };
    ColumnFindDialog->OnCloseDialog = [this](TFindDialog*) { ColumnFindDialogClose(); };

    BuildPopupMenu();
}

// Needs the action members already filled by BuildActions. Commands are grouped into Sort, Filter
// and Hide submenus, with the rest directly in the menu.
void TBaseGridForm::BuildPopupMenu()
{
    TMenuItem* sort = PopupMenu->Add("SortMenuItem", "Sor&t");
    sort->SetHint("Sort criteria related commands");
    sort->Add(SortAction);
    sort->AddSeparator();
    sort->Add(SetQuickSortAscAction);
    sort->Add(SetQuickSortDescAction);
    sort->Add(RemoveColumnSortAction);

    TMenuItem* filter = PopupMenu->Add("FilterMenuItem", "&Filter");
    filter->SetHint("Filter related commands");
    filter->Add(FilterAction);
    filter->AddSeparator();
    filter->Add(SetQuickFilterAction);
    // The key goes on the menu item that Add returns, not on the action, whose own row in the
    // table has none. The two entries below and the dynamic filter do the same.
    filter->Add(SetLowerQuickFilterAction)->SetShortCut(ShortCut(VK_DOWN, scCtrl));
    filter->Add(SetGreaterQuickFilterAction)->SetShortCut(ShortCut(VK_UP, scCtrl));
    filter->Add(NegateColumnFilterAction)->SetShortCut(ShortCut(VK_LEFT, scCtrl));
    filter->Add(RemoveColumnFilterAction);
    filter->AddSeparator();
    // VK_F1 + 11 is F12, so the key is Ctrl+F12.
    filter->Add(DynamicFilterAction)->SetShortCut(ShortCut(VK_F1 + 11, scCtrl));

    TMenuItem* hide = PopupMenu->Add("HideMenuItem", "&Hide");
    hide->SetHint("Hiding column related commands");
    hide->Add(HideColumnsAction);
    hide->AddSeparator();
    hide->Add(HideOneColumnAction);

    PopupMenu->Add(EditColumnPropertiesAction);
    PopupMenu->Add(EditWindowTitleAction);
    PopupMenu->Add(GridOptionsAction);
    PopupMenu->AddSeparator();
    // The default entry matches the mouse: a double click on a data cell runs the same edit in
    // BusinessObjectGridDblClick.
    PopupMenu->Add(EditRowAction)->SetDefault(true);
    PopupMenu->AddSeparator();
    PopupMenu->Add(ExportAction)
        ->SetHint(
            "Copy all data (all columns and rows) to clipboard - fields are separated by tab character");
    PopupMenu->Add(ExportToCSVAction);
    PopupMenu->Add(CopyRowAction);
    PopupMenu->Add(CopyCellAction);
    PopupMenu->Add(CopyColumnValuesAction);
    PopupMenu->AddSeparator();
    PopupMenu->Add(SearchAction);
    PopupMenu->Add(SearchColumnAction);
    PopupMenu->Add(PrintAction);
    // From the keyboard the menu opens below the current cell, or in the grid's middle when the
    // cell is out of sight.
    PopupMenu->AttachTo(BusinessObjectGrid,
                        [grid = BusinessObjectGrid]()
                        {
                            const QRect cell = grid->CellRect(grid->Col(), grid->Row());
                            // A QRect's bottom is the last pixel row inside it, hence the + 1
                            // below: a cell with top 20 and height 18 has its bottom at 37, and
                            // the menu opens at 38. The point is in the viewport's coordinates
                            // until mapToGlobal turns it into a screen position.
                            QWidget* view = grid->viewport();
                            return view->mapToGlobal(cell.isEmpty() ? view->rect().center()
                                                                    : QPoint(cell.left(), cell.bottom() + 1));
                        });
}

// Gives the data source's own name of the current column, not the title the user may have set.
// Filters, sort criteria and the visibility map are keyed by this name, so handlers use it without
// translation. Without a data source it is empty.
std::string TBaseGridForm::CurrentField() const
{
    return mDataSource ? mDataSource->get_TitleAtIndex(static_cast<uint64_t>(BusinessObjectGrid->Col()))
                       : std::string();
}

namespace
{
// Turns a field name into the title shown to the user; DefaultTitle goes the other way. Without a
// title manager both return the text unchanged, so a round trip through a dialog still ends at the
// same field. Callers check for an empty result where it matters.
std::string UserTitle(const TitleManager* titles, const std::string& field)
{
    return titles != nullptr ? titles->GetTitle(field) : field;
}
std::string DefaultTitle(const TitleManager* titles, const std::string& title)
{
    return titles != nullptr ? titles->GetDefaultTitle(title) : title;
}
} // namespace

// The common end of a filter change. The caller has already altered the filter held by the data
// source; this applies it, refreshes at the current row and records the configuration as changed.
void TBaseGridForm::FilterChanged()
{
    ApplyFilter();
    CustomRefresh(BusinessObjectGrid->Row());
    ConfigIsChanged();
}

// The common end of a sort change. The caller has set mSortSelection and mSortActive and made sure
// that there is a data source, which is not tested again here.
void TBaseGridForm::SortChanged()
{
    ConfigIsChanged();
    // The data source gets the new criteria before ExecuteSort, so that the sort does not run on
    // the old ones.
    mDataSource->UpdateSortCriteria(mSortSelection);
    WaitCursor wait;
    ExecuteSort();
    CustomRefresh(BusinessObjectGrid->Row());
}

// ---- Quick filters and sorts ------------------------------------------------------------------

void TBaseGridForm::SetQuickFilter(OperatorId& op)
{
    if (!mDataSource)
        return;
    const std::string field = CurrentField();
    uint64_t length = 0;
    // get_Value takes the grid's own coordinates, where row 0 is the title row and the data start
    // at 1. The text comes with its length, so the copy made below goes by that length and not by
    // a terminating zero.
    const char* text = mDataSource->get_Value(static_cast<uint64_t>(BusinessObjectGrid->Col()),
                                              static_cast<uint64_t>(BusinessObjectGrid->Row()), length);
    if (!ApplyQuickFilter(mDataSource->GetFilter(), field, mDataSource->get_TitleIndex(field), op,
                          std::string(text, length)))
    {
        // A false result means that the cell's text gave no quick filter, and the column's filter
        // is removed instead. That call ends in FilterChanged itself when it removes something, so
        // returning here avoids filtering twice.
        RemoveColumnFilterActionExecute(nullptr);
        return;
    }
    FilterChanged();
}

// Works like SetQuickFilter, but the values come from the caller instead of the current cell, and
// the filter is applied again whatever they are.
void TBaseGridForm::SetHavingFilter(const OperatorId& op, std::string& values)
{
    if (!mDataSource)
        return;
    const std::string field = CurrentField();
    ApplyValueListFilter(mDataSource->GetFilter(), field, mDataSource->get_TitleIndex(field), op, values);
    FilterChanged();
}

void TBaseGridForm::SetHavingFilterActionExecute(TAction*, std::string& values)
{
    SetHavingFilter(OperatorHaving, values);
}

void TBaseGridForm::SetQuickFilterActionExecute(TAction*)
{
    // A local copy, because SetQuickFilter takes the operator by non-const reference; whatever is
    // done through it cannot reach the shared OperatorEqual.
    OperatorId op = OperatorEqual;
    SetQuickFilter(op);
}

void TBaseGridForm::SetGreaterQuickFilterActionExecute(TAction*)
{
    OperatorId op = OperatorGreaterOrEqual;
    SetQuickFilter(op);
}

void TBaseGridForm::SetLowerQuickFilterActionExecute(TAction*)
{
    OperatorId op = OperatorLessOrEqual;
    SetQuickFilter(op);
}

void TBaseGridForm::SetQuickFilterActionUpdate(TAction* action)
{
    action->SetEnabled(CanSetQuickFilter());
}

void TBaseGridForm::RemoveColumnFilterActionExecute(TAction*)
{
    if (!mDataSource)
        return;
    // Filtering again and marking the configuration changed happen only if the column had a filter
    // to remove.
    if (RemoveColumnFilter(mDataSource->GetFilter(), CurrentField()))
        FilterChanged();
}

void TBaseGridForm::RemoveColumnFilterActionUpdate(TAction* action)
{
    action->SetEnabled(CanRemoveColumnFilter());
}

void TBaseGridForm::SetFilterNegationActionExecute(TAction*)
{
    if (!mDataSource)
        return;
    // Flips the negation of the column's existing filter. A false result leaves the rows and the
    // configuration as they are.
    if (ToggleColumnFilterNegation(mDataSource->GetFilter(), CurrentField()))
    {
        ApplyFilter();
        ConfigIsChanged();
    }
}

void TBaseGridForm::SetFilterNegationActionUpdate(TAction* action)
{
    // The filter is looked up only once IsValidData holds, and the command is offered only on a
    // column that has one, since there is nothing to negate otherwise.
    action->SetEnabled(IsValidData() &&
                       FindColumnFilter(mDataSource->GetFilter(), CurrentField()) != nullptr);
}

// Puts the current column into the sort criteria in the given direction, through ApplyQuickSort,
// and sorts at once.
void TBaseGridForm::SetQuickSort(bool ascending)
{
    if (!mDataSource)
        return;
    ApplyQuickSort(mSortSelection, CurrentField(), ascending);
    // Set before SortChanged runs the sort. The double click on a title reads the same flag to
    // decide whether the column needs room for a sort mark.
    mSortActive = true;
    SortChanged();
}

void TBaseGridForm::SetQuickSortAscActionExecute(TAction*)
{
    SetQuickSort(true);
}

void TBaseGridForm::SetQuickSortDescActionExecute(TAction*)
{
    SetQuickSort(false);
}

void TBaseGridForm::RemoveColumnSortActionExecute(TAction*)
{
    if (!mDataSource)
        return;
    // Sorting again is left out when the column was no criterion, but the refresh below runs
    // either way.
    if (RemoveSortCriterion(mSortSelection, CurrentField()))
    {
        // Removing one of two criteria leaves the sort active; removing the last one switches it
        // off. ExecuteSort runs in both cases, with the criteria that remain.
        mSortActive = !mSortSelection.empty();
        ConfigIsChanged();
        mDataSource->UpdateSortCriteria(mSortSelection);
        WaitCursor wait;
        ExecuteSort();
    }
    CustomRefresh(BusinessObjectGrid->Row());
    BusinessObjectGrid->Invalidate();
}

void TBaseGridForm::RemoveColumnSortActionUpdate(TAction* action)
{
    action->SetEnabled(mDataSource && HasSortCriterion(mSortSelection, CurrentField()));
}

// ---- Dialogs ------------------------------------------------------------------------------------

void TBaseGridForm::SortActionExecute(TAction*)
{
    if (!mDataSource)
        return;
    // A working copy for the dialog, so a cancel leaves mSortSelection alone. While it is in the
    // dialog, its ColumnDefaultTitle holds the user's title, not the field name; the loop after
    // mrOk translates it back.
    SortSelectionVector criteria;
    for (const SortSelectionData& criterion : mSortSelection)
        criteria.emplace_back(UserTitle(mTitleManager, criterion.ColumnDefaultTitle), criterion.Ascending);
    // The columns still free to choose: those with a title that are not yet criteria. With the
    // fields A, B and C, no title manager and a sort by B, the dialog offers A and C.
    std::vector<std::string> available;
    for (const std::string& field : mDataSource->GetTitleFormat().get_Titles())
    {
        std::string title = UserTitle(mTitleManager, field);
        if (!title.empty() &&
            std::none_of(criteria.begin(), criteria.end(),
                         [&title](const SortSelectionData& c) { return c.ColumnDefaultTitle == title; }))
            available.push_back(std::move(title));
    }
    TSortSelectionForm form(nullptr, available, criteria);
    if (form.ShowModal() == mrOk)
    {
        // Rebuilt from the dialog's list in its order, with the user's titles turned into field
        // names again, because ApplyQuickSort and HasSortCriterion work with field names.
        mSortSelection.clear();
        for (const SortSelectionData& criterion : criteria)
            mSortSelection.emplace_back(DefaultTitle(mTitleManager, criterion.ColumnDefaultTitle),
                                        criterion.Ascending);
        mSortActive = !mSortSelection.empty();
        SortChanged();
    }
    BusinessObjectGrid->Invalidate();
}

void TBaseGridForm::SortActionUpdate(TAction* action)
{
    action->SetEnabled(CanSort());
}

void TBaseGridForm::FilterActionExecute(TAction*)
{
    if (!mDataSource)
        return;
    // Stays at 2 while the dialog is open and goes to 1 afterwards, whatever the result. A return
    // added between the two assignments would leave it at 2.
    mAlertState = 2;
    auto form = std::make_unique<TFilterForm>(nullptr, mDataSource.get(), mTitleManager, AlertsAllowed());
    // Both forms need each other: the tools form takes the filter form's handle, so it is made
    // second, and is then handed back through SetFilterTools.
    auto tools = std::make_unique<TFilterToolsForm>(nullptr, form->Handle());
    form->SetFilterTools(tools.get());
    // The result is kept in a variable because the form is already destroyed when it is tested.
    const int result = form->ShowModal();
    // The dialog gives the panels back before the tools form goes.
    form.reset();
    tools.reset();
    if (result == mrOk)
    {
        ConfigIsChanged();
        ApplyFilter();
        CustomRefresh(BusinessObjectGrid->Row());
        BusinessObjectGrid->Invalidate();
    }
    mAlertState = 1;
}

void TBaseGridForm::FilterActionUpdate(TAction* action)
{
    action->SetEnabled(CanFilter());
}

void TBaseGridForm::HideColumnsActionExecute(TAction*)
{
    if (!mDataSource)
        return;
    // A reference to the data source's own map, keyed by field name. The dialog gets a separate
    // map keyed by the user's titles, so nothing changes until mrOk.
    std::map<std::string, bool>& visibility = mDataSource->GetTitleFormat().get_TitlesVisibility();
    TitleVisibilityMap titles;
    for (const auto& [field, shown] : visibility)
    {
        const std::string title = UserTitle(mTitleManager, field);
        // A field without a title is not listed, and since only listed titles are written back,
        // its visibility stays as it was.
        if (!title.empty())
            titles[title] = shown;
    }
    TColumnsToHideForm form(nullptr, titles);
    form.SetCentreOn(this);
    if (form.ShowModal() == mrOk)
    {
        // Entries are written one by one instead of replacing the map, which would lose the fields
        // that the dialog did not list.
        for (const auto& [title, shown] : titles)
        {
            const std::string field = DefaultTitle(mTitleManager, title);
            if (!field.empty())
                visibility[field] = shown;
        }
        ConfigIsChanged();
        HideColumns(visibility);
    }
    BusinessObjectGrid->Invalidate();
}

void TBaseGridForm::HideColumnsActionUpdate(TAction* action)
{
    action->SetEnabled(CanHideColumns());
}

void TBaseGridForm::HideOneColumnActionExecute(TAction*)
{
    if (!mDataSource)
        return;
    const std::string field = CurrentField();
    // With an empty name, the operator[] below would add an entry for a column that does not
    // exist.
    if (field.empty())
        return;
    std::map<std::string, bool>& visibility = mDataSource->GetTitleFormat().get_TitlesVisibility();
    // CurrentField already gives the key of this map, so no title is translated here, unlike in
    // the dialog for several columns.
    visibility[field] = false;
    ConfigIsChanged();
    HideColumns(visibility);
    BusinessObjectGrid->Invalidate();
}

void TBaseGridForm::HideOneColumnActionUpdate(TAction* action)
{
    // At least two columns must be visible, so this command cannot hide the last one.
    action->SetEnabled(CanHideColumns() && mDataSource && mDataSource->get_NbVisibleColumn() > 1);
}

void TBaseGridForm::EditColumnPropertiesActionExecute(TAction*)
{
    // The titles are edited in the title manager, not in this window, so the refresh below goes by
    // title manager through RefreshWindowsOf instead of touching this grid alone.
    TTitleManagerForm form(nullptr, mTitleManager);
    if (form.ShowModal() == mrOk)
    {
        ConfigIsChanged();
        RefreshWindowsOf(mTitleManager);
    }
}

void TBaseGridForm::EditColumnPropertiesActionUpdate(TAction* action)
{
    action->SetEnabled(CanEditColumnNames());
}

void TBaseGridForm::GridOptionsActionExecute(TAction*)
{
    // The dialog gets a pointer to the window's own options, not a copy; after mrOk nothing has to
    // be copied back.
    TBaseGridOptionForm form(nullptr, &mGridOption);
    if (form.ShowModal() == mrOk)
    {
        // Grid rows count the title row and records do not, so the index is one less: grid row 5
        // shows record 4.
        FindCurrentSelection(BusinessObjectGrid->Row() - 1);
        ConfigIsChanged();
        RefreshGridOptions();
        BusinessObjectGrid->Invalidate();
    }
}

void TBaseGridForm::EditWindowTitleActionExecute(TAction*)
{
    // A cancelled input gives the old title back, which still counts as a change.
    const std::string title = InputBox("Window Title - Editing", "Title", mWindowTitle);
    // An empty title is refused: the window keeps the one it has and no change is recorded.
    if (title.empty())
        return;
    mWindowTitle = title;
    UpdateCaption();
    ConfigIsChanged();
}

// ---- Rows ---------------------------------------------------------------------------------------

void TBaseGridForm::EditRowActionExecute(TAction*)
{
    EditBusinessObjectRecord(BusinessObjectGrid->Row() - 1);
    BusinessObjectGrid->Invalidate();
}

void TBaseGridForm::EditRowActionUpdate(TAction* action)
{
    // The same step from grid row to record index as in the execute handler, so that the check and
    // the edit concern the same record.
    action->SetEnabled(IsValidData() && CanEditBusinessObjectRecord(BusinessObjectGrid->Row() - 1));
}

// Measures the text with three spaces added, so the margin grows and shrinks with the grid's font.
int TBaseGridForm::CellFitWidth(const std::string& text)
{
    return BusinessObjectGrid->Canvas().TextWidth(text + "   ");
}

// The division is between integers: a row height of 17 gives 17 / 2 + 3 = 11 pixels. It has to
// follow the drawing in DrawSortDirection, or a fitted title column would be too narrow or too
// wide for the mark.
int TBaseGridForm::SortMarkWidth() const
{
    // Half a row high plus 3 pixels, as DrawSortDirection draws it.
    return BusinessObjectGrid->DefaultRowHeight() / 2 + 3;
}

// The event brings no position, so the mouse coordinates kept in mMouseX and mMouseY are turned
// into a cell. A double click on the title row fits the column's width to its content; on a data
// row it edits the record.
void TBaseGridForm::BusinessObjectGridDblClick()
{
    int col = -1;
    int row = -1;
    BusinessObjectGrid->MouseToCell(mMouseX, mMouseY, col, row);
    // A negative column or row means that no cell was hit, and the double click does nothing.
    if (row < 0 || col < 0)
        return;
    if (row == 0)
    {
        // A sorted column's title also holds the sort mark.
        bool sorted = false;
        if (mSortActive && mDataSource)
        {
            const std::string field = mDataSource->get_TitleAtIndex(static_cast<uint64_t>(col));
            for (const SortSelectionData& criterion : mSortSelection)
                sorted = sorted || criterion.ColumnDefaultTitle == field;
        }
        // The title sets the least width and the loop raises it. A title of 80 pixels with a mark
        // of 11 starts at 91; a widest cell of 120 makes the column 120, while cells up to 60
        // leave it at 91. Every row is measured, so the time grows with the number of rows.
        int width = CellFitWidth(GetCelValue(col, 0)) + (sorted ? SortMarkWidth() : 0);
        for (int r = 1; r < BusinessObjectGrid->RowCount(); ++r)
            width = std::max(width, CellFitWidth(GetCelValue(col, r)));
        BusinessObjectGrid->SetColWidth(col, width);
        return;
    }
    // Refreshes the enabled state first: the one stored may date from before the click moved to
    // this row, and the edit is allowed or refused by it.
    EditRowAction->Update();
    if (EditRowAction->Enabled())
    {
        EditBusinessObjectRecord(BusinessObjectGrid->Row() - 1);
        BusinessObjectGrid->Invalidate();
    }
}

// ---- Row and column search ----------------------------------------------------------------------

void TBaseGridForm::SearchActionExecute(TAction*)
{
    // Prepares a new search. The first step tests the current row itself, later ones start beyond
    // it, and this flag tells FindDialogFind which case it has.
    mFirstSearch = true;
    mFound = false;
    mStartRow = BusinessObjectGrid->Row();
    mLastFoundRow = mStartRow;
    // The text and options as they stand when the dialog opens; FindDialogFind compares against
    // them to notice that the user changed the search.
    mSearchText = FindDialog->FindText();
    mSearchOptions = FindDialog->Options();
    FindDialog->Execute();
}

void TBaseGridForm::SearchActionUpdate(TAction* action)
{
    // The row search is not offered while the column search has its dialog open, and
    // SearchColumnActionUpdate does the reverse.
    action->SetEnabled(IsValidData() && !mColumnFindDialogOpen);
}

void TBaseGridForm::FindDialogShow()
{
    mFindDialogOpen = true;
}

void TBaseGridForm::FindDialogClose()
{
    mFindDialogOpen = false;
}

void TBaseGridForm::FindDialogFind()
{
    if (!mDataSource)
        return;
    const unsigned options = FindDialog->Options();
    const bool down = (options & frDown) != 0;
    int row = mStartRow;
    if (!mFirstSearch)
    {
        // A repeated search starts from the current row, wherever the user has moved since the
        // last hit.
        row = BusinessObjectGrid->Row();
        mLastFoundRow = row;
        // Steps off the current row, or the row just found would be found again. From row 5 the
        // search goes on at 6 downwards and at 4 upwards.
        row += down ? 1 : -1;
    }
    mFirstSearch = false;
    const unsigned kept = frMatchCase | frWholeWord;
    // Only the text, match case and whole word make it a different search; turning the direction
    // does not. The update must come before the loop, because Find reads mSearchText and
    // mSearchOptions and not the dialog.
    if (FindDialog->FindText() != mSearchText || (options & kept) != (mSearchOptions & kept))
    {
        mFound = false;
        mSearchText = FindDialog->FindText();
        mSearchOptions = options;
    }
    const int col = BusinessObjectGrid->Col();
    const int step = down ? 1 : -1;
    const int rows = BusinessObjectGrid->RowCount();
    // Runs to the last row or up to row 1, so the title row is never tested, and it does not wrap
    // round. With no hit the loop falls through to the message.
    for (; down ? row < rows : row >= 1; row += step)
        if (Find(row, col))
        {
            // Moving the grid's current row is also what lets the next call go on from here.
            BusinessObjectGrid->SetRow(row);
            ShowCurrentCellHint();
            mLastFoundRow = row;
            mFound = true;
            return;
        }
    Prompt::MessageBox(FindDialog->FindText() + " - not found.", "Search " + CurrentField(),
                       MB_OK | MB_ICONINFORMATION, Handle());
    BackToFindDialog(FindDialog);
}

// Tests one cell of the grid against the current search. Positions outside the grid and a missing
// data source count as no match, so a caller may pass a row one step beyond either end.
bool TBaseGridForm::Find(int row, int col)
{
    if (!mDataSource || row >= BusinessObjectGrid->RowCount() || col >= BusinessObjectGrid->ColCount() ||
        row < 0 || col < 0)
        return false;
    // The text and options of the search, prepared once, not per cell.
    const unsigned options = mSearchOptions & (frMatchCase | frWholeWord);
    // The pattern is kept between calls and built again only if the text, match case or whole word
    // differs. The direction is masked out above, so turning it keeps the pattern.
    if (!mSearchPattern || mSearchPatternText != mSearchText || mSearchPatternOptions != options)
    {
        mSearchPattern = std::make_unique<SearchPattern>(
            mSearchText, (options & frMatchCase) ? SearchPattern::Fold::None : SearchPattern::Fold::Upper,
            (options & frWholeWord) != 0);
        mSearchPatternText = mSearchText;
        mSearchPatternOptions = options;
    }
    uint64_t length = 0;
    // The cell is matched in place by pointer and length, without making a string for each row.
    const char* cell = mDataSource->get_Value(static_cast<uint64_t>(col), static_cast<uint64_t>(row), length);
    return mSearchPattern->Matches(cell, length);
}

void TBaseGridForm::SearchColumnActionExecute(TAction*)
{
    // The first step tests the current column itself; ColumnFindDialogFind clears the flag and
    // steps on from the current column after that.
    mColumnFirstSearch = true;
    ColumnFindDialog->Execute();
}

void TBaseGridForm::SearchColumnActionUpdate(TAction* action)
{
    action->SetEnabled(!mFindDialogOpen);
}

void TBaseGridForm::ColumnFindDialogShow()
{
    mColumnFindDialogOpen = true;
}

void TBaseGridForm::ColumnFindDialogClose()
{
    mColumnFindDialogOpen = false;
}

void TBaseGridForm::ColumnFindDialogFind()
{
    const unsigned options = ColumnFindDialog->Options();
    const std::string text = ColumnFindDialog->FindText();
    // Built on every call, since the search covers only the column titles and not the rows.
    const SearchPattern pattern(
        text, (options & frMatchCase) ? SearchPattern::Fold::None : SearchPattern::Fold::Lower,
        (options & frWholeWord) != 0);
    const int step = (options & frDown) ? 1 : -1;
    int col = BusinessObjectGrid->Col();
    if (!mColumnFirstSearch)
        col += step;
    mColumnFirstSearch = false;
    // Column 0 is left out, as in the exports, and the search does not wrap round. With a ColCount
    // of 4 and the current column 2, the first forward search tests 2 and 3, and a repeated one
    // only 3.
    for (; col > 0 && col < BusinessObjectGrid->ColCount(); col += step)
    {
        const std::string title = GetCelValue(col, 0);
        if (pattern.Matches(title.data(), title.size()))
        {
            BusinessObjectGrid->SetCol(col);
            ShowCurrentCellHint();
            return;
        }
    }
    Prompt::MessageBox("Column " + text + " not found", "Search Column", MB_OK | MB_ICONINFORMATION,
                       Handle());
    BackToFindDialog(ColumnFindDialog);
}

void TBaseGridForm::BackToFindDialog(TFindDialog* dialog)
{
    // After the box the user goes on with the dialog: it comes back to the front with its term
    // selected, so that a new term typed replaces the one not found.
    if (dialog->IsOpen())
        dialog->Execute();
}

// ---- Clipboard, print, import, dump -----------------------------------------------------------

// An export to the clipboard under way: the text of the rows shown when it was asked for, made a
// slice at a time, then turned into the UTF-8 bytes that the clipboard hands out. It needs nothing of
// its window, which may close meanwhile.
struct TBaseGridForm::ClipboardExport
{
    // Holds the rows taken by ExportActionExecute until the bytes are ready. It is null once the
    // export has been cancelled or finished, so the cancelled flag must be tested before it is
    // used.
    std::unique_ptr<ExportText> text;
    // Once the text is made: its blocks, the next one to count or convert, and the bytes.
    std::vector<std::string> blocks;
    // Serves two passes over the blocks, the count and then the conversion, and goes back to 0
    // between them.
    std::size_t block = 0;
    bool counted = false;
    // The sum of the UTF-8 lengths of the blocks counted so far; in the end it is the exact size
    // of the byte array.
    std::size_t size = 0;
    QByteArray bytes;
    // Where the next converted block goes, inside bytes. It is valid only as long as the array is
    // not resized or reallocated between slices.
    char* end = nullptr;
    // A later request of the same window started over.
    bool cancelled = false;
    // The clipboard's changes and the requests of exports to the clipboard as of this request.
    uint64_t changes = 0;
    // The value of gClipboardRequests when this export was asked for. A higher count at the end
    // means that a later export was requested, in this window or another.
    uint64_t request = 0;
    // Who asked, for the box when the text cannot be placed.
    std::string title;
    // A handle and not a pointer, because the window may be closed before the export ends;
    // IsWindow is asked before it is used.
    HWND owner = 0;
    // The wait cursor starts with the job and normally ends with it. It is optional so that it can
    // be ended early, before a message box is shown.
    std::optional<WaitCursor> wait{std::in_place};
};

namespace
{
// The time one slice of a clipboard export may take before the window handles its events.
constexpr auto kClipboardSlice = std::chrono::milliseconds(20);

// The requests of exports to the clipboard so far, in every window.
uint64_t gClipboardRequests = 0;
} // namespace

// The exports to the clipboard under way, for the end of the program.
std::vector<std::weak_ptr<TBaseGridForm::ClipboardExport>>& TBaseGridForm::ClipboardExports()
{
    // Holds weak pointers, so the list keeps no export alive: between slices only the pending
    // timer does. Finished exports remain as expired entries until the next request clears them
    // out.
    static std::vector<std::weak_ptr<ClipboardExport>> jobs;
    return jobs;
}

// Ends the exports still under way in all windows and reports each one. A slice still queued
// afterwards finds the cancelled flag set and returns without touching the freed parts.
void TBaseGridForm::DropClipboardExports()
{
    for (const std::weak_ptr<ClipboardExport>& pending : ClipboardExports())
    {
        // An entry that can no longer be locked belongs to an export that has already ended, so
        // there is nothing to report.
        const std::shared_ptr<ClipboardExport> job = pending.lock();
        if (!job || job->cancelled)
            continue;
        // Whoever ended the program learns it: no box is seen any more.
        const std::string text = "The rows of " + job->title +
                                 " were not put on the clipboard: the program ended before they were ready.";
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING, "Export to Clipboard: %s", text.c_str());
        std::fprintf(stderr, "Velmora: %s\n", text.c_str());
        // The rows and texts go now, not with the application's pending events.
        job->cancelled = true;
        job->text.reset();
        job->blocks.clear();
        job->bytes.clear();
        job->wait.reset();
    }
    std::fflush(stderr);
    ClipboardExports().clear();
}

// Exports in one of two ways. If the data source gives references to its rows, a job makes the
// text in slices; otherwise the text is put together at once from what the grid shows.
void TBaseGridForm::ExportActionExecute(TAction*)
{
    const int rows = BusinessObjectGrid->RowCount();
    const int cols = BusinessObjectGrid->ColCount();
    // Counted before the way is chosen, so even an export done at once makes an older one, still
    // pending in any window, give up its place on the clipboard.
    ++gClipboardRequests;
    // A second request starts over; the first one's slices end with it.
    if (const std::shared_ptr<ClipboardExport> previous = mClipboardExport.lock())
    {
        // The queued timer still holds the old job, so its memory would stay until that event
        // runs; the rows and texts are let go now, and the flag stops the slice.
        previous->cancelled = true;
        previous->text.reset();
        previous->blocks.clear();
        previous->bytes.clear();
    }
    mClipboardExport.reset();
    std::unique_ptr<InterfaceViewSnapshot> copy;
    // A single row is the title row alone, which leaves no records to take. TakeRowReferences may
    // also give null, which leads to the direct way below.
    if (IsValidData() && mDataSource != nullptr && rows > 1)
        copy = mDataSource->TakeRowReferences();
    std::vector<std::string> titles;
    std::vector<int64_t> fields;
    for (int col = 1; col < cols; ++col)
    {
        titles.push_back(GetCelValue(col, 0));
        // The column order counts from 1 and the fields from 0, so order 3 is field 2. The entries
        // run parallel to the titles: the same position means the same column.
        if (copy)
            fields.push_back(mDataSource->get_ColumnOrder(static_cast<uint64_t>(col)) - 1);
    }
    if (!copy)
    {
        // Nothing to copy row by row: the few rows the grid shows, at once.
        std::string text;
        // Row 0 gives the title line. Two columns and one record give "A", tab, "B", a line break,
        // "1", tab, "2", with no break at the end.
        for (int row = 0; row < rows; ++row)
        {
            if (row > 0)
                text += '\n';
            for (int col = 1; col < cols; ++col)
            {
                if (col > 1)
                    text += '\t';
                const std::size_t from = text.size();
                // The titles start with grid column 1, hence the index one lower than the column.
                text += row == 0 ? titles[static_cast<std::size_t>(col - 1)] : GetCelValue(col, row);
                // Quoting starts where this cell's text begins, so the tabs and line breaks
                // already placed between cells are not taken for content.
                QuoteClipboardCell(text, from);
            }
        }
        ClipboardSetText(text);
        return;
    }
    // The rows and columns shown now are exported, whatever the window does meanwhile: the texts
    // are made from the rows taken, in slices, with the events handled between them.
    auto job = std::make_shared<ClipboardExport>();
    job->text =
        std::make_unique<ExportText>(ClipboardTextFormat(), titles, std::move(copy), std::move(fields));
    // Compared with the count at the end to learn whether anything was copied in the meantime.
    job->changes = ClipboardChanges();
    job->request = gClipboardRequests;
    job->title = mWindowTitle;
    job->owner = Handle();
    // The member is a weak pointer: closing the window does not end the export, and a finished one
    // is not kept in memory by the window.
    mClipboardExport = job;
    std::erase_if(ClipboardExports(), [](const std::weak_ptr<ClipboardExport>& j) { return j.expired(); });
    ClipboardExports().push_back(job);
    // The first slice runs right away, so a small export can be on the clipboard before this
    // handler returns.
    ContinueClipboardExport(job);
}

// Does one slice of an export: makes the text, takes its blocks, counts their UTF-8 bytes,
// converts them and puts the result on the clipboard. Each stage leaves its state in the job, so
// the next call resumes where the time ran out. It uses no window, only the job.
void TBaseGridForm::ContinueClipboardExport(const std::shared_ptr<ClipboardExport>& job)
{
    if (job->cancelled)
        return;
    // One deadline for all stages of the slice, on the steady clock, which a change of the system
    // time does not move.
    const auto end = std::chrono::steady_clock::now() + kClipboardSlice;
    const auto late = [end] { return std::chrono::steady_clock::now() >= end; };
    // Make returns false if the deadline came first; the stages below are then skipped, and the
    // next slice goes on with the text.
    bool more = !job->text->Make(end);
    // The blocks are taken once. An empty text gives none, and the count below then ends at once
    // with a size of 0.
    if (!more && job->blocks.empty() && job->text->Text().Size() > 0)
        job->blocks = job->text->Text().TakeBlocks();
    // The clipboard keeps the text as UTF-8 bytes, made here a block at a time: first their
    // count, then the bytes, each block let go once it is in.
    while (!more && !job->counted)
    {
        if (job->block == job->blocks.size())
        {
            // All blocks are counted, so the array is made at its full size, and left
            // uninitialized because the second pass writes every byte. Blocks of 10 and 12 bytes
            // give 22, the second one written from offset 10.
            job->counted = true;
            job->block = 0;
            job->bytes = QByteArray(static_cast<qsizetype>(job->size), Qt::Uninitialized);
            job->end = job->bytes.data();
            break;
        }
        // Counted and not taken from the block's length: a Latin-1 character above 127 is one byte
        // there and two in UTF-8.
        job->size += Latin1ToUtf8Size(job->blocks[job->block++]);
        // The time is looked at after a block and not before it, so a slice that gets this far
        // always moves on by at least one block.
        more = late();
    }
    while (!more && job->block < job->blocks.size())
    {
        job->end = Latin1ToUtf8(job->blocks[job->block], job->end);
        // Each block is freed as soon as it is converted, so the whole text and the whole byte
        // array are not in memory together. The index moves on only here, after both uses.
        FreeTextBlock(job->blocks[job->block++]);
        // The second condition keeps a slice that ran late on the last block from asking for
        // another one with nothing left to convert.
        more = late() && job->block < job->blocks.size();
    }
    // The lambda's copy of the shared pointer keeps the job alive until the next slice. The timer
    // belongs to the application object and not to a window, so closing the window does not drop
    // it.
    if (more || !job->counted)
    {
        // The windows handle their events before the next slice; the export lives on its own.
        QTimer::singleShot(0, QCoreApplication::instance(), [job] { ContinueClipboardExport(job); });
        return;
    }
    job->text.reset();
    // What the user copied last stays on the clipboard: something copied since the request, here
    // or in another program, or a later export to the clipboard, keeps this text off it.
    if (ClipboardChanges() == job->changes && gClipboardRequests == job->request)
    {
        ClipboardSetUtf8(job->bytes);
        return;
    }
    // The bytes and the wait cursor are let go before the box, which stays open until the user
    // answers it.
    job->bytes.clear();
    job->wait.reset();
    MessageBoxRequest box;
    box.text = "The rows of " + job->title +
               " were not put on the clipboard: something was copied after they were asked for, and the "
               "clipboard keeps what was copied last.";
    box.caption = "Export to Clipboard";
    box.flags = MB_OK | MB_ICONWARNING;
    // The window may have been closed during the export; the box is then shown without an owner.
    box.owner = IsWindow(job->owner) ? job->owner : 0;
    Prompt::MessageBox(box);
}

void TBaseGridForm::ExportActionUpdate(TAction* action)
{
    action->SetEnabled(IsValidData());
}

void TBaseGridForm::CopyCellActionExecute(TAction*)
{
    // One grid cell pastes as one cell of a spreadsheet.
    std::string text = GetCelValue(BusinessObjectGrid->Col(), BusinessObjectGrid->Row());
    QuoteClipboardCell(text, 0);
    ClipboardSetText(text);
}

void TBaseGridForm::CopyRowActionExecute(TAction*)
{
    const int row = BusinessObjectGrid->Row();
    std::string text;
    // Laid out like a line of the export: column 0 left out, tabs between the cells, and each cell
    // quoted from its own start.
    for (int col = 1; col < BusinessObjectGrid->ColCount(); ++col)
    {
        if (col > 1)
            text += '\t';
        const std::size_t from = text.size();
        text += GetCelValue(col, row);
        QuoteClipboardCell(text, from);
    }
    ClipboardSetText(text);
}

void TBaseGridForm::PrintActionUpdate(TAction* action)
{
    // One print at a time.
    action->SetEnabled(IsValidData() && BusinessObjectGrid->Row() > 0 &&
                       TPrintProgressForm::Running() == nullptr);
}

// The folder of the configuration file once there is one, otherwise the folder kept in
// mFileFolder. The result may be empty, and PrintBOData then proposes no file.
std::string TBaseGridForm::FileFolder() const
{
    return mConfigFile.empty() ? mFileFolder : WorkspaceManager::FolderOf(mConfigFile);
}

void TBaseGridForm::PrintBOData()
{
    // One print at a time: the printer is one for the process. Asked again, the running print
    // shows itself.
    if (TPrintProgressForm* running = TPrintProgressForm::Running())
    {
        running->raise();
        running->activateWindow();
        return;
    }
    TPrinter& printer = Printer();
    TPrintDialog dialog(&printer.Printer());
    // The slash is added only if it is missing: "/data" and "/data/" both give "/data/print.pdf".
    if (const std::string folder = FileFolder(); !folder.empty())
        dialog.SetProposedFile(folder + (folder.back() == '/' ? "" : "/") + "print.pdf");
    if (Prompt::ShowModal(dialog) != mrOk)
        return;
    // The rows and columns shown now are printed as they are now, whatever the window does while the
    // pages are drawn: the displayed records are taken by reference at once (a record let go of or
    // changed meanwhile is copied first), and turned into texts while the windows go on.
    GridPrintJob job;
    const int cols = BusinessObjectGrid->ColCount();
    // The assignment inside the condition is intended: the rows are taken only with valid data,
    // and a null result leads to CollectPrintTable, which copies the texts right now instead.
    if (IsValidData() && mDataSource != nullptr && (job.Rows = mDataSource->TakeRowReferences()) != nullptr)
    {
        // With rows taken by reference the table holds only the title row; Fields tells for each
        // printed column which field of a record fills it.
        job.Table.AddRow();
        for (int col = 1; col < cols; ++col)
        {
            job.Table.AddCell(GetCelValue(col, 0));
            job.Fields.push_back(mDataSource->get_ColumnOrder(static_cast<uint64_t>(col)) - 1);
        }
    }
    else
        job.Table = CollectPrintTable();
    job.ApplicationTitle = FromQ(QGuiApplication::applicationDisplayName());
    job.Caption = Caption();
    job.UserText = mUserName;
    job.Owner = Handle();
    // The progress outlives the window: it belongs to the main window when there is one.
    QWidget* owner = ApplicationMainForm();
    // When this window is itself the main one, null is passed, so the progress form does not
    // belong to the window it may outlive. The job is moved, so it must not be used after this
    // line.
    TPrintProgressForm::Start(owner != this ? owner : nullptr, this, printer, std::move(job));
}

// Copies the grid's titles and cells into a table of texts at once. PrintBOData uses it when the
// data source gives no row references.
PrintTable TBaseGridForm::CollectPrintTable()
{
    PrintTable table;
    const int rows = BusinessObjectGrid->RowCount();
    const int cols = BusinessObjectGrid->ColCount();
    if (rows <= 0)
        return table;
    table.AddRow();
    for (int col = 1; col < cols; ++col)
        table.AddCell(GetCelValue(col, 0));
    // The data cells straight from the data source, as GetCelValue reads them; without data the
    // grid's rows print empty.
    const bool data = IsValidData() && mDataSource != nullptr;
    // At row 64 the table holds 65 rows, titles included, which gives an average row. With 6,500
    // bytes so far and 1,000 rows, 6,500 / 65 * 1,000 * 9 / 8 reserves 112,500 bytes, an eighth
    // above the estimate. Grids of up to 128 rows reserve nothing.
    for (int row = 1; row < rows; ++row)
    {
        table.AddRow();
        for (int col = 1; col < cols; ++col)
        {
            uint64_t length = 0;
            const char* text =
                data ? mDataSource->get_Value(static_cast<uint64_t>(col), static_cast<uint64_t>(row), length)
                     : "";
            // Without data every cell is added with length 0, which keeps the number of rows and
            // columns right.
            table.AddCell(std::string_view(text, data ? length : 0));
        }
        // Once a few rows show the row length, the texts take their expected room at once
        // instead of growing by copies.
        if (row == 64 && rows > 128)
            table.Reserve(static_cast<std::size_t>(rows),
                          static_cast<std::size_t>(rows) * static_cast<std::size_t>(std::max(cols - 1, 0)),
                          table.TextBytes() / 65 * static_cast<std::size_t>(rows) * 9 / 8);
    }
    return table;
}

void TBaseGridForm::ImportCSVData()
{
    FileChooserRequest request;
    request.kind = FileChooserRequest::Kind::Open;
    request.title = "Import Data";
    request.filter = "Import files (*.csv)|*.CSV";
    request.defaultExtension = "csv";
    request.mustExist = true;
    const std::optional<std::string> file = Prompt::ChooseFile(request);
    if (!file)
        return;
    {
        WaitCursor wait;
        if (ImportData(*file))
            ConfirmImportSuccess();
        else
            ConfirmImportProblems();
    }
    // Runs after an import with problems too, but not after a cancelled file choice, which returns
    // earlier.
    InitInterface();
}

void TBaseGridForm::ImportActionUpdate(TAction* action)
{
    action->SetEnabled(CanImportData());
}

void TBaseGridForm::ConfirmImportSuccess()
{
    Prompt::MessageBox("The import has been successfully completed", "Import status",
                       MB_OK | MB_ICONINFORMATION, Handle());
}

void TBaseGridForm::ConfirmImportProblems()
{
    Prompt::MessageBox("The import has been completed with some problems.\nFor more details please consult "
                       "Communication Status Window",
                       "Import Status", MB_OK | MB_ICONWARNING, Handle());
}

void TBaseGridForm::DumpDataActionExecute(TAction*)
{
    if (!mDataSource)
        return;
    WaitCursor wait;
    mDataSource->DumpData();
}

// ---- Column values and linked filters -----------------------------------------------------------

void TBaseGridForm::ModifyColumnsActionExecute(TAction*)
{
    ModifyColumns();
}

void TBaseGridForm::ModifyColumnsActionUpdate(TAction* action)
{
    if (!mDataSource)
        return;
    // The order matters: the access manager may be null and is tested before it is asked. A column
    // must be accessible and the data valid before CanModifyColumns decides by field index, one
    // less than the column order.
    if (mColumnAccess == nullptr || !mColumnAccess->IsAccessible(CurrentField()) || !IsValidData())
    {
        action->SetEnabled(false);
        return;
    }
    action->SetEnabled(
        CanModifyColumns(mDataSource->get_ColumnOrder(static_cast<uint64_t>(BusinessObjectGrid->Col())) - 1));
}

// Receives a field and its new text from ModifyColumns. In this class it does nothing.
void TBaseGridForm::ApplyColumnChanges(int, const std::string&) {}
// The form for set fields edited with three states: first the members to set, then those to clear.
// It does nothing here either.
void TBaseGridForm::ApplyColumnChanges(int, const StringVector&, const StringVector&) {}

namespace
{
// The members a set cell holds: none, all, or the pieces between its separators (a final
// separator adds no empty piece).
std::vector<std::string> SetSelection(const std::string& text, const StringVector& members, char separator,
                                      const std::string& none, const std::string& all)
{
    // The two special texts are tested before any splitting, since they are names for the whole
    // selection and not lists of members.
    if (text == none)
        return {};
    if (text == all)
        return members;
    std::vector<std::string> pieces;
    size_t start = 0;
    // With ';' as separator, "a;b;" gives a and b: after the last separator start equals the size
    // and nothing is added. "a;;b" gives a, an empty piece and b, and a text without a separator
    // is one piece.
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start))
    {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    if (start < text.size())
        pieces.push_back(text.substr(start));
    return pieces;
}
} // namespace

// Opens the input dialog that suits the current column's kind, with the current cell as the
// starting value, and hands an accepted result to ApplyColumnChanges.
void TBaseGridForm::ModifyColumns()
{
    if (!mDataSource)
        return;
    const auto col = static_cast<uint64_t>(BusinessObjectGrid->Col());
    uint64_t length = 0;
    const char* text = mDataSource->get_Value(col, static_cast<uint64_t>(BusinessObjectGrid->Row()), length);
    // A copy of the cell: the dialogs change it in place, and the text of the data source stays
    // untouched.
    std::string value(text, length);
    const int field = mDataSource->get_ColumnOrder(col) - 1;
    const std::string title = CurrentField();
    const EditInterfaceType kind =
        field >= 0 ? mDataSource->GetInterfaceType(static_cast<uint64_t>(field)) : EditInterfaceNone;
    // A column that belongs to no field has a negative index, which would turn into a huge number
    // in the casts to uint64_t; no dialog is opened for it.
    if (field >= 0)
        switch (kind)
        {
        case EditInterfaceNone:
        case EditInterfaceText:
        case EditInterfaceNumber:
        {
            const int limit = GetColumnMaxLength(title);
            TStringInputForm form(nullptr, value, title);
            // A limit of 0 or less leaves the edit's own length limit as it is.
            if (limit > 0)
                form.StringInputEdit->setMaxLength(limit);
            if (form.ShowModal() == mrOk)
                ApplyColumnChanges(field, value);
            break;
        }
        case EditInterfaceDate:
        case EditInterfaceTime:
        case EditInterfaceDateTime:
            ModifyDateTimeColumn(value, kind, field);
            break;
        case EditInterfaceChoice:
        {
            const StringVector names = mDataSource->GetValueList(static_cast<uint64_t>(field));
            TEnumInputForm form(nullptr, value, title, names);
            if (form.ShowModal() == mrOk)
                ApplyColumnChanges(field, value);
            break;
        }
        case EditInterfaceSet:
        {
            const auto index = static_cast<uint64_t>(field);
            // Items set in mSetModificationItems take the place of the field's own value list.
            StringVector members =
                mSetModificationItems.empty() ? mDataSource->GetValueList(index) : mSetModificationItems;
            const char separator = mDataSource->GetSeparator_SetItem(index);
            if (mSetModificationTriState)
            {
                const std::vector<std::string>& titles = mDataSource->GetTitleFormat().get_Titles();
                TCheckListTriStateForm form(nullptr, index < titles.size() ? titles[index] : title, members);
                if (form.ShowModal() == mrOk)
                {
                    StringVector set;
                    StringVector clear;
                    // A member left in the third state goes into neither list, so the receiver can
                    // tell "leave as it is" from "clear".
                    for (int i = 0; i < form.mFlagsCheckListBox->count(); ++i)
                    {
                        const TCheckBoxState state = form.mFlagsCheckListBox->State(i);
                        if (state == cbChecked)
                            set.push_back(form.mFlagsCheckListBox->Item(i));
                        else if (state == cbUnchecked)
                            clear.push_back(form.mFlagsCheckListBox->Item(i));
                    }
                    ApplyColumnChanges(field, set, clear);
                }
                break;
            }
            // The cell's text is split into the members already chosen, so the dialog opens with
            // the current selection; the dialog then changes this list in place.
            std::vector<std::string> selection =
                SetSelection(value, members, separator, mDataSource->GetNone_SetItem(index),
                             mDataSource->GetAll_SetItem(index));
            TCheckListSingleSelectionForm form(nullptr, members, selection, title, false);
            if (form.ShowModal() == mrOk)
            {
                std::string joined;
                // Each member is followed by the separator, the last one too: a and b become
                // "a;b;", which SetSelection reads back as the same two. An empty selection gives
                // an empty text.
                for (const std::string& member : selection)
                    joined.append(member).push_back(separator);
                ApplyColumnChanges(field, joined);
            }
            break;
        }
        default:
            break;
        }
    // Filters again because a changed value may move rows into or out of the filter. It runs after
    // a cancelled dialog as well.
    ApplyFilter();
}

// The value is taken by copy, so the dialog edits this function's own text and the caller's stays
// as it was.
void TBaseGridForm::ModifyDateTimeColumn(std::string value, EditInterfaceType kind, int field)
{
    TDateTimeInputForm form(nullptr, value, kind, CurrentField(), MDateTime::msMaxDate);
    if (form.ShowModal() == mrOk)
        ApplyColumnChanges(field, value);
}

void TBaseGridForm::CopyColumnValuesActionExecute(TAction*)
{
    WaitCursor wait;
    const int col = BusinessObjectGrid->Col();
    std::vector<std::string> values;
    // The lower bound of 0 matters for a grid without rows: a count of -1 cast to size_t would ask
    // for an enormous reserve.
    values.reserve(static_cast<size_t>(std::max(BusinessObjectGrid->RowCount() - 1, 0)));
    // Starts at 1, so the column's title is not among the values copied.
    for (int row = 1; row < BusinessObjectGrid->RowCount(); ++row)
        values.push_back(GetCelValue(col, row));
    ClipboardSetText(JoinColumnValues(std::move(values)));
}

void TBaseGridForm::DynamicFilterActionUpdate(TAction* action)
{
    const TMdiHost* host = MdiParent();
    // The command needs a second window in the same host, so one child window alone, or a window
    // outside an MDI host, leaves it disabled.
    action->SetEnabled(GetEventManager() != nullptr && CanFilter() && host != nullptr &&
                       host->MDIChildCount() > 1);
}
