/*
 * Builds an update message from a stored allocation's current values and defines its record. Both
 * user ids are filled in here although the walk leaves them out.
 */
#include "BroadcastTradeAllocationUpdate.h"

#include "BroadcastTradeAllocation.h"

BroadcastTradeAllocationUpdate::BroadcastTradeAllocationUpdate(const BroadcastTradeAllocation& allocation)
    : BaseBusiness(allocation.BaseKey, MDateTime(), allocation.BaseKey.Session),
      FirmIdentification(allocation.FirmIdentification), GiveUpFirm(allocation.GiveUpFirm),
      TraderIdentification(allocation.TraderIdentification), AllocationVolume(allocation.AllocationVolume),
      ClearingStatus(allocation.ClearingStatus), CancelSequence(allocation.CancelSequence),
      UserId(allocation.UserId), CancelUserId(allocation.CancelUserId),
      TransactionFlagSet(allocation.TransactionFlags)
{
}

// The field list and the walk list must stay in this order, since only the second passes over
// UserId and CancelUserId.
M_BUSINESS_RECORD_WALKED_DEFINE(BroadcastTradeAllocationUpdate, BaseBusiness,
                                BROADCASTTRADEALLOCATIONUPDATE_FIELDS, BROADCASTTRADEALLOCATIONUPDATE_WALK,
                                MTObjectClassFunction)
