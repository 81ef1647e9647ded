#pragma once

#include "BroadcastTradeAllocation.h"
#include "RowForm.h"
#include "TradeAllocationTypes.h"

// The client's row of a trade allocation: the record and its client order id and memo, split
// out of its owner data when the row is made from a trade-allocation message (a row made from
// a sub-allocation keeps its parent's).
class SBroadcastTradeAllocation : public BroadcastTradeAllocation
{
public:
#define SBROADCASTTRADEALLOCATION_FIELDS(X)                                                                  \
    X((TypeClientOrderId), ClientOrderId) X((TypeClientMemo), ClientMemo)
    M_ROW_FORM(SBroadcastTradeAllocation, BroadcastTradeAllocation, SBROADCASTTRADEALLOCATION_FIELDS)
#undef SBROADCASTTRADEALLOCATION_FIELDS

    // The record with its client order id and memo split out of its owner data.
    explicit SBroadcastTradeAllocation(const BroadcastTradeAllocation& record)
        : BroadcastTradeAllocation(record)
    {
        SplitOwnerData();
    }
    // Fills the client order id and memo from the record's owner data.
    void SplitOwnerData()
    {
        GetOwnerData(ClientOrderId, ClientMemo);
    }
};
