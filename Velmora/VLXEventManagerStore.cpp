// The session's broadcast handlers: each decodes its record, changes the client store and,
// unless a download is under way, queues what changed for the windows. Then the store
// lookups, which forward to the store.

#include "VLXEventManager.h"

#include "AllocationKey.h"
#include "BroadcastSubAllocation.h"
#include "BroadcastTradeAllocationClearing.h"
#include "BroadcastTradeAllocationGroupPriceUpdate.h"
#include "BroadcastTradeAllocationKill.h"
#include "BroadcastTradeAllocationPriceUpdate.h"
#include "BroadcastTradeAllocationUpdate.h"
#include "ClearingCodes.h"
#include "WaitCursor.h"

// ---- Firms, agreements, allocation keys -------------------------------------------------

void VLXEventManager::ProcessFirmMessage(MMsgFormat& reader, const TypeMsgNumber& number)
{
    Firm firm;
    // A record that does not decode ends the handler here, before the store is touched. The other
    // handlers below keep the same rule, so what follows a decode may rely on a complete record.
    if (!DecodeObject(firm, reader, "Firm"))
        return;
    // The message number alone tells a deletion from a new or changed firm. A deletion uses only
    // the BaseKey of the decoded record, any other number stores the whole of it. Neither branch
    // queues anything for the windows.
    if (number.Get() == static_cast<int32_t>(MsgNumberFirmDeleted))
        mStore.EraseFirm(firm.BaseKey);
    else
        mStore.StoreFirm(firm);
}

void VLXEventManager::ProcessAgreementMessage(MMsgFormat& reader, const TypeMsgNumber&)
{
    SAgreement row;
    if (!DecodeObject(row.GetRecord(), reader, "Agreement"))
        return;
    // The local row is moved from here on, so the queueing below must use the reference to the
    // stored row.
    const SAgreement& stored = mStore.StoreAgreement(std::move(row));
    if (!mLoading)
        mFeed.QueueAgreement(stored);
}

void VLXEventManager::ProcessDeleteAgreement(MMsgFormat& reader, const TypeMsgNumber&)
{
    // The windows get the deletion as it came, with empty firm codes.
    SAgreement deleted;
    if (!DecodeObject(deleted.GetRecord(), reader, "Agreement"))
        return;
    // The agreement leaves the store even during a download; only the queueing depends on
    // mLoading. An empty result means that no agreement had this key, and then the windows have
    // nothing to remove. Otherwise the extracted row goes to the feed together with the deletion.
    auto stored = mStore.ExtractAgreement(deleted.BaseKey);
    if (!stored.empty() && !mLoading)
        mFeed.QueueAgreementDeleted(std::move(stored), std::move(deleted));
}

void VLXEventManager::ProcessAllocationKey(MMsgFormat& reader, const TypeMsgNumber&)
{
    SAllocationKey row;
    if (!DecodeObject(row.GetRecord(), reader, "AllocationKey"))
        return;
    // As with agreements, the row is given away to the store and only the stored one may be read
    // afterwards.
    const SAllocationKey& stored = mStore.StoreAllocationKey(std::move(row));
    if (!mLoading)
        mFeed.QueueAllocationKey(stored);
}

void VLXEventManager::ProcessDeleteAllocationKey(MMsgFormat& reader, const TypeMsgNumber&)
{
    SAllocationKey deleted;
    if (!DecodeObject(deleted.GetRecord(), reader, "AllocationKey"))
        return;
    // Extraction comes before the mLoading test, so that a key deleted during a download does not
    // stay in the store.
    auto stored = mStore.ExtractAllocationKey(deleted.BaseKey);
    if (!stored.empty() && !mLoading)
        mFeed.QueueAllocationKeyDeleted(std::move(stored), std::move(deleted));
}

// ---- Trade allocations ------------------------------------------------------------------

void VLXEventManager::QueueTradeForWindows(const SBroadcastTradeAllocation& row)
{
    // New rows, sub-allocations, updates and group prices all reach the feed through this one
    // test. The store has already been changed when it runs, so a download loses no data, only the
    // notice to the windows.
    if (!mLoading)
        mFeed.QueueTrade(row);
}

void VLXEventManager::ProcessCreateBTAMessage(MMsgFormat& reader)
{
    // Decoded straight into the row form, which is then moved into the store once.
    SBroadcastTradeAllocation row;
    if (!DecodeObject(row.GetRecord(), reader, "BroadcastTradeAllocation"))
        return;
    row.SplitOwnerData();
    // The clearing must come before both the log and the store. Done later, the opposite trader's
    // identification would be written to the log, or reach the windows, of a user who is not a
    // super user.
    ClearUserData(row);
    // Logging has to precede the store call, which moves the contents out of row.
    if (mLogger.IsActive())
        mLogger.LogServerMsg(row, false, "SBroadcastTradeAllocation");
    QueueTradeForWindows(mStore.StoreTradeAllocation(std::move(row)));
}

void VLXEventManager::ProcessCreateBTASubMessage(MMsgFormat& reader)
{
    BroadcastSubAllocation subAllocation;
    if (!DecodeObject(subAllocation, reader, "BroadcastSubAllocation"))
        return;
    // The store returns a null pointer when it has no row to show for the sub-allocation, and then
    // nothing is queued.
    if (const SBroadcastTradeAllocation* row = mStore.StoreSubAllocation(subAllocation))
        QueueTradeForWindows(*row);
}

// Shared path of the update, clearing, kill and price messages. Message does not appear in the
// parameters, so it cannot be deduced and each caller has to name it; typeName only goes to the
// decoder and must match that type.
template <class Message> void VLXEventManager::UpdateTradeAllocation(MMsgFormat& reader, const char* typeName)
{
    Message message;
    if (!DecodeObject(message, reader, typeName))
        return;
    if (const SBroadcastTradeAllocation* row = mStore.UpdateTradeAllocation(message))
        QueueTradeForWindows(*row);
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
    if (!DecodeObject(message, reader, "BroadcastTradeAllocationGroupPriceUpdate"))
        return;
    // The cursor object lives until the handler returns, so it spans the whole search and every
    // row queued by the callback.
    WaitCursor hourglass;
    mStore.ApplyGroupPrice(message,
                           [this](const SBroadcastTradeAllocation& row) { QueueTradeForWindows(row); });
}

// Both overloads return null for a usable message, otherwise a phrase that can end a sentence
// about the message. A price update is checked by ParentTrade because that key, not its own, names
// the row to change.
const char* VLXEventManager::RowKeyFault(const BroadcastTradeAllocationPriceUpdate& message)
{
    return message.ParentTrade == BaseKey() ? "its ParentTrade is the null key 0:0" : nullptr;
}

// A null key in the list would take the rows of trade 0 and the give-ups of allocation 0 as
// related.
const char* VLXEventManager::RowKeyFault(const BroadcastTradeAllocationGroupPriceUpdate& message)
{
    // An empty list has to be tested separately: the loop below would find no null key in it and
    // pass it as good.
    if (message.TradeList.empty())
        return "its TradeList names no trade";
    // One null key condemns the whole message, wherever it stands. A list of 5:1 and 0:0 is
    // faulted although its first key is usable.
    for (const BaseKey& key : message.TradeList)
        if (key == BaseKey())
            return "its TradeList holds the null key 0:0";
    return nullptr;
}

void VLXEventManager::ClearUserData(SBroadcastTradeAllocation& row) const
{
    // Assigning a default-constructed identification blanks the field in the caller's row. The
    // method is const only towards the session.
    if (!IsSuperUser())
        row.OppositeTraderIdentification = TypeTraderIdentification();
}

// ---- Lookups ----------------------------------------------------------------------------

TypeFirmIdentification VLXEventManager::GetFirmSymbol(const BaseKey& key) const
{
    return mStore.GetFirmSymbol(key);
}

BaseKey VLXEventManager::GetFirmBaseKey(const std::string& symbol) const
{
    // The text is passed as a C string, so it ends at its first null character. The lookup is then
    // the same as in the overload below.
    return mStore.FirstFirmWithSymbol(TypeFirmIdentification(symbol.c_str()));
}

BaseKey VLXEventManager::GetFirmBaseKey(const TypeFirmIdentification& symbol) const
{
    return mStore.FirstFirmWithSymbol(symbol);
}

bool VLXEventManager::IsFirmStored(const BaseKey& key) const
{
    // The null key is ruled out before the lookup, so the answer for it is false even if a firm
    // were stored under 0:0.
    return !(key == BaseKey(0, 0)) && mStore.Firms().count(key) != 0;
}

bool VLXEventManager::IsStoredExchangeRecord(CommandNames::Item item, const BaseKey& key) const
{
    // Only agreements and allocation keys are looked up here. False therefore has three meanings:
    // another kind of item, a key that is not stored, or a stored row that is not an exchange
    // record.
    if (item == CommandNames::Item::Agreement)
    {
        // The iterator is compared with the end of a second Agreements() call, which requires both
        // calls to give the same container and not a copy. The same holds for AllocationKeys()
        // below.
        const auto found = mStore.Agreements().find(key);
        return found != mStore.Agreements().end() && found->second.ExchangeRecord;
    }
    if (item == CommandNames::Item::AllocationKey)
    {
        const auto found = mStore.AllocationKeys().find(key);
        return found != mStore.AllocationKeys().end() && found->second.ExchangeRecord;
    }
    return false;
}

BaseKey VLXEventManager::GetUserFirmBaseKey() const
{
    // A login that named no firm has none, also when a stored firm has a blank code.
    if (mUserFirm.IsEmpty())
        return BaseKey();
    // The login supplies only a firm code, so the key has to be searched by it. The result follows
    // the firms stored at the time of the call and is not kept.
    return mStore.FirstFirmWithSymbol(mUserFirm);
}

void VLXEventManager::GetFirmList(std::vector<TypeFirmIdentification>& list) const
{
    mStore.GetFirmList(list);
}

void VLXEventManager::GetAgreementFirmList(std::vector<TypeFirmIdentification>& list) const
{
    mStore.GetAgreementFirmList(list);
}

bool VLXEventManager::IsAgreementUnique(const SAgreement& agreement) const
{
    return mStore.IsAgreementUnique(agreement);
}

std::string VLXEventManager::GetQuickId(const BaseKey& key) const
{
    return mStore.GetQuickId(key);
}

BaseKey VLXEventManager::GetAllocationKeyBaseKey(const std::string& quickId) const
{
    return mStore.GetAllocationKeyBaseKey(quickId);
}

bool VLXEventManager::GetAllocationKey(AllocationKey& key, const std::string& quickId) const
{
    return mStore.GetAllocationKey(key, quickId);
}

void VLXEventManager::GetQuickIdList(std::vector<std::string>& list) const
{
    mStore.GetQuickIdList(list);
}

bool VLXEventManager::HasAllocationKeys() const
{
    return mStore.HasAllocationKeys();
}

bool VLXEventManager::IsAllocationKeyUnique(const AllocationKey& key) const
{
    return mStore.IsAllocationKeyUnique(key);
}

void VLXEventManager::FindAllocationHistory(const BroadcastTradeAllocation& trade,
                                            std::vector<SBroadcastTradeAllocation>& list) const
{
    mStore.FindAllocationHistory(trade, list);
}

bool VLXEventManager::IsGiveUpReceived(const BroadcastTradeAllocation& row,
                                       BroadcastTradeAllocation& giveUp) const
{
    return mStore.IsGiveUpReceived(row, giveUp);
}

void VLXEventManager::FindRelatedRecordsForGroupPriceMsg(const BaseKey& key, bool deleting,
                                                         std::vector<SBroadcastTradeAllocation>& list) const
{
    mStore.FindRelatedRecordsForGroupPriceMsg(key, deleting, list);
}

// Returns the address of the row in the store, or null when the key is unknown. Callers must test
// for null and must not keep the pointer beyond the row's stay in the store.
const SBroadcastTradeAllocation* VLXEventManager::FindTradeAllocation(const BaseKey& key) const
{
    const auto found = mStore.TradeAllocations().find(key);
    return found == mStore.TradeAllocations().end() ? nullptr : &found->second;
}
