// LIBS: MScreenXForms
// Long lists and long texts of a data window (offscreen), each against building the same list or
// text in a plain loop in the same run:
//  - the Filter dialog's value list of a column with 200,000 different values, shown through its
//    model with one value ticked, against copying the values into a vector ("list_ratio");
//  - Export to Clipboard of a 200,000-row window, built between the window's events, against
//    the same cells joined in one loop ("export_ratio"); the longest the event loop waited
//    while the export ran ("max_gap_ms").

#include "GridBenchRow.h"
#include "ListView.h"
#include "OffscreenApp.h"
#include "Printers.h"
#include "TBaseGridForm.h"
#include "TInterfaceView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_FilterValueList(benchmark::State& state)
{
    OffscreenApp("bench_long_lists");
    std::vector<std::string> values;
    for (int i = 0; i < 200000; ++i)
        values.push_back("ACCOUNT" + std::to_string(1000000 + i));
    const std::unordered_set<std::string> ticked{values[123456]};
    TListView list(nullptr, "ValueCheckListBox", true);
    list.resize(281, 153);
    list.show();
    double shown = 0;
    double plain = 0;
    for (auto _ : state)
    {
        auto start = Clock::now();
        list.SetItems(values);
        list.CheckItems(ticked);
        list.repaint();
        shown += Seconds(start);
        start = Clock::now();
        std::vector<std::string> copy;
        for (const std::string& value : values)
            copy.push_back(value);
        benchmark::DoNotOptimize(copy.data());
        plain += Seconds(start);
    }
    state.counters["list_ms"] = 1e3 * shown / double(state.iterations());
    state.counters["plain_ms"] = 1e3 * plain / double(state.iterations());
    state.counters["list_ratio"] = shown / plain;
}
BENCHMARK(BM_FilterValueList)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ClipboardExport(benchmark::State& state)
{
    OffscreenApp("bench_long_lists");
    auto* view = new TInterfaceView<GridBenchRow>("GridBenchRow");
    TitleManager titles(view->GetTitleFormat().get_Titles(), "ExportTitles");
    BaseGridConfig config;
    config.WindowTitle = "GridBenchRow Data Window: 1";
    auto window = std::make_unique<TBaseGridForm>(nullptr, view, &titles, &config);
    for (const GridBenchRow& row : GridBenchStore())
        view->AddData(row);
    SendMessage(window->Handle(), WM_APP + 1, 0, 0);
    const int rows = window->BusinessObjectGrid->RowCount();
    const int cols = window->BusinessObjectGrid->ColCount();
    double exported = 0;
    double plain = 0;
    double maxGap = 0;
    for (auto _ : state)
    {
        auto start = Clock::now();
        Clock::time_point last = start;
        window->ExportAction->Execute();
        while (window->IsExportingToClipboard())
        {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            const Clock::time_point now = Clock::now();
            maxGap = std::max(maxGap, std::chrono::duration<double>(now - last).count());
            last = now;
        }
        maxGap = std::max(maxGap, Seconds(last));
        exported += Seconds(start);
        start = Clock::now();
        std::string text;
        for (int row = 0; row < rows; ++row)
        {
            if (row > 0)
                text += '\n';
            for (int col = 1; col < cols; ++col)
            {
                if (col > 1)
                    text += '\t';
                text += window->GetCelValue(col, row);
            }
        }
        ClipboardSetText(text);
        plain += Seconds(start);
    }
    state.counters["export_ms"] = 1e3 * exported / double(state.iterations());
    state.counters["plain_ms"] = 1e3 * plain / double(state.iterations());
    state.counters["export_ratio"] = exported / plain;
    state.counters["max_gap_ms"] = 1e3 * maxGap;
}
BENCHMARK(BM_ClipboardExport)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
