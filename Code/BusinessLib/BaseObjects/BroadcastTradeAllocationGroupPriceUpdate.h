#pragma once

#include "BaseBusiness.h"
#include "MBaseObjects.h"
#include "MEnum.h"
#include "MEnumAlpha.h"
#include "MFloat.h"
#include "MVector.h"
#include "MZString.h"
#include "TradeAllocationTypes.h"
#include "TypeFirmIdentification.h"
#include "TypeTraderIdentification.h"
#include "WispFieldEnums.h"

// Server broadcast that prices an allocation group: the group's price, name and pricing
// algorithm, an action (add the trades to the group, or delete the group's pricing) and
// the keys of the trade allocations concerned. Reading refuses a key count that the rest
// of the message cannot hold before anything is allocated for it.
class BroadcastTradeAllocationGroupPriceUpdate : public BaseBusiness
{
public:
#define BROADCASTTRADEALLOCATIONGROUPPRICEUPDATE_FIELDS(X)                                                   \
    X((TypeFirmIdentification), FirmIdentification)                                                          \
    X((TypeTraderIdentification), TraderIdentification)                                                      \
    X((MZString<30, MValAccept>), Symbol)                                                                    \
    X((MEnum<unsigned char, EnumVerb, 2>), Verb)                                                             \
    X((MFloat<7, 0>), AllocationGroupPrice)                                                                  \
    X((MEnumAlpha<EnumAllocationGroupPricingAlgo, 2>), AllocationGroupPricingAlgo)                           \
    X((TypeAllocationGroupName), AllocationGroupName)                                                        \
    X((MEnumAlpha<EnumAllocationGroupAction, 2>), AllocationGroupAction)                                     \
    X((MEnumAlpha<EnumWispYesNoFlag, 3>), EndOfMessageBlock)                                                 \
    X((MVector<::BaseKey>), TradeList)
    M_BUSINESS_RECORD_WALKED(BroadcastTradeAllocationGroupPriceUpdate, BaseBusiness,
                             BROADCASTTRADEALLOCATIONGROUPPRICEUPDATE_FIELDS,
                             BROADCASTTRADEALLOCATIONGROUPPRICEUPDATE_FIELDS, MTObjectClassFunctionWithLength)

    // Symbol and EndOfMessageBlock carry tags.
    static const char* GetTag(uint64_t i)
    {
        static const char* const tags[] = {nullptr, nullptr, "6146",  nullptr, nullptr,
                                           nullptr, nullptr, nullptr, "2163",  nullptr};
        return i < sizeof(tags) / sizeof(tags[0]) ? tags[i] : nullptr;
    }
};
