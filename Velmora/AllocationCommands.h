#pragma once
// The clearing commands of trade allocation as plain functions: the command of one trade
// accepted into its default allocation (or given back), the cancellation of an allocation,
// their history lines and descriptions, the text message and a trade's message text. The
// windows and dialogs build their commands here and send them through the session.

#include "AllocationKey.h"
#include "BroadcastTradeAllocation.h"
#include "CommandCancelAllocation.h"
#include "CommandHistory.h"
#include "CommandNewAllocation.h"
#include "WindowSession.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace AllocationCommands
{
// "<AllocationSymbol> - <volume>": the caption of a row's confirmation and the description of
// its command's history line.
std::string Description(const BroadcastTradeAllocation& row);
std::string Description(const BroadcastTradeAllocation& row, int64_t volume);

// The same description written in place, for a history line that takes its own copy.
class DescriptionText
{
public:
    explicit DescriptionText(const BroadcastTradeAllocation& row);
    DescriptionText(const BroadcastTradeAllocation& row, int64_t volume);
    DescriptionText(const DescriptionText&) = delete;
    DescriptionText& operator=(const DescriptionText&) = delete;

    std::string_view View() const { return std::string_view(mText, mSize); }

private:
    // The symbol, " - " and a 64-bit volume with its sign.
    static constexpr std::size_t kRoom =
        decltype(BroadcastTradeAllocation::AllocationSymbol)::GetMaxSize() + 3 + 20;
    char mText[kRoom];
    std::size_t mSize = 0;
};

// The new allocation of one trade row: the user's firm, the row as previous allocation, its
// volume and class model; with a key (BaseKey not 0:0) the key's give-up firm, quick id and
// the fields it overrides, else the row's own fields with the key of the row's quick id and
// the give-up firm of the row (its own firm for a give-back). A give-up firm equal to the
// user's firm goes as 0:0; the CMTA is never filled from a key. User id and client sequence
// number are completed when the command is sent.
CommandNewAllocation MakeNewAllocation(const WindowSession& session, const BroadcastTradeAllocation& row,
                                       bool giveBack, const AllocationKey& key);

// Why the new allocation of the row cannot be built as meant: the give-up firm it takes from the
// row (the giving firm for a give-back) has a code but is not among the stored firms, so the
// command would go out without it. Empty when it can; a key given (BaseKey not 0:0) takes the
// key's give-up firm instead, which the session's gate checks.
std::string GiveUpRefusal(const WindowSession& session, const BroadcastTradeAllocation& row, bool giveBack,
                          const AllocationKey& key);

// The cancellation of an allocation: the user's firm and the allocation's key.
CommandCancelAllocation MakeCancelAllocation(const WindowSession& session,
                                             const BroadcastTradeAllocation& row);

// The history line of an allocation command: Add (new) or Delete (cancel), "VLRAllocation",
// Sent, with the description.
CommandHistory HistoryLine(EditBOMode mode, std::string_view description);

// Sends a command through the session's one command path; returns its sequence number.
int32_t Send(WindowSession& session, HWND window, CommandNewAllocation& command, std::string_view description,
             std::optional<int32_t> drawn = std::nullopt);
int32_t Send(WindowSession& session, HWND window, CommandCancelAllocation& command,
             std::string_view description, std::optional<int32_t> drawn = std::nullopt);

// The text message "MS" under the sequence number, through the session's command path and its
// gate: a Waiting line of "VLRTradeAllocation" with the mode and description, the number tied
// to the window, the envelope sent. True.
bool SendCommand(WindowSession& session, HWND window, const char* body, int32_t sequence, EditBOMode mode,
                 const std::string& description);

// A fixed decimal held as a count of 10^-decimals units: sign, integer part, point and exactly
// that many fraction digits (12.5 with 4 decimals is "12.5000").
std::string FormatScaled(int64_t value, int decimals);

// Appends "External Code(<symbol>) - Buyer(..) - Seller(..) - Price(..) - Quantity(..)".
void GetTradeMsg(const BroadcastTradeAllocation& trade, std::string& text);
} // namespace AllocationCommands
