#pragma once
// A pair of associated symbols, on the business header.

#include "BaseBusiness.h"
#include "MZString.h"

// Instrument symbol text of the reference records and the trade-allocation row.
using TypeSymbol30 = MZString<30, MValAccept>;

class AssociatedSymbols : public BaseBusiness
{
public:
#define ASSOCIATEDSYMBOLS_FIELDS(X) X((TypeSymbol30), First) X((TypeSymbol30), Second)
    M_BUSINESS_RECORD(AssociatedSymbols, BaseBusiness, ASSOCIATEDSYMBOLS_FIELDS)

    AssociatedSymbols(const TypeSymbol30& first, const TypeSymbol30& second) : First(first), Second(second) {}
};
