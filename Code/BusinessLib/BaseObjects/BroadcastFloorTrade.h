/*
 * Declares a record whose members, attribute names and description all come from one field list,
 * so the list's order is also the index order of the lookups. GetAttribut and GetTag turn an index
 * into text, and the two length functions build on them. An index past the end gives null text and
 * length 0. The lookups are static and read constant tables, so they need no record object.
 */
#pragma once

#include "BaseBusiness.h"
#include "TradeAllocationTypes.h"

// Processing status of a floor trade: 'N' new, 'A' acknowledged, 'R' rejected.
using TypeFloorTradeStatus = MEnumAlpha<EnumFloorTradeStatus, 3>;

// Broadcast of one floor trade: instrument, execution, client order, volume and price, and
// its processing status with the user, time and comment of the last change.
class BroadcastFloorTrade : public BaseBusiness2
{
public:
// Each type stands in parentheses so that a comma inside it, as in MZString<200, MValAccept>, does
// not split the macro argument.
#define BROADCASTFLOORTRADE_FIELDS(X)                                                                        \
    X((TypeText30), TradeSymbol)                                                                             \
    X((MDateTime), ExecutionDateTime)                                                                        \
    X((TypeTradeType), TradeType)                                                                            \
    X((TypeTradeMarker), TradeMarker)                                                                        \
    X((TypeText10), ClientOrderNumber)                                                                       \
    X((TypeVerb), ClientOrderVerb)                                                                           \
    X((TypeNumber), TradeVolume)                                                                             \
    X((TypePrice4), OriginalPrice)                                                                           \
    X((TypeFloorTradeStatus), Status)                                                                        \
    X((TypeText10), StatusUserId)                                                                            \
    X((MDateTime), StatusDateTime)                                                                           \
    X((MZString<200, MValAccept>), StatusComment)
    M_BUSINESS_RECORD_DESCRIBED(BroadcastFloorTrade, BaseBusiness2, BROADCASTFLOORTRADE_FIELDS, M_NO_FIELDS)

    static constexpr uint64_t msCount = 12;
    static const char* GetAttribut(uint64_t i)
    {
        // Expanded in list order: index 0 is TradeSymbol, index 11 is StatusComment. The assertion
        // stops the build when a field is added without raising msCount.
        static const char* const names[] = {BROADCASTFLOORTRADE_FIELDS(M_RECORD_FIELD_NAME)};
        static_assert(sizeof(names) / sizeof(names[0]) == msCount);
        return i < msCount ? names[i] : nullptr;
    }
    static uint64_t GetAttributeLength(uint64_t i)
    {
        const char* name = GetAttribut(i);
        return name ? std::strlen(name) : 0;
    }
    // Every field but ExecutionDateTime has a tag.
    static const char* GetTag(uint64_t i)
    {
        // Matched to the fields by position only, so a field inserted in the list needs its tag,
        // or nullptr, at the same place here. Index 8, for example, is Status and "6311".
        static const char* const tags[msCount] = {"6146", nullptr, "501",  "7900", "37",   "53",
                                                  "14",   "44",    "6311", "5160", "6312", "1175"};
        return i < msCount ? tags[i] : nullptr;
    }
    static uint64_t GetTagLength(uint64_t i)
    {
        const char* tag = GetTag(i);
        return tag ? std::strlen(tag) : 0;
    }
};
