// A trade-allocation window of 355,000 rows closed, and the user logged out, while a CSV export and
// an export to the clipboard of that window run: both exports finish with every row as at their
// request, neither the close nor the logout stalls the windows, and the memory comes back.

#include "MainFormTestSupport.h"

#include "DemoDay.h"
#include "Printers.h"
#include "SBroadcastTradeAllocation.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' allocator keeps its own count (malloc's statistics stay empty).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' builds read every row several times more slowly: fewer rows do there.
constexpr uint32_t kExportTrades = 100000;
constexpr bool kSanitized = true;
#else
constexpr uint32_t kExportTrades = 355000;
constexpr bool kSanitized = false;
#endif

// The bytes the heap hands out now (a copy of the rows would be made there).
std::size_t ExportHeapInUse()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// The process's resident bytes now, and the most since the last ResetPeakResident. The sanitizers'
// allocators keep what is freed for a while (a quarantine): there the memory is the heap's count.
std::size_t Resident(const char* key = "VmRSS:")
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0)
            return static_cast<std::size_t>(std::stoull(line.substr(std::string(key).size()))) * 1024;
    return 0;
}
void ResetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}
double MB(std::size_t bytes)
{
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

class ExportsAtClose : public MainFormFixture
{
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        {
            const DemoDay day(kExportTrades);
            server.Accept().Expect("RS").Send(day.LoginAccepted("2")).SendAll(day.Payloads());
        }
        server.Start();
        csv = programDir / "csv";
        std::filesystem::create_directory(csv);
        Open("ExportToCSVDir=" + csv + "\n");
        ASSERT_TRUE(LogInThroughDialog());
        ASSERT_TRUE(form->BroadcastTradeAllocationAction->Execute());
        trades = form->GridWindows().at(0);
        ASSERT_TRUE(
            WaitUntil([this] { return DataRows(trades) == static_cast<int>(kExportTrades); }, 600000));
    }
    void TearDown() override
    {
        server.Finish();
        MainFormFixture::TearDown();
    }

    // The time the plain loop takes over the cells of the first rows: in a slow build (a sanitizer)
    // the bounds on a stall grow with it.
    std::chrono::steady_clock::duration PlainLoop(int rows)
    {
        InterfaceView& view = *trades->GetDataSource();
        const int columns = trades->BusinessObjectGrid->ColCount();
        std::string buffer;
        const auto start = std::chrono::steady_clock::now();
        for (int row = 1; row <= rows; ++row)
            for (int column = 1; column < columns; ++column)
            {
                uint64_t length = 0;
                const char* text =
                    view.get_Value(static_cast<uint64_t>(column), static_cast<uint64_t>(row), length);
                buffer.append(text, length);
                buffer += ';';
            }
        return std::chrono::steady_clock::now() - start;
    }

    // The one CSV file written, once it is whole; empty when none came.
    std::string CSVFile()
    {
        std::string file;
        WaitUntil(
            [&]
            {
                for (const auto& entry : std::filesystem::directory_iterator(csv))
                    if (entry.path().extension() == ".csv")
                        file = entry.path().string();
                return !file.empty();
            },
            600000);
        return file;
    }
    static std::size_t Lines(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::size_t lines = 0;
        for (std::string line; std::getline(in, line);)
            ++lines;
        return lines;
    }

    // The stall, memory and outcome of a CSV export and an export to the clipboard of the trade
    // window, with end() (a close, a logout) called from the event loop once both are under way;
    // end() gives back at least givenBack bytes of the process's memory once both are done.
    void ExportAndEnd(const std::function<void()>& end, const char* what, std::size_t givenBack = 0)
    {
        // The bound on a stall: 0.3 s, or more in a build that reads the cells more slowly.
        const auto plain = PlainLoop(20000);
        const auto bound =
            std::max<std::chrono::steady_clock::duration>(std::chrono::milliseconds(300), plain * 3);
        ClipboardSetText("before");
        QTest::qWait(50);
        malloc_trim(0);
        const auto memory = [] { return kSanitized ? ExportHeapInUse() : Resident(); };
        const std::size_t residentBefore = memory();
        ResetPeakResident();

        // The longest the event loop waits while the exports are asked for, and from the end until
        // both exports are done. The requests and the end run from the event loop.
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        qint64 endAt = -1;
        qint64 longestBefore = 0;
        qint64 longestAfter = 0;
        const auto tick = [&]
        {
            const qint64 now = clock.elapsed();
            qint64& longest = endAt >= 0 ? longestAfter : longestBefore;
            longest = std::max(longest, now - last);
            last = now;
        };
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, tick);
        ticker.start(10);
        const uint64_t changes = ClipboardChanges();
        std::size_t heapAtEnd = 0;
        std::size_t heapAfterEnd = 0;
        std::chrono::steady_clock::duration endTook{};
        // The heap as the window goes, its data source with it. What runs from the event loop ends
        // with the ticker.
        QObject::connect(trades, &QObject::destroyed, &ticker, [&] { heapAfterEnd = ExportHeapInUse(); });
        QTimer::singleShot(0, &ticker,
                           [&]
                           {
                               trades->ExportToCSVAction->Execute();
                               trades->ExportAction->Execute();
                           });
        QTimer::singleShot(100, &ticker,
                           [&]
                           {
                               tick();
                               endAt = clock.elapsed();
                               heapAtEnd = ExportHeapInUse();
                               const auto start = std::chrono::steady_clock::now();
                               end();
                               endTook = std::chrono::steady_clock::now() - start;
                           });
        EXPECT_TRUE(WaitUntil([&] { return form->GridWindows().empty(); }, 60000)) << what;
        const std::string file = CSVFile();
        EXPECT_TRUE(WaitUntil([&] { return ClipboardChanges() != changes; }, 120000)) << what;
        QTest::qWait(50);
        tick();
        ticker.stop();
        TExportDataToCSV::WaitForAll();
        EXPECT_EQ(Lines(file), kExportTrades + 1) << what;
        std::filesystem::remove(file);
        const std::size_t peak = Resident("VmHWM:");
        {
            const std::string text = ClipboardText();
            EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), kExportTrades)
                << what;
        }
        // The clipboard's text goes with the clipboard.
        ClipboardSetText("after");
        QTest::qWait(50);
        const std::size_t residentAfter = memory();
        std::printf(
            "%s: requests %lld ms, end call %.0f ms, longest wait from the end %lld ms (bound %.0f ms), "
            "heap at the end +%.0f MB, resident before %.0f MB, peak %.0f MB, after %.0f MB\n",
            what, static_cast<long long>(longestBefore),
            std::chrono::duration<double, std::milli>(endTook).count(), static_cast<long long>(longestAfter),
            std::chrono::duration<double, std::milli>(bound).count(),
            MB(heapAfterEnd > heapAtEnd ? heapAfterEnd - heapAtEnd : 0), MB(residentBefore), MB(peak),
            MB(residentAfter));
        EXPECT_LT(std::chrono::milliseconds(longestAfter), bound) << what;
        // No copy of the rows at the end: the heap grows by less than a slice of the exports' texts.
        EXPECT_LT(heapAfterEnd, heapAtEnd + (std::size_t(64) << 20)) << what;
        // The memory comes back: the rows and texts of the exports are gone, and what the end lets go
        // of with them.
        EXPECT_LT(residentAfter + (kSanitized ? 0 : givenBack), residentBefore + (std::size_t(96) << 20))
            << what;
    }

    std::string csv;
    TVLXGridForm* trades = nullptr;
};
} // namespace

TEST_F(ExportsAtClose, AWindowClosedDuringItsExports)
{
    ExportAndEnd([this] { trades->Close(); }, "window closed");
}

TEST_F(ExportsAtClose, ALogoutDuringTheExports)
{
    // The session's rows go with the logout: half their size at least.
    ExportAndEnd([this] { form->LogoutAction->Execute(); }, "logout",
                 kExportTrades * sizeof(SBroadcastTradeAllocation) / 2);
}
