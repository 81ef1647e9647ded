// LIBS: MScreenX
// Exporting a 200,000-row window (cells from a plain table): collecting the lines against reading the same
// cells into one buffer, and the worker's writing against fwrite of the same bytes.
#include "CSVExport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// A table of 200,000 by 11 strings is built once and shared by all benchmarks through a
// cell-reading callback. Two benchmarks time turning the cells into text, and two time putting the
// finished text into a file. The writing pair prepares its text before the timed loop, so
// collecting and writing are measured apart.
constexpr int64_t Rows = 200000;
constexpr int64_t Columns = 11;

const std::vector<std::string>& Cells()
{
    static const std::vector<std::string> cells = []
    {
        std::vector<std::string> result(Rows * Columns);
        for (int64_t r = 0; r < Rows; ++r)
            for (int64_t c = 0; c < Columns; ++c)
                result[r * Columns + c] = "v" + std::to_string(r * 7 + c * 13);
        return result;
    }();
    return cells;
}

void Cell(int64_t row, int64_t column, std::string& out)
{
    out += Cells()[row * Columns + column];
}

void BM_ReadCellsIntoBuffer(benchmark::State& state)
{
    // Builds the static table before the loop; otherwise the first iteration would pay for
    // 2,200,000 strings.
    Cells();
    std::string buffer;
    for (auto _ : state)
    {
        // Clearing keeps the capacity, so later iterations append without growing the buffer
        // again.
        buffer.clear();
        for (int64_t r = 0; r < Rows; ++r)
            for (int64_t c = 1; c < Columns; ++c)
                Cell(r, c, buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_ReadCellsIntoBuffer)->Unit(benchmark::kMillisecond);

void BM_CollectLines(benchmark::State& state)
{
    Cells();
    size_t bytes = 0;
    for (auto _ : state)
    {
        // A new object per iteration, so the growth of its text is part of the measured time.
        // Execute is not called here, so nothing is written.
        TExportDataToCSV thread("/dev/null");
        CollectCSVLines(thread, Rows, Columns, Cell);
        bytes = thread.Text().capacity();
        benchmark::DoNotOptimize(thread.Text().data());
    }
    state.counters["line_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CollectLines)->Unit(benchmark::kMillisecond);

std::string Text()
{
    TExportDataToCSV thread("");
    CollectCSVLines(thread, Rows, Columns, Cell);
    return std::move(thread.Text());
}

void BM_FwriteSameBytes(benchmark::State& state)
{
    const std::string bytes = Text();
    const std::string name = "/tmp/velmora-bench-csv-fwrite.csv";
    for (auto _ : state)
    {
        // Removing the old file is untimed, and each iteration then creates a new one instead of
        // truncating
        state.PauseTiming();
        ::unlink(name.c_str());
        state.ResumeTiming();
        FILE* file = std::fopen(name.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    ::unlink(name.c_str());
}
BENCHMARK(BM_FwriteSameBytes)->Unit(benchmark::kMillisecond);

void BM_WorkerWrite(benchmark::State& state)
{
    const std::string text = Text();
    const std::string name = "/tmp/velmora-bench-csv-worker.csv";
    for (auto _ : state)
    {
        state.PauseTiming();
        ::unlink(name.c_str());
        TExportDataToCSV thread(name);
        // The text is copied in while the clock is stopped; only the direct call of Execute, on
        // this thread, and the object's destruction are timed.
        thread.Text() = text;
        state.ResumeTiming();
        benchmark::DoNotOptimize(thread.Execute());
    }
    ::unlink(name.c_str());
}
BENCHMARK(BM_WorkerWrite)->Unit(benchmark::kMillisecond);
} // namespace
