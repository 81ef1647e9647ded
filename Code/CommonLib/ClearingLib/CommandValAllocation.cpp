/*
 * Checks allocation rows, stores them and sends out the broadcast records that describe them. A
 * change to an existing row is stored and its message sent at once, through StoreThenPublish. A
 * new row is stored by Create or CreateSubAllocation, whose record goes through Publish and may
 * wait in one of two process-wide queues while sgHold is set; Flush empties them. The lookups fill
 * in a record from the key the caller has put in it. A failed step returns false, so callers chain
 * the steps and stop at the first refusal.
 */
#include "CommandValAllocation.h"

#include "BroadcastTradeAllocationClearing.h"
#include "BroadcastTradeAllocationKill.h"
#include "BroadcastTradeAllocationUpdate.h"
#include "ClearingExecution.h"
#include "MError.h"

#include <algorithm>
#include <cstring>

// Starts false, so created records go out directly until Hold(true) is called. The one flag
// governs both queues.
bool CommandValAllocation::sgHold = false;

// The queue is built on the first call, so it is ready even for code that runs during static
// initialisation. It is returned by reference because Publish appends to it and Flush erases from
// it.
std::vector<BroadcastTradeAllocation>& CommandValAllocation::sgBTAVector()
{
    static std::vector<BroadcastTradeAllocation> queue;
    return queue;
}

std::vector<BroadcastSubAllocation>& CommandValAllocation::sgBSAVector()
{
    static std::vector<BroadcastSubAllocation> queue;
    return queue;
}

// Only sets the flag. Hold(false) publishes nothing: entries already queued stay there until Flush
// is called, while records created from then on go straight out.
bool CommandValAllocation::Hold(DataMgr*, bool hold)
{
    sgHold = hold;
    return true;
}

namespace
{
std::string FirmText(const TypeFirmIdentification& firm)
{
    return firm.c_str();
}

// Shared by the direct path in Publish and by Flush, so both report a failure the same way. The
// action number belongs to the record type: 11 here, 10 for a sub-allocation.
bool PublishAllocation(DataMgr* manager, BroadcastTradeAllocation& allocation)
{
    return manager->ExecuteWithMsg(&allocation, 11, nullptr, M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                                   "Broadcast Allocation [%s - %s] creation fail",
                                   FirmText(allocation.FirmIdentification).c_str(),
                                   allocation.BaseKey.GetString().c_str());
}

bool PublishSubAllocation(DataMgr* manager, BroadcastSubAllocation& subAllocation)
{
    return manager->ExecuteWithMsg(&subAllocation, 10, nullptr, M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                                   "Broadcast Sub Allocation [%s - %s] creation fail",
                                   FirmText(subAllocation.FirmIdentification).c_str(),
                                   subAllocation.BaseKey.GetString().c_str());
}

// Publishes the queue from its front, dropping each entry once published.
template <class R, class F> bool Drain(std::vector<R>& queue, F publish)
{
    // Counts the entries published so far, which is also the index of the next one. With five
    // queued and the third refused, done stays 2: the first two are erased and the refused one
    // becomes the new front, where the next Flush starts.
    size_t done = 0;
    bool ok = true;
    for (; done < queue.size(); ++done)
        if (!publish(queue[done]))
        {
            ok = false;
            break;
        }
    // Runs after a failure too, which is what keeps a retry from repeating entries. One erase
    // after the loop moves the remaining entries only once; with done at 0 the range is empty and
    // nothing is removed.
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(done));
    return ok;
}
} // namespace

bool CommandValAllocation::Flush(DataMgr* manager)
{
    // Cleared before the queues are drained and not set again on failure. After a failed Flush new
    // records are published directly, while the remaining entries wait for another Flush.
    sgHold = false;
    // A failure here returns before the second queue is touched, so no queued sub-allocation goes
    // out ahead of a trade allocation that is still waiting.
    if (!Drain(sgBTAVector(),
               [manager](BroadcastTradeAllocation& r) { return PublishAllocation(manager, r); }))
        return false;
    return Drain(sgBSAVector(),
                 [manager](BroadcastSubAllocation& r) { return PublishSubAllocation(manager, r); });
}

bool CommandValAllocation::Publish(DataMgr* manager, BroadcastTradeAllocation& allocation)
{
    if (sgHold)
    {
        // Queues a copy, since Create passes a local object that is gone when it returns. True
        // then means accepted, not published: a later failure shows up only in the result of
        // Flush.
        sgBTAVector().push_back(allocation);
        return true;
    }
    return PublishAllocation(manager, allocation);
}

bool CommandValAllocation::Publish(DataMgr* manager, BroadcastSubAllocation& subAllocation)
{
    if (sgHold)
    {
        sgBSAVector().push_back(subAllocation);
        return true;
    }
    return PublishSubAllocation(manager, subAllocation);
}

bool CommandValAllocation::GetAgreement(DataMgr* manager, Agreement& agreement)
{
    if (manager->Execute(&agreement, 64, nullptr))
        return true;
    // The caller's class model is overwritten here and not restored, so a caller that still needs
    // it must keep its own copy. Neither lookup adds an error record of its own in this method.
    agreement.ClassModel = TypeClassModel(static_cast<unsigned char>(0));
    return manager->Execute(&agreement, 64, nullptr);
}

bool CommandValAllocation::GetAllocationKey(DataMgr* manager, AllocationKey& key,
                                            const TypeTraderIdentification& trader,
                                            const TypeFirmIdentification& firm)
{
    // Saved because each lookup writes its model into the key, and the later rounds must start
    // again from the caller's value. For quick id Q and model 5 the attempts are Q/5, Q/0,
    // trader/5, trader/0, firm/5, firm/0.
    const TypeClassModel own = key.ClassModelCode;
    const TypeClassModel all(static_cast<unsigned char>(0));
    const auto lookup = [&](const TypeClassModel& model)
    {
        key.ClassModelCode = model;
        return manager->Execute(&key, 62, nullptr);
    };
    // The identifications as stored (not their prefixed wire form), at most 20 characters.
    const auto quickId = [&key](const char* text)
    { key.QuickId.Assign(text, std::min<uint64_t>(std::strlen(text), 20)); };
    // The || operators stop at the first hit, so the key keeps the quick id and class model that
    // were used to find it.
    if (lookup(own) || lookup(all))
        return true;
    // Replaces the quick id the caller gave. The length is capped at 20: a 7-character
    // identification is passed whole, a 25-character one with its first 20 characters.
    quickId(trader.c_str());
    if (lookup(own) || lookup(all))
        return true;
    quickId(firm.c_str());
    return lookup(own) || lookup(all);
}

// ---- operations on allocation rows (need the trade reference records) ----

namespace
{
std::string KeyText(const ::BaseKey& key)
{
    return key.GetString();
}
const char* FirmOf(const AccountInformation& row)
{
    return row.FirmIdentification.c_str();
}
bool SameFirm(const TypeFirmIdentification& a, const TypeFirmIdentification& b)
{
    return std::strcmp(a.c_str(), b.c_str()) == 0;
}
// The two zeros belong to different fields: kAllocationType is compared with ClearingType, the
// kStatus values with ClearingStatus.
constexpr int32_t kAllocationType = 0;
constexpr int32_t kStatusWaiting = 0;
constexpr int32_t kStatusRejected = 3;
} // namespace

// The caller sets row.BaseKey first. A missing row is logged as a warning, unlike the instrument,
// leg and trade lookups below, which log an error.
bool CommandValAllocation::Get(DataMgr* manager, AccountInformation& row)
{
    return manager->ExecuteWithMsg(&row, 61, nullptr, M_SOURCE, __LINE__, ERROR_LEVEL_WARNING,
                                   "Allocation [%s] not found", KeyText(row.BaseKey).c_str());
}

// Writes the warning itself, so the Validate methods simply return false when it refuses.
bool CommandValAllocation::CheckFirm(const AccountInformation& row, const TypeFirmIdentification& firm)
{
    if (SameFirm(row.FirmIdentification, firm))
        return true;
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING,
           "Allocation [%s - %s] can not be modified by other firm [%s]", FirmOf(row),
           KeyText(row.BaseKey).c_str(), firm.c_str());
    return false;
}

// Tests ownership first, then type, then state, and leaves the row unchanged. The caller does the
// cancelling itself, for instance by filling in the cancel fields and passing the row to Kill.
bool CommandValAllocation::ValidateToCancel(DataMgr*, AccountInformation& row,
                                            const TypeFirmIdentification& firm)
{
    if (!CheckFirm(row, firm))
        return false;
    const size_t type = row.ClearingType.Get();
    if (type != kAllocationType)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING, "%s [%s - %s] can not be cancelled",
               TypeClearingType::Name(type), FirmOf(row), KeyText(row.BaseKey).c_str());
        return false;
    }
    // Either condition is enough to refuse: a cancel sequence that is already set, or status 3. A
    // row with status 0 and no cancel sequence passes.
    if (ClearingExecution::IsSet(row.CancelSequence) || row.ClearingStatus.Get() == kStatusRejected)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING, "Allocation [%s - %s] can not be cancelled",
               FirmOf(row), KeyText(row.BaseKey).c_str());
        return false;
    }
    return true;
}

// Looks at firm, status and volume only; it does not examine the clearing type or the cancel
// sequence.
bool CommandValAllocation::ValidateToAllocate(DataMgr*, AccountInformation& row,
                                              const TypeFirmIdentification& firm, const TypeNumber& volume)
{
    if (!CheckFirm(row, firm))
        return false;
    // Any status other than 0 is refused with this same message, a rejected row (3) included.
    if (row.ClearingStatus.Get() != kStatusWaiting)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING, "Allocation [%s - %s] already allocated", FirmOf(row),
               KeyText(row.BaseKey).c_str());
        return false;
    }
    // Asking for the whole row is allowed: with a volume of 100, a request for 100 passes and one
    // for 101 is refused.
    if (row.Volume.Get() < volume.Get())
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING, "Not enough quantity to allocate [%s - %s]",
               FirmOf(row), KeyText(row.BaseKey).c_str());
        return false;
    }
    return true;
}

namespace
{
// The header, firms and trader every update message of a row carries.
template <class M> void FillHeader(M& message, const AccountInformation& row, const Firm* firm)
{
    message.BaseKey = row.BaseKey;
    message.CreationDate = row.CreationDate;
    message.UpdateSession = row.BaseKey.Session.mValue;
    message.FirmIdentification = row.FirmIdentification;
    // A null firm means there is no give-up, and the message then carries a default
    // identification. The row's own firm is sent separately, in the field above.
    message.GiveUpFirm = firm != nullptr ? firm->Symbol : TypeFirmIdentification();
    message.TraderIdentification = row.TraderIdentification;
}

// Stores the row, then publishes the message: a refused store publishes nothing.
template <class M>
bool StoreThenPublish(DataMgr* manager, AccountInformation& row, M& message, int action, const char* text)
{
    // False can come from either step. When it comes from the message, the store has already been
    // carried out, so callers must not read false as "row unchanged".
    if (!manager->ExecuteWithMsg(&row, 127, nullptr, M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                                 "Allocation [%s - %s] update fail", FirmOf(row),
                                 KeyText(row.BaseKey).c_str()))
        return false;
    // Does not consult sgHold, so these messages go out even while created records are being
    // queued. The text must hold exactly two %s, filled with the firm and the key.
    return manager->ExecuteWithMsg(&message, action, nullptr, M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, text,
                                   FirmOf(row), KeyText(row.BaseKey).c_str());
}
} // namespace

// Saves and announces the row as it stands, so the caller sets the new volume, status and cancel
// fields before calling.
bool CommandValAllocation::Update(DataMgr* manager, AccountInformation& row, const Firm* firm)
{
    BroadcastTradeAllocationUpdate update;
    FillHeader(update, row, firm);
    update.AllocationVolume = row.Volume.Get();
    update.ClearingStatus = TypeClearingStatus(static_cast<unsigned char>(row.ClearingStatus.Get()));
    update.CancelSequence = row.CancelSequence;
    update.UserId = row.UserId.c_str();
    update.CancelUserId = row.CancelUserId.c_str();
    update.TransactionFlagSet = row.TransactionFlagSet;
    return StoreThenPublish(manager, row, update, 134, "Broadcast Allocation [%s - %s] update fail");
}

bool CommandValAllocation::Clearing(DataMgr* manager, AccountInformation& row, const TransactionLeg& leg,
                                    const Firm* firm)
{
    BroadcastTradeAllocationClearing clearing;
    FillHeader(clearing, row, firm);
    // The clearing number comes from the leg but the sub-clearing number from the row. The leg is
    // only read here; just the row is stored.
    clearing.ClearingNo = leg.ClearingNo.Get();
    clearing.SubClearingNo = row.SubClearingNo.Get();
    clearing.ClearingStatus = TypeClearingStatus(static_cast<unsigned char>(row.ClearingStatus.Get()));
    clearing.ErrorDescription = row.ErrorDescription.c_str();
    clearing.TransactionFlagSet = row.TransactionFlagSet;
    return StoreThenPublish(manager, row, clearing, 135, "Broadcast Allocation [%s - %s] update fail");
}

bool CommandValAllocation::Kill(DataMgr* manager, AccountInformation& row, const MDateTime& time,
                                const Firm* firm)
{
    BroadcastTradeAllocationKill kill;
    FillHeader(kill, row, firm);
    // Fixed at 1 whatever the row holds. The cancel sequence and cancel user below come from the
    // row and must be set before the call, whereas the time goes only into the message.
    kill.TradeStatus = TypeTradeStatus(static_cast<unsigned char>(1));
    kill.CancellationDateTime = time;
    kill.CancelSequence = row.CancelSequence;
    kill.CancelUserId = row.CancelUserId.c_str();
    kill.TransactionFlagSet = row.TransactionFlagSet;
    return StoreThenPublish(manager, row, kill, 136, "Broadcast Allocation [%s - %s] update fail");
}

// Action 4 creates the row, where the update methods use 127. The other records must already be
// loaded, for example through GetLegAndTrade and GetInstrumentAndClass, because the broadcast
// record is built from them.
bool CommandValAllocation::Create(DataMgr* manager, AccountInformation& row,
                                  const AccountInformation& opposite, const TradingInstrument& instrument,
                                  const TransactionLeg& leg, const Trade& trade,
                                  const InstrumentClass& instrumentClass, const InstrumentSystem& system,
                                  const TypeQuickId& quickId, const Firm* firm)
{
    if (!manager->ExecuteWithMsg(&row, 4, nullptr, M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                                 "Allocation [%s - %s] creation fail", FirmOf(row),
                                 KeyText(row.BaseKey).c_str()))
        return false;
    // Built after the store, so it reflects the row as the store left it.
    BroadcastTradeAllocation allocation(row, opposite, instrument, leg, trade, instrumentClass, system,
                                        quickId, firm);
    return Publish(manager, allocation);
}

bool CommandValAllocation::CreateSubAllocation(DataMgr* manager, AccountInformation& row,
                                               TypeQuickId& quickId, const Firm* firm)
{
    if (!manager->ExecuteWithMsg(&row, 4, nullptr, M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                                 "Allocation [%s - %s] creation fail", FirmOf(row),
                                 KeyText(row.BaseKey).c_str()))
        return false;
    BroadcastSubAllocation sub;
    sub.BaseKey = row.BaseKey;
    sub.CreationDate = row.CreationDate;
    sub.UpdateSession = row.BaseKey.Session.mValue;
    sub.FirmIdentification = row.FirmIdentification;
    sub.GiveUpFirm = firm != nullptr ? firm->Symbol : TypeFirmIdentification();
    sub.TraderIdentification = row.TraderIdentification;
    // The link to the parent is sent twice, both times from row.PreviousAccount: the whole key
    // here, and its identifier alone in PreviousAllocationIdentifier. The caller must set
    // PreviousAccount first.
    sub.BroadcastAllocationBaseKey = row.PreviousAccount;
    sub.AllocationVolume = row.Volume.Get();
    sub.OriginalVolume = row.OriginalVolume.Get();
    sub.AccountType = row.AccountType;
    sub.PostingAction = row.PostingAction;
    sub.HedgeSpec = row.HedgeSpec;
    sub.ClientAccountNumber = row.ClientAccountNumber;
    sub.ClearingStatus = row.ClearingStatus;
    sub.ClearingFirm = row.ClearingFirm;
    sub.ClearingType = row.ClearingType;
    sub.SubAccount = row.SubAccount;
    sub.QuickId = quickId;
    sub.PreviousAllocationIdentifier = row.PreviousAccount.Identifier.mValue;
    sub.CMTA = row.CMTA;
    sub.UserId = row.UserId.c_str();
    return Publish(manager, sub);
}

bool CommandValAllocation::GetInstrumentClass(DataMgr* manager, InstrumentClass& instrumentClass)
{
    return manager->ExecuteWithMsg(&instrumentClass, 72, nullptr, M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                                   "Unable to find instrument class (%s)",
                                   KeyText(instrumentClass.BaseKey).c_str());
}

// Only instrument.BaseKey has to be set by the caller. The class key is known once the instrument
// has been read, so the order is fixed, and a missing instrument ends the call before the class is
// looked up.
bool CommandValAllocation::GetInstrumentAndClass(DataMgr* manager, TradingInstrument& instrument,
                                                 InstrumentClass& instrumentClass)
{
    if (!manager->ExecuteWithMsg(&instrument, 86, nullptr, M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                                 "Unable to find trading instrument (%s)",
                                 KeyText(instrument.BaseKey).c_str()))
        return false;
    instrumentClass.BaseKey = instrument.InstrumentClassBaseKey;
    return GetInstrumentClass(manager, instrumentClass);
}

bool CommandValAllocation::GetLegAndTrade(DataMgr* manager, TransactionLeg& leg, Trade& trade)
{
    if (!manager->ExecuteWithMsg(&leg, 87, nullptr, M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                                 "Unable to find transaction leg (%s)", KeyText(leg.BaseKey).c_str()))
        return false;
    // The leg names its trade, so the leg must be read first; any key the caller had put in trade
    // is overwritten.
    trade.BaseKey = leg.TradeBaseKey;
    return manager->ExecuteWithMsg(&trade, 84, nullptr, M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                                   "Unable to find trade (%s)", KeyText(trade.BaseKey).c_str());
}
