#pragma once
// Vocabularies of the trading-system records.

#include "MEnumAlpha.h"

// MEnumAlpha<EnumTrdAccessMode, 6>: a user's access mode; the client keeps the logged-in user's.
enum EnumTrdAccessMode : int
{
};
extern const char* const TrdAccessModeStr[6];
template <> struct MEnumDef<EnumTrdAccessMode>
{
    static constexpr const char* const* ppStr = TrdAccessModeStr;
    static constexpr const char* pChar = "?12345";
};
