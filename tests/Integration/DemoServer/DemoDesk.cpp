/*
 * Plays the server's side of allocation, agreement and allocation key commands on a generated day.
 * Execute reads the command type and passes the text to a handler, which changes the desk's state,
 * collects broadcasts and returns an error text, empty on success. Agreements and keys are held in
 * maps from the start, whereas a trade stays payload text until FindTrade first reads it into
 * mChanged, which from then on stands for it. ForEachRecord gives out the resulting state for a
 * later download. The form of firm codes is a process-wide setting, so guards change it only
 * around a single read or write.
 */
#include "DemoDesk.h"

#include "BroadcastTradeAllocationKill.h"
#include "BroadcastTradeAllocationUpdate.h"
#include "ClearingCodes.h"
#include "CommandCancelAllocation.h"
#include "CommandNewAllocation.h"
#include "MException.h"
#include "MMsgFormat.h"
#include "RecordCommands.h"
#include "TradeAllocationIndexes.h"
#include "TrdFirmId.h"

#include <cstdio>
#include <cstdlib>

namespace
{
constexpr std::size_t kPayloadHeader = 16; // "AS", sequence (9), message number (5)
// These sessions are the ones DemoDay gives its trades, agreements and allocation keys, so new
// records continue the same key ranges.
constexpr int32_t kTradeSession = 5;
constexpr int32_t kAgreementSession = 2;
constexpr int32_t kAllocationKeySession = 3;
constexpr int32_t kCancelSession = 6;
constexpr uint32_t kRefused = 1;

using namespace TradeAllocationIndex;

// Firm codes go out in their stored form, as the day's records carry them.
class FourDigitFirms
{
public:
    // Saves the old value instead of assuming one, so guards can nest; the destructor puts it back
    // on every way out, exceptions included.
    FourDigitFirms() : mSaved(TrdFirmId::sMsgFormatOutputIn4DigitForm)
    {
        TrdFirmId::sMsgFormatOutputIn4DigitForm = true;
    }
    ~FourDigitFirms() { TrdFirmId::sMsgFormatOutputIn4DigitForm = mSaved; }
    // A copy would restore the flag a second time, perhaps after someone else changed it.
    FourDigitFirms(const FourDigitFirms&) = delete;
    FourDigitFirms& operator=(const FourDigitFirms&) = delete;

private:
    bool mSaved;
};

template <class T> std::string Body(T& record)
{
    // Must live until the fields are written, hence a named object and not a temporary.
    const FourDigitFirms firms;
    MMsgWriter writer;
    record.ObjectIterator(writer);
    return std::string(writer.GetBuffer(), writer.GetBufferLen());
}

// Firm codes read in the form they are written, as the day's records and the desk's own
// broadcasts carry them ("0042"): read in the client's prefixed form, they would be cut ("0002").
class StoredFirms
{
public:
    // The counterpart for reading: it changes the input flag and leaves the output flag alone.
    StoredFirms() : mSaved(TrdFirmId::sMsgFormatInputAsIs) { TrdFirmId::sMsgFormatInputAsIs = true; }
    ~StoredFirms() { TrdFirmId::sMsgFormatInputAsIs = mSaved; }
    StoredFirms(const StoredFirms&) = delete;
    StoredFirms& operator=(const StoredFirms&) = delete;

private:
    bool mSaved;
};

// Reads a record from wire text; false when the text does not hold one.
template <class T> bool Read(T& record, std::string_view text)
{
    // The reader takes a pointer to writable characters, which a view does not offer.
    std::string copy(text);
    MMsgFormat reader(copy.data(), static_cast<int32_t>(copy.size()), false);
    try
    {
        // The same field walk as in Body; the object passed in decides whether fields are read or
        // written. If it throws, the record may be partly filled, so callers drop it on false.
        record.ObjectIterator(reader);
    }
    catch (const MException&)
    {
        return false;
    }
    return true;
}

// Reads a record that the desk keeps, in the stored form of its firm codes.
template <class T> bool ReadStored(T& record, std::string_view text)
{
    // For the day's payloads only. Commands come from the client and go through plain Read, in the
    // client's form of the codes.
    const StoredFirms firms;
    return Read(record, text);
}

// The record a record command carries.
template <class Command, class Record> bool ReadRecord(std::string_view text, Record& record)
{
    // The whole command is read first, so the caller's record changes only when the text was
    // readable.
    Command command;
    if (!Read(command, text))
        return false;
    record = command.Record;
    return true;
}

std::string KeyText(const BaseKey& key)
{
    // For example "5:12" for session 5, identifier 12, as the error texts show keys.
    return std::to_string(key.Session.Get()) + ":" + std::to_string(key.Identifier.Get());
}

uint32_t NumberOf(const std::string& payload)
{
    // The number follows "AS" and nine sequence digits: 2 + 9 = 11, five digits long.
    return static_cast<uint32_t>(std::strtoul(payload.substr(11, 5).c_str(), nullptr, 10));
}
} // namespace

DemoDesk::DemoDesk(uint32_t trades, bool oddKeys, uint32_t unstoredGiveUpEvery)
    : mDay(trades, oddKeys, unstoredGiveUpEvery), mTrades(trades), mNextTrade(static_cast<int32_t>(trades))
{
    // Trades are the last payloads of a day. With 100 trades and no odd keys, 12 firms, 5
    // agreements and 5 keys come first, so this is 122 - 100 = 22.
    mFirstTrade = mDay.Payloads().size() - trades;
    for (const std::string& payload : mDay.Payloads())
    {
        const std::string_view body = std::string_view(payload).substr(kPayloadHeader);
        if (NumberOf(payload) == MsgNumberAgreement)
        {
            Agreement agreement;
            // A record that cannot be read is left out of the map, and so out of later downloads.
            if (ReadStored(agreement, body))
                mAgreements[agreement.BaseKey.Identifier.Get()] = agreement;
        }
        else if (NumberOf(payload) == MsgNumberAllocationKey)
        {
            AllocationKey key;
            if (ReadStored(key, body))
                mAllocationKeys[key.BaseKey.Identifier.Get()] = key;
        }
    }
    // The highest identifier in use, as the map is ordered. The day's agreements end at 6, so the
    // first new one becomes 7; keys end at 5, or at 10 with the odd ones.
    if (!mAgreements.empty())
        mNextAgreement = mAgreements.rbegin()->first;
    if (!mAllocationKeys.empty())
        mNextAllocationKey = mAllocationKeys.rbegin()->first;
}

std::string DemoDesk::Payload(uint32_t sequence, uint32_t messageNumber, std::string_view body)
{
    char header[32];
    // Builds the same 16-character header as the day's payloads; the remainder keeps the message
    // number to five digits.
    std::snprintf(header, sizeof header, "AS%09u%05u", sequence, messageNumber % 100000);
    std::string payload(header);
    payload.append(body);
    return payload;
}

std::size_t DemoDesk::RecordCount() const
{
    // Must agree with the number of visits ForEachRecord makes. Changed trades are not added,
    // because they replace a day's trade, and new rows are counted through mNew. Cancelled rows
    // stay in both.
    return DemoDay::kFirms + mAgreements.size() + mAllocationKeys.size() + mTrades + mNew.size();
}

void DemoDesk::ForEachRecord(const std::function<void(uint32_t, std::string_view)>& visit) const
{
    // Firms have no command that changes them, so they go out straight from the day's payloads.
    for (const std::string& payload : mDay.Payloads())
    {
        const uint32_t number = NumberOf(payload);
        if (number == MsgNumberFirm)
            visit(number, std::string_view(payload).substr(kPayloadHeader));
    }
    for (const auto& [id, agreement] : mAgreements)
    {
        // Body needs a record it may modify, which the map's elements are not in this const
        // method.
        Agreement copy = agreement;
        // The text is a temporary that ends with this statement, so a visitor must copy whatever
        // it wants to keep.
        visit(MsgNumberAgreement, Body(copy));
    }
    for (const auto& [id, key] : mAllocationKeys)
    {
        AllocationKey copy = key;
        visit(MsgNumberAllocationKey, Body(copy));
    }
    // Trades carry identifiers 1, 2, ... in payload order, so counting them gives the identifier
    // without reading the body.
    int32_t identifier = 0;
    for (const std::string& payload : mDay.Payloads())
    {
        if (NumberOf(payload) != MsgNumberTradeAllocation)
            continue;
        const auto changed = mChanged.find(++identifier);
        if (changed == mChanged.end())
            visit(MsgNumberTradeAllocation, std::string_view(payload).substr(kPayloadHeader));
        else
        {
            BroadcastTradeAllocation copy = changed->second;
            visit(MsgNumberTradeAllocation, Body(copy));
        }
    }
    // Rows made by Allocate follow the day's trades in the order of their creation. Each has an
    // entry in mChanged, which at() relies on.
    for (const int32_t id : mNew)
    {
        BroadcastTradeAllocation copy = mChanged.at(id);
        visit(MsgNumberTradeAllocation, Body(copy));
    }
}

// Gives the changeable row of a trade, or null for an unknown identifier or an unreadable payload.
// Cancel holds one row while it asks for a second, so mChanged must be a container that keeps its
// elements in place when it grows.
BroadcastTradeAllocation* DemoDesk::FindTrade(int32_t identifier)
{
    // Looked up first, since this is where earlier changes are, and because new rows have
    // identifiers beyond mTrades.
    if (const auto changed = mChanged.find(identifier); changed != mChanged.end())
        return &changed->second;
    // The test for less than 1 comes first, so the conversion to unsigned sees no negative value.
    if (identifier < 1 || static_cast<uint32_t>(identifier) > mTrades)
        return nullptr;
    const std::string& payload = mDay.Payloads()[mFirstTrade + static_cast<std::size_t>(identifier - 1)];
    BroadcastTradeAllocation row;
    if (!ReadStored(row, std::string_view(payload).substr(kPayloadHeader)))
        return nullptr;
    // A row fetched for a command that is then refused stays here too, with the content it had in
    // the payload.
    return &mChanged.emplace(identifier, std::move(row)).first->second;
}

DemoDesk::Outcome DemoDesk::Execute(uint32_t sequence, std::string_view command)
{
    Outcome outcome;
    // Reads only what is needed to learn the command type; the handler then reads the full text
    // again as its own command.
    IdentifiedCommand identified;
    std::string error;
    if (!Read(identified, command))
        error = "Unknown command";
    else
        switch (identified.CommandType.Get())
        {
        case CommandTypeNewAllocation:
            error = Allocate(command, outcome.broadcasts);
            break;
        case CommandTypeCancelAllocation:
            error = Cancel(command, outcome.broadcasts);
            break;
        case CommandTypeUpdateAgreement:
        case CommandTypeDeleteAgreement:
            error = UpdateAgreement(command, identified.CommandType.Get() == CommandTypeDeleteAgreement,
                                    outcome.broadcasts);
            break;
        case CommandTypeUpdateAllocationKey:
        case CommandTypeDeleteAllocationKey:
            error = UpdateAllocationKey(
                command, identified.CommandType.Get() == CommandTypeDeleteAllocationKey, outcome.broadcasts);
            break;
        default:
            error = "Unknown command";
            break;
        }
    if (!error.empty())
    {
        // A refused command announces nothing, whatever its handler had collected.
        outcome.broadcasts.clear();
        outcome.response = DemoDay::CommandRefused(sequence, kRefused, error);
    }
    else
        outcome.response = DemoDay::CommandDone(sequence);
    return outcome;
}

// Moves volume from a row to a new one. All checks come before the first change, so a refusal
// leaves the row as it was. Allocating 30 of 100 leaves 70 on the row and makes a new row of 30.
std::string DemoDesk::Allocate(std::string_view text, std::vector<Broadcast>& out)
{
    CommandNewAllocation command;
    if (!Read(command, text))
        return "Unknown command";
    BroadcastTradeAllocation* found = FindTrade(command.PreviousAllocationBaseKey.Identifier.Get());
    const std::string key = KeyText(command.PreviousAllocationBaseKey);
    if (found == nullptr)
        return "Unable to find account information (" + key + ")";
    BroadcastTradeAllocation& row = *found;
    const unsigned char status = row.ClearingStatus.Get();
    if (status != StatusWaiting && status != StatusAccepted && status != StatusSentInProgress)
        return "Clearing status invalid for allocation";
    if (row.CancelSequence.Identifier.Get() != 0 || row.TradeStatus.Get() != 0)
        return "Trade already cancelled";
    // The volume must be from 1 up to what is left, so a row that has given everything away
    // refuses any further allocation.
    if (command.Volume.Get() <= 0 || command.Volume.Get() > row.AllocationVolume.Get())
        return "Not enough quantity to allocate [" + key + "]";
    // An allocation cannot be split again; it has to be cancelled first, which returns its volume.
    if (row.ClearingType.Get() == ClearingTypeAllocation)
        return "Allocation [" + key + "] already allocated";
    // A give-up key with either part set names a firm, which must be one of the day's (the
    // wildcard 999:0 of an allocation key is none).
    const int32_t giveUpFirm = command.GiveUpFirmBaseKey.Identifier.Get();
    // An empty key means no give-up. A key such as 1:0 is not empty but names no firm, so it is
    // refused, and so is 999:0 for its session.
    if (!(command.GiveUpFirmBaseKey == BaseKey()) &&
        (command.GiveUpFirmBaseKey.Session.Get() != DemoDay::kFirmSession || giveUpFirm < 1 ||
         giveUpFirm > DemoDay::kFirms))
        return "Unable to find firm (" + KeyText(command.GiveUpFirmBaseKey) + ")";

    // The row gives the volume away: its update goes out first.
    row.AllocationVolume = row.AllocationVolume.Get() - command.Volume.Get();
    // Built after the subtraction, so the client sees the reduced volume.
    BroadcastTradeAllocationUpdate update(row);
    out.push_back({MsgNumberTradeAllocationUpdate, Body(update)});

    // Starts as a copy, so symbol, trade identifier and firm carry over; the fields below are
    // those in which the new row differs.
    BroadcastTradeAllocation made = row;
    made.BaseKey = BaseKey(kTradeSession, ++mNextTrade);
    // Cancel follows this identifier to return the volume.
    made.PreviousAllocationIdentifier = row.BaseKey.Identifier.Get();
    made.AllocationVolume = command.Volume.Get();
    made.OriginalVolume = command.Volume.Get();
    made.AccountType = command.AccountType;
    made.PostingAction = command.PostingAction;
    made.HedgeSpec = command.HedgeSpec;
    made.ClientAccountNumber = command.ClientAccountNumber;
    made.SubAccount = command.SubAccount;
    made.QuickId = command.QuickId;
    made.UserId = command.UserId.c_str();
    if (giveUpFirm != 0)
    {
        // Given up (or back) to another firm, which allocates it on its side.
        made.ClearingType.Set(ClearingTypeGiveUp);
        made.ClearingStatus.Set(StatusAccepted);
        made.GiveUpFirm = TypeFirmIdentification(DemoDay::FirmCode(giveUpFirm).c_str());
    }
    else
    {
        made.ClearingType.Set(ClearingTypeAllocation);
        made.ClearingStatus.Set(StatusWaiting);
    }
    // From here there are two copies: made keeps the state for the first broadcast, stored is the
    // desk's own row, which is changed below.
    BroadcastTradeAllocation& stored = mChanged.emplace(made.BaseKey.Identifier.Get(), made).first->second;
    mNew.push_back(made.BaseKey.Identifier.Get());
    out.push_back({MsgNumberTradeAllocation, Body(made)});
    // Follows the new row's broadcast, so the client first sees the allocation waiting and then
    // accepted. That makes three broadcasts here, against two for a give-up, which is accepted at
    // once.
    if (giveUpFirm == 0)
    {
        // The clearing house accepts the allocation.
        stored.ClearingStatus.Set(StatusAccepted);
        BroadcastTradeAllocationUpdate accepted(stored);
        out.push_back({MsgNumberTradeAllocationUpdate, Body(accepted)});
    }
    return std::string();
}

std::string DemoDesk::Cancel(std::string_view text, std::vector<Broadcast>& out)
{
    CommandCancelAllocation command;
    if (!Read(command, text))
        return "Unknown command";
    BroadcastTradeAllocation* found = FindTrade(command.CancelBaseKey.Identifier.Get());
    const std::string key = KeyText(command.CancelBaseKey);
    if (found == nullptr)
        return "Unable to find account information (" + key + ")";
    BroadcastTradeAllocation& row = *found;
    const std::string firm = row.FirmIdentification.c_str();
    // The error names the row's actual clearing type, for instance when someone tries to cancel a
    // trade or a give-up.
    if (row.ClearingType.Get() != ClearingTypeAllocation)
        return std::string(TypeClearingType::Name(row.ClearingType.Get())) + " [" + firm + " - " + key +
               "] can not be cancelled";
    // The cancel sequence is set further down, so a second cancel of the same allocation ends
    // here.
    if (row.CancelSequence.Identifier.Get() != 0 || row.ClearingStatus.Get() == StatusRejected)
        return "Allocation [" + firm + " - " + key + "] can not be cancelled";

    // The cancel goes to the clearing house, which accepts it: the allocation ends and its
    // volume goes back to the row it came from.
    row.CancelSequence = BaseKey(kCancelSession, ++mNextCancel);
    row.CancelUserId = command.UserId.c_str();
    row.ClearingStatus.Set(StatusCancelInProgress);
    // Each broadcast is built from the row as it stands at that moment, so the two status changes
    // must stay interleaved with their messages.
    BroadcastTradeAllocationUpdate inProgress(row);
    out.push_back({MsgNumberTradeAllocationUpdate, Body(inProgress)});
    row.ClearingStatus.Set(StatusCancelAccepted);
    BroadcastTradeAllocationUpdate accepted(row);
    out.push_back({MsgNumberTradeAllocationUpdate, Body(accepted)});
    MDateTime now;
    now.SetNow();
    BroadcastTradeAllocationKill kill(row, now);
    // The kill is applied to the desk's row as well, so a later download shows the allocation as
    // ended too.
    row.Update(kill);
    out.push_back({MsgNumberTradeAllocationKill, Body(kill)});
    const int32_t volume = row.AllocationVolume.Get();
    // A row without a known predecessor gives no volume back. The second test keeps a row that
    // names itself from receiving its own volume.
    if (BroadcastTradeAllocation* parent = FindTrade(row.PreviousAllocationIdentifier.Get());
        parent != nullptr && parent != &row)
    {
        // In the example of 30 out of 100, the parent goes from 70 back to 100 and can be
        // allocated again.
        parent->AllocationVolume = parent->AllocationVolume.Get() + volume;
        BroadcastTradeAllocationUpdate update(*parent);
        out.push_back({MsgNumberTradeAllocationUpdate, Body(update)});
    }
    return std::string();
}

// Covers three cases: erase removes a known agreement, identifier 0 creates one, and another
// identifier replaces the stored one. An identifier that is set but unknown is refused.
std::string DemoDesk::UpdateAgreement(std::string_view text, bool erase, std::vector<Broadcast>& out)
{
    Agreement agreement;
    if (!(erase ? ReadRecord<CommandDeleteAgreement>(text, agreement)
                : ReadRecord<CommandUpdateAgreement>(text, agreement)))
        return "Unknown command";
    const int32_t id = agreement.BaseKey.Identifier.Get();
    const auto stored = mAgreements.find(id);
    // Identifier 0 stands for "not stored yet" and so never counts as known.
    const bool known = id != 0 && stored != mAgreements.end();
    if (erase)
    {
        if (!known)
            return "Unable to find agreement (" + KeyText(agreement.BaseKey) + ")";
        // Copied before the erase, which ends the iterator. The broadcast carries the stored
        // record and not what the command sent.
        Agreement gone = stored->second;
        mAgreements.erase(stored);
        out.push_back({MsgNumberAgreementDeleted, Body(gone)});
        return std::string();
    }
    if (id != 0 && !known)
        return "Unable to find agreement (" + KeyText(agreement.BaseKey) + ")";
    // The desk picks the key of a new agreement; the first one on a generated day is 2:7.
    if (!known)
        agreement.BaseKey = BaseKey(kAgreementSession, ++mNextAgreement);
    // The whole record is replaced, so a field left empty in the command ends up empty in the
    // store.
    mAgreements[agreement.BaseKey.Identifier.Get()] = agreement;
    // A new agreement is announced with the message number used in the download, a changed one
    // with the number for updates.
    out.push_back({known ? MsgNumberAgreementUpdated : MsgNumberAgreement, Body(agreement)});
    return std::string();
}

// Follows the same rules as UpdateAgreement, on the allocation keys. Neither the firm nor the
// give-up firm of a key is checked here; Allocate checks the give-up firm when a command names
// one.
std::string DemoDesk::UpdateAllocationKey(std::string_view text, bool erase, std::vector<Broadcast>& out)
{
    AllocationKey key;
    if (!(erase ? ReadRecord<CommandDeleteAllocationKey>(text, key)
                : ReadRecord<CommandUpdateAllocationKey>(text, key)))
        return "Unknown command";
    const int32_t id = key.BaseKey.Identifier.Get();
    const auto stored = mAllocationKeys.find(id);
    const bool known = id != 0 && stored != mAllocationKeys.end();
    if (erase)
    {
        if (!known)
            return "Unable to find allocation key (" + KeyText(key.BaseKey) + ")";
        // The copy outlives the erase and supplies the text of the deletion broadcast.
        AllocationKey gone = stored->second;
        mAllocationKeys.erase(stored);
        out.push_back({MsgNumberAllocationKeyDeleted, Body(gone)});
        return std::string();
    }
    if (id != 0 && !known)
        return "Unable to find allocation key (" + KeyText(key.BaseKey) + ")";
    // The first new key is 3:6, or 3:11 when the day has the odd keys.
    if (!known)
        key.BaseKey = BaseKey(kAllocationKeySession, ++mNextAllocationKey);
    mAllocationKeys[key.BaseKey.Identifier.Get()] = key;
    // The record is written after its key is assigned, so the client learns the identifier to use
    // in later commands.
    out.push_back({known ? MsgNumberAllocationKeyUpdated : MsgNumberAllocationKey, Body(key)});
    return std::string();
}
