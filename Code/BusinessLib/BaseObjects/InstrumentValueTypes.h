#pragma once
// Value types that the instrument class and the referential instrument introduce; the
// trading-system group and instrument records share some of them.

#include "MBaseObjects.h"
#include "MEnum.h"
#include "MIntX.h"
#include "MRPString.h"
#include "MVal.h"
#include "MZString.h"
#include "TypeIsin.h"

#include <cstdint>

using TypeCompositionType = MEnum<unsigned char, EnumCompositionType, 4>;

// Class format number, 0 to 256 (instrument class, trading-system group).
using TypeClassFormat = MIntX<int32_t, 256, 0, 0>;
// Month codes of a class: 24 characters filled with '$' on the right.
using TypeMonthCode = MRPString<24, '$', MValAccept>;
using TypeSettlementPriceType = MEnum<unsigned char, EnumSettlementPriceType, 3>;

// Bounded numbers of the referential instrument. Their text readers clamp into the range.
using TypeMinimumTickIncrement = MIntX<int32_t, 9999, 0, 0>;
using TypeNumberDisplayedDecimal = MIntX<int32_t, 9, 0, 0>;
using TypeMarginRate = MIntX<int32_t, 999999, 0, 0>;
using TypeBookDepth = MIntX<int32_t, 5, 0, 0>;
// 1 to 99999; the null value 0 lies below the range.
using TypeBoardLotQuantity = MIntX<int32_t, 99999, 1, 0>;

// Two characters at most (tick table index, market flow, strategy type).
using TypeText2 = MZString<2, MValAccept>;

using TypeMatchingAlgorithm = MEnum<unsigned char, EnumMatchingAlgorithmType, 3>;
using TypeStrategyQuantityType = MEnum<unsigned char, EnumStrategyQuantityType, 2>;

// Enumerations of the referential instrument.
using TypeUnderlyingPriceType = MEnum<unsigned char, EnumUnderlyingPriceType, 2>;
using TypeNetChangeExpression = MEnum<unsigned char, EnumNetChangeExpressionType, 2>;
using TypeCurrency = MEnum<unsigned char, EnumCurrencyType, 3>;
using TypeSettleIndicator = MEnum<unsigned char, EnumSettleIndicatorType, 3>;
using TypeOptionType = MEnum<unsigned char, EnumOptionType, 3>;
using TypeDefaultDateValidity = MEnum<unsigned char, EnumDefaultDateValidityType, 2>;
