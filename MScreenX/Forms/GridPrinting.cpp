/*
 * Keeps a table's texts in one flat buffer and prints them over as many landscape pages as the
 * columns and rows need. Printing goes in two passes: the first measures the titles and every cell
 * to get column widths and line heights, the second draws page by page. Between them
 * LayoutPrintTable turns those sizes into the first column and first row of each page. The page
 * total is therefore known before the first page is drawn, and each page can carry it. Progress
 * and cancel pass through atomics, tested at intervals in both passes.
 */
#include "GridPrinting.h"

#include "Printers.h"

#include <QFontMetrics>
#include <QPaintDevice>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>

namespace
{
// The room after a column's widest text, in pixels of a 300 dpi printer: on a printer of finer
// pixels (a PDF file has 1200 to the inch) it keeps its width on paper, so that a column's
// widest text never meets the next column.
constexpr int kMargin = 30;
// The margin scales up from this resolution: at 1200 dpi it is 30 * 1200 / 300 = 120 pixels, while
// a printer coarser than 300 dpi still gets 30.
constexpr int kMarginResolution = 300;
constexpr int kLeft = 65;

void SetSize(TCanvas& canvas, int points)
{
    canvas.Font.Font.setPointSize(points);
}

std::string Text(const PrintTable& table, std::size_t row, std::size_t col)
{
    return std::string(table.Cell(row, col));
}

// Relaxed order is enough, as the flag stands for itself and no other data is handed over with it.
// Without a progress there is nothing to cancel.
bool Cancelled(const PrintProgress* progress)
{
    return progress != nullptr && progress->Cancelled.load(std::memory_order_relaxed);
}

// The format must take a long long, as "%lli" does; its longest result, 20 characters, fits the
// buffer.
std::string Number(long long value, const char* format)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y.%m.%d %H:%M:%S", &local);
    return buffer;
}

void Rule(TCanvas& canvas, int y, int pageWidth)
{
    canvas.MoveTo(kLeft, y);
    canvas.LineTo(pageWidth - 35, y);
}
} // namespace

PrintTable::PrintTable(std::initializer_list<std::vector<std::string>> rows)
{
    for (const std::vector<std::string>& row : rows)
        AddRow(row);
}

// Both vectors grow together, so one row index serves for the row's first cell and for the start
// of its texts.
void PrintTable::AddRow()
{
    mRowCell.push_back(mCellEnd.size());
    mRowText.push_back(mText.size());
}

void PrintTable::AddRow(const std::vector<std::string>& cells)
{
    AddRow();
    for (const std::string& cell : cells)
        AddCell(cell);
}

void PrintTable::AddCell(std::string_view text)
{
    // A cell added before any row opens row 0, so that back() below has an element to read.
    if (mRowCell.empty())
        AddRow();
    mText.append(text);
    // A row's texts stay far below 4 GB: a cell's text is a field's text.
    mCellEnd.push_back(static_cast<uint32_t>(mText.size() - mRowText.back()));
}

void PrintTable::Reserve(std::size_t rows, std::size_t cells, std::size_t textBytes)
{
    mRowCell.reserve(rows);
    mRowText.reserve(rows);
    mCellEnd.reserve(cells);
    mText.reserve(textBytes);
}

void PrintTable::Clear()
{
    // Swapped out, so that the room goes too.
    std::string().swap(mText);
    std::vector<uint32_t>().swap(mCellEnd);
    std::vector<std::size_t>().swap(mRowCell);
    std::vector<std::size_t>().swap(mRowText);
}

std::size_t PrintTable::Cells(std::size_t row) const
{
    if (row >= mRowCell.size())
        return 0;
    // A row ends where the next one begins; the last row ends with the last cell.
    const std::size_t end = row + 1 < mRowCell.size() ? mRowCell[row + 1] : mCellEnd.size();
    return end - mRowCell[row];
}

std::string_view PrintTable::Cell(std::size_t row, std::size_t col) const
{
    // Cells gives 0 for a row past the end, so this one test covers a wrong row as well as a wrong
    // column.
    if (col >= Cells(row))
        return std::string_view();
    const std::size_t cell = mRowCell[row] + col;
    // Ends count from the start of the row's texts: "ab" and "c" have the ends 2 and 3, so cell 1
    // starts at 2 and is 1 long. The view points into mText and is void once the buffer grows or
    // is cleared.
    const std::size_t start = col == 0 ? 0 : mCellEnd[cell - 1];
    return std::string_view(mText).substr(mRowText[row] + start, mCellEnd[cell] - start);
}

std::vector<std::string> PrintTable::Row(std::size_t row) const
{
    std::vector<std::string> cells;
    for (std::size_t c = 0; c < Cells(row); ++c)
        cells.emplace_back(Cell(row, c));
    return cells;
}

std::size_t PrintTable::Capacity() const
{
    return mText.capacity() + mCellEnd.capacity() * sizeof(uint32_t) +
           (mRowCell.capacity() + mRowText.capacity()) * sizeof(std::size_t);
}

PrintLayout LayoutPrintTable(const std::vector<int>& columnWidths, int labelWidth, int pageWidth,
                             int rowCount, int headingHeight, int rowHeight, int pageHeight)
{
    PrintLayout layout;
    layout.ColumnBreaks.push_back(0);
    // Summed in 64 bits, so that many wide columns can't overflow an int.
    long long x = labelWidth;
    for (int c = 0; c < static_cast<int>(columnWidths.size()); ++c)
    {
        x += columnWidths[c];
        // With a label of 100, a page of 1100 and three columns of 400, x runs 500, 900, 1300;
        // 1300 is past 1000, so column 2 opens a page and x restarts at 500. A column too wide for
        // its page leaves x past the limit, and the next column breaks again.
        if (x > pageWidth - 100 && c != layout.ColumnBreaks.back())
        {
            layout.ColumnBreaks.push_back(c);
            x = static_cast<long long>(labelWidth) + columnWidths[c];
        }
    }
    // With the titles alone RowBreaks stays empty, which later gives zero pages.
    if (rowCount > 1)
    {
        layout.RowBreaks.push_back(1);
        long long y = headingHeight;
        for (int r = 1; r < rowCount; ++r)
        {
            y += rowHeight;
            if (y > pageHeight - 100 && r != layout.RowBreaks.back())
            {
                layout.RowBreaks.push_back(r);
                y = static_cast<long long>(headingHeight) + rowHeight;
            }
        }
    }
    return layout;
}

bool PrintBusinessObject(TPrinter& printer, const PrintTable& table, const std::string& applicationTitle,
                         const std::string& caption, const std::string& userText, PrintProgress* progress)
{
    if (table.Empty() || table.Cells(0) == 0)
        return true;
    // Row 0 sets the number of columns: further cells of a longer row are not printed, and missing
    // cells of a shorter one print as empty text.
    const int columns = static_cast<int>(table.Cells(0));
    const int rows = static_cast<int>(std::min<std::size_t>(table.Rows(), std::numeric_limits<int>::max()));

    printer.SetLandscape(true);
    printer.SetTitle(applicationTitle);
    if (!printer.BeginDoc())
        return false;
    // A cancel ends the job without a result.
    const auto cancelled = [&printer, progress]
    {
        if (!Cancelled(progress))
            return false;
        printer.Abort();
        return true;
    };
    TCanvas& canvas = printer.Canvas();
    canvas.Font.Font.setFamily("Arial");
    const int pageWidth = printer.PageWidth();
    const int pageHeight = printer.PageHeight();

    // Heights are those of the first column title; widths hold each text with its margin.
    const int margin = std::max(kMargin, kMargin * printer.Resolution() / kMarginResolution);
    const std::string firstTitle = Text(table, 0, 0);
    SetSize(canvas, 12);
    const int h12 = canvas.TextHeight(firstTitle);
    SetSize(canvas, 10);
    const int h10 = canvas.TextHeight(firstTitle);
    const int p10 = canvas.Pen.Width;
    // The widths start from the titles at 10 points; the cells, measured below at 8 points, can
    // only widen them.
    std::vector<int> widths(columns);
    for (int c = 0; c < columns; ++c)
        widths[c] = canvas.TextWidth(Text(table, 0, c)) + margin;
    int labelWidth = canvas.TextWidth("Record #") + margin;
    // Set before the metrics are made below, since a QFontMetrics keeps the font it was built
    // with.
    SetSize(canvas, 8);
    const int h8 = canvas.TextHeight(firstTitle);
    const int p8 = canvas.Pen.Width;
    {
        // The cells are measured as the canvas measures, on the printer's pixels, with one set of
        // metrics for them all.
        QPaintDevice* device = canvas.Painter() != nullptr ? canvas.Painter()->device() : nullptr;
        const QFontMetrics metrics =
            device != nullptr ? QFontMetrics(canvas.Font.Font, device) : QFontMetrics(canvas.Font.Font);
        QString text;
        for (int r = 1; r < rows; ++r)
        {
            // A cancel is looked for at every 256th row, not at each. At r = 256 the rows 1 to 255
            // are measured, hence r - 1.
            if (r % 256 == 0)
            {
                if (cancelled())
                    return false;
                if (progress != nullptr)
                    progress->RowsMeasured.store(r - 1, std::memory_order_relaxed);
            }
            for (int c = 0; c < columns; ++c)
            {
                const std::string_view cell =
                    table.Cell(static_cast<std::size_t>(r), static_cast<std::size_t>(c));
                text = QString::fromLatin1(cell.data(), static_cast<qsizetype>(cell.size()));
                widths[c] = std::max(widths[c], metrics.horizontalAdvance(text) + margin);
            }
            const std::string number = Number(r, "%llu");
            labelWidth = std::max(labelWidth, metrics.horizontalAdvance(QString::fromLatin1(
                                                  number.data(), static_cast<qsizetype>(number.size()))) +
                                                  margin);
        }
    }
    // Line steps: the text height plus 30 pixels, and for the two kinds of line with a rule below
    // them the pen's width too.
    const int l12 = h12 + 30;
    const int l10 = h10 + 30 + p10;
    const int l8 = h8 + 30 + p8;

    const PrintLayout layout =
        LayoutPrintTable(widths, labelWidth, pageWidth, rows, 4 * l12 + l10, l8, pageHeight);
    const int across = static_cast<int>(layout.ColumnBreaks.size());
    const int down = static_cast<int>(layout.RowBreaks.size());
    const int total = across * down;
    // The rows start at titleY + l10, 65 pixels lower than the heading height given to the layout.
    // The 100 pixels the layout keeps free at the bottom take that up and leave 35.
    const int titleY = 4 * h12 + 185;
    if (progress != nullptr)
    {
        // The loop above reports at multiples of 256, so the full count is stored here.
        progress->RowsMeasured.store(rows - 1);
        progress->PagesTotal.store(total);
    }

    bool first = true;
    for (int d = 0; d < down && !printer.Failed(); ++d)
    {
        const int firstRow = layout.RowBreaks[d];
        const int endRow = d + 1 < down ? layout.RowBreaks[d + 1] : rows;
        for (int a = 0; a < across && !printer.Failed(); ++a)
        {
            if (cancelled())
                return false;
            const int firstCol = layout.ColumnBreaks[a];
            const int endCol = a + 1 < across ? layout.ColumnBreaks[a + 1] : columns;
            if (!first)
                printer.NewPage();
            first = false;

            SetSize(canvas, 12);
            canvas.TextOut(kLeft, 65, applicationTitle + " - " + caption);
            canvas.TextOut(kLeft, h12 + 95, "Report generated by " + userText + " on " + LocalNow());
            canvas.TextOut(kLeft, 2 * h12 + 125,
                           "Page " + Number(printer.PageNumber(), "%lli") + " of " + Number(total, "%lli"));

            SetSize(canvas, 10);
            canvas.TextOut(kLeft, titleY, "Record #");
            // 80 is kLeft plus the gap of 15 used between columns. Titles and cells start at the
            // same x and take the same steps, which keeps them aligned.
            int x = labelWidth + 80;
            for (int c = firstCol; c < endCol; ++c)
            {
                canvas.TextOut(x, titleY, Text(table, 0, c));
                x += widths[c] + 15;
            }
            Rule(canvas, titleY + l10 - 15, pageWidth);

            SetSize(canvas, 8);
            int y = titleY + l10;
            for (int r = firstRow; r < endRow; ++r)
            {
                // Row 0 holds the titles, so the row index is also the record's number, counted
                // from 1.
                canvas.TextOut(kLeft, y, Number(r, "%lli"));
                x = labelWidth + 80;
                for (int c = firstCol; c < endCol; ++c)
                {
                    canvas.TextOut(x, y, Text(table, r, c));
                    x += widths[c] + 15;
                }
                Rule(canvas, y + l8 - 15, pageWidth);
                y += l8;
            }
            if (progress != nullptr)
                progress->PagesDone.fetch_add(1);
        }
    }
    // Every page drawn: the job ends whole.
    return printer.EndDoc();
}
