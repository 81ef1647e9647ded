#pragma once
// Vocabulary of the Fmr message protocol: message types, connection states, index message types, protocol
// versions and transports.

#include "MEnum.h"
#include "MEnumAlpha.h"
#include "MEnumString.h"

// MEnumAlpha<EnumFmrMsgType, 14>
MENUM_TABLE(EnumFmrMsgType, FmrMsgTypeString, 14, "?DdFHhLlnRsCrS");

// MEnum<uint64_t, EnumFmrConnectionStatus, 4>
MENUM_TABLE(EnumFmrConnectionStatus, FmrConnectionStatusString, 4, nullptr);

// MEnum<unsigned char, EnumFmrIndexMsgType, 9>
MENUM_TABLE(EnumFmrIndexMsgType, FmrIndexMsgTypeString, 9, nullptr);

// MEnumString<2, EnumFmrProtocolVersion, 2, Key2LookupPolicy<EnumFmrProtocolVersion, 2>>
MENUM_SELF_KEYS(EnumFmrProtocolVersion, FmrProtocolVersionString, 2);

// MEnumAlpha<EnumFmrTransportType, 3>
MENUM_TABLE(EnumFmrTransportType, FmrTransportTypeString, 3, "LRT");
