// LIBS: VelmoraForms
// The client's main loop with its windows (offscreen when there is no display).
//  - Broadcast updates: 10,000 update messages applied to 10,000 stored trade allocations and
//    fed, with a trade-allocation and a command-history window shown (their repaints
//    included), against the same with no window ("updates_ratio").
//  - Event-loop stalls: the main window downloads 200,000 trade allocations from a loopback
//    server, then a trade-allocation window opens over them; a 5 ms probe timer records the
//    largest gap between its ticks during each phase ("download_gap_ms", "full_load_gap_ms").
//  - Idle pass: the update handlers of a 200,000-row trade window's actions against one
//    repaint of its screen ("idle_ratio").
//  - Trade windows after a login of 200,000 trade allocations: the first trade window opened
//    (until its rows are in and painted) against the second, opened after the first closed
//    ("first_over_second", goal at most 1.3); then four such windows shown and the process's CPU
//    time over 10 idle seconds ("idle_cpu_percent" of one core, goal under 1), against the same
//    client before any data window opened ("idle_cpu_percent_no_window").

#include "BenchLoopback.h"
#include "BroadcastTradeAllocation.h"
#include "BroadcastTradeAllocationUpdate.h"
#include "ClientWindowMessages.h"
#include "ExecutablePath.h"
#include "MMsgFormat.h"
#include "MdiHost.h"
#include "SBroadcastTradeAllocation.h"
#include "TMainForm.h"
#include "TTradeAllocationGridForm.h"
#include "TVLXCommandHistoryGridForm.h"
#include "TrdFirmId.h"
#include "VLXEventManager.h"
#include "VLXInterfaceViews.h"
#include "WindowLayer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// On the display when there is one; without a display and without a platform named in
// QT_QPA_PLATFORM, on the offscreen platform, so that the program runs as built anywhere.
QApplication& App()
{
    if (!IsSet("QT_QPA_PLATFORM") && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = []()
    {
        auto* application = new QApplication(argc, argv);
        WindowLayer::Install();
        return application;
    }();
    return *app;
}

std::string Nine(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%09u", value);
    return text;
}

template <class T> std::string Body(T& record)
{
    MMsgWriter writer;
    record.ObjectIterator(writer);
    return std::string(writer.GetBuffer(), writer.GetBufferLen());
}

BroadcastTradeAllocation Trade(uint32_t i)
{
    BroadcastTradeAllocation row(BaseKey(7, static_cast<int32_t>(i + 1)));
    row.TradeIdentifier = static_cast<int32_t>(i + 1);
    row.TradeSymbol = ("OESX " + std::to_string(3000 + i % 500) + " C").c_str();
    row.AllocationSymbol = row.TradeSymbol;
    row.TradeVolume = static_cast<int32_t>(1 + i % 100);
    row.AllocationVolume = row.TradeVolume;
    row.OriginalVolume = row.TradeVolume;
    row.AllocationType.Set(4);
    row.ClearingType.Set(2);
    row.FirmIdentification = TypeFirmIdentification("0042");
    row.SetOwnerData("ORD" + std::to_string(i), "memo");
    return row;
}

// A bench folder as the program's folder, for the ini and the user's files.
struct BenchFolder
{
    BenchFolder()
    {
        path = std::filesystem::temp_directory_path() / ("velmora-bench-mw-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        ::setenv("XDG_CONFIG_HOME", path.c_str(), 1);
        ExecutablePath::Override((path / "velmora").string());
    }
    ~BenchFolder()
    {
        ExecutablePath::Override("");
        std::filesystem::remove_all(path);
    }
    std::filesystem::path path;
};

void LogIn(VLXEventManager& session)
{
    const std::string reply = "XR" + Nine(0) + "000000000" + "0042    " + "00000" + "2";
    bool continueLoop = true;
    session.ProcessLoginResponse(reply.data(), reply.size(), continueLoop);
}

// ---- Broadcast updates ----------------------------------------------------------------------

constexpr uint32_t kUpdates = 10000;

void RunUpdates(benchmark::State& state, bool withWindows)
{
    App();
    BenchFolder folder;
    VLXEventManager session;
    LogIn(session);
    for (uint32_t i = 0; i < kUpdates; ++i)
    {
        const BroadcastTradeAllocation row = Trade(i);
        const std::string body = [&]()
        {
            BroadcastTradeAllocation copy = row;
            return Body(copy);
        }();
        MMsgFormat reader(const_cast<char*>(body.data()), static_cast<int32_t>(body.size()), false);
        session.ProcessCreateBTAMessage(reader);
    }
    std::vector<std::string> updates;
    for (uint32_t i = 0; i < kUpdates; ++i)
    {
        BroadcastTradeAllocationUpdate update(Trade(i));
        update.AllocationVolume = static_cast<int32_t>(1 + (i + 7) % 100);
        updates.push_back(Body(update));
    }
    ClearingTypeManager colours;
    BaseGridConfig config;
    TitleManager tradeTitles(GetDefaultTitles(ChildTradeAllocation), "TradeTitles");
    TitleManager historyTitles(GetDefaultTitles(ChildCommandHistory), "CommandHistoryTitles");
    std::unique_ptr<TMdiHost> host;
    if (withWindows)
    {
        host = std::make_unique<TMdiHost>();
        host->resize(1200, 900);
        host->show();
        host->AddChild(new TTradeAllocationGridForm(nullptr, NewInterfaceView(ChildTradeAllocation).release(),
                                                    session, &tradeTitles, colours, &config,
                                                    ChildTradeAllocation));
        host->AddChild(
            new TVLXCommandHistoryGridForm(nullptr, NewInterfaceView(ChildCommandHistory).release(), session,
                                           &historyTitles, colours, &config, ChildCommandHistory));
        for (int i = 0; i < 20; ++i)
            session.SetVLXCommandHistory(
                [i]()
                {
                    CommandHistory line;
                    line.SequenceNumber = i + 1;
                    return line;
                }());
    }
    session.UpdateClientData();
    QApplication::processEvents();
    for (auto _ : state)
    {
        const auto start = Clock::now();
        for (const std::string& body : updates)
        {
            MMsgFormat reader(const_cast<char*>(body.data()), static_cast<int32_t>(body.size()), false);
            session.ProcessUpdateBTAMessage(reader);
        }
        session.UpdateClientData();
        QApplication::processEvents(); // the repaints the feed asked for
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    if (host)
        for (TForm* child : std::vector<TForm*>(host->Children()))
        {
            session.RemoveClient(child->Handle());
            delete child;
        }
}

void BM_UpdatesStoreOnly(benchmark::State& state)
{
    RunUpdates(state, false);
}
void BM_UpdatesWithWindows(benchmark::State& state)
{
    RunUpdates(state, true);
}
BENCHMARK(BM_UpdatesStoreOnly)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_UpdatesWithWindows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// ---- Event-loop stalls --------------------------------------------------------------------

constexpr uint32_t kDownload = 200000;

std::string DownloadBytes()
{
    const bool saved = TrdFirmId::sMsgFormatOutputIn4DigitForm;
    TrdFirmId::sMsgFormatOutputIn4DigitForm = true;
    std::string bytes = '\x02' + ("XR" + Nine(kDownload) + "000000000" + "0042    " + "00000" + "2") + '\x03';
    bytes.reserve(kDownload * 700);
    for (uint32_t i = 0; i < kDownload; ++i)
    {
        BroadcastTradeAllocation row = Trade(i);
        bytes += '\x02' + ("AS" + Nine(i + 1) + "00011" + Body(row)) + '\x03';
    }
    TrdFirmId::sMsgFormatOutputIn4DigitForm = saved;
    return bytes;
}

void Serve(int listener, const std::string& bytes)
{
    const int peer = ::accept(listener, nullptr, nullptr);
    char buffer[512];
    bool requested = false;
    while (!requested)
    {
        const ssize_t count = ::recv(peer, buffer, sizeof buffer, 0);
        if (count <= 0)
            break;
        for (ssize_t i = 0; i < count; ++i)
            requested = requested || buffer[i] == '\x03';
    }
    SendAll(peer, bytes.data(), bytes.size(), 1 << 20);
    CloseAfterClient(peer);
}

// A loopback server that sends the day's bytes to the first client, named in the folder's ini;
// it is joined and closed when this goes.
class LoopbackDay
{
public:
    LoopbackDay(const BenchFolder& folder, const std::string& bytes)
    {
        int port = 0;
        mListener = ListenLoopback(port);
        std::ofstream(folder.path / "Velmora.ini")
            << "[VelmoraConfig]\nHostNameList=127.0.0.1\nPortList=" << port
            << "\nHistoricalHostNameList=127.0.0.1\nHistoricalPortList=" << port << "\n";
        mServer = std::thread(Serve, mListener, std::cref(bytes));
    }
    LoopbackDay(const LoopbackDay&) = delete;
    LoopbackDay& operator=(const LoopbackDay&) = delete;
    ~LoopbackDay()
    {
        mServer.join();
        ::close(mListener);
    }

private:
    int mListener = -1;
    std::thread mServer;
};

// The largest gap between the ticks of a 5 ms timer while the condition does not hold.
double LargestGapMs(const std::function<bool()>& done)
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
    while (!done())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    largest = std::max(largest, clock.elapsed() - last);
    return static_cast<double>(largest);
}

void BM_DownloadAndFullLoadStalls(benchmark::State& state)
{
    App();
    BenchFolder folder;
    const std::string bytes = DownloadBytes();
    double downloadGap = 0;
    double fullLoadGap = 0;
    for (auto _ : state)
    {
        LoopbackDay day(folder, bytes);
        {
            TMainForm form(nullptr);
            form.show();
            VLXEventManager& session = form.GetEventManager();
            session.Connect(true);
            LargestGapMs([&]() { return session.IsConnected(); });
            session.Login("bench", "secret", MDate(), true);
            downloadGap =
                LargestGapMs([&]() { return session.IsReady() && !form.ReloadUserSettingsPending(); });
            form.BroadcastTradeAllocationAction->Execute();
            TVLXGridForm* window = form.GridWindows().at(0);
            fullLoadGap =
                LargestGapMs([&]() { return window->BusinessObjectGrid->RowCount() > int(kDownload); });
            TCloseAction action = caHide;
            form.FormClose(action);
        }
    }
    state.counters["download_gap_ms"] = downloadGap;
    state.counters["full_load_gap_ms"] = fullLoadGap;
}
BENCHMARK(BM_DownloadAndFullLoadStalls)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- Trade windows after a login --------------------------------------------------------------

// CPU seconds of the whole process (all threads) so far.
double ProcessCpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop for the given time.
void RunLoopFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The process's CPU time, in percent of one core, while the event loop runs for the given time.
double IdleCpuPercent(int milliseconds)
{
    const double cpuBefore = ProcessCpuSeconds();
    const auto start = Clock::now();
    RunLoopFor(milliseconds);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    return 100.0 * (ProcessCpuSeconds() - cpuBefore) / wall;
}

// Seconds from the menu command until the new trade window holds every row and has painted.
double OpenTradeWindow(TMainForm& form, TVLXGridForm*& window)
{
    const std::size_t before = form.GridWindows().size();
    const auto start = Clock::now();
    form.BroadcastTradeAllocationAction->Execute();
    window = form.GridWindows().at(before);
    while (window->BusinessObjectGrid->RowCount() <= int(kDownload))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    window->BusinessObjectGrid->repaint();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_TradeWindowsAfterLogin(benchmark::State& state)
{
    App();
    BenchFolder folder;
    const std::string bytes = DownloadBytes();
    double first = 0;
    double second = 0;
    double idlePercent = 0;
    double idleNoWindowPercent = 0;
    for (auto _ : state)
    {
        LoopbackDay day(folder, bytes);
        {
            TMainForm form(nullptr);
            form.resize(1400, 1000);
            form.show();
            VLXEventManager& session = form.GetEventManager();
            session.Connect(true);
            LargestGapMs([&]() { return session.IsConnected(); });
            session.Login("bench", "secret", MDate(), true);
            LargestGapMs([&]() { return session.IsReady() && !form.ReloadUserSettingsPending(); });
            // The same client without data windows: what the session's ticks cost alone.
            RunLoopFor(1000);
            idleNoWindowPercent = IdleCpuPercent(10000);

            TVLXGridForm* window = nullptr;
            first = OpenTradeWindow(form, window);
            window->Close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            second = OpenTradeWindow(form, window);
            for (int i = 0; i < 3; ++i)
                OpenTradeWindow(form, window);
            RunLoopFor(1000); // settled
            idlePercent = IdleCpuPercent(10000);

            TCloseAction action = caHide;
            form.FormClose(action);
        }
    }
    state.counters["first_open_s"] = first;
    state.counters["second_open_s"] = second;
    state.counters["first_over_second"] = first / second;
    state.counters["idle_cpu_percent"] = idlePercent;
    state.counters["idle_cpu_percent_no_window"] = idleNoWindowPercent;
}
BENCHMARK(BM_TradeWindowsAfterLogin)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- Idle pass ----------------------------------------------------------------------------

void BM_IdlePassAgainstRepaint(benchmark::State& state)
{
    App();
    BenchFolder folder;
    VLXEventManager session;
    LogIn(session);
    for (uint32_t i = 0; i < kDownload; ++i)
    {
        BroadcastTradeAllocation row = Trade(i);
        const std::string body = Body(row);
        MMsgFormat reader(const_cast<char*>(body.data()), static_cast<int32_t>(body.size()), false);
        session.ProcessCreateBTAMessage(reader);
    }
    ClearingTypeManager colours;
    BaseGridConfig config;
    TitleManager titles(GetDefaultTitles(ChildTradeAllocation), "TradeTitles");
    auto window =
        std::make_unique<TTradeAllocationGridForm>(nullptr, NewInterfaceView(ChildTradeAllocation).release(),
                                                   session, &titles, colours, &config, ChildTradeAllocation);
    window->resize(1200, 900);
    window->show();
    session.UpdateClientData();
    QApplication::processEvents();
    window->ActionList->UpdateActions(); // the first pass scans the rows once
    double idle = 0;
    double paint = 0;
    for (auto _ : state)
    {
        auto start = Clock::now();
        window->ActionList->UpdateActions();
        idle += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        window->BusinessObjectGrid->repaint();
        paint += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["idle_us"] = 1e6 * idle / double(state.iterations());
    state.counters["repaint_us"] = 1e6 * paint / double(state.iterations());
    state.counters["idle_ratio"] = idle / paint;
    session.RemoveClient(window->Handle());
}
BENCHMARK(BM_IdlePassAgainstRepaint)->Unit(benchmark::kMillisecond)->Iterations(50);
} // namespace
