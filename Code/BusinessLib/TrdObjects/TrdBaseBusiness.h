#pragma once
// Vocabularies of the trading-system records.

#include "MEnumAlpha.h"

// MEnumAlpha<EnumTrdAccessMode, 6>: a user's access mode; the client keeps the logged-in user's.
MENUM_TABLE(EnumTrdAccessMode, TrdAccessModeStr, 6, "?12345");
