/*
 * Turns a trade allocation row into the command that allocates it anew, gives it back or cancels
 * it, and into the texts that describe it. GiveUpRefusal tells whether the firm of a new
 * allocation can be resolved, MakeNewAllocation or MakeCancelAllocation fills the command, and
 * Send passes it to the session with a history line. The functions keep no state of their own:
 * firm and allocation keys come from the session.
 */
#include "AllocationCommands.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace AllocationCommands
{
std::string Description(const BroadcastTradeAllocation& row)
{
    return Description(row, row.AllocationVolume.Get());
}

std::string Description(const BroadcastTradeAllocation& row, int64_t volume)
{
    return std::string(DescriptionText(row, volume).View());
}

DescriptionText::DescriptionText(const BroadcastTradeAllocation& row)
    : DescriptionText(row, row.AllocationVolume.Get())
{
}

// Builds the text in the object's own buffer. Symbol "ABC" and volume 250 put " - " at index 3 and
// the digits at 6, giving "ABC - 250" and mSize 9. std::to_chars writes no terminator, so mSize
// alone marks the end.
DescriptionText::DescriptionText(const BroadcastTradeAllocation& row, int64_t volume)
{
    const std::size_t symbol = row.AllocationSymbol.GetSize();
    std::memcpy(mText, row.AllocationSymbol.GetString(), symbol);
    std::memcpy(mText + symbol, " - ", 3);
    const std::to_chars_result written = std::to_chars(mText + symbol + 3, mText + kRoom, volume);
    mSize = static_cast<std::size_t>(written.ptr - mText);
}

// Fills the command from the row first, then settles the give-up side from the chosen key or, when
// key is empty, from the row's own codes. A firm code the session does not know gives an empty key
// here without an error, so GiveUpRefusal has to be asked beforehand.
CommandNewAllocation MakeNewAllocation(const WindowSession& session, const BroadcastTradeAllocation& row,
                                       bool giveBack, const AllocationKey& key)
{
    CommandNewAllocation command;
    command.FirmBaseKey = session.GetUserFirmBaseKey();
    command.PreviousAllocationBaseKey = row.BaseKey;
    command.Volume = row.AllocationVolume.Get();
    command.ClassModel = row.ClassModel;
    command.AccountType = row.AccountType;
    command.PostingAction = row.PostingAction;
    command.HedgeSpec = row.HedgeSpec;
    command.ClientAccountNumber = row.ClientAccountNumber;
    command.SubAccount = row.SubAccount;
    if (!(key.BaseKey == BaseKey()))
    {
        command.AllocationKeyBaseKey = key.BaseKey;
        command.QuickId = key.QuickId;
        // Apply is handed fields already filled from the row, so it must come after those
        // assignments; otherwise the row's values would overwrite what it sets.
        key.Apply(command.GiveUpFirmBaseKey, command.ClientAccountNumber, command.SubAccount,
                  command.PostingAction, command.AccountType, command.HedgeSpec);
    }
    else
    {
        command.AllocationKeyBaseKey = session.GetAllocationKeyBaseKey(row.QuickId.GetString());
        // A give-back goes to the firm that the row names as its own, a plain allocation to the
        // row's give-up firm. GiveUpRefusal makes the same choice, and the two must stay in step.
        command.GiveUpFirmBaseKey =
            session.GetFirmBaseKey(giveBack ? row.FirmIdentification : row.GiveUpFirm);
        command.CMTA = row.CMTA;
        command.QuickId = row.QuickId;
    }
    // Giving up to the user's own firm is no give-up, so the key is emptied.
    if (command.GiveUpFirmBaseKey == command.FirmBaseKey)
        command.GiveUpFirmBaseKey = BaseKey();
    return command;
}

// An empty result means the command may be sent. A chosen key passes at once, since
// MakeNewAllocation then does not look up the row's firm codes.
std::string GiveUpRefusal(const WindowSession& session, const BroadcastTradeAllocation& row, bool giveBack,
                          const AllocationKey& key)
{
    if (!(key.BaseKey == BaseKey()))
        return std::string();
    const TypeFirmIdentification& code = giveBack ? row.FirmIdentification : row.GiveUpFirm;
    const std::string text = code.GetString();
    // A plain allocation without a give-up has no code (or zeros); a give-back always names the
    // firm it gives back to.
    const bool none = text.find_first_not_of(" 0") == std::string::npos;
    if (none && !giveBack)
        return std::string();
    if (!none && !(session.GetFirmBaseKey(code) == BaseKey()))
        return std::string();
    return std::string("The ") + (giveBack ? "giving firm \"" : "give-up firm \"") + text +
           "\" of the trade is not among the firms received from the server: the command is not sent";
}

// The row's base key alone says what to cancel; no volume or account is copied.
CommandCancelAllocation MakeCancelAllocation(const WindowSession& session,
                                             const BroadcastTradeAllocation& row)
{
    CommandCancelAllocation command;
    command.FirmBaseKey = session.GetUserFirmBaseKey();
    command.CancelBaseKey = row.BaseKey;
    return command;
}

CommandHistory HistoryLine(EditBOMode mode, std::string_view description)
{
    CommandHistory line;
    line.CommandAction = TypeActionType(WindowSession::GetActionType(mode));
    line.BusinessItem = TypeBusinessItemType(BusinessItemAllocation);
    // find gives npos when there is no NUL, and min then picks the whole size; for five characters
    // with a NUL at index 2 it picks 2.
    line.CommandStatus = TypeActionStatusType(ActionStatusSent);
    // The text up to a NUL, as a C string would give it.
    line.Description.Assign(description.data(), std::min(description.find('\0'), description.size()));
    return line;
}

int32_t Send(WindowSession& session, HWND window, CommandNewAllocation& command, std::string_view description,
             std::optional<int32_t> drawn)
{
    return session.SendCommand(window, command, "CommandNewAllocation",
                               HistoryLine(EditBOCreate, description), drawn);
}

int32_t Send(WindowSession& session, HWND window, CommandCancelAllocation& command,
             std::string_view description, std::optional<int32_t> drawn)
{
    return session.SendCommand(window, command, "CommandCancelAllocation",
                               HistoryLine(EditBODelete, description), drawn);
}

// Sends a ready-made text body under a sequence number the caller supplies. Its history line
// starts as waiting, whereas HistoryLine marks its own as sent. A null body is sent as empty text.
bool SendCommand(WindowSession& session, HWND window, const char* body, int32_t sequence, EditBOMode mode,
                 const std::string& description)
{
    CommandHistory line;
    line.SequenceNumber = sequence;
    line.CommandAction = TypeActionType(WindowSession::GetActionType(mode));
    line.BusinessItem = TypeBusinessItemType(BusinessItemTradeAllocation);
    line.CommandStatus = TypeActionStatusType(ActionStatusWaiting);
    line.Description = description.c_str();
    session.SendTextMessage(window, sequence, body ? std::string_view(body) : std::string_view(), line);
    return true;
}

// Writes a scaled integer as a decimal without floating point, so no digit is rounded. With 4
// decimals the scale is 10000: -12345 gives "-1.2345", and 50 gives "0.0050" because the fraction
// is padded with zeros to the full width.
std::string FormatScaled(int64_t value, int decimals)
{
    uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // The magnitude in unsigned arithmetic, so the most negative value is written too.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    char text[48];
    // The sign is written separately, since -50 has a whole part of 0 that could not carry it.
    std::snprintf(text, sizeof text, "%s%llu.%0*llu", value < 0 ? "-" : "",
                  static_cast<unsigned long long>(magnitude / scale), decimals,
                  static_cast<unsigned long long>(magnitude % scale));
    return text;
}

// Appends to text, keeping what the caller already has in it. Verb 0 makes the row's own trader
// the buyer and the opposite one the seller; any other value swaps them.
void GetTradeMsg(const BroadcastTradeAllocation& trade, std::string& text)
{
    const bool buy = trade.Verb.Get() == 0;
    const char* trader = trade.TraderIdentification.GetString();
    const char* opposite = trade.OppositeTraderIdentification.GetString();
    text += "External Code(";
    text += trade.TradeSymbol.GetString();
    text += ") - Buyer(";
    text += buy ? trader : opposite;
    text += ") - Seller(";
    text += buy ? opposite : trader;
    text += ") - Price(";
    // The price is held in ten-thousandths: 1012500 reads "101.2500".
    text += FormatScaled(trade.TradePrice.Get(), 4);
    text += ") - Quantity(";
    text += std::to_string(trade.TradeVolume.Get());
    text += ")";
}
} // namespace AllocationCommands
