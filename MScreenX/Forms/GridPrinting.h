#pragma once

#include <string>
#include <vector>

class TPrinter;

// The print table of a data window: row 0 the column titles, then the cells of every displayed
// row in display order, one text per grid column after the fixed first one.
using PrintTable = std::vector<std::vector<std::string>>;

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

// Prints the table on the printer in landscape, in Arial: every row group with each column
// group before the next row group, each page headed by the application title and caption, the
// report line with the user text and the time, and "Page N of M". A table without columns prints
// nothing; one without data rows starts and ends an empty job. False when the job could not start
// or failed (the printer's ErrorText says why); a failed write ends the drawing early.
bool PrintBusinessObject(TPrinter& printer, const PrintTable& table, const std::string& applicationTitle,
                         const std::string& caption, const std::string& userText);
