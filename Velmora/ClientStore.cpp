/*
 * Keeps ordered maps of rows in step with two indexes by code and with the row references that
 * outside readers hold. Replacing a row under a known key takes its old code out of the index
 * where there is one, announces the change where references may exist, and only then overwrites.
 * Agreements and allocation keys copy firm codes at the moment they are stored, so a firm has to
 * be stored before the rows that name it. Group prices, whether applied or only listed, find their
 * rows through one shared scan of the trade allocations.
 */
#include "ClientStore.h"

#include "TrdFirmId.h"

#include "AllocationKey.h"
#include "BroadcastSubAllocation.h"
#include "BroadcastTradeAllocationGroupPriceUpdate.h"
#include "BroadcastTradeAllocationPriceUpdate.h"
#include "InterfaceView.h"
#include "TradeAllocationIndexes.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

namespace
{
using TradeAllocationIndex::ClearingTypeAllocation;
using TradeAllocationIndex::ClearingTypeGiveUp;
using TradeAllocationIndex::IsGiveUp;
using TradeAllocationIndex::StatusCancelAccepted;
using TradeAllocationIndex::StatusRejected;
// Indexes of the enumeration values the store tests.
// Action key of a group price update that deletes the group's pricing.
constexpr char kGroupActionDelete = 'D';

// Visits, in key order, the stored rows a group price for key concerns: the rows of the same
// trade and verb as the row stored under key (the trade of the first matching row when key is
// not stored) and the give-ups made from key; only active ones unless the group is deleted.
template <class Store, class Visit>
void VisitRelatedTrades(Store& store, const BaseKey& key, bool deleting, Visit visit)
{
    // 0 means the trade is not known yet; it stays 0 when no row is stored under key, until a
    // matching row supplies it.
    int32_t tradeIdentifier = 0;
    TypeVerb verb;
    if (const auto reference = store.find(key); reference != store.end())
    {
        tradeIdentifier = reference->second.TradeIdentifier.Get();
        verb = reference->second.Verb;
    }
    const int32_t identifier = key.Identifier.Get();
    for (auto& entry : store)
    {
        auto& row = entry.second;
        const bool sameTrade = row.TradeIdentifier.Get() == tradeIdentifier && row.Verb == verb;
        // A give-up points back only by identifier, so the other parts of key play no role in this
        // test.
        const bool giveUpOfKey = IsGiveUp(row) && row.PreviousAllocationIdentifier.Get() == identifier;
        if (!sameTrade && !giveUpOfKey)
            continue;
        // The trade is adopted before the activity test, so even an inactive row can supply it.
        // Example: key 7 is not stored and the first match is a give-up made from 7 with trade
        // 500; from there on rows of trade 500 with the same verb match too.
        if (tradeIdentifier == 0)
        {
            tradeIdentifier = row.TradeIdentifier.Get();
            verb = row.Verb;
        }
        if (deleting || row.IsActive())
            visit(row);
    }
}
// The code indexes: every stored row's key under its code, each list kept in key order.
template <class Index, class Code> void AddKey(Index& index, const Code& code, const BaseKey& key)
{
    // Creates the list when the code is new. Inserting at the lower bound keeps the list sorted,
    // but a key already in it would be entered twice, so callers replacing a row call RemoveKey
    // first.
    std::vector<BaseKey>& keys = index[code];
    keys.insert(std::lower_bound(keys.begin(), keys.end(), key), key);
}

// The code must be the one the key was filed under; with any other code the key is not found and
// nothing changes.
template <class Index, class Code> void RemoveKey(Index& index, const Code& code, const BaseKey& key)
{
    const auto entry = index.find(code);
    if (entry == index.end())
        return;
    std::vector<BaseKey>& keys = entry->second;
    const auto position = std::lower_bound(keys.begin(), keys.end(), key);
    if (position != keys.end() && *position == key)
        keys.erase(position);
    // No empty list may stay behind, because FirstKey takes the front of whatever list it finds.
    if (keys.empty())
        index.erase(entry);
}

// The pointer leads into the index's own list, so it holds only until that code's keys change;
// callers copy or use it at once.
template <class Index, class Code> const BaseKey* FirstKey(const Index& index, const Code& code)
{
    const auto entry = index.find(code);
    return entry == index.end() ? nullptr : &entry->second.front();
}
} // namespace

// At least one row per run, since StoreTradeAllocation divides by this number.
ClientStore::ClientStore(std::pmr::memory_resource* upstream, std::size_t runRows)
    : mUpstream(upstream), mTrades(std::make_unique<TradeRows>(upstream)),
      mTradeRunRows(std::max<std::size_t>(runRows, 1))
{
}

ClientStore::~ClientStore()
{
    // Has to happen while the maps still exist; once the body ends, the members free whatever was
    // not handed over.
    LetGoOfRows();
}

// mTrades can be null afterwards, when its rows went to a reader. Clear deals with that; the other
// methods use mTrades unchecked.
void ClientStore::LetGoOfRows()
{
    // The rows an export or a print still reads go to it whole, without a copy, and end with it.
    InterfaceView::HandOverRecords(mAgreements);
    InterfaceView::HandOverRecords(mAllocationKeys);
    InterfaceView::HandOverRecords(mTrades);
}

void ClientStore::Clear()
{
    mFirms.clear();
    mFirmsByCode.clear();
    LetGoOfRows();
    mAgreements.clear();
    mAllocationKeys.clear();
    mAllocationKeysByQuickId.clear();
    if (mTrades)
    {
        // The rows go before the arena's blocks, because without an upstream resource the map's
        // nodes lie in those blocks.
        mTrades->mRows.clear();
        mTrades->mArena.Release();
    }
    else
        mTrades = std::make_unique<TradeRows>(mUpstream);
    // Counting starts again with the cuts, so the next cut falls a full run after the first new
    // row.
    mNewTrades = 0;
    mTradeCuts.clear();
}

// ---- Changes ----------------------------------------------------------------------------

void ClientStore::StoreFirm(const Firm& firm)
{
    const auto [position, inserted] = mFirms.try_emplace(firm.BaseKey, firm);
    if (!inserted)
    {
        // Must come before the overwrite: the old symbol is what leads to the old index entry, and
        // the new firm may carry another one.
        RemoveKey(mFirmsByCode, FirmCodeKey(position->second.Symbol.GetString()), position->first);
        position->second = firm;
    }
    AddKey(mFirmsByCode, FirmCodeKey(position->second.Symbol.GetString()), position->first);
}

void ClientStore::EraseFirm(const BaseKey& key)
{
    const auto position = mFirms.find(key);
    if (position == mFirms.end())
        return;
    // The index entry goes first because its code is read from the row about to be erased.
    RemoveKey(mFirmsByCode, FirmCodeKey(position->second.Symbol.GetString()), key);
    mFirms.erase(position);
}

const SAgreement& ClientStore::StoreAgreement(SAgreement&& row)
{
    row.FirmSymbol = GetFirmSymbol(row.FirmBaseKey);
    row.SourceFirmSymbol = GetFirmSymbol(row.SourceFirmBaseKey);
    // Copied out because the row, with the key inside it, is moved from in the next step.
    const BaseKey key = row.BaseKey;
    // When the key exists, try_emplace leaves its argument unmoved, so row is still whole for the
    // assignment below.
    const auto [position, inserted] = mAgreements.try_emplace(key, std::move(row));
    if (!inserted)
    {
        InterfaceView::RecordChanging(&position->second);
        position->second = std::move(row);
    }
    return position->second;
}

bool ClientStore::EraseAgreement(const BaseKey& key)
{
    // The returned handle is a temporary, so the row is freed at the end of this statement, after
    // its change has been announced.
    return !ExtractAgreement(key).empty();
}

std::map<BaseKey, SAgreement>::node_type ClientStore::ExtractAgreement(const BaseKey& key)
{
    // Extracting unlinks the node without moving the row, so its address is still the one the row
    // references know when the change is announced.
    auto node = mAgreements.extract(key);
    if (!node.empty())
        InterfaceView::RecordChanging(&node.mapped());
    return node;
}

const SAllocationKey& ClientStore::StoreAllocationKey(SAllocationKey&& row)
{
    row.FirmSymbol = GetFirmSymbol(row.FirmBaseKey);
    row.GiveUpFirmSymbol = row.GiveUpFirmBaseKey.Session.Get() == kAnyGiveUpFirmSession
                               ? TypeFirmIdentification("000*")
                               : GetFirmSymbol(row.GiveUpFirmBaseKey);
    const BaseKey key = row.BaseKey;
    const auto [position, inserted] = mAllocationKeys.try_emplace(key, std::move(row));
    if (!inserted)
    {
        // Uses the quick id of the stored row, not the new one: if key 5 changes from "A" to "B",
        // it must leave the list of "A" before AddKey files it under "B".
        RemoveKey(mAllocationKeysByQuickId, position->second.QuickId, key);
        InterfaceView::RecordChanging(&position->second);
        position->second = std::move(row);
    }
    AddKey(mAllocationKeysByQuickId, position->second.QuickId, key);
    return position->second;
}

bool ClientStore::EraseAllocationKey(const BaseKey& key)
{
    return !ExtractAllocationKey(key).empty();
}

std::map<BaseKey, SAllocationKey>::node_type ClientStore::ExtractAllocationKey(const BaseKey& key)
{
    auto node = mAllocationKeys.extract(key);
    if (!node.empty())
    {
        // The extracted row still holds its quick id, which is needed to find its index entry.
        RemoveKey(mAllocationKeysByQuickId, node.mapped().QuickId, node.key());
        InterfaceView::RecordChanging(&node.mapped());
    }
    return node;
}

std::size_t ClientStore::QuickIdHash::operator()(const TypeQuickId& quickId) const
{
    // Hashes the text up to its terminating NUL, so bytes behind it have no effect.
    return std::hash<std::string_view>()(std::string_view(quickId.GetString()));
}

SBroadcastTradeAllocation& ClientStore::StoreTradeAllocation(SBroadcastTradeAllocation&& row)
{
    const BaseKey key = static_cast<const BaseKey&>(row.BaseKey);
    auto [position, inserted] = mTrades->mRows.try_emplace(key, std::move(row));
    // Only new keys count towards a cut; a replacement leaves the counter alone. With runs of 2048
    // rows, the 2048th and 4096th new keys become cuts.
    if (!inserted)
    {
        InterfaceView::RecordChanging(&position->second);
        position->second = std::move(row);
    }
    else if (++mNewTrades % mTradeRunRows == 0)
        mTradeCuts.push_back(key);
    return position->second;
}

const SBroadcastTradeAllocation* ClientStore::StoreSubAllocation(const BroadcastSubAllocation& subAllocation)
{
    const auto parent = mTrades->mRows.find(subAllocation.BroadcastAllocationBaseKey);
    if (parent == mTrades->mRows.end())
        return nullptr;
    // Works on a copy, so the update does not touch the parent in place. The copy is stored under
    // the key it holds after Update.
    SBroadcastTradeAllocation row = parent->second;
    row.Update(subAllocation);
    return &StoreTradeAllocation(std::move(row));
}

// As a non-template overload this wins over the header's template for price updates, which is how
// UpdateTradeAllocation reaches the parent trade.
const BaseKey& ClientStore::RowKeyOf(const BroadcastTradeAllocationPriceUpdate& message)
{
    return static_cast<const BaseKey&>(message.ParentTrade);
}

// Defined here because the header only declares the message type, while its ApplyGroupPrice
// template needs the answer.
bool ClientStore::IsGroupDelete(const BroadcastTradeAllocationGroupPriceUpdate& message)
{
    return message.AllocationGroupAction.Get() == kGroupActionDelete;
}

const std::vector<BaseKey>& ClientStore::TradeListOf(const BroadcastTradeAllocationGroupPriceUpdate& message)
{
    return message.TradeList;
}

void ClientStore::CollectRelated(const BaseKey& key, bool deleting,
                                 std::vector<SBroadcastTradeAllocation*>& rows)
{
    // Appends without clearing; the caller empties the list between trades. The pointers stay good
    // while rows are changed, since map nodes do not move.
    VisitRelatedTrades(mTrades->mRows, key, deleting,
                       [&](SBroadcastTradeAllocation& row) { rows.push_back(&row); });
}

// The caller must have announced the change of row already; nothing here does so.
void ClientStore::ApplyGroupPriceTo(SBroadcastTradeAllocation& row,
                                    const BroadcastTradeAllocationGroupPriceUpdate& message, bool deleting)
{
    if (deleting)
        row.UpdateOnDelete();
    else
        row.Update(message);
}

// ---- Lookups ----------------------------------------------------------------------------

TypeFirmIdentification ClientStore::GetFirmSymbol(const BaseKey& key) const
{
    const auto firm = mFirms.find(key);
    // An unknown firm gives a default-constructed code, not an error.
    return firm == mFirms.end() ? TypeFirmIdentification() : firm->second.Symbol;
}

std::string ClientStore::NormalFirmCode(const char* code)
{
    // The stored form: a prefixed code ("QPX101") loses its prefix and is '0'-filled to 4.
    const size_t length = std::strlen(code);
    char out[16];
    // A text of just the three prefix characters is not treated as prefixed. The length is passed
    // on because the string is built from the count FromPrefixed returns, not from a terminator.
    if (length > 3 && std::strncmp(code, TrdFirmId::sFirmPrefix, 3) == 0)
        return std::string(out, TypeFirmIdentification::FromPrefixed(code, length, out));
    // The firm code's own reading of a text: short codes '0'-filled to 4.
    return TypeFirmIdentification(code).GetString();
}

uint64_t ClientStore::FirmCodeKey(const char* code)
{
    // NormalFirmCode's form written in place: at most 8 characters and no NUL among them, so
    // the zero-padded bytes tell codes apart. Only the first 12 characters can matter.
    const size_t length = ::strnlen(code, 12);
    char out[16];
    uint64_t size = 0;
    if (length > 3 && std::memcmp(code, TrdFirmId::sFirmPrefix, 3) == 0)
        size = TypeFirmIdentification::FromPrefixed(code, length, out);
    else if (length > 0 && length < 4)
    {
        // Short codes are '0'-filled to 4, as the firm code reads a text.
        std::memset(out, '0', 4 - length);
        // Right-aligns the code behind the fill: "12" gets two '0' characters and lands at offset
        // 2, giving "0012".
        std::memcpy(out + 4 - length, code, length);
        size = 4;
    }
    else
    {
        // Longer codes are cut to the 8 bytes that fit the number.
        size = length < 8 ? length : 8;
        std::memcpy(out, code, size);
    }
    // Starting from zero pads the bytes a shorter code leaves unset, so equal codes give equal
    // numbers. The value depends on the machine's byte order and serves for comparison only.
    uint64_t packed = 0;
    std::memcpy(&packed, out, size);
    return packed;
}

BaseKey ClientStore::FirstFirmWithSymbol(const TypeFirmIdentification& symbol) const
{
    // Goes through the same packing as StoreFirm, so a prefixed spelling finds a firm stored under
    // the plain one.
    const BaseKey* first = FirstKey(mFirmsByCode, FirmCodeKey(symbol.GetString()));
    return first ? *first : BaseKey();
}

void ClientStore::GetFirmList(std::vector<TypeFirmIdentification>& list) const
{
    list.clear();
    for (const auto& entry : mFirms)
        list.push_back(entry.second.Symbol);
}

// One entry for each agreement, in agreement key order: a firm with three agreements is listed
// three times.
void ClientStore::GetAgreementFirmList(std::vector<TypeFirmIdentification>& list) const
{
    list.clear();
    for (const auto& entry : mAgreements)
        list.push_back(entry.second.FirmSymbol);
}

bool ClientStore::IsAgreementUnique(const SAgreement& agreement) const
{
    // The row under the agreement's own key is skipped, so an agreement being edited does not
    // clash with its stored self.
    for (const auto& [key, stored] : mAgreements)
        if (!(key == agreement.BaseKey) && stored.FirmBaseKey == agreement.FirmBaseKey &&
            stored.SourceFirmBaseKey == agreement.SourceFirmBaseKey &&
            stored.ClassModel == agreement.ClassModel)
            return false;
    return true;
}

std::string ClientStore::GetQuickId(const BaseKey& key) const
{
    const auto stored = mAllocationKeys.find(key);
    return stored == mAllocationKeys.end() ? std::string() : std::string(stored->second.QuickId.GetString());
}

const BaseKey* ClientStore::FirstAllocationKeyWithQuickId(const TypeQuickId& quickId) const
{
    return FirstKey(mAllocationKeysByQuickId, quickId);
}

BaseKey ClientStore::GetAllocationKeyBaseKey(const std::string& quickId) const
{
    // Read as a quick id: cut to its length and at a NUL.
    const BaseKey* stored = FirstAllocationKeyWithQuickId(TypeQuickId(quickId));
    // Copied, so the result does not depend on the index staying unchanged.
    return stored ? *stored : BaseKey();
}

bool ClientStore::GetAllocationKey(AllocationKey& key, const std::string& quickId) const
{
    // The whole text must equal a stored quick id: a longer text or one holding a NUL is none.
    if (quickId.size() > TypeQuickId::GetMaxSize() || std::strlen(quickId.c_str()) != quickId.size())
        return false;
    const BaseKey* stored = FirstAllocationKeyWithQuickId(TypeQuickId(quickId));
    if (!stored)
        return false;
    // No end test is needed: the index names only keys stored in mAllocationKeys, as both are
    // changed together. On the false paths above, key is left untouched.
    key = mAllocationKeys.find(*stored)->second.GetRecord();
    return true;
}

void ClientStore::GetQuickIdList(std::vector<std::string>& list) const
{
    // Appends to list, unlike the firm lists, which are emptied first.
    for (const auto& entry : mAllocationKeys)
        list.emplace_back(entry.second.QuickId.GetString());
}

bool ClientStore::IsAllocationKeyUnique(const AllocationKey& key) const
{
    // A quick id may repeat as long as the firm or the class model code differs, which is why the
    // index keeps a list of keys per quick id.
    for (const auto& [storedKey, stored] : mAllocationKeys)
        if (!(storedKey == key.BaseKey) &&
            std::strcmp(stored.QuickId.GetString(), key.QuickId.GetString()) == 0 &&
            stored.FirmBaseKey == key.FirmBaseKey && stored.ClassModelCode == key.ClassModelCode)
            return false;
    return true;
}

// Finds direct successors only: rows made from those rows are not followed. Matches are appended
// as copies. A give-up counts whatever its volume, other rows only with a volume above 0.
void ClientStore::FindAllocationHistory(const BroadcastTradeAllocation& trade,
                                        std::vector<SBroadcastTradeAllocation>& list) const
{
    const int32_t identifier = trade.BaseKey.Identifier.Get();
    for (const auto& entry : mTrades->mRows)
    {
        const SBroadcastTradeAllocation& row = entry.second;
        const unsigned char status = row.ClearingStatus.Get();
        if (row.PreviousAllocationIdentifier.Get() == identifier && status != StatusRejected &&
            status != StatusCancelAccepted && (IsGiveUp(row) || row.AllocationVolume.Get() > 0))
            list.push_back(row);
    }
}

bool ClientStore::IsGiveUpReceived(const BroadcastTradeAllocation& row,
                                   BroadcastTradeAllocation& giveUp) const
{
    if (row.ClearingType.Get() != ClearingTypeAllocation)
        return false;
    const int32_t previous = row.PreviousAllocationIdentifier.Get();
    // Scans because only the identifier of the earlier row is known, not its full key. The first
    // give-up in key order wins, and giveUp is written only on success.
    for (const auto& [key, stored] : mTrades->mRows)
        if (key.Identifier.Get() == previous && IsGiveUp(stored))
        {
            giveUp = stored.GetRecord();
            return true;
        }
    return false;
}

void ClientStore::FindRelatedRecordsForGroupPriceMsg(const BaseKey& key, bool deleting,
                                                     std::vector<SBroadcastTradeAllocation>& list) const
{
    // Same selection as CollectRelated, but the rows are copied, so later changes in the store do
    // not reach list.
    VisitRelatedTrades(mTrades->mRows, key, deleting,
                       [&](const SBroadcastTradeAllocation& row) { list.push_back(row); });
}
