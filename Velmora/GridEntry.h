#pragma once
// One row of an allocation dialog's grid: an allocation the session holds (shown unchanged or
// marked to be cancelled) or a new allocation entered in the dialog.

#include "BroadcastTradeAllocation.h"
#include "CommandNewAllocation.h"

#include <cstdint>
#include <vector>

class GridEntry
{
public:
    enum State : int32_t
    {
        Unchanged = 0,
        New = 1,
        Deleted = 2,
    };

    GridEntry() = default;
    explicit GridEntry(BroadcastTradeAllocation allocation) : Allocation(std::move(allocation)) {}
    explicit GridEntry(CommandNewAllocation command)
        : RowState(New), IsNew(1), NewAllocation(std::move(command))
    {
    }

    int32_t RowState = Unchanged;
    int32_t IsNew = 0;
    BroadcastTradeAllocation Allocation;
    CommandNewAllocation NewAllocation;
};

namespace AllocationVolumes
{
// The volume left to allocate: the total less the volumes of the new rows, never below 0.
// In 64 bits, so neither the total of many trades nor the rows' sum saturates.
int64_t LeftToAllocate(int64_t total, const std::vector<GridEntry>& rows);
// The sum of the trades' allocation volumes.
template <class Trade> int64_t TotalVolume(const std::vector<Trade>& trades)
{
    int64_t total = 0;
    for (const Trade& trade : trades)
        total += trade.AllocationVolume.Get();
    return total;
}
} // namespace AllocationVolumes
