// LIBS: VelmoraApp
// The volume summary of a trade-allocation window over 200,000 stored rows, half of them
// displayed (every total over all rows and the Screen totals over the displayed ones), against a
// plain loop that sums the same four volume fields of the same records by clearing type and
// side. The ratio of the two times is the figure to watch.

#include "SBroadcastTradeAllocation.h"
#include "TradeAllocationRows.h"
#include "VolumeSummary.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace
{
constexpr int32_t kRows = 200000;

struct SummaryData
{
    std::vector<SBroadcastTradeAllocation> rows;
    TInterfaceView<SBroadcastTradeAllocation> view{"SBroadcastTradeAllocation"};

    SummaryData()
    {
        rows.reserve(kRows);
        for (int32_t i = 0; i < kRows; ++i)
        {
            SBroadcastTradeAllocation row(MakeRow(i));
            row.ClearingType.Set(static_cast<unsigned char>(i % 3));
            row.Verb.Set(static_cast<unsigned char>((i / 3) % 2));
            row.OriginalVolume = 1000 + i % 977;
            rows.push_back(row);
        }
        for (const SBroadcastTradeAllocation& row : rows)
            view.AddData(row);
        // Half displayed: the rows of the upper half of trade identifiers.
        ColumnFilter filter;
        filter.ColumnDefaultTitle = "TradeIdentifier";
        filter.Operator = OperatorGreater;
        filter.Value = std::to_string(500000 + kRows / 2 - 1);
        view.GetFilter().Filters.push_back(filter);
        view.ApplyFilterOnAllData();
    }
};

SummaryData& Data()
{
    static SummaryData data;
    return data;
}
} // namespace

static void BM_VolumeSummary(benchmark::State& state)
{
    SummaryData& data = Data();
    VolumeSummary summary;
    for (auto _ : state)
    {
        summary.Compute(data.view);
        benchmark::DoNotOptimize(summary.GetTotals());
    }
    state.counters["displayed"] = static_cast<double>(data.view.get_NbRow() - 1);
    state.counters["stored"] = static_cast<double>(data.view.get_NbAllRow() - 1);
}
BENCHMARK(BM_VolumeSummary)->Unit(benchmark::kMillisecond);

// The baseline: the four fields of every record summed by clearing type and side.
static void BM_PlainLoopFourFields(benchmark::State& state)
{
    SummaryData& data = Data();
    for (auto _ : state)
    {
        std::array<std::array<int64_t, 4>, 3> totals{};
        for (const SBroadcastTradeAllocation& row : data.rows)
        {
            std::array<int64_t, 4>& entry = totals[row.ClearingType.Get() % 3];
            const unsigned side = row.Verb.Get() == 0 ? 0 : 2;
            entry[side] += row.OriginalVolume.Get();
            entry[side + 1] += row.AllocationVolume.Get();
        }
        benchmark::DoNotOptimize(totals);
    }
}
BENCHMARK(BM_PlainLoopFourFields)->Unit(benchmark::kMillisecond);
