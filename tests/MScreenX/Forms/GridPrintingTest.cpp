#include "GridPrinting.h"
#include "Printers.h"
#include "QtTestApplication.h"
#include "SmallDisk.h"
#include "TestFiles.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace
{
using Texts = std::vector<TCanvas::TRecordedText>;

// Prints the table into a PDF file of the directory, recording the canvas.
Texts Print(TPrinter& printer, const std::string& path, const PrintTable& table)
{
    printer.SetOutputFile(path);
    printer.Canvas().ClearRecords();
    printer.Canvas().SetRecording(true);
    PrintBusinessObject(printer, table, "Velmora", "Trade Allocation Data Window: 1", "u42");
    return printer.Canvas().RecordedTexts();
}

PrintTable Table(int dataRows, const std::vector<std::string>& titles, const std::string& cellTail = "")
{
    PrintTable table{titles};
    for (int r = 1; r <= dataRows; ++r)
    {
        std::vector<std::string> row;
        for (std::size_t c = 0; c < titles.size(); ++c)
            row.push_back("r" + std::to_string(r) + "c" + std::to_string(c) + cellTail);
        table.AddRow(row);
    }
    return table;
}

const TCanvas::TRecordedText* Find(const Texts& texts, int page, const std::string& text)
{
    for (const auto& t : texts)
        if (t.Page == page && t.Text == text)
            return &t;
    return nullptr;
}

// The record numbers printed on a page (texts at the left margin that are numbers).
std::vector<int> RecordNumbers(const Texts& texts, int page)
{
    std::vector<int> numbers;
    for (const auto& t : texts)
        if (t.Page == page && t.X == 65 && t.FontSize == 8)
            numbers.push_back(std::stoi(t.Text));
    return numbers;
}

int PdfPages(const std::string& path, bool& landscape)
{
    const QString pdf = QString::fromLatin1(QByteArray::fromStdString(ReadFile(path)));
    const QRegularExpression mediaBox(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    int pages = 0;
    landscape = true;
    for (auto match = mediaBox.globalMatch(pdf); match.hasNext(); ++pages)
    {
        const QRegularExpressionMatch box = match.next();
        landscape = landscape && box.captured(1).toDouble() > box.captured(2).toDouble();
    }
    return pages;
}
} // namespace

TEST(GridPrintingTest, LayoutBreaksColumnsAndRows)
{
    // Widths that fit in W - 100 stay on one page across; one column more moves it and the rest.
    EXPECT_EQ(LayoutPrintTable({300, 300, 300}, 100, 1100, 2, 50, 10, 1000).ColumnBreaks,
              std::vector<int>{0});
    EXPECT_EQ(LayoutPrintTable({300, 300, 300, 300, 10}, 100, 1100, 2, 50, 10, 1000).ColumnBreaks,
              (std::vector<int>{0, 3}));
    // A first column wider than the page opens no empty page group; a wide column that starts a
    // page is followed by the next column on a page of its own.
    EXPECT_EQ(LayoutPrintTable({5000, 100}, 100, 1100, 2, 50, 10, 1000).ColumnBreaks,
              (std::vector<int>{0, 1}));
    EXPECT_EQ(LayoutPrintTable({100, 5000, 100}, 100, 1100, 2, 50, 10, 1000).ColumnBreaks,
              (std::vector<int>{0, 1, 2}));

    // Rows: 50 of heading, rows of 100 on a page of 1000 - 100: eight rows per page.
    EXPECT_EQ(LayoutPrintTable({10}, 10, 1000, 20, 50, 100, 1000).RowBreaks, (std::vector<int>{1, 9, 17}));
    EXPECT_TRUE(LayoutPrintTable({10}, 10, 1000, 1, 50, 100, 1000).RowBreaks.empty());
    // A heading that leaves no room: every row on a page of its own, none empty.
    EXPECT_EQ(LayoutPrintTable({10}, 10, 1000, 4, 2000, 100, 1000).RowBreaks, (std::vector<int>{1, 2, 3}));
}

TEST(GridPrintingTest, ThreeRowGroupsByTwoColumnGroups)
{
    TempDir dir;
    TPrinter printer;
    // A first run finds how many record lines a page holds.
    const Texts probe = Print(printer, dir / "probe.pdf", Table(400, {"Name", "Amount"}));
    const int perPage = static_cast<int>(RecordNumbers(probe, 1).size());
    ASSERT_GT(perPage, 5);
    EXPECT_EQ(RecordNumbers(probe, 2).front(), perPage + 1);

    // Two columns that each take more than half the page width, and rows for three pages down.
    const int width = printer.PageWidth();
    QFont font("Arial");
    font.setPointSize(8);
    const QFontMetrics metrics(font, &printer.Printer());
    std::string tail;
    while (metrics.horizontalAdvance(QString::fromStdString(tail)) < width * 6 / 10)
        tail += "x";
    const int rows = 2 * perPage + 3;
    const PrintTable table = Table(rows, {"Name", "Amount"}, tail);
    const std::string path = dir / "table.pdf";
    const Texts texts = Print(printer, path, table);

    bool landscape = false;
    EXPECT_EQ(PdfPages(path, landscape), 6);
    EXPECT_TRUE(landscape);
    EXPECT_TRUE(printer.Landscape());

    // Page order: each row group with both column groups before the next row group.
    const int firstRows[6] = {1, 1, perPage + 1, perPage + 1, 2 * perPage + 1, 2 * perPage + 1};
    const char* titles[6] = {"Name", "Amount", "Name", "Amount", "Name", "Amount"};
    for (int page = 1; page <= 6; ++page)
    {
        SCOPED_TRACE(page);
        const auto* heading = Find(texts, page, "Velmora - Trade Allocation Data Window: 1");
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->X, 65);
        EXPECT_EQ(heading->Y, 65);
        EXPECT_EQ(heading->FontName, "Arial");
        EXPECT_EQ(heading->FontSize, 12);
        const auto* number = Find(texts, page, "Page " + std::to_string(page) + " of 6");
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->X, 65);

        // The second heading line: the report line with the user text and the time.
        bool report = false;
        for (const auto& t : texts)
        {
            if (t.Page == page && t.Text.rfind("Report generated by u42 on ", 0) == 0)
            {
                report = true;
                EXPECT_TRUE(
                    QRegularExpression(QStringLiteral("on \\d{4}\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                        .match(QString::fromStdString(t.Text))
                        .hasMatch())
                    << t.Text;
                EXPECT_GT(t.Y, heading->Y);
                EXPECT_LT(t.Y, number->Y);
            }
        }
        EXPECT_TRUE(report);

        const auto* record = Find(texts, page, "Record #");
        const auto* title = Find(texts, page, titles[page - 1]);
        ASSERT_NE(record, nullptr);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(record->FontSize, 10);
        EXPECT_EQ(record->X, 65);
        EXPECT_EQ(title->Y, record->Y);
        EXPECT_GT(title->X, record->X);
        EXPECT_EQ(Find(texts, page, titles[page % 2]), nullptr); // the other group's title

        const std::vector<int> numbers = RecordNumbers(texts, page);
        ASSERT_FALSE(numbers.empty());
        EXPECT_EQ(numbers.front(), firstRows[page - 1]);
        const int col = page % 2 == 1 ? 0 : 1;
        const std::string cell = "r" + std::to_string(numbers.front()) + "c" + std::to_string(col) + tail;
        const auto* first = Find(texts, page, cell);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->X, title->X);
        EXPECT_GT(first->Y, record->Y);
    }
    EXPECT_EQ(RecordNumbers(texts, 5).back(), rows);

    // A rule under the titles and under every record line, from x 65 to W - 35.
    int rules = 0;
    for (const auto& line : printer.Canvas().RecordedLines())
    {
        if (line.Page != 1)
            continue;
        ++rules;
        EXPECT_EQ(line.X1, 65);
        EXPECT_EQ(line.X2, width - 35);
        EXPECT_EQ(line.Y1, line.Y2);
    }
    EXPECT_EQ(rules, perPage + 1);
}

// Every printed text of a line ends clearly before the next text of that line begins, on paper:
// a date-time cell does not run into the next column, also in a PDF file's fine pixels.
TEST(GridPrintingTest, ColumnsAreAsWideAsWhatTheyPrint)
{
    TempDir dir;
    TPrinter printer;
    const PrintTable table = {{"Time", "Session", "Price"},
                              {"2026/12/17 15:50:15.642", "0", "0.0000"},
                              {"2026/12/17 05:00:01.001", "12", "1.5"}};
    const Texts texts = Print(printer, dir / "t.pdf", table);
    const int room = printer.Resolution() * 2 / 25; // 2 mm
    int gaps = 0;
    for (const auto& t : texts)
    {
        const TCanvas::TRecordedText* next = nullptr;
        for (const auto& n : texts)
            if (n.Page == t.Page && n.Y == t.Y && n.X > t.X && (next == nullptr || n.X < next->X))
                next = &n;
        if (next == nullptr)
            continue;
        QFont font(QString::fromStdString(t.FontName));
        font.setPointSize(t.FontSize);
        const int end =
            t.X + QFontMetrics(font, &printer.Printer()).horizontalAdvance(QString::fromLatin1(t.Text));
        EXPECT_GE(next->X - end, room) << t.Text << " | " << next->Text;
        ++gaps;
    }
    EXPECT_EQ(gaps, 3 * 3); // after "Record #" or the record number, and after two columns, on three lines
}

TEST(GridPrintingTest, EmptyTables)
{
    TempDir dir;
    TPrinter printer;
    // No column: nothing is printed, no job starts.
    EXPECT_TRUE(Print(printer, dir / "none.pdf", PrintTable{{}}).empty());
    EXPECT_TRUE(Print(printer, dir / "none.pdf", PrintTable{}).empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "none.pdf"));
    // Titles without data rows: a job without page content.
    EXPECT_TRUE(Print(printer, dir / "titles.pdf", Table(0, {"Name"})).empty());
    EXPECT_TRUE(std::filesystem::exists(dir / "titles.pdf"));
}

// Printing into a PDF file that cannot be written whole leaves no empty or cut file (a file of
// that name from before stays as it was) and tells why; with room again the file is printed
// whole, readable by its owner only, and no temporary file is left.
TEST(GridPrintingTest, APdfFileIsWrittenWholeOrNotAtAll)
{
    TempDir dir;
    const std::string folder = dir / "disk";
    std::filesystem::create_directory(folder);
    SmallDisk disk(folder, "64k");
    if (!disk.IsMounted())
        GTEST_SKIP() << "mounting a small disk needs root";
    const auto names = [&folder]
    {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename() != ".filler")
                found.insert(entry.path().filename().string());
        return found;
    };
    TPrinter printer;
    const std::string kept = folder + "/kept.pdf";
    WriteFile(kept, "old");
    // Pages enough to outgrow the disk.
    const PrintTable large = Table(1500, {"Name", "Amount", "Time"}, " 2024/03/03 14:05:09.642");
    const PrintTable small = Table(3, {"Name"});
    const struct
    {
        const char* what;
        std::function<bool()> prepare;
        const PrintTable& table;
        const char* reason;
    } failures[] = {
        {"larger than the room", [] { return true; }, large, "No space left on device"},
        {"full disk", [&] { return disk.Fill(); }, small, "No space left on device"},
        {"read-only folder", [&] { return disk.MakeReadOnly(); }, small, "Read-only file system"},
    };
    for (const auto& f : failures)
    {
        SCOPED_TRACE(f.what);
        ASSERT_TRUE(f.prepare());
        for (const std::string& path : {folder + "/print.pdf", kept})
        {
            printer.SetOutputFile(path);
            EXPECT_EQ(printer.OutputFile(), path);
            EXPECT_FALSE(PrintBusinessObject(printer, f.table, "Velmora", "Trades", "u42"));
            EXPECT_EQ(printer.ErrorText(), f.reason);
            EXPECT_FALSE(printer.Printing());
        }
        EXPECT_EQ(names(), std::set<std::string>{"kept.pdf"});
        EXPECT_EQ(ReadFile(kept), "old");
    }

    // With room: the whole file, readable by its owner only, and no temporary left.
    TempDir other;
    const std::string whole = other / "print.pdf";
    printer.SetOutputFile(whole);
    ASSERT_TRUE(PrintBusinessObject(printer, small, "Velmora", "Trades", "u42"));
    EXPECT_EQ(printer.ErrorText(), "");
    const std::string content = ReadFile(whole);
    EXPECT_EQ(content.rfind("%PDF", 0), 0u);
    EXPECT_NE(content.find("%%EOF"), std::string::npos);
    EXPECT_EQ(std::filesystem::status(whole).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(other.Path()))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, std::set<std::string>{"print.pdf"});
}
