/*
 * Runs the grid window for trade allocations: its actions and popup menu, the rules that enable
 * them, the marking of rows and a ready-made filter. Update handlers ask the rules; single-row
 * rules look at the current row, while the "all" rules share one cached pass over the rows, made
 * by Scan. Marks are kept in the data source as edit states, and once the window has found one,
 * the "all" rules count marked rows only. A change of rows, filters or marks has to go through
 * RowsChanged, or Scan may answer from its old results.
 */
#include "TTradeAllocationGridForm.h"

#include "DetailsView.h"
#include "MBaseObjects.h"
#include "MDescFormat.h"
#include "SBroadcastTradeAllocation.h"
#include "TInterfaceView.h"
#include "TVLXSummaryForm.h"
#include "VLXEventManager.h"

#include <algorithm>
#include <limits>

namespace
{
// A menu caption with its hint. Each table below holds two: index 0 for all displayed rows, index
// 1 for a selection. SetAllCaptions depends on that order.
struct CaptionPair
{
    const char* caption;
    const char* hint;
};

// The displayed and selected captions of the four "all" actions.
constexpr CaptionPair kAcceptAll[2] = {
    {"Accept A&ll Displayed...", "Accept All|Accept an allocation of all currently displayed trades"},
    {"Accept A&ll Selected...", "Accept All Selected|Accept an allocation of all currently selected trades"}};
constexpr CaptionPair kAcceptAllQuickId[2] = {
    {"Accept All with &QuickId...", "Accept All with QuickId|Accept an allocation of all currently displayed "
                                    "trades with a specific QuickId"},
    {"Accept All Selected with &QuickId...", "Accept All Selected with QuickId|Accept an allocation of all "
                                             "currently selected trades with a specific QuickId"}};
constexpr CaptionPair kAcceptAllAllocation[2] = {
    {"A&ccept All with Allocation...", "Accept All with Allocation|Display the allocation form in order to "
                                       "allocate all currently selected trades"},
    {"A&ccept All Selected with Allocation...", "Accept All Selected with Allocation|Display the allocation "
                                                "form in order to allocate all currently selected trades"}};
constexpr CaptionPair kDeleteAll[2] = {
    {"Delete A&ll Displayed...", "Delete All|Delete all currently displayed allocations"},
    {"Delete A&ll Selected...", "Delete All Selected|Delete all currently selected allocations"}};

// The action comes back without handlers; the constructor attaches them afterwards.
TAction* MakeAction(TActionList* list, const char* name, const char* caption, const char* hint,
                    TShortCut shortCut)
{
    auto* action = new TAction(list, name);
    action->SetCaption(caption);
    action->SetHint(hint);
    action->SetShortCut(shortCut);
    return action;
}
} // namespace

TTradeAllocationGridForm::TTradeAllocationGridForm(QWidget* owner, InterfaceView* dataSource,
                                                   VLXEventManager& session, TitleManager* titleManager,
                                                   ClearingTypeManager& clearingTypes, BaseGridConfig* config,
                                                   ChildType kind)
    : TVLXGridForm(owner, dataSource, session, titleManager, clearingTypes, config, kind,
                   "TTradeAllocationGridForm")
{
    setObjectName("TradeAllocationGridForm");
    NewAllocationAction =
        MakeAction(ActionList, "NewAllocationAction", "&New...",
                   "New Allocation|Create new allocation for currently selected trade", 16449);
    DeleteAllocationAction = MakeAction(ActionList, "DeleteAllocationAction", "&Delete...",
                                        "Delete|Delete currently selected allocation", 8238);
    DeleteAllAllocationAction =
        MakeAction(ActionList, "DeleteAllAllocationAction", "D&elete All Displayed...",
                   "Delete All|Delete all currently displayed allocations", 49220);
    AcceptAllocationAction = MakeAction(ActionList, "AcceptAllocationAction", "&Accept",
                                        "Accept|Accept an allocation of currently selected trade", 49217);
    GiveBackAction =
        MakeAction(ActionList, "GiveBackAction", "&Give-Back",
                   "Give-Back|Make an allocation for the firm that has created the give-up", 16455);
    AcceptAllDisplayedAction =
        MakeAction(ActionList, "AcceptAllDisplayedAction", kAcceptAll[0].caption, kAcceptAll[0].hint, 49228);
    AcceptAllWithQuickIdAction = MakeAction(ActionList, "AcceptAllWithQuickIdAction",
                                            kAcceptAllQuickId[0].caption, kAcceptAllQuickId[0].hint, 49237);
    ToggleSelectionAction = MakeAction(ActionList, "ToggleSelectionAction", "&Toggle Selection",
                                       "Toggle Selection|Toggle selection of current row", 119);
    SummaryAction =
        MakeAction(ActionList, "SummaryAction", "S&ummary...", "Summary|Display the summary form", 118);
    AcceptAllWithAllocationAction =
        MakeAction(ActionList, "AcceptAllWithAllocationAction", kAcceptAllAllocation[0].caption,
                   kAcceptAllAllocation[0].hint, 49231);
    UnallocatedTradesAction =
        MakeAction(ActionList, "UnallocatedTradesAction", "Show Una&llocated",
                   "Unallocated|Display only unallocated trades and/or give-ups", 16469);

    // The update handlers only set the enabled state, each from the rules further down. Several of
    // them need a pass over all rows, which is why Scan keeps its answers.
    NewAllocationAction->OnUpdate = [this](TAction* a) { NewAllocationActionUpdate(a); };
    DeleteAllocationAction->OnUpdate = [this](TAction* a) { DeleteAllocationActionUpdate(a); };
    DeleteAllAllocationAction->OnUpdate = [this](TAction* a) { DeleteAllAllocationActionUpdate(a); };
    AcceptAllocationAction->OnUpdate = [this](TAction* a) { AcceptAllocationActionUpdate(a); };
    GiveBackAction->OnUpdate = [this](TAction* a) { GiveBackActionUpdate(a); };
    AcceptAllDisplayedAction->OnUpdate = [this](TAction* a) { AcceptAllDisplayedActionUpdate(a); };
    AcceptAllWithQuickIdAction->OnUpdate = [this](TAction* a) { AcceptAllWithQuickIdActionUpdate(a); };
    ToggleSelectionAction->OnExecute = [this](TAction* a) { ToggleSelectionActionExecute(a); };
    ToggleSelectionAction->OnUpdate = [this](TAction* a) { ToggleSelectionActionUpdate(a); };
    SummaryAction->OnExecute = [this](TAction* a) { SummaryActionExecute(a); };
    SummaryAction->OnUpdate = [this](TAction* a) { SummaryActionUpdate(a); };
    AcceptAllWithAllocationAction->OnUpdate = [this](TAction* a) { AcceptAllWithAllocationActionUpdate(a); };
    UnallocatedTradesAction->OnExecute = [this](TAction* a) { UnallocatedTradesActionExecute(a); };
    UnallocatedTradesAction->OnUpdate = [this](TAction* a) { UnallocatedTradesActionUpdate(a); };
    // The remaining execute handlers are attached here, after the actions have been created.
    WireAllocationCommands();

    AllocationsMenuItem = PopupMenu->Add("AllocationsMenuItem", "&Allocations");
    AllocationsMenuItem->SetHint("Allocation related commands");
    AllocationsMenuItem->Add(NewAllocationAction);
    AllocationsMenuItem->AddSeparator();
    AllocationsMenuItem->Add(DeleteAllocationAction);
    AllocationsMenuItem->Add(DeleteAllAllocationAction);
    AllocationsMenuItem->AddSeparator();
    AllocationsMenuItem->Add(AcceptAllocationAction);
    AllocationsMenuItem->Add(AcceptAllDisplayedAction);
    AllocationsMenuItem->Add(AcceptAllWithQuickIdAction);
    AllocationsMenuItem->Add(AcceptAllWithAllocationAction);
    AllocationsMenuItem->Add(GiveBackAction);
    AllocationsMenuItem->AddSeparator();
    AllocationsMenuItem->Add(ToggleSelectionAction);
    PopupMenu->AddSeparator();
    UnallocatedMenuItem = PopupMenu->Add(UnallocatedTradesAction, "UnallocatedMenuItem");
    SummaryMenuItem = PopupMenu->Add(SummaryAction, "SummaryMenuItem");
    PopupMenu->AddSeparator();
    // Runs last, and adjusts actions that this constructor did not create itself.
    SetPopupMenuItems();
}

// Hides and disables the general row commands and rewords the edit command, since opening a row
// here only shows its details.
void TTradeAllocationGridForm::SetPopupMenuItems()
{
    for (TAction* action : {NewRowAction, CopyAction, DeleteAction})
    {
        action->SetVisible(false);
        action->SetEnabled(false);
    }
    // The action is looked up by name, and nothing is reworded when the list has no such action.
    if (TAction* editRow = ActionList->Find("EditRowAction"))
    {
        editRow->SetCaption("&View Details...");
        editRow->SetHint("View data of currently selected row");
    }
}

// ---- Rows -----------------------------------------------------------------------------------

TTradeAllocationGridForm::TradeView* TTradeAllocationGridForm::Trades() const
{
    // The cast gives null when there is no data source or when it holds another record type.
    // RecordOf passes that on as "no record".
    return dynamic_cast<TradeView*>(GetDataSource());
}

// Takes a data row counted from 0, without the title row. The sign is tested before the conversion
// because -1, which CurrentRow gives on the title row, would become a huge unsigned index. Callers
// must expect null.
const SBroadcastTradeAllocation* TTradeAllocationGridForm::RecordOf(int row) const
{
    TradeView* trades = Trades();
    return trades != nullptr && row >= 0 ? trades->GetRecord(static_cast<uint64_t>(row)) : nullptr;
}

// The mark is the record's edit state in the view, so there is no separate list of selected rows
// to keep in step.
bool TTradeAllocationGridForm::IsSelected(int row) const
{
    InterfaceView* view = GetDataSource();
    return view != nullptr && row >= 0 &&
           view->GetRecordEditState(static_cast<uint64_t>(row), false) == RecordSelected;
}

int TTradeAllocationGridForm::CountedRowEnd() const
{
    // The data rows of the grid (its row count less the title row), never past the data.
    const InterfaceView* view = GetDataSource();
    // One row is taken off both counts. A grid of 11 rows over a view reporting 9 gives min(10, 8)
    // = 8, so loops run over rows 0 to 7. A missing view gives 0, and the outer max keeps an empty
    // grid from giving a negative end.
    const int gridRows = BusinessObjectGrid->RowCount() - 1;
    const int shown = view ? static_cast<int>(view->get_NbRow()) - 1 : 0;
    return std::max(0, std::min(gridRows, shown));
}

// Without an active selection every row counts; with one, only the marked rows do.
bool TTradeAllocationGridForm::IsCounted(int row) const
{
    return !mActiveSelection || IsSelected(row);
}

// The allocation and deletion rules demand this right. NewAllocationActionUpdate also lets a super
// user through without it.
bool TTradeAllocationGridForm::IsReadWrite() const
{
    return mSession.GetUserAccess() == '2';
}

// ---- Rules ----------------------------------------------------------------------------------

bool TTradeAllocationGridForm::CanAllocate(int row)
{
    // The window-wide conditions come first, so the record is read only when data, window kind,
    // rights and live state allow a command.
    if (!IsValidData() || mKind != ChildTradeAllocation || !IsReadWrite() || !mSession.AreLiveData())
        return false;
    const SBroadcastTradeAllocation* record = RecordOf(row);
    // Both tests are needed: the record must accept an allocation by the user's firm and must also
    // have a volume above zero.
    return record != nullptr && record->CanBeAllocated(&mSession.GetUserFirm()) &&
           record->AllocationVolume.Get() > 0;
}

bool TTradeAllocationGridForm::CanAllocate()
{
    return CanAllocate(CurrentRow());
}

// Same window-wide conditions as CanAllocate, but the record alone decides: neither the firm nor
// the volume is looked at.
bool TTradeAllocationGridForm::CanDeleteAllocation(int row)
{
    if (!IsValidData() || mKind != ChildTradeAllocation || !IsReadWrite() || !mSession.AreLiveData())
        return false;
    const SBroadcastTradeAllocation* record = RecordOf(row);
    return record != nullptr && record->CanBeDeleted();
}

// The conditions that do not depend on a row. Scan, the give-back rule and the selection toggle
// all start from them.
bool TTradeAllocationGridForm::CanExecuteAllocationCommands()
{
    return IsValidData() && mKind == ChildTradeAllocation && IsReadWrite() && mSession.AreLiveData();
}

// Answers all questions of the "all" commands in one pass and keeps the result, as the update
// handlers ask repeatedly. The returned reference is to the member, so its contents change with
// the next fresh scan.
const TTradeAllocationGridForm::ScanAnswers& TTradeAllocationGridForm::Scan()
{
    const uint64_t rows = static_cast<uint64_t>(BusinessObjectGrid->RowCount());
    // The kept answers hold while the generation, the grid's row count and the selection flag are
    // all unchanged. The scanned generation starts at the highest 64-bit value and the row
    // generation at 0, so the first call always scans.
    if (mScannedGeneration == mRowsGeneration && mScannedRows == rows &&
        mScannedSelection == mActiveSelection)
        return mScan;
    mScannedGeneration = mRowsGeneration;
    mScannedRows = rows;
    mScannedSelection = mActiveSelection;
    // Clears the old answers first, so when commands are not allowed the result is "nothing
    // possible" with volume 0.
    mScan = ScanAnswers();
    if (!CanExecuteAllocationCommands())
        return mScan;
    const TypeFirmIdentification& firm = mSession.GetUserFirm();
    const SBroadcastTradeAllocation* first = nullptr;
    bool agree = true;
    const int end = CountedRowEnd();
    for (int row = 0; row < end; ++row)
    {
        if (!IsCounted(row))
            continue;
        const SBroadcastTradeAllocation* record = RecordOf(row);
        if (record == nullptr)
            continue;
        // Tested before the volume check below, because a row with no volume left to allocate may
        // still be deletable.
        if (!mScan.anyDeletable && record->CanBeDeleted())
            mScan.anyDeletable = true;
        // Rows that cannot be allocated add nothing to the volume and have no say in the
        // agreement. With volumes 5, 0 and 7, the second row is skipped and the sum is 12,
        // provided the other two can be allocated.
        if (record->AllocationVolume.Get() <= 0 || !record->CanBeAllocated(&firm))
            continue;
        mScan.anyAllocatable = true;
        mScan.volume += record->AllocationVolume.Get();
        // The first allocatable row is the yardstick, and each later one is compared with it
        // alone. That is enough: rows that all equal the first also equal each other. After one
        // mismatch the comparison stops, but the volume goes on adding up.
        if (first == nullptr)
            first = record;
        else if (agree &&
                 (!(record->AllocationType == first->AllocationType) || !(record->Verb == first->Verb) ||
                  !(record->AllocationPrice == first->AllocationPrice) ||
                  !(record->AllocationSymbol == first->AllocationSymbol)))
            agree = false;
    }
    // Without any allocatable row "agree" is still true, so it must be combined with
    // anyAllocatable. A single allocatable row agrees with itself.
    mScan.allAgree = mScan.anyAllocatable && agree;
    return mScan;
}

bool TTradeAllocationGridForm::CanAllocateAll()
{
    // The row count is tested before Scan, so an empty grid is answered without a scan.
    return IsValidData() && mKind == ChildTradeAllocation && CountedRowEnd() > 0 && Scan().anyAllocatable;
}

bool TTradeAllocationGridForm::CanDeleteAllAllocation()
{
    return IsValidData() && mKind == ChildTradeAllocation && CountedRowEnd() > 0 && Scan().anyDeletable;
}

bool TTradeAllocationGridForm::CanAllocateAllWithAllocation()
{
    // The second question costs no further pass, since CanAllocateAll has just brought the scan up
    // to date.
    return CanAllocateAll() && Scan().allAgree;
}

// Despite the name, this is the volume still open to allocation: the sum over the counted rows
// that pass the allocatable test in Scan. It is 0 when the commands are not allowed.
int64_t TTradeAllocationGridForm::GetTotalAllocatedVolume()
{
    // The whole sum: the confirmation shows what will be sent, past 2^31 too.
    return Scan().volume;
}

// Deleting, copying and creating rows are refused for every row here. Removing an allocation has
// its own rule, CanDeleteAllocation.
bool TTradeAllocationGridForm::CanDelete(int)
{
    return false;
}
bool TTradeAllocationGridForm::CanCopyRecord(int)
{
    return false;
}
bool TTradeAllocationGridForm::CanCreate()
{
    return false;
}

// Wider than CanAllocate: a super user passes without the read-write right, and the volume is not
// checked.
void TTradeAllocationGridForm::NewAllocationActionUpdate(TAction* action)
{
    bool enabled = IsValidData() && mKind == ChildTradeAllocation &&
                   (IsReadWrite() || mSession.IsSuperUser()) && mSession.AreLiveData();
    if (enabled)
    {
        const SBroadcastTradeAllocation* record = RecordOf(CurrentRow());
        // For a super user no firm is passed to the record's test; anyone else is tested with
        // their own firm.
        enabled = record != nullptr &&
                  record->CanBeAllocated(mSession.IsSuperUser() ? nullptr : &mSession.GetUserFirm());
    }
    action->SetEnabled(enabled);
}

void TTradeAllocationGridForm::DeleteAllocationActionUpdate(TAction* action)
{
    action->SetEnabled(CanDeleteAllocation(CurrentRow()));
}

void TTradeAllocationGridForm::DeleteAllAllocationActionUpdate(TAction* action)
{
    action->SetEnabled(CanDeleteAllAllocation());
}

void TTradeAllocationGridForm::AcceptAllocationActionUpdate(TAction* action)
{
    action->SetEnabled(CanAllocate());
}

// Judges the current row by the record's give-back test in place of its allocation test; the
// volume must again be above zero.
void TTradeAllocationGridForm::GiveBackActionUpdate(TAction* action)
{
    bool enabled = CanExecuteAllocationCommands();
    if (enabled)
    {
        const SBroadcastTradeAllocation* record = RecordOf(CurrentRow());
        enabled = record != nullptr && record->CanBeGivedBack(&mSession.GetUserFirm()) &&
                  record->AllocationVolume.Get() > 0;
    }
    action->SetEnabled(enabled);
}

void TTradeAllocationGridForm::AcceptAllDisplayedActionUpdate(TAction* action)
{
    action->SetEnabled(CanAllocateAll());
}

void TTradeAllocationGridForm::AcceptAllWithQuickIdActionUpdate(TAction* action)
{
    // Needs allocation keys in the session as well. That test comes first and saves the scan when
    // there are none.
    action->SetEnabled(mSession.HasAllocationKeys() && CanAllocateAll());
}

void TTradeAllocationGridForm::ToggleSelectionActionUpdate(TAction* action)
{
    action->SetEnabled(CanExecuteAllocationCommands());
}

void TTradeAllocationGridForm::SummaryActionExecute(TAction*)
{
    // The form works on the same data source as the grid and lives only until the modal call
    // returns.
    TVLXSummaryForm summary(this, mSession, GetDataSource());
    summary.ShowModal();
}

void TTradeAllocationGridForm::SummaryActionUpdate(TAction* action)
{
    action->SetEnabled(mKind == ChildTradeAllocation);
}

void TTradeAllocationGridForm::AcceptAllWithAllocationActionUpdate(TAction* action)
{
    action->SetEnabled(CanAllocateAllWithAllocation());
}

void TTradeAllocationGridForm::UnallocatedTradesActionUpdate(TAction* action)
{
    action->SetEnabled(CanFilter() && mKind == ChildTradeAllocation);
}

// ---- Selection ------------------------------------------------------------------------------

void TTradeAllocationGridForm::ToggleCurrentRow()
{
    InterfaceView* view = GetDataSource();
    const int row = CurrentRow();
    // Also refuses a current row past the counted end, so a grid row without data behind it cannot
    // be marked.
    if (view == nullptr || row < 0 || row >= CountedRowEnd())
        return;
    // A marked row goes back to RecordFetched; a row in any other state becomes RecordSelected.
    view->SetRecordEditState(IsSelected(row) ? RecordFetched : RecordSelected, static_cast<uint64_t>(row),
                             false);
    // Marking a second row changes neither the row count nor the selection flag. Only the new
    // generation tells Scan that its answers are out of date.
    RowsChanged();
    UpdateActiveSelection();
}

void TTradeAllocationGridForm::ToggleSelectionActionExecute(TAction*)
{
    ToggleCurrentRow();
}

// Ctrl with the left button toggles a mark. The coordinates are ignored: the row affected is the
// grid's current one.
void TTradeAllocationGridForm::HandleMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int, int)
{
    if (IsValidData() && IsReadWrite() && (shift & Qt::ControlModifier) && button == Qt::LeftButton)
        ToggleCurrentRow();
}

void TTradeAllocationGridForm::SetAllCaptions(bool selected)
{
    const int i = selected ? 1 : 0;
    AcceptAllDisplayedAction->SetCaption(kAcceptAll[i].caption);
    AcceptAllDisplayedAction->SetHint(kAcceptAll[i].hint);
    AcceptAllWithQuickIdAction->SetCaption(kAcceptAllQuickId[i].caption);
    AcceptAllWithQuickIdAction->SetHint(kAcceptAllQuickId[i].hint);
    AcceptAllWithAllocationAction->SetCaption(kAcceptAllAllocation[i].caption);
    AcceptAllWithAllocationAction->SetHint(kAcceptAllAllocation[i].hint);
    DeleteAllAllocationAction->SetCaption(kDeleteAll[i].caption);
    DeleteAllAllocationAction->SetHint(kDeleteAll[i].hint);
}

// Derives the selection flag from the marks themselves. Unmarking the last marked row therefore
// switches captions and rules back to all displayed rows.
void TTradeAllocationGridForm::UpdateActiveSelection()
{
    bool any = false;
    const int end = CountedRowEnd();
    // Asks IsSelected and not IsCounted, because IsCounted depends on the very flag being worked
    // out. The loop ends at the first marked row.
    for (int row = 0; row < end && !any; ++row)
        any = IsSelected(row);
    SetAllCaptions(any);
    mActiveSelection = any;
    RefreshScreen();
}

// Drops only the flag and the captions. The edit states of the rows stay as they are, so a later
// UpdateActiveSelection turns the selection on again if marked rows remain.
void TTradeAllocationGridForm::ResetActiveSelection()
{
    SetAllCaptions(false);
    mActiveSelection = false;
    RefreshScreen();
}

// ---- Hooks ----------------------------------------------------------------------------------

bool TTradeAllocationGridForm::CanEditBusinessObjectRecord(int)
{
    return mSession.AreLiveData();
}

std::string TTradeAllocationGridForm::GetDetailsText(int row)
{
    const SBroadcastTradeAllocation* record = RecordOf(row);
    if (record == nullptr)
        return std::string();
    // The description is produced from a local copy, because the displayed record is only
    // available as const.
    SBroadcastTradeAllocation copy = *record;
    std::string text;
    MDescFormat format("\n", 50, false);
    format.set_Stream(text);
    copy.GetDescFormat(format, "");
    return text;
}

// Opens the details view and changes no data. A row without a record gives an empty text, and the
// result is true either way.
bool TTradeAllocationGridForm::EditBusinessObjectRecord(int row)
{
    ShowRecordDetails(GetDetailsText(row), "Trade Details");
    return true;
}

void TTradeAllocationGridForm::SetCustomGridColors(int col, int row)
{
    TColor background = BusinessObjectGrid->Color;
    // Grid rows include the title row, so grid row 1 is data row 0. The title row gives -1, finds
    // no record and keeps the grid's own colour.
    if (const SBroadcastTradeAllocation* record = RecordOf(row - 1))
        background =
            mClearingTypes.GetColor(static_cast<EnumClearingType>(record->ClearingType.Get()), background);
    ApplyColumnColors(col, background, BusinessObjectGrid->Canvas().Font.Color);
}

void TTradeAllocationGridForm::UpdateClientData()
{
    // Raised before the base class does its update, so any rule asked during that update scans
    // afresh.
    RowsChanged();
    TVLXGridForm::UpdateClientData();
}

// A different filter can leave the same number of rows with other contents, which the row count
// alone would not show.
void TTradeAllocationGridForm::FilterDataChanged()
{
    RowsChanged();
}

// ---- Unallocated trades ---------------------------------------------------------------------

void TTradeAllocationGridForm::UnallocatedTradesActionExecute(TAction*)
{
    InterfaceView* view = GetDataSource();
    if (view == nullptr)
        return;
    // Builds one filter, looking up the column's current index in the view by its default title.
    auto fixed = [view](const char* column, OperatorId op, StringVector values, std::string value = {})
    {
        ColumnFilter filter;
        filter.ColumnDefaultTitle = column;
        filter.ColumnIndex = view->get_TitleIndex(column);
        filter.Operator = op;
        filter.Value = std::move(value);
        filter.ValueList = std::move(values);
        return filter;
    };
    // The order matters: the line after the table reaches the GiveUpFirm entry by its index 3.
    ColumnFilter fixedFilters[] = {
        fixed("AllocationVolume", OperatorGreater, {}, "0"),
        fixed("ClearingType", OperatorEqual, {ClearingTypeString[2], ClearingTypeString[1]}),
        fixed("ClearingStatus", OperatorEqual,
              {ClearingStatusString[2], ClearingStatusString[1], ClearingStatusString[8],
               ClearingStatusString[0]}),
        fixed("GiveUpFirm", OperatorHaving, {}, mSession.GetUserFirm().c_str()),
        fixed("TradeStatus", OperatorEqual, {TradeStatusString[0]}),
    };
    // Lets rows with no give-up firm pass as well, next to those matching the user's firm.
    fixedFilters[3].AcceptNull = true;
    bool placed[std::size(fixedFilters)] = {};
    std::vector<ColumnFilter>& filters = view->GetFilter().Filters;
    // A filter the user already has on one of the five columns is overwritten in place, and
    // filters on other columns are kept. Running the command again therefore adds no duplicates.
    for (ColumnFilter& filter : filters)
        for (std::size_t i = 0; i < std::size(fixedFilters); ++i)
            if (filter.ColumnDefaultTitle == fixedFilters[i].ColumnDefaultTitle)
            {
                filter = fixedFilters[i];
                placed[i] = true;
                break;
            }
    // Adds the filters that replaced nothing. If the list held ClearingType and one unrelated
    // column, four are added and it ends with six. Adding waits until the loop above is over,
    // because push_back may move the elements that loop refers to.
    for (std::size_t i = 0; i < std::size(fixedFilters); ++i)
        if (!placed[i])
            filters.push_back(fixedFilters[i]);
    // The new filters are part of the window's configuration, so it is marked as changed before
    // they are applied and the grid is redrawn.
    ConfigIsChanged();
    ApplyFilter();
    RefreshScreen();
}
