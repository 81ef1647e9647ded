// Export to Clipboard against what else reaches the clipboard while its text is made: what the user
// copied last stays, and the export that was not placed says so; an export whose window closes
// meanwhile still lands.

#include "Printers.h"
#include "ScriptedPromptResponder.h"
#include "TBaseGridForm.h"
#include "TestFiles.h"
#include "ViewTestRecord.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace
{
class ClipboardExportTest : public ::testing::Test
{
protected:
    ClipboardExportTest()
    {
        RowView probe;
        titles = std::make_unique<TitleManager>(probe.GetTitleFormat().get_Titles(), "ViewTitles");
    }
    // A window titled title showing rows 1 .. rows, its export just asked for.
    std::unique_ptr<TBaseGridForm> Exporting(const std::string& title, int rows)
    {
        BaseGridConfig config;
        config.ConfigFile = dir / (title + ".ini");
        config.Section = "W";
        config.WindowTitle = title;
        auto window = std::make_unique<TBaseGridForm>(nullptr, new RowView("ViewRow"), titles.get(), &config);
        auto& view = *static_cast<RowView*>(window->GetDataSource());
        for (int id = 1; id <= rows; ++id)
            view.AddDataCopy(ViewRow(id, title + std::to_string(id), id));
        SendMessage(window->Handle(), WM_APP + 1, 0, 0);
        window->ExportAction->Execute();
        return window;
    }
    // The first line of the clipboard's text after the title line, and the number of lines.
    static std::pair<std::string, std::size_t> ClipboardRows()
    {
        const std::string text = ClipboardText();
        const std::size_t first = text.find('\n');
        const std::size_t second = first == std::string::npos ? first : text.find('\n', first + 1);
        const std::string row =
            first == std::string::npos ? std::string() : text.substr(first + 1, second - first - 1);
        return {row.substr(0, row.find('\t', row.find('\t') + 1)),
                static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1};
    }

    TempDir dir;
    std::unique_ptr<TitleManager> titles;
    ScriptedPromptResponder prompts;
};

constexpr int kClipboardRows = 150000;
} // namespace

// Something copied while the text is made, in another program or in this one (Copy Cell), or a later
// export to the clipboard from another window: the export's text is not placed, and a box names the
// window whose rows were not. Each case against an export that is left alone, which lands.
TEST_F(ClipboardExportTest, WhatWasCopiedLastStaysOnTheClipboard)
{
    struct Case
    {
        const char* name;
        std::function<void(TBaseGridForm& exporting, std::unique_ptr<TBaseGridForm>& other)> meanwhile;
        std::string kept; // empty: the export's rows land
    };
    const Case cases[] = {
        {"nothing else", [](TBaseGridForm&, std::unique_ptr<TBaseGridForm>&) {}, ""},
        {"another program",
         [](TBaseGridForm&, std::unique_ptr<TBaseGridForm>&) { ClipboardSetText("elsewhere"); }, "elsewhere"},
        {"Copy Cell",
         [](TBaseGridForm& exporting, std::unique_ptr<TBaseGridForm>&)
         {
             exporting.BusinessObjectGrid->FocusCell(3, 2);
             exporting.CopyCellAction->Execute();
         },
         "Big2"},
        {"a later export",
         [this](TBaseGridForm&, std::unique_ptr<TBaseGridForm>& other) { other = Exporting("Small", 2); },
         "BaseKey.Session\tBaseKey.Identifier\tName\tAmount"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        ClipboardSetText("before");
        const std::size_t boxes = prompts.MessageBoxes().size();
        std::unique_ptr<TBaseGridForm> window = Exporting("Big", kClipboardRows);
        ASSERT_TRUE(window->IsExportingToClipboard());
        std::unique_ptr<TBaseGridForm> other;
        test.meanwhile(*window, other);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->IsExportingToClipboard(); }, 120000));
        if (test.kept.empty())
        {
            EXPECT_EQ(ClipboardRows(), (std::pair<std::string, std::size_t>("1\t1", kClipboardRows + 1)));
            EXPECT_EQ(prompts.MessageBoxes().size(), boxes);
            continue;
        }
        EXPECT_EQ(ClipboardText().substr(0, test.kept.size()), test.kept);
        ASSERT_EQ(prompts.MessageBoxes().size(), boxes + 1);
        const MessageBoxRequest& box = prompts.MessageBoxes().back();
        EXPECT_EQ(box.caption, "Export to Clipboard");
        EXPECT_EQ(box.text, "The rows of Big were not put on the clipboard: something was copied after they "
                            "were asked for, and the clipboard keeps what was copied last.");
        EXPECT_EQ(box.flags, static_cast<unsigned>(MB_OK | MB_ICONWARNING));
        EXPECT_EQ(box.owner, window->Handle());
    }
}

// The export goes on when its window closes: the clipboard gets every row, and a later export from
// another window still wins over it, the box then owned by no window.
TEST_F(ClipboardExportTest, AnExportWhoseWindowClosesStillLands)
{
    ClipboardSetText("before");
    uint64_t changes = ClipboardChanges();
    std::unique_ptr<TBaseGridForm> window = Exporting("Big", kClipboardRows);
    window.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ClipboardChanges() != changes; }, 120000));
    EXPECT_EQ(ClipboardRows(), (std::pair<std::string, std::size_t>("1\t1", kClipboardRows + 1)));
    EXPECT_TRUE(prompts.MessageBoxes().empty());

    window = Exporting("Big", kClipboardRows);
    window.reset();
    const std::unique_ptr<TBaseGridForm> small = Exporting("Small", 2);
    changes = ClipboardChanges();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.MessageBoxes().empty(); }, 120000));
    EXPECT_EQ(ClipboardChanges(), changes);
    EXPECT_EQ(ClipboardRows(), (std::pair<std::string, std::size_t>("1\t1", 3)));
    EXPECT_EQ(prompts.MessageBoxes()[0].owner, HWND(0));
}
