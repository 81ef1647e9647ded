#pragma once
// Field value types of the trade-allocation row, its messages and the trade side that are
// named types of their own (the other fields use the framework's templates directly).

#include "MBaseObjects.h"
#include "MLPString.h"
#include "MRPString.h"
#include "MStringInt.h"
#include "MZString.h"

// SICO of a trade allocation: 6 characters, blank-padded on the right.
using Sico = MRPString<6, ' ', MValAccept>;
// Trade identifier of a trade allocation: 15 characters, '0'-filled on the left.
using UniqueTradeId = MLPString<15, '0', MValAccept>;
// Client account number of a trade side.
using TypeClientAccountNumber = MZString<40, MValAccept>;
// CMTA of a trade side: 5 characters, blank-padded on the right.
using TypeCMTA = MRPString<5, ' ', MValAccept>;
// Strategy trade number: 8 digits, '0'-filled on the left.
using TypeStrategyTradeNumber = MStringInt<8, '0', false, MBase10>;
// Group name of a priced allocation group: letters, digits, '-' and '.', at most 20.
using TypeAllocationGroupName = MZString<20, MValAnd<MTValLen<0, 20>, MValAlphaNumeric>>;
// Transaction flags of a trade allocation and its messages.
using TypeTransactionFlagSet = MSet<uint32_t, EnumTransactionFlag, 2, 1024, EnumSetAllBehavior(1)>;

// Clearing-firm code: every form of an 8-character text, but a field type of its own; it
// never fills short codes up.
class TypeClearingFirm : public MZString<8, MValAccept>
{
public:
    using MZString<8, MValAccept>::MZString;
    using MZString<8, MValAccept>::operator=;
};

// The grid column of a clearing-firm code is the column of its 8-character text.
inline MInterface* MNewInterface(TypeClearingFirm* field)
{
    return MNewInterface(static_cast<MZString<8, MValAccept>*>(field));
}
