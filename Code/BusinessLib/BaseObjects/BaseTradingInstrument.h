#pragma once
// What the tradable and the referential instrument records share: activation, expiration,
// expiry and delivery dates, nominal value, strike price, tick, call/put code, contract
// size, composition and instrument type, and four instrument symbols.

#include "AssociatedSymbols.h"
#include "BaseBusiness.h"
#include "InstrumentValueTypes.h"
#include "MBaseObjects.h"
#include "MTTimePoint.h"
#include "TradeAllocationTypes.h"

using TypeTradingInstrumentType = MEnum<unsigned char, EnumTradingInstrumentType, 8>;

class BaseTradingInstrument : public BaseBusiness
{
public:
    // (type, name, tag); the name and tag tables end with an empty entry.
#define BASETRADINGINSTRUMENT_FIELDS(X)                                                                      \
    X((MDateTime), ActivationDate, "6055")                                                                   \
    X((MDateTime), ExpirationDate, "6056")                                                                   \
    X((TypePrice4), NominalValue, "6058")                                                                    \
    X((MDateTime), ExpiryDate, "432")                                                                        \
    X((MDate), DeliveryDate, "6162")                                                                         \
    X((TypePrice4), StrikePrice, "202")                                                                      \
    X((TypePrice4), Tick, "6065")                                                                            \
    X((TypeCallPutCode), CallPutCode, "201")                                                                 \
    X((TypeNumber), ContractSize, "6164")                                                                    \
    X((TypeCompositionType), CompositionType, "6167")                                                        \
    X((TypeTradingInstrumentType), TradingInstrumentType, "167")                                             \
    X((TypeSymbol30), InstrumentSymbol1, "6146")                                                             \
    X((TypeSymbol30), InstrumentSymbol2, nullptr)                                                            \
    X((TypeSymbol30), InstrumentSymbol3, "6147")                                                             \
    X((TypeSymbol30), InstrumentSymbol4, "6149")
    M_BUSINESS_RECORD_TAGGED(BaseTradingInstrument, BaseBusiness, BASETRADINGINSTRUMENT_FIELDS)

    // A default instrument of the given first symbol.
    explicit BaseTradingInstrument(const TypeSymbol30& symbol1) : InstrumentSymbol1(symbol1) {}
};
