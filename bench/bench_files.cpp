// LIBS: MZLib MLib
// 100 MB of lines through the buffered plain and gzip files, against the same bytes through
// fwrite/fgets and gzwrite/gzgets.
#include "MFileBaseText.h"
#include "MFileBasegz.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace
{
constexpr size_t kTotalBytes = 100u << 20;

// Distinct lines of 40 to 140 bytes (line feed included), cycled to make up 100 MB.
const std::vector<std::string>& Lines()
{
    static const std::vector<std::string> lines = []
    {
        std::vector<std::string> made;
        unsigned seed = 12345;
        for (int i = 0; i < 4096; ++i)
        {
            seed = seed * 1103515245u + 12345u;
            std::string line =
                "2026/12/16 10:00:00.123 trade " + std::to_string(seed) + " qty " + std::to_string(i) + " ";
            line.append((seed >> 8) % 100, static_cast<char>('a' + i % 26));
            line.push_back('\n');
            made.push_back(std::move(line));
        }
        return made;
    }();
    return lines;
}

std::string PathFor(const char* name)
{
    return std::string("/tmp/velmora_bench_") + name + "_" + std::to_string(getpid());
}

template <class Write> void WriteLines(Write write)
{
    const auto& lines = Lines();
    size_t written = 0;
    for (size_t i = 0; written < kTotalBytes; ++i)
    {
        const std::string& line = lines[i % lines.size()];
        write(line);
        written += line.size();
    }
}

void BM_Write_fwrite(benchmark::State& state)
{
    const std::string path = PathFor("plain");
    for (auto _ : state)
    {
        FILE* out = std::fopen(path.c_str(), "w");
        WriteLines([out](const std::string& line) { std::fwrite(line.data(), 1, line.size(), out); });
        std::fclose(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotalBytes));
}

void BM_Write_MFileBaseText(benchmark::State& state)
{
    const std::string path = PathFor("text");
    for (auto _ : state)
    {
        MFileBaseText file(path.c_str(), 65536, false);
        file.Open(EnumFileBaseOpenMode("w"), true);
        WriteLines([&file](const std::string& line) { file.WriteRawLine(line.data(), line.size() - 1); });
        file.Close(true);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotalBytes));
}

void BM_Read_fgets(benchmark::State& state)
{
    const std::string path = PathFor("plain");
    for (auto _ : state)
    {
        FILE* in = std::fopen(path.c_str(), "r");
        char line[256];
        size_t count = 0;
        while (std::fgets(line, sizeof line, in) != nullptr)
            ++count;
        std::fclose(in);
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotalBytes));
}

void BM_Read_MFileBaseText(benchmark::State& state)
{
    const std::string path = PathFor("text");
    for (auto _ : state)
    {
        MFileBaseText file(path.c_str(), 65536, false);
        file.Open(EnumFileBaseOpenMode("r"), true);
        uint64_t length = 0;
        size_t count = 0;
        while (file.ReadLine(length) != nullptr)
            ++count;
        file.Close(true);
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotalBytes));
}

void BM_Write_gzwrite(benchmark::State& state)
{
    const std::string path = PathFor("zlib");
    for (auto _ : state)
    {
        gzFile out = gzopen(path.c_str(), "wb");
        WriteLines([out](const std::string& line)
                   { gzwrite(out, line.data(), static_cast<unsigned>(line.size())); });
        gzclose(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotalBytes));
}

void BM_Write_MFileBasegz(benchmark::State& state)
{
    const std::string path = PathFor("gz");
    for (auto _ : state)
    {
        MFileBasegz file(path.c_str(), 16384, false);
        file.Open(EnumFileBaseOpenMode("wb"), true);
        WriteLines([&file](const std::string& line) { file.WriteRawLine(line.data(), line.size() - 1); });
        file.Close(true);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotalBytes));
}

void BM_Read_gzgets(benchmark::State& state)
{
    const std::string path = PathFor("zlib");
    for (auto _ : state)
    {
        gzFile in = gzopen(path.c_str(), "rb");
        char line[256];
        size_t count = 0;
        while (gzgets(in, line, sizeof line) != nullptr)
            ++count;
        gzclose(in);
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotalBytes));
}

void BM_Read_MFileBasegz(benchmark::State& state)
{
    const std::string path = PathFor("gz");
    for (auto _ : state)
    {
        MFileBasegz file(path.c_str(), 262144, false);
        file.Open(EnumFileBaseOpenMode("rb"), true);
        uint64_t length = 0;
        size_t count = 0;
        while (file.ReadLine(length) != nullptr)
            ++count;
        file.Close(true);
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotalBytes));
}

void Cleanup(const benchmark::State&)
{
    for (const char* name : {"plain", "text", "zlib", "gz"})
        std::remove(PathFor(name).c_str());
}
} // namespace

// Writers run first: each reader reads what its writer left.
BENCHMARK(BM_Write_fwrite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Write_MFileBaseText)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Read_fgets)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Read_MFileBaseText)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Write_gzwrite)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Write_MFileBasegz)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Read_gzgets)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Read_MFileBasegz)->Unit(benchmark::kMillisecond)->Iterations(2)->Teardown(Cleanup);
