// The session's store of firms, agreements and allocation keys: their handlers and the
// lookups the windows and dialogs make.

#include "VLXEventManager.h"

#include "AllocationKey.h"
#include "SAgreement.h"
#include "SAllocationKey.h"

#include <cstring>

namespace
{
// Message number of a firm deletion.
constexpr int32_t kFirmDeleted = 50;
// Session of the give-up firm key that stands for any firm; shown as "000*".
constexpr int32_t kAnyGiveUpFirmSession = 999;

// Key of the first firm in key order whose code is symbol; the null key when none is.
template <class Firms> BaseKey FirstFirmWithSymbol(const Firms& firms, const TypeFirmIdentification& symbol)
{
    for (const auto& [key, firm] : firms)
        if (std::strcmp(firm.Symbol.GetString(), symbol.GetString()) == 0)
            return key;
    return BaseKey();
}
} // namespace

void VLXEventManager::ClearStores()
{
    mFirms.clear();
    mAgreements.clear();
    mAllocationKeys.clear();
    mTradeAllocations.clear();
    mTradeArena.Release();
    mTradesToUpdate.clear();
    mAgreementsToUpdate.clear();
    mAgreementsToDelete.clear();
    mAllocationKeysToUpdate.clear();
    mAllocationKeysToDelete.clear();
    mCommandMap.clear();
    mCommandHistory.clear();
}

// ---- Handlers ---------------------------------------------------------------------------

void VLXEventManager::ProcessFirmMessage(MMsgFormat& reader, const TypeMsgNumber& number)
{
    Firm firm;
    DecodeObject(firm, reader, "Firm");
    if (number.Get() == kFirmDeleted)
        mFirms.erase(firm.BaseKey);
    else
        mFirms.insert_or_assign(firm.BaseKey, firm);
}

void VLXEventManager::ProcessAgreementMessage(MMsgFormat& reader, const TypeMsgNumber&)
{
    SAgreement row;
    DecodeObject(row.GetRecord(), reader, "Agreement");
    row.FirmSymbol = GetFirmSymbol(row.FirmBaseKey);
    row.SourceFirmSymbol = GetFirmSymbol(row.SourceFirmBaseKey);
    const SAgreement& stored = mAgreements.insert_or_assign(row.BaseKey, row).first->second;
    if (!mLoading)
        mAgreementsToUpdate.push_back(stored);
}

void VLXEventManager::ProcessDeleteAgreement(MMsgFormat& reader, const TypeMsgNumber&)
{
    Agreement agreement;
    DecodeObject(agreement, reader, "Agreement");
    if (mAgreements.erase(agreement.BaseKey) == 0)
        return;
    if (!mLoading)
        mAgreementsToDelete.emplace_back(agreement);
}

void VLXEventManager::ProcessAllocationKey(MMsgFormat& reader, const TypeMsgNumber&)
{
    SAllocationKey row;
    DecodeObject(row.GetRecord(), reader, "AllocationKey");
    row.FirmSymbol = GetFirmSymbol(row.FirmBaseKey);
    row.GiveUpFirmSymbol = row.GiveUpFirmBaseKey.Session.Get() == kAnyGiveUpFirmSession
                               ? TypeFirmIdentification("000*")
                               : GetFirmSymbol(row.GiveUpFirmBaseKey);
    const SAllocationKey& stored = mAllocationKeys.insert_or_assign(row.BaseKey, row).first->second;
    if (!mLoading)
        mAllocationKeysToUpdate.push_back(stored);
}

void VLXEventManager::ProcessDeleteAllocationKey(MMsgFormat& reader, const TypeMsgNumber&)
{
    AllocationKey key;
    DecodeObject(key, reader, "AllocationKey");
    if (mAllocationKeys.erase(key.BaseKey) == 0)
        return;
    if (!mLoading)
        mAllocationKeysToDelete.emplace_back(key);
}

// ---- Lookups ----------------------------------------------------------------------------

TypeFirmIdentification VLXEventManager::GetFirmSymbol(const BaseKey& key) const
{
    const auto firm = mFirms.find(key);
    return firm == mFirms.end() ? TypeFirmIdentification() : firm->second.Symbol;
}

BaseKey VLXEventManager::GetFirmBaseKey(const std::string& symbol) const
{
    return FirstFirmWithSymbol(mFirms, TypeFirmIdentification(symbol.c_str()));
}

BaseKey VLXEventManager::GetUserFirmBaseKey() const
{
    return FirstFirmWithSymbol(mFirms, mUserFirm);
}

void VLXEventManager::GetFirmList(std::vector<TypeFirmIdentification>& list) const
{
    list.clear();
    for (const auto& entry : mFirms)
        list.push_back(entry.second.Symbol);
}

void VLXEventManager::GetAgreementFirmList(std::vector<TypeFirmIdentification>& list) const
{
    list.clear();
    for (const auto& entry : mAgreements)
        list.push_back(entry.second.FirmSymbol);
}

bool VLXEventManager::IsAgreementUnique(const SAgreement& agreement) const
{
    for (const auto& [key, stored] : mAgreements)
        if (!(key == agreement.BaseKey) && stored.FirmBaseKey == agreement.FirmBaseKey &&
            stored.SourceFirmBaseKey == agreement.SourceFirmBaseKey &&
            stored.ClassModel == agreement.ClassModel)
            return false;
    return true;
}

std::string VLXEventManager::GetQuickId(const BaseKey& key) const
{
    const auto stored = mAllocationKeys.find(key);
    return stored == mAllocationKeys.end() ? std::string() : std::string(stored->second.QuickId.GetString());
}

BaseKey VLXEventManager::GetAllocationKeyBaseKey(const std::string& quickId) const
{
    const TypeQuickId wanted(quickId);
    for (const auto& [key, stored] : mAllocationKeys)
        if (std::strcmp(stored.QuickId.GetString(), wanted.GetString()) == 0)
            return key;
    return BaseKey();
}

bool VLXEventManager::GetAllocationKey(AllocationKey& key, const std::string& quickId) const
{
    for (const auto& entry : mAllocationKeys)
        if (quickId == entry.second.QuickId.GetString())
        {
            key = entry.second.GetRecord();
            return true;
        }
    return false;
}

void VLXEventManager::GetQuickIdList(std::vector<std::string>& list) const
{
    for (const auto& entry : mAllocationKeys)
        list.emplace_back(entry.second.QuickId.GetString());
}

bool VLXEventManager::HasAllocationKeys() const
{
    return !mAllocationKeys.empty();
}

bool VLXEventManager::IsAllocationKeyUnique(const AllocationKey& key) const
{
    for (const auto& [storedKey, stored] : mAllocationKeys)
        if (!(storedKey == key.BaseKey) &&
            std::strcmp(stored.QuickId.GetString(), key.QuickId.GetString()) == 0 &&
            stored.FirmBaseKey == key.FirmBaseKey && stored.ClassModelCode == key.ClassModelCode)
            return false;
    return true;
}

std::vector<SAgreement>& VLXEventManager::GetAgreementsToUpdate()
{
    return mAgreementsToUpdate;
}
std::vector<SAgreement>& VLXEventManager::GetAgreementsToDelete()
{
    return mAgreementsToDelete;
}
std::vector<SAllocationKey>& VLXEventManager::GetAllocationKeysToUpdate()
{
    return mAllocationKeysToUpdate;
}
std::vector<SAllocationKey>& VLXEventManager::GetAllocationKeysToDelete()
{
    return mAllocationKeysToDelete;
}
