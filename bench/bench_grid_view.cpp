// LIBS: MScreenX MLib
// The data source of a data window over 200,000 stored rows: an "=" filter and a two-key sort
// against std::sort of the same two keys extracted into a plain vector, and the memory the
// data source takes per row beyond the rows themselves, read from an allocation counter.

#include "BenchAllocationCounter.h"
#include "GridBenchRow.h"
#include "MFloat.h"
#include "MIntX.h"
#include "MRecord.h"
#include "MZString.h"
#include "TInterfaceView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace
{
using BenchRow = GridBenchRow;

constexpr size_t kRows = kGridBenchRows;
constexpr uint64_t kGroupField = 2; // after BaseKey.Session and BaseKey.Identifier
constexpr uint64_t kPriceField = 4;

// A data source over the whole store, filtered on half of the groups and sorted by group
// ascending, then price descending.
struct LoadedView
{
    TInterfaceView<BenchRow> view{"BenchRow"};
    LoadedView()
    {
        for (const BenchRow& row : GridBenchStore())
            view.AddData(row);
        ColumnFilter filter;
        filter.ColumnDefaultTitle = "Group";
        filter.Operator = OperatorEqual;
        for (int group = 0; group < 1000; group += 2)
            filter.ValueList.push_back(std::to_string(group));
        view.GetFilter().Filters.push_back(filter);
        SortSelectionVector criteria = {{"Group", true}, {"Price", false}};
        view.UpdateSortCriteria(criteria);
    }
};

void BM_ViewEqualFilterAndTwoKeySort(benchmark::State& state)
{
    LoadedView loaded;
    for (auto _ : state)
    {
        loaded.view.ApplyFilterOnAllData();
        loaded.view.SortDataValue();
        benchmark::DoNotOptimize(loaded.view.get_NbRow());
    }
    state.counters["displayed"] = static_cast<double>(loaded.view.get_NbRow() - 1);
}
BENCHMARK(BM_ViewEqualFilterAndTwoKeySort)->Unit(benchmark::kMillisecond);

// Baseline: the two keys of every stored row already extracted; each run sorts a fresh copy.
void BM_StdSortExtractedKeys(benchmark::State& state)
{
    struct Keys
    {
        int64_t group;
        int64_t price;
        uint32_t index;
    };
    std::vector<Keys> extracted(kRows);
    for (size_t i = 0; i < kRows; ++i)
        extracted[i] = {GridBenchStore()[i].Group.mValue, GridBenchStore()[i].Price.mValue,
                        static_cast<uint32_t>(i)};
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<Keys> keys = extracted;
        state.ResumeTiming();
        std::sort(keys.begin(), keys.end(),
                  [](const Keys& a, const Keys& b)
                  {
                      if (a.group != b.group)
                          return a.group < b.group;
                      if (a.price != b.price)
                          return a.price > b.price;
                      return a.index < b.index;
                  });
        benchmark::DoNotOptimize(keys.data());
    }
}
BENCHMARK(BM_StdSortExtractedKeys)->Unit(benchmark::kMillisecond);

// Bytes per row the data source holds after a full load, a full re-filter and a sort, over
// rows arriving in key order (a full load) and in shuffled order (the key index is built).
void BM_ViewMemoryPerRow(benchmark::State& state)
{
    const bool shuffled = state.range(0) != 0;
    std::vector<const BenchRow*> arrival;
    for (const BenchRow& row : GridBenchStore())
        arrival.push_back(&row);
    if (shuffled)
        std::shuffle(arrival.begin(), arrival.end(), std::mt19937(7));
    double perRow = 0;
    for (auto _ : state)
    {
        const int64_t before = gLiveBytes.load();
        auto* view = new TInterfaceView<BenchRow>("BenchRow");
        const int64_t empty = gLiveBytes.load();
        for (const BenchRow* row : arrival)
            view->AddData(*row);
        SortSelectionVector criteria = {{"Group", true}, {"Price", false}};
        view->UpdateSortCriteria(criteria);
        view->ApplyFilterOnAllData();
        view->SortDataValue();
        perRow = static_cast<double>(gLiveBytes.load() - empty) / kRows;
        state.counters["fixed_bytes"] = static_cast<double>(empty - before);
        delete view;
    }
    state.counters["bytes_per_row"] = perRow;
}
BENCHMARK(BM_ViewMemoryPerRow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
namespace
{
void BM_ViewFilterOnly(benchmark::State& state)
{
    LoadedView loaded;
    for (auto _ : state)
        benchmark::DoNotOptimize(loaded.view.ApplyFilterOnAllData());
}
BENCHMARK(BM_ViewFilterOnly)->Unit(benchmark::kMillisecond);
void BM_ViewSortOnly(benchmark::State& state)
{
    LoadedView loaded;
    loaded.view.ApplyFilterOnAllData();
    for (auto _ : state)
        loaded.view.SortDataValue();
}
BENCHMARK(BM_ViewSortOnly)->Unit(benchmark::kMillisecond);
} // namespace
namespace
{
// A full load: every stored row handed to a new data source in key order.
void BM_ViewFullLoad(benchmark::State& state)
{
    GridBenchStore();
    for (auto _ : state)
    {
        TInterfaceView<BenchRow> view("BenchRow");
        for (const BenchRow& row : GridBenchStore())
            view.AddData(row);
        benchmark::DoNotOptimize(view.get_NbRow());
        state.PauseTiming();
        view.ClearAllData();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ViewFullLoad)->Unit(benchmark::kMillisecond);
} // namespace
