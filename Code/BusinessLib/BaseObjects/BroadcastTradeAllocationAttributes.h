/*
 * Provides one list from which both the record's members and its lookup tables are expanded, so a
 * member cannot get out of step with its name or tag. A lookup takes an index, checks it against
 * msCount and reads that entry of a constant table; past the end it gives null text or length 0.
 * There is no changing state and no required order of calls. BroadcastTradeAllocation derives from
 * the struct and repeats the four lookups in using declarations, which makes them callable as its
 * own members.
 */
#pragma once
// Field list and description tables of the trade-allocation record: its 72 fields in walk
// order, each with its type, its attribute name (the member's name) and its numeric tag (none
// for six attributes). The record declares its members from the list; the tables below read
// the names and tags from it. The record takes the tables over by deriving from this class,
// so that its class descriptors MTObjectClassFunctionWithLength<R> and MTStaticClassFunction<R>
// read them as R's own.

#include <cstdint>
#include <string>

// X is called once per field with three arguments: the type, the member name and the tag text. The
// type is parenthesised so that the comma in MZString<20, MValAlpha> does not split it. ::Sico and
// ::UniqueTradeId are written with a global qualifier because the members have the same names as
// their types. A field without a tag still needs nullptr as its third argument. Every line but the
// last must end in a backslash, and a // comment inside the list would swallow the fields after
// it, since lines are joined before comments are removed.
#define BROADCASTTRADEALLOCATION_FIELDS(X)                                                                   \
    X((TypePrice4), StrikePrice, "202")                                                                      \
    X((TypeCallPutCode), CallPutCode, "201")                                                                 \
    X((TypeClassModel), ClassModel, "603")                                                                   \
    X((MDate), DeliveryDate, "6162")                                                                         \
    X((TypeText30), TradeSymbol, "6146")                                                                     \
    X((TypeText30), AllocationSymbol, "6147")                                                                \
    X((TypeNumber), TradeVolume, "14")                                                                       \
    X((TypePrice4), TradePrice, "44")                                                                        \
    X((MDateTime), ExecutionDateTime, nullptr)                                                               \
    X((TypeTradeStatus), TradeStatus, "5154")                                                                \
    X((MDateTime), CancellationDateTime, nullptr)                                                            \
    X((TypeTradeType), TradeType, "501")                                                                     \
    X((TypeTradingNo), TradingNo, "5005")                                                                    \
    X((TypeNumber), PartOfNbLegs, "6139")                                                                    \
    X((TypeNumber), DeltaOrdersSeconds, "502")                                                               \
    X((TypePrice7), AllocationPrice, "503")                                                                  \
    X((TypeNumber), ClearingNo, "505")                                                                       \
    X((TypeAllocationType), AllocationType, "6101")                                                          \
    X((MBool), ExchangeForPhysicals, "411")                                                                  \
    X((MZString<20, MValAlpha>), ClassSymbol, "6179")                                                        \
    X((TypeText30), UnderlyingSymbol, "311")                                                                 \
    X((TypeNumber), AllocationVolume, "504")                                                                 \
    X((TypeAccountType), AccountType, "5077")                                                                \
    X((TypePostingAction), PostingAction, "77")                                                              \
    X((TypeHedgeSpecCode), HedgeSpec, "506")                                                                 \
    X((TypeClientAccountNumber), ClientAccountNumber, "1")                                                   \
    X((TypeNumber), SubClearingNo, "6190")                                                                   \
    X((TypeClearingStatus), ClearingStatus, "6099")                                                          \
    X((TypeText50), ErrorDescription, "6098")                                                                \
    X((TypeNumber), TradeIdentifier, "601")                                                                  \
    X((TypeNumber), PreviousAllocationIdentifier, "602")                                                     \
    X((TypeQuickId), QuickId, "604")                                                                         \
    X((TypeClearingFirm), ClearingFirm, "507")                                                               \
    X((TypeTraderIdentification), TraderIdentification, "76")                                                \
    X((TypeFirmIdentification), FirmIdentification, "109")                                                   \
    X((TypeTraderIdentification), OppositeTraderIdentification, "6016")                                      \
    X((TypeFirmIdentification), OppositeFirmIdentification, "6018")                                          \
    X((MDateTime), OrderDateTime, "6017")                                                                    \
    X((TypeVerb), Verb, "53")                                                                                \
    X((TypeClearingType), ClearingType, "508")                                                               \
    X((TypeNumber), OriginalVolume, "509")                                                                   \
    X((TypeCancelSequence), CancelSequence, nullptr)                                                         \
    X((TypeText10), OrderNumber, "37")                                                                       \
    X((TypeOrderType), OrderType, "5149")                                                                    \
    X((TypeFirmIdentification), GiveUpFirm, "6001")                                                          \
    X((TypeSubAccount), SubAccount, "605")                                                                   \
    X((MChar), StrikePriceCode, "203")                                                                       \
    X((TypeSummaryIndicator), SummaryIndicator, "6194")                                                      \
    X((::Sico), Sico, "6084")                                                                                \
    X((TypePrice4), NBBOBidPrice, nullptr)                                                                   \
    X((TypePrice4), NBBOAskPrice, nullptr)                                                                   \
    X((TypeTradeMarker), TradeMarker, "7900")                                                                \
    X((TypeText10), UserId, "5160")                                                                          \
    X((TypeText10), CancelUserId, "5161")                                                                    \
    X((TypePrice3), DeltaClose, "2145")                                                                      \
    X((TypeCMTA), CMTA, nullptr)                                                                             \
    X((TypeText50), ClientOwnerData, "58")                                                                   \
    X((TypeStrategyVerb), StrategyVerb, "654")                                                               \
    X((TypeStrategyTradeNumber), StrategyTradeNumber, "5002")                                                \
    X((TypeMatchNumber), MatchNumber, "651")                                                                 \
    X((TypeNumber), NumberInMatch, "652")                                                                    \
    X((::Sico), AllocationSico, "641")                                                                       \
    X((::UniqueTradeId), UniqueTradeId, "5000")                                                              \
    X((TypeWispYesNoFlag), Exposed, "1589")                                                                  \
    X((TypeTradeMatchType), TradeMatchType, "680")                                                           \
    X((TypeWispOrderType), StrategyOrderType, "678")                                                         \
    X((TypeWispTradeType), StrategyTradeType, "679")                                                         \
    X((TypeAllocationPriceType), AllocationPriceType, "3056")                                                \
    X((TypeAllocationGroupName), AllocationGroupName, "2979")                                                \
    X((TypeAllocationGroupPricingAlgo), AllocationGroupPricingAlgo, "2977")                                  \
    X((TypePrice7), OriginalPrice, "309")                                                                    \
    X((TypeTransactionFlagSet), TransactionFlags, "9333")

// Holds no data members, so deriving from it adds only static functions to a record. Indexes start
// at 0 and follow the list: 0 is StrikePrice with "202", 8 is ExecutionDateTime without a tag, and
// 71 is TransactionFlags with "9333". Inserting a field in the middle moves the index of each
// field after it, so code that holds literal indexes would then read another field. A tag has
// meaning only within its own record: "6001" is GiveUpFirm here but CMTA in
// BroadcastSubAllocation.
struct BroadcastTradeAllocationAttributes
{
    // Must equal the number of entries in the list; a static_assert beside the table stops the
    // build when a field is added or removed without changing it. Valid indexes are 0 to 71.
    // Because the index is unsigned, one comparison with this count is a full range check: a
    // negative value converted to uint64_t becomes very large and is treated as past the end.
    static constexpr uint64_t msCount = 72;

    // Name of attribute i; none for an index past the table.
    static const char* GetAttribut(uint64_t i);
    // Counts the characters without the terminator. It is taken from the size of the name's
    // literal when the table is compiled: "Verb" occupies 5 bytes and gives 4. As no field has an
    // empty name, 0 here can only mean an index past the table, whereas 0 from GetTagLength can
    // also mean a field without a tag.
    static uint64_t GetAttributeLength(uint64_t i);
    // Tag text of attribute i, or none.
    static const char* GetTag(uint64_t i);
    // Length of the tag text; 0 for an attribute without a tag.
    static uint64_t GetTagLength(uint64_t i);
};
