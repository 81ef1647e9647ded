/*
 * Defines the group price record, giving one list as both fields and walk, so no field is passed
 * over.
 */
#include "BroadcastTradeAllocationGroupPriceUpdate.h"

M_BUSINESS_RECORD_WALKED_DEFINE(BroadcastTradeAllocationGroupPriceUpdate, BaseBusiness,
                                BROADCASTTRADEALLOCATIONGROUPPRICEUPDATE_FIELDS,
                                BROADCASTTRADEALLOCATIONGROUPPRICEUPDATE_FIELDS,
                                MTObjectClassFunctionWithLength)
