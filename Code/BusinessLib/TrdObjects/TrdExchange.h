/*
 * Defines the exchange-wide record as one attribute list, from which the record macro builds the
 * class together with a parallel list of name lengths. The limits and price variations use
 * fixed-point or price types, while the calendar and day schedule are held as names of up to 50
 * characters.
 */
#pragma once
// Exchange-wide settings of the trading system.

#include "MFloat.h"
#include "MZString.h"
#include "TrdBaseBusiness.h"
#include "TrdBaseObject.h"
#include "TrdValueTypes.h"
#include "TypeTradingPrice.h"

class TrdExchange : public TrdBaseObject
{
public:
// Each type stands in parentheses because some contain a comma, which the preprocessor would
// otherwise take as an argument separator. Id has the same type and tag "724" as ExchangeId in
// TrdFirm and TrdGroup.
#define TRDEXCHANGE_FIELDS(X)                                                                                \
    X((TypeTrdExchangeId), Id, "724")                                                                        \
    X((TypeTrdExchangeFlagSet), Flags, "6547")                                                               \
    X((MFloat<3, 0ll>), RiskNotificationLimit, "6548")                                                       \
    X((MFloat<3, 0ll>), RiskWarningLimit, "6549")                                                            \
    X((MFloat<3, 0ll>), RiskNotificationStep, "6550")                                                        \
    X((TypeTrdUInt32), OffsetOrderId, "2786")                                                                \
    X((TypeTrdUInt32), OffsetTradeNumber, "2787")                                                            \
    X((MZString<50, MValAccept>), GlobalCalendar, "20013")                                                   \
    X((MZString<50, MValAccept>), GlobalDaySchedule, "20032")                                                \
    X((TypeTradingPrice), MWMinPriceVariation, "2844")                                                       \
    X((MFloat<3, 0ll>), MWMinPercentageVariation, "2845")
    // The record macro alone leaves a class without a default constructor, as in TrdCpu, so this
    // line supplies it.
    M_TRD_DEFAULT_CONSTRUCTOR(TrdExchange)
    // The last two entries are published as they stand; nothing copies by them.
    M_TRD_RECORD_WITH_LENGTHS(TrdExchange, TRDEXCHANGE_FIELDS, MTObjectClassFunctionWithLength,
                              {2, 5, 21, 16, 20, 13, 17, 14, 17, 26, 31})
#undef TRDEXCHANGE_FIELDS
};
