#pragma once

#include "BaseBusiness.h"
#include "MBaseObjects.h"
#include "MEnum.h"
#include "MZString.h"
#include "TradeAllocationTypes.h"
#include "TypeFirmIdentification.h"
#include "TypeTraderIdentification.h"

// Server broadcast that kills (cancels) a stored trade allocation: trade status,
// cancellation date-time, cancel sequence, cancelling user and transaction flags.
class BroadcastTradeAllocationKill : public BaseBusiness
{
public:
#define BROADCASTTRADEALLOCATIONKILL_FIELDS(X)                                                                \
    X((TypeFirmIdentification), FirmIdentification)                                                           \
    X((TypeFirmIdentification), GiveUpFirm)                                                                   \
    X((TypeTraderIdentification), TraderIdentification)                                                       \
    X((MEnum<unsigned char, EnumTradeStatus, 2>), TradeStatus)                                                \
    X((MDateTime), CancellationDateTime)                                                                      \
    X((::BaseKey), CancelSequence)                                                                            \
    X((MZString<10, MValAccept>), CancelUserId)                                                               \
    X((TypeTransactionFlagSet), TransactionFlagSet)
    M_BUSINESS_RECORD(BroadcastTradeAllocationKill, BaseBusiness, BROADCASTTRADEALLOCATIONKILL_FIELDS)
#undef BROADCASTTRADEALLOCATIONKILL_FIELDS
};
