#pragma once

#include "TAllocationDialog.h"

#include "SBroadcastTradeAllocation.h"

// The dialog allocating several selected trades at once: rows entered here are spread over the
// trades in their order when saved.
class TMultipleAllocationsForm : public TAllocationDialog
{
public:
    TMultipleAllocationsForm(QWidget* owner, HWND ownerWindow, WindowSession& session,
                             std::vector<SBroadcastTradeAllocation> selectedTrades);

    std::vector<SBroadcastTradeAllocation> SelectedTrades;

private:
    void FormShow();
    void ShowTradeDetails();
    void ShowData();
    void DeleteAllocationActionExecute();
    void SaveAndExitActionExecute();

    int64_t TotalVolume() const override { return AllocationVolumes::TotalVolume(SelectedTrades); }
    void EDAllocationControls(bool enable) override;
    void ShowDefaultAllocationData() override;
    bool SubAccountRequired() const override;
    void CheckQuantity(const CommandNewAllocation& command) override;
    void CompleteCommand(CommandNewAllocation&) const override {}
};
