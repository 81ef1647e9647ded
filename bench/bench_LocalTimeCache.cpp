// LIBS: MLib
// Cached local-time breakdown against the C run-time's localtime_r on the same instants.

#include "MLocalTimeCache.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <vector>

namespace
{
// Instants of a year, 37 seconds apart (records and log lines close in time),
// or scattered over that year.
std::vector<int64_t> Instants(bool scattered)
{
    std::vector<int64_t> instants;
    const int64_t start = 1704067200; // 2024-01-01 UTC
    uint64_t seed = 42;
    for (int i = 0; i < 100000; ++i)
    {
        if (scattered)
        {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            instants.push_back(start + static_cast<int64_t>((seed >> 20) % (366 * 86400)));
        }
        else
            instants.push_back(start + i * 37LL);
    }
    return instants;
}

void SetZone(const benchmark::State& state)
{
    setenv("TZ", state.range(1) == 0 ? "Europe/Paris" : "Asia/Kolkata", 1);
    tzset();
    InitLocalTimeCaches();
}

void BM_LocalTimeCache(benchmark::State& state)
{
    SetZone(state);
    const std::vector<int64_t> instants = Instants(state.range(0) != 0);
    for (auto _ : state)
        for (int64_t s : instants)
            benchmark::DoNotOptimize(gsLocalTime.Get(s)->tm_sec);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(instants.size()));
}

void BM_LocaltimeR(benchmark::State& state)
{
    SetZone(state);
    const std::vector<int64_t> instants = Instants(state.range(0) != 0);
    std::tm tm;
    for (auto _ : state)
        for (int64_t s : instants)
        {
            const time_t t = static_cast<time_t>(s);
            benchmark::DoNotOptimize(localtime_r(&t, &tm)->tm_sec);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(instants.size()));
}
} // namespace

// Arguments: sequential (0) or scattered (1) instants; Paris (0) or Kolkata (1).
BENCHMARK(BM_LocalTimeCache)->ArgsProduct({{0, 1}, {0, 1}});
BENCHMARK(BM_LocaltimeR)->ArgsProduct({{0, 1}, {0, 1}});
