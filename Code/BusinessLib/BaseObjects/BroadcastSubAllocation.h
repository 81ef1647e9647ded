/*
 * Declares a record built from two field lists: one that is walked, and one whose members exist
 * but stay out of the walk. The index lookups run over both lists joined, walked fields first, so
 * they accept more indexes than the walk has fields. BroadcastTradeAllocation takes this record as
 * a message, both to construct a new row from a parent row and to update a stored one.
 */
#pragma once

#include "BaseBusiness.h"
#include "RowFieldInstances.h"
#include "TradeAllocationTypes.h"

// Server message that splits a new allocation row off a trade-allocation row: the parent's
// key, and the new row's key, creation date, firms, trader, volumes, account and clearing
// data. CMTA and UserId belong to the record but not to its wire form or description.
class BroadcastSubAllocation : public BaseBusiness
{
public:
// These sixteen fields take indexes 0 to 15. GetTag picks its fields by literal index, so
// inserting or moving an entry means changing the numbers there too.
#define BROADCASTSUBALLOCATION_FIELDS(X)                                                                     \
    X((TypeFirmIdentification), FirmIdentification)                                                          \
    X((TypeFirmIdentification), GiveUpFirm)                                                                  \
    X((TypeTraderIdentification), TraderIdentification)                                                      \
    X((::BaseKey), BroadcastAllocationBaseKey)                                                               \
    X((TypeNumber), AllocationVolume)                                                                        \
    X((TypeNumber), OriginalVolume)                                                                          \
    X((TypeAccountType), AccountType)                                                                        \
    X((TypePostingAction), PostingAction)                                                                    \
    X((TypeHedgeSpecCode), HedgeSpec)                                                                        \
    X((TypeClientAccountNumber), ClientAccountNumber)                                                        \
    X((TypeClearingStatus), ClearingStatus)                                                                  \
    X((TypeClearingFirm), ClearingFirm)                                                                      \
    X((TypeClearingType), ClearingType)                                                                      \
    X((TypeSubAccount), SubAccount)                                                                          \
    X((TypeQuickId), QuickId)                                                                                \
    X((TypeNumber), PreviousAllocationIdentifier)
// Kept as a separate list so that the record macros can declare these members without walking
// them. They follow the walked fields in the lookups: CMTA is index 16 and UserId is index 17.
#define BROADCASTSUBALLOCATION_UNWALKED(X) X((TypeCMTA), CMTA) X((TypeText10), UserId)
    M_BUSINESS_RECORD_DESCRIBED(BroadcastSubAllocation, BaseBusiness, BROADCASTSUBALLOCATION_FIELDS,
                                BROADCASTSUBALLOCATION_UNWALKED)

    static constexpr uint64_t msCount = 18;
    static const char* GetAttribut(uint64_t i)
    {
        // No comma stands between the two expansions, so M_RECORD_FIELD_NAME has to end each name
        // with its own. The joined total is 16 + 2 = 18, which the assertion holds against
        // msCount.
        static const char* const names[] = {BROADCASTSUBALLOCATION_FIELDS(M_RECORD_FIELD_NAME)
                                                BROADCASTSUBALLOCATION_UNWALKED(M_RECORD_FIELD_NAME)};
        static_assert(sizeof(names) / sizeof(names[0]) == msCount);
        return i < msCount ? names[i] : nullptr;
    }
    static uint64_t GetAttributeLength(uint64_t i)
    {
        const char* name = GetAttribut(i);
        return name ? std::strlen(name) : 0;
    }
    // "509" for OriginalVolume, "6001" for CMTA, none for the others.
    static const char* GetTag(uint64_t i)
    {
        // An index past the end needs no range check here, because it matches neither number and
        // falls through to null.
        return i == 5 ? "509" : i == 16 ? "6001" : nullptr;
    }
    static uint64_t GetTagLength(uint64_t i)
    {
        const char* tag = GetTag(i);
        return tag ? std::strlen(tag) : 0;
    }
};
