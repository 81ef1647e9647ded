/*
 * Declares a record whose fields come from one list macro, shared by the class body and the
 * definition in the source file. When it is applied to a stored allocation, the row takes the two
 * numbers, the status, the error text and the flags, but not the firms or the trader.
 */
#pragma once

#include "BaseBusiness.h"
#include "MBaseObjects.h"
#include "MEnum.h"
#include "MZString.h"
#include "TradeAllocationTypes.h"
#include "TypeFirmIdentification.h"
#include "TypeTraderIdentification.h"

// Server broadcast of the clearing result of a stored trade allocation: clearing and
// sub-clearing numbers, clearing status, error text and transaction flags.
class BroadcastTradeAllocationClearing : public BaseBusiness
{
public:
// MIntX takes maximum, minimum and null value in that order, so both numbers run from 0 to
// 2147483647 and 0 is also their null value.
#define BROADCASTTRADEALLOCATIONCLEARING_FIELDS(X)                                                           \
    X((TypeFirmIdentification), FirmIdentification)                                                          \
    X((TypeFirmIdentification), GiveUpFirm)                                                                  \
    X((TypeTraderIdentification), TraderIdentification)                                                      \
    X((MIntX<int32_t, 2147483647, 0, 0>), ClearingNo)                                                        \
    X((MIntX<int32_t, 2147483647, 0, 0>), SubClearingNo)                                                     \
    X((MEnum<unsigned char, EnumClearingStatus, 9>), ClearingStatus)                                         \
    X((MZString<50, MValAccept>), ErrorDescription)                                                          \
    X((TypeTransactionFlagSet), TransactionFlagSet)
    M_BUSINESS_RECORD(BroadcastTradeAllocationClearing, BaseBusiness, BROADCASTTRADEALLOCATIONCLEARING_FIELDS)
};
