/*
 * Defines the price record, with the same list serving as fields and walk.
 */
#include "BroadcastTradeAllocationPriceUpdate.h"

M_BUSINESS_RECORD_WALKED_DEFINE(BroadcastTradeAllocationPriceUpdate, BaseBusiness,
                                BROADCASTTRADEALLOCATIONPRICEUPDATE_FIELDS,
                                BROADCASTTRADEALLOCATIONPRICEUPDATE_FIELDS, MTObjectClassFunctionWithLength)
