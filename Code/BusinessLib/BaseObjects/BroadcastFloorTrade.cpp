/*
 * Expands the floor-trade field list into the record's out-of-line definitions.
 */
#include "BroadcastFloorTrade.h"

M_BUSINESS_RECORD_DESCRIBED_DEFINE(BroadcastFloorTrade, BaseBusiness2, BROADCASTFLOORTRADE_FIELDS,
                                   M_NO_FIELDS)
