// The session's store of trade allocations: the handlers of new rows, sub-allocations and
// update messages, and the lookups the windows and reports make.

#include "VLXEventManager.h"

#include "BroadcastSubAllocation.h"
#include "BroadcastTradeAllocationClearing.h"
#include "BroadcastTradeAllocationGroupPriceUpdate.h"
#include "BroadcastTradeAllocationKill.h"
#include "BroadcastTradeAllocationPriceUpdate.h"
#include "BroadcastTradeAllocationUpdate.h"
#include "MError.h"
#include "SBroadcastTradeAllocation.h"
#include "WaitCursor.h"

namespace
{
// Indexes of the enumeration values the store tests.
constexpr unsigned char kClearingStatusRejected = 3;
// Rows with this status or the rejected one are left out of the allocation history. The numbers
// are compared with the raw index of the field, so they must follow the order of the enumeration.
constexpr unsigned char kClearingStatusCancelAccepted = 5;
constexpr unsigned char kClearingTypeAllocation = 0;
// IsGiveUpReceived starts from a row of the allocation type and looks for one of this type.
constexpr unsigned char kClearingTypeGiveUp = 1;

bool IsGiveUp(const BroadcastTradeAllocation& row)
{
    return row.ClearingType.Get() == kClearingTypeGiveUp;
}

// Key of the row an update message changes: its own key, or for a price update its parent trade.
template <class Message> const BaseKey& RowKeyOf(const Message& message)
{
    // Returns a reference into the message, so the message must outlive its use.
    return static_cast<const BaseKey&>(message.BaseKey);
}
// Overload resolution prefers this plain function to the template for a price update. Without it
// the update would be looked up under its own key instead of its parent trade's.
const BaseKey& RowKeyOf(const BroadcastTradeAllocationPriceUpdate& message)
{
    return static_cast<const BaseKey&>(message.ParentTrade);
}

// Visits, in key order, the stored rows a group price for key concerns: the rows of the same
// trade and verb as the row stored under key (the trade of the first matching row when key is
// not stored) and the give-ups made from key; only active ones unless the group is deleted.
template <class Store, class Visit>
void VisitRelatedTrades(Store& store, const BaseKey& key, bool deleting, Visit visit)
{
    // Zero stands for "no trade known yet" and is tested again inside the loop.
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
        // Trade and verb must both agree, so rows of the same trade with another verb are not
        // taken by this test.
        const bool sameTrade = row.TradeIdentifier.Get() == tradeIdentifier && row.Verb == verb;
        // Only the identifier part of the key counts here. For key identifier 12, a give-up whose
        // previous allocation is 12 is related even if its trade number differs.
        const bool giveUpOfKey = IsGiveUp(row) && row.PreviousAllocationIdentifier.Get() == identifier;
        if (!sameTrade && !giveUpOfKey)
            continue;
        // With key 12 not stored, a first match that is a give-up of 12 in trade 40 sets the trade
        // to 40, and later rows of trade 40 with its verb match too. This precedes the active
        // test, so an inactive row can also set the trade.
        if (tradeIdentifier == 0)
        {
            tradeIdentifier = row.TradeIdentifier.Get();
            verb = row.Verb;
        }
        if (deleting || row.IsActive())
            visit(row);
    }
}
} // namespace

// ---- Handlers ---------------------------------------------------------------------------

void VLXEventManager::ProcessCreateBTAMessage(MMsgFormat& reader)
{
    // Decoded straight into the row form, which is then moved into the store once.
    SBroadcastTradeAllocation row;
    DecodeObject(row.GetRecord(), reader, "BroadcastTradeAllocation");
    row.SplitOwnerData();
    // The row is cleared before it is logged or stored, so both get the same cleared form.
    ClearUserData(row);
    if (mLogger.IsActive())
        mLogger.LogServerMsg(row, false, "SBroadcastTradeAllocation");
    StoreTradeAllocation(std::move(row));
}

void VLXEventManager::StoreTradeAllocation(SBroadcastTradeAllocation&& row)
{
    // The key is copied because the row it belongs to is moved in the next statement.
    const BaseKey key = static_cast<const BaseKey&>(row.BaseKey);
    // When the key is already present, try_emplace leaves row unmoved, which is what makes the
    // second move below valid. A repeated create message thus replaces the stored row.
    auto [position, inserted] = mTradeAllocations.try_emplace(key, std::move(row));
    if (!inserted)
        position->second = std::move(row);
    // By now row has been moved from in either case; only the stored element may be read.
    QueueTradeForWindows(position->second);
}

void VLXEventManager::QueueTradeForWindows(const SBroadcastTradeAllocation& row)
{
    // The vector keeps a copy as the row is now. A row changed three times before the queue is
    // emptied stands in it three times, in order of change.
    if (!mLoading)
        mTradesToUpdate.push_back(row);
}

void VLXEventManager::ProcessCreateBTASubMessage(MMsgFormat& reader)
{
    BroadcastSubAllocation subAllocation;
    DecodeObject(subAllocation, reader, "BroadcastSubAllocation");
    // A sub-allocation whose parent is not stored is dropped without a notice to the windows.
    const auto parent = mTradeAllocations.find(subAllocation.BroadcastAllocationBaseKey);
    if (parent == mTradeAllocations.end())
        return;
    // The update works on a copy, which is then stored under whatever key it carries. The parent's
    // entry is replaced only if that key is still the parent's.
    SBroadcastTradeAllocation row = parent->second;
    row.Update(subAllocation);
    StoreTradeAllocation(std::move(row));
}

template <class Message> void VLXEventManager::UpdateTradeAllocation(MMsgFormat& reader, const char* typeName)
{
    Message message;
    DecodeObject(message, reader, typeName);
    // RowKeyOf picks the key suited to the message type. A message for an unknown row changes
    // nothing and creates no row.
    const auto row = mTradeAllocations.find(RowKeyOf(message));
    if (row == mTradeAllocations.end())
        return;
    // The row is changed in place and stays under the map key it was found by.
    row->second.Update(message);
    QueueTradeForWindows(row->second);
}

void VLXEventManager::ProcessUpdateBTAMessage(MMsgFormat& reader)
{
    UpdateTradeAllocation<BroadcastTradeAllocationUpdate>(reader, "BroadcastTradeAllocationUpdate");
}

void VLXEventManager::ProcessUpdateBTAClearingMessage(MMsgFormat& reader)
{
    UpdateTradeAllocation<BroadcastTradeAllocationClearing>(reader, "BroadcastTradeAllocationClearing");
}

void VLXEventManager::ProcessUpdateBTAKillMessage(MMsgFormat& reader)
{
    UpdateTradeAllocation<BroadcastTradeAllocationKill>(reader, "BroadcastTradeAllocationKill");
}

void VLXEventManager::ProcessBTAPriceUpdateMessage(MMsgFormat& reader)
{
    UpdateTradeAllocation<BroadcastTradeAllocationPriceUpdate>(reader, "BroadcastTradeAllocationPriceUpdate");
}

void VLXEventManager::ProcessBTAGroupPriceMessage(MMsgFormat& reader)
{
    BroadcastTradeAllocationGroupPriceUpdate message;
    DecodeObject(message, reader, "BroadcastTradeAllocationGroupPriceUpdate");
    const bool deleting = message.AllocationGroupAction.Get() == 'D';
    WaitCursor hourglass;
    std::vector<SBroadcastTradeAllocation*> related;
    // Walks the list from last to first; testing before the decrement keeps the unsigned index
    // from wrapping. Three keys give 2, 1, 0 and an empty list gives no pass.
    for (std::size_t i = message.TradeList.size(); i-- > 0;)
    {
        // Collected first, changed after: the walk must not see rows it already changed.
        related.clear();
        VisitRelatedTrades(mTradeAllocations, message.TradeList[i], deleting,
                           [&](SBroadcastTradeAllocation& row) { related.push_back(&row); });
        // The pointers stay valid because this loop neither inserts into the map nor erases from
        // it. A row related to two listed keys can be changed and queued once for each.
        for (SBroadcastTradeAllocation* row : related)
        {
            if (deleting)
                row->UpdateOnDelete();
            else
                row->Update(message);
            QueueTradeForWindows(*row);
        }
    }
}

// ---- Lookups ----------------------------------------------------------------------------

void VLXEventManager::FindAllocationHistory(const BroadcastTradeAllocation& trade,
                                            std::vector<SBroadcastTradeAllocation>& list) const
{
    const int32_t identifier = trade.BaseKey.Identifier.Get();
    for (const auto& entry : mTradeAllocations)
    {
        const SBroadcastTradeAllocation& row = entry.second;
        const unsigned char status = row.ClearingStatus.Get();
        // A give-up is kept whatever its volume, other rows only with a volume above zero. A
        // rejected give-up is still left out, since the status tests apply to both.
        if (row.PreviousAllocationIdentifier.Get() == identifier && status != kClearingStatusRejected &&
            status != kClearingStatusCancelAccepted && (IsGiveUp(row) || row.AllocationVolume.Get() > 0))
            list.push_back(row);
    }
}

bool VLXEventManager::IsGiveUpReceived(const BroadcastTradeAllocation& row,
                                       BroadcastTradeAllocation& giveUp) const
{
    if (row.ClearingType.Get() != kClearingTypeAllocation)
        return false;
    const int32_t previous = row.PreviousAllocationIdentifier.Get();
    // The row knows only the identifier of its predecessor, not the full map key, so the map is
    // scanned. The first give-up in the walk wins, and giveUp is left untouched when the result is
    // false.
    for (const auto& [key, stored] : mTradeAllocations)
        if (key.Identifier.Get() == previous && IsGiveUp(stored))
        {
            giveUp = stored.GetRecord();
            return true;
        }
    return false;
}

void VLXEventManager::FindRelatedRecordsForGroupPriceMsg(const BaseKey& key, bool deleting,
                                                         std::vector<SBroadcastTradeAllocation>& list) const
{
    // In this const method Store is deduced as a const map, so the visitor gets read-only rows.
    // Copies are appended and earlier entries of list stay.
    VisitRelatedTrades(mTradeAllocations, key, deleting,
                       [&](const SBroadcastTradeAllocation& row) { list.push_back(row); });
}

void VLXEventManager::ClearUserData(SBroadcastTradeAllocation& row) const
{
    if (!IsSuperUser())
        row.OppositeTraderIdentification = TypeTraderIdentification();
}

std::vector<SBroadcastTradeAllocation>& VLXEventManager::GetTradesToUpdate()
{
    // Hands out the queue itself, so rows the caller removes are gone for the session. A later
    // push_back can invalidate references to its elements.
    return mTradesToUpdate;
}
