/*
 * Holds the table-level settings that circuit-breaker items refer to by key, as a value record
 * generated from one field list on top of the TrdBaseObject header.
 */
#pragma once
// Circuit-breaker table: key, name, statuses, actions and control-price tick of one table.

#include "DrexBaseObjects.h"
#include "MZString.h"
#include "TrdBaseBusiness.h"
#include "TrdBaseObject.h"
#include "TrdValueTypes.h"

class TrdCircuitBreakerTable : public TrdBaseObject
{
public:
// The three fillers have no tag but still take indexes 2 to 4 and a constructor argument each, so
// StateAfterCircuitBreaker is index 5. Dropping one would shift the later indexes and change the
// walk.
#define TRDCIRCUITBREAKERTABLE_FIELDS(X)                                                                     \
    X((TypeTrdUInt32), PrimaryKey, "22")                                                                     \
    X((MZString<50, MValAccept>), CircuitBreakerTableName, "969")                                            \
    X((TypeTrdUInt32), Filler1, nullptr)                                                                     \
    X((TypeTrdUInt32), Filler2, nullptr)                                                                     \
    X((TypeTrdUInt32), Filler3, nullptr)                                                                     \
    X((TypeDrexInstrumentStatus), StateAfterCircuitBreaker, "6034")                                          \
    X((TypeTrdCircuitBreakerActionSet), Flags, "600")                                                        \
    X((TypeTrdUInt32), CtrlPriceMinTick, "5280")                                                             \
    X((TypeDrexInstrumentStatus), OpeningCBState, "5295")
    // Needed because the constructors declared by the record macro suppress the implicit default
    // one. Name lengths come from the field names here, so a rename needs no second edit.
    M_TRD_DEFAULT_CONSTRUCTOR(TrdCircuitBreakerTable)
    M_TRD_RECORD(TrdCircuitBreakerTable, TRDCIRCUITBREAKERTABLE_FIELDS, MTObjectClassFunction)
#undef TRDCIRCUITBREAKERTABLE_FIELDS
};
