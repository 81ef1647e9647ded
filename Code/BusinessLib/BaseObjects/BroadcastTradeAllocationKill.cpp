/*
 * Builds the kill message of a stored allocation and defines its record. The status is fixed at
 * TradeCancel whatever the row holds; when the kill is applied to a row, that value lets a
 * give-up's clearing status become cancel accepted.
 */
#include "BroadcastTradeAllocationKill.h"

#include "BroadcastTradeAllocation.h"
#include "TradeAllocationIndexes.h"

namespace
{
using TradeAllocationIndex::TradeCancel;
}

BroadcastTradeAllocationKill::BroadcastTradeAllocationKill(const BroadcastTradeAllocation& allocation,
                                                           const MDateTime& at)
    : BaseBusiness(allocation.BaseKey, at, allocation.BaseKey.Session),
      FirmIdentification(allocation.FirmIdentification), GiveUpFirm(allocation.GiveUpFirm),
      TraderIdentification(allocation.TraderIdentification), TradeStatus(TradeCancel),
      CancellationDateTime(at), CancelSequence(allocation.CancelSequence),
      CancelUserId(allocation.CancelUserId), TransactionFlagSet(allocation.TransactionFlags)
{
}

M_BUSINESS_RECORD_DEFINE(BroadcastTradeAllocationKill, BaseBusiness, BROADCASTTRADEALLOCATIONKILL_FIELDS)
