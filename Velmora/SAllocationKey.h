#pragma once

#include "AllocationKey.h"
#include "RowForm.h"
#include "TypeFirmIdentification.h"

// The client's row of an allocation key: the key and the firm codes of its firm and give-up
// firm as stored when the row was made (empty when the firm was not stored; "000*" for a
// give-up firm of session 999).
class SAllocationKey : public AllocationKey
{
public:
#define SALLOCATIONKEY_FIELDS(X)                                                                             \
    X((TypeFirmIdentification), FirmSymbol) X((TypeFirmIdentification), GiveUpFirmSymbol)
    M_ROW_FORM(SAllocationKey, AllocationKey, SALLOCATIONKEY_FIELDS)
#undef SALLOCATIONKEY_FIELDS

    // The key with empty firm codes.
    explicit SAllocationKey(const AllocationKey& key) : AllocationKey(key) {}
};
