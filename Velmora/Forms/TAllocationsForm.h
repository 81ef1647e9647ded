#pragma once

#include "TAllocationDialog.h"

#include "BroadcastTradeAllocation.h"

// The allocation dialog of one trade allocation: its existing allocations (marked for
// cancellation or not) and the new ones entered here; saving sends every new row as a new
// allocation and every marked row as a cancellation.
class TAllocationsForm : public TAllocationDialog
{
public:
    TAllocationsForm(QWidget* owner, HWND ownerWindow, WindowSession& session,
                     BroadcastTradeAllocation& trade);

    TLabel* OriginalVolumeLabel;
    TLabel* OriginalVolumeValueLabel;
    TLabel* OppositeFirmLabel;
    TLabel* OppositeFirmValueLabel;
    TButton* UndoCancelButton;
    TAction* UndoCancelAction;

    BroadcastTradeAllocation& TradeAllocation;

    std::string GetCellValue(int col, int row) const override;

private:
    void FindAllocations();
    void FormShow();
    void ShowTradeDetails();
    void ShowData();
    void DeleteAllocationActionExecute();
    void UndoCancelActionExecute();
    void SaveAndExitActionExecute();

    int64_t TotalVolume() const override { return TradeAllocation.AllocationVolume.Get(); }
    void EDAllocationControls(bool enable) override;
    void ShowDefaultAllocationData() override;
    bool SubAccountRequired() const override;
    void CheckQuantity(const CommandNewAllocation& command) override;
    void CompleteCommand(CommandNewAllocation& command) const override;
};
