/*
 * Holds a trade flattened into one record, with both sides' data side by side instead of in
 * separate account records. A single field list drives the members, constructors, walks, equality
 * and attribute names, so these stay in step with each other. The business header comes first in
 * the walks and in the comparison, followed by the fields in list order.
 */
#pragma once
// The billing view of one trade: status, date, prices, numbers, instrument, and
// for each of the buyer and the seller the firm, account type, sub-account,
// hedge code and billing account type.

#include "AssociatedSymbols.h"
#include "BaseBusiness.h"
#include "MBaseObjects.h"
#include "MFloat.h"
#include "MRPString.h"
#include "MTTimePoint.h"
#include "TypeFirmIdentification.h"

// The short constructor sets only the trade date and sequence number. The header and all other
// fields keep their defaults, so such a record does not equal a filled one that merely shares
// those two values.
class BillingTrade : public BaseBusiness
{
public:
    using Number = MIntX<int32_t, 2147483647, 0, 0>;
    using SequenceNumberType = MIntX<int32_t, 2147483647, -1, 0>;
    using Price4 = MFloat<4, 0>;
// Order matters here: it fixes the parameter order of the generated constructors and the order of
// both walks, so moving an entry changes all of them together. Each type stands in parentheses
// because commas such as those in MEnum<unsigned char, EnumTradeStatus, 2> would otherwise split
// it into several macro arguments. The key type is written ::BaseKey because the inherited member
// BaseKey hides the plain name inside the class.
#define BILLINGTRADE_FIELDS(X)                                                                               \
    X((MEnum<unsigned char, EnumTradeStatus, 2>), TradeStatus)                                               \
    X((MDate), TradeDate)                                                                                    \
    X((Price4), Price)                                                                                       \
    X((Number), ClearingNumber)                                                                              \
    X((SequenceNumberType), SequenceNumber)                                                                  \
    X((Number), SubClearingNumber)                                                                           \
    X((TypeSymbol30), ClearingInstrumentSymbol)                                                              \
    X((MEnum<unsigned char, EnumTradingInstrumentType, 8>), InstrumentType)                                  \
    X((::BaseKey), TradingInstrumentBaseKey)                                                                 \
    X((Price4), InputPrice)                                                                                  \
    X((MDate), LastActivityDate)                                                                             \
    X((Number), Quantity)                                                                                    \
    X((MRPString<2, ' ', MValAccept>), InterExchangeCode)                                                    \
    X((TypeFirmIdentification), BuyerFirm)                                                                   \
    X((MEnum<unsigned char, EnumAccountType, 5>), BuyerAccountType)                                          \
    X((MRPString<4, ' ', MValAccept>), BuyerSubAccount)                                                      \
    X((MEnum<unsigned char, EnumHedgeSpecCode, 4>), BuyerHedgeSpecCode)                                      \
    X((MEnum<unsigned char, EnumBillingAccountType, 6>), BuyerBillingAccountType)                            \
    X((TypeFirmIdentification), SellerFirm)                                                                  \
    X((MEnum<unsigned char, EnumAccountType, 5>), SellerAccountType)                                         \
    X((MRPString<4, ' ', MValAccept>), SellerSubAccount)                                                     \
    X((MEnum<unsigned char, EnumHedgeSpecCode, 4>), SellerHedgeSpecCode)                                     \
    X((MEnum<unsigned char, EnumBillingAccountType, 6>), SellerBillingAccountType)                           \
    X((::BaseKey), StartBaseKey)
    // Uses the untagged form, so GetTag returns nullptr for every index. Equality covers the
    // header's key, creation date and update session as well as the fields, but not DataIndex: two
    // copies at rows 3 and 7 of a table still compare equal.
    M_BUSINESS_RECORD(BillingTrade, BaseBusiness, BILLINGTRADE_FIELDS)

    BillingTrade(const MDate& tradeDate, const SequenceNumberType& sequenceNumber)
        : TradeDate(tradeDate), SequenceNumber(sequenceNumber)
    {
    }
};
