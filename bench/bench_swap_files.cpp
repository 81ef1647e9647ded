// LIBS: MLib
// 256 MB of 100- to 2,000-byte records through a journaled swap file with 8 MiB blocks, against
// fwrite of the same bytes; swapped blocks read back with GetBlock, against pread of the same
// bytes. The write pass also reports the resident memory it added (rss_added_MiB), which stays
// within the container's fixed and read-back blocks.
#include "MSwapFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// The container, its writer, the swap file and the read buffers share this size. The read pass
// covers 32 * 8388608 = 268435456 bytes, equal to kTotalBytes, so a change here also changes the
// volume read.
constexpr uint64_t kBlockSize = 8388608;
constexpr uint64_t kTotalBytes = 256ull << 20;
constexpr uint64_t kFixedBlocks = 4;
constexpr uint64_t kSwapBlocks = 2;
constexpr uint64_t kReadBlocks = 32; // 256 MB of swapped blocks

std::string PathFor(const char* name)
{
    return std::string("/tmp/velmora_bench_swap_") + name + "_" + std::to_string(getpid());
}

// 4096 records of 100 to 2,000 bytes, cycled.
const std::vector<std::string>& Records()
{
    // Built on the first call and then reused, which is why the write benchmarks call Records()
    // ahead of their loops: the building stays out of the timing.
    static const std::vector<std::string> records = []
    {
        std::vector<std::string> made;
        unsigned seed = 4711;
        for (int i = 0; i < 4096; ++i)
        {
            // Unsigned arithmetic wraps by definition here, and the fixed seed gives both writers
            // the same lengths in the same order.
            seed = seed * 1103515245u + 12345u;
            // The shift drops the low bits, which repeat quickly in such a generator. The
            // remainder is 0 to 1900, so lengths run from 100 to 2000: the first seed becomes
            // 1749903380, shifted 6835560, remainder 1465, giving a record of 1565 times 'a'.
            made.emplace_back(100 + (seed >> 8) % 1901, static_cast<char>('a' + i % 26));
        }
        return made;
    }();
    return records;
}

// Stops after the record that reaches kTotalBytes, so a pass can run over by up to 2003 bytes,
// which the reported throughput leaves out.
template <class Write> void WriteRecords(Write write)
{
    const auto& records = Records();
    uint64_t written = 0;
    for (size_t i = 0; written < kTotalBytes; ++i)
    {
        const std::string& record = records[i % records.size()];
        write(record);
        // The 4 is the length prefix BM_Write_fwrite puts before a record; counting it for both
        // writers makes them stop at the same record.
        written += record.size() + 4;
    }
}

int64_t ResidentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<int64_t>(resident) * sysconf(_SC_PAGESIZE);
}

void BM_Write_fwrite(benchmark::State& state)
{
    const std::string path = PathFor("plain");
    Records();
    for (auto _ : state)
    {
        FILE* out = std::fopen(path.c_str(), "w");
        WriteRecords(
            [out](const std::string& record)
            {
                const uint32_t length = static_cast<uint32_t>(record.size());
                std::fwrite(&length, 4, 1, out);
                std::fwrite(record.data(), 1, record.size(), out);
            });
        // Closing is timed because stdio may still hold the last bytes in its buffer.
        std::fclose(out);
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotalBytes));
}

void BM_Write_MBlockData(benchmark::State& state)
{
    const std::string base = PathFor("journal");
    Records();
    int64_t added = 0;
    for (auto _ : state)
    {
        // The container allocates and zero-fills its blocks once, at construction: kept out of
        // the timed write.
        state.PauseTiming();
        // Taken before the container exists, so that its blocks count as added memory.
        const int64_t before = ResidentBytes();
        auto swap = std::make_unique<MSwapFile<>>();
        swap->SetBaseName(base);
        auto container = std::make_unique<MSwapContainer>(*swap, kBlockSize, kFixedBlocks, kSwapBlocks);
        MBlockData<MSwapContainer, kBlockSize> writer(*container);
        state.ResumeTiming();
        uint64_t offset = 0;
        uint64_t count = 0;
        WriteRecords(
            [&](const std::string& record)
            {
                writer.WriteRawData2(record.data(), record.size(), nullptr, 0, offset);
                // Sampled once in 4096 records, about 62 times a pass, since reading /proc falls
                // inside the timed write. The highest value across the iterations is kept.
                if (++count % 4096 == 0)
                    added = std::max(added, ResidentBytes() - before);
            });
        swap->Flush();
        state.PauseTiming();
        container.reset();
        swap.reset();
        // The timer has to be running when an iteration ends, because the library stops it itself
        // after the last one.
        state.ResumeTiming();
    }
    state.counters["rss_added_MiB"] = static_cast<double>(added) / (1 << 20);
    state.counters["blocks_MiB"] = static_cast<double>((kFixedBlocks + kSwapBlocks) * kBlockSize) / (1 << 20);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotalBytes));
}

// A swap file of kReadBlocks blocks swapped out block by block, kept for both readers and
// removed at exit.
MSwapFile<>& SwappedBlocks()
{
    static const std::unique_ptr<MSwapFile<>> swap = []
    {
        auto made = std::make_unique<MSwapFile<>>();
        made->SetBaseName(PathFor("blocks"));
        made->SetBlockSize(kBlockSize);
        std::vector<char> block(kBlockSize, 'z');
        for (uint64_t k = 0; k < kReadBlocks; ++k)
            made->AddBlock(0, k, block.data());
        // BM_Read_pread opens these files by path, so the blocks have to be handed to them before
        // it starts.
        made->Flush();
        return made;
    }();
    return *swap;
}

void BM_Read_pread(benchmark::State& state)
{
    MSwapFile<>& swap = SwappedBlocks();
    std::vector<int> files;
    // The swap file numbers its files from 1, the vector from 0: file n is files[n - 1].
    for (size_t n = 1; n <= swap.GetFileCount(); ++n)
        files.push_back(::open(swap.GetFilePath(n).c_str(), O_RDONLY));
    std::vector<char> block(kBlockSize);
    for (auto _ : state)
    {
        for (uint64_t k = 0; k < kReadBlocks; ++k)
        {
            // Relies on blocks lying back to back in the order they were added. If a file held 10
            // blocks, block 23 would come from files[2] at offset 3 * 8388608 = 25165824.
            const ssize_t n = ::pread(files[k / swap.GetBlocksPerFile()], block.data(), kBlockSize,
                                      static_cast<off_t>((k % swap.GetBlocksPerFile()) * kBlockSize));
            if (n != static_cast<ssize_t>(kBlockSize))
                state.SkipWithError("short read");
        }
    }
    for (int fd : files)
        ::close(fd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kReadBlocks * kBlockSize));
}

void BM_Read_GetBlock(benchmark::State& state)
{
    MSwapFile<>& swap = SwappedBlocks();
    std::vector<char> block(kBlockSize);
    for (auto _ : state)
    {
        // The same blocks in the same order as BM_Read_pread, so the two throughputs can be
        // compared directly.
        for (uint64_t k = 0; k < kReadBlocks; ++k)
        {
            if (!swap.GetBlock(k, block.data()))
                state.SkipWithError("read failed");
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kReadBlocks * kBlockSize));
}
} // namespace

BENCHMARK(BM_Write_fwrite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Write_MBlockData)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Read_pread)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Read_GetBlock)->Unit(benchmark::kMillisecond)->Iterations(20);
