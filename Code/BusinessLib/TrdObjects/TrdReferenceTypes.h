#pragma once
// Fixed-width texts shared by the group, instrument and notification records. Their type
// names differ from the attributes named Group and Sico.

#include "MRPString.h"
#include "TrdArray.h"

// An instrument-group name: exactly 2 characters, blank-padded on the right.
using TypeGroup = MRPString<2, ' ', MValAccept>;
// A Sico code: exactly 6 characters, blank-padded on the right.
using TypeSico = MRPString<6, ' ', MValAccept>;

// TEMPORARY until the instrument reference types are merged.
#include "MIntX.h"
#include "MLPString.h"
using TypeIsin = MLPString<12, ' ', MValIsin>;
using TypeTrdClassFormat = MIntX<int32_t, 256, 0, 0>;
