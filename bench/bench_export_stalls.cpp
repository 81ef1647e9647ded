// LIBS: VelmoraApp MScreenXForms
// The exports of a 200,000-row trade-allocation window, each against the plain loop over the same
// cells in the same run: the longest the window's event loop waited while the export ran, for
// Export to CSV File (Ctrl+B, "csv_gap_ms"), a scheduled CSV export (WM_APP+44, "scheduled_gap_ms"),
// Export to Clipboard ("clipboard_gap_ms") and, on an X display with xclip installed, another
// program pasting that text ("handover_gap_ms", with "handover_bytes"); each divided by the time of
// reading every cell through the data source into one buffer ("plain_ms"; the ratios "*_ratio").
// "copy_ms" is what each export takes of the displayed rows when asked for (their references), and
// "record_copy_ms" a copy of every displayed record for comparison (what the print takes).
// Offscreen unless QT_QPA_PLATFORM or DISPLAY says otherwise; with DISPLAY=:n QT_QPA_PLATFORM=xcb
// the hand-over is measured.
// BM_CloseDuringExports closes the window while a CSV export and an export to the clipboard of its
// rows run: "close_gap_ms" is the longest wait of the event loop from the close until both are done,
// for a data source over rows whose owner keeps them (the session's windows: the exports read on
// from them), "close_copy_gap_ms" the same for a data source that must copy every row still to be
// read when it ends; each also as a ratio to "plain_ms".

#include "OffscreenApp.h"
#include "Printers.h"
#include "SBroadcastTradeAllocation.h"
#include "TBaseGridForm.h"
#include "TInterfaceView.h"
#include "TradeAllocationRows.h"
#include "ViewCellsIntoBuffer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace
{
using Clock = std::chrono::steady_clock;
constexpr int32_t kRows = 200000;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The largest gap between the ticks of a 5 ms timer from the start of work until done holds;
// the work starts from the event loop, so that a stall inside it counts.
double LargestGapMs(const std::function<void()>& work, const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.elapsed();
    qint64 largest = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout,
                     [&]()
                     {
                         const qint64 now = clock.elapsed();
                         largest = std::max(largest, now - last);
                         last = now;
                     });
    probe.start(5);
    bool started = false;
    QTimer::singleShot(0, [&] { work(), started = true; });
    while (!started || !done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    largest = std::max(largest, clock.elapsed() - last);
    return static_cast<double>(largest);
}

struct TradeWindow
{
    std::string dir;
    std::deque<SBroadcastTradeAllocation> store;
    std::unique_ptr<TitleManager> titles;
    std::unique_ptr<TBaseGridForm> window;

    TradeWindow()
    {
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        if ((platform == nullptr || *platform == '\0') && std::getenv("DISPLAY") != nullptr)
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        OffscreenApp("bench_export_stalls");
        char pattern[] = "/tmp/velmora-bench-export-XXXXXX";
        dir = ::mkdtemp(pattern);
        for (int32_t i = 0; i < kRows; ++i)
            store.emplace_back(MakeRow(i));
        Open(false);
    }
    // A new window over the rows, whose data source copies them when it ends unless their owner is
    // said to keep them.
    void Open(bool ownerKeepsRows)
    {
        window.reset();
        auto* view = new TInterfaceView<SBroadcastTradeAllocation>("SBroadcastTradeAllocation");
        view->SetRecordsOwnerAnnounces(ownerKeepsRows);
        if (!titles)
            titles = std::make_unique<TitleManager>(view->GetTitleFormat().get_Titles(), "TradeTitles");
        BaseGridConfig config;
        config.WindowTitle = "Trade Allocation Data Window: 1";
        config.CSVExportDir = dir;
        window = std::make_unique<TBaseGridForm>(nullptr, view, titles.get(), &config);
        for (const SBroadcastTradeAllocation& row : store)
            view->AddData(row);
        SendMessage(window->Handle(), WM_APP + 1, 0, 0);
        window->show();
    }
    ~TradeWindow()
    {
        window.reset();
        std::filesystem::remove_all(dir);
    }
    // Whether an export file is written; removes it.
    bool Written() const
    {
        bool found = false;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().extension() == ".csv")
            {
                found = true;
                std::filesystem::remove(entry.path());
            }
        return found;
    }
};

void BM_ExportStalls(benchmark::State& state)
{
    TradeWindow trades;
    TBaseGridForm& window = *trades.window;
    InterfaceView& view = *window.GetDataSource();
    const uint64_t rows = view.get_NbRow();
    const uint64_t columns = static_cast<uint64_t>(window.BusinessObjectGrid->ColCount());
    const bool handover =
        QGuiApplication::platformName() == "xcb" && !QStandardPaths::findExecutable("xclip").isEmpty();
    double plain = 0, copy = 0, recordCopy = 0, csv = 0, scheduled = 0, clipboard = 0, pasted = 0;
    qint64 pastedBytes = 0;
    std::string buffer;
    for (auto _ : state)
    {
        auto start = Clock::now();
        ViewCellsIntoBuffer(view, 0, rows, columns, buffer);
        benchmark::DoNotOptimize(buffer.data());
        plain += Seconds(start);

        start = Clock::now();
        benchmark::DoNotOptimize(view.TakeRowReferences().get());
        copy += Seconds(start);
        start = Clock::now();
        benchmark::DoNotOptimize(view.TakeSnapshot().get());
        recordCopy += Seconds(start);

        csv = std::max(csv, LargestGapMs([&] { window.ExportToCSVAction->Execute(); },
                                         [&] { return trades.Written(); }));
        window.GetCSVExportSchedule() = {"000001"};
        window.GetCSVExportManager().Init(&window.GetCSVExportSchedule(), {LocalStamp::Now().Date, "000000"});
        scheduled = std::max(scheduled, LargestGapMs([&] { SendMessage(window.Handle(), WM_APP + 44, 0, 0); },
                                                     [&] { return trades.Written(); }));
        clipboard = std::max(clipboard, LargestGapMs([&] { window.ExportAction->Execute(); },
                                                     [&] { return !window.IsExportingToClipboard(); }));
        if (handover)
        {
            const std::string file = trades.dir + "/pasted.txt";
            QProcess paste;
            paste.setStandardOutputFile(QString::fromStdString(file));
            pasted = std::max(pasted, LargestGapMs(
                                          [&] {
                                              paste.start("xclip", {"-o", "-selection", "clipboard"});
                                          },
                                          [&] { return paste.state() == QProcess::NotRunning; }));
            pastedBytes = static_cast<qint64>(std::filesystem::file_size(file));
            std::filesystem::remove(file);
        }
    }
    const double n = static_cast<double>(state.iterations());
    const double plainMs = 1e3 * plain / n;
    state.counters["plain_ms"] = plainMs;
    state.counters["copy_ms"] = 1e3 * copy / n;
    state.counters["record_copy_ms"] = 1e3 * recordCopy / n;
    state.counters["csv_gap_ms"] = csv;
    state.counters["csv_ratio"] = csv / plainMs;
    state.counters["scheduled_gap_ms"] = scheduled;
    state.counters["scheduled_ratio"] = scheduled / plainMs;
    state.counters["clipboard_gap_ms"] = clipboard;
    state.counters["clipboard_ratio"] = clipboard / plainMs;
    if (handover)
    {
        state.counters["handover_gap_ms"] = pasted;
        state.counters["handover_ratio"] = pasted / plainMs;
        state.counters["handover_bytes"] = static_cast<double>(pastedBytes);
    }
}
BENCHMARK(BM_ExportStalls)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_CloseDuringExports(benchmark::State& state)
{
    TradeWindow trades;
    double plain = 0, kept = 0, copied = 0;
    std::string buffer;
    for (auto _ : state)
    {
        InterfaceView& view = *trades.window->GetDataSource();
        const uint64_t rows = view.get_NbRow();
        const uint64_t columns = static_cast<uint64_t>(trades.window->BusinessObjectGrid->ColCount());
        const auto start = Clock::now();
        ViewCellsIntoBuffer(view, 0, rows, columns, buffer);
        benchmark::DoNotOptimize(buffer.data());
        plain += Seconds(start);

        for (const bool ownerKeepsRows : {true, false})
        {
            trades.Open(ownerKeepsRows);
            const uint64_t changes = ClipboardChanges();
            trades.window->ExportToCSVAction->Execute();
            trades.window->ExportAction->Execute();
            bool written = false;
            const double gap = LargestGapMs([&] { trades.window.reset(); },
                                            [&]
                                            {
                                                written = written || trades.Written();
                                                return written && ClipboardChanges() != changes;
                                            });
            (ownerKeepsRows ? kept : copied) = std::max(ownerKeepsRows ? kept : copied, gap);
        }
        trades.Open(false);
    }
    const double plainMs = 1e3 * plain / static_cast<double>(state.iterations());
    state.counters["plain_ms"] = plainMs;
    state.counters["close_gap_ms"] = kept;
    state.counters["close_ratio"] = kept / plainMs;
    state.counters["close_copy_gap_ms"] = copied;
    state.counters["close_copy_ratio"] = copied / plainMs;
}
BENCHMARK(BM_CloseDuringExports)->Unit(benchmark::kMillisecond)->Iterations(2);
} // namespace
