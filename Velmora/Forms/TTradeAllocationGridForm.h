#pragma once

#include "SBroadcastTradeAllocation.h"
#include "TInterfaceView.h"
#include "TVLXGridForm.h"

#include <cstdint>
#include <string>

// The data window of the trade allocations (window kind 0): the allocation commands with their
// rights and rules, the selection of rows that narrows the "all" commands, row colours by
// clearing type, the details view of a row and the one-click filter on unallocated trades.
class TTradeAllocationGridForm : public TVLXGridForm
{
    Q_OBJECT
public:
    TTradeAllocationGridForm(QWidget* owner, InterfaceView* dataSource, VLXEventManager& session,
                             TitleManager* titleManager, ClearingTypeManager& clearingTypes,
                             BaseGridConfig* config, ChildType kind);

    // The description text of the trade of a displayed row, as its details view shows it
    // (before the lines are sorted).
    std::string GetDetailsText(int row);

    bool EditBusinessObjectRecord(int row) override;
    bool CanEditBusinessObjectRecord(int row) override;
    void SetCustomGridColors(int col, int row) override;
    void UpdateClientData() override;
    void HandleMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void FilterDataChanged() override;
    bool CanDelete(int row) override;
    bool CanCopyRecord(int row) override;
    bool CanCreate() override;

    // Rules.
    bool CanAllocate(int row);
    bool CanAllocate();
    bool CanDeleteAllocation(int row);
    bool CanExecuteAllocationCommands();
    bool CanAllocateAll();
    bool CanDeleteAllAllocation();
    // Whether the allocatable counted rows agree in allocation type, verb, price and symbol.
    bool CanAllocateAllWithAllocation();
    int64_t GetTotalAllocatedVolume();
    bool HasActiveSelection() const { return mActiveSelection; }

    // Selection of rows.
    void UpdateActiveSelection();
    void ResetActiveSelection();

    // Handlers of the window's actions. The command and dialog actions get their execute
    // handlers with the allocation commands and dialogs.
    void NewAllocationActionUpdate(TAction* action);
    void DeleteAllocationActionUpdate(TAction* action);
    void DeleteAllAllocationActionUpdate(TAction* action);
    void AcceptAllocationActionUpdate(TAction* action);
    void GiveBackActionUpdate(TAction* action);
    void AcceptAllDisplayedActionUpdate(TAction* action);
    void AcceptAllWithQuickIdActionUpdate(TAction* action);
    void ToggleSelectionActionExecute(TAction*);
    void ToggleSelectionActionUpdate(TAction* action);
    void SummaryActionExecute(TAction*);
    void SummaryActionUpdate(TAction* action);
    void AcceptAllWithAllocationActionUpdate(TAction* action);
    void UnallocatedTradesActionExecute(TAction*);
    void UnallocatedTradesActionUpdate(TAction* action);
    // Execute handlers of the allocation commands and dialogs.
    void NewAllocationActionExecute(TAction*);
    void DeleteAllocationActionExecute(TAction*);
    void DeleteAllAllocationActionExecute(TAction*);
    void AcceptAllocationActionExecute(TAction*);
    void GiveBackActionExecute(TAction*);
    void AcceptAllDisplayedActionExecute(TAction*);
    void AcceptAllWithQuickIdActionExecute(TAction*);
    void AcceptAllWithAllocationActionExecute(TAction*);

    TAction* NewAllocationAction;
    TAction* DeleteAllocationAction;
    TAction* DeleteAllAllocationAction;
    TAction* AcceptAllocationAction;
    TAction* GiveBackAction;
    TAction* AcceptAllDisplayedAction;
    TAction* AcceptAllWithQuickIdAction;
    TAction* ToggleSelectionAction;
    TAction* SummaryAction;
    TAction* AcceptAllWithAllocationAction;
    TAction* UnallocatedTradesAction;
    TMenuItem* AllocationsMenuItem;
    TMenuItem* UnallocatedMenuItem;
    TMenuItem* SummaryMenuItem;

private:
    friend class TradeAllocationWindowRows;
    // Gives the allocation actions their execute handlers.
    void WireAllocationCommands();
    using TradeView = TInterfaceViewBase<SBroadcastTradeAllocation>;
    TradeView* Trades() const;
    const SBroadcastTradeAllocation* RecordOf(int row) const;
    bool IsSelected(int row) const;
    // The rows the "all" commands count: every data row of the grid, or only the selected ones
    // while a selection is active.
    int CountedRowEnd() const;
    bool IsCounted(int row) const;
    bool IsReadWrite() const;
    int CurrentRow() const { return BusinessObjectGrid->Row() - 1; }
    void SetPopupMenuItems();
    void ToggleCurrentRow();
    void SetAllCaptions(bool selected);
    // The answers of the rules that scan rows, kept until rows, filters or selection change.
    struct ScanAnswers
    {
        bool anyAllocatable = false;
        bool anyDeletable = false;
        bool allAgree = false;
        int64_t volume = 0;
    };
    const ScanAnswers& Scan();
    void RowsChanged() { ++mRowsGeneration; }

    uint64_t mRowsGeneration = 0;
    uint64_t mScannedGeneration = ~0ULL;
    uint64_t mScannedRows = 0;
    bool mScannedSelection = false;
    ScanAnswers mScan;
};
