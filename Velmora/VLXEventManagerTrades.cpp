// The session's store of trade allocations: the handlers of new rows, sub-allocations and
// update messages, and the lookups the windows and reports make.

#include "VLXEventManager.h"

#include "MError.h"
#include "SBroadcastTradeAllocation.h"

namespace
{
// Indexes of the enumeration values the store tests.
constexpr unsigned char kClearingStatusRejected = 3;
constexpr unsigned char kClearingStatusCancelAccepted = 5;
constexpr unsigned char kClearingTypeAllocation = 0;
constexpr unsigned char kClearingTypeGiveUp = 1;

bool IsGiveUp(const BroadcastTradeAllocation& row) { return row.ClearingType.Get() == kClearingTypeGiveUp; }
} // namespace

// ---- Handlers ---------------------------------------------------------------------------

void VLXEventManager::ProcessCreateBTAMessage(MMsgFormat& reader)
{
    // Decoded straight into the row form, which is then moved into the store once.
    SBroadcastTradeAllocation row;
    DecodeObject(row.GetRecord(), reader, "BroadcastTradeAllocation");
    row.SplitOwnerData();
    if (!IsSuperUser())
        row.OppositeTraderIdentification = TypeTraderIdentification();
    mLogger.LogServerMsg(row, false, "SBroadcastTradeAllocation");
    StoreTradeAllocation(std::move(row));
}

void VLXEventManager::StoreTradeAllocation(SBroadcastTradeAllocation&& row)
{
    const BaseKey key = static_cast<const BaseKey&>(row.BaseKey);
    auto [position, inserted] = mTradeAllocations.try_emplace(key, std::move(row));
    if (!inserted)
        position->second = std::move(row);
    if (!mLoading)
        mTradesToUpdate.push_back(position->second);
}

void VLXEventManager::ProcessCreateBTASubMessage(MMsgFormat&) {}
void VLXEventManager::ProcessUpdateBTAMessage(MMsgFormat&) {}
void VLXEventManager::ProcessUpdateBTAClearingMessage(MMsgFormat&) {}
void VLXEventManager::ProcessUpdateBTAKillMessage(MMsgFormat&) {}
void VLXEventManager::ProcessBTAPriceUpdateMessage(MMsgFormat&) {}
void VLXEventManager::ProcessBTAGroupPriceMessage(MMsgFormat&) {}

// ---- Lookups ----------------------------------------------------------------------------

void VLXEventManager::FindAllocationHistory(const BroadcastTradeAllocation& trade,
                                            std::vector<SBroadcastTradeAllocation>& list) const
{
    const int32_t identifier = trade.BaseKey.Identifier.Get();
    for (const auto& entry : mTradeAllocations)
    {
        const SBroadcastTradeAllocation& row = entry.second;
        const unsigned char status = row.ClearingStatus.Get();
        if (row.PreviousAllocationIdentifier.Get() == identifier && status != kClearingStatusRejected &&
            status != kClearingStatusCancelAccepted && (IsGiveUp(row) || row.AllocationVolume.Get() > 0))
            list.push_back(row);
    }
}

bool VLXEventManager::IsGiveUpReceived(const BroadcastTradeAllocation& row, BroadcastTradeAllocation& giveUp) const
{
    if (row.ClearingType.Get() != kClearingTypeAllocation)
        return false;
    const int32_t previous = row.PreviousAllocationIdentifier.Get();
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
    int32_t tradeIdentifier = 0;
    TypeVerb verb;
    if (const auto reference = mTradeAllocations.find(key); reference != mTradeAllocations.end())
    {
        tradeIdentifier = reference->second.TradeIdentifier.Get();
        verb = reference->second.Verb;
    }
    const int32_t identifier = key.Identifier.Get();
    for (const auto& entry : mTradeAllocations)
    {
        const SBroadcastTradeAllocation& row = entry.second;
        const bool sameTrade = row.TradeIdentifier.Get() == tradeIdentifier && row.Verb == verb;
        const bool giveUpOfKey = IsGiveUp(row) && row.PreviousAllocationIdentifier.Get() == identifier;
        if (!sameTrade && !giveUpOfKey)
            continue;
        if (tradeIdentifier == 0)
        {
            tradeIdentifier = row.TradeIdentifier.Get();
            verb = row.Verb;
        }
        if (deleting || row.IsActive())
            list.push_back(row);
    }
}

void VLXEventManager::ClearUserData(SBroadcastTradeAllocation& row) const
{
    if (!IsSuperUser())
        row.OppositeTraderIdentification = TypeTraderIdentification();
}

std::vector<SBroadcastTradeAllocation>& VLXEventManager::GetTradesToUpdate() { return mTradesToUpdate; }
