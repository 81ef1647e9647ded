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
enum ListServiceConnectionType : int
{
};
extern const char* const ListServiceConnectionStr[2];
template <> struct MEnumDef<ListServiceConnectionType>
{
    static constexpr const char* const* ppStr = ListServiceConnectionStr;
    static constexpr const char* pChar = "CS";
};

// MEnumString<2, EnumServiceMsgType, 8, DefaultLookupPolicy<2, EnumServiceMsgType, 8>>
enum EnumServiceMsgType : int
{
};
extern const char* const ServiceMsgTypeString[8];
extern const char* const ServiceMsgTypeNo[8];
template <> struct MEnumDef<EnumServiceMsgType>
{
    static constexpr const char* const* ppStr = ServiceMsgTypeString;
    static constexpr const char* const* ppKey = ServiceMsgTypeNo;
};

// MEnumAlpha<EnumOrboOrderVerb, 2>
enum EnumOrboOrderVerb : int
{
};
extern const char* const OrboOrderVerbString[2];
template <> struct MEnumDef<EnumOrboOrderVerb>
{
    static constexpr const char* const* ppStr = OrboOrderVerbString;
    static constexpr const char* pChar = "BS";
};

// MEnumAlpha<EnumOrboQuoteExchange, 27>
enum EnumOrboQuoteExchange : int
{
};
extern const char* const OrboQuoteExchangeString[27];
template <> struct MEnumDef<EnumOrboQuoteExchange>
{
    static constexpr const char* const* ppStr = OrboQuoteExchangeString;
    static constexpr const char* pChar = "?ABCDEFGHIJKLMNOPQRSTUVWXYZ";
};

// MEnumString<2, EnumOrboMsgProtocolVersion, 4, DefaultLookupPolicy<2, EnumOrboMsgProtocolVersion, 4>>
enum EnumOrboMsgProtocolVersion : int
{
};
extern const char* const OrboMsgProtocolVersionString[4];
template <> struct MEnumDef<EnumOrboMsgProtocolVersion>
{
    static constexpr const char* const* ppStr = OrboMsgProtocolVersionString;
    static constexpr const char* const* ppKey = OrboMsgProtocolVersionString;
};
