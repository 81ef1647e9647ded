// The client store, the broadcast handlers, the window feed and the command tracking of the
// session.

#include "VLXEventManager.h"

#include "InterfaceView.h"

void VLXEventManager::ClearStores()
{
    mFirms.clear();
    mAgreements.clear();
    mAllocationKeys.clear();
    mAgreementsToUpdate.clear();
    mAgreementsToDelete.clear();
    mAllocationKeysToUpdate.clear();
    mAllocationKeysToDelete.clear();
    mCommandMap.clear();
    mCommandHistory.clear();
}

void VLXEventManager::ProcessFirmMessage(MMsgFormat&, const TypeMsgNumber&) {}
void VLXEventManager::ProcessAgreementMessage(MMsgFormat&, const TypeMsgNumber&) {}
void VLXEventManager::ProcessDeleteAgreement(MMsgFormat&, const TypeMsgNumber&) {}
void VLXEventManager::ProcessAllocationKey(MMsgFormat&, const TypeMsgNumber&) {}
void VLXEventManager::ProcessDeleteAllocationKey(MMsgFormat&, const TypeMsgNumber&) {}
void VLXEventManager::ProcessCreateBTAMessage(MMsgFormat&) {}
void VLXEventManager::ProcessCreateBTASubMessage(MMsgFormat&) {}
void VLXEventManager::ProcessUpdateBTAMessage(MMsgFormat&) {}
void VLXEventManager::ProcessUpdateBTAClearingMessage(MMsgFormat&) {}
void VLXEventManager::ProcessUpdateBTAKillMessage(MMsgFormat&) {}
void VLXEventManager::ProcessBTAPriceUpdateMessage(MMsgFormat&) {}
void VLXEventManager::ProcessBTAGroupPriceMessage(MMsgFormat&) {}

TypeFirmIdentification VLXEventManager::GetFirmSymbol(const BaseKey&) const { return {}; }
BaseKey VLXEventManager::GetFirmBaseKey(const std::string&) const { return BaseKey(0, 0); }
BaseKey VLXEventManager::GetUserFirmBaseKey() const { return BaseKey(0, 0); }
void VLXEventManager::GetFirmList(std::vector<TypeFirmIdentification>& list) const { list.clear(); }
void VLXEventManager::GetAgreementFirmList(std::vector<TypeFirmIdentification>& list) const { list.clear(); }
bool VLXEventManager::IsAgreementUnique(const SAgreement&) const { return true; }
std::string VLXEventManager::GetQuickId(const BaseKey&) const { return {}; }
BaseKey VLXEventManager::GetAllocationKeyBaseKey(const std::string&) const { return BaseKey(0, 0); }
bool VLXEventManager::GetAllocationKey(AllocationKey&, const std::string&) const { return false; }
void VLXEventManager::GetQuickIdList(std::vector<std::string>&) const {}
bool VLXEventManager::HasAllocationKeys() const { return false; }
bool VLXEventManager::IsAllocationKeyUnique(const AllocationKey&) const { return true; }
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
std::vector<SAgreement>& VLXEventManager::GetAgreementsToUpdate() { return mAgreementsToUpdate; }
std::vector<SAgreement>& VLXEventManager::GetAgreementsToDelete() { return mAgreementsToDelete; }
std::vector<SAllocationKey>& VLXEventManager::GetAllocationKeysToUpdate() { return mAllocationKeysToUpdate; }
std::vector<SAllocationKey>& VLXEventManager::GetAllocationKeysToDelete() { return mAllocationKeysToDelete; }

void VLXEventManager::InitClientEvents(HWND window) { mClientData.try_emplace(window); }

void VLXEventManager::RemoveClientEvents(HWND window) { mClientData.erase(window); }

void VLXEventManager::RegisterClientData(HWND window, InterfaceView* view, ChildType type)
{
    const auto it = mClientData.find(window);
    if (it == mClientData.end())
        return;
    it->second.mView = view;
    it->second.mChildType = type;
}

bool VLXEventManager::NeedToUpdateClient(ChildType type) const { return type == ChildCommandHistory; }
void VLXEventManager::UpdateClientData() {}
void VLXEventManager::RegisterClientSequence(HWND window, int32_t sequenceNumber)
{
    mCommandMap[sequenceNumber] = window;
}
void VLXEventManager::SendData(const ClearingSS&) {}
void VLXEventManager::RegisterResponse(const char*, uint64_t) {}
bool VLXEventManager::GetResponse(ClearingXR&) const { return false; }
void VLXEventManager::SetVLXCommandHistory(const CommandHistory&) {}
EnumActionType VLXEventManager::GetActionType(EditBOMode) { return ActionUnknown; }
