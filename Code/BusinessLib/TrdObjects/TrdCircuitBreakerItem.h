/*
 * Carries limits as data only; no price is compared with a threshold here. The field list drives
 * the members, both constructors, the walks, equality and the tag table, while the name lengths
 * are supplied by hand beside it. A row points to its table through CircuitBreakerTableKey, which
 * has the same type and tag 22 as PrimaryKey in TrdCircuitBreakerTable.
 */
#pragma once
// Circuit-breaker item: one row of thresholds of a circuit-breaker table.

#include "MFloat.h"
#include "TrdBaseBusiness.h"
#include "TrdBaseObject.h"
#include "TrdValueTypes.h"
#include "TypeTradingPrice.h"

// A percentage with three decimals, held in thousandths.
using TypeTrdPercent = MFloat<3, 0ll>;

class TrdCircuitBreakerItem : public TrdBaseObject
{
public:
// Position in this list fixes the walk order, the constructor argument order and the index used by
// the tables. Indexes count from the record's own first field, not from the header, so GetTag(0)
// is "4527". Neighbours often share a type, so swapping a Below and an Above argument in a
// constructor call still compiles.
#define TRDCIRCUITBREAKERITEM_FIELDS(X)                                                                      \
    X((TypeTrdUInt32), PrimaryKey, "4527")                                                                   \
    X((TypeTrdUInt32), CircuitBreakerTableKey, "22")                                                         \
    X((TypeTrdCycleIdSet), CycleIdSet, "828")                                                                \
    X((TypeTrdUInt32), NbDaysToExpiry, "275")                                                                \
    X((TypeTrdInt32), MaxSeriesInOutMoney, "5275")                                                           \
    X((TypeTrdUInt32), MaxNbSeriesExpiry, "5276")                                                            \
    X((TypeTrdUInt32), Priority, "20009")                                                                    \
    X((TypeTrdPercent), OrderPriceVsControlBelowPct, "9818")                                                 \
    X((TypeTrdPercent), OrderPriceVsControlAbovePct, "9819")                                                 \
    X((TypeTrdPercent), TradeVsControlBelowPct, "9822")                                                      \
    X((TypeTrdPercent), TradeVsControlAbovePct, "9823")                                                      \
    X((TypeTrdPercent), TradeVsLastBelowPct, "9857")                                                         \
    X((TypeTrdPercent), TradeVsLastAbovePct, "9858")                                                         \
    X((TypeTrdUInt32), TooDeepBuyOrder, "9827")                                                              \
    X((TypeTrdUInt32), TooDeepSellOrder, "9828")                                                             \
    X((TypeTradingPrice), OrderPriceVsControlMinThreshold, "2434")                                           \
    X((TypeTradingPrice), TradeVsControlMinThreshold, "2435")                                                \
    X((TypeTradingPrice), TradeVsLastMinThreshold, "2436")                                                   \
    X((TypeTrdPercent), UpdateControlThresholdPct, "2437")                                                   \
    X((TypeTradingPrice), UpdateControlThresholdPrice, "2438")                                               \
    X((TypeTrdUInt32), StrategyProfileKey, "4522")
    // The braced lengths are matched to the field list by position alone: index 7,
    // OrderPriceVsControlBelowPct, reads 27. Adding, removing, renaming or moving a field needs
    // the matching edit here, because nothing in this record compares the two counts. With one
    // entry too few, GetAttributeLength returns 0 for the last field, and the entries after the
    // gap describe the wrong names.
    M_TRD_DEFAULT_CONSTRUCTOR(TrdCircuitBreakerItem)
    M_TRD_RECORD_WITH_LENGTHS(TrdCircuitBreakerItem, TRDCIRCUITBREAKERITEM_FIELDS,
                              MTObjectClassFunctionWithLength, {10, 22, 10, 14, 19, 17, 8,  27, 27, 22, 22,
                                                                19, 19, 15, 16, 31, 26, 23, 25, 27, 18})
#undef TRDCIRCUITBREAKERITEM_FIELDS
};
