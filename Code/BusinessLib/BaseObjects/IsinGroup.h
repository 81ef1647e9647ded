#pragma once
// An ISIN numbering group: its symbol, its last ISIN number as four base-36 digits, an
// instrument group symbol and a short system code.

#include "BaseBusiness.h"
#include "InstrumentSystem.h"
#include "MLPString.h"
#include "MZString.h"

// Last ISIN number: 4 base-36 digits, '0'-filled on the left.
using TypeLastIsinNo = MLPString<4, '0', MValBase36>;
using TypeText5 = MZString<5, MValAccept>;

class IsinGroup : public BaseBusiness
{
public:
#define ISINGROUP_FIELDS(X)                                                                                  \
    X((TypeText20), Symbol)                                                                                  \
    X((TypeLastIsinNo), LastIsinNo)                                                                          \
    X((TypeGroupSymbol), InstrGroupSymbol)                                                                   \
    X((TypeText5), NscSystem)
    M_BUSINESS_RECORD(IsinGroup, BaseBusiness, ISINGROUP_FIELDS)

    // A default group of the given instrument group symbol.
    explicit IsinGroup(const TypeGroupSymbol& instrGroupSymbol) : InstrGroupSymbol(instrGroupSymbol) {}
};
