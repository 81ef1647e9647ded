#include "VolumeSummary.h"

namespace
{
constexpr const char* kTitles[9] = {
    "Type",
    "Screen Original Volume - Buy",
    "Screen Allocation Volume - Buy",
    "Screen Original Volume - Sell",
    "Screen Allocation Volume - Sell",
    "Original Volume - Buy",
    "Allocation Volume - Buy",
    "Original Volume - Sell",
    "Allocation Volume - Sell",
};

// Adds one row's volumes to the totals of its clearing type: always to the totals over all
// rows, and to the Screen totals when the row is displayed.
inline void AddRow(VolumeSummary::Totals& totals, const BroadcastTradeAllocation& row, bool displayed)
{
    const unsigned type = row.ClearingType.Get();
    const unsigned verb = row.Verb.Get();
    if (type >= VolumeSummary::kTypeCount || verb > 1 || !row.CanBeSummarized())
        return;
    VolumeSummary::Volumes& entry = totals[type];
    const int64_t original = row.OriginalVolume.Get();
    const int64_t allocation = row.AllocationVolume.Get();
    if (verb == 0) // Buy
    {
        entry.OriginalVolumeBuy += original;
        entry.AllocationVolumeBuy += allocation;
        if (displayed)
        {
            entry.ScreenOriginalVolumeBuy += original;
            entry.ScreenAllocationVolumeBuy += allocation;
        }
    }
    else // Sell
    {
        entry.OriginalVolumeSell += original;
        entry.AllocationVolumeSell += allocation;
        if (displayed)
        {
            entry.ScreenOriginalVolumeSell += original;
            entry.ScreenAllocationVolumeSell += allocation;
        }
    }
}
} // namespace

void VolumeSummary::Compute(const TInterfaceViewBase<SBroadcastTradeAllocation>& view)
{
    // One pass over the stored rows: a displayed row is one of them, so it counts in both sets.
    mTotals = Totals{};
    const uint64_t stored = view.get_NbAllRow() - 1;
    for (uint64_t i = 0; i < stored; ++i)
        AddRow(mTotals, *view.GetStoredRecord(i), view.IsStoredRecordDisplayed(i));
}

std::string VolumeSummary::CellText(int scope, int col, int row) const
{
    if (col < 0 || col >= ColumnCount(scope) || row < 0 || row >= RowCount())
        return std::string();
    const int content = (col == 0 || scope != 1) ? col : col + 4;
    if (row == 0)
        return kTitles[content];
    const auto type = static_cast<std::size_t>(row - 1);
    if (content == 0)
        return TypeClearingType::ppStr[type];
    const Volumes& v = mTotals[type];
    const int64_t values[8] = {v.ScreenOriginalVolumeBuy,  v.ScreenAllocationVolumeBuy,
                               v.ScreenOriginalVolumeSell, v.ScreenAllocationVolumeSell,
                               v.OriginalVolumeBuy,        v.AllocationVolumeBuy,
                               v.OriginalVolumeSell,       v.AllocationVolumeSell};
    return std::to_string(values[content - 1]);
}
