// The session's store of trade allocations: their handlers and lookups.

#include "VLXEventManager.h"

void VLXEventManager::ProcessCreateBTAMessage(MMsgFormat&) {}
void VLXEventManager::ProcessCreateBTASubMessage(MMsgFormat&) {}
void VLXEventManager::ProcessUpdateBTAMessage(MMsgFormat&) {}
void VLXEventManager::ProcessUpdateBTAClearingMessage(MMsgFormat&) {}
void VLXEventManager::ProcessUpdateBTAKillMessage(MMsgFormat&) {}
void VLXEventManager::ProcessBTAPriceUpdateMessage(MMsgFormat&) {}
void VLXEventManager::ProcessBTAGroupPriceMessage(MMsgFormat&) {}
void VLXEventManager::FindAllocationHistory(const BroadcastTradeAllocation&,
                                            std::vector<SBroadcastTradeAllocation>&) const
{
}
bool VLXEventManager::IsGiveUpReceived(const BroadcastTradeAllocation&, BroadcastTradeAllocation&) const
{
    return false;
}
void VLXEventManager::FindRelatedRecordsForGroupPriceMsg(const BaseKey&, bool,
                                                         std::vector<SBroadcastTradeAllocation>&) const
{
}
void VLXEventManager::ClearUserData(SBroadcastTradeAllocation&) const {}
