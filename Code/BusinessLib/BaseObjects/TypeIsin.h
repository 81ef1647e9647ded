#pragma once
// The 12-character ISIN of the referential instrument and the trading-system records.

#include "MLPString.h"
#include "MVal.h"

// Exactly 12 characters, right-aligned behind blanks; every format describes it as the
// plain text type, and typed text passes the ISIN character check.
using TypeIsin = MLPString<12, ' ', MValIsin>;
