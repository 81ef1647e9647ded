#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class TPrinter;

// The print table of a data window: row 0 the column titles, then the cells of every displayed
// row in display order, one text per grid column after the fixed first one. The texts lie in one
// buffer with a 32-bit end per cell, so that a table of millions of cells takes little more room
// than its texts and is freed at once.
class PrintTable
{
public:
    PrintTable() = default;
    PrintTable(std::initializer_list<std::vector<std::string>> rows);
    PrintTable(PrintTable&&) noexcept = default;
    PrintTable& operator=(PrintTable&&) noexcept = default;
    PrintTable(const PrintTable&) = default;
    PrintTable& operator=(const PrintTable&) = default;

    // Starts the next row; its cells follow with AddCell.
    void AddRow();
    void AddRow(const std::vector<std::string>& cells);
    void AddCell(std::string_view text);
    // Room for the rows and texts expected, so that the buffers grow by no copies.
    void Reserve(std::size_t rows, std::size_t cells, std::size_t textBytes);
    // Frees every text.
    void Clear();

    std::size_t Rows() const { return mRowCell.size(); }
    bool Empty() const { return mRowCell.empty(); }
    std::size_t Cells(std::size_t row) const;
    // The text of a cell; empty beyond the row's cells or the rows.
    std::string_view Cell(std::size_t row, std::size_t col) const;
    std::vector<std::string> Row(std::size_t row) const;
    std::size_t TextBytes() const { return mText.size(); }
    // The bytes held, with the room reserved.
    std::size_t Capacity() const;

private:
    std::string mText;
    // Per cell the end of its text in its row's texts; per row its first cell and its texts' start.
    std::vector<uint32_t> mCellEnd;
    std::vector<std::size_t> mRowCell;
    std::vector<std::size_t> mRowText;
};

// Where a printed table breaks: the first column of each page across (from 0) and the first row
// of each page down (from 1), in printer pixels of the widths and heights given.
struct PrintLayout
{
    std::vector<int> ColumnBreaks;
    std::vector<int> RowBreaks;
};

// Splits columns of the widths given (each with its margin) over pages of usable width
// pageWidth - 100 after the record-number column, and rows of rowHeight over pages of usable
// height pageHeight - 100 below a heading of headingHeight. A column or row that starts a page
// never starts another, so a first column wider than the page opens no empty page.
PrintLayout LayoutPrintTable(const std::vector<int>& columnWidths, int labelWidth, int pageWidth,
                             int rowCount, int headingHeight, int rowHeight, int pageHeight);

// A print's progress and its cancel, shared between the thread that prints and one that follows it:
// the data rows measured, the pages to print (0 while the texts are measured) and those done.
struct PrintProgress
{
    std::atomic<int> RowsMeasured{0};
    std::atomic<int> PagesTotal{0};
    std::atomic<int> PagesDone{0};
    std::atomic<bool> Cancelled{false};
};

// Prints the table on the printer in landscape, in Arial: every row group with each column
// group before the next row group, each page headed by the application title and caption, the
// report line with the user text and the time, and "Page N of M". A table without columns prints
// nothing; one without data rows starts and ends an empty job. False when the job could not start
// or failed (the printer's ErrorText says why); a failed write ends the drawing early. With a
// progress, the pages done count up as they are drawn, and a cancel ends the job without a
// result (the printer's Abort: no PDF file, no error text) and returns false.
bool PrintBusinessObject(TPrinter& printer, const PrintTable& table, const std::string& applicationTitle,
                         const std::string& caption, const std::string& userText,
                         PrintProgress* progress = nullptr);
