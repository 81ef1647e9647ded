/*
 * Turns a copy of grid rows into delimited text, a slice at a time. The constructor writes the
 * title line; each Make call then appends rows through AddCell to the current text block until its
 * deadline, and mRow carries the position from one slice to the next. The format record decides
 * whether separators and line ends go before or after an item, and supplies the quoting run on
 * each appended cell.
 */
#include "ExportText.h"

#include "CSVExport.h"

#include <cstdio>

void QuoteClipboardCell(std::string& text, std::size_t from)
{
    if (from >= text.size())
        return;
    // A reader takes a cell that starts with a double quote, after blanks (LibreOffice skips
    // them), for a quoted one running on to its closing quote, over tabs and lines.
    const std::size_t first = text.find_first_not_of(' ', from);
    if ((first == std::string::npos || text[first] != '"') &&
        text.find_first_of("\t\r\n", from) == std::string::npos)
        return;
    std::string quoted;
    // The 8 spare bytes hold the two enclosing quotes and up to six doubled ones; more only cost a
    // reallocation.
    quoted.reserve(text.size() - from + 8);
    quoted += '"';
    for (std::size_t i = from; i < text.size(); ++i)
    {
        if (text[i] == '"')
            quoted += '"';
        quoted += text[i];
    }
    quoted += '"';
    text.replace(from, std::string::npos, quoted);
}

const ExportTextFormat& CSVTextFormat()
{
    static const ExportTextFormat format{';', true, "\r\n", true, QuoteCSVCell};
    return format;
}

const ExportTextFormat& ClipboardTextFormat()
{
    static const ExportTextFormat format{'\t', false, "\n", false, QuoteClipboardCell};
    return format;
}

// ---------------------------------------------------------------------------------------------

std::string& TextBlocks::Tail()
{
    // A line is never cut between blocks: a block is full once it holds its size less room
    // for a long line.
    if (mBlocks.empty() || mBlocks.back().size() + kBlockBytes / 16 > kBlockBytes)
        mBlocks.emplace_back().reserve(kBlockBytes);
    // The reference holds only until a later call adds a block, since growing the vector may move
    // its strings. A block counts as full above 983040 bytes (1048576 less 65536).
    return mBlocks.back();
}

std::string TextBlocks::Joined() const
{
    std::string text;
    text.reserve(mSize);
    for (const std::string& block : mBlocks)
        text += block;
    return text;
}

std::vector<std::string> TextBlocks::TakeBlocks()
{
    mSize = 0;
    return std::move(mBlocks);
}

// ---------------------------------------------------------------------------------------------

ExportText::ExportText(const ExportTextFormat& format, const std::vector<std::string>& titles,
                       std::unique_ptr<InterfaceViewSnapshot> rows, std::vector<int64_t> fields)
    : mFormat(format), mRows(std::move(rows)), mFields(std::move(fields))
{
    std::string& out = mText.Tail();
    const std::size_t before = out.size();
    bool first = true;
    for (const std::string& title : titles)
    {
        AddCell(out, title.data(), title.size(), first);
        first = false;
    }
    if (mFormat.LineEndAfterLast)
        out += mFormat.LineEnd;
    mText.Grew(out.size() - before);
}

void ExportText::AddCell(std::string& out, const char* text, std::size_t length, bool first)
{
    if (!first && !mFormat.SeparatorAfterLast)
        out += mFormat.Separator;
    // Quote takes everything from this offset to the end as the cell, so it must run before a
    // trailing separator is added; a tab already there would force quotes.
    const std::size_t from = out.size();
    out.append(text, length);
    mFormat.Quote(out, from);
    if (mFormat.SeparatorAfterLast)
        out += mFormat.Separator;
}

bool ExportText::Make(std::chrono::steady_clock::time_point until)
{
    if (!mRows)
        return true;
    InterfaceViewSnapshot& rows = *mRows;
    const uint64_t count = rows.Rows();
    char number[24];
    while (mRow < count)
    {
        const uint64_t row = mRow++;
        std::string& out = mText.Tail();
        const std::size_t before = out.size();
        // With line ends between lines, each row starts by ending the line before it, the title
        // line for row 0.
        if (!mFormat.LineEndAfterLast)
            out += mFormat.LineEnd;
        bool first = true;
        for (const int64_t field : mFields)
        {
            if (field < 0)
            {
                // Row numbers count from 1. The longest 64-bit value has 20 digits, so 24 bytes
                // are enough.
                const int length =
                    std::snprintf(number, sizeof number, "%llu", static_cast<unsigned long long>(row + 1));
                AddCell(out, number, static_cast<std::size_t>(length), first);
            }
            else
            {
                uint64_t length = 0;
                const char* text = rows.get_Value(static_cast<uint64_t>(field), row, length);
                AddCell(out, text, length, first);
            }
            first = false;
        }
        if (mFormat.LineEndAfterLast)
            out += mFormat.LineEnd;
        mText.Grew(out.size() - before);
        // The clock is read only after rows 31, 63, 95 and so on, so a call whose deadline has
        // already passed still makes 32 rows, or all that remain.
        if ((row & 31) == 31 && std::chrono::steady_clock::now() >= until)
            break;
    }
    rows.Done(mRow);
    if (mRow < count)
        return false;
    // The copies go as soon as their texts are made.
    mRows.reset();
    return true;
}
