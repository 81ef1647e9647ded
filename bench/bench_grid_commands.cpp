// LIBS: MScreenXForms
// Commands of a data window over 200,000 rows (offscreen): the row search over one column and
// the clipboard export against the same loops reading the cell texts straight from the data
// source, and collecting a column's value list for the filter dialog against std::sort plus
// std::unique on the extracted texts.

#include "Dialogs.h"
#include "MIntX.h"
#include "MRecord.h"
#include "MZString.h"
#include "OffscreenApp.h"
#include "Prompt.h"
#include "TBaseGridForm.h"
#include "TInterfaceView.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace
{
using Long = MIntX<int32_t, 2147483647, -2147483647 - 1, 0>;
using Text16 = MZString<16, MValAccept>;

struct CommandRow
{
#define BENCH_COMMAND_ROW_FIELDS(X)                                                                          \
    X((::BaseKey), BaseKey)                                                                                  \
    X((Long), Group)                                                                                         \
    X((Text16), Name)                                                                                        \
    X((Long), Quantity)                                                                                      \
    X((Text16), Client)
    M_RECORD_FIELDS(BENCH_COMMAND_ROW_FIELDS)
    M_RECORD_WALKS(CommandRow, BENCH_COMMAND_ROW_FIELDS)
#undef BENCH_COMMAND_ROW_FIELDS
    static const char* GetTag(uint64_t)
    {
        return nullptr;
    }
};

constexpr size_t kRows = 200000;
constexpr int kNameColumn = 4; // row number, session, identifier, group, name
constexpr uint64_t kClientField = 5;

// Answers every message box at once: the search that finds nothing ends with one.
class SilentPrompts : public PromptResponder
{
public:
    int MessageBox(const MessageBoxRequest&) override { return IDOK; }
    std::optional<std::string> ChooseFile(const FileChooserRequest&) override { return std::nullopt; }
    int ShowModal(ModalDialog&) override { return IDCANCEL; }
};

const std::vector<CommandRow>& Store()
{
    static const std::vector<CommandRow> rows = []
    {
        std::mt19937 random(42);
        std::vector<CommandRow> r(kRows);
        for (size_t i = 0; i < kRows; ++i)
        {
            r[i].BaseKey = ::BaseKey(1, static_cast<int32_t>(i + 1));
            r[i].Group = static_cast<int32_t>(random() % 1000);
            r[i].Name = ("Name" + std::to_string(random() % 100000)).c_str();
            r[i].Quantity = static_cast<int32_t>(random() % 500);
            r[i].Client = ("Client" + std::to_string(random() % 5000)).c_str();
        }
        return r;
    }();
    return rows;
}

struct Window
{
    SilentPrompts prompts;
    std::unique_ptr<TBaseGridForm> form;
    Window()
    {
        OffscreenApp("bench_grid_commands");
        Prompt::SetResponder(&prompts);
        auto* view = new TInterfaceView<CommandRow>("CommandRow");
        BaseGridConfig config;
        config.WindowTitle = "CommandRow Data Window: 1";
        form = std::make_unique<TBaseGridForm>(nullptr, view, nullptr, &config);
        for (const CommandRow& row : Store())
            view->AddData(row);
        SendMessage(form->Handle(), WM_APP + 1, 0, 0);
        form->BusinessObjectGrid->SetCol(kNameColumn);
    }
    ~Window() { Prompt::SetResponder(nullptr); }
    InterfaceView& View() { return *form->GetDataSource(); }
};

// The row search for a text no cell holds: every row of the column is tried.
void RowSearch(benchmark::State& state, unsigned options)
{
    Window window;
    window.form->FindDialog->SetFindText("Missing");
    window.form->FindDialog->SetOptions(options);
    for (auto _ : state)
    {
        window.form->BusinessObjectGrid->SetRow(1);
        window.form->SearchActionExecute(nullptr);
        window.form->FindDialogFind();
        window.form->FindDialog->CloseDialog();
    }
}
void BM_RowSearchMatchCase(benchmark::State& state)
{
    RowSearch(state, frDown | frMatchCase);
}
BENCHMARK(BM_RowSearchMatchCase)->Unit(benchmark::kMillisecond);
void BM_RowSearchAnyCase(benchmark::State& state)
{
    RowSearch(state, frDown);
}
BENCHMARK(BM_RowSearchAnyCase)->Unit(benchmark::kMillisecond);

// Baseline: the same column's texts read from the data source and searched for the text.
void BM_ReadColumnTextsAndSearch(benchmark::State& state)
{
    Window window;
    InterfaceView& view = window.View();
    const std::string_view text = "Missing";
    for (auto _ : state)
    {
        size_t found = 0;
        for (uint64_t row = 1; row < view.get_NbRow(); ++row)
        {
            uint64_t length = 0;
            const char* cell = view.get_Value(kNameColumn, row, length);
            found += std::string_view(cell, length).find(text) != std::string_view::npos;
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ReadColumnTextsAndSearch)->Unit(benchmark::kMillisecond);

void BM_ClipboardExport(benchmark::State& state)
{
    Window window;
    for (auto _ : state)
        window.form->ExportActionExecute(nullptr);
}
BENCHMARK(BM_ClipboardExport)->Unit(benchmark::kMillisecond);

// Baseline: every cell text of the grid read from the data source into one tab- and
// line-separated text.
void BM_ReadAllCellTexts(benchmark::State& state)
{
    Window window;
    InterfaceView& view = window.View();
    const int cols = window.form->BusinessObjectGrid->ColCount();
    for (auto _ : state)
    {
        std::string text;
        for (uint64_t row = 0; row < view.get_NbRow(); ++row)
        {
            if (row > 0)
                text += '\n';
            for (int col = 1; col < cols; ++col)
            {
                if (col > 1)
                    text += '\t';
                uint64_t length = 0;
                const char* cell = view.get_Value(static_cast<uint64_t>(col), row, length);
                text.append(cell, length);
            }
        }
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_ReadAllCellTexts)->Unit(benchmark::kMillisecond);

// The filter dialog's value list of a column of 5,000 distinct texts.
void BM_CollectColumnValueList(benchmark::State& state)
{
    Window window;
    InterfaceView& view = window.View();
    for (auto _ : state)
    {
        view.ClearAllFilterData();
        view.SetAllFilterData("Client");
        benchmark::DoNotOptimize(view.GetValueListCache().Filters.front().ValueList.size());
    }
}
BENCHMARK(BM_CollectColumnValueList)->Unit(benchmark::kMillisecond);

// Baseline: the same texts extracted, sorted and made unique with the standard algorithms.
void BM_StdSortUniqueTexts(benchmark::State& state)
{
    Window window;
    InterfaceView& view = window.View();
    for (auto _ : state)
    {
        std::vector<std::string> texts;
        texts.reserve(kRows);
        for (uint64_t n = 1; n < view.get_NbAllRow(); ++n)
        {
            uint64_t length = 0;
            const char* text = view.get_AllDataValue(kClientField, n, length);
            texts.emplace_back(text, length);
        }
        std::sort(texts.begin(), texts.end());
        texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
        benchmark::DoNotOptimize(texts.size());
    }
}
BENCHMARK(BM_StdSortUniqueTexts)->Unit(benchmark::kMillisecond);
} // namespace
