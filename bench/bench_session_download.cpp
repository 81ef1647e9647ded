// LIBS: VelmoraApp
// Initial download of 200,000 trade allocations over loopback: a server thread on 127.0.0.1
// answers the session's login with the target sequence number 200,000 and sends one "AS"
// message 11 per trade allocation. Measured: the time from the server's sending of the login
// reply to the session being ready (manual time), and the resident memory (RSS) and the heap
// (mallinfo2) the session grew by, per stored trade allocation. Run it on one core with
// "taskset -c N" to see the single-core figure (the server thread shares that core then).

#include "BenchLoopback.h"
#include "BroadcastTradeAllocation.h"
#include "ExecutablePath.h"
#include "MMsgFormat.h"
#include "SBroadcastTradeAllocation.h"
#include "TInterfaceView.h"
#include "TrdFirmId.h"
#include "VLXEventManager.h"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace
{
constexpr uint32_t sTrades = 200000;
using Clock = std::chrono::steady_clock;

std::string Nine(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%09u", value);
    return text;
}

// A trade allocation as a server broadcasts it, distinct per number.
std::string TradeBody(uint32_t i)
{
    BroadcastTradeAllocation row(BaseKey(7, static_cast<int32_t>(i + 1)));
    row.TradeIdentifier = static_cast<int32_t>(i / 2 + 1);
    row.TradeSymbol = ("OESX " + std::to_string(3000 + i % 500) + " C").c_str();
    row.AllocationSymbol = row.TradeSymbol;
    row.ClassSymbol = "OESX";
    row.UnderlyingSymbol = "SX5E";
    row.TradeVolume = static_cast<int32_t>(1 + i % 100);
    row.AllocationVolume = row.TradeVolume;
    row.OriginalVolume = row.TradeVolume;
    row.ClientAccountNumber = ("ACC" + std::to_string(i % 1000)).c_str();
    row.OrderNumber = std::to_string(100000 + i).c_str();
    row.UserId = "TRADER01";
    row.SetOwnerData("ORD" + std::to_string(i), "memo");
    row.FirmIdentification = TypeFirmIdentification("0042");
    row.OppositeFirmIdentification = TypeFirmIdentification("0100");
    MMsgWriter writer;
    row.ObjectIterator(writer);
    return std::string(writer.GetBuffer(), writer.GetBufferLen());
}

std::string Frame(const std::string& payload)
{
    return '\x02' + payload + '\x03';
}

// Every frame the server sends after the login request: the reply, then the download.
std::string DownloadBytes()
{
    const bool saved = TrdFirmId::sMsgFormatOutputIn4DigitForm;
    TrdFirmId::sMsgFormatOutputIn4DigitForm = true;
    std::string bytes = Frame("XR" + Nine(sTrades) + "000000000" + "0042    " + "00000" + "2");
    bytes.reserve(sTrades * 700);
    for (uint32_t i = 0; i < sTrades; ++i)
        bytes += Frame("AS" + Nine(i + 1) + "00011" + TradeBody(i));
    TrdFirmId::sMsgFormatOutputIn4DigitForm = saved;
    return bytes;
}

// Waits for the login request (its closing 0x03), notes the time and sends everything.
void Serve(int listener, const std::string& bytes, std::atomic<int64_t>& replySent)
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
    replySent = Clock::now().time_since_epoch().count();
    SendAll(peer, bytes.data(), bytes.size(), 1 << 20);
    CloseAfterClient(peer);
}

// Counts the rows a full load hands over.
class CountingView : public TInterfaceViewBase<SBroadcastTradeAllocation>
{
public:
    std::size_t mRows = 0;
    void AddData(const SBroadcastTradeAllocation&) override { ++mRows; }
    void ClearAllData() override {}
    bool RemoveSelection() override { return false; }
};

long ResidentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * ::sysconf(_SC_PAGESIZE);
}

void BM_SessionInitialDownload(benchmark::State& state)
{
    const std::string bytes = DownloadBytes();
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("velmora-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    ::setenv("XDG_CONFIG_HOME", directory.c_str(), 1);
    ExecutablePath::Override((directory / "velmora").string());

    double heapPerRow = 0, residentPerRow = 0;
    for (auto _ : state)
    {
        int port = 0;
        const int listener = ListenLoopback(port);
        std::ofstream(directory / "Velmora.ini")
            << "[VelmoraConfig]\nHostNameList=127.0.0.1\nPortList=" << port
            << "\nHistoricalHostNameList=127.0.0.1\nHistoricalPortList=" << port << "\n";
        std::atomic<int64_t> replySent{0};
        std::thread server(Serve, listener, std::cref(bytes), std::ref(replySent));
        {
            VLXEventManager session;
            session.Connect(true);
            while (!session.IsConnected())
                session.Process();
            ::malloc_trim(0);
            const std::size_t heapBefore = mallinfo2().uordblks;
            const long residentBefore = ResidentBytes();
            MDate today;
            session.Login("bench", "secret", today, true);
            while (!session.IsReady())
                session.Process();
            const int64_t ready = Clock::now().time_since_epoch().count();
            state.SetIterationTime(
                std::chrono::duration<double>(Clock::duration(ready - replySent.load())).count());
            heapPerRow = double(mallinfo2().uordblks - heapBefore) / sTrades;
            residentPerRow = double(ResidentBytes() - residentBefore) / sTrades;
            if (!session.GetTradesToUpdate().empty())
                state.SkipWithError("rows were queued during the download");
            CountingView view;
            const HWND window = 1000000; // no window behind it: the feed's message goes nowhere
            session.RegisterClient(window);
            session.RegisterClientData(window, &view, ChildTradeAllocation);
            session.UpdateClientData();
            if (view.mRows != sTrades)
                state.SkipWithError("not every trade allocation was stored");
            session.Logout();
        }
        server.join();
        ::close(listener);
    }
    // The rows live in the store's arena, outside the heap: the resident memory is the figure.
    state.counters["heap_bytes_per_row"] = heapPerRow;
    state.counters["rss_bytes_per_row"] = residentPerRow;
    state.counters["row_size"] = sizeof(SBroadcastTradeAllocation);
    state.counters["body_bytes"] = double(bytes.size()) / sTrades;
    ExecutablePath::Override("");
    std::filesystem::remove_all(directory);
}
BENCHMARK(BM_SessionInitialDownload)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
} // namespace
