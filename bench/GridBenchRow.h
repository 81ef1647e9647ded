#pragma once
// The row of six fields the grid benchmarks store, sort, filter, paint and export, and the
// store of 200,000 of them in key order, as a full load hands them over.

#include "BaseKey.h"
#include "MFloat.h"
#include "MIntX.h"
#include "MRecord.h"
#include "MZString.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace
{
using Long = MIntX<int32_t, 2147483647, -2147483647 - 1, 0>;
using Decimal = MFloat<4, 0>;
using Text16 = MZString<16, MValAccept>;

struct GridBenchRow
{
#define GRID_BENCH_ROW_FIELDS(X)                                                                             \
    X((::BaseKey), BaseKey)                                                                                  \
    X((Long), Group)                                                                                         \
    X((Text16), Name)                                                                                        \
    X((Decimal), Price)                                                                                      \
    X((Long), Quantity)                                                                                      \
    X((Text16), Client)
    M_RECORD_FIELDS(GRID_BENCH_ROW_FIELDS)
    M_RECORD_WALKS(GridBenchRow, GRID_BENCH_ROW_FIELDS)
#undef GRID_BENCH_ROW_FIELDS
    static const char* GetTag(uint64_t)
    {
        return nullptr;
    }
};

constexpr size_t kGridBenchRows = 200000;

// The same rows in every run: keys 1:1 upward, groups, names, prices and quantities drawn from
// one seed.
inline const std::vector<GridBenchRow>& GridBenchStore()
{
    static const std::vector<GridBenchRow> rows = []
    {
        std::mt19937 random(42);
        std::vector<GridBenchRow> r(kGridBenchRows);
        for (size_t i = 0; i < kGridBenchRows; ++i)
        {
            r[i].BaseKey = ::BaseKey(1, static_cast<int32_t>(i + 1));
            r[i].Group = static_cast<int32_t>(random() % 1000);
            r[i].Name = ("N" + std::to_string(random() % 100000)).c_str();
            r[i].Price.mValue = static_cast<int64_t>(random() % 10000000);
            r[i].Quantity = static_cast<int32_t>(random() % 500);
            r[i].Client = "C";
        }
        return r;
    }();
    return rows;
}
} // namespace
