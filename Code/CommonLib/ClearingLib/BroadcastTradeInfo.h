#pragma once
// The broadcast manager's record per trade: the trade identifier and the keys of its buy-side
// and sell-side trade rows; its unique key, and the trade-side key of the trade-allocation
// rows.

#include "BaseBusiness.h"
#include "BroadcastTradeAllocation.h"
#include "Command.h"
#include "MIntX.h"
#include "MPointer.h"
#include "MRecord.h"
#include "MVector.h"
#include "MemTblKeyVectorMultiIndexLst.h"

#include <cstdint>

// A pair of buy and sell row keys, with an untyped pointer to extra data that the pair never
// frees (and that compares equal to any other).
class TradeBaseKey
{
public:
#define TRADEBASEKEY_FIELDS(X)                                                                               \
    X((::BaseKey), BuyBaseKey) X((::BaseKey), SellBaseKey) X((MPointer<const void>), ExtraDataPtr)
    M_RECORD_FIELDS(TRADEBASEKEY_FIELDS)
    M_RECORD_ATTRIBUTES_DECLARE
    M_RECORD_ITERATORS_DECLARE
    bool operator==(const TradeBaseKey& other) const
    {
        return true TRADEBASEKEY_FIELDS(M_RECORD_EQUAL_FIELD);
    }
    M_RECORD_NOT_EQUAL(TradeBaseKey)
    static const char* GetTag(uint64_t)
    {
        return nullptr;
    }
};

using TypeTradeIdentifier = MIntX<int32_t, 2147483647, 0, 0>;
using TypeAllocationCount = MIntX<int32_t, 2147483647, INT32_MIN, 0>;

class BroadcastTradeInfo : public BaseBusiness
{
public:
#define BROADCASTTRADEINFO_FIELDS(X)                                                                         \
    X((TypeTradeIdentifier), TradeIdentifier)                                                                \
    X((TypeAllocationCount), NbBuyAllocation)                                                                \
    X((TypeAllocationCount), NbSellAllocation)                                                               \
    X((::BaseKey), BaseKeyBuyTradeAllocation)                                                                \
    X((::BaseKey), BaseKeySellTradeAllocation)                                                               \
    X((TypeTradeIdentifier), ClearingNo)                                                                     \
    X((MVector<TradeBaseKey>), TradeList)
    M_BUSINESS_RECORD(BroadcastTradeInfo, BaseBusiness, BROADCASTTRADEINFO_FIELDS)

    explicit BroadcastTradeInfo(const TypeTradeIdentifier& tradeIdentifier) : TradeIdentifier(tradeIdentifier)
    {
    }
};

// The unique key of the trade-info table: the trade identifier.
class BroadcastTradeInfoKey1 : public Command
{
public:
    explicit BroadcastTradeInfoKey1(const BroadcastTradeInfo& info)
        : mTradeIdentifier(info.TradeIdentifier.Get())
    {
    }
    bool operator<(const BroadcastTradeInfoKey1& other) const
    {
        return mTradeIdentifier < other.mTradeIdentifier;
    }
    // A probe with identifier 0 finds nothing through the any-key index.
    bool maySetKey(const BroadcastTradeInfo& info) const { return info.TradeIdentifier.Get() != 0; }

    int32_t mTradeIdentifier;
};

// The trade-allocation rows of one side of a trade: trade identifier, then 0 for Buy and 1
// for Sell. Searched by its key index only.
class BtaTradeAllocationTradeSideKey : public MemTblKeyVectorMultiIndexLst<BroadcastTradeAllocation>
{
public:
    using MemTblKeyVectorMultiIndexLst::MemTblKeyVectorMultiIndexLst;

    uint64_t keyIndex(const void* row, uint64_t* levels) const override
    {
        const auto& bta = *static_cast<const BroadcastTradeAllocation*>(row);
        levels[0] = static_cast<uint64_t>(static_cast<int64_t>(bta.TradeIdentifier.Get()));
        levels[1] = bta.Verb.Get() == 0 ? 0 : 1;
        return 2;
    }
    bool maySetKey(const void*) const override { return false; }
};
