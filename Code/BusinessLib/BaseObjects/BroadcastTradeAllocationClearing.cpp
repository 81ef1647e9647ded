/*
 * Defines the clearing broadcast record from the field list in its header.
 */
#include "BroadcastTradeAllocationClearing.h"

M_BUSINESS_RECORD_DEFINE(BroadcastTradeAllocationClearing, BaseBusiness,
                         BROADCASTTRADEALLOCATIONCLEARING_FIELDS)
