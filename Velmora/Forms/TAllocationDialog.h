#pragma once

#include "Actions.h"
#include "DrawGrid.h"
#include "Form.h"
#include "GridEntry.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "WindowSession.h"

#include <cstdint>
#include <string>
#include <vector>

// What the allocation dialog of one trade and the multiple-allocation dialog share: the trade
// details, the grid of rows, "Left to Allocate", the entry area with its lists, quick ids, edit,
// reset and accept, and the close query. The two dialogs add their own details, defaults,
// checks and saving.
class TAllocationDialog : public TForm
{
public:
    TPanel* TradeDetailsPanel;
    TLabel* TradeDetailsLabel;
    TLabel* SymbolLabel;
    TLabel* SymbolValueLabel;
    TLabel* TradeVolumeLabel;
    TLabel* TradeVolumeValueLabel;
    TLabel* TradePriceLabel;
    TLabel* TradePriceValueLabel;
    TLabel* VerbLabel;
    TLabel* VerbValueLabel;
    TDrawGrid* AllocationGrid;
    TButton* EditAllocationButton;
    TButton* DeleteAllocationButton;
    TLabel* QuantityLeftLabel;
    TLabel* LeftValueLabel;
    TBevel* Bevel1;
    TLabel* QuickIdLabel;
    TListBox* QuickIdListBox;
    TLabel* ClientAccountNumberLabel;
    TEdit* ClientAccountNumberEdit;
    TLabel* SubAccountLabel;
    TEdit* SubAccountEdit;
    TLabel* CMTALabel;
    TEdit* CMTAEdit;
    TLabel* GiveUpToLabel;
    TComboBox* GiveUpToComboBox;
    TLabel* QuantityLabel;
    TEdit* QuantityEdit;
    TLabel* PostingActionLabel;
    TComboBox* PostingActionComboBox;
    TLabel* AccountTypeLabel;
    TComboBox* AccountTypeComboBox;
    TLabel* HedgeSpecCodeLabel;
    TComboBox* HedgeSpecCodeComboBox;
    TButton* AcceptButton;
    TButton* ResetButton;
    TButton* SaveButton;
    TButton* CancelButton;
    TActionList* ActionList;
    TAction* EditAllocationAction;
    TAction* DeleteAllocationAction;
    TAction* AcceptAllocationAction;
    TAction* SaveAndExitAction;
    TAction* ResetAction;
    TPopupMenu* PopupMenu;

    std::vector<GridEntry> GridData;
    // Shown as "Left to Allocate"; 64 bits, so a total of many trades never saturates.
    int64_t QtyToAllocate = 0;
    std::string ErrorText;
    bool CanClose = true;
    bool Editing = false;
    HWND OwnerWindow;
    int32_t ColumnCount = 7;
    int32_t EmptyRowCount = 2;
    int32_t EditedIndex = 0;

    // The cell text of the grid (row 0 the titles).
    virtual std::string GetCellValue(int col, int row) const;
    // Runs every action's update handler, as the idle loop does.
    void UpdateActions();
    bool ValidateNewAllocation();

protected:
    TAllocationDialog(QWidget* owner, const std::string& className, HWND ownerWindow, WindowSession& session,
                      int clientHeight);

    // The current element of GridData under the grid's current row, -1 when none.
    int CurrentIndex() const;
    void InitAllocationGrid();
    void UpdateQtyToAllocate();
    void FillLists(bool giveUpRows, const std::vector<std::string>& giveUpFirms);
    void PrepareNewAllocationAction();
    void EnableAllocationControls() { EDAllocationControls(true); }
    void DisableAllocationControls() { EDAllocationControls(false); }
    void SelectCodes(int hedge, int posting, int account);
    void QuickIdListBoxClick();
    void EditAllocationActionExecute();
    void ResetActionExecute();
    void AcceptAllocationActionExecute();
    // The apply question of a pending edit: false when the user chose to apply and it failed.
    bool ApplyPendingEdit();
    void Warn(const std::string& text, QWidget* focus);
    // The advice for a quick id whose key's give-up firm is not among the stored firms.
    std::string UnsendableGiveUpAdvice(const std::string& quickId, const AllocationKey& key) const;
    // The question for a quick id whose key gives up to a stored firm that Give-Up To does not
    // list, or to any firm (the wildcard), so that "<none>" is shown and no give-up would go;
    // empty when that is not the case.
    std::string GiveUpNotSentQuestion(const std::string& quickId) const;
    std::string SelectedQuickId() const;
    // Moves each control of a caption right of its caption where the caption's text reaches it
    // (texts wider than the designed font's); an entry keeps its right edge, a value its width.
    void FitCaptions();
    std::vector<std::pair<TLabel*, QWidget*>> CaptionedControls;
    bool IsNone(const std::string& text) const { return text == "<none>"; }

    virtual int64_t TotalVolume() const = 0;
    virtual void EDAllocationControls(bool enable) = 0;
    virtual void ShowDefaultAllocationData() = 0;
    virtual bool SubAccountRequired() const = 0;
    // The quantity's checks after the field was read; sets ErrorText.
    virtual void CheckQuantity(const CommandNewAllocation& command) = 0;
    // The trade's own fields of a new allocation.
    virtual void CompleteCommand(CommandNewAllocation& command) const = 0;

    WindowSession& mSession;
};

// A fixed decimal of 10^-decimals units as text (sign, integer part, point, the digits).
std::string AllocationPriceText(int64_t value, int decimals, int shown);
