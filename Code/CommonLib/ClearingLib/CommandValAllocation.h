#pragma once
// The steps that executions of allocation commands share, and the two process-wide queues in
// which created trade allocations and sub-allocations wait while publication is held.

#include "Agreement.h"
#include "AllocationKey.h"
#include "BroadcastSubAllocation.h"
#include "BroadcastTradeAllocation.h"
#include "DataMgr.h"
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

    // Publication of one created record, or its queueing while held.
    static bool Publish(DataMgr* manager, BroadcastTradeAllocation& allocation);
    static bool Publish(DataMgr* manager, BroadcastSubAllocation& subAllocation);

    static std::vector<BroadcastTradeAllocation>& sgBTAVector();
    static std::vector<BroadcastSubAllocation>& sgBSAVector();
    static bool sgHold;
};
