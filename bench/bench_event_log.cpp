// LIBS: EventLog
// One million entries of 100-byte payloads recorded into a binary-header event log (plain file,
// payload as stored and escaped), against fwrite of the same bytes; the file replayed with
// ReadInfo, against fread of it. Gzip and memory-log recording rates beside them.
#include "EventLogFactory.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
// Every benchmark works on the same million entries with one shared payload, and the rates are all
// computed from the same line size. Recording goes through one helper that starts from a removed
// file and destroys the log before returning, so the closing work counts towards the recording
// time. The reading benchmarks first record their own file outside the timed loop, so they don't
// depend on another benchmark having run before them.
constexpr int kEntries = 1000000;
constexpr uint64_t kPayload = 100;
// A 25-byte header, the payload and a newline give 126 bytes, the length of the line the fwrite
// baseline builds; a full run is 126,000,000 bytes.
constexpr uint64_t kLine = 25 + kPayload + 1;

// The process id keeps the files of two simultaneous runs apart.
std::string Base()
{
    static const std::string base = "/tmp/velmora_bench_eventlog_" + std::to_string(getpid()) + "_";
    return base;
}

// Printable payloads: the escaped form stores the same bytes.
const std::string& Payload()
{
    static const std::string payload = []
    {
        std::string text;
        for (uint64_t i = 0; i < kPayload; ++i)
            text += static_cast<char>('A' + i % 26);
        return text;
    }();
    return payload;
}

EventLogSettings Settings(const char* name, bool asIs, bool gzip, bool ram)
{
    EventLogSettings settings;
    settings.mFileName = Base() + name;
    settings.mBinaryId = "BENCH";
    settings.mSetAsIs = asIs;
    settings.mGzip = gzip;
    settings.mRamLog = ram;
    settings.mSizeMeg = ram ? 160 : 1024;
    return settings;
}

// Records the million entries into a fresh first file; the entry times advance by 1 µs.
void Record(const EventLogSettings& settings)
{
    // The log's file is the configured name with "A" appended, which is why the cleanups and the
    // fread baseline add it too.
    std::filesystem::remove(settings.mFileName + "A");
    std::unique_ptr<MEventLog> log = EventLogFactory::DetectIoLayer<TEventLogFileHandler<false>>(settings);
    log->InitRecord();
    EventEntry entry;
    entry.mId = 1;
    entry.mDirection = EVENT_DIRECTION::IN;
    // The entry only points at the payload; the string is static, so the pointer stays valid for
    // the whole recording.
    entry.mData = Payload().data();
    entry.mSize = kPayload;
    int64_t time = 1710495005000000000LL;
    for (int i = 0; i < kEntries; ++i)
    {
        entry.mTime.mValue = time;
        // The time is in nanoseconds, so 1000 is one microsecond and the million entries span one
        // second.
        time += 1000;
        log->WriteInfo(entry);
        // Flushes after entries 200, 400 and so on, 5,000 times in all; the last one falls on the
        // final entry, since 999,999 % 200 is 199.
        if (i % 200 == 199)
            log->Flush(EVENT_DIRECTION::IN);
    }
}

// Counts uncompressed line bytes whatever the log stores, so the gzip rate is the rate of input
// taken in, not of compressed output. The cast comes first so that the product is computed in 64
// bits.
void SetRate(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntries *
                            static_cast<int64_t>(kLine));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kEntries);
}

void BM_FwriteBaseline(benchmark::State& state)
{
    const std::string path = Base() + "fwrite";
    std::string line = "001IbO3150930051234560100" + Payload() + "\n";
    for (auto _ : state)
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        for (int i = 0; i < kEntries; ++i)
        {
            line[20] = static_cast<char>('0' + i % 10); // a changing microsecond digit
            std::fwrite(line.data(), 1, line.size(), file);
        }
        std::fclose(file);
    }
    SetRate(state);
    std::filesystem::remove(path);
}
BENCHMARK(BM_FwriteBaseline)->Unit(benchmark::kMillisecond);

void BM_RecordPlain(benchmark::State& state)
{
    const EventLogSettings settings =
        Settings(state.range(0) ? "asis" : "escaped", state.range(0) != 0, false, false);
    for (auto _ : state)
        Record(settings);
    SetRate(state);
}
// Argument 1 stores the payload as it is, 0 stores it escaped; BM_Replay takes the same arguments.
BENCHMARK(BM_RecordPlain)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_RecordGzip(benchmark::State& state)
{
    const EventLogSettings settings = Settings("gzip", true, true, false);
    for (auto _ : state)
        Record(settings);
    SetRate(state);
    std::filesystem::remove(settings.mFileName + "A");
}
BENCHMARK(BM_RecordGzip)->Unit(benchmark::kMillisecond);

void BM_RecordMemory(benchmark::State& state)
{
    const EventLogSettings settings = Settings("ram", true, false, true);
    for (auto _ : state)
        Record(settings); // the buffer is written out when the log is destroyed
    SetRate(state);
    std::filesystem::remove(settings.mFileName + "A");
}
BENCHMARK(BM_RecordMemory)->Unit(benchmark::kMillisecond);

void BM_FreadBaseline(benchmark::State& state)
{
    const EventLogSettings settings = Settings("asis", true, false, false);
    // Recorded before the loop, so only reading is timed. The file stays behind under the name
    // that BM_Replay with argument 1 records anew and then removes.
    Record(settings);
    const std::string path = settings.mFileName + "A";
    static char buffer[262144];
    for (auto _ : state)
    {
        FILE* file = std::fopen(path.c_str(), "rb");
        uint64_t total = 0;
        size_t count = 0;
        while ((count = std::fread(buffer, 1, sizeof buffer, file)) != 0)
            total += count;
        std::fclose(file);
        benchmark::DoNotOptimize(total);
    }
    SetRate(state);
}
BENCHMARK(BM_FreadBaseline)->Unit(benchmark::kMillisecond);

void BM_Replay(benchmark::State& state)
{
    const EventLogSettings settings =
        Settings(state.range(0) ? "asis" : "escaped", state.range(0) != 0, false, false);
    Record(settings);
    for (auto _ : state)
    {
        // A new log object per iteration makes each replay start at the first entry; InitRecord is
        // called only when recording.
        std::unique_ptr<MEventLog> log =
            EventLogFactory::DetectIoLayer<TEventLogFileHandler<false>>(settings);
        EventEntry entry;
        uint64_t bytes = 0;
        while (log->ReadInfo(entry))
            bytes += entry.mSize;
        // The payload sizes must add up to 1,000,000 * 100 = 100,000,000 bytes, so a replay that
        // ends early is reported as an error and not as a fast run.
        if (bytes != kEntries * kPayload)
            state.SkipWithError("replay lost entries");
    }
    SetRate(state);
    std::filesystem::remove(settings.mFileName + "A");
}
BENCHMARK(BM_Replay)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
} // namespace
