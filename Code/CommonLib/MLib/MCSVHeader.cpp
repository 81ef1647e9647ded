/*
 * Builds the header line of a CSV file and splits such a line back into titles and properties.
 * Titles live in two places: BuildHeader takes them from the title format, while DecodeHeader and
 * SetTitle fill mTitles, which GetTitle reads. Decoded titles therefore do not appear in a built
 * header. The properties are shared by both directions, and decoding clears everything first.
 */
#include "MCSVHeader.h"

#include "MStringUtil.h"

#include <cstring>

MCSVHeader::MCSVHeader(const std::string& separator) : mSeparator(separator), mTitleFormat(separator) {}
MCSVHeader::MCSVHeader(char separator) : MCSVHeader(std::string(1, separator)) {}
MCSVHeader::~MCSVHeader() = default;

void TrimSpaces(std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
    {
        text.clear();
        return;
    }
    const size_t last = text.find_last_not_of(" \t");
    text = text.substr(first, last - first + 1);
}

void MCSVHeader::Clear()
{
    MFileHeaderBase::Clear();
    mTitleFormat.Reset();
    mTitles.clear();
}

void MCSVHeader::SetTitle(uint64_t column, const std::string& title)
{
    if (column == 0)
        return;
    // Grows with spare room: setting column 3 on an empty list makes 13 entries, and GetTitleCount
    // then counts the blank ones too.
    if (column >= mTitles.size())
        mTitles.resize(column + 10);
    mTitles[column - 1] = title;
}

std::string MCSVHeader::GetTitle(uint64_t column) const
{
    if (column == 0 || column > mTitles.size())
        return std::string();
    return mTitles[column - 1];
}

std::string MCSVHeader::BuildHeader() const
{
    std::string line = mTitleFormat.get_Titles();
    const size_t s = mSeparator.size();
    // Adds a separator before the properties if the titles do not end in one; an empty title line
    // gets none.
    if (line.size() > s && line.compare(line.size() - s, s, mSeparator) != 0)
        line += mSeparator;
    for (const auto& [name, value] : mProperties)
        if (name != VersionPropertyName)
            line += name + ":" + value + mSeparator;
    const auto version = mProperties.find(VersionPropertyName);
    if (version != mProperties.end())
        line += VersionPropertyName + ":" + version->second + mSeparator;
    return line;
}

bool MCSVHeader::SplitAndSetProperty(const std::string& cell)
{
    // The first colon splits the cell, so "Path:a:b" gives the name "Path" and the value "a:b".
    const size_t colon = cell.find(':');
    if (colon == std::string::npos)
        return false;
    std::string name = cell.substr(0, colon);
    std::string value = cell.substr(colon + 1);
    TrimSpaces(name);
    TrimSpaces(value);
    SetProperty(name, value);
    return true;
}

void MCSVHeader::DecodeHeader(const char* text, uint64_t length)
{
    Clear();
    if (!text || length == 0)
        return;
    std::vector<std::string> cells;
    Split(cells, std::string_view(text, length), mSeparator.empty() ? '\0' : mSeparator[0]);
    // Properties are taken from both ends until a cell without a colon stops each side. The cells
    // "Id", "Name", "Rows:5", "Version:2" leave "Id" and "Name" as titles.
    size_t first = 0;
    size_t end = cells.size();
    while (first < end && SplitAndSetProperty(cells[first]))
        ++first;
    while (end > first && SplitAndSetProperty(cells[end - 1]))
        --end;
    mTitles.assign(cells.begin() + static_cast<std::ptrdiff_t>(first),
                   cells.begin() + static_cast<std::ptrdiff_t>(end));
}

bool MCSVHeader::HasVersionProperty(const char* text, uint64_t length) const
{
    if (!text)
        return false;
    if (length >= 8 && std::memcmp(text, "Version:", 8) == 0)
        return true;
    if (length < 10)
        return false;
    const char s = mSeparator.empty() ? '\0' : mSeparator[0];
    // The search starts 10 bytes before the end, which leaves room for a separator, "Version:" and
    // one more byte and passes over a closing separator. The first separator met going backwards
    // decides: in "A;Version:2;" it is the one at index 1.
    for (uint64_t p = length - 10 + 1; p-- > 0;)
        if (text[p] == s)
            return std::memcmp(text + p, ";Version", 8) == 0 && text[p + 8] == ':';
    return false;
}
