/*
 * Decides whether a command may go out and words the reason when it may not. The NamesOf overloads
 * reduce each command type to one CommandNames, so Refusal can judge them all alike against the
 * session. Refusal returns at the first rule that fails, and an empty string means that no rule
 * objected. RefusalSummary then condenses the reasons of several commands into one message.
 */
#include "CommandRules.h"

#include "ClientStore.h"
#include "CommandCancelAllocation.h"
#include "CommandNewAllocation.h"
#include "RecordCommands.h"

#include <algorithm>
#include <cstdio>

namespace
{
// Ends the reasons Refusal gives, but not the bare text of UnstoredFirmAdvice.
constexpr const char* kNotSent = ": the command is not sent";

bool IsNone(const BaseKey& key)
{
    return key == BaseKey(0, 0);
}

// Works for any record with a firm, a key and an exchange flag; the callers add the further firms
// their record type carries.
template <class Record> CommandNames RecordNames(CommandNames::Item item, bool remove, const Record& record)
{
    CommandNames names;
    names.item = item;
    names.remove = remove;
    names.firm = record.FirmBaseKey;
    names.recordKey = record.BaseKey;
    names.exchangeRecord = record.ExchangeRecord;
    return names;
}

CommandNames AgreementNames(bool remove, const Agreement& record)
{
    CommandNames names = RecordNames(CommandNames::Item::Agreement, remove, record);
    names.namesSourceFirm = true;
    names.sourceFirm = record.SourceFirmBaseKey;
    return names;
}

CommandNames KeyNames(bool remove, const AllocationKey& record)
{
    CommandNames names = RecordNames(CommandNames::Item::AllocationKey, remove, record);
    names.namesGiveUp = true;
    names.giveUpFirm = record.GiveUpFirmBaseKey;
    return names;
}

// A firm a command names as a firm: stored, so never 0:0.
std::string FirmRefusal(const WindowSession& session, const char* role, const BaseKey& key)
{
    if (session.IsFirmStored(key))
        return std::string();
    return CommandRules::UnstoredFirmAdvice(session, role, key) + kNotSent;
}
} // namespace

CommandNames NamesOf(const CommandNewAllocation& command)
{
    // The item is not set here, so it keeps the value CommandNames starts with. The record key is
    // that of the previous allocation.
    CommandNames names;
    names.firm = command.FirmBaseKey;
    names.namesGiveUp = true;
    names.giveUpFirm = command.GiveUpFirmBaseKey;
    names.recordKey = command.PreviousAllocationBaseKey;
    return names;
}

CommandNames NamesOf(const CommandCancelAllocation& command)
{
    // A cancel counts as a removal, and its key is that of the allocation to be cancelled.
    CommandNames names;
    names.remove = true;
    names.firm = command.FirmBaseKey;
    names.recordKey = command.CancelBaseKey;
    return names;
}

CommandNames NamesOf(const CommandUpdateAgreement& command)
{
    return AgreementNames(false, command.Record);
}

CommandNames NamesOf(const CommandDeleteAgreement& command)
{
    return AgreementNames(true, command.Record);
}

CommandNames NamesOf(const CommandUpdateAllocationKey& command)
{
    return KeyNames(false, command.Record);
}

CommandNames NamesOf(const CommandDeleteAllocationKey& command)
{
    return KeyNames(true, command.Record);
}

namespace CommandRules
{
std::string KeyText(const WindowSession& session, const BaseKey& key)
{
    // Two 32-bit numbers at their longest take 11 characters each, so with the colon and the
    // terminator 24 bytes are enough.
    char text[40];
    std::snprintf(text, sizeof text, "%d:%d", static_cast<int>(key.Session.Get()),
                  static_cast<int>(key.Identifier.Get()));
    std::string result = text;
    if (session.IsFirmStored(key))
        result += std::string(" (") + session.GetFirmSymbol(key).c_str() + ")";
    return result;
}

std::string FirmText(const WindowSession& session, const BaseKey& key)
{
    return "firm " + KeyText(session, key);
}

bool IsGiveUpSendable(const WindowSession& session, const BaseKey& key)
{
    // The wildcard is told by its session number alone, whatever its identifier.
    return IsNone(key) || IsAnyGiveUpFirm(key) || session.IsFirmStored(key);
}

bool IsAnyGiveUpFirm(const BaseKey& key)
{
    return key.Session.Get() == ClientStore::kAnyGiveUpFirmSession;
}

std::string AnyGiveUpFirmText(const std::string& quickId)
{
    return "Allocation key " + quickId +
           " gives up to any firm (000*), which names no firm a trade can be given up to";
}

std::string UnstoredFirmAdvice(const WindowSession& session, const char* role, const BaseKey& key)
{
    // A key of 0:0 gets its own wording, because there is no key worth showing.
    if (IsNone(key))
        return std::string("The record names no ") + role;
    return std::string("The ") + role + " " + KeyText(session, key) +
           " of the record is not among the firms received from the server";
}

// Each pair holds a reason and how often it was met. With 5 commands and the pairs (A, 1) and (B,
// 3), the text starts "4 of 5 commands were refused" and lists B before A.
std::string RefusalSummary(std::size_t commands,
                           const std::vector<std::pair<std::string, std::size_t>>& reasons)
{
    constexpr std::size_t kReasonsShown = 10;
    std::size_t refused = 0;
    for (const auto& reason : reasons)
        refused += reason.second;
    if (refused == 0)
        return std::string();
    if (reasons.size() == 1 && refused == 1 && commands <= 1)
        return reasons.front().first;
    // Keeps the sentence sensible when the caller's total is below the refusals: 0 commands with 2
    // refusals reads "2 of 2 commands".
    commands = std::max(commands, refused);
    const auto count = [](std::size_t n) { return std::to_string(n) + (n == 1 ? " command" : " commands"); };
    std::string text = std::to_string(refused) + " of " + count(commands) +
                       (refused == 1 ? " was" : " were") +
                       " refused; the command history shows each refused command as Failed with its reason:";
    // The most frequent reasons first; equal counts in the order they were met.
    std::vector<std::size_t> order(reasons.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorts positions rather than the reasons, which are const; the stable sort is what keeps
    // equal counts in their first order.
    std::stable_sort(order.begin(), order.end(),
                     [&reasons](std::size_t a, std::size_t b)
                     { return reasons[a].second > reasons[b].second; });
    // Counts the refusals not yet listed. Twelve reasons met once each leave 2 after the ten
    // shown, giving "2 commands: other reasons".
    std::size_t rest = refused;
    for (std::size_t i = 0; i < order.size() && i < kReasonsShown; ++i)
    {
        const auto& reason = reasons[order[i]];
        text += "\n" + count(reason.second) + ": " + reason.first;
        rest -= reason.second;
    }
    if (rest > 0)
        text += "\n" + count(rest) + ": other reasons";
    return text;
}

// The order of the checks matters: session-wide rules come first, then the early exits for text
// messages and SuperUser deletes, then the firms, and last the rules for ReadWrite users only. A
// later check may rely on the earlier ones, so a new rule has to go behind the exits that should
// skip it.
std::string Refusal(const WindowSession& session, const CommandNames& names)
{
    const char access = session.GetUserAccess();
    if (access != '2' && access != '3')
        return std::string("The access mode of the session does not allow commands") + kNotSent;
    if (!session.AreLiveData())
        return std::string("No command is sent on historical data") + kNotSent;
    if (names.item == CommandNames::Item::TextMessage)
        return std::string(); // names no firm and no record
    const bool superUser = access == '3';
    const BaseKey own = session.GetUserFirmBaseKey();
    if (names.item == CommandNames::Item::Allocation)
    {
        if (superUser)
            return std::string("Trades are allocated by a ReadWrite user only") + kNotSent;
    }
    else if (superUser && names.remove)
        return std::string(); // the row as the server gave it, only its key needed
    // Comes before the comparison with the own firm, which could not match anything useful while
    // the user's firm is unresolved. The two texts tell a login without a firm name from a name
    // that matched no received firm.
    if (!superUser && IsNone(own))
    {
        const std::string firm = session.GetUserFirm().c_str();
        return firm.empty() ? std::string("The login reply named no firm for the user") + kNotSent
                            : "The user's firm " + firm + " is not among the firms received from the server" +
                                  kNotSent;
    }
    if (std::string refusal = FirmRefusal(session, "firm", names.firm); !refusal.empty())
        return refusal;
    // Deletes skip the source firm and give-up firm checks, so a ReadWrite user's delete still
    // needs a stored main firm but not these two.
    if (names.namesSourceFirm && !names.remove)
        if (std::string refusal = FirmRefusal(session, "source firm", names.sourceFirm); !refusal.empty())
            return refusal;
    if (names.namesGiveUp && !names.remove && !IsGiveUpSendable(session, names.giveUpFirm))
        return UnstoredFirmAdvice(session, "give-up firm", names.giveUpFirm) + kNotSent;
    if (superUser)
        return std::string();
    // Reached by ReadWrite users only, as the SuperUser has returned just above.
    if (!(names.firm == own))
        return "A ReadWrite user's commands name only the user's own firm " +
               std::string(session.GetUserFirm().c_str()) + ", not the " + FirmText(session, names.firm) +
               kNotSent;
    if (names.item == CommandNames::Item::Allocation)
        return std::string();
    // Only a SuperUser sets, clears or deletes an exchange record.
    const bool storedExchange =
        !IsNone(names.recordKey) && session.IsStoredExchangeRecord(names.item, names.recordKey);
    // A delete is refused if either the command's flag or the stored record says exchange. An
    // update is refused only if the two differ, so one that leaves the flag as stored passes. A
    // new record has key 0:0 and counts as not stored, so setting its flag is refused.
    if (names.remove ? (names.exchangeRecord || storedExchange) : names.exchangeRecord != storedExchange)
        return std::string("Only a SuperUser sets, clears or deletes an exchange record") + kNotSent;
    return std::string();
}
} // namespace CommandRules
