#pragma once
// A tradable instrument: the instrument description with its open interest, a description
// text and the keys of its underlying, its instrument class, its settlement and its last
// referential change.

#include "BaseTradingInstrument.h"
#include "ConnectionProfile.h"

class TradingInstrument : public BaseTradingInstrument
{
public:
#define TRADINGINSTRUMENT_FIELDS(X)                                                                          \
    X((TypeNumber), OpenInterest, nullptr)                                                                   \
    X((TypeDescription80), InstrumentDescription, nullptr)                                                   \
    X((::BaseKey), HasUnderlyingBaseKey, nullptr)                                                            \
    X((::BaseKey), InstrumentClassBaseKey, nullptr)                                                          \
    X((::BaseKey), SettlementBaseKey, nullptr)                                                               \
    X((::BaseKey), ReferentialLastChangeBaseKey, nullptr)
    TradingInstrument() = default;
    M_DERIVED_RECORD(TradingInstrument, BaseTradingInstrument, TRADINGINSTRUMENT_FIELDS)
};
