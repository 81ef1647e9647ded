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

// Adds one row's volumes to four totals (buy original, buy allocation, sell original, sell
// allocation) of its clearing type.
template <int64_t VolumeSummary::Volumes::*OB, int64_t VolumeSummary::Volumes::*AB,
          int64_t VolumeSummary::Volumes::*OS, int64_t VolumeSummary::Volumes::*AS>
inline void AddRow(VolumeSummary::Totals& totals, const BroadcastTradeAllocation& row)
{
    const unsigned type = row.ClearingType.Get();
    if (type >= VolumeSummary::kTypeCount || !row.CanBeSummarized())
        return;
    VolumeSummary::Volumes& entry = totals[type];
    switch (row.Verb.Get())
    {
    case 0: // Buy
        entry.*OB += row.OriginalVolume.Get();
        entry.*AB += row.AllocationVolume.Get();
        break;
    case 1: // Sell
        entry.*OS += row.OriginalVolume.Get();
        entry.*AS += row.AllocationVolume.Get();
        break;
    default:
        break;
    }
}
} // namespace

void VolumeSummary::Compute(const TInterfaceViewBase<SBroadcastTradeAllocation>& view)
{
    using V = Volumes;
    mTotals = Totals{};
    const uint64_t stored = view.get_NbAllRow() - 1;
    for (uint64_t i = 0; i < stored; ++i)
        AddRow<&V::OriginalVolumeBuy, &V::AllocationVolumeBuy, &V::OriginalVolumeSell,
               &V::AllocationVolumeSell>(mTotals, *view.GetStoredRecord(i));
    const uint64_t displayed = view.get_NbRow() - 1;
    for (uint64_t r = 0; r < displayed; ++r)
        AddRow<&V::ScreenOriginalVolumeBuy, &V::ScreenAllocationVolumeBuy, &V::ScreenOriginalVolumeSell,
               &V::ScreenAllocationVolumeSell>(mTotals, *view.GetRecord(r));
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
