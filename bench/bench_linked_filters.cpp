// LIBS: MScreenXForms
// Linked filters (offscreen): selecting another row in a source window whose dependent holds
// 200,000 rows, against the dependent's own full re-filter on the same values. The dependent
// follows the source's group, which alternates between two values of 20,000 rows each.

#include "EventManager.h"
#include "MIntX.h"
#include "MRecord.h"
#include "MZString.h"
#include "OffscreenApp.h"
#include "TBaseGridForm.h"
#include "TInterfaceView.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Long = MIntX<int32_t, 2147483647, -2147483647 - 1, 0>;
using Text16 = MZString<16, MValAccept>;

// Each row starts with a BaseKey, which MakeRows fills with a different identifier per row. Group
// is the column the two windows are linked on.
struct LinkedRow
{
#define BENCH_LINKED_ROW_FIELDS(X)                                                                           \
    X((::BaseKey), BaseKey)                                                                                  \
    X((Long), Group)                                                                                         \
    X((Text16), Name)                                                                                        \
    X((Long), Quantity)
    M_RECORD_FIELDS(BENCH_LINKED_ROW_FIELDS)
    M_RECORD_WALKS(LinkedRow, BENCH_LINKED_ROW_FIELDS)
#undef BENCH_LINKED_ROW_FIELDS
    static const char* GetTag(uint64_t)
    {
        return nullptr;
    }
};

constexpr size_t kRows = 200000;
constexpr int kGroups = 10;

// Lets the windows run without a connection: the overrides do nothing, and InitEvents reports
// success. Only the client registration inherited from EventManager is used here.
class BenchSession : public EventManager
{
public:
    bool InitEvents() override { return true; }
    void InitClientEvents(HWND) override {}
    void RemoveAllEvents() override {}
    void RemoveClientEvents(HWND) override {}
    void Process() override {}
    void PublishErrors() override {}
};

class LinkedWindow : public TBaseGridForm
{
public:
    // mEvents is set after the base constructor has finished, and virtual calls made during that
    // constructor do not reach the GetEventManager override below.
    LinkedWindow(const std::string& title, EventManager* events)
        : TBaseGridForm(nullptr, new TInterfaceView<LinkedRow>("LinkedRow"), nullptr, Config(title)),
          mEvents(events)
    {
    }
    EventManager* GetEventManager() override { return mEvents; }
    static BaseGridConfig* Config(const std::string& title)
    {
        // Both windows get the address of this one object, and each call overwrites the previous
        // title.
        static BaseGridConfig config;
        config.WindowTitle = title;
        return &config;
    }
    EventManager* mEvents;
};

std::vector<LinkedRow> MakeRows(size_t count)
{
    std::vector<LinkedRow> rows(count);
    for (size_t i = 0; i < count; ++i)
    {
        rows[i].BaseKey = ::BaseKey(1, static_cast<int32_t>(i + 1));
        // Groups repeat every ten rows, so 200,000 rows give 20,000 per group, while MakeRows(2)
        // gives one row of group 0 and one of group 1.
        rows[i].Group = static_cast<int32_t>(i % kGroups);
        rows[i].Name = ("name" + std::to_string(i % 977)).c_str();
        rows[i].Quantity = static_cast<int32_t>(i * 7 % 1000);
    }
    return rows;
}

// The session is declared before the windows that keep a pointer to it, so it is destroyed after
// them.
struct Linked
{
    BenchSession session;
    std::vector<LinkedRow> sourceRows = MakeRows(2);
    std::vector<LinkedRow> dependentRows = MakeRows(kRows);
    std::unique_ptr<LinkedWindow> source;
    std::unique_ptr<LinkedWindow> dependent;
    Linked()
    {
        // Qt needs its application object before any widget, so the windows are created in the
        // body and not in member initialisers.
        OffscreenApp("bench_linked_filters");
        source = std::make_unique<LinkedWindow>("Source Window: 1", &session);
        dependent = std::make_unique<LinkedWindow>("Dependent Window: 2", &session);
        for (const LinkedRow& row : sourceRows)
            static_cast<TInterfaceView<LinkedRow>*>(source->GetDataSource())->AddData(row);
        for (const LinkedRow& row : dependentRows)
            static_cast<TInterfaceView<LinkedRow>*>(dependent->GetDataSource())->AddData(row);
        session.RegisterClient(source->Handle());
        session.RegisterClient(dependent->Handle());
        SendMessage(source->Handle(), WM_APP + 1, 0, 0);
        SendMessage(dependent->Handle(), WM_APP + 1, 0, 0);
        // The link comes last, when both windows are loaded and registered. It names the source by
        // the title given at its construction, so the two strings must match.
        dependent->CreateDynFilter("Group", "Source Window: 1", "Group");
    }
};

void BM_SelectRowInSource(benchmark::State& state)
{
    Linked linked;
    int row = 1;
    for (auto _ : state)
    {
        // Starting from 1, this gives 2, 1, 2 and so on, so no iteration selects the row already
        // selected.
        row = 3 - row; // the other group each time
        linked.source->BusinessObjectGrid->SetRow(row);
        benchmark::DoNotOptimize(linked.dependent->GetDataSource()->get_NbRow());
    }
    // Expects 20,001: the 20,000 rows of one group plus one that get_NbRow counts beyond the data.
    // Both groups are equally large, so the last selection does not matter.
    if (linked.dependent->GetDataSource()->get_NbRow() != kRows / kGroups + 1)
        state.SkipWithError("the dependent does not follow the source");
}
BENCHMARK(BM_SelectRowInSource)->Unit(benchmark::kMillisecond);

void BM_DependentOwnRefilter(benchmark::State& state)
{
    Linked linked;
    InterfaceView& view = *linked.dependent->GetDataSource();
    // A reference to the filter made by CreateDynFilter, so changing its value list changes what
    // the next re-filter keeps; at(0) throws if no link exists.
    ColumnFilter& link = view.GetDynamicFilter().Filters.at(0);
    int group = 0;
    for (auto _ : state)
    {
        // Alternates 1, 0, 1, the same two groups the source rows hold, so both benchmarks filter
        // on equal values.
        group = 1 - group;
        link.ValueList.assign(1, std::to_string(group));
        benchmark::DoNotOptimize(view.ApplyFilterOnAllData());
    }
    if (view.get_NbRow() != kRows / kGroups + 1)
        state.SkipWithError("the link does not filter");
}
BENCHMARK(BM_DependentOwnRefilter)->Unit(benchmark::kMillisecond);
} // namespace
