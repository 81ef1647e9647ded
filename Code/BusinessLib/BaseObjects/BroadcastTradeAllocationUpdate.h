#pragma once

#include "BaseBusiness.h"
#include "MBaseObjects.h"
#include "MEnum.h"
#include "MZString.h"
#include "TradeAllocationTypes.h"
#include "TypeFirmIdentification.h"
#include "TypeTraderIdentification.h"

class BroadcastTradeAllocation;

// Server broadcast that changes a stored trade allocation's volume, clearing status,
// cancel sequence and transaction flags. UserId and CancelUserId are kept in memory and
// titled, but the instance walk passes over them: they are neither sent nor described.
class BroadcastTradeAllocationUpdate : public BaseBusiness
{
public:
#define BROADCASTTRADEALLOCATIONUPDATE_LIST(X, PASS)                                                         \
    X((TypeFirmIdentification), FirmIdentification)                                                          \
    X((TypeFirmIdentification), GiveUpFirm)                                                                  \
    X((TypeTraderIdentification), TraderIdentification)                                                      \
    X((MIntX<int32_t, 2147483647, 0, 0>), AllocationVolume)                                                  \
    X((MEnum<unsigned char, EnumClearingStatus, 9>), ClearingStatus)                                         \
    X((::BaseKey), CancelSequence)                                                                           \
    PASS((MZString<10, MValAccept>), UserId)                                                                 \
    PASS((MZString<10, MValAccept>), CancelUserId)                                                           \
    X((TypeTransactionFlagSet), TransactionFlagSet)
#define BROADCASTTRADEALLOCATIONUPDATE_FIELDS(X) BROADCASTTRADEALLOCATIONUPDATE_LIST(X, X)
#define BROADCASTTRADEALLOCATIONUPDATE_WALK(X) BROADCASTTRADEALLOCATIONUPDATE_LIST(X, M_RECORD_PASS_OVER)
    M_BUSINESS_RECORD_WALKED(BroadcastTradeAllocationUpdate, BaseBusiness,
                             BROADCASTTRADEALLOCATIONUPDATE_FIELDS, BROADCASTTRADEALLOCATIONUPDATE_WALK,
                             MTObjectClassFunction)
    static const char* GetTag(uint64_t)
    {
        return nullptr;
    }

    // The update that restates a stored allocation's present state, created now; its
    // update session is the session of the allocation's key.
    explicit BroadcastTradeAllocationUpdate(const BroadcastTradeAllocation& allocation);
};
