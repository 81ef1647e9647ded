// LIBS: MScreenXForms
// Painting a data window over 200,000 rows (offscreen): one screen repainted against a bare
// QPainter drawing the same cell texts into an image of the same size; opening a window over
// the rows and painting its first screen against copying the row pointers plus that bare
// paint; and the window's memory per row beyond the rows, read from an allocation counter.

#include "BenchAllocationCounter.h"
#include "GridBenchRow.h"
#include "OffscreenApp.h"
#include "TBaseGridForm.h"
#include "TInterfaceView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
using PaintRow = GridBenchRow;

constexpr size_t kRows = kGridBenchRows;
constexpr int kWidth = 1000;
constexpr int kHeight = 700;

// A data window over the whole store, as after its full load and first WM_APP+1.
std::unique_ptr<TBaseGridForm> OpenWindow(size_t rows)
{
    auto* view = new TInterfaceView<PaintRow>("PaintRow");
    BaseGridConfig config;
    config.WindowTitle = "PaintRow Data Window: 1";
    auto window = std::make_unique<TBaseGridForm>(nullptr, view, nullptr, &config);
    window->resize(kWidth, kHeight);
    window->show();
    for (size_t i = 0; i < rows; ++i)
        view->AddData(GridBenchStore()[i]);
    SendMessage(window->Handle(), WM_APP + 1, 0, 0);
    return window;
}

// The texts of the cells the window shows on its first screen, and their rectangles.
struct Screen
{
    std::vector<QRect> rects;
    std::vector<QString> texts;
};
Screen VisibleCells(TBaseGridForm& window)
{
    Screen screen;
    TDrawGrid& grid = *window.BusinessObjectGrid;
    for (int row = 0; row < grid.RowCount(); ++row)
        for (int col = 0; col < grid.ColCount(); ++col)
        {
            const QRect rect = grid.CellRect(col, row);
            if (rect.isEmpty())
                continue;
            screen.rects.push_back(rect);
            screen.texts.push_back(QString::fromLatin1(window.GetCelValue(col, row).c_str()));
            if (row > grid.TopRow() + grid.VisibleRowCount() + 1)
                return screen;
        }
    return screen;
}

void BarePaint(const Screen& screen, QImage& image)
{
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::white);
    for (size_t i = 0; i < screen.rects.size(); ++i)
    {
        painter.fillRect(screen.rects[i], Qt::white);
        painter.drawText(screen.rects[i].adjusted(3, 3, 0, 0), Qt::AlignLeft | Qt::AlignTop, screen.texts[i]);
    }
}

void BM_WindowRepaintOneScreen(benchmark::State& state)
{
    OffscreenApp("bench_grid_paint");
    auto window = OpenWindow(kRows);
    QImage image(window->BusinessObjectGrid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
    {
        window->BusinessObjectGrid->viewport()->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_WindowRepaintOneScreen)->Unit(benchmark::kMillisecond);

void BM_BarePainterOneScreen(benchmark::State& state)
{
    OffscreenApp("bench_grid_paint");
    auto window = OpenWindow(kRows);
    const Screen screen = VisibleCells(*window);
    QImage image(window->BusinessObjectGrid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
    {
        BarePaint(screen, image);
        benchmark::DoNotOptimize(image.bits());
    }
    state.counters["cells"] = static_cast<double>(screen.rects.size());
}
BENCHMARK(BM_BarePainterOneScreen)->Unit(benchmark::kMillisecond);

void BM_WindowOpenAndFirstPaint(benchmark::State& state)
{
    OffscreenApp("bench_grid_paint");
    GridBenchStore();
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
    {
        auto window = OpenWindow(kRows);
        window->BusinessObjectGrid->viewport()->render(&image);
        benchmark::DoNotOptimize(image.bits());
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowOpenAndFirstPaint)->Unit(benchmark::kMillisecond);

// The part of opening that does not depend on the rows: a window without rows, painted.
void BM_WindowOpenEmptyAndFirstPaint(benchmark::State& state)
{
    OffscreenApp("bench_grid_paint");
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
    {
        auto window = OpenWindow(0);
        window->BusinessObjectGrid->viewport()->render(&image);
        benchmark::DoNotOptimize(image.bits());
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowOpenEmptyAndFirstPaint)->Unit(benchmark::kMillisecond);

void BM_CopyPointersAndBarePaint(benchmark::State& state)
{
    OffscreenApp("bench_grid_paint");
    auto window = OpenWindow(kRows);
    const Screen screen = VisibleCells(*window);
    QImage image(window->BusinessObjectGrid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
    {
        std::vector<const PaintRow*> pointers(kRows);
        for (size_t i = 0; i < kRows; ++i)
            pointers[i] = &GridBenchStore()[i];
        benchmark::DoNotOptimize(pointers.data());
        BarePaint(screen, image);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_CopyPointersAndBarePaint)->Unit(benchmark::kMillisecond);

// Bytes per row a window over the store holds beyond a window without rows.
void BM_WindowMemoryPerRow(benchmark::State& state)
{
    OffscreenApp("bench_grid_paint");
    GridBenchStore();
    double perRow = 0;
    for (auto _ : state)
    {
        const int64_t start = gLiveBytes.load();
        auto empty = OpenWindow(0);
        const int64_t emptyBytes = gLiveBytes.load() - start;
        empty.reset();
        const int64_t before = gLiveBytes.load();
        auto full = OpenWindow(kRows);
        const int64_t fullBytes = gLiveBytes.load() - before;
        perRow = static_cast<double>(fullBytes - emptyBytes) / kRows;
    }
    state.counters["bytes_per_row"] = perRow;
}
BENCHMARK(BM_WindowMemoryPerRow)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
