#pragma once
// One instrument on one trading system: active period, two market states, group symbol,
// next reference price, the system's two representations of the instrument, and the keys of
// the trading system, the tradable instrument and its current and previous daily summaries.

#include "AssociatedSymbols.h"
#include "BaseBusiness.h"
#include "MBaseObjects.h"
#include "MRPString.h"
#include "MTTimePoint.h"
#include "TradeAllocationTypes.h"

using TypeMarketState1 = MEnum<unsigned char, EnumMarketState1, 2>;
using TypeMarketState2 = MEnum<unsigned char, EnumMarketState2, 4>;
// Group symbol of an instrument: 5 characters, blank-padded on the right.
using TypeGroupSymbol = MRPString<5, ' ', MValAccept>;

class InstrumentSystem : public BaseBusiness
{
public:
#define INSTRUMENTSYSTEM_FIELDS(X)                                                                           \
    X((MDateTime), ActivationDate)                                                                           \
    X((MDateTime), ExpirationDate)                                                                           \
    X((TypeMarketState1), MarketState1)                                                                      \
    X((TypeMarketState2), MarketState2)                                                                      \
    X((TypeGroupSymbol), GroupSymbol)                                                                        \
    X((TypePrice4), NextReferencePrice)                                                                      \
    X((TypeSymbol30), InstrumentSystemRep1)                                                                  \
    X((TypeSymbol30), InstrumentSystemRep2)                                                                  \
    X((::BaseKey), TradingSystemBaseKey)                                                                     \
    X((::BaseKey), TradingInstrumentBaseKey)                                                                 \
    X((::BaseKey), DailySummaryBaseKey)                                                                      \
    X((::BaseKey), DailySummaryPreviousBaseKey)
    M_BUSINESS_RECORD(InstrumentSystem, BaseBusiness, INSTRUMENTSYSTEM_FIELDS)

    // A default instrument system with the given first representation on the given trading
    // system.
    InstrumentSystem(const TypeSymbol30& rep1, const ::BaseKey& tradingSystem)
        : InstrumentSystemRep1(rep1), TradingSystemBaseKey(tradingSystem)
    {
    }
};
