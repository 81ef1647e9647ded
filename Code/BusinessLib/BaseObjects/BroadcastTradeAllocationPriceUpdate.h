/*
 * Carries a new price and price type for one allocation. Applied to a row, the price also becomes
 * the row's OriginalPrice, which is restored when a group price is undone.
 */
#pragma once

#include "BaseBusiness.h"
#include "MBaseObjects.h"
#include "MEnum.h"
#include "MFloat.h"
#include "TypeFirmIdentification.h"
#include "TypeTraderIdentification.h"

// Server broadcast that sets the price and price type of the trade allocation named by
// ParentTrade (not by the header key).
class BroadcastTradeAllocationPriceUpdate : public BaseBusiness
{
public:
// The row's Update does not compare ParentTrade with its own key, so the right row must be found
// by that key before the call.
#define BROADCASTTRADEALLOCATIONPRICEUPDATE_FIELDS(X)                                                        \
    X((::BaseKey), ParentTrade)                                                                              \
    X((TypeFirmIdentification), FirmIdentification)                                                          \
    X((TypeFirmIdentification), GiveUpFirm)                                                                  \
    X((TypeTraderIdentification), TraderIdentification)                                                      \
    X((MEnum<unsigned char, EnumAllocationPriceType, 3>), AllocationPriceType)                               \
    X((MFloat<7, 0>), AllocationPrice)
    M_BUSINESS_RECORD_WALKED(BroadcastTradeAllocationPriceUpdate, BaseBusiness,
                             BROADCASTTRADEALLOCATIONPRICEUPDATE_FIELDS,
                             BROADCASTTRADEALLOCATIONPRICEUPDATE_FIELDS, MTObjectClassFunctionWithLength)
    static const char* GetTag(uint64_t)
    {
        // No field here carries a tag, so the index is ignored and the result is null.
        return nullptr;
    }
};
