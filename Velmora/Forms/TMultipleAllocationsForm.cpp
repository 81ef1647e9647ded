/*
 * Runs the dialog that allocates a group of selected trades as one total. FormShow fills the
 * captions from the trades, then the entry lists, then the grid. The user builds rows in GridData,
 * while QtyToAllocate holds what is left and bounds the quantity of a new or edited row. Action
 * update handlers derive the enabled states from the grid and the Accept button. Saving first
 * applies a pending edit, then passes the rows and the trades to MultipleAllocationSend.
 */
#include "TMultipleAllocationsForm.h"

#include "AllocationKey.h"
#include "EntryValidation.h"
#include "MultipleAllocationSend.h"
#include "TradeAllocationIndexes.h"
#include "TradeAllocationTypes.h"

#include <QGuiApplication>

#include <algorithm>
#include <exception>

namespace
{
using TradeAllocationIndex::ClearingTypeGiveUp;
// The largest quantity the Quantity field takes (the command's volume type).
constexpr int64_t kLargestQuantity = 2147483647;
} // namespace

// The trades are moved into SelectedTrades, which the captions, TotalVolume and the final send
// read. The handlers set here capture this, and the display work waits for OnShow.
TMultipleAllocationsForm::TMultipleAllocationsForm(QWidget* owner, HWND ownerWindow, WindowSession& session,
                                                   std::vector<SBroadcastTradeAllocation> selectedTrades)
    : TAllocationDialog(owner, "TMultipleAllocationsForm", ownerWindow, session, 608),
      SelectedTrades(std::move(selectedTrades))
{
    SetCaption("Selected Trades Allocation Form");
    DeleteAllocationAction->OnExecute = [this](TAction*) { DeleteAllocationActionExecute(); };
    SaveAndExitAction->OnExecute = [this](TAction*) { SaveAndExitActionExecute(); };
    DeleteAllocationAction->OnUpdate = [this](TAction* action)
    {
        const int index = CurrentIndex();
        // The index test comes first, so GridData is not read at -1 when no row is current. Only
        // rows still marked New can be deleted or edited.
        action->SetEnabled(index >= 0 && GridData[index].RowState == GridEntry::New);
    };
    // Edit shares the rule of Delete, so this assignment has to stay below the one that sets it.
    EditAllocationAction->OnUpdate = DeleteAllocationAction->OnUpdate;
    SaveAndExitAction->OnUpdate = [this](TAction* action) { action->SetEnabled(!GridData.empty()); };
    // The button's enabled state decides, and EDAllocationControls switches that button, so the
    // action follows it at each update.
    AcceptAllocationAction->OnUpdate = [this](TAction* action)
    { action->SetEnabled(AcceptButton->isEnabled()); };
    OnShow = [this]() { FormShow(); };
}

void TMultipleAllocationsForm::FormShow()
{
    // Qt stacks override cursors, so this call is paired with the restore at the end of the
    // method.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ShowTradeDetails();
    FitCaptions();
    ShowData();
    PrepareNewAllocationAction();
    InitAllocationGrid();
    UpdateActions();
    QGuiApplication::restoreOverrideCursor();
}

void TMultipleAllocationsForm::ShowTradeDetails()
{
    // With no trades there is no front() to read, so fixed captions stand in.
    if (SelectedTrades.empty())
    {
        SymbolValueLabel->SetCaption("");
        TradeVolumeValueLabel->SetCaption("0");
        TradePriceValueLabel->SetCaption("0.00");
        VerbValueLabel->SetCaption("Buy");
    }
    else
    {
        // Symbol, price and verb come from the first trade alone, while the volume is the sum over
        // the selection.
        const SBroadcastTradeAllocation& first = SelectedTrades.front();
        SymbolValueLabel->SetCaption(first.AllocationSymbol.GetString());
        TradeVolumeValueLabel->SetCaption(std::to_string(AllocationVolumes::TotalVolume(SelectedTrades)));
        TradePriceValueLabel->SetCaption(AllocationPriceText(first.AllocationPrice.Get(), 7, 2));
        VerbValueLabel->SetCaption(TypeVerb::Name(first.Verb.Get()));
    }
    for (TLabel* label : {SymbolValueLabel, TradeVolumeValueLabel, TradePriceValueLabel, VerbValueLabel})
        label->adjustSize();
}

void TMultipleAllocationsForm::ShowData()
{
    std::vector<std::string> firms;
    for (const SBroadcastTradeAllocation& trade : SelectedTrades)
        firms.emplace_back(trade.FirmIdentification.GetString());
    // The first trade decides whether the lists are filled for a give-up. The empty test before
    // front() keeps the expression valid without trades.
    FillLists(!SelectedTrades.empty() && SelectedTrades.front().ClearingType.Get() == ClearingTypeGiveUp,
              firms);
    UpdateQtyToAllocate();
}

// Empties the entry fields whichever way they are switched, so values to be shown have to be set
// after this call. The CMTA label and field end up disabled even when enable is true.
void TMultipleAllocationsForm::EDAllocationControls(bool enable)
{
    CMTAEdit->clear();
    CMTALabel->setEnabled(false);
    CMTAEdit->setEnabled(false);
    QuickIdListBox->setCurrentRow(-1);
    for (TComboBox* combo :
         {GiveUpToComboBox, PostingActionComboBox, AccountTypeComboBox, HedgeSpecCodeComboBox})
        combo->setCurrentIndex(-1);
    ClientAccountNumberEdit->clear();
    SubAccountEdit->clear();
    QuantityEdit->clear();
    for (QWidget* control : std::initializer_list<QWidget*>{
             QuickIdLabel, QuickIdListBox, ClientAccountNumberLabel, ClientAccountNumberEdit, SubAccountLabel,
             SubAccountEdit, GiveUpToLabel, GiveUpToComboBox, PostingActionLabel, PostingActionComboBox,
             AccountTypeLabel, AccountTypeComboBox, HedgeSpecCodeLabel, HedgeSpecCodeComboBox, QuantityLabel,
             QuantityEdit, AcceptButton, ResetButton})
        control->setEnabled(enable);
    AcceptAllocationAction->SetEnabled(enable);
    ResetAction->SetEnabled(enable);
}

void TMultipleAllocationsForm::ShowDefaultAllocationData()
{
    SelectListBoxItem(QuickIdListBox, "<none>");
    SelectComboBoxItem(GiveUpToComboBox, "<none>");
    ClientAccountNumberEdit->clear();
    SubAccountEdit->clear();
    SelectCodes(0, 0, 0);
    // What is left may pass the largest quantity one allocation takes: the field offers what
    // Accept takes, and the rest stays left to allocate.
    const int64_t largest = kLargestQuantity;
    // With 3000000000 left the field offers 2147483647, and 852516353 remain for further rows.
    QuantityEdit->SetText(std::to_string(std::min<int64_t>(QtyToAllocate, largest)));
}

// True only when a real quick id is selected, the account type shown is the one named by code 2,
// and the key found for that id has OverrideAccountType set. A failed key lookup gives false.
bool TMultipleAllocationsForm::SubAccountRequired() const
{
    const std::string quickId = SelectedQuickId();
    if (quickId.empty() || IsNone(quickId))
        return false;
    if (AccountTypeComboBox->currentIndex() < 0 || AccountTypeComboBox->Text() != TypeAccountType::Name(2))
        return false;
    AllocationKey key;
    return mSession.GetAllocationKey(key, quickId) && key.OverrideAccountType;
}

void TMultipleAllocationsForm::CheckQuantity(const CommandNewAllocation& command)
{
    if (!ErrorText.empty())
        return; // the field check has its message and the focus
    const int64_t volume = command.Volume.Get();
    if (volume <= 0)
    {
        ErrorText = "You have to provide a valid allocated quantity.";
        return;
    }
    int64_t left = QtyToAllocate;
    // The edited row's old volume is available again to its replacement. With 60 left and a row of
    // 40 being edited, up to 100 is accepted.
    if (Editing)
        left += GridData[static_cast<std::size_t>(EditedIndex)].NewAllocation.Volume.Get();
    if (volume > left)
    {
        ErrorText =
            "The allocated volume exceeds the volume that is left to allocate.\nYou have to adjust the "
            "allocated quantity.";
        SetControlFocus(QuantityEdit);
    }
}

void TMultipleAllocationsForm::DeleteAllocationActionExecute()
{
    const int index = CurrentIndex();
    if (index < 0)
        return;
    GridData.erase(GridData.begin() + index);
    InitAllocationGrid();
    // The remainder is recomputed once the row is gone and before a new entry is prepared, because
    // the default quantity is taken from QtyToAllocate.
    UpdateQtyToAllocate();
    PrepareNewAllocationAction();
}

void TMultipleAllocationsForm::SaveAndExitActionExecute()
{
    // An edit that cannot be applied stops here, with nothing sent and CanClose untouched.
    if (!ApplyPendingEdit())
        return;
    // Set before sending, so an exception from SendRows does not keep the dialog open.
    CanClose = true;
    try
    {
        MultipleAllocationSend::SendRows(mSession, OwnerWindow, SelectedTrades, GridData);
    }
    catch (const std::exception&)
    {
        // What was sent stays sent; the rest is not sent and the dialog closes.
        mSession.GetLogger().LogError("Exception raised by SaveAndExitActionExecute");
    }
}
