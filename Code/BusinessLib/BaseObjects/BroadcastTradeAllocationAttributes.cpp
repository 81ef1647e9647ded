// Attribute names and tags of the trade-allocation record, in walk order.

#include "BroadcastTradeAllocationAttributes.h"

namespace
{
struct Attribute
{
    const char* mName;
    uint64_t mLength;
    const char* mTag;
};

#define ATTRIBUTE(name, tag) {name, sizeof(name) - 1, tag},
constexpr Attribute kAttributes[] = {
    ATTRIBUTE("StrikePrice", "202") ATTRIBUTE("CallPutCode", "201") ATTRIBUTE("ClassModel", "603") ATTRIBUTE(
        "DeliveryDate", "6162") ATTRIBUTE("TradeSymbol", "6146") ATTRIBUTE("AllocationSymbol", "6147")
        ATTRIBUTE("TradeVolume", "14") ATTRIBUTE("TradePrice", "44") ATTRIBUTE("ExecutionDateTime", nullptr)
            ATTRIBUTE("TradeStatus", "5154") ATTRIBUTE("CancellationDateTime", nullptr) ATTRIBUTE(
                "TradeType", "501") ATTRIBUTE("TradingNo", "5005") ATTRIBUTE("PartOfNbLegs", "6139")
                ATTRIBUTE("DeltaOrdersSeconds", "502") ATTRIBUTE("AllocationPrice", "503") ATTRIBUTE(
                    "ClearingNo", "505") ATTRIBUTE("AllocationType", "6101")
                    ATTRIBUTE("ExchangeForPhysicals", "411") ATTRIBUTE("ClassSymbol", "6179") ATTRIBUTE(
                        "UnderlyingSymbol", "311") ATTRIBUTE("AllocationVolume", "504")
                        ATTRIBUTE("AccountType", "5077") ATTRIBUTE("PostingAction", "77") ATTRIBUTE(
                            "HedgeSpec", "506") ATTRIBUTE("ClientAccountNumber", "1")
                            ATTRIBUTE("SubClearingNo", "6190") ATTRIBUTE("ClearingStatus", "6099") ATTRIBUTE(
                                "ErrorDescription",
                                "6098") ATTRIBUTE("TradeIdentifier", "601")
                                ATTRIBUTE("PreviousAllocationIdentifier", "602") ATTRIBUTE("QuickId", "604")
                                    ATTRIBUTE("ClearingFirm", "507") ATTRIBUTE("TraderIdentification", "76")
                                        ATTRIBUTE("FirmIdentification",
                                                  "109") ATTRIBUTE("OppositeTraderIdentification", "6016")
                                            ATTRIBUTE("OppositeFirmIdentification", "6018") ATTRIBUTE(
                                                "OrderDateTime", "6017") ATTRIBUTE("Verb", "53")
                                                ATTRIBUTE("ClearingType", "508") ATTRIBUTE(
                                                    "OriginalVolume",
                                                    "509") ATTRIBUTE("CancelSequence", nullptr)
                                                    ATTRIBUTE("OrderNumber", "37") ATTRIBUTE(
                                                        "OrderType", "5149") ATTRIBUTE("GiveUpFirm", "6001")
                                                        ATTRIBUTE("SubAccount", "605") ATTRIBUTE(
                                                            "StrikePriceCode",
                                                            "203") ATTRIBUTE("SummaryIndicator",
                                                                             "6194") ATTRIBUTE("Sico", "6084")
                                                            ATTRIBUTE("NBBOBidPrice", nullptr) ATTRIBUTE(
                                                                "NBBOAskPrice",
                                                                nullptr) ATTRIBUTE("TradeMarker", "7900")
                                                                ATTRIBUTE("UserId", "5160") ATTRIBUTE(
                                                                    "CancelUserId",
                                                                    "5161") ATTRIBUTE("DeltaClose", "2145")
                                                                    ATTRIBUTE("CMTA", nullptr) ATTRIBUTE(
                                                                        "ClientOwnerData",
                                                                        "58") ATTRIBUTE("StrategyVerb", "654")
                                                                        ATTRIBUTE("StrategyTradeNumber",
                                                                                  "5002")
                                                                            ATTRIBUTE(
                                                                                "MatchNumber",
                                                                                "651") ATTRIBUTE("NumberInMat"
                                                                                                 "ch",
                                                                                                 "652")
                                                                                ATTRIBUTE(
                                                                                    "AllocationSico",
                                                                                    "641") ATTRIBUTE("UniqueT"
                                                                                                     "radeId",
                                                                                                     "5000")
                                                                                    ATTRIBUTE(
                                                                                        "Exposed",
                                                                                        "158"
                                                                                        "9") ATTRIBUTE("Trade"
                                                                                                       "Match"
                                                                                                       "Type",
                                                                                                       "680")
                                                                                        ATTRIBUTE(
                                                                                            "StrategyOrde"
                                                                                            "rType",
                                                                                            "678") ATTRIBUTE("StrategyTradeType",
                                                                                                             "679")
                                                                                            ATTRIBUTE(
                                                                                                "Allocati"
                                                                                                "onPriceT"
                                                                                                "ype",
                                                                                                "3056")
                                                                                                ATTRIBUTE(
                                                                                                    "Allocati"
                                                                                                    "onGroupN"
                                                                                                    "ame",
                                                                                                    "2979")
                                                                                                    ATTRIBUTE(
                                                                                                        "Allo"
                                                                                                        "cati"
                                                                                                        "onGr"
                                                                                                        "oupP"
                                                                                                        "rici"
                                                                                                        "ngAl"
                                                                                                        "go",
                                                                                                        "297"
                                                                                                        "7")
                                                                                                        ATTRIBUTE(
                                                                                                            "OriginalPrice",
                                                                                                            "309")
                                                                                                            ATTRIBUTE(
                                                                                                                "TransactionFlags",
                                                                                                                "9333")};
#undef ATTRIBUTE
static_assert(sizeof(kAttributes) / sizeof(kAttributes[0]) == BroadcastTradeAllocationAttributes::msCount);

// Formats ask only for indexes of the walk; anything else answers as an attribute without a name.
const Attribute* Find(uint64_t i)
{
    return i < BroadcastTradeAllocationAttributes::msCount ? &kAttributes[i] : nullptr;
}
} // namespace

const char* BroadcastTradeAllocationAttributes::GetAttribut(uint64_t i)
{
    const Attribute* a = Find(i);
    return a ? a->mName : nullptr;
}

uint64_t BroadcastTradeAllocationAttributes::GetAttributeLength(uint64_t i)
{
    const Attribute* a = Find(i);
    return a ? a->mLength : 0;
}

const char* BroadcastTradeAllocationAttributes::GetTag(uint64_t i)
{
    const Attribute* a = Find(i);
    return a ? a->mTag : nullptr;
}

uint64_t BroadcastTradeAllocationAttributes::GetTagLength(uint64_t i)
{
    const char* tag = GetTag(i);
    return tag ? std::char_traits<char>::length(tag) : 0;
}
