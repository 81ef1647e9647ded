// LIBS: GatewayLib
// A restart's replay: one million entries of 100 bytes replayed through a stand-alone gateway
// (REPLAY, trace off, a handler that counts), against reading the same file with ReadInfo alone.
#include "BaseGateway.h"
#include "EventLogFactory.h"
#include "MError.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
// Measures how long a gateway takes to replay a recorded event log, next to the time for just
// reading that log. RecordOnce writes the log on first use, and both benchmarks then work on the
// same file. BM_ReadInfoAlone loops over ReadInfo, while BM_GatewayReplay starts a BenchGateway
// whose CountingHandler counts the messages it is handed. Both compare their count with kEntries,
// so a lossy run is reported as an error instead of a fast time. BM_GatewayReplay deletes the log
// and therefore has to come last.
constexpr int kEntries = 1000000;
constexpr uint64_t kPayload = 100;
constexpr int32_t kFeedId = 100;

const std::string& Base()
{
    static const std::string base = "/tmp/velmora_bench_gwreplay_" + std::to_string(getpid());
    return base;
}

EventLogSettings Settings()
{
    EventLogSettings settings;
    settings.mFileName = Base() + ".log";
    return settings;
}

// The log the gateway finds at start: the million entries in its first file.
void RecordOnce()
{
    // Both benchmarks call this, so either can run alone under a filter, and the flag keeps the
    // second call from recording again.
    static bool done = false;
    if (done)
        return;
    done = true;
    const EventLogSettings settings = Settings();
    // Clears a leftover file of the same name, so that only the new entries are counted; remove
    // accepts a missing file.
    std::filesystem::remove(settings.mFileName + "A");
    std::unique_ptr<MEventLog> log = EventLogFactory::DetectIoLayer<TEventLogFileHandler<false>>(settings);
    log->InitRecord();
    const std::string payload(kPayload, 'P');
    EventEntry entry;
    entry.mId = kFeedId;
    entry.mDirection = EVENT_DIRECTION::IN;
    // The entry only points at the payload, which therefore has to outlive the loop. One entry
    // object is reused, and only its time changes.
    entry.mData = payload.data();
    entry.mSize = kPayload;
    int64_t time = 1710495005000000000LL;
    for (int i = 0; i < kEntries; ++i)
    {
        entry.mTime.mValue = time;
        time += 1000;
        log->WriteInfo(entry);
        // Flushes after entries 200, 400 and so on, 5,000 times in all. The last flush falls on i
        // = 999,999, so no entry is left waiting after the loop.
        if (i % 200 == 199)
            log->Flush(EVENT_DIRECTION::IN);
    }
}

class CountingHandler : public MMapMessage
{
public:
    CountingHandler() : MMapMessage("Count") {}
    void Execute(const char*, uint32_t length) override
    {
        ++mCount;
        mBytes += length;
    }
    uint64_t mCount = 0;
    uint64_t mBytes = 0;
};

class BenchGateway : public BaseGateway
{
public:
    BenchGateway() : BaseGateway(false, true, 1024, 10000)
    {
        SetManagerRequired(false);
        SetLoadDefaultConfigFile(false);
    }
    std::string GetGatewayName() const override { return "BENCHGW"; }
    bool InitialiseGateway() override
    {
        if (!BaseGateway::InitialiseGateway())
            return false;
        // The id matches the one RecordOnce puts into each entry. The handler is registered by
        // address, so it is a member and lives as long as the gateway.
        GetMapContainer().AddMap(kFeedId, &mHandler);
        return true;
    }
    CountingHandler mHandler;
};

void SetRate(benchmark::State& state)
{
    // The cast comes first so that the product is computed in 64 bits. One iteration counts
    // 1,000,000 items and 100,000,000 payload bytes.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kEntries);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntries *
                            static_cast<int64_t>(kPayload));
}

void BM_ReadInfoAlone(benchmark::State& state)
{
    RecordOnce();
    for (auto _ : state)
    {
        // Opening a new log object in each iteration starts the read at the first entry and
        // includes the opening in the time.
        std::unique_ptr<MEventLog> log =
            EventLogFactory::DetectIoLayer<TEventLogFileHandler<false>>(Settings());
        EventEntry entry;
        uint64_t count = 0;
        while (log->ReadInfo(entry))
            ++count;
        if (count != kEntries)
            state.SkipWithError("the read lost entries");
    }
    SetRate(state);
}
BENCHMARK(BM_ReadInfoAlone)->Iterations(1)->Unit(benchmark::kMillisecond);

// One gateway at a time: a process holds one gateway, built and ended once per iteration.
void BM_GatewayReplay(benchmark::State& state)
{
    RecordOnce();
    // Zero filling and passing one byte less than the size keep the name null-terminated even when
    // it is cut short.
    char hostName[256] = {};
    ::gethostname(hostName, sizeof hostName - 1);
    static MErrorInit errorInit("ORBO", "BENCHGW", "", "1.0", hostName);
    for (auto _ : state)
    {
        BenchGateway gateway;
        std::string args[] = {"bench_gateway_replay", "-e", "REPLAY", "-l", Base()};
        // argv points into the strings of args, which must stay alive and unchanged while the
        // gateway uses them. The 5 passed to Initialise must match this array.
        char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), args[4].data()};
        if (!gateway.Initialise(5, argv))
        {
            // SkipWithError only marks the run as failed, so the break is needed to keep Run from
            // being called on an uninitialised gateway.
            state.SkipWithError("initialisation failed");
            break;
        }
        gateway.Run();
        if (gateway.mHandler.mCount != kEntries)
            state.SkipWithError("the replay lost entries");
    }
    SetRate(state);
    std::filesystem::remove(Settings().mFileName + "A");
}
BENCHMARK(BM_GatewayReplay)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
