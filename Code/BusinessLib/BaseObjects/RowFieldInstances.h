#pragma once
// Field types, field lists and attribute names of the agreement and allocation-key rows. The
// records list their own fields with these lists (M_RECORD_FIELDS / M_RECORD_WALKS); the
// client's row forms SAgreement and SAllocationKey add the firm symbols after the record's
// walk in a context of their own, named by the attribute classes below.

#include "MBaseObjects.h"
#include "MEnum.h"
#include "MRPString.h"
#include "MZString.h"
#include "TypeFirmIdentification.h"

#include <cstdint>

using TypeClassModel = MEnum<unsigned char, EnumClassModel, 9>;
using TypePostingAction = MEnum<unsigned char, EnumPostingAction, 2>;
using TypeAccountType = MEnum<unsigned char, EnumAccountType, 5>;
using TypeHedgeSpecCode = MEnum<unsigned char, EnumHedgeSpecCode, 4>;
using TypeQuickId = MZString<20, MValAccept>;
using TypeClientAccountNumber = MZString<40, MValAccept>;
using TypeSubAccount = MRPString<3, ' ', MValAccept>;

// SAgreement: FirmSymbol, SourceFirmSymbol after the agreement's walk.
#define SAGREEMENT_FIELDS(X)                                                                                 \
    X((TypeFirmIdentification), FirmSymbol) X((TypeFirmIdentification), SourceFirmSymbol)
// SAllocationKey: FirmSymbol, GiveUpFirmSymbol after the allocation key's walk.
#define SALLOCATIONKEY_FIELDS(X)                                                                             \
    X((TypeFirmIdentification), FirmSymbol) X((TypeFirmIdentification), GiveUpFirmSymbol)
