#include "TradeAllocationCommands.h"

#include "CommandRules.h"
#include "MError.h"
#include "MSourcePath.h"
#include "Prompt.h"

bool TradeAllocationCommands::Confirm(const std::string& text, const std::string& caption) const
{
    return Prompt::MessageBox(text, caption, MB_OKCANCEL | MB_ICONQUESTION, mRows.WindowHandle()) == IDOK;
}

const char* TradeAllocationCommands::SelectedOrDisplayed() const
{
    return mRows.IsActiveSelection() ? "selected" : "displayed";
}

void TradeAllocationCommands::AcceptAllocation()
{
    const int32_t row = mRows.CurrentRow();
    if (row < 0 || row >= mRows.DisplayedRowCount())
        return;
    if (!AllocationCommands::GiveUpRefusal(mSession, mRows.DisplayedRow(row), false, AllocationKey())
             .empty() ||
        Confirm("You are about to allocate currently selected trade.\nPress OK button to proceed with the "
                "allocation.",
                AllocationCommands::Description(mRows.DisplayedRow(row))))
        DefaultAllocation(row, false, AllocationKey());
}

void TradeAllocationCommands::AcceptGiveBack()
{
    const int32_t row = mRows.CurrentRow();
    if (row < 0 || row >= mRows.DisplayedRowCount())
        return;
    // A give-back that cannot name its firm is refused at once, with no question before.
    if (!AllocationCommands::GiveUpRefusal(mSession, mRows.DisplayedRow(row), true, AllocationKey())
             .empty() ||
        Confirm("You are about to give-back currently selected give-up.\nPress OK button to proceed with the "
                "allocation.",
                AllocationCommands::Description(mRows.DisplayedRow(row))))
        DefaultAllocation(row, true, AllocationKey());
}

void TradeAllocationCommands::AcceptAllAllocation()
{
    const std::string caption =
        "Multiple Allocation - Total Volume " + std::to_string(mRows.GetTotalAllocatedVolume());
    const std::string text = std::string("You are about to allocate all currently ") + SelectedOrDisplayed() +
                             " trades.\nPress OK button to proceed with the allocation.";
    if (!Confirm(text, caption))
        return;
    AcceptAll(AllocationKey());
}

void TradeAllocationCommands::AcceptAllAllocationWithQuickId()
{
    const std::string caption = "QuickId Selection - Multiple Allocation - Total Volume " +
                                std::to_string(mRows.GetTotalAllocatedVolume());
    std::vector<std::string> quickIds;
    mSession.GetQuickIdList(quickIds);
    const std::optional<std::string> chosen = mRows.ChooseQuickId(quickIds, caption);
    if (!chosen)
        return;
    AllocationKey key;
    // An unknown quick id leaves the key default: each trade then uses the key of its own.
    mSession.GetAllocationKey(key, chosen->substr(0, 20));
    // A key whose give-up firm is not stored gives no trade away: nothing is sent.
    if (!CommandRules::IsGiveUpSendable(mSession, key.GiveUpFirmBaseKey))
    {
        const std::string advice =
            "Allocation key " + *chosen + ": " +
            CommandRules::UnstoredFirmAdvice(mSession, "give-up firm", key.GiveUpFirmBaseKey) +
            ": no command is sent";
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "%s", advice.c_str());
        Prompt::MessageBox(advice, "Command Refused", MB_OK | MB_ICONERROR, mRows.WindowHandle());
        return;
    }
    AcceptAll(key);
}

void TradeAllocationCommands::AcceptAll(const AllocationKey& key)
{
    const bool selectedOnly = mRows.IsActiveSelection();
    const int32_t count = mRows.DisplayedRowCount();
    for (int32_t row = 0; row < count; ++row)
    {
        if (selectedOnly && !mRows.IsRowSelected(row))
            continue;
        if (!mRows.CanAllocate(row))
            continue;
        DefaultAllocation(row, false, key);
    }
    EndAll();
}

void TradeAllocationCommands::EndAll()
{
    mSession.RemoveSelection();
    if (mRows.IsActiveSelection())
        mRows.ResetActiveSelection();
}

int32_t TradeAllocationCommands::DefaultAllocation(int32_t row, bool giveBack, const AllocationKey& key)
{
    const SBroadcastTradeAllocation& trade = mRows.DisplayedRow(row);
    const AllocationCommands::DescriptionText description(trade);
    // A give-up firm that is not stored would go out as none: the trade is not allocated.
    if (const std::string refusal = AllocationCommands::GiveUpRefusal(mSession, trade, giveBack, key);
        !refusal.empty())
        return mSession.RecordRefusedCommand(
            mRows.WindowHandle(), AllocationCommands::HistoryLine(EditBOCreate, description.View()), refusal);
    CommandNewAllocation command = AllocationCommands::MakeNewAllocation(mSession, trade, giveBack, key);
    return AllocationCommands::Send(mSession, mRows.WindowHandle(), command, description.View());
}

void TradeAllocationCommands::DeleteAllocationActionExecute()
{
    const int32_t row = mRows.CurrentRow();
    if (row < 0 || row >= mRows.DisplayedRowCount())
        return;
    if (Confirm("You are about to delete currently selected allocation.\nPress OK button to proceed with the "
                "deleting.",
                AllocationCommands::Description(mRows.DisplayedRow(row))))
        DeleteAllocation(row);
}

int32_t TradeAllocationCommands::DeleteAllocation(int32_t row)
{
    const SBroadcastTradeAllocation& trade = mRows.DisplayedRow(row);
    CommandCancelAllocation command = AllocationCommands::MakeCancelAllocation(mSession, trade);
    const AllocationCommands::DescriptionText description(trade);
    return AllocationCommands::Send(mSession, mRows.WindowHandle(), command, description.View());
}

void TradeAllocationCommands::DeleteAllAllocation()
{
    const std::string text = std::string("You are about to delete all currently ") + SelectedOrDisplayed() +
                             " allocations.\nPress OK button to proceed with the deleting.";
    if (!Confirm(text, "Multiple Delete"))
        return;
    const bool selectedOnly = mRows.IsActiveSelection();
    const int32_t count = mRows.DisplayedRowCount();
    for (int32_t row = 0; row < count; ++row)
    {
        if (selectedOnly && !mRows.IsRowSelected(row))
            continue;
        if (!mRows.CanDeleteAllocation(row))
            continue;
        DeleteAllocation(row);
    }
    EndAll();
}
