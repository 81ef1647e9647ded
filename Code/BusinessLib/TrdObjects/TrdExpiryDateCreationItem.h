/*
 * Defines an expiry-date item as one attribute list of two numeric keys, dates and a cycle set,
 * expanded by the record macro into the class. The length list that follows it must stay in step
 * with the attributes.
 */
#pragma once
// One item of an expiry-date creation table: an expiration date with its related dates and
// cycles.

#include "MTTimePoint.h"
#include "TrdBaseBusiness.h"
#include "TrdBaseObject.h"
#include "TrdValueTypes.h"

class TrdExpiryDateCreationItem : public TrdBaseObject
{
public:
// Length entries pair with attributes by position and equal the character count of each name:
// CycleIdSet gives 10, LastTradingDateTime 19. A new, renamed or moved attribute needs the same
// change there.
#define TRDEXPIRYDATECREATIONITEM_FIELDS(X)                                                                  \
    X((TypeTrdUInt32), PrimaryKey, "9149")                                                                   \
    X((TypeTrdUInt32), ExpiryDateCreationTableKey, "453")                                                    \
    X((MDateWithNullTime), ExpirationDate, "432")                                                            \
    X((MDate), SettlementDate, "64")                                                                         \
    X((MDate), SymbolDate, "6162")                                                                           \
    X((TypeTrdCycleIdSet), CycleIdSet, "828")                                                                \
    X((MDate), InstrumentLastActiveDate, "5322")                                                             \
    X((MDateTime), LastTradingDateTime, "2818")
    M_TRD_DEFAULT_CONSTRUCTOR(TrdExpiryDateCreationItem)
    M_TRD_RECORD_WITH_LENGTHS(TrdExpiryDateCreationItem, TRDEXPIRYDATECREATIONITEM_FIELDS,
                              MTObjectClassFunctionWithLength, {10, 26, 14, 14, 10, 10, 24, 19})
#undef TRDEXPIRYDATECREATIONITEM_FIELDS
};
