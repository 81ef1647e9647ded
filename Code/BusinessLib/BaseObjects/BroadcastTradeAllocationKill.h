#pragma once

#include "BaseBusiness.h"
#include "MBaseObjects.h"
#include "MEnum.h"
#include "MZString.h"
#include "TradeAllocationTypes.h"
#include "TypeFirmIdentification.h"
#include "TypeTraderIdentification.h"

class BroadcastTradeAllocation;

// Server broadcast that kills (cancels) a stored trade allocation: trade status,
// cancellation date-time, cancel sequence, cancelling user and transaction flags.
class BroadcastTradeAllocationKill : public BaseBusiness
{
public:
#define BROADCASTTRADEALLOCATIONKILL_FIELDS(X)                                                               \
    X((TypeFirmIdentification), FirmIdentification)                                                          \
    X((TypeFirmIdentification), GiveUpFirm)                                                                  \
    X((TypeTraderIdentification), TraderIdentification)                                                      \
    X((MEnum<unsigned char, EnumTradeStatus, 2>), TradeStatus)                                               \
    X((MDateTime), CancellationDateTime)                                                                     \
    X((::BaseKey), CancelSequence)                                                                           \
    X((MZString<10, MValAccept>), CancelUserId)                                                              \
    X((TypeTransactionFlagSet), TransactionFlagSet)
    M_BUSINESS_RECORD(BroadcastTradeAllocationKill, BaseBusiness, BROADCASTTRADEALLOCATIONKILL_FIELDS)

    // The kill of a stored allocation at the given time (its creation and cancellation
    // date-time); its update session is the session of the allocation's key.
    BroadcastTradeAllocationKill(const BroadcastTradeAllocation& allocation, const MDateTime& at);
};
