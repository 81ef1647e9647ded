/*
 * Describes an instrument's referential data as a record built on BaseTradingInstrument, with one
 * macro list as the source for its fields. Each row gives a type, a member name and a tag as text,
 * or nullptr where there is none. The class passes the list to M_DERIVED_RECORD, and the source
 * file passes the same list to M_DERIVED_RECORD_DEFINE, so a field is added, moved or retagged in
 * one row and both expansions follow. The constructor then adjusts the one field that needs a
 * starting value of its own.
 */
#pragma once
// The referential data of an instrument: the instrument description with how prices are
// expressed, limits, quantity limits, currencies, settlement settings, option type, dates,
// two record keys, tick and display settings, credit and margin data, market flow, book
// depth, matching algorithm, group symbol, ISIN, strategy settings and its creators.

#include "BaseTradingInstrument.h"
#include "ClearingFirmId.h"
#include "InstrumentSystem.h"
#include "InstrumentValueTypes.h"
#include "MBool.h"
#include "MChar.h"
#include "MRPString.h"

using TypePriceDisplayFormat = MRPString<2, ' ', MValAccept>;

// Rows are not in tag order, so a field must be found by name or tag and not by assuming sorted
// tags: 6053 comes after 6069. Five rows have no tag, and LimitRange, the third, is one of them,
// so a null tag alone cannot mark the end of the list. The parentheses round each type let one
// containing commas pass as a single macro argument, and the leading :: on BaseKey picks the
// global type whatever the class scope holds under that name.
class ReferentialInstrument : public BaseTradingInstrument
{
public:
    // (type, name, tag); the name and tag tables end with an empty entry.
#define REFERENTIALINSTRUMENT_FIELDS(X)                                                                      \
    X((TypeUnderlyingPriceType), UnderlyingPriceType, "6168")                                                \
    X((TypeNetChangeExpression), NetChangeExpression, "6033")                                                \
    X((TypePrice4), LimitRange, nullptr)                                                                     \
    X((TypeCurrency), Currency, "15")                                                                        \
    X((TypeNumber), MinimumQuantity, "6062")                                                                 \
    X((TypeNumber), MaximumQuantity, "6063")                                                                 \
    X((TypeSettleIndicator), SettleIndicator, "6083")                                                        \
    X((MChar), StrikePriceCode, "203")                                                                       \
    X((TypeCurrency), StrikeCurrency, "6061")                                                                \
    X((TypeOptionType), OptionType, "206")                                                                   \
    X((MChar), BoardLotType, "6178")                                                                         \
    X((MDate), AddDate, "6169")                                                                              \
    X((MDate), DeleteDate, "6170")                                                                           \
    X((MBool), TradingSystemUpdateRequired, nullptr)                                                         \
    X((::BaseKey), PreviousReferentialBaseKey, nullptr)                                                      \
    X((::BaseKey), TradingInstrumentBaseKey, nullptr)                                                        \
    X((TypeDefaultDateValidity), DefaultDateValidity, "6057")                                                \
    X((MDate), SettleDate, "64")                                                                             \
    X((TypeMinimumTickIncrement), MinimumTickIncrement, "6066")                                              \
    X((TypePriceDisplayFormat), PriceDisplayFormat, "6067")                                                  \
    X((TypeNumberDisplayedDecimal), NumberDisplayedDecimal, "6068")                                          \
    X((TypeText2), TickTableIndex, "6069")                                                                   \
    X((TypePrice4), HighLimit, "6053")                                                                       \
    X((TypePrice4), LowLimit, "6054")                                                                        \
    X((TypeText3), CreditClass, "6072")                                                                      \
    X((TypePrice4), CreditDelta, "6039")                                                                     \
    X((TypeMarginRate), MarginRate, "6040")                                                                  \
    X((TypeText2), MarketFlowIdentificator, "6073")                                                          \
    X((TypeBookDepth), BookDepth, "264")                                                                     \
    X((TypeMatchingAlgorithm), MatchingAlgorithm, "6074")                                                    \
    X((TypeGroupSymbol), GroupSymbol, nullptr)                                                               \
    X((TypeIsin), ISIN, "6176")                                                                              \
    X((TypeSettlementPriceType), SettlementPriceType, "6070")                                                \
    X((TypeBoardLotQuantity), BoardLotQuantity, "6007")                                                      \
    X((TypeStrategyQuantityType), StrategyQuantityType, "6075")                                              \
    X((TypePrice4), DeltaStrategyPercentage, "6077")                                                         \
    X((TypeText2), StrategyType, "6078")                                                                     \
    X((TypeFirmIdentification), MemberCreator, "6080")                                                       \
    X((TypeTraderIdentification), TraderCreator, "6081")
    // The board lot quantity starts at 1, the bottom of its range.
    ReferentialInstrument()
    {
        // Runs after the base and the members have been constructed, so this 1 replaces what the
        // field's own default left. The other fields get no value here and keep what their
        // construction gave them.
        BoardLotQuantity = 1;
    }
    // Brings in the listed fields, among them the BoardLotQuantity that the constructor above
    // already uses; this compiles because a member function body sees the whole class. The class
    // and base names must agree with those in M_DERIVED_RECORD_DEFINE.
    M_DERIVED_RECORD(ReferentialInstrument, BaseTradingInstrument, REFERENTIALINSTRUMENT_FIELDS)
};
