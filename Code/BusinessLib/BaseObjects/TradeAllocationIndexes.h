#pragma once
// Enumeration indexes of a trade-allocation row that the row's rules and updates read.

namespace TradeAllocationIndex
{
enum : unsigned char
{
    AllocationTypeMultipleAllocation = 4,
    ClearingTypeAllocation = 0,
    ClearingTypeGiveUp = 1,
    ClearingTypeTrade = 2,
    StatusWaiting = 0,
    StatusSent = 1,
    StatusAccepted = 2,
    StatusRejected = 3,
    StatusCancelSent = 4,
    StatusCancelAccepted = 5,
    StatusCancelRejected = 6,
    StatusCancelInProgress = 7,
    StatusSentInProgress = 8,
    TradeActive = 0,
    TradeCancel = 1,
    ClassModelFuture = 1,
    ClassModelEquityOption = 2,
    ClassModelSponsoredOption = 7,
};

// Whether a trade-allocation row is a give-up.
template <class Row> bool IsGiveUp(const Row& row)
{
    return row.ClearingType.Get() == ClearingTypeGiveUp;
}
} // namespace TradeAllocationIndex
