#pragma once
// Buy and sell volume totals per clearing type over a trade-allocation data source: over every
// stored row and over the displayed rows. Totals are 64-bit, so a large day never saturates.

#include "SBroadcastTradeAllocation.h"
#include "TInterfaceView.h"

#include <array>
#include <cstdint>
#include <string>

class VolumeSummary
{
public:
    struct Volumes
    {
        int64_t OriginalVolumeBuy = 0;
        int64_t AllocationVolumeBuy = 0;
        int64_t OriginalVolumeSell = 0;
        int64_t AllocationVolumeSell = 0;
        int64_t ScreenOriginalVolumeBuy = 0;
        int64_t ScreenAllocationVolumeBuy = 0;
        int64_t ScreenOriginalVolumeSell = 0;
        int64_t ScreenAllocationVolumeSell = 0;
    };
    // One entry per clearing type, in index order: Allocation, Give-Up, Trade.
    static constexpr std::size_t kTypeCount = 3;
    using Totals = std::array<Volumes, kTypeCount>;

    // Recomputes every total: rows refused by CanBeSummarized count nowhere, and only Buy and
    // Sell rows count.
    void Compute(const TInterfaceViewBase<SBroadcastTradeAllocation>& view);
    const Totals& GetTotals() const { return mTotals; }

    // Scope 0 displayed only, 1 all trades, 2 both.
    static int ColumnCount(int scope) { return scope == 2 ? 9 : 5; }
    static int RowCount() { return static_cast<int>(kTypeCount) + 1; }
    // The text of a cell: titles on row 0, the clearing type's name in column 0.
    std::string CellText(int scope, int col, int row) const;

private:
    Totals mTotals{};
};
