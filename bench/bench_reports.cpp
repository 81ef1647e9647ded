// LIBS: VelmoraApp
// Clearing report of 200,000 trade allocations from the session's store, a fifth of them
// Allocation rows whose give-up was received, in both layouts, against the baseline of
// fwrite of the same bytes to the same directory, synced as a report is before it takes its
// name. Measured: the time per report and, as the
// counter extra_rss_kb, how far the resident memory's high-water mark rose during one report
// over the store already held (the report works on the store, never on a copy of it), and as
// kept_kb the memory the writer keeps between reports. The report takes up to four threads, as
// many as the cores the process may run on: run it under taskset to see it on fewer.

#include "ClientStore.h"
#include "ExecutablePath.h"
#include "IniLookup.h"
#include "LoggerBase.h"
#include "ReportSettings.h"
#include "Reports2B.h"
#include "VelmoraIniNames.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{
constexpr int32_t sRows = 200000;

long StatusKb(const char* field)
{
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    return 0;
}

// The store, the settings and the ini of one user, built once.
struct Fixture
{
    std::string dir;
    std::unique_ptr<IniLookup> ini;
    ReportSettings settings;
    LoggerBase logger;
    ClientStore store;
    TypeFirmIdentification firm;

    Fixture()
    {
        char pattern[] = "/tmp/velmora-bench-reports-XXXXXX";
        dir = ::mkdtemp(pattern);
        ExecutablePath::Override(dir + "/velmora");
        std::ofstream(dir + "/Velmora.ini") << "[ReportConfig_U1]\nReportPath=" << dir << "\n";
        ini = std::make_unique<IniLookup>(kApplicationNames, kUserNames, true);
        settings.InitUserReportSettings(*ini, "ReportConfig_U1", logger, 0);
        firm.Assign("ABC123", uint64_t{6});
        for (int32_t i = 1; i <= sRows; ++i)
        {
            SBroadcastTradeAllocation row;
            row.BaseKey = BaseKey(7, i);
            const bool giveUp = i % 10 == 1;   // a tenth are Give-Up rows...
            const bool received = i % 10 == 2; // ...received by the next tenth: a fifth in all
            row.ClearingType.Set(giveUp ? 1 : 0);
            row.PreviousAllocationIdentifier = received ? i - 1 : 0;
            row.AllocationType.Set(4);
            row.ClearingStatus.Set(2);
            row.FirmIdentification = firm;
            row.GiveUpFirm.Assign("XYZ456", uint64_t{6});
            row.OppositeFirmIdentification.Assign("XYZ456", uint64_t{6});
            row.TraderIdentification.Assign("00712345", uint64_t{8});
            row.ExecutionDateTime.SetValue((int64_t{1614953109} + i) * 1000000000);
            row.DeliveryDate.SetValue(int64_t{1623974400} * 1000000000);
            row.ClassSymbol = "OESX";
            row.StrikePrice = 30000000 + i % 500 * 10000;
            row.OriginalVolume = 1 + i % 100;
            row.AllocationPrice = int64_t{125000000} + i;
            row.ClientAccountNumber = ("ACC" + std::to_string(i % 1000)).c_str();
            row.OrderNumber = std::to_string(100000 + i).c_str();
            store.StoreTradeAllocation(std::move(row));
        }
    }
    ~Fixture() { std::filesystem::remove_all(dir); }

    // A historical report, so that every repetition writes the same name and no bookkeeping.
    bool Report(Reports2B& reports, int32_t layout)
    {
        ReportContext context{store, settings, *ini, firm, false, 0, nullptr};
        const bool written = reports.GenerateReport(context, ReportGenerationGlobal, true, false, layout);
        return written;
    }
    std::string Name() const { return dir + "/D123s999"; }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_Report(benchmark::State& state)
{
    Fixture& fixture = Shared();
    Reports2B reports;
    const int32_t layout = static_cast<int32_t>(state.range(0));
    std::ofstream("/proc/self/clear_refs") << "5"; // resets the high-water mark
    const long before = StatusKb("VmHWM:");
    for (auto _ : state)
    {
        if (!fixture.Report(reports, layout))
            state.SkipWithError("report not written");
        ::unlink(fixture.Name().c_str());
    }
    state.counters["extra_rss_kb"] = static_cast<double>(StatusKb("VmHWM:") - before);
    // What the writer keeps for the next report of the session (freed at logout).
    state.counters["kept_kb"] = static_cast<double>(reports.KeptScratchBytes() / 1024);
}

// fwrite of the bytes of the same report to the same directory, synced.
void BM_FwriteBaseline(benchmark::State& state)
{
    Fixture& fixture = Shared();
    Reports2B reports;
    fixture.Report(reports, static_cast<int32_t>(state.range(0)));
    std::ifstream in(fixture.Name(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    ::unlink(fixture.Name().c_str());
    for (auto _ : state)
    {
        FILE* file = std::fopen(fixture.Name().c_str(), "wb");
        std::fwrite(data.data(), 1, data.size(), file);
        std::fflush(file);
        ::fsync(::fileno(file));
        std::fclose(file);
        ::unlink(fixture.Name().c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
} // namespace

BENCHMARK(BM_FwriteBaseline)
    ->Arg(Reports2B::kBsiReportType)
    ->Arg(Reports2B::kTrexReportType)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Report)
    ->Arg(Reports2B::kBsiReportType)
    ->Arg(Reports2B::kTrexReportType)
    ->Unit(benchmark::kMillisecond);
