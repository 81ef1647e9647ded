// The execute handlers of the trade-allocation window's allocation actions: the commands run
// over the window's rows, the dialogs open modally through the prompt interface.

#include "TAllocationsForm.h"
#include "TListSingleSelectionForm.h"
#include "TMultipleAllocationsForm.h"
#include "TTradeAllocationGridForm.h"
#include "TradeAllocationCommands.h"
#include "VLXEventManager.h"

#include "Prompt.h"

// The window's rows as the allocation commands see them.
class TradeAllocationWindowRows : public TradeAllocationRows
{
public:
    explicit TradeAllocationWindowRows(TTradeAllocationGridForm& form) : mForm(form) {}

    HWND WindowHandle() const override { return mForm.Handle(); }
    int32_t DisplayedRowCount() const override { return mForm.CountedRowEnd(); }
    // The record is dereferenced without a test, so a caller may pass only a row that has one: a
    // row for which RecordOf gives null must not get here. CurrentRow below keeps to this by
    // answering -1 for such a row.
    const SBroadcastTradeAllocation& DisplayedRow(int32_t row) const override { return *mForm.RecordOf(row); }
    bool IsRowSelected(int32_t row) const override { return mForm.IsSelected(row); }
    bool CanAllocate(int32_t row) const override { return mForm.CanAllocate(row); }
    bool CanDeleteAllocation(int32_t row) const override { return mForm.CanDeleteAllocation(row); }
    // Looks the trade up in the session by its key and not by a row number, so the answer doesn't
    // depend on where the trade stands in the window.
    const SBroadcastTradeAllocation* CurrentTrade(const BaseKey& key) const override
    {
        return mForm.mSession.FindTradeAllocation(key);
    }
    // Takes a trade and not a row, so the rule can be put to a record from CurrentTrade as well as
    // to a displayed one. Allocate and GiveBack also need a volume above zero: a trade that
    // CanBeAllocated but has volume 0 gives false. Delete has no volume condition.
    bool StillAllows(const SBroadcastTradeAllocation& trade, Command command) const override
    {
        const TypeFirmIdentification& firm = mForm.mSession.GetUserFirm();
        switch (command)
        {
        case Command::Allocate:
            return trade.CanBeAllocated(&firm) && trade.AllocationVolume.Get() > 0;
        case Command::GiveBack:
            return trade.CanBeGivedBack(&firm) && trade.AllocationVolume.Get() > 0;
        case Command::Delete:
            return trade.CanBeDeleted();
        }
        // Reached only by a command value that has no case above; such a command is refused.
        return false;
    }
    int32_t CurrentRow() const override
    {
        const int row = mForm.CurrentRow();
        // A current row without a record becomes -1, so one test for a negative row covers both
        // cases.
        return mForm.RecordOf(row) != nullptr ? row : -1;
    }
    bool IsActiveSelection() const override { return mForm.HasActiveSelection(); }
    void ResetActiveSelection() override { mForm.ResetActiveSelection(); }
    int64_t GetTotalAllocatedVolume() const override { return mForm.GetTotalAllocatedVolume(); }
    // A dialog closed in any way but OK gives nullopt, which keeps a cancelled choice apart from
    // whatever text the dialog returns as its selection.
    std::optional<std::string> ChooseQuickId(const std::vector<std::string>& quickIds,
                                             const std::string& caption) override
    {
        // The dialog gets a copy of its own, so the caller's list stays as it was.
        std::vector<std::string> entries = quickIds;
        TListSingleSelectionForm dialog(nullptr, entries, "");
        dialog.SetCaption(caption);
        if (Prompt::ShowModal(dialog) != IDOK)
            return std::nullopt;
        return dialog.GetSelection();
    }

private:
    // Not owned. Each handler below builds the adapter on its stack for one command, so the window
    // outlives it as long as the command doesn't destroy the window.
    TTradeAllocationGridForm& mForm;
};

// The actions must already exist, as each one is dereferenced here. The handlers capture the bare
// window pointer, so no action may fire after the window is gone.
void TTradeAllocationGridForm::WireAllocationCommands()
{
    NewAllocationAction->OnExecute = [this](TAction* a) { NewAllocationActionExecute(a); };
    DeleteAllocationAction->OnExecute = [this](TAction* a) { DeleteAllocationActionExecute(a); };
    DeleteAllAllocationAction->OnExecute = [this](TAction* a) { DeleteAllAllocationActionExecute(a); };
    AcceptAllocationAction->OnExecute = [this](TAction* a) { AcceptAllocationActionExecute(a); };
    GiveBackAction->OnExecute = [this](TAction* a) { GiveBackActionExecute(a); };
    AcceptAllDisplayedAction->OnExecute = [this](TAction* a) { AcceptAllDisplayedActionExecute(a); };
    AcceptAllWithQuickIdAction->OnExecute = [this](TAction* a) { AcceptAllWithQuickIdActionExecute(a); };
    AcceptAllWithAllocationAction->OnExecute = [this](TAction* a)
    { AcceptAllWithAllocationActionExecute(a); };
}

void TTradeAllocationGridForm::NewAllocationActionExecute(TAction*)
{
    const SBroadcastTradeAllocation* record = RecordOf(CurrentRow());
    if (record == nullptr)
        return;
    // The dialog works on a copy: messages are still handled while it is open, and a feed arriving
    // then can change the window's rows under the record pointer.
    BroadcastTradeAllocation trade(*record);
    TAllocationsForm dialog(nullptr, Handle(), mSession, trade);
    // The result isn't used: unlike the multiple allocation below, a single one leaves the
    // selection and the screen as they are.
    Prompt::ShowModal(dialog);
}

void TTradeAllocationGridForm::DeleteAllocationActionExecute(TAction*)
{
    // The rows are a named local because the commands object works through them; that object is a
    // temporary which ends with its statement, before the rows do. The other handlers follow the
    // same pattern.
    TradeAllocationWindowRows rows(*this);
    TradeAllocationCommands(rows, mSession).DeleteAllocationActionExecute();
}

void TTradeAllocationGridForm::DeleteAllAllocationActionExecute(TAction*)
{
    TradeAllocationWindowRows rows(*this);
    TradeAllocationCommands(rows, mSession).DeleteAllAllocation();
}

void TTradeAllocationGridForm::AcceptAllocationActionExecute(TAction*)
{
    TradeAllocationWindowRows rows(*this);
    TradeAllocationCommands(rows, mSession).AcceptAllocation();
}

void TTradeAllocationGridForm::GiveBackActionExecute(TAction*)
{
    TradeAllocationWindowRows rows(*this);
    TradeAllocationCommands(rows, mSession).AcceptGiveBack();
}

void TTradeAllocationGridForm::AcceptAllDisplayedActionExecute(TAction*)
{
    TradeAllocationWindowRows rows(*this);
    TradeAllocationCommands(rows, mSession).AcceptAllAllocation();
}

void TTradeAllocationGridForm::AcceptAllWithQuickIdActionExecute(TAction*)
{
    TradeAllocationWindowRows rows(*this);
    TradeAllocationCommands(rows, mSession).AcceptAllAllocationWithQuickId();
}

// Gathers copies of the counted rows that can be allocated, sets aside those with a command still
// unanswered, and hands the rest to one dialog. The user is asked beforehand only if something was
// set aside; otherwise the dialog opens at once.
void TTradeAllocationGridForm::AcceptAllWithAllocationActionExecute(TAction*)
{
    std::vector<SBroadcastTradeAllocation> selected;
    std::size_t leftOut = 0;
    int64_t leftOutVolume = 0;
    const int end = CountedRowEnd();
    // IsCounted and CanAllocate are tested before the record is dereferenced, so the loop body
    // relies on each row that passes them having a record.
    for (int row = 0; row < end; ++row)
        if (IsCounted(row) && CanAllocate(row)) // the rows the action's rule counts
        {
            const SBroadcastTradeAllocation& trade = *RecordOf(row);
            // A trade whose earlier command awaits its answer is left out, and the user told.
            if (mSession.AwaitingAnswer(trade.BaseKey) != 0)
            {
                ++leftOut;
                leftOutVolume += trade.AllocationVolume.Get();
            }
            else
                selected.push_back(trade);
        }
    if (leftOut > 0)
    {
        // The total still includes the trades set aside, so their volume is taken off. With a
        // total of 500 and two trades of 70 and 50 waiting for answers, the caption says 380, the
        // volume the dialog would work on.
        const std::string caption =
            "Multiple Allocation - Total Volume " + std::to_string(GetTotalAllocatedVolume() - leftOutVolume);
        const std::string intro = std::string("You are about to allocate all currently ") +
                                  (mActiveSelection ? "selected" : "displayed") + " trades.\n" +
                                  TradeAllocationCommands::LeftOutText(leftOut, "trades");
        // With each eligible trade set aside there is nothing to confirm, so the user is only
        // informed and the selection stays.
        if (selected.empty())
        {
            Prompt::MessageBox(intro + "\nNo trade is left to allocate.", caption, MB_OK | MB_ICONINFORMATION,
                               Handle());
            return;
        }
        if (Prompt::MessageBox(intro + "\nPress OK button to allocate the others.", caption,
                               MB_OKCANCEL | MB_ICONQUESTION, Handle()) != IDOK)
            return;
    }
    // The list is moved into the dialog's constructor and must not be read after this line.
    TMultipleAllocationsForm dialog(nullptr, Handle(), mSession, std::move(selected));
    if (Prompt::ShowModal(dialog) != IDOK)
        return;
    // Reached only after OK, so a cancelled dialog keeps the selection for another try. The
    // session's selection and the window's own are cleared before the refresh, which then draws
    // the rows without them.
    mSession.RemoveSelection();
    if (mActiveSelection)
        ResetActiveSelection();
    RefreshScreen();
}
