/*
 * Turns the user's accept, give-back and delete actions on trade rows into allocation commands for
 * the server, with a question first. The single actions take the current row; the actions on many
 * rows collect keys with CountedKeys, ask once and send inside one command batch. Trades are
 * carried by key across each question, and AllocateTrade and CancelAllocation look them up again
 * and repeat the checks before sending. A check that fails there is recorded through Refuse, so
 * one stale trade does not stop the rest of a batch.
 */
#include "TradeAllocationCommands.h"

#include "CommandRules.h"
#include "Prompt.h"

#include <cstring>

namespace
{
// The reasons given to Refuse when the second look at a trade fails: this one when CurrentTrade
// finds no row, the three below when StillAllows says no.
constexpr const char* kNoLongerHeld =
    "The trade is no longer among the rows received from the server: the command is not sent";
constexpr const char* kNoLongerAllocatable =
    "The trade was allocated or changed after it was confirmed and can no longer be allocated: the command "
    "is not sent";
constexpr const char* kNoLongerGivenBack =
    "The give-up was given back or changed after it was confirmed and can no longer be given back: the "
    "command is not sent";
constexpr const char* kNoLongerDeletable =
    "The allocation was deleted or changed after it was confirmed and can no longer be deleted: the command "
    "is not sent";

// Stands in for the full description when the trade is gone and only its key is left to name it.
std::string KeyDescription(const BaseKey& key)
{
    return "Trade " + key.GetString();
}
} // namespace

// Only OK counts as consent; every other result of the box leaves the caller without sending.
bool TradeAllocationCommands::Confirm(const std::string& text, const std::string& caption) const
{
    return Prompt::MessageBox(text, caption, MB_OKCANCEL | MB_ICONQUESTION, mRows.WindowHandle()) == IDOK;
}

// Asks the same question as CountedKeys, so the word in the text matches the rows that are
// collected.
const char* TradeAllocationCommands::SelectedOrDisplayed() const
{
    return mRows.IsActiveSelection() ? "selected" : "displayed";
}

// Expects a plural noun that loses just its last letter in the singular. With 1 and "trades" the
// text begins "1 trade is left out" and ends its clause with "it"; with 3 it begins "3 trades are
// left out" and speaks of "each of them".
std::string TradeAllocationCommands::LeftOutText(std::size_t leftOut, const char* rows)
{
    if (leftOut == 0)
        return std::string();
    const std::string kind = leftOut == 1 ? std::string(rows, std::strlen(rows) - 1) : std::string(rows);
    return std::to_string(leftOut) + (leftOut == 1 ? " " + kind + " is" : " " + kind + " are") +
           " left out: the command sent earlier for " + (leftOut == 1 ? "it" : "each of them") +
           " still awaits the server's answer.";
}

// True tells the caller to stop, the user having been informed. With no keys and nothing left out
// it returns false, and the caller goes on to its ordinary question.
bool TradeAllocationCommands::AllLeftOut(const Counted& counted, const std::string& intro, const char* rows,
                                         const char* nothingLeft, const std::string& caption) const
{
    if (!counted.keys.empty() || counted.leftOut == 0)
        return false;
    // Nothing would be sent: said, and the selection kept, as after Cancel.
    Prompt::MessageBox(intro + LeftOutText(counted.leftOut, rows) + "\n" + nothingLeft, caption,
                       MB_OK | MB_ICONINFORMATION, mRows.WindowHandle());
    return true;
}

// Goes through the displayed rows, narrowed to the selected ones while a selection is active, and
// sorts those that pass the rule into keys to send and rows left out. The keys are copied, so the
// result stays usable when the rows move during a question.
TradeAllocationCommands::Counted
TradeAllocationCommands::CountedKeys(bool (TradeAllocationRows::*rule)(int32_t) const) const
{
    const bool selectedOnly = mRows.IsActiveSelection();
    const int32_t count = mRows.DisplayedRowCount();
    Counted counted;
    for (int32_t row = 0; row < count; ++row)
    {
        if (selectedOnly && !mRows.IsRowSelected(row))
            continue;
        // A row the rule rejects is passed over without being counted: only a row that could take
        // the command but awaits an earlier answer is reported as left out.
        if (!(mRows.*rule)(row))
            continue;
        const SBroadcastTradeAllocation& trade = mRows.DisplayedRow(row);
        if (Awaits(trade.BaseKey))
        {
            ++counted.leftOut;
            // Kept so that the allocation captions can take this volume off the total.
            counted.leftOutVolume += trade.AllocationVolume.Get();
        }
        else
            counted.keys.push_back(trade.BaseKey);
    }
    return counted;
}

void TradeAllocationCommands::AcceptAllocation()
{
    AcceptOne(false);
}

void TradeAllocationCommands::AcceptGiveBack()
{
    AcceptOne(true);
}

// Serves both single actions. Nothing happens when the current row is outside the displayed range,
// as with -1.
void TradeAllocationCommands::AcceptOne(bool giveBack)
{
    const int32_t row = mRows.CurrentRow();
    if (row < 0 || row >= mRows.DisplayedRowCount())
        return;
    // The trade by key: the rows may move while the question is open.
    const SBroadcastTradeAllocation& trade = mRows.DisplayedRow(row);
    const BaseKey key = trade.BaseKey;
    // A trade whose give-up (or giving) firm cannot be named, or whose earlier command awaits its
    // answer, is refused at once, with no question before.
    if (AllocationCommands::GiveUpRefusal(mSession, trade, giveBack, AllocationKey()).empty() &&
        !Awaits(key) &&
        !Confirm(giveBack ? "You are about to give-back currently selected give-up.\nPress OK button to "
                            "proceed with the allocation."
                          : "You are about to allocate currently selected trade.\nPress OK button to proceed "
                            "with the allocation.",
                 AllocationCommands::Description(trade)))
        return;
    // Also reached when the question was skipped: AllocateTrade runs GiveUpRefusal again and
    // records that refusal.
    AllocateTrade(key, giveBack, AllocationKey());
}

void TradeAllocationCommands::AcceptAllAllocation()
{
    const Counted trades = CountedKeys(&TradeAllocationRows::CanAllocate);
    // With a total of 500 and 120 of it left out, the caption shows 380.
    const std::string caption = "Multiple Allocation - Total Volume " +
                                std::to_string(mRows.GetTotalAllocatedVolume() - trades.leftOutVolume);
    const std::string intro =
        std::string("You are about to allocate all currently ") + SelectedOrDisplayed() + " trades.\n";
    if (AllLeftOut(trades, intro, "trades", "No trade is left to allocate.", caption))
        return;
    std::string text = intro;
    if (trades.leftOut > 0)
        text += LeftOutText(trades.leftOut, "trades") + "\n";
    text += "Press OK button to proceed with the allocation.";
    if (!Confirm(text, caption))
        return;
    // A default key, unlike the quick-id variant, which passes the key the user chose.
    AcceptAll(trades.keys, AllocationKey());
}

// Settles the key completely before the first trade is sent: the choice, the lookup, the any-firm
// question and the check of the give-up firm. Each early return comes before AcceptAll and so
// keeps the selection.
void TradeAllocationCommands::AcceptAllAllocationWithQuickId()
{
    const Counted trades = CountedKeys(&TradeAllocationRows::CanAllocate);
    const std::string total = std::to_string(mRows.GetTotalAllocatedVolume() - trades.leftOutVolume);
    const std::string caption = "QuickId Selection - Multiple Allocation - Total Volume " + total;
    // The quick-id choice asks nothing else: rows left out are said before it.
    const std::string intro = std::string("You are about to allocate all currently ") +
                              SelectedOrDisplayed() + " trades with a quick id.\n";
    if (AllLeftOut(trades, intro, "trades", "No trade is left to allocate.", caption))
        return;
    if (trades.leftOut > 0 &&
        !Confirm(intro + LeftOutText(trades.leftOut, "trades") + "\nPress OK button to choose the quick id.",
                 caption))
        return;
    std::vector<std::string> quickIds;
    mSession.GetQuickIdList(quickIds);
    const std::optional<std::string> chosen = mRows.ChooseQuickId(quickIds, caption);
    if (!chosen)
        return;
    // Only the first 20 characters count, for the lookup and the messages alike; a choice of 25
    // loses its last five.
    const std::string quickId = chosen->substr(0, 20);
    AllocationKey key;
    // An unknown quick id leaves the key default: each trade then uses the key of its own.
    mSession.GetAllocationKey(key, quickId);
    // A key giving up to any firm names no firm to give the trades up to: they go without a
    // give-up when the user agrees, as in the allocation dialogs; No sends nothing and keeps the
    // selection, as Cancel does.
    if (CommandRules::IsAnyGiveUpFirm(key.GiveUpFirmBaseKey))
    {
        if (Prompt::MessageBox(
                CommandRules::AnyGiveUpFirmText(quickId) +
                    ", so no give-up is sent with these allocations.\nAllocate the trades without a "
                    "give-up?",
                caption, MB_YESNO | MB_ICONWARNING, mRows.WindowHandle()) != IDYES)
            return;
        // Cleared in the local key and before the check below, which then sees a key without a
        // give-up firm.
        key.GiveUpFirmBaseKey = BaseKey();
    }
    // A key whose give-up firm is not stored gives no trade away: nothing is sent, and the
    // refusal has its history line.
    if (!CommandRules::IsGiveUpSendable(mSession, key.GiveUpFirmBaseKey))
    {
        // Refused here, one line covers the whole choice; left to AllocateTrade, the same firm
        // would be refused again for each trade. The refusal concerns no single trade, hence the
        // default trade key.
        WindowSession::CommandBatch batch(mSession);
        Refuse(EditBOCreate, "QuickId " + quickId + " - " + total,
               "Allocation key " + quickId + ": " +
                   CommandRules::UnstoredFirmAdvice(mSession, "give-up firm", key.GiveUpFirmBaseKey) +
                   ": no command is sent",
               BaseKey());
        batch.Finish(mRows.WindowHandle());
        return;
    }
    AcceptAll(trades.keys, key);
}

// Runs after the user has agreed. The result of each AllocateTrade is not looked at, so a refused
// trade leaves the following ones to be tried, and the selection is dropped either way.
void TradeAllocationCommands::AcceptAll(const std::vector<BaseKey>& trades, const AllocationKey& key)
{
    WindowSession::CommandBatch batch(mSession);
    for (const BaseKey& trade : trades)
        AllocateTrade(trade, false, key);
    EndAll();
    batch.Finish(mRows.WindowHandle());
}

void TradeAllocationCommands::EndAll()
{
    mSession.RemoveSelection();
    // Asked again after the session's removal, so the rows are reset only if they still have an
    // active selection.
    if (mRows.IsActiveSelection())
        mRows.ResetActiveSelection();
}

// Hands back the session's result, so that a refusal and a sent command return through the same
// int32_t.
int32_t TradeAllocationCommands::Refuse(EditBOMode mode, std::string_view description,
                                        const std::string& reason, const BaseKey& trade)
{
    return mSession.RecordRefusedCommand(mRows.WindowHandle(),
                                         AllocationCommands::HistoryLine(mode, description), reason, trade);
}

// Asks no question and does not check the range here: the caller passes a displayed row.
int32_t TradeAllocationCommands::DefaultAllocation(int32_t row, bool giveBack, const AllocationKey& key)
{
    return AllocateTrade(mRows.DisplayedRow(row).BaseKey, giveBack, key);
}

// The order of the checks matters: the trade must be found before it can be described or tested,
// and the command is built only when both the row's state and the give-up firm pass. Each failure
// returns through Refuse with the trade's key.
int32_t TradeAllocationCommands::AllocateTrade(const BaseKey& tradeKey, bool giveBack,
                                               const AllocationKey& key)
{
    // Checked as the trade stands now: an answer or a broadcast may have allocated it since
    // the user confirmed it.
    const SBroadcastTradeAllocation* trade = mRows.CurrentTrade(tradeKey);
    if (trade == nullptr)
        return Refuse(EditBOCreate, KeyDescription(tradeKey), kNoLongerHeld, tradeKey);
    const AllocationCommands::DescriptionText description(*trade);
    if (!mRows.StillAllows(*trade, giveBack ? TradeAllocationRows::Command::GiveBack
                                            : TradeAllocationRows::Command::Allocate))
        return Refuse(EditBOCreate, description.View(), giveBack ? kNoLongerGivenBack : kNoLongerAllocatable,
                      tradeKey);
    // A give-up firm that is not stored would go out as none: the trade is not allocated.
    if (const std::string refusal = AllocationCommands::GiveUpRefusal(mSession, *trade, giveBack, key);
        !refusal.empty())
        return Refuse(EditBOCreate, description.View(), refusal, tradeKey);
    // Built from the record the checks have just seen, not from the row shown when the question
    // was asked.
    CommandNewAllocation command = AllocationCommands::MakeNewAllocation(mSession, *trade, giveBack, key);
    return AllocationCommands::Send(mSession, mRows.WindowHandle(), command, description.View());
}

void TradeAllocationCommands::DeleteAllocationActionExecute()
{
    const int32_t row = mRows.CurrentRow();
    if (row < 0 || row >= mRows.DisplayedRowCount())
        return;
    // Copied before the question, so the cancellation goes to this trade even if another one
    // stands at the same row index afterwards.
    const BaseKey key = mRows.DisplayedRow(row).BaseKey;
    // An allocation whose earlier cancellation awaits its answer is refused at once.
    if (Awaits(key) ||
        Confirm("You are about to delete currently selected allocation.\nPress OK button to proceed with the "
                "deleting.",
                AllocationCommands::Description(mRows.DisplayedRow(row))))
        CancelAllocation(key);
}

int32_t TradeAllocationCommands::DeleteAllocation(int32_t row)
{
    return CancelAllocation(mRows.DisplayedRow(row).BaseKey);
}

// Follows AllocateTrade with the delete mode and rule, but has no give-up firm to check.
int32_t TradeAllocationCommands::CancelAllocation(const BaseKey& tradeKey)
{
    const SBroadcastTradeAllocation* trade = mRows.CurrentTrade(tradeKey);
    if (trade == nullptr)
        return Refuse(EditBODelete, KeyDescription(tradeKey), kNoLongerHeld, tradeKey);
    const AllocationCommands::DescriptionText description(*trade);
    if (!mRows.StillAllows(*trade, TradeAllocationRows::Command::Delete))
        return Refuse(EditBODelete, description.View(), kNoLongerDeletable, tradeKey);
    CommandCancelAllocation command = AllocationCommands::MakeCancelAllocation(mSession, *trade);
    return AllocationCommands::Send(mSession, mRows.WindowHandle(), command, description.View());
}

// Works like AcceptAllAllocation with the deletion rule; its caption names no volume, so the
// volume left out is not used.
void TradeAllocationCommands::DeleteAllAllocation()
{
    const Counted trades = CountedKeys(&TradeAllocationRows::CanDeleteAllocation);
    const std::string intro =
        std::string("You are about to delete all currently ") + SelectedOrDisplayed() + " allocations.\n";
    if (AllLeftOut(trades, intro, "allocations", "No allocation is left to delete.", "Multiple Delete"))
        return;
    std::string text = intro;
    if (trades.leftOut > 0)
        text += LeftOutText(trades.leftOut, "allocations") + "\n";
    text += "Press OK button to proceed with the deleting.";
    if (!Confirm(text, "Multiple Delete"))
        return;
    // Opened only after consent, so Cancel starts no batch; it spans the whole loop and is
    // finished once the selection is gone.
    WindowSession::CommandBatch batch(mSession);
    for (const BaseKey& trade : trades.keys)
        CancelAllocation(trade);
    EndAll();
    batch.Finish(mRows.WindowHandle());
}
