#pragma once
// Vocabularies of the Orbo middleware message header and of its quote messages.

#include "MEnum.h"
#include "MEnumAlpha.h"
#include "MEnumString.h"

// Fixed header values, runs of characters without a terminator (one copy per module).
constexpr char NoneErrorNumber[5] = {'0', '0', '0', '0', '0'};
constexpr char AutomaticLogoutErrorNumber[5] = {'9', '9', '9', '9', '9'};
constexpr char OrboMsgNullSeqNumber[9] = {'0', '0', '0', '0', '0', '0', '0', '0', '0'};

// MEnumAlpha<ListServiceConnectionType, 2>
MENUM_TABLE(ListServiceConnectionType, ListServiceConnectionStr, 2, "CS");

// MEnumString<2, EnumServiceMsgType, 8, DefaultLookupPolicy<2, EnumServiceMsgType, 8>>
MENUM_KEYS(EnumServiceMsgType, ServiceMsgTypeString, ServiceMsgTypeNo, 8);

// MEnumAlpha<EnumOrboOrderVerb, 2>
MENUM_TABLE(EnumOrboOrderVerb, OrboOrderVerbString, 2, "BS");

// MEnumAlpha<EnumOrboQuoteExchange, 27>
MENUM_TABLE(EnumOrboQuoteExchange, OrboQuoteExchangeString, 27, "?ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// MEnumString<2, EnumOrboMsgProtocolVersion, 4, DefaultLookupPolicy<2, EnumOrboMsgProtocolVersion, 4>>
MENUM_SELF_KEYS(EnumOrboMsgProtocolVersion, OrboMsgProtocolVersionString, 4);
