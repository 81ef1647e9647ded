// LIBS: MScreenXForms
// Exporting a 200,000-row data window to CSV (offscreen): the GUI thread's part (the lines made
// from the rows, cells read through their references, here all at once instead of in slices between
// events) against reading the same cells through the data source into one buffer; the bytes of the
// lines, held until the worker has written them, as the counter line_bytes.

#include "GridBenchRow.h"
#include "OffscreenApp.h"
#include "TBaseGridForm.h"
#include "TInterfaceView.h"
#include "ViewCellsIntoBuffer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
using ExportRow = GridBenchRow;

struct ExportFixture
{
    std::string dir;
    std::unique_ptr<TitleManager> titles;
    std::unique_ptr<TBaseGridForm> window;

    ExportFixture()
    {
        OffscreenApp("bench_window_csv_export");
        char pattern[] = "/tmp/velmora-bench-csv-XXXXXX";
        dir = ::mkdtemp(pattern);
        auto* view = new TInterfaceView<ExportRow>("ExportRow");
        titles = std::make_unique<TitleManager>(view->GetTitleFormat().get_Titles(), "ExportTitles");
        BaseGridConfig config;
        config.WindowTitle = "ExportRow Data Window: 1";
        config.CSVExportDir = dir;
        window = std::make_unique<TBaseGridForm>(nullptr, view, titles.get(), &config);
        for (const ExportRow& row : GridBenchStore())
            view->AddData(row);
        SendMessage(window->Handle(), WM_APP + 1, 0, 0);
    }
    ~ExportFixture()
    {
        window.reset();
        std::filesystem::remove_all(dir);
    }
    // Waits for the writer and removes its files; the bytes written.
    uint64_t Finish() const
    {
        TExportDataToCSV::WaitForAll();
        uint64_t bytes = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
        {
            bytes += entry.file_size();
            std::filesystem::remove(entry.path());
        }
        return bytes;
    }
};

void BM_WindowExportCollect(benchmark::State& state)
{
    ExportFixture fixture;
    uint64_t bytes = 0;
    for (auto _ : state)
    {
        fixture.window->ExportDataToCSV();
        TBaseGridForm::FinishCSVExports();
        state.PauseTiming();
        bytes = fixture.Finish();
        state.ResumeTiming();
    }
    state.counters["line_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WindowExportCollect)->Unit(benchmark::kMillisecond);

// The same cells read through the data source into one buffer.
void BM_DataSourceCellsIntoBuffer(benchmark::State& state)
{
    ExportFixture fixture;
    InterfaceView& view = *fixture.window->GetDataSource();
    const uint64_t rows = view.get_NbRow();
    const uint64_t columns = static_cast<uint64_t>(fixture.window->BusinessObjectGrid->ColCount());
    std::string buffer;
    for (auto _ : state)
    {
        ViewCellsIntoBuffer(view, 1, rows, columns, buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["buffer_bytes"] = static_cast<double>(buffer.size());
}
BENCHMARK(BM_DataSourceCellsIntoBuffer)->Unit(benchmark::kMillisecond);
} // namespace
