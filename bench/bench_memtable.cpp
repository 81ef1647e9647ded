// LIBS: MemLib MLib
// In-memory tables against the standard containers, in the same run:
// - 1,000,000 rows keyed by BaseKey: insert into a table with a unique BaseKey key vector
//   against std::map<BaseKey, row>, and random lookups by key;
// - 500,000 trade sides (trade identifiers spread to 2^31, two rows a side) in a trade-side
//   multi-index list key vector against std::unordered_map<uint64_t, std::vector<uint64_t>>:
//   insert, and a lookup walking every row of a side.
// Each benchmark times both and reports the ratio (ours / baseline) and the bytes per row of
// each index and its container, measured as the heap bytes held (malloc_usable_size).

#include "BaseKey.h"
#include "MemTbl.h"
#include "MemTblKeyVector.h"
#include "MemTblKeyVectorMultiIndexLst.h"

#include <benchmark/benchmark.h>
// The counting operator new below pairs malloc with free by design.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <new>
#include <random>
#include <unordered_map>
#include <vector>

namespace
{
// Usable bytes of all blocks now held through operator new. The benchmarks use only differences
// between two readings. It is a plain integer, so the count relies on allocations coming from one
// thread.
int64_t gLiveBytes = 0;
}

// Replaces the global operator, so the containers' default allocators are counted too. A request
// for 0 bytes becomes 1, because malloc(0) may return null while new must not. What is counted is
// the usable size of the block, which can exceed the request.
void* operator new(std::size_t size)
{
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    gLiveBytes += static_cast<int64_t>(malloc_usable_size(p));
    return p;
}
// The size has to be read before free, since the block may not be touched afterwards. It is the
// same figure that was added on allocation, so the balance returns to where it was.
void operator delete(void* p) noexcept
{
    if (p != nullptr)
        gLiveBytes -= static_cast<int64_t>(malloc_usable_size(p));
    std::free(p);
}
// The size passed in is ignored: it is the requested one, while the count was raised by the usable
// one.
void operator delete(void* p, std::size_t) noexcept
{
    operator delete(p);
}

namespace
{
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// A row of the size of a small business record.
struct BenchRow
{
    ::BaseKey BaseKey;
    // The trade-side lookups sum this field, so that each visited row is really read from memory.
    int32_t DataIndex = -1;
    int32_t TradeIdentifier = 0;
    int32_t Verb = 0;
    char mPayload[40] = {};

    // Both iterators are empty, as the benchmarks never format a row.
    void ObjectIterator(MObjectFormat&) {}
    static void StaticIterator(MStaticFormat&) {}
};

struct BaseKeyLess
{
    bool operator()(const ::BaseKey& a, const ::BaseKey& b) const { return a < b; }
};

// Indexes rows by trade and side; rows that agree in both share one key, and a cursor walks them.
class TradeSideKey : public MemTblKeyVectorMultiIndexLst<BenchRow>
{
public:
    // Fills one level for the trade and one for the side, and returns how many levels it filled.
    // Any Verb other than 0 counts as the second side: trade 1000 with Verb 3 gives levels 1000
    // and 1.
    uint64_t keyIndex(const void* row, uint64_t* levels) const override
    {
        const BenchRow& r = *static_cast<const BenchRow*>(row);
        levels[0] = static_cast<uint64_t>(static_cast<int64_t>(r.TradeIdentifier));
        levels[1] = r.Verb == 0 ? 0 : 1;
        return 2;
    }
    bool maySetKey(const void*) const override { return false; }
};

// The second key part, i * 3 + 1, differs for each row, so all keys are unique and both containers
// end up with the same number of rows. Row 8 gets the key (2, 25). The fixed seed gives the same
// shuffled order on each run.
std::vector<BenchRow> BaseKeyRows(size_t count)
{
    std::vector<BenchRow> rows(count);
    for (size_t i = 0; i < count; ++i)
        rows[i].BaseKey = ::BaseKey(static_cast<int32_t>(1 + i % 7), static_cast<int32_t>(i * 3 + 1));
    std::mt19937_64 random(42);
    std::shuffle(rows.begin(), rows.end(), random);
    return rows;
}

void BM_BaseKeyTable(benchmark::State& state)
{
    const size_t count = 1000000;
    std::vector<BenchRow> rows = BaseKeyRows(count);
    // Positions of the rows to look up, drawn before timing and used for both containers. A row
    // may be drawn more than once, and each draw is a hit.
    std::vector<size_t> probes(count);
    std::mt19937_64 random(7);
    for (size_t& p : probes)
        p = random() % count;

    // Times add up over the iterations, while the byte figures are overwritten and show the last
    // one.
    double tableInsert = 0, mapInsert = 0, tableFind = 0, mapFind = 0;
    double tableIndexBytes = 0, tableStoreBytes = 0, mapBytes = 0;
    for (auto _ : state)
    {
        int64_t before = gLiveBytes;
        auto start = Clock::now();
        MemTbl<BenchRow>* table = new MemTbl<BenchRow>(1, 0);
        auto* keyVector = new MemTblKeyVector<BenchRow, ::BaseKey>(true);
        // The key vector is attached while the table is still empty, so the timed inserts include
        // the upkeep of the index.
        table->mRoot.addKeyVector(keyVector);
        for (BenchRow& row : rows)
            table->mRoot.insert(&row);
        tableInsert += Seconds(start);
        const int64_t tableBytes = gLiveBytes - before;
        tableIndexBytes = static_cast<double>(keyVector->memoryBytes()) / count;
        // The table's heap growth is split by subtraction: with 110 bytes a row in total and 18
        // reported by the key vector, 92 are left for the row store.
        tableStoreBytes = static_cast<double>(tableBytes) / count - tableIndexBytes;

        before = gLiveBytes;
        start = Clock::now();
        auto* map = new std::map<::BaseKey, BenchRow, BaseKeyLess>();
        for (const BenchRow& row : rows)
            map->emplace(row.BaseKey, row);
        mapInsert += Seconds(start);
        // Each map node holds the key twice, once as the map's key and once inside the row,
        // besides the tree links.
        mapBytes = static_cast<double>(gLiveBytes - before) / count;

        int64_t hits = 0;
        start = Clock::now();
        for (size_t p : probes)
            hits += table->mRoot.findDataPtr(&rows[p], MemTblRoot::kAnyKey) != nullptr;
        tableFind += Seconds(start);
        start = Clock::now();
        for (size_t p : probes)
            hits += map->find(rows[p].BaseKey) != map->end();
        mapFind += Seconds(start);
        // Using the hit count keeps the compiler from dropping the lookups.
        benchmark::DoNotOptimize(hits);

        delete table;
        delete map;
    }
    // Below 1 the table is faster: 0.6 s against 1.2 s gives 0.5.
    state.counters["insert_ratio_vs_map"] = tableInsert / mapInsert;
    state.counters["lookup_ratio_vs_map"] = tableFind / mapFind;
    state.counters["key_vector_bytes_per_row"] = tableIndexBytes;
    state.counters["row_store_bytes_per_row"] = tableStoreBytes;
    state.counters["map_bytes_per_row"] = mapBytes;
}
BENCHMARK(BM_BaseKeyTable)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TradeSideKey(benchmark::State& state)
{
    const size_t sides = 500000;
    // 250,000 trades, identifiers spread to 2^31, two rows on each of their two sides.
    std::mt19937_64 random(11);
    std::vector<int32_t> trades(sides / 2);
    // The remainder is at most 2147483646, so adding 1 still fits an int32_t and no identifier is
    // 0. Should an identifier be drawn twice, its sides hold four rows in both indexes alike.
    for (int32_t& id : trades)
        id = static_cast<int32_t>(random() % 2147483647u) + 1;
    // Filled before any timing and shared by both indexes, so the times and bytes below are those
    // of the indexes alone.
    MemTblDataVector<BenchRow> store;
    // Going over all trades twice puts the two rows of a side 500,000 positions apart, so walking
    // a side does not simply read neighbouring rows.
    for (int round = 0; round < 2; ++round)
        for (int32_t id : trades)
            for (int32_t verb = 0; verb < 2; ++verb)
            {
                BenchRow row;
                row.TradeIdentifier = id;
                row.Verb = verb;
                store.insert(&row);
            }
    const uint64_t rows = store.size();
    // Packs trade and side into one number, with the side in the lowest bit: trade 5 with Verb 1
    // gives 11. The widening to 64 bits comes before the shift, so large identifiers lose nothing.
    auto sideKey = [](const BenchRow& row)
    { return (static_cast<uint64_t>(static_cast<uint32_t>(row.TradeIdentifier)) << 1) | (row.Verb ? 1 : 0); };

    double oursInsert = 0, mapInsert = 0, oursFind = 0, mapFind = 0, oursBytes = 0, mapBytes = 0;
    for (auto _ : state)
    {
        int64_t before = gLiveBytes;
        auto start = Clock::now();
        auto* key = new TradeSideKey();
        // The key is bound to the store before the first insert, which passes it pointers to rows
        // living there.
        key->setDataVector(&store);
        for (uint64_t p = 0; p < rows; ++p)
            key->insert(store.get(p));
        oursInsert += Seconds(start);
        oursBytes = static_cast<double>(gLiveBytes - before) / rows;

        before = gLiveBytes;
        start = Clock::now();
        // The map keeps row positions, not rows, so its lookups also go through the store.
        auto* map = new std::unordered_map<uint64_t, std::vector<uint64_t>>();
        for (uint64_t p = 0; p < rows; ++p)
            (*map)[sideKey(*static_cast<BenchRow*>(store.get(p)))].push_back(p);
        mapInsert += Seconds(start);
        mapBytes = static_cast<double>(gLiveBytes - before) / rows;

        uint64_t sum = 0;
        start = Clock::now();
        for (int32_t id : trades)
            for (int32_t verb = 0; verb < 2; ++verb)
            {
                // Only the two fields that keyIndex reads need to be set in the probe.
                BenchRow probe;
                probe.TradeIdentifier = id;
                probe.Verb = verb;
                MemTblResultBase* cursor = key->lower_bound(&probe, store);
                for (void* row = cursor->First(); row != nullptr; row = cursor->Next())
                    sum += static_cast<uint64_t>(static_cast<BenchRow*>(row)->DataIndex);
            }
        oursFind += Seconds(start);
        start = Clock::now();
        for (int32_t id : trades)
            for (int32_t verb = 0; verb < 2; ++verb)
            {
                BenchRow probe;
                probe.TradeIdentifier = id;
                probe.Verb = verb;
                auto it = map->find(sideKey(probe));
                if (it != map->end())
                    for (uint64_t p : it->second)
                        sum += static_cast<uint64_t>(static_cast<BenchRow*>(store.get(p))->DataIndex);
            }
        mapFind += Seconds(start);
        benchmark::DoNotOptimize(sum);
        // The indexes are rebuilt in each iteration, while the store they refer to outlives them
        // all.
        delete key;
        delete map;
    }
    state.counters["insert_ratio_vs_unordered_map"] = oursInsert / mapInsert;
    state.counters["lookup_ratio_vs_unordered_map"] = oursFind / mapFind;
    state.counters["side_key_bytes_per_row"] = oursBytes;
    state.counters["unordered_map_bytes_per_row"] = mapBytes;
}
BENCHMARK(BM_TradeSideKey)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
