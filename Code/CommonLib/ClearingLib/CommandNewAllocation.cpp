/*
 * Splits a quantity off an existing allocation row, either as an allocation within the firm that
 * holds it or as a give-up to another firm. Execute checks the sender, loads and validates the
 * source row, and then takes one of the two paths inside a single transaction. Both paths first
 * store the source row with its reduced volume, then reuse the same row object, under a new key,
 * as the record to create. A give-up that need not be handled manually also creates the allocation
 * at the receiving firm, so it takes two keys instead of one.
 */
#include "CommandNewAllocation.h"

#include "ClearingExecution.h"
#include "MError.h"
#include "TradeAllocationIndexes.h"

#include <algorithm>
#include <cstring>

namespace
{
using ClearingExecution::InTransaction;
using ClearingExecution::IsSet;
using TradeAllocationIndex::ClearingTypeAllocation;
using TradeAllocationIndex::ClearingTypeGiveUp;
using TradeAllocationIndex::StatusAccepted;
using TradeAllocationIndex::StatusCancelInProgress;
using TradeAllocationIndex::StatusSentInProgress;
using TradeAllocationIndex::StatusWaiting;

bool FetchFirm(DataMgr* manager, const ::BaseKey& key, Firm& firm, ERROR_LEVEL level)
{
    // Starting from an empty record keeps values of an earlier fetch out of the lookup; only the
    // key is filled in.
    firm = Firm();
    firm.BaseKey = key;
    return manager->ExecuteWithMsg(&firm, 70, nullptr, M_SOURCE, __LINE__, level, "Unable to find firm (%s)",
                                   key.GetString().c_str());
}

bool SameText(const char* a, const char* b)
{
    return std::strcmp(a, b) == 0;
}

} // namespace

// Checks the source row against the command before anything is stored. A give-up row passes the
// type test and can be split further, while a row that is already an allocation cannot.
bool CommandNewAllocation::ValidateToAllocate(DataMgr*, const AccountInformation& row) const
{
    const unsigned char status = row.ClearingStatus.Get();
    const std::string key = row.BaseKey.GetString();
    if (status != StatusWaiting && status != StatusAccepted && status != StatusSentInProgress)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING, "Clearing status invalid for allocation");
        return false;
    }
    if (IsSet(row.CancelSequence))
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING, "Trade already cancelled");
        return false;
    }
    // The whole remaining volume may be taken: from a row of 100, a command for 100 passes, and 0
    // or 101 is refused.
    if (Volume.Get() <= 0 || Volume.Get() > row.Volume.Get())
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING, "Not enough quantity to allocate [%s]", key.c_str());
        return false;
    }
    if (row.ClearingType.Get() == ClearingTypeAllocation)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING, "Allocation [%s] already allocated", key.c_str());
        return false;
    }
    return true;
}

// Follows the keys from the row to its leg, and from there to the opposite side, trade,
// instrument, class and system. The order matters, because each lookup takes its key from a record
// fetched before it. The first failure stops the chain and leaves the later records unfilled.
bool CommandNewAllocation::FetchInformation(DataMgr* manager, AccountInformation& row,
                                            AccountInformation& opposite, TransactionLeg& leg, Trade& trade,
                                            TradingInstrument& instrument, InstrumentClass& instrumentClass,
                                            InstrumentSystem& system)
{
    leg.BaseKey = row.TradeLegBaseKey;
    if (!manager->ExecuteWithMsg(&leg, 87, nullptr, M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                                 "Unable to find transaction leg (%s)", leg.BaseKey.GetString().c_str()))
        return false;
    // The opposite side is the seller's row when this row's verb is 0, and the buyer's row for any
    // other verb.
    opposite.BaseKey = row.Verb.Get() == 0 ? leg.ExecutingSeller : leg.ExecutingBuyer;
    if (!manager->ExecuteWithMsg(&opposite, 61, nullptr, M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                                 "Unable to find account information (%s)",
                                 opposite.BaseKey.GetString().c_str()))
        return false;
    trade.BaseKey = leg.TradeBaseKey;
    if (!manager->ExecuteWithMsg(&trade, 84, nullptr, M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                                 "Unable to find trade (%s)", trade.BaseKey.GetString().c_str()))
        return false;
    instrument.BaseKey = leg.TradingInstrumentBaseKey;
    if (!manager->ExecuteWithMsg(&instrument, 86, nullptr, M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                                 "Unable to find trading instrument (%s)",
                                 instrument.BaseKey.GetString().c_str()))
        return false;
    instrumentClass.BaseKey = instrument.InstrumentClassBaseKey;
    if (!manager->ExecuteWithMsg(&instrumentClass, 72, nullptr, M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                                 "Unable to find instrument class (%s)",
                                 instrumentClass.BaseKey.GetString().c_str()))
        return false;
    // The system hangs off the trade, not off the instrument or its class.
    system.BaseKey = trade.InstrumentSystemBaseKey;
    return manager->ExecuteWithMsg(&system, 71, nullptr, M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                                   "Unable to find instrument system (%s)",
                                   system.BaseKey.GetString().c_str());
}

// Turns the already reduced and stored source row into the new allocation. Fields not overwritten
// here carry over from the source, so anything that must differ has to be set before the create
// call.
bool CommandNewAllocation::CreateNewAllocation(DataMgr* manager, AccountInformation& row, const Firm* firm)
{
    // A firm is passed when the source row was given up. The new record then belongs to that firm,
    // and the trader of the giving side is dropped.
    if (firm != nullptr)
    {
        row.FirmIdentification = firm->Symbol;
        row.TraderBaseKey = ::BaseKey();
    }
    // The link to the parent must be taken before NewRecordKey overwrites the row's key.
    row.PreviousAccount = row.BaseKey;
    if (!ClearingExecution::NewRecordKey(row.BaseKey))
        return false;
    row.CreationDate.SetNow();
    row.OriginalVolume = Volume.Get();
    row.Volume = Volume.Get();
    row.AccountType = AccountType;
    row.PostingAction = PostingAction;
    row.HedgeSpec = HedgeSpec;
    row.ClientAccountNumber = ClientAccountNumber;
    row.SubAccount = SubAccount;
    row.CMTA = CMTA;
    row.AllocationKeyBaseKey = AllocationKeyBaseKey;
    row.ClearingType = TypeClearingType(ClearingTypeAllocation);
    row.ClearingStatus = TypeClearingStatus(StatusWaiting);
    // The parent's give-up target must not carry over, since this record is a plain allocation.
    row.GiveUpFirmBaseKey = ::BaseKey();
    row.UserId = UserId.c_str();
    return CommandValAllocation::CreateSubAllocation(manager, row, QuickId, nullptr);
}

bool CommandNewAllocation::GiveUp(DataMgr* manager, AccountInformation& row, const Firm* firm)
{
    // Every lookup and check comes before the first store, so a failure stores nothing.
    Firm target;
    if (!FetchFirm(manager, GiveUpFirmBaseKey, target, ERROR_LEVEL_WARNING))
        return false;
    // Returning a give-up to the firm it came from needs no agreement, but only for the full
    // original quantity: a give-up of 50 can go back as 50, not as 20.
    const bool giveBack = row.ClearingType.Get() == ClearingTypeGiveUp &&
                          SameText(row.FirmIdentification.c_str(), target.Symbol.c_str()) &&
                          row.OriginalVolume.Get() == Volume.Get();
    Agreement agreement(target.BaseKey, FirmBaseKey, ClassModel);
    // Manual handling is the default; it is lifted only if an agreement is found that does not ask
    // for it and a usable allocation key turns up below.
    bool manual = true;
    if (CommandValAllocation::GetAgreement(manager, agreement))
        manual = static_cast<bool>(agreement.ManualAllocation);
    else if (!giveBack)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING, "No agreement found");
        return false;
    }
    AccountInformation opposite;
    TransactionLeg leg;
    Trade trade;
    TradingInstrument instrument;
    InstrumentClass instrumentClass;
    InstrumentSystem system;
    if (!FetchInformation(manager, row, opposite, leg, trade, instrument, instrumentClass, system))
        return false;
    AllocationKey key;
    bool keyFound = false;
    const char* account = ClientAccountNumber.c_str();
    // An account starting with '@' names an allocation key of the receiving firm: "@ABC" looks up
    // the quick id ABC, cut to 20 characters. Any other account leaves keyFound false and so makes
    // the give-up manual.
    if (account[0] == '@')
    {
        key.QuickId.Assign(account + 1, std::min<size_t>(std::strlen(account + 1), 20));
        key.FirmBaseKey = target.BaseKey;
        key.ClassModelCode = instrumentClass.ClassModel;
        keyFound =
            CommandValAllocation::GetAllocationKey(manager, key, TypeTraderIdentification(), target.Symbol);
    }
    // A key that asks for manual allocation, or that itself gives up to a further firm, is not
    // applied automatically.
    if (!keyFound)
        manual = true;
    else if (static_cast<bool>(key.ManualAllocation) || IsSet(key.GiveUpFirmBaseKey))
        manual = true;
    // Manual handling creates only the give-up record; otherwise the receiving firm's allocation
    // needs a second key.
    if (!ClearingExecution::KeysLeft(manual ? 1 : 2))
        return false;

    // Giving up 30 of 100 leaves 70 on the source row, which is stored before the row object is
    // reused for the give-up.
    row.Volume = std::max<int32_t>(0, row.Volume.Get() - Volume.Get());
    if (!CommandValAllocation::Update(manager, row, firm))
        return false;
    if (firm != nullptr)
    {
        row.FirmIdentification = firm->Symbol;
        row.TraderBaseKey = ::BaseKey();
    }
    row.PreviousAccount = row.BaseKey;
    // The KeysLeft check above has already counted this key, so the result is not tested.
    ClearingExecution::NewRecordKey(row.BaseKey);
    row.CreationDate.SetNow();
    row.OriginalVolume = Volume.Get();
    row.AccountType = AccountType;
    row.PostingAction = PostingAction;
    row.HedgeSpec = HedgeSpec;
    row.ClientAccountNumber = ClientAccountNumber;
    row.SubAccount = SubAccount;
    row.CMTA = CMTA;
    row.ClearingType = TypeClearingType(ClearingTypeGiveUp);
    row.ClearingStatus = TypeClearingStatus(StatusAccepted);
    row.GiveUpFirmBaseKey = GiveUpFirmBaseKey;
    row.AllocationKeyBaseKey = AllocationKeyBaseKey;
    if (!manual)
    {
        // The key is applied after the command's values are in the row, and its quick id replaces
        // the command's for both create calls below.
        row.AdjustWithAllocationKey(key);
        QuickId = key.QuickId;
    }
    // For 30 given up, a manual give-up holds 30 still to be allocated. An automatic one holds 0,
    // because the allocation created below takes all 30; its original volume stays 30 either way.
    row.Volume = manual ? Volume.Get() : 0;
    if (!CommandValAllocation::Create(manager, row, opposite, instrument, leg, trade, instrumentClass, system,
                                      QuickId, &target))
        return false;
    if (manual)
        return true; // the receiving firm allocates the give-up itself
    // The row still holds the give-up's key here, so the allocation is chained to the give-up and
    // not to the source row.
    row.PreviousAccount = row.BaseKey;
    ClearingExecution::NewRecordKey(row.BaseKey);
    row.FirmIdentification = target.Symbol;
    row.Volume = Volume.Get();
    row.ClearingType = TypeClearingType(ClearingTypeAllocation);
    row.ClearingStatus = TypeClearingStatus(StatusWaiting);
    row.TraderBaseKey = ::BaseKey();
    row.GiveUpFirmBaseKey = ::BaseKey();
    return CommandValAllocation::CreateSubAllocation(manager, row, QuickId, nullptr);
}

bool CommandNewAllocation::Execute(DataMgr* manager)
{
    if (!CheckSender(manager, "CommandNewAllocation", &FirmBaseKey))
        return false;
    return InTransaction(manager,
                         [&]
                         {
                             // The session part sent by the client is replaced by the current one,
                             // so only the identifier selects the source row.
                             PreviousAllocationBaseKey.Session = BaseKey::msCurrentSession;
                             AccountInformation row(PreviousAllocationBaseKey);
                             if (!CommandValAllocation::Get(manager, row) ||
                                 !ValidateToAllocate(manager, row) ||
                                 !CommandValAllocation::CheckFirm(
                                     row, TypeFirmIdentification(GetSession()->mFirmSymbol.c_str())))
                                 return false;
                             // For a source row that was itself given up, the receiving firm is
                             // loaded; it goes to Update and becomes the owner of the new record.
                             Firm rowFirm;
                             const Firm* firm = nullptr;
                             if (IsSet(row.GiveUpFirmBaseKey))
                             {
                                 if (!FetchFirm(manager, row.GiveUpFirmBaseKey, rowFirm, ERROR_LEVEL_WARNING))
                                     return false;
                                 firm = &rowFirm;
                             }
                             if (IsSet(GiveUpFirmBaseKey))
                                 return GiveUp(manager, row, firm);
                             // The key is checked before the reduced volume is stored, so running
                             // out of keys is found before the first update.
                             if (!ClearingExecution::KeysLeft(1))
                                 return false;
                             row.Volume = std::max<int32_t>(0, row.Volume.Get() - Volume.Get());
                             if (!CommandValAllocation::Update(manager, row, firm))
                                 return false;
                             // The row passed on still has the source's key, which
                             // CreateNewAllocation needs for the parent link.
                             return CreateNewAllocation(manager, row, firm);
                         });
}

M_EXTERNAL_COMMAND_DEFINE(CommandNewAllocation, COMMANDNEWALLOCATION_WALKED_FIELDS,
                          COMMANDNEWALLOCATION_UNWALKED_FIELDS)
