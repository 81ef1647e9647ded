// LIBS: MLib
// Sorts 1,000,000 rows of a 10-column record by two columns through the grid interface
// format (comparing per pair, and through the format's Sort), against std::sort of the
// same two keys extracted into a plain vector; and filters the rows with an "=" filter of 100 values.

#include "MBool.h"
#include "MFloat.h"
#include "MIntX.h"
#include "MInterfaceFormat.h"
#include "MRPString.h"
#include "MRecord.h"
#include "MZString.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace
{
using Long = MIntX<int32_t, 2147483647, -2147483647 - 1, 0>;
using Decimal = MFloat<4, 0>;
using Text16 = MZString<16, MValAccept>;
using Sub = MRPString<3, ' ', MValAccept>;

// clang-format off
#define BENCH_ROW_FIELDS(X)                                                                                  \
    X((Long), Id)                                                                                            \
    X((Long), Group) X((Text16), Name) X((Decimal), Price) X((Long), Quantity) X((Sub), Account)             \
        X((Text16), Client) X((MBool), Open) X((Long), Sequence) X((Decimal), Fee)
// clang-format on
struct BenchRow
{
    M_RECORD_FIELDS(BENCH_ROW_FIELDS)
    M_RECORD_WALKS(BenchRow, BENCH_ROW_FIELDS)
    static const char* GetTag(uint64_t) { return nullptr; }
};

constexpr size_t kRows = 1000000;
constexpr uint64_t kGroupColumn = 1;
constexpr uint64_t kPriceColumn = 3;

const std::vector<BenchRow>& Rows()
{
    static const std::vector<BenchRow> rows = []
    {
        std::mt19937 random(42);
        std::vector<BenchRow> r(kRows);
        for (size_t i = 0; i < kRows; ++i)
        {
            r[i].Id = static_cast<int32_t>(i);
            r[i].Group = static_cast<int32_t>(random() % 1000);
            r[i].Name = ("N" + std::to_string(random() % 100000)).c_str();
            r[i].Price.mValue = static_cast<int64_t>(random() % 10000000);
            r[i].Quantity = static_cast<int32_t>(random() % 500);
            r[i].Account = "AB";
            r[i].Client = "C";
            r[i].Sequence = static_cast<int32_t>(i);
        }
        return r;
    }();
    return rows;
}

MInterfaceFormat& Format()
{
    static MInterfaceFormat format;
    if (format.get_Size() == 0)
    {
        BenchRow first = Rows()[0];
        first.ObjectIterator(format);
        format.AdjustOffSet(&first);
    }
    return format;
}

// The rows' addresses in row order, made with the timer paused: what every pointer sort starts from.
template <class Pointer> std::vector<Pointer> RowAddresses(benchmark::State& state)
{
    state.PauseTiming();
    const auto& rows = Rows();
    std::vector<Pointer> order(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        order[i] = &rows[i];
    state.ResumeTiming();
    return order;
}

void BM_GridSortTwoColumns(benchmark::State& state)
{
    MInterfaceFormat& format = Format();
    const ColumnVector keys = {{kGroupColumn, true}, {kPriceColumn, false}};
    for (auto _ : state)
    {
        std::vector<const BenchRow*> order = RowAddresses<const BenchRow*>(state);
        std::sort(order.begin(), order.end(),
                  [&](const BenchRow* a, const BenchRow* b) { return format.smaller(a, b, keys); });
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(BM_GridSortTwoColumns)->Unit(benchmark::kMillisecond);

// The same order through the format's Sort: each number key is read once per row.
void BM_GridFormatSortTwoColumns(benchmark::State& state)
{
    MInterfaceFormat& format = Format();
    const ColumnVector keys = {{kGroupColumn, true}, {kPriceColumn, false}};
    for (auto _ : state)
    {
        std::vector<const void*> order = RowAddresses<const void*>(state);
        format.Sort(order, keys);
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(BM_GridFormatSortTwoColumns)->Unit(benchmark::kMillisecond);

// The same order through row pointers compared directly: the cost of reaching the
// scattered rows without the grid's column dispatch.
void BM_PointerSortDirect(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::vector<const BenchRow*> order = RowAddresses<const BenchRow*>(state);
        std::sort(order.begin(), order.end(),
                  [](const BenchRow* a, const BenchRow* b)
                  {
                      if (a->Group.mValue != b->Group.mValue)
                          return a->Group.mValue < b->Group.mValue;
                      return a->Price.mValue > b->Price.mValue;
                  });
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(BM_PointerSortDirect)->Unit(benchmark::kMillisecond);

// The same order on the same keys, extracted into a plain vector beforehand.
void BM_PlainSortExtractedKeys(benchmark::State& state)
{
    struct Key
    {
        int32_t group;
        int64_t price;
        uint32_t row;
    };
    const auto& rows = Rows();
    std::vector<Key> extracted(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        extracted[i] = {rows[i].Group.mValue, rows[i].Price.mValue, static_cast<uint32_t>(i)};
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<Key> keys = extracted;
        state.ResumeTiming();
        std::sort(keys.begin(), keys.end(),
                  [](const Key& a, const Key& b)
                  {
                      if (a.group != b.group)
                          return a.group < b.group;
                      return a.price > b.price;
                  });
        benchmark::DoNotOptimize(keys.data());
    }
}
BENCHMARK(BM_PlainSortExtractedKeys)->Unit(benchmark::kMillisecond);

void BM_GridFilterEqual100(benchmark::State& state)
{
    const auto& rows = Rows();
    MInterfaceFormat& format = Format();
    StringVector values;
    for (int i = 0; i < 100; ++i)
        values.push_back(std::to_string(i * 7));
    std::sort(values.begin(), values.end());
    for (auto _ : state)
    {
        size_t kept = 0;
        for (const BenchRow& row : rows)
            kept += format.IsEqualTo(&row, kGroupColumn, values) ? 1 : 0;
        benchmark::DoNotOptimize(kept);
    }
}
BENCHMARK(BM_GridFilterEqual100)->Unit(benchmark::kMillisecond);
} // namespace
