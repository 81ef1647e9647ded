#pragma once
// Field value types of the trade-allocation row, its messages and the trade side that are
// named types of their own (the other fields use the framework's templates directly).

#include "BaseBusiness.h"
#include "MBaseObjects.h"
#include "MBool.h"
#include "MChar.h"
#include "MEnum.h"
#include "MEnumAlpha.h"
#include "MFloat.h"
#include "MLPString.h"
#include "MRPString.h"
#include "MStringInt.h"
#include "MZString.h"
#include "TypeFirmIdentification.h"
#include "TypeTraderIdentification.h"
#include "WispFieldEnums.h"

// SICO of a trade allocation: 6 characters, blank-padded on the right.
using Sico = MRPString<6, ' ', MValAccept>;
// Trade identifier of a trade allocation: 15 characters, '0'-filled on the left.
using UniqueTradeId = MLPString<15, '0', MValAccept>;
// Client account number of a trade side.
using TypeClientAccountNumber = MZString<40, MValAccept>;
// CMTA of a trade side: 5 characters, blank-padded on the right.
using TypeCMTA = MRPString<5, ' ', MValAccept>;
// Strategy trade number: 8 digits, '0'-filled on the left.
using TypeStrategyTradeNumber = MStringInt<8, '0', false, MBase10>;
// Group name of a priced allocation group: letters, digits, '-' and '.', at most 20.
using TypeAllocationGroupName = MZString<20, MValAnd<MTValLen<0, 20>, MValAlphaNumeric>>;
// Transaction flags of a trade allocation and its messages: TypeTransactionFlagSet (MBaseObjects.h).

// Clearing-firm code: every form of an 8-character text, but a field type of its own; it
// never fills short codes up.
class TypeClearingFirm : public MZString<8, MValAccept>
{
public:
    using MZString<8, MValAccept>::MZString;
    using MZString<8, MValAccept>::operator=;
};

// The grid column of a clearing-firm code is the column of its 8-character text.
inline MInterface* MNewInterface(TypeClearingFirm* field)
{
    return MNewInterface(static_cast<MZString<8, MValAccept>*>(field));
}

// Volumes, numbers and identifiers of the rows and messages: 0 to 2147483647, null 0.
using TypeNumber = MIntX<int32_t, 2147483647, 0, 0>;
using TypePrice3 = MFloat<3, 0>;
using TypePrice4 = MFloat<4, 0>;
using TypePrice7 = MFloat<7, 0>;
using TypeText10 = MZString<10, MValAccept>;
using TypeText20 = MZString<20, MValAccept>;
using TypeText30 = MZString<30, MValAccept>;
using TypeText50 = MZString<50, MValAccept>;
using TypeCallPutCode = MEnum<unsigned char, EnumCallPutCode, 4>;
using TypeTradeStatus = MEnum<unsigned char, EnumTradeStatus, 2>;
using TypeTradeType = MEnum<unsigned char, EnumTradeType, 16>;
using TypeAllocationType = MEnum<unsigned char, EnumAllocationType, 5>;
using TypeClearingStatus = MEnum<unsigned char, EnumClearingStatus, 9>;
using TypeClearingType = MEnum<unsigned char, EnumClearingType, 3>;
using TypeVerb = MEnum<unsigned char, EnumVerb, 2>;
using TypeOrderType = MEnum<unsigned char, EnumOrderType, 20>;
using TypeSummaryIndicator = MEnum<unsigned char, EnumSummaryIndicator, 4>;
using TypeStrategyVerb = MEnum<unsigned char, EnumStrategyVerb, 3>;
using TypeAllocationPriceType = MEnum<unsigned char, EnumAllocationPriceType, 3>;
using TypeTradeMarker = MEnumAlpha<EnumTradeMarkerType, 28>;
using TypeTradeMatchType = MEnumAlpha<EnumTradeMatchType, 3>;
using TypeAllocationGroupPricingAlgo = MEnumAlpha<EnumAllocationGroupPricingAlgo, 2>;
using TypeWispYesNoFlag = MEnumAlpha<EnumWispYesNoFlag, 3>;
using TypeWispOrderType = MEnumAlpha<EnumWispOrderType, 17>;
using TypeWispTradeType = MEnumAlpha<EnumWispTradeType, 9>;
using TypeTradingNo = MRPString<20, ' ', MValAccept>;
using TypeMatchNumber = MRPString<8, ' ', MValAccept>;
// Key of the cancelling sequence of a row; its parts carry the tags "632" and "633".
using TypeCancelSequence = MTagClass<::BaseKey, BaseKeyCancelList>;

// Clearing-firm codes are described to static walks (column titles) as the 8-character
// texts they store, like firm and trader codes.
template <> struct MStaticWalkType<TypeClearingFirm>
{
    using type = MZString<8, MValAccept>;
};

// A client order id may not carry '#': the owner data of a row joins the order id and the
// memo with '#' and splits them at the first one.
class MValNoHash : public MVal
{
public:
    const char* Validate(const char* text, uint64_t length) const override
    {
        if (!text)
            return MValText::NoArgument;
        return std::memchr(text, '#', length) ? MValText::InvalidCharacter : nullptr;
    }
};
// Client order id and client memo kept in a row's owner data.
using TypeClientOrderId = MZString<20, MValAnd<MValAccept, MValNoHash>>;
using TypeClientMemo = MZString<16, MValAccept>;
