// A trade-allocation window of 355,000 rows closed, and the user logged out, while a CSV export and
// an export to the clipboard of that window run: both exports finish with every row as at their
// request, neither the close nor the logout stalls the windows, and the memory comes back. The
// program ended (File > Exit, SIGTERM) and the connection lost and made again while a CSV export,
// an export to the clipboard and a print run: each that goes on ends with the rows as at its
// request (the sanitizer run sees that nothing is read after it is freed).

#include "MainFormTestSupport.h"

#include "ClearingCodes.h"
#include "DemoDay.h"
#include "EndSignals.h"
#include "GridPrinting.h"
#include "HeapInUse.h"
#include "PrintedLines.h"
#include "Printers.h"
#include "SBroadcastTradeAllocation.h"
#include "TPrintProgressForm.h"
#include "TrdFirmId.h"

#include <QElapsedTimer>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <set>
#include <unistd.h>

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
            target = day.TargetSequence();
            server.Accept().Expect("RS").Send(day.LoginAccepted("2")).SendAll(day.Payloads());
        }
        ScriptAfterTheDownload();
        server.Start();
        csv = programDir / "csv";
        std::filesystem::create_directory(csv);
        Open("ExportToCSVDir=" + csv + "\n");
        // As in the program: a print belongs to the main window.
        TForm::SetApplicationMainForm(form.get());
        ASSERT_TRUE(LogInThroughDialog("USER01", 600000));
        ASSERT_TRUE(form->BroadcastTradeAllocationAction->Execute());
        trades = form->GridWindows().at(0);
        ASSERT_TRUE(
            WaitUntil([this] { return DataRows(trades) == static_cast<int>(kExportTrades); }, 600000));
    }
    void TearDown() override
    {
        server.Finish();
        MainFormFixture::TearDown();
        TForm::SetApplicationMainForm(nullptr);
    }
    // The server's steps after the day's download.
    virtual void ScriptAfterTheDownload() {}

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
    // The CSV files of the export folder now.
    std::vector<std::string> CSVFiles() const
    {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(csv))
            if (entry.path().extension() == ".csv")
                files.push_back(entry.path().string());
        return files;
    }
    // A CSV export of the trade window run to its end with nothing else going on, moved out of the
    // export folder: the rows as they are now, as the export writes them.
    std::string ReferenceCSV()
    {
        trades->ExportToCSVAction->Execute();
        const std::string file = CSVFile();
        TExportDataToCSV::WaitForAll();
        const std::string reference = programDir / "reference.csv";
        std::filesystem::rename(file, reference);
        return reference;
    }
    static bool SameFiles(const std::string& one, const std::string& other)
    {
        std::ifstream a(one, std::ios::binary);
        std::ifstream b(other, std::ios::binary);
        if (!a || !b || std::filesystem::file_size(one) != std::filesystem::file_size(other))
            return false;
        std::vector<char> x(1 << 20);
        std::vector<char> y(1 << 20);
        while (a && b)
        {
            a.read(x.data(), static_cast<std::streamsize>(x.size()));
            b.read(y.data(), static_cast<std::streamsize>(y.size()));
            if (a.gcount() != b.gcount() || !std::equal(x.begin(), x.begin() + a.gcount(), y.begin()))
                return false;
        }
        return true;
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
        const auto memory = [] { return kSanitized ? HeapInUse() : Resident(); };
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
        QObject::connect(trades, &QObject::destroyed, &ticker, [&] { heapAfterEnd = HeapInUse(); });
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
                               heapAtEnd = HeapInUse();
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
    // The sequence number of the day's last message.
    uint32_t target = 0;
};

// The trades of the day from `from` on that a copy of the day with a give-up firm not sent
// (DemoDay::kUnstoredGiveUpFirm) shows otherwise: their give-up firm, each sent again so changed
// as the next messages of the day, a change in place of the stored row. The last one's index.
uint32_t ChangedTrades(uint32_t from, uint32_t sequence, std::vector<std::string>& messages)
{
    // Firm codes in their stored form, as the server writes them.
    const bool saved = TrdFirmId::sMsgFormatOutputIn4DigitForm;
    TrdFirmId::sMsgFormatOutputIn4DigitForm = true;
    uint32_t last = from;
    for (uint32_t i = from; i < kExportTrades; ++i)
        if (i % 10 < 7)
        {
            messages.push_back(
                VlxTestServer::Business(++sequence, MsgNumberTradeAllocation, DemoDay::TradeBody(i, true)));
            last = i;
        }
    TrdFirmId::sMsgFormatOutputIn4DigitForm = saved;
    return last;
}

// The end of the program while its exports run: the server changes the last rows of the day in place
// once the test asks for it.
class ExportsAtTheEnd : public ExportsAtClose
{
protected:
    void ScriptAfterTheDownload() override
    {
        std::vector<std::string> changes;
        ChangedTrades(kFirstChanged, target, changes);
        server.WaitUntil([this] { return sendChanges.load(); }, 600000).SendAll(std::move(changes));
    }
    void TearDown() override
    {
        ExportsAtClose::TearDown();
        // The end asked every loop to return: the application's own loop, run once, takes that back
        // for the tests that follow.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

    // A CSV export, an export to the clipboard and a print of the trade window asked for; the
    // server's first change of a row not yet exported seen in the window while all three run; then
    // end(): the CSV file is there once EndProgram returns, whole, with every row as at the
    // request. The print ends with the program, leaving no file, and the export to the clipboard is
    // dropped: each is said on standard error, and the clipboard keeps what it held.
    void ExportAndEndTheProgram(const std::function<void(QPointer<TMainForm>&)>& end, const char* what)
    {
        const std::string reference = ReferenceCSV();
        ClipboardSetText("before");
        QTest::qWait(50);
        const uint64_t changes = ClipboardChanges();
        const std::string pdf = programDir / "print.pdf";
        const std::string title = trades->GetWindowTitle();
        const std::string caption = trades->Caption();
        Printer().SetOutputFile(pdf);
        responder.AnswerModal([](ModalDialog&) { return static_cast<int>(mrOk); });
        trades->ExportToCSVAction->Execute();
        trades->ExportAction->Execute();
        trades->PrintAction->Execute();
        ASSERT_NE(TPrintProgressForm::Running(), nullptr) << what;
        sendChanges = true;
        ASSERT_TRUE(WaitUntil(
            [this] {
                return Cell(trades, "GiveUpFirm", static_cast<int>(kFirstChanged)) ==
                       DemoDay::kUnstoredGiveUpFirm;
            },
            60000))
            << what;
        // All three still read the rows.
        ASSERT_TRUE(CSVFiles().empty()) << what;
        ASSERT_TRUE(trades->IsExportingToClipboard()) << what;
        ASSERT_NE(TPrintProgressForm::Running(), nullptr) << what;

        QPointer<TMainForm> main = form.release();
        trades = nullptr;
        testing::internal::CaptureStderr();
        end(main);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(main.isNull()) << what;
        EXPECT_EQ(TPrintProgressForm::Running(), nullptr) << what;
        EXPECT_FALSE(std::filesystem::exists(pdf)) << what;
        const std::vector<std::string> files = CSVFiles();
        ASSERT_EQ(files.size(), 1u) << what;
        EXPECT_TRUE(SameFiles(files[0], reference))
            << what << ": " << files[0] << " differs from " << reference;
        EXPECT_EQ(Lines(files[0]), kExportTrades + 1) << what;
        // Said once each; the clipboard keeps its text, also while the events still pending run.
        const std::string dropped =
            "Velmora: The rows of " + title +
            " were not put on the clipboard: the program ended before they were ready.\n";
        EXPECT_EQ(Occurrences(said, dropped), 1u) << what << ": " << said;
        EXPECT_EQ(Occurrences(said, "Velmora: The print of " + caption +
                                        " did not finish: the program ended while it ran.\n"),
                  1u)
            << what << ": " << said;
        QTest::qWait(200);
        EXPECT_EQ(ClipboardChanges(), changes) << what;
        EXPECT_EQ(ClipboardText(), "before") << what;
    }
    static std::size_t Occurrences(const std::string& text, const std::string& part)
    {
        std::size_t count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    std::atomic<bool> sendChanges{false};
    // The first row that the server changes.
    static constexpr uint32_t kFirstChanged = kExportTrades - 2000;
};

// The connection lost while the exports run: the session logs in again, which empties it as a
// logout does, and the server's next day differs from the first (its trades to allocate name a
// give-up firm), so that a row read after the session let it go would not be the row requested.
class ExportsAcrossAReconnection : public ExportsAtClose
{
protected:
    void ScriptAfterTheDownload() override
    {
        const DemoDay next(kNextTrades, false, 1);
        server.WaitUntil([this] { return cut.load(); }, 600000)
            .CloseClient()
            .Accept(15000)
            .Expect("RS", 15000)
            .Send(next.LoginAccepted("2"))
            .SendAll(next.Payloads());
    }
    void TearDown() override
    {
        Printer().Canvas().SetRecording(false);
        Printer().Canvas().ClearRecords();
        ExportsAtClose::TearDown();
    }

    static constexpr uint32_t kNextTrades = kExportTrades / 4;
    std::atomic<bool> cut{false};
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

// Each export asked for in the trade window of 355,000 rows: the window thread stops at the request
// for no longer than a slice of the work and the setting up of the export, and no longer until the
// export has its rows (the print: until its rows are collected, then cancelled). The bound, 0.2 s,
// grows with the plain loop over the cells of 2,000 rows measured in the same run (a slow build, a
// loaded machine); a copy of every row at the request (about 0.3 s) would not pass it.
TEST_F(ExportsAtClose, ARequestStallsTheWindowNoLongerThanASlice)
{
    const auto plain = PlainLoop(2000);
    const auto bound =
        std::max<std::chrono::steady_clock::duration>(std::chrono::milliseconds(200), plain * 8);
    ClipboardSetText("before");
    QTest::qWait(50);
    Printer().SetOutputFile(programDir / "print.pdf");
    responder.AnswerModal([](ModalDialog&) { return static_cast<int>(mrOk); });
    const auto collecting = []
    {
        TPrintProgressForm* print = TPrintProgressForm::Running();
        if (print == nullptr)
            return false;
        for (QTimer* timer : print->findChildren<QTimer*>())
            if (timer->isActive() && timer->interval() == 0)
                return true;
        return false;
    };
    struct Way
    {
        const char* name;
        std::function<void()> request;
        std::function<bool()> done;
    };
    uint64_t changes = 0;
    const Way ways[] = {
        {"Export to CSV File", [this] { trades->ExportToCSVAction->Execute(); },
         [this] { return !CSVFiles().empty(); }},
        {"Export to Clipboard", [this] { trades->ExportAction->Execute(); },
         [&] { return ClipboardChanges() != changes && !trades->IsExportingToClipboard(); }},
        {"Print", [this] { trades->PrintAction->Execute(); }, [&] { return !collecting(); }},
    };
    for (const Way& way : ways)
    {
        changes = ClipboardChanges();
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        qint64 longest = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout,
                         [&]
                         {
                             const qint64 now = clock.elapsed();
                             longest = std::max(longest, now - last);
                             last = now;
                         });
        ticker.start(5);
        std::chrono::steady_clock::duration call{};
        QTimer::singleShot(0, &ticker,
                           [&]
                           {
                               const auto start = std::chrono::steady_clock::now();
                               way.request();
                               call = std::chrono::steady_clock::now() - start;
                           });
        ASSERT_TRUE(WaitUntil([&] { return call.count() != 0 && way.done(); }, 600000)) << way.name;
        ticker.stop();
        std::printf(
            "%s: request %.0f ms, longest wait of the window until done %lld ms (bound %.0f ms, plain "
            "loop over 2,000 rows %.0f ms)\n",
            way.name, std::chrono::duration<double, std::milli>(call).count(),
            static_cast<long long>(longest), std::chrono::duration<double, std::milli>(bound).count(),
            std::chrono::duration<double, std::milli>(plain).count());
        EXPECT_LT(call, bound) << way.name;
        EXPECT_LT(std::chrono::milliseconds(longest), bound) << way.name;
    }
    TPrintProgressForm* print = TPrintProgressForm::Running();
    ASSERT_NE(print, nullptr);
    print->Cancel();
    ASSERT_TRUE(WaitUntil([] { return TPrintProgressForm::Running() == nullptr; }, 600000));
    TExportDataToCSV::WaitForAll();
}

TEST_F(ExportsAtTheEnd, FileExit)
{
    ExportAndEndTheProgram(
        [](QPointer<TMainForm>& main)
        {
            // The main window closes, the program's loop returns, and the program ends.
            main->ExitAction->Execute();
            TMainForm::EndProgram(main, false);
        },
        "File > Exit");
}

TEST_F(ExportsAtTheEnd, TheSignalToEnd)
{
    // The process's own handling of the signals comes back after the test.
    struct sigaction term = {};
    struct sigaction hangUp = {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &term), 0);
    ASSERT_EQ(::sigaction(SIGHUP, nullptr, &hangUp), 0);
    const std::shared_ptr<void> restore(nullptr,
                                        [&](void*)
                                        {
                                            ::sigaction(SIGTERM, &term, nullptr);
                                            ::sigaction(SIGHUP, &hangUp, nullptr);
                                        });
    ASSERT_TRUE(EndSignals::Install());
    EndSignals endSignals([](int) { WindowLayer::EndWithoutQuestions(); });
    ExportAndEndTheProgram(
        [&endSignals](QPointer<TMainForm>& main)
        {
            ASSERT_EQ(::raise(SIGTERM), 0);
            ASSERT_TRUE(WaitUntil([&endSignals] { return endSignals.Received() == SIGTERM; }));
            TMainForm::EndProgram(main, true);
        },
        "SIGTERM");
}

// A CSV export and an export to the clipboard of the trade window, and a print of a second trade
// window (its first rows, a few columns), are asked for; the connection is cut at once. The print
// collects no row until the session has logged in again (its collection held, as a slow one would
// be), the exports read on as they go. Each ends with the rows as they were at its request, and
// the windows show the next day.
TEST_F(ExportsAcrossAReconnection, EachEndsWithTheRowsAsAtItsRequest)
{
    constexpr int kPrinted = 2000;
    ASSERT_TRUE(form->BroadcastTradeAllocationAction->Execute());
    TVLXGridForm* printed = form->GridWindows().at(1);
    ASSERT_TRUE(WaitUntil([&] { return DataRows(printed) == static_cast<int>(kExportTrades); }, 600000));
    {
        // The trades up to kPrinted, in the columns that the next day changes or keeps.
        InterfaceView& view = *printed->GetDataSource();
        const int64_t identifier = view.get_ColumnIndex("BaseKey.Identifier");
        ASSERT_GT(identifier, 0);
        printed->BusinessObjectGrid->FocusCell(static_cast<int>(identifier), kPrinted);
        ASSERT_TRUE(printed->SetLowerQuickFilterAction->Execute());
        ASSERT_EQ(DataRows(printed), kPrinted);
        const std::set<std::string> shown{"BaseKey.Identifier", "CreationDate",   "TradeSymbol",
                                          "TradeVolume",        "ClearingStatus", "GiveUpFirm"};
        std::map<std::string, bool> visible;
        for (const std::string& title : view.GetTitleFormat().get_Titles())
            visible[title] = shown.count(title) != 0;
        printed->HideColumns(visible);
        ASSERT_EQ(printed->BusinessObjectGrid->ColCount(), static_cast<int>(shown.size()) + 1);
    }
    // The rows as they are now: exported whole, and the print's table.
    const std::string referenceCSV = ReferenceCSV();
    uint64_t changes = ClipboardChanges();
    ASSERT_TRUE(trades->ExportAction->Execute());
    ASSERT_TRUE(WaitUntil([&] { return ClipboardChanges() != changes && !trades->IsExportingToClipboard(); },
                          600000));
    const std::string referenceClipboard = ClipboardText();
    ASSERT_EQ(
        static_cast<std::size_t>(std::count(referenceClipboard.begin(), referenceClipboard.end(), '\n')),
        kExportTrades);
    const PrintTable shown = printed->CollectPrintTable();
    ASSERT_EQ(shown.Rows(), static_cast<std::size_t>(kPrinted + 1));

    ClipboardSetText("before");
    QTest::qWait(50);
    changes = ClipboardChanges();
    Printer().SetOutputFile(programDir / "print.pdf");
    Printer().Canvas().ClearRecords();
    Printer().Canvas().SetRecording(true);
    responder.AnswerModal([](ModalDialog&) { return static_cast<int>(mrOk); });
    ASSERT_TRUE(trades->ExportToCSVAction->Execute());
    ASSERT_TRUE(trades->ExportAction->Execute());
    printed->BusinessObjectGrid->FocusCell(1, 1);
    ASSERT_TRUE(printed->PrintAction->Execute());
    TPrintProgressForm* print = TPrintProgressForm::Running();
    ASSERT_NE(print, nullptr);
    QTimer* collector = nullptr;
    for (QTimer* timer : print->findChildren<QTimer*>())
        if (timer->isActive() && timer->interval() == 0)
            collector = timer;
    ASSERT_NE(collector, nullptr);
    collector->stop();
    cut = true;

    // The session empties its windows as it logs in again: all three still read their rows then.
    bool csvRunning = false;
    bool clipboardRunning = false;
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            if (DataRows(trades) == static_cast<int>(kExportTrades))
                return false;
            csvRunning = CSVFiles().empty();
            clipboardRunning = trades->IsExportingToClipboard();
            return true;
        },
        60000));
    EXPECT_TRUE(csvRunning);
    EXPECT_TRUE(clipboardRunning);
    EXPECT_EQ(TPrintProgressForm::Running(), print);
    collector->start(0);

    const std::string file = CSVFile();
    ASSERT_TRUE(WaitUntil([&] { return ClipboardChanges() != changes && !trades->IsExportingToClipboard(); },
                          600000));
    ASSERT_TRUE(WaitUntil([] { return TPrintProgressForm::Running() == nullptr; }, 600000));
    TExportDataToCSV::WaitForAll();
    EXPECT_TRUE(SameFiles(file, referenceCSV)) << file << " differs from " << referenceCSV;
    EXPECT_EQ(Lines(file), kExportTrades + 1);
    EXPECT_TRUE(ClipboardText() == referenceClipboard);
    const std::map<int, std::vector<std::string>> lines = PrintedLines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kPrinted));
    for (const auto& [record, texts] : lines)
    {
        ASSERT_EQ(texts, shown.Row(static_cast<std::size_t>(record))) << record;
    }
    EXPECT_TRUE(responder.MessageBoxes().empty());

    // The session is the next day's.
    ASSERT_TRUE(WaitUntil([&] { return DataRows(trades) == static_cast<int>(kNextTrades); }, 600000));
    EXPECT_EQ(server.Connections(), 2);
    EXPECT_EQ(Cell(trades, "GiveUpFirm", 0), DemoDay::kUnstoredGiveUpFirm);
    EXPECT_NE(Cell(printed, "GiveUpFirm", 0), shown.Cell(1, 5));
}
