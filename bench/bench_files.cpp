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
// Times writing and reading back 104,857,600 bytes of text lines, plain and gzip, through the C
// and zlib calls and through the two buffered file classes. Each writer sends the shared lines
// through WriteLines to a path from PathFor, and the reader that uses the same name tag later
// counts the lines in that file. TimePasses runs the passes and reports their byte rate. Order
// matters: a reader needs the file of its writer, and Cleanup deletes all four files after the
// last benchmark.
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
            // Unsigned arithmetic wraps on overflow, and the start value is fixed, so each run
            // produces the same lines and timings stay comparable.
            seed = seed * 1103515245u + 12345u;
            std::string line =
                "2026/12/16 10:00:00.123 trade " + std::to_string(seed) + " qty " + std::to_string(i) + " ";
            // Adds 0 to 99 filler letters. The shift skips the lowest bits, which repeat in short
            // cycles in this kind of generator. The longest possible line is 30 + 10 + 5 + 4 + 1 +
            // 99 + 1 = 150 bytes.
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
    // The process id keeps simultaneous runs apart, while a writer and its reader, running in one
    // process, get the same path for the same name.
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

// Runs one pass over the 100 MB per iteration.
template <class Pass> void TimePasses(benchmark::State& state, Pass pass)
{
    for (auto _ : state)
        pass();
    // Counts the nominal size, without the last line's overshoot: three iterations give
    // 314,572,800 bytes. For the gzip passes this is the uncompressed size.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotalBytes));
}

// Counts the lines a C reader (fgets, gzgets) gives into a 256-byte buffer.
template <class Gets> size_t CountLines(Gets gets)
{
    // A line of at most 150 bytes fits with its terminating null, so one call returns one line. A
    // line above 255 bytes would come back in pieces and be counted more than once.
    char line[256];
    size_t count = 0;
    while (gets(line, static_cast<int>(sizeof line)) != nullptr)
        ++count;
    return count;
}

// Writes the lines through a buffered file class, which adds each line feed itself.
template <class File>
void WriteThrough(benchmark::State& state, const char* name, uint64_t bufferSize, const char* mode)
{
    const std::string path = PathFor(name);
    TimePasses(state,
               [&]
               {
                   // Construction, opening and closing belong to the timed pass, as they do in the
                   // fwrite and gzwrite baselines.
                   File file(path.c_str(), bufferSize, false);
                   file.Open(EnumFileBaseOpenMode(mode), true);
                   // The stored lines end in a line feed, so the length is cut by one: an 80-byte
                   // line is passed as 79 bytes. WriteLines still counts 80.
                   WriteLines([&file](const std::string& line)
                              { file.WriteRawLine(line.data(), line.size() - 1); });
                   file.Close(true);
               });
}

// Reads the lines back through a buffered file class.
template <class File>
void ReadThrough(benchmark::State& state, const char* name, uint64_t bufferSize, const char* mode)
{
    const std::string path = PathFor(name);
    TimePasses(state,
               [&]
               {
                   File file(path.c_str(), bufferSize, false);
                   file.Open(EnumFileBaseOpenMode(mode), true);
                   uint64_t length = 0;
                   size_t count = 0;
                   // The loop needs only the null result that ends it; length is just the output
                   // argument the call requires.
                   while (file.ReadLine(length) != nullptr)
                       ++count;
                   file.Close(true);
                   benchmark::DoNotOptimize(count);
               });
}

void BM_Write_fwrite(benchmark::State& state)
{
    const std::string path = PathFor("plain");
    TimePasses(state,
               [&]
               {
                   FILE* out = std::fopen(path.c_str(), "w");
                   WriteLines([out](const std::string& line)
                              { std::fwrite(line.data(), 1, line.size(), out); });
                   // fclose writes out what stdio still buffers, so it must stay inside the pass
                   // for the timing to cover all the bytes.
                   std::fclose(out);
               });
}

void BM_Write_MFileBaseText(benchmark::State& state)
{
    WriteThrough<MFileBaseText>(state, "text", 65536, "w");
}

void BM_Read_fgets(benchmark::State& state)
{
    const std::string path = PathFor("plain");
    TimePasses(state,
               [&]
               {
                   FILE* in = std::fopen(path.c_str(), "r");
                   const size_t count =
                       CountLines([in](char* line, int size) { return std::fgets(line, size, in); });
                   std::fclose(in);
                   benchmark::DoNotOptimize(count);
               });
}

void BM_Read_MFileBaseText(benchmark::State& state)
{
    ReadThrough<MFileBaseText>(state, "text", 65536, "r");
}

void BM_Write_gzwrite(benchmark::State& state)
{
    const std::string path = PathFor("zlib");
    TimePasses(state,
               [&]
               {
                   gzFile out = gzopen(path.c_str(), "wb");
                   WriteLines([out](const std::string& line)
                              { gzwrite(out, line.data(), static_cast<unsigned>(line.size())); });
                   // gzclose compresses the remaining input and writes the gzip trailer; without
                   // it the file would be incomplete for BM_Read_gzgets.
                   gzclose(out);
               });
}

void BM_Write_MFileBasegz(benchmark::State& state)
{
    WriteThrough<MFileBasegz>(state, "gz", 16384, "wb");
}

void BM_Read_gzgets(benchmark::State& state)
{
    const std::string path = PathFor("zlib");
    TimePasses(state,
               [&]
               {
                   gzFile in = gzopen(path.c_str(), "rb");
                   const size_t count =
                       CountLines([in](char* line, int size) { return gzgets(in, line, size); });
                   gzclose(in);
                   benchmark::DoNotOptimize(count);
               });
}

void BM_Read_MFileBasegz(benchmark::State& state)
{
    ReadThrough<MFileBasegz>(state, "gz", 262144, "rb");
}

void Cleanup(const benchmark::State&)
{
    // The result of remove is ignored, so a file that was not made, for example when a filter
    // skipped its writer, does no harm.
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
// Cleanup hangs on the last registered benchmark because benchmarks run in registration order. A
// reader registered after this one would find its file gone.
BENCHMARK(BM_Read_MFileBasegz)->Unit(benchmark::kMillisecond)->Iterations(2)->Teardown(Cleanup);
