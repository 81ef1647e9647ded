// Reports of a store cut into many runs, made on several threads, against the same rows in a
// store of one run, made on the calling thread: the same files and the same reported key.

#include "ClientStore.h"
#include "ExecutablePath.h"
#include "IniLookup.h"
#include "LoggerBase.h"
#include "ReportLines.h"
#include "ReportSettings.h"
#include "ReportTestSupport.h"
#include "Reports2B.h"
#include "VelmoraIniNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using reporttest::kNano;

constexpr int64_t kDay = 1614902400; // 2021-03-05 00:00:00 UTC

// A report directory, its user's ini and report settings; the class model of the reports given.
class RunsFixture
{
public:
    explicit RunsFixture(int classModel)
    {
        char pattern[] = "/tmp/velmora-report-runs-XXXXXX";
        mDir = ::mkdtemp(pattern);
        ExecutablePath::Override(mDir + "/velmora");
        std::ofstream(mDir + "/Velmora.ini")
            << "[ReportConfig_U1]\nReportPath=" << mDir << "\nClassModel=" << classModel << "\n";
        ini = std::make_unique<IniLookup>(kApplicationNames, kUserNames, true);
        settings.InitUserReportSettings(*ini, "ReportConfig_U1", mLogger, 0);
        firm.Assign("ABC123", uint64_t{6});
    }
    ~RunsFixture() { std::filesystem::remove_all(mDir); }

    // Writes one report of the store and returns its bytes, "(failed)" when none was written.
    std::string Report(Reports2B& reports, const ClientStore& store, bool live, int32_t generation,
                       bool forced, int32_t layout)
    {
        ReportContext context{store, settings, *ini, firm, live, 0, nullptr};
        const auto before = Files();
        if (!reports.GenerateReport(context, generation, true, forced, layout))
            return "(failed)";
        std::string text;
        for (const auto& name : Files())
            if (std::find(before.begin(), before.end(), name) == before.end())
            {
                std::ifstream in(name, std::ios::binary);
                std::ostringstream bytes;
                bytes << in.rdbuf();
                text = bytes.str();
                // Historical reports take the one name "999".
                std::filesystem::remove(name);
            }
        return text;
    }
    BaseKey Last() { return Reports2B::GetLastTradeBaseKey(*ini, settings.GetUserReportSection()); }
    void SetLast(const BaseKey& key)
    {
        Reports2B::SetLastTradeBaseKey(*ini, settings.GetUserReportSection(), key);
    }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(mDir))
            if (entry.path().filename().string().rfind("D123s", 0) == 0)
                names.push_back(entry.path().string());
        return names;
    }

    std::unique_ptr<IniLookup> ini;
    ReportSettings settings;
    TypeFirmIdentification firm;

private:
    std::string mDir;
    LoggerBase mLogger;
};

// Rows of two sessions whose identifiers overlap, stored in a shuffled order: Give-Up rows
// received by Allocation rows before and after them, Give-Up rows of other firms, cancels of
// later keys, rows of each class model, a few waiting for the clearing house (waiting of a
// thousand), executions around 19:00 and over several days.
std::vector<BroadcastTradeAllocation> MixedRows(unsigned seed, int waiting)
{
    std::mt19937 random(seed);
    const auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    std::vector<BaseKey> keys;
    for (int32_t id = 1; id <= 500; ++id)
        keys.emplace_back(5, id * 2);
    for (int32_t id = 1; id <= 150; ++id)
        keys.emplace_back(6, id * 3);
    std::vector<BroadcastTradeAllocation> rows;
    for (const BaseKey& key : keys)
    {
        BroadcastTradeAllocation row = chance(20) ? reporttest::GiveUpRow() : reporttest::Row();
        row.BaseKey = key;
        if (chance(5))
            row.ClearingType.Set(2);
        if (chance(3))
            row.AllocationType.Set(1);
        static const unsigned char kStatuses[] = {2, 2, 2, 2, 4, 5, 6, 3};
        row.ClearingStatus.Set(kStatuses[random() % std::size(kStatuses)]);
        if (static_cast<int>(random() % 1000) < waiting)
            row.ClearingStatus.Set(random() % 2 == 0 ? 0 : 8);
        static const unsigned char kModels[] = {0, 1, 2, 2, 7};
        row.ClassModel.Set(kModels[random() % std::size(kModels)]);
        if (row.ClearingType.Get() == 1 && chance(15))
            reporttest::Set(row.FirmIdentification, "QRS789");
        if (row.ClearingType.Get() == 0 && chance(40))
            row.PreviousAllocationIdentifier = static_cast<int32_t>(random() % 1000 + 1);
        if (chance(25))
        {
            const BaseKey& later = keys[random() % keys.size()];
            if (key < later)
                row.CancelSequence = later;
        }
        const int64_t day = kDay + static_cast<int64_t>(random() % 3) * 86400;
        const int64_t second = chance(30) ? 19 * 3600 - 2 + random() % 4 : random() % 86400;
        row.ExecutionDateTime.SetValue((day + second) * kNano +
                                       static_cast<int64_t>(random() % 1000) * 1000000);
        row.OriginalVolume = static_cast<int32_t>(random() % 200000);
        row.AllocationPrice = static_cast<int64_t>(random() % 100000000000);
        reporttest::Set(row.ClientAccountNumber, ("ACC" + std::to_string(random() % 50)).c_str());
        rows.push_back(row);
    }
    std::shuffle(rows.begin(), rows.end(), random);
    return rows;
}

void Fill(ClientStore& store, const std::vector<BroadcastTradeAllocation>& rows)
{
    for (const BroadcastTradeAllocation& row : rows)
        store.StoreTradeAllocation(SBroadcastTradeAllocation(row));
}
} // namespace

// Every kind of report, over rows without, with late and with many waiting rows, and each
// class model: the store of many runs writes what the store of one run writes, and stores the
// same highest reported key. A live delta goes on from the key the last report stored.
TEST(ReportRuns, ManyRunsWriteWhatOneRunWrites)
{
    for (const auto& [seed, waiting] : {std::pair{1u, 0}, {2u, 3}, {3u, 30}})
    {
        const std::vector<BroadcastTradeAllocation> rows = MixedRows(seed, waiting);
        ClientStore runs(nullptr, 7);
        ClientStore single(nullptr, 1 << 30);
        Fill(runs, rows);
        Fill(single, rows);
        ASSERT_GT(runs.TradeAllocationCuts().size(), 50u);
        ASSERT_TRUE(single.TradeAllocationCuts().empty());
        for (int classModel = 0; classModel <= 2; ++classModel)
        {
            RunsFixture fixture(classModel);
            Reports2B fromRuns;
            Reports2B fromOne;
            fixture.SetLast(BaseKey(5, 300));
            for (const bool live : {false, true})
                for (const int32_t generation : {ReportGenerationGlobal, ReportGenerationDelta})
                    for (const bool forced : {false, true})
                        for (const int32_t layout : {Reports2B::kBsiReportType, Reports2B::kTrexReportType})
                        {
                            SCOPED_TRACE(::testing::Message()
                                         << "seed " << seed << " class model " << classModel << " live "
                                         << live << " generation " << generation << " forced " << forced
                                         << " layout " << layout);
                            const BaseKey last = fixture.Last();
                            const std::string one =
                                fixture.Report(fromOne, single, live, generation, forced, layout);
                            const BaseKey highestOfOne = fixture.Last();
                            fixture.SetLast(last);
                            const std::string many =
                                fixture.Report(fromRuns, runs, live, generation, forced, layout);
                            EXPECT_EQ(many, one);
                            EXPECT_EQ(fixture.Last(), highestOfOne);
                            if (live && generation == ReportGenerationDelta)
                                fixture.SetLast(BaseKey(5, 300));
                        }
        }
    }
}

// The rows above make reports that show what the runs must agree on: give-ups received from
// another run, numbered BSI records past the first run, and a stop at a waiting row.
TEST(ReportRuns, TheMixedRowsReachAcrossRuns)
{
    ClientStore runs(nullptr, 7);
    Fill(runs, MixedRows(2, 3));
    RunsFixture fixture(0);
    Reports2B reports;
    const std::string bsi =
        fixture.Report(reports, runs, false, ReportGenerationGlobal, false, Reports2B::kBsiReportType);
    EXPECT_NE(bsi.find("GI"), std::string::npos);
    EXPECT_GT(bsi.size(), 100u * (ReportLines::kBsiRecordWidth + 2));
    const std::string forced =
        fixture.Report(reports, runs, true, ReportGenerationGlobal, true, Reports2B::kTrexReportType);
    const std::string stopped =
        fixture.Report(reports, runs, true, ReportGenerationGlobal, false, Reports2B::kTrexReportType);
    EXPECT_LT(stopped.size(), forced.size());
}

// A write that fails in the middle of a report made on several threads: no file, the report
// failed, and the next report is whole.
TEST(ReportRuns, AFailedWriteStopsEveryThread)
{
    ClientStore runs(nullptr, 7);
    Fill(runs, MixedRows(1, 0));
    RunsFixture fixture(0);
    Reports2B reports;
    const std::string failed =
        reporttest::WithFileSizeLimit(20000,
                                      [&] {
                                          return fixture.Report(reports, runs, false, ReportGenerationGlobal,
                                                                false, Reports2B::kTrexReportType);
                                      });
    EXPECT_EQ(failed, "(failed)");
    EXPECT_TRUE(fixture.Files().empty());

    ClientStore single(nullptr, 1 << 30);
    Fill(single, MixedRows(1, 0));
    Reports2B fromOne;
    const std::string whole =
        fixture.Report(reports, runs, false, ReportGenerationGlobal, false, Reports2B::kTrexReportType);
    EXPECT_GT(whole.size(), 20000u);
    EXPECT_EQ(whole, fixture.Report(fromOne, single, false, ReportGenerationGlobal, false,
                                    Reports2B::kTrexReportType));
}
