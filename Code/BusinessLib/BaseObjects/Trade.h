/*
 * Describes a trade through one field list that is expanded twice: here inside the class, through
 * M_BUSINESS_RECORD, and once in Trade.cpp, through M_BUSINESS_RECORD_DEFINE. Both expansions read
 * the same TRADE_FIELDS, so a field added to or removed from the list changes the two together.
 * The constructor sets just the trading number and the instrument-system key and leaves the other
 * fields at their defaults.
 */
#pragma once
// One trade as the clearing side keeps it: volume, price, execution, cancellation and
// clearing times, status, type, settlement term and composition, trading number, summary
// indicator, trade marker, NBBO prices and the key of its instrument-system record.

#include "BaseBusiness.h"
#include "InstrumentValueTypes.h"
#include "MBaseObjects.h"
#include "MBool.h"
#include "MTTimePoint.h"
#include "TradeAllocationTypes.h"

using TypeSettlementTerm = MEnum<unsigned char, EnumSettlementTerm, 3>;

class Trade : public BaseBusiness
{
public:
// Macros ignore class scope, so this name must stay unique among all headers included together,
// and it must not be undefined after the class because Trade.cpp expands it again. TypeNumber
// fields treat 0 as null: a Volume of 0 can't be told from one that was never set. The leading ::
// picks the global BaseKey type, whatever a base class calls BaseKey.
#define TRADE_FIELDS(X)                                                                                      \
    X((TypeNumber), Volume)                                                                                  \
    X((TypePrice4), Price)                                                                                   \
    X((MDateTime), ExecutionDateTime)                                                                        \
    X((TypeSettlementTerm), SettlementTerm)                                                                  \
    X((TypeTradeStatus), TradeStatus)                                                                        \
    X((MDateTime), CancellationDateTime)                                                                     \
    X((MBool), ExchangeForPhysicals)                                                                         \
    X((TypeTradeType), TradeType)                                                                            \
    X((TypeTradingNo), TradingNo)                                                                            \
    X((MDateTime), ClearingDateTime)                                                                         \
    X((MBool), OpeningTradeFlag)                                                                             \
    X((TypeCompositionType), CompositionType)                                                                \
    X((TypeNumber), PartOfNbLegs)                                                                            \
    X((::BaseKey), InstrumentSystemBaseKey)                                                                  \
    X((TypeNumber), DeltaOrdersSeconds)                                                                      \
    X((TypeSummaryIndicator), SummaryIndicator)                                                              \
    X((TypePrice3), DeltaClose)                                                                              \
    X((TypeTradeMarker), TradeMarker)                                                                        \
    X((TypePrice4), NBBOBid)                                                                                 \
    X((TypePrice4), NBBOAsk)
    // The list has to be defined above this line, and the constructor below relies on the members
    // TradingNo and InstrumentSystemBaseKey that come from it.
    M_BUSINESS_RECORD(Trade, BaseBusiness, TRADE_FIELDS)

    // A default trade of the given trading number and instrument system; its own key
    // stays 0:0.
    Trade(const TypeTradingNo& tradingNo, const ::BaseKey& instrumentSystem)
        : TradingNo(tradingNo), InstrumentSystemBaseKey(instrumentSystem)
    {
    }
};
