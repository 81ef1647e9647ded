/*
 * Runs the dialog that divides one trade allocation among accounts. The constructor adds undo and
 * trade detail controls to the base dialog, sets the handlers and loads the existing allocations
 * into GridData, which the grid cells, the enabled states, the quantity check and saving then
 * read. Deleting drops a new row at once but only marks an existing one, and undoing takes the
 * mark off. No command goes out before SaveAndExitActionExecute, which walks the rows and acts on
 * their state.
 */
#include "TAllocationsForm.h"

#include "ActionButton.h"

#include "AllocationCommands.h"
#include "AllocationKey.h"
#include "EntryValidation.h"
#include "MStringUtil.h"
#include "SBroadcastTradeAllocation.h"
#include "ShortCut.h"
#include "TradeAllocationIndexes.h"
#include "TradeAllocationTypes.h"

#include <QCursor>
#include <QGuiApplication>

namespace
{
using TradeAllocationIndex::ClearingTypeGiveUp;
} // namespace

// The trade allocation is held by reference and not copied, so the caller's object must outlive
// the form. The rows are loaded here, while captions and lists wait for OnShow.
TAllocationsForm::TAllocationsForm(QWidget* owner, HWND ownerWindow, WindowSession& session,
                                   BroadcastTradeAllocation& trade)
    : TAllocationDialog(owner, "TAllocationsForm", ownerWindow, session, 619), TradeAllocation(trade)
{
    SetCaption("Trade Allocations Form");
    OriginalVolumeLabel = new TLabel(TradeDetailsPanel, "OriginalVolumeLabel", "Original Volume");
    OriginalVolumeLabel->move(33, 40);
    OriginalVolumeValueLabel = new TLabel(TradeDetailsPanel, "OriginalVolumeValueLabel");
    OriginalVolumeValueLabel->move(115, 40);
    OppositeFirmLabel = new TLabel(TradeDetailsPanel, "OppositeFirmLabel", "Opposite Firm");
    OppositeFirmLabel->move(496, 40);
    OppositeFirmValueLabel = new TLabel(TradeDetailsPanel, "OppositeFirmValueLabel");
    OppositeFirmValueLabel->move(566, 40);
    CaptionedControls.insert(CaptionedControls.end(), {{OriginalVolumeLabel, OriginalVolumeValueLabel},
                                                       {OppositeFirmLabel, OppositeFirmValueLabel}});

    UndoCancelAction = new TAction(ActionList, "UndoCancelAction");
    UndoCancelAction->SetCaption("&Undo");
    UndoCancelAction->SetShortCut(ShortCut('Z', scCtrl));
    UndoCancelAction->SetHint("Undo|Undo cancelation of currently selected allocation");
    UndoCancelButton = ActionButton(this, "UndoCancelButton", UndoCancelAction);
    UndoCancelButton->setGeometry(608, 336, 75, 25);
    PopupMenu->Add(UndoCancelAction, "UndoMenuItem");

    DeleteAllocationAction->OnExecute = [this](TAction*) { DeleteAllocationActionExecute(); };
    UndoCancelAction->OnExecute = [this](TAction*) { UndoCancelActionExecute(); };
    SaveAndExitAction->OnExecute = [this](TAction*) { SaveAndExitActionExecute(); };
    // For anyone but a super user, a new row can be removed, and an existing one while it is
    // unmarked and its clearing type is not give-up. The index is tested first because GridData
    // must not be read when no row is current.
    DeleteAllocationAction->OnUpdate = [this](TAction* action)
    {
        const int index = CurrentIndex();
        bool enabled = index >= 0 && !mSession.IsSuperUser();
        if (enabled)
        {
            const GridEntry& row = GridData[index];
            enabled = row.RowState != GridEntry::Deleted &&
                      (row.IsNew == 1 || row.Allocation.ClearingType.Get() != ClearingTypeGiveUp);
        }
        action->SetEnabled(enabled);
    };
    // Only an existing row that is marked can be undone. A deleted new row has left GridData, so
    // there is nothing to bring back.
    UndoCancelAction->OnUpdate = [this](TAction* action)
    {
        const int index = CurrentIndex();
        action->SetEnabled(index >= 0 && !mSession.IsSuperUser() && GridData[index].IsNew == 0 &&
                           GridData[index].RowState == GridEntry::Deleted);
    };
    // An edit in progress keeps this enabled even with nothing left to allocate: when all 100 of
    // 100 are given out, QtyToAllocate is 0, yet the edited row must still be accepted.
    AcceptAllocationAction->OnUpdate = [this](TAction* action)
    { action->SetEnabled(Editing || (!mSession.IsSuperUser() && QtyToAllocate != 0)); };
    // One row in a state other than Unchanged is enough, so undoing the only mark switches saving
    // off again.
    SaveAndExitAction->OnUpdate = [this](TAction* action)
    {
        bool changed = false;
        for (const GridEntry& row : GridData)
            changed = changed || row.RowState != GridEntry::Unchanged;
        action->SetEnabled(!mSession.IsSuperUser() && changed);
    };
    OnShow = [this]() { FormShow(); };

    // Starts with the full volume; ShowData updates it when the form is shown, after the existing
    // rows are in place.
    QtyToAllocate = TradeAllocation.AllocationVolume.Get();
    FindAllocations();
}

// Appends to GridData without clearing it, so a second call would list the same allocations twice.
// Each history row is narrowed to its BroadcastTradeAllocation part, from which the grid entry is
// built.
void TAllocationsForm::FindAllocations()
{
    std::vector<SBroadcastTradeAllocation> history;
    mSession.FindAllocationHistory(BroadcastTradeAllocation(TradeAllocation), history);
    for (const SBroadcastTradeAllocation& row : history)
        GridData.emplace_back(static_cast<const BroadcastTradeAllocation&>(row));
}

// Qt stacks override cursors, so the wait cursor set first stays until the matching restore at the
// end. A return added in between would leave it on for the whole application.
void TAllocationsForm::FormShow()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ShowTradeDetails();
    FitCaptions();
    ShowData();
    PrepareNewAllocationAction();
    InitAllocationGrid();
    UpdateActions();
    UndoCancelAction->Update();
    QGuiApplication::restoreOverrideCursor();
}

void TAllocationsForm::ShowTradeDetails()
{
    SymbolValueLabel->SetCaption(TradeAllocation.AllocationSymbol.GetString());
    OriginalVolumeValueLabel->SetCaption(std::to_string(TradeAllocation.OriginalVolume.Get()));
    TradeVolumeValueLabel->SetCaption(std::to_string(TradeAllocation.AllocationVolume.Get()));
    TradePriceValueLabel->SetCaption(AllocationPriceText(TradeAllocation.AllocationPrice.Get(), 7, 7));
    VerbValueLabel->SetCaption(TypeVerb::Name(TradeAllocation.Verb.Get()));
    OppositeFirmValueLabel->SetCaption(TradeAllocation.OppositeFirmIdentification.GetString());
    // Resized only after the captions are set, since the size is taken from the text.
    for (TLabel* label : {SymbolValueLabel, OriginalVolumeValueLabel, TradeVolumeValueLabel,
                          TradePriceValueLabel, VerbValueLabel, OppositeFirmValueLabel})
        label->adjustSize();
}

void TAllocationsForm::ShowData()
{
    FillLists(TradeAllocation.ClearingType.Get() == ClearingTypeGiveUp,
              {TradeAllocation.FirmIdentification.GetString()});
    UpdateQtyToAllocate();
}

// Grid row 0 has no entry, so grid row r shows GridData[r - 1]: row 3 reads entry 2. Row 0 and
// rows past the last entry go to the base class.
std::string TAllocationsForm::GetCellValue(int col, int row) const
{
    if (row == 0 || row - 1 >= static_cast<int>(GridData.size()))
        return TAllocationDialog::GetCellValue(col, row);
    const GridEntry& entry = GridData[static_cast<std::size_t>(row - 1)];
    if (col == 0)
    {
        if (entry.RowState == GridEntry::New)
            return Editing && EditedIndex == row - 1 ? "New - Edited" : "New";
        return entry.RowState == GridEntry::Deleted ? "Deleted" : "";
    }
    // A new row keeps its values in NewAllocation, so the columns below, read from Allocation,
    // apply to existing rows alone.
    if (entry.IsNew == 1)
        return TAllocationDialog::GetCellValue(col, row);
    const BroadcastTradeAllocation& allocation = entry.Allocation;
    switch (col)
    {
    case 1:
        return std::to_string(allocation.ClearingType.Get() == ClearingTypeGiveUp
                                  ? allocation.OriginalVolume.Get()
                                  : allocation.AllocationVolume.Get());
    case 2:
        return allocation.ClientAccountNumber.GetString();
    case 3:
        return allocation.GiveUpFirm.GetString();
    case 4:
        return TypePostingAction::Name(allocation.PostingAction.Get());
    case 5:
        return TypeAccountType::Name(allocation.AccountType.Get());
    case 6:
        return TypeHedgeSpecCode::Name(allocation.HedgeSpec.Get());
    default:
        return "";
    }
}

// Empties the entry controls whether it enables or disables them, so no value of the previous
// allocation is carried over. The CMTA field stays disabled even when enable is true, and a super
// user does not get ResetAction.
void TAllocationsForm::EDAllocationControls(bool enable)
{
    CMTAEdit->clear();
    GiveUpToComboBox->setCurrentIndex(-1);
    HedgeSpecCodeComboBox->setCurrentIndex(-1);
    CMTALabel->setEnabled(false);
    CMTAEdit->setEnabled(false);
    for (QWidget* control : std::initializer_list<QWidget*>{GiveUpToLabel, GiveUpToComboBox,
                                                            HedgeSpecCodeLabel, HedgeSpecCodeComboBox})
        control->setEnabled(enable);
    QuickIdListBox->setCurrentRow(-1);
    ClientAccountNumberEdit->clear();
    SubAccountEdit->clear();
    PostingActionComboBox->setCurrentIndex(-1);
    AccountTypeComboBox->setCurrentIndex(-1);
    QuantityEdit->clear();
    for (QWidget* control : std::initializer_list<QWidget*>{
             QuickIdLabel, QuickIdListBox, ClientAccountNumberLabel, ClientAccountNumberEdit, SubAccountLabel,
             SubAccountEdit, PostingActionLabel, PostingActionComboBox, AccountTypeLabel, AccountTypeComboBox,
             QuantityLabel, QuantityEdit})
        control->setEnabled(enable);
    ResetAction->SetEnabled(enable && !mSession.IsSuperUser());
}

void TAllocationsForm::ShowDefaultAllocationData()
{
    if (SelectListBoxItem(QuickIdListBox, TradeAllocation.QuickId.GetString()) < 0)
        SelectListBoxItem(QuickIdListBox, "<none>");
    ClientAccountNumberEdit->SetText(TradeAllocation.ClientAccountNumber.GetString());
    SubAccountEdit->SetText(TrimRightBlanks(TradeAllocation.SubAccount.GetString()));
    if (SelectComboBoxItem(GiveUpToComboBox, TradeAllocation.GiveUpFirm.GetString()) < 0)
        SelectComboBoxItem(GiveUpToComboBox, "<none>");
    SelectCodes(TradeAllocation.HedgeSpec.Get(), TradeAllocation.PostingAction.Get(),
                TradeAllocation.AccountType.Get());
    QuantityEdit->SetText(std::to_string(QtyToAllocate));
}

bool TAllocationsForm::SubAccountRequired() const
{
    if (QuickIdListBox->ItemIndex() < 0)
        return false;
    if (AccountTypeComboBox->currentIndex() < 0 || AccountTypeComboBox->Text() != TypeAccountType::Name(2))
        return false;
    const std::string quickId = SelectedQuickId();
    if (IsNone(quickId))
        return true;
    AllocationKey key;
    return mSession.GetAllocationKey(key, quickId) && key.OverrideAccountType;
}

// ErrorText must be empty on entry: it is not reset here, and text present at the end moves the
// focus to the quantity.
void TAllocationsForm::CheckQuantity(const CommandNewAllocation& command)
{
    const int64_t volume = command.Volume.Get();
    if (volume <= 0)
        ErrorText = "You have to provide a valid allocated quantity.";
    if (Editing)
    {
        // While a row is edited, the rest is counted anew without that row's old volume. With a
        // volume of 100, another new row of 30 and an edited quantity of 80, 100 - 80 - 30 gives
        // -10 and an error; 70 gives 0 and passes.
        int64_t total = TradeAllocation.AllocationVolume.Get() - volume;
        for (std::size_t i = 0; i < GridData.size(); ++i)
            if (GridData[i].IsNew == 1 && static_cast<int32_t>(i) != EditedIndex)
                total -= GridData[i].NewAllocation.Volume.Get();
        if (total < 0)
            ErrorText =
                "The total allocated volumes exceed the trade's allocation volume.\nYou have to adjust the "
                "allocated quantity.";
    }
    else if (volume > QtyToAllocate)
        ErrorText =
            "The allocated volume exceeds the volume that is left to allocate.\nYou have to adjust the "
            "allocated quantity.";
    if (!ErrorText.empty())
        SetControlFocus(QuantityEdit);
}

// Adds what is taken from the trade allocation instead of the entry fields; the base key ties the
// new allocation to the one it comes from.
void TAllocationsForm::CompleteCommand(CommandNewAllocation& command) const
{
    command.PreviousAllocationBaseKey = TradeAllocation.BaseKey;
    command.ClassModel = TradeAllocation.ClassModel;
}

// A new row exists only in this dialog and can be erased. An existing one must stay in GridData,
// because undo needs the row and saving makes its cancel command from it.
void TAllocationsForm::DeleteAllocationActionExecute()
{
    const int index = CurrentIndex();
    if (index < 0)
        return;
    if (GridData[index].IsNew == 1)
    {
        GridData.erase(GridData.begin() + index);
        // Erasing moves later rows up by one, so the edited row's index must follow: with row 1
        // erased, an edited row 3 becomes row 2.
        if (Editing && EditedIndex >= index + 1)
            --EditedIndex;
    }
    else
        GridData[index].RowState = GridEntry::Deleted;
    InitAllocationGrid();
    UpdateQtyToAllocate();
    PrepareNewAllocationAction();
}

// Relies on the action being enabled only for a marked existing row and does not check the state
// itself. A new row set to Unchanged would be passed over on saving.
void TAllocationsForm::UndoCancelActionExecute()
{
    const int index = CurrentIndex();
    if (index < 0)
        return;
    GridData[index].RowState = GridEntry::Unchanged;
    InitAllocationGrid();
    UpdateQtyToAllocate();
}

void TAllocationsForm::SaveAndExitActionExecute()
{
    // An edit still open has to reach GridData before the rows are walked. If it is refused,
    // nothing is sent and CanClose keeps its value.
    if (!ApplyPendingEdit())
        return;
    CanClose = true;
    // No box between the commands: the refusals are shown together once all is sent.
    WindowSession::CommandBatch batch(mSession);
    // Rows in state Unchanged match neither branch and cause no command.
    for (GridEntry& row : GridData)
    {
        if (row.RowState == GridEntry::New)
            AllocationCommands::Send(
                mSession, OwnerWindow, row.NewAllocation,
                AllocationCommands::Description(TradeAllocation, row.NewAllocation.Volume.Get()));
        else if (row.RowState == GridEntry::Deleted)
        {
            CommandCancelAllocation command =
                AllocationCommands::MakeCancelAllocation(mSession, row.Allocation);
            AllocationCommands::Send(
                mSession, OwnerWindow, command,
                AllocationCommands::Description(TradeAllocation, row.Allocation.AllocationVolume.Get()));
        }
    }
    batch.Finish(OwnerWindow);
}
