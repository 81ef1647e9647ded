#pragma once
// One instrument class: symbol, description, month codes, settlement price type, default
// contract size, strike price and class groups, allocation type, class format, clearing
// place, class model, underlying ratio and symbol, active dates and default ISIN group.

#include "AssociatedSymbols.h"
#include "BaseBusiness.h"
#include "InstrumentValueTypes.h"
#include "MTTimePoint.h"
#include "RowFieldInstances.h"
#include "TradeAllocationTypes.h"

// Class symbol: letters only when typed.
using TypeClassSymbol = MZString<20, MValAlpha>;
using TypeText200 = MZString<200, MValAccept>;

class InstrumentClass : public BaseBusiness
{
public:
#define INSTRUMENTCLASS_FIELDS(X)                                                                            \
    X((TypeClassSymbol), Symbol)                                                                             \
    X((TypeText200), Description)                                                                            \
    X((TypeMonthCode), MonthCode)                                                                            \
    X((TypeSettlementPriceType), SettlementPriceType)                                                        \
    X((TypeNumber), DefaultContractSize)                                                                     \
    X((::BaseKey), StrikePriceGroup)                                                                         \
    X((::BaseKey), ClassGroup)                                                                               \
    X((TypeAllocationType), AllocationType)                                                                  \
    X((TypeClassFormat), ClassFormat)                                                                        \
    X((::BaseKey), IsClearedAt)                                                                              \
    X((TypeClassModel), ClassModel)                                                                          \
    X((TypePrice3), UnderlyingRatio)                                                                         \
    X((TypeSymbol30), UnderlyingSymbol)                                                                      \
    X((MDate), FirstActiveDate)                                                                              \
    X((MDate), LastActiveDate)                                                                               \
    X((::BaseKey), DefaultIsinGroupBaseKey)
    M_BUSINESS_RECORD(InstrumentClass, BaseBusiness, INSTRUMENTCLASS_FIELDS)

    // A default class of the given symbol.
    explicit InstrumentClass(const TypeClassSymbol& symbol) : Symbol(symbol) {}
};
