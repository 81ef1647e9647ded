/*
 * Pairs a factor with an additive-style adjustment field for both price and contract size, and
 * stores them without applying either. One field list generates the record's members and functions
 * on top of the TrdBaseObject header; only the name lengths are written separately.
 */
#pragma once
// Corporate action on an underlying and the adjustment it brings to contracts and prices.

#include "MFloat.h"
#include "MZString.h"
#include "TrdBaseBusiness.h"
#include "TrdBaseObject.h"
#include "TrdValueTypes.h"
#include "TypeTradingPrice.h"

class TrdContractAndPriceAdjustment : public TrdBaseObject
{
public:
// The parentheses around each type keep the comma in MZString<30, MValAccept> from splitting it
// into two macro arguments.
#define TRDCONTRACTANDPRICEADJUSTMENT_FIELDS(X)                                                              \
    X((MZString<30, MValAccept>), UnderlyingSymbol, "311")                                                   \
    X((MZString<20, MValAlphaNumeric>), ReferenceProductSymbol, "473")                                       \
    X((MZString<256, MValAccept>), Description, "10003")                                                     \
    X((TypeTrdCorporateActionType), CorporateActionType, "1369")                                             \
    X((MFloat<3, 0ll>), PriceFactor, "470")                                                                  \
    X((TypeTradingPrice), PriceAdjustment, "471")                                                            \
    X((MFloat<3, 0ll>), ContractSizeFactor, "1373")                                                          \
    X((TypeTrdInt32), ContractSizeAdjustment, "472")                                                         \
    X((MDate), EffectiveDate, "827")
    // Nine lengths for nine fields, in list order: index 3, CorporateActionType, gives 19. Keep
    // both in step when a field is added, moved or renamed.
    M_TRD_DEFAULT_CONSTRUCTOR(TrdContractAndPriceAdjustment)
    M_TRD_RECORD_WITH_LENGTHS(TrdContractAndPriceAdjustment, TRDCONTRACTANDPRICEADJUSTMENT_FIELDS,
                              MTObjectClassFunctionWithLength, {16, 22, 11, 19, 11, 15, 18, 22, 13})
#undef TRDCONTRACTANDPRICEADJUSTMENT_FIELDS
};
