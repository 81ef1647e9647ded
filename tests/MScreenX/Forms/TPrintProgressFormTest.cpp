#include "TPrintProgressForm.h"
#include "Dialogs.h"
#include "HeapInUse.h"
#include "PrintedLines.h"
#include "Printers.h"
#include "QtTestApplication.h"
#include "RecordingWindow.h"
#include "ScriptedPromptResponder.h"
#include "StdCtrls.h"
#include "TBaseGridForm.h"
#include "TestFiles.h"
#include "ViewTestRecord.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <set>

namespace
{
// Rows enough that their pages take a while to draw.
constexpr int kRows = 12000;

std::string Name(int id)
{
    char text[16];
    std::snprintf(text, sizeof text, "n%06d", id);
    return text;
}

class PrintProgressTest : public ::testing::Test
{
protected:
    PrintProgressTest()
    {
        TBaseGridForm::SetMainWindow(main.Id());
        config.ConfigFile = dir / "w.ini";
        config.Section = "W";
        config.WindowTitle = "Rows";
        RowView probe;
        titles = std::make_unique<TitleManager>(probe.GetTitleFormat().get_Titles(), "ViewTitles");
        window = std::make_unique<TBaseGridForm>(nullptr, new RowView("ViewRow"), titles.get(), &config);
        window->resize(700, 300);
        window->show();
        for (int id = 1; id <= kRows; ++id)
            View().AddDataCopy(ViewRow(id, Name(id), id % 97));
        SendMessage(window->Handle(), WM_APP + 1, 0, 0);
        Printer().SetOutputFile(pdf);
    }
    ~PrintProgressTest() override
    {
        // A print a failed test left running ends here.
        delete TPrintProgressForm::Running();
        Printer().Canvas().SetRecording(false);
        Printer().Canvas().ClearRecords();
        TBaseGridForm::SetMainWindow(0);
    }
    RowView& View() { return *static_cast<RowView*>(window->GetDataSource()); }

    // Confirms the print dialog and starts the print; the running print.
    TPrintProgressForm* StartPrint()
    {
        prompts.AnswerModal([](ModalDialog&) { return static_cast<int>(mrOk); });
        window->PrintAction->Execute();
        return TPrintProgressForm::Running();
    }
    static bool WaitForEnd()
    {
        return QTest::qWaitFor([] { return TPrintProgressForm::Running() == nullptr; }, 120000);
    }
    std::set<std::string> Files() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    RecordingWindow main;
    ScriptedPromptResponder prompts;
    TempDir dir;
    const std::string pdf = dir / "rows.pdf";
    BaseGridConfig config;
    std::unique_ptr<TitleManager> titles;
    std::unique_ptr<TBaseGridForm> window;
};
} // namespace

// While the pages are drawn the event loop goes on: timers tick, and the progress form shows the
// pages printed of the pages to print until the print has ended with a whole file.
TEST_F(PrintProgressTest, TheWindowsGoOnWhileThePagesAreDrawn)
{
    // A timer's ticks while pages are being drawn (some done, some to come), and the texts that
    // the progress form showed meanwhile.
    QPointer<TPrintProgressForm> form;
    int ticksWhileDrawing = 0;
    std::set<std::string> shown;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout,
                     [&]
                     {
                         if (form.isNull() || form->PagesDone() == 0 ||
                             form->PagesDone() >= form->PagesTotal())
                             return;
                         ++ticksWhileDrawing;
                         if (form->isVisible())
                             shown.insert(form->StatusLabel->Caption());
                     });
    timer.start(10);
    form = StartPrint();
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Caption(), "Print");
    // The print is one at a time: asked again, the running print shows itself.
    window->PrintBOData();
    EXPECT_EQ(TPrintProgressForm::Running(), form.data());
    window->ActionList->UpdateActions();
    EXPECT_FALSE(window->PrintAction->Enabled());
    ASSERT_TRUE(QTest::qWaitFor([&form] { return form.isNull() || form->PagesTotal() > 0; }, 60000));
    const int total = form.isNull() ? 0 : form->PagesTotal();
    EXPECT_GT(total, 50);
    ASSERT_TRUE(WaitForEnd());
    timer.stop();

    EXPECT_GE(ticksWhileDrawing, 3);
    const QRegularExpression progress(QStringLiteral("^Printed page (\\d+) of %1$").arg(total));
    bool pagesShown = false;
    for (const std::string& text : shown)
    {
        const QRegularExpressionMatch match = progress.match(QString::fromStdString(text));
        pagesShown = pagesShown || (match.hasMatch() && match.captured(1).toInt() > 0);
    }
    EXPECT_TRUE(pagesShown) << shown.size();
    EXPECT_TRUE(prompts.MessageBoxes().empty());
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_NE(ReadFile(pdf).find("%%EOF"), std::string::npos);
    window->ActionList->UpdateActions();
    EXPECT_TRUE(window->PrintAction->Enabled());
}

// Cancel ends the print without a file: one of that name stays as it was, and no temporary is
// left; the next print is whole, with every row.
TEST_F(PrintProgressTest, CancelLeavesNoFileAndTheNextPrintIsWhole)
{
    WriteFile(pdf, "old");
    QPointer<TPrintProgressForm> form = StartPrint();
    ASSERT_FALSE(form.isNull());
    ASSERT_TRUE(QTest::qWaitFor([&form] { return form.isNull() || form->PagesDone() > 0; }, 60000));
    ASSERT_FALSE(form.isNull());
    ASSERT_LT(form->PagesDone(), form->PagesTotal());
    QTest::mouseClick(form->CancelButton, Qt::LeftButton);
    EXPECT_TRUE(form->Cancelled());
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(prompts.MessageBoxes().empty());
    EXPECT_EQ(ReadFile(pdf), "old");
    EXPECT_EQ(Files(), (std::set<std::string>{"rows.pdf"}));

    Printer().Canvas().ClearRecords();
    Printer().Canvas().SetRecording(true);
    ASSERT_NE(StartPrint(), nullptr);
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(prompts.MessageBoxes().empty());
    const std::string content = ReadFile(pdf);
    EXPECT_EQ(content.rfind("%PDF", 0), 0u);
    EXPECT_NE(content.find("%%EOF"), std::string::npos);
    const std::map<int, std::vector<std::string>> lines = PrintedLines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kRows));
    EXPECT_EQ(lines.begin()->first, 1);
    EXPECT_EQ(lines.rbegin()->first, kRows);
}

// The pages hold the rows and columns shown when the print was confirmed, in that order, while
// the window is sorted, gets new rows and is closed during the print.
TEST_F(PrintProgressTest, ThePagesHoldTheRowsShownAtConfirm)
{
    Printer().Canvas().ClearRecords();
    Printer().Canvas().SetRecording(true);
    const PrintTable shown = window->CollectPrintTable();
    ASSERT_EQ(shown.Rows(), static_cast<std::size_t>(kRows + 1));
    const std::size_t name = 2; // after the key's session and identifier
    ASSERT_EQ(shown.Cell(0, name), "Name");
    ASSERT_EQ(shown.Cell(1, name), Name(1));

    TPrintProgressForm* form = StartPrint();
    ASSERT_NE(form, nullptr);
    window->BusinessObjectGrid->FocusCell(static_cast<int>(name) + 1, 1);
    window->SetQuickSortDescAction->Execute();
    ASSERT_EQ(window->GetCelValue(static_cast<int>(name) + 1, 1), Name(kRows));
    for (int id = kRows + 1; id <= kRows + 50; ++id)
        View().AddDataCopy(ViewRow(id, Name(id), 1));
    SendMessage(window->Handle(), WM_APP + 1, 0, 0);
    ASSERT_EQ(TPrintProgressForm::Running(), form); // all while the pages are drawn
    window.reset();
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(prompts.MessageBoxes().empty());

    const std::map<int, std::vector<std::string>> lines = PrintedLines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kRows));
    for (const auto& [record, texts] : lines)
    {
        ASSERT_EQ(texts, shown.Row(static_cast<std::size_t>(record))) << record;
    }
    EXPECT_TRUE(std::filesystem::exists(pdf));
}

// Records that their owner changes in place while the rows are collected (InterfaceView::RecordChanging
// first) print as they were at the confirm.
TEST_F(PrintProgressTest, RecordsChangedInPlaceMeanwhilePrintAsAtConfirm)
{
    std::deque<ViewRow> store;
    BaseGridConfig otherConfig = config;
    TBaseGridForm other(nullptr, new RowView("ViewRow"), titles.get(), &otherConfig);
    auto& rows = *static_cast<RowView*>(other.GetDataSource());
    for (int id = 1; id <= kRows; ++id)
        rows.AddData(store.emplace_back(id, Name(id), id % 97));
    SendMessage(other.Handle(), WM_APP + 1, 0, 0);
    const PrintTable shown = other.CollectPrintTable();
    ASSERT_EQ(shown.Rows(), static_cast<std::size_t>(kRows + 1));
    Printer().Canvas().ClearRecords();
    Printer().Canvas().SetRecording(true);

    prompts.AnswerModal([](ModalDialog&) { return static_cast<int>(mrOk); });
    other.PrintAction->Execute();
    ASSERT_NE(TPrintProgressForm::Running(), nullptr);
    for (ViewRow& row : store)
    {
        InterfaceView::RecordChanging(&row);
        row.Name = "changed";
        row.Amount = -1;
    }
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(prompts.MessageBoxes().empty());
    const std::map<int, std::vector<std::string>> lines = PrintedLines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kRows));
    for (const auto& [record, texts] : lines)
    {
        ASSERT_EQ(texts, shown.Row(static_cast<std::size_t>(record))) << record;
    }
}

// The texts are collected once the print dialog is confirmed, not before it (a cancelled dialog
// collects nothing), and freed when the print ends or is cancelled.
TEST_F(PrintProgressTest, TheTextsAreHeldOnlyWhileThePrintRuns)
{
    const std::size_t tableBytes = window->CollectPrintTable().Capacity();
    ASSERT_GT(tableBytes, 500000u);
    {
        // A first print, of another window's few rows, leaves the caches of fonts and printer as
        // they stay.
        BaseGridConfig smallConfig = config;
        TBaseGridForm small(nullptr, new RowView("ViewRow"), titles.get(), &smallConfig);
        static_cast<RowView*>(small.GetDataSource())->AddDataCopy(ViewRow(1, "a"));
        SendMessage(small.Handle(), WM_APP + 1, 0, 0);
        prompts.AnswerModal([](ModalDialog&) { return static_cast<int>(mrOk); });
        small.PrintAction->Execute();
        ASSERT_TRUE(WaitForEnd());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const std::size_t before = HeapInUse();
    std::size_t atDialog = 0;
    prompts.AnswerModal(
        [&](ModalDialog&)
        {
            atDialog = HeapInUse();
            return static_cast<int>(mrCancel);
        });
    window->PrintAction->Execute();
    EXPECT_EQ(TPrintProgressForm::Running(), nullptr);
    EXPECT_LT(atDialog, before + tableBytes / 4);
    EXPECT_LT(HeapInUse(), before + tableBytes / 4);

    // Held while the print runs (collected a slice at a time from the confirm on), gone when it has
    // ended.
    TPrintProgressForm* form = StartPrint();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return HeapInUse() > before + tableBytes / 2; }, 120000));
    ASSERT_TRUE(WaitForEnd());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_LT(HeapInUse(), before + tableBytes / 4);

    // And when it is cancelled.
    form = StartPrint();
    ASSERT_NE(form, nullptr);
    form->Cancel();
    ASSERT_TRUE(WaitForEnd());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_LT(HeapInUse(), before + tableBytes / 4);
}
