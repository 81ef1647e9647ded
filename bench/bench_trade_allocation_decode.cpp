// LIBS: BaseObjects Platform
// Decodes trade-allocation broadcast bodies (the wire form of the row's walk) into rows and
// stores them by key, as the client does for a download; reports rows per second and the
// heap bytes each stored row takes.

#include "BlockArena.h"
#include "BroadcastTradeAllocation.h"
#include "MMsgFormat.h"
#include "TradeAllocationRows.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory_resource>
#include <string>
#include <vector>

namespace
{
using Store = std::map<BaseKey, BroadcastTradeAllocation>;
// The client session's store: the same map with its nodes in a block arena.
using ArenaStore = std::pmr::map<BaseKey, BroadcastTradeAllocation>;

// Decodes every body of the download into a row and stores it under its key.
template <class Map> void DecodeInto(Download& download, Map& store)
{
    MMsgFormat reader(nullptr, 0, false);
    for (const auto& [offset, length] : download.mBodies)
    {
        BroadcastTradeAllocation row;
        reader.Initialize(download.mBytes.data() + offset, length);
        row.ObjectIterator(reader);
        store.insert_or_assign(store.end(), row.BaseKey, row);
    }
}

void BM_DecodeAndStore(benchmark::State& state)
{
    Download download(static_cast<int32_t>(state.range(0)));
    for (auto _ : state)
    {
        Store store;
        DecodeInto(download, store);
        benchmark::DoNotOptimize(store);
        state.PauseTiming();
        if (store.size() != download.mBodies.size() || !(store.begin()->second == MakeRow(0)))
            state.SkipWithError("decoded rows differ");
        store.clear();
        state.ResumeTiming();
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeAndStore)->Arg(200000)->Unit(benchmark::kMillisecond);

// As above, into the map layout the client session keeps its trade allocations in: nodes in
// a block arena that is released whole when the store is cleared.
void BM_DecodeAndStoreArena(benchmark::State& state)
{
    Download download(static_cast<int32_t>(state.range(0)));
    for (auto _ : state)
    {
        BlockArena arena;
        {
            ArenaStore store(&arena);
            DecodeInto(download, store);
            benchmark::DoNotOptimize(store);
            state.PauseTiming();
            if (store.size() != download.mBodies.size() || !(store.begin()->second == MakeRow(0)))
                state.SkipWithError("decoded rows differ");
        }
        arena.Release();
        state.ResumeTiming();
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeAndStoreArena)->Arg(200000)->Unit(benchmark::kMillisecond);

// The decode alone, into one reused row.
void BM_DecodeOnly(benchmark::State& state)
{
    Download download(static_cast<int32_t>(state.range(0)));
    BroadcastTradeAllocation row;
    MMsgFormat reader(nullptr, 0, false);
    for (auto _ : state)
    {
        for (const auto& [offset, length] : download.mBodies)
        {
            reader.Initialize(download.mBytes.data() + offset, length);
            row.ObjectIterator(reader);
        }
        benchmark::DoNotOptimize(row);
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeOnly)->Arg(200000)->Unit(benchmark::kMillisecond);

// Resident bytes of the process.
double ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

// Bytes held per stored row, from the allocator's count of bytes in use and from the
// resident size, before and after a store of count rows is filled (the download's own
// bodies are allocated first).
void BM_StoreMemoryPerRow(benchmark::State& state)
{
    Download download(static_cast<int32_t>(state.range(0)));
    double perRow = 0;
    double residentPerRow = 0;
    for (auto _ : state)
    {
        malloc_trim(0);
        const size_t before = mallinfo2().uordblks;
        const double residentBefore = ResidentBytes();
        Store store;
        DecodeInto(download, store);
        const size_t after = mallinfo2().uordblks;
        perRow = static_cast<double>(after - before) / static_cast<double>(store.size());
        residentPerRow = (ResidentBytes() - residentBefore) / static_cast<double>(store.size());
        benchmark::DoNotOptimize(store);
    }
    state.counters["heap_bytes/row"] = perRow;
    state.counters["resident_bytes/row"] = residentPerRow;
    state.counters["sizeof_row"] = static_cast<double>(sizeof(BroadcastTradeAllocation));
}
BENCHMARK(BM_StoreMemoryPerRow)->Arg(200000)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
