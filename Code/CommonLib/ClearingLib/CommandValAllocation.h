#pragma once
// The steps that executions of allocation commands share, and the two process-wide queues in
// which created trade allocations and sub-allocations wait while publication is held.

#include "AccountInformation.h"
#include "Agreement.h"
#include "AllocationKey.h"
#include "BroadcastSubAllocation.h"
#include "BroadcastTradeAllocation.h"
#include "DataMgr.h"
#include "Firm.h"
#include "InstrumentClass.h"
#include "InstrumentSystem.h"
#include "Trade.h"
#include "TradingInstrument.h"
#include "TransactionLeg.h"
#include "TypeFirmIdentification.h"
#include "TypeTraderIdentification.h"

#include <vector>

class CommandValAllocation
{
public:
    // While held, created trade allocations and sub-allocations are queued, not published.
    static bool Hold(DataMgr* manager, bool hold);
    // Clears the hold and publishes the queued trade allocations, then the sub-allocations, in
    // the order they were made. Each entry leaves its queue once published, so a retry after
    // a failure never publishes one twice. False at the first failure.
    static bool Flush(DataMgr* manager);
    // The agreement, else the one of class model All (the record then carries All).
    static bool GetAgreement(DataMgr* manager, Agreement& agreement);
    // The allocation key through six lookups: as given, class model All; the trader's
    // identification as quick id, All; the firm's identification as quick id, All.
    static bool GetAllocationKey(DataMgr* manager, AllocationKey& key, const TypeTraderIdentification& trader,
                                 const TypeFirmIdentification& firm);

    // The allocation row by its key.
    static bool Get(DataMgr* manager, AccountInformation& row);
    // The row belongs to the firm.
    static bool CheckFirm(const AccountInformation& row, const TypeFirmIdentification& firm);
    static bool ValidateToCancel(DataMgr* manager, AccountInformation& row,
                                 const TypeFirmIdentification& firm);
    static bool ValidateToAllocate(DataMgr* manager, AccountInformation& row,
                                   const TypeFirmIdentification& firm, const TypeNumber& volume);
    // Each stores the row first and then publishes its message: a refused store publishes
    // nothing.
    static bool Update(DataMgr* manager, AccountInformation& row, const Firm* firm);
    static bool Clearing(DataMgr* manager, AccountInformation& row, const TransactionLeg& leg,
                         const Firm* firm);
    static bool Kill(DataMgr* manager, AccountInformation& row, const MDateTime& time, const Firm* firm);
    // Stores the row, then publishes (or queues) its trade allocation or sub-allocation.
    static bool Create(DataMgr* manager, AccountInformation& row, const AccountInformation& opposite,
                       const TradingInstrument& instrument, const TransactionLeg& leg, const Trade& trade,
                       const InstrumentClass& instrumentClass, const InstrumentSystem& system,
                       const TypeQuickId& quickId, const Firm* firm);
    static bool CreateSubAllocation(DataMgr* manager, AccountInformation& row, TypeQuickId& quickId,
                                    const Firm* firm);
    static bool GetInstrumentAndClass(DataMgr* manager, TradingInstrument& instrument,
                                      InstrumentClass& instrumentClass);
    static bool GetInstrumentClass(DataMgr* manager, InstrumentClass& instrumentClass);
    static bool GetLegAndTrade(DataMgr* manager, TransactionLeg& leg, Trade& trade);

    // Publication of one created record, or its queueing while held.
    static bool Publish(DataMgr* manager, BroadcastTradeAllocation& allocation);
    static bool Publish(DataMgr* manager, BroadcastSubAllocation& subAllocation);

    static std::vector<BroadcastTradeAllocation>& sgBTAVector();
    static std::vector<BroadcastSubAllocation>& sgBSAVector();
    static bool sgHold;
};
