// LIBS: BaseObjects Platform
// Decodes trade-allocation broadcast bodies (the wire form of the row's walk) into rows and
// stores them by key, as the client does for a download; reports rows per second and the
// heap bytes each stored row takes.

#include "BlockArena.h"
#include "BroadcastTradeAllocation.h"
#include "MMsgFormat.h"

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

MDateTime At(int64_t milliseconds)
{
    MDateTime time;
    time.SetValue(milliseconds * 1000000);
    return time;
}

// A realistic row i of a download: every text filled, numbers and keys varying.
BroadcastTradeAllocation MakeRow(int32_t i)
{
    char text[64];
    BroadcastTradeAllocation r(BaseKey(7, 1000 + i));
    r.CreationDate = At(1797400000000 + i);
    r.UpdateSession = 7;
    r.StrikePrice = 1250000 + i % 100;
    r.CallPutCode.Set(static_cast<unsigned char>(i % 2));
    r.ClassModel.Set(2);
    r.DeliveryDate.SetValue(int64_t{1797379200} * 1000000000);
    std::snprintf(text, sizeof text, "QPX %05d C125", i % 5000);
    r.TradeSymbol = text;
    r.AllocationSymbol = text;
    r.TradeVolume = 10 + i % 90;
    r.TradePrice = 123400 + i % 1000;
    r.ExecutionDateTime = At(1797410000000 + i);
    r.CancellationDateTime = At(0);
    r.TradingNo = "TRD0001234";
    r.PartOfNbLegs = 1;
    r.DeltaOrdersSeconds = i % 60;
    r.AllocationPrice = 1234000000 + i % 1000;
    r.ClearingNo = 400000 + i;
    r.AllocationType.Set(4);
    r.ClassSymbol = "QPXO";
    r.UnderlyingSymbol = "QPX";
    r.AllocationVolume = 10 + i % 90;
    r.AccountType.Set(static_cast<unsigned char>(i % 5));
    r.ClientAccountNumber = TypeClientAccountNumber(std::string("ACC") + std::to_string(i % 9000));
    r.SubClearingNo = i % 10;
    r.ClearingStatus.Set(static_cast<unsigned char>(i % 9));
    r.TradeIdentifier = 500000 + i;
    r.PreviousAllocationIdentifier = i % 3 ? 0 : 499999 + i;
    r.QuickId = "QK01";
    r.ClearingFirm = "CF12";
    r.TraderIdentification = "0ABCDXY";
    r.FirmIdentification = TypeFirmIdentification("0123");
    r.OppositeTraderIdentification = "0EFGHZW";
    r.OppositeFirmIdentification = TypeFirmIdentification("0456");
    r.OrderDateTime = At(1797409000000 + i);
    r.Verb.Set(static_cast<unsigned char>(i % 2));
    r.ClearingType.Set(static_cast<unsigned char>(i % 3));
    r.OriginalVolume = 10 + i % 90;
    std::snprintf(text, sizeof text, "O%07d", i);
    r.OrderNumber = text;
    r.OrderType.Set(2);
    r.GiveUpFirm = TypeFirmIdentification(i % 4 ? "" : "0789");
    r.SubAccount = "S1";
    r.Sico = "SICO01";
    r.TradeMarker.Set('A');
    r.UserId = "trader01";
    r.CMTA = "12345";
    r.ClientOwnerData = "ORDER-1#memo";
    r.StrategyTradeNumber = "1234";
    r.MatchNumber = "M0001";
    r.AllocationSico = "ASICO1";
    r.UniqueTradeId = "123456789";
    r.Exposed.Set('N');
    r.OriginalPrice = r.AllocationPrice;
    r.TransactionFlags.Set(static_cast<uint32_t>(i % 4));
    return r;
}

// The bodies of a download of count rows, back to back.
struct Download
{
    std::string mBytes;
    std::vector<std::pair<uint32_t, uint32_t>> mBodies; // offset, length

    explicit Download(int32_t count)
    {
        MMsgWriter writer;
        mBytes.reserve(static_cast<size_t>(count) * 512);
        mBodies.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
        {
            BroadcastTradeAllocation row = MakeRow(i);
            writer.Reset();
            row.ObjectIterator(writer);
            mBodies.emplace_back(static_cast<uint32_t>(mBytes.size()),
                                 static_cast<uint32_t>(writer.GetBufferLen()));
            mBytes.append(writer.GetBuffer(), writer.GetBufferLen());
        }
    }
};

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
