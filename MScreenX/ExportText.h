#pragma once
// The text of a data window's rows as an export writes it (a CSV file, the clipboard), made from
// a copy of the rows a slice at a time, so that the window handles its events between slices.

#include "InterfaceView.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Makes the cell that ends the text, from byte "from" on, one cell of a tab-separated clipboard
// table as spreadsheets read it: a cell holding a line feed, a carriage return or a tab, or
// starting with a double quote (blanks before it aside), goes between double quotes with each
// double quote doubled; any other cell, a quote inside it too, stays as it is.
void QuoteClipboardCell(std::string& text, std::size_t from);

// How the cells and lines of a text are written.
struct ExportTextFormat
{
    char Separator;           // between cells
    bool SeparatorAfterLast;  // after the last cell of a line too
    std::string_view LineEnd; // between lines
    bool LineEndAfterLast;    // after the last line too
    void (*Quote)(std::string& text, std::size_t from);
};

// CSV file lines: every cell followed by ";", every line by CRLF, cells quoted as QuoteCSVCell says.
const ExportTextFormat& CSVTextFormat();
// Clipboard table: cells separated by tabs, lines by line feeds, none after the last.
const ExportTextFormat& ClipboardTextFormat();

// A text in blocks of about kBlockBytes: it grows without ever copying what it holds, so that
// a text of hundreds of megabytes costs no long copy anywhere.
class TextBlocks
{
public:
    static constexpr std::size_t kBlockBytes = std::size_t(1) << 20;

    // The block that the next bytes go to, a new one when the last is full.
    std::string& Tail();
    std::size_t Size() const { return mSize; }
    const std::vector<std::string>& Blocks() const { return mBlocks; }
    // Counts the bytes that Tail() took since the last call.
    void Grew(std::size_t bytes) { mSize += bytes; }
    // The text as one string (for small texts and tests).
    std::string Joined() const;
    // Hands the blocks over; the text is empty afterwards.
    std::vector<std::string> TakeBlocks();

private:
    std::vector<std::string> mBlocks;
    std::size_t mSize = 0;
};

// The lines of a grid: the title line given at the request, then the copied rows in their order,
// their cells the fields given (-1: the row number), in the format given.
class ExportText
{
public:
    ExportText(const ExportTextFormat& format, const std::vector<std::string>& titles,
               std::unique_ptr<InterfaceViewSnapshot> rows, std::vector<int64_t> fields);

    // Makes lines until the clock passes until (at least a few rows); true once every line is made,
    // when the copy of the rows is let go.
    bool Make(std::chrono::steady_clock::time_point until);
    bool Done() const { return mRows == nullptr; }
    uint64_t RowsMade() const { return mRow; }
    TextBlocks& Text() { return mText; }

private:
    void AddCell(std::string& out, const char* text, std::size_t length, bool first);

    const ExportTextFormat& mFormat;
    std::unique_ptr<InterfaceViewSnapshot> mRows;
    std::vector<int64_t> mFields;
    uint64_t mRow = 0;
    TextBlocks mText;
};
