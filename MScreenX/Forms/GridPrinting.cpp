#include "GridPrinting.h"

#include "Printers.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace
{
// The room after a column's widest text, in pixels of a 300 dpi printer: on a printer of finer
// pixels (a PDF file has 1200 to the inch) it keeps its width on paper, so that a column's
// widest text never meets the next column.
constexpr int kMargin = 30;
constexpr int kMarginResolution = 300;
constexpr int kLeft = 65;

void SetSize(TCanvas& canvas, int points)
{
    canvas.Font.Font.setPointSize(points);
}

const std::string& Text(const PrintTable& table, std::size_t row, std::size_t col)
{
    static const std::string empty;
    return col < table[row].size() ? table[row][col] : empty;
}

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

PrintLayout LayoutPrintTable(const std::vector<int>& columnWidths, int labelWidth, int pageWidth,
                             int rowCount, int headingHeight, int rowHeight, int pageHeight)
{
    PrintLayout layout;
    layout.ColumnBreaks.push_back(0);
    long long x = labelWidth;
    for (int c = 0; c < static_cast<int>(columnWidths.size()); ++c)
    {
        x += columnWidths[c];
        if (x > pageWidth - 100 && c != layout.ColumnBreaks.back())
        {
            layout.ColumnBreaks.push_back(c);
            x = static_cast<long long>(labelWidth) + columnWidths[c];
        }
    }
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
                         const std::string& caption, const std::string& userText)
{
    if (table.empty() || table[0].empty())
        return true;
    const int columns = static_cast<int>(table[0].size());
    const int rows = static_cast<int>(table.size());

    printer.SetLandscape(true);
    printer.SetTitle(applicationTitle);
    if (!printer.BeginDoc())
        return false;
    TCanvas& canvas = printer.Canvas();
    canvas.Font.Font.setFamily("Arial");
    const int pageWidth = printer.PageWidth();
    const int pageHeight = printer.PageHeight();

    // Heights are those of the first column title; widths hold each text with its margin.
    const int margin = std::max(kMargin, kMargin * printer.Resolution() / kMarginResolution);
    const std::string& firstTitle = table[0][0];
    SetSize(canvas, 12);
    const int h12 = canvas.TextHeight(firstTitle);
    SetSize(canvas, 10);
    const int h10 = canvas.TextHeight(firstTitle);
    const int p10 = canvas.Pen.Width;
    std::vector<int> widths(columns);
    for (int c = 0; c < columns; ++c)
        widths[c] = canvas.TextWidth(table[0][c]) + margin;
    int labelWidth = canvas.TextWidth("Record #") + margin;
    SetSize(canvas, 8);
    const int h8 = canvas.TextHeight(firstTitle);
    const int p8 = canvas.Pen.Width;
    for (int r = 1; r < rows; ++r)
    {
        for (int c = 0; c < columns; ++c)
            widths[c] = std::max(widths[c], canvas.TextWidth(Text(table, r, c)) + margin);
        labelWidth = std::max(labelWidth, canvas.TextWidth(Number(r, "%llu")) + margin);
    }
    const int l12 = h12 + 30;
    const int l10 = h10 + 30 + p10;
    const int l8 = h8 + 30 + p8;

    const PrintLayout layout =
        LayoutPrintTable(widths, labelWidth, pageWidth, rows, 4 * l12 + l10, l8, pageHeight);
    const int across = static_cast<int>(layout.ColumnBreaks.size());
    const int down = static_cast<int>(layout.RowBreaks.size());
    const int total = across * down;
    const int titleY = 4 * h12 + 185;

    bool first = true;
    for (int d = 0; d < down && !printer.Failed(); ++d)
    {
        const int firstRow = layout.RowBreaks[d];
        const int endRow = d + 1 < down ? layout.RowBreaks[d + 1] : rows;
        for (int a = 0; a < across && !printer.Failed(); ++a)
        {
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
            int x = labelWidth + 80;
            for (int c = firstCol; c < endCol; ++c)
            {
                canvas.TextOut(x, titleY, table[0][c]);
                x += widths[c] + 15;
            }
            Rule(canvas, titleY + l10 - 15, pageWidth);

            SetSize(canvas, 8);
            int y = titleY + l10;
            for (int r = firstRow; r < endRow; ++r)
            {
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
        }
    }
    return printer.EndDoc();
}
