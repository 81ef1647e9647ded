#pragma once

#include "BaseBusiness.h"
#include "BroadcastSubAllocation.h"
#include "BroadcastTradeAllocationAttributes.h"
#include "Firm.h"
#include "RowFieldInstances.h"
#include "TradeAllocationTypes.h"

#include <string>

class BroadcastTradeAllocationClearing;
class BroadcastTradeAllocationUpdate;
class BroadcastTradeAllocationKill;
class BroadcastTradeAllocationPriceUpdate;
class BroadcastTradeAllocationGroupPriceUpdate;

// One trade-allocation row: a side of a trade, or one allocation of a side to an account,
// as the server broadcasts it. Its fields and description tables are those of
// BroadcastTradeAllocationAttributes.
class BroadcastTradeAllocation : public BaseBusiness2, public BroadcastTradeAllocationAttributes
{
public:
    using BroadcastTradeAllocationAttributes::GetAttribut;
    using BroadcastTradeAllocationAttributes::GetAttributeLength;
    using BroadcastTradeAllocationAttributes::GetTag;
    using BroadcastTradeAllocationAttributes::GetTagLength;

    M_BUSINESS_RECORD_DESCRIBED(BroadcastTradeAllocation, BaseBusiness2, BROADCASTTRADEALLOCATION_FIELDS,
                                M_NO_FIELDS)

    // A default row under the given key.
    explicit BroadcastTradeAllocation(const ::BaseKey& key) { BaseKey = key; }

    // The row of one side of a trade leg, from the reference records of the trade: the
    // side's account (its header becomes the row's), the opposite side's account (its firm
    // and trader), the instrument, the leg, the trade, the instrument class and the
    // instrument system, the quick id and the give-up firm (none when null). Fields the
    // records do not give keep their defaults.
    template <class Account, class Instrument, class Leg, class Trade, class InstrumentClass,
              class InstrumentSystem>
    BroadcastTradeAllocation(const Account& account, const Account& opposite, const Instrument& instrument,
                             const Leg& leg, const Trade& trade, const InstrumentClass& instrumentClass,
                             const InstrumentSystem& system, const TypeQuickId& quickId,
                             const Firm* giveUpFirm)
    {
        BaseKey = account.BaseKey;
        CreationDate = account.CreationDate;
        UpdateSession = account.UpdateSession;
        DataIndex = account.DataIndex;

        StrikePrice = instrument.StrikePrice;
        CallPutCode = instrument.CallPutCode;
        DeliveryDate = instrument.DeliveryDate;
        AllocationSymbol = instrument.InstrumentSymbol1;
        ClassModel = instrumentClass.ClassModel;
        ClassSymbol = instrumentClass.Symbol;
        UnderlyingSymbol = instrumentClass.UnderlyingSymbol;
        TradeSymbol = system.InstrumentSystemRep2;

        TradeVolume = trade.Volume;
        TradePrice = trade.Price;
        ExecutionDateTime = trade.ExecutionDateTime;
        TradeStatus = trade.TradeStatus;
        CancellationDateTime = trade.CancellationDateTime;
        TradeType = trade.TradeType;
        TradingNo = trade.TradingNo;
        PartOfNbLegs = trade.PartOfNbLegs;
        DeltaOrdersSeconds = trade.DeltaOrdersSeconds;
        SummaryIndicator = trade.SummaryIndicator;

        ClearingNo = leg.ClearingNo;
        AllocationType = leg.AllocationType;
        ExchangeForPhysicals = leg.ExchangeForPhysicals;
        TradeIdentifier = leg.BaseKey.Identifier;

        AllocationVolume = account.Volume;
        AccountType = account.AccountType;
        PostingAction = account.PostingAction;
        HedgeSpec = account.HedgeSpec;
        ClientAccountNumber = account.ClientAccountNumber;
        SubClearingNo = account.SubClearingNo;
        ClearingStatus = account.ClearingStatus;
        ErrorDescription = account.ErrorDescription;
        PreviousAllocationIdentifier = account.PreviousAccount.Identifier;
        QuickId = quickId;
        ClearingFirm = account.ClearingFirm;
        TraderIdentification = account.TraderIdentification;
        FirmIdentification = account.FirmIdentification;
        OppositeTraderIdentification = opposite.TraderIdentification;
        OppositeFirmIdentification = opposite.FirmIdentification;
        OrderDateTime = account.OrderDateTime;
        Verb = account.Verb;
        ClearingType = account.ClearingType;
        OriginalVolume = account.OriginalVolume;
        CancelSequence = account.CancelSequence;
        OrderNumber = account.OrderNumber;
        OrderType = account.OrderType;
        SubAccount = account.SubAccount;
        ClientOwnerData = account.ClientOwnerData;

        SetDerivedTradeSideFields(leg.Price, instrument.InstrumentSymbol4.c_str(),
                                  system.InstrumentSystemRep1.c_str(), giveUpFirm);
    }

    // The new allocation row of a sub-allocation: the parent row with the sub-allocation's
    // key, creation date, firms, trader, volumes, account and clearing data.
    BroadcastTradeAllocation(const BroadcastTradeAllocation& parent,
                             const BroadcastSubAllocation& subAllocation);

    // Rules the windows and reports ask of a row. A firm of null stands for any firm.
    bool CanBeAllocated(const TypeFirmIdentification* firm) const;
    bool CanBeDeleted() const;
    bool CanBeGivedBack(const TypeFirmIdentification* firm) const;
    bool CanBeFullyGivedBack(const TypeFirmIdentification* firm) const;
    bool CanBeInQUARLOReport(const TypeFirmIdentification* firm) const;
    bool IsWaitingForQLRH() const;
    bool CanBeSummarized() const;
    bool IsActive() const;

    // Changes between two versions of a row.
    bool NeedToConsolidateClearingStatus(const BroadcastTradeAllocation& other) const;
    bool NeedToConsolidateVolume(const BroadcastTradeAllocation& other) const;
    bool NeedToConsolidateTradeStatus(const BroadcastTradeAllocation& other) const;

    // false also removes ApsLocked.
    void SetApsEligible(bool eligible);
    // ApsLocked is only ever set on an ApsEligible row.
    void SetApsLocked(bool locked);

    // Owner data: the client order id and the client memo joined by '#', first 50
    // characters kept.
    void SetOwnerData(const std::string& orderId, const std::string& memo);
    // Splits the owner data at its first '#' into the order id (trailing blanks removed)
    // and the memo; without '#' all of it is the order id.
    void GetOwnerData(TypeClientOrderId& orderId, TypeClientMemo& memo) const;
    void GetOwnerData(std::string& orderId, std::string& memo) const;

    // Changes a stored row by the server's messages.
    void Update(const BroadcastSubAllocation& message);
    void Update(const BroadcastTradeAllocationClearing& message);
    void Update(const BroadcastTradeAllocationUpdate& message);
    void Update(const BroadcastTradeAllocationKill& message);
    void Update(const BroadcastTradeAllocationPriceUpdate& message);
    void Update(const BroadcastTradeAllocationGroupPriceUpdate& message);
    // The row leaves its allocation group: back to its price from before the group.
    void UpdateOnDelete();

private:
    // The fields of a trade side's row that are not plain copies: the allocation and
    // original prices from the leg's price, the strike price code from the instrument's
    // fourth symbol (option class models only), the SICO from the instrument system's first
    // representation, and the give-up firm.
    void SetDerivedTradeSideFields(const TypePrice4& legPrice, const char* instrumentSymbol4,
                                   const char* instrumentSystemRep1, const Firm* giveUpFirm);
};
