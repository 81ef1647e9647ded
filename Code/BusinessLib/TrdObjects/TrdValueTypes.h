#pragma once
// Integer value types of the trading-system records.

#include "MIntX.h"

#include <cstdint>

using TypeTrdUInt32 = MIntX<uint32_t, 4294967295u, 0u, 0u>;
using TypeTrdInt32 = MIntX<int32_t, 2147483647, INT32_MIN, 0>;
