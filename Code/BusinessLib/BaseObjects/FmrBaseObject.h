#pragma once
// Vocabulary of the Fmr message protocol: message types, connection states, index message types, protocol
// versions and transports.

#include "MEnum.h"
#include "MEnumAlpha.h"
#include "MEnumString.h"

// MEnumAlpha<EnumFmrMsgType, 14>
enum EnumFmrMsgType : int
{
};
extern const char* const FmrMsgTypeString[14];
template <> struct MEnumDef<EnumFmrMsgType>
{
    static constexpr const char* const* ppStr = FmrMsgTypeString;
    static constexpr const char* pChar = "?DdFHhLlnRsCrS";
};

// MEnum<uint64_t, EnumFmrConnectionStatus, 4>
enum EnumFmrConnectionStatus : int
{
};
extern const char* const FmrConnectionStatusString[4];
template <> struct MEnumDef<EnumFmrConnectionStatus>
{
    static constexpr const char* const* ppStr = FmrConnectionStatusString;
    static constexpr const char* pChar = nullptr;
};

// MEnum<unsigned char, EnumFmrIndexMsgType, 9>
enum EnumFmrIndexMsgType : int
{
};
extern const char* const FmrIndexMsgTypeString[9];
template <> struct MEnumDef<EnumFmrIndexMsgType>
{
    static constexpr const char* const* ppStr = FmrIndexMsgTypeString;
    static constexpr const char* pChar = nullptr;
};

// MEnumString<2, EnumFmrProtocolVersion, 2, Key2LookupPolicy<EnumFmrProtocolVersion, 2>>
enum EnumFmrProtocolVersion : int
{
};
extern const char* const FmrProtocolVersionString[2];
template <> struct MEnumDef<EnumFmrProtocolVersion>
{
    static constexpr const char* const* ppStr = FmrProtocolVersionString;
    static constexpr const char* const* ppKey = FmrProtocolVersionString;
};

// MEnumAlpha<EnumFmrTransportType, 3>
enum EnumFmrTransportType : int
{
};
extern const char* const FmrTransportTypeString[3];
template <> struct MEnumDef<EnumFmrTransportType>
{
    static constexpr const char* const* ppStr = FmrTransportTypeString;
    static constexpr const char* pChar = "LRT";
};
