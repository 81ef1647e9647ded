#pragma once
// Fixed-width texts shared by the group, instrument and notification records (the ISIN and the
// class format come with the instrument reference types). Their type names differ from the
// attributes named Group and Sico.

#include "InstrumentValueTypes.h"
#include "MRPString.h"
#include "TrdArray.h"
#include "TypeIsin.h"

// An instrument-group name: exactly 2 characters, blank-padded on the right.
using TypeGroup = MRPString<2, ' ', MValAccept>;
// A Sico code: exactly 6 characters, blank-padded on the right.
using TypeSico = MRPString<6, ' ', MValAccept>;
