/*
 * Hands the cells of a CSV line to the fields of a record, one per AddFunction call. MCSVReader
 * takes the cells in line order, while MCSVReaderByHeader matches titles to columns once in
 * PrepareHeader and then looks up the column of each field. Each line goes through Initialise
 * before the record is walked. The line is not copied, so its buffer must outlive the walk.
 * Separators are found by a plain byte search, so quotes have no special meaning.
 */
#include "MCSVReader.h"

#include "MObjectFunction.h"
#include "MTitleFormat.h"

#include <cstring>

MCSVReader::MCSVReader(char separator) : MObjectFormat(true, false), mSeparator(separator) {}

MCSVReader::~MCSVReader() = default;

void MCSVReader::Initialise(const char* line, uint64_t count)
{
    mLine = line;
    mCount = line != nullptr ? count : 0;
    mPosition = 0;
}

void MCSVReader::AddFunction(MObjectFunction& function)
{
    if (mPosition < mCount)
    {
        const char* start = mLine + mPosition;
        const void* sep = std::memchr(start, mSeparator, mCount - mPosition);
        if (sep != nullptr)
        {
            const uint64_t end = static_cast<const char*>(sep) - mLine;
            mPosition = end + 1;
            function.SetCharArray(start, end - (start - mLine), false);
            return;
        }
        // The last cell loses at most two trailing control characters (a CR LF).
        uint64_t end = mCount;
        for (int dropped = 0; dropped < 2 && end > 0 && static_cast<unsigned char>(mLine[end - 1]) < 32;
             ++dropped)
            --end;
        // The position can lie beyond the trimmed end. After "7\r\n" has given "7" it is 2 while
        // the end is 1, so only line-end characters are left and the field counts as missing.
        if (mPosition <= end)
        {
            const uint64_t from = mPosition;
            mPosition = end < mCount ? end + 1 : mCount;
            function.SetCharArray(start, end - from, false);
            return;
        }
        mPosition = mCount;
    }
    // Without mClearAtEnd, a field that has no cell left keeps the value it had.
    if (mClearAtEnd)
        function.SetCharArray("", 0, false);
}

MCSVReaderByHeader::MCSVReaderByHeader(char separator) : MObjectFormat(true, false), mSeparator(separator) {}

MCSVReaderByHeader::~MCSVReaderByHeader() = default;

// A separator at the very end opens no further cell: "a;b;" gives two cells, "a;;b" three. The
// last cell keeps its line-end characters, unlike in MCSVReader.
template <class F> void MCSVReaderByHeader::Split(F&& onCell)
{
    while (mPosition < mCount)
    {
        const char* start = mLine + mPosition;
        const void* sep = std::memchr(start, mSeparator, mCount - mPosition);
        const uint64_t length = sep != nullptr ? static_cast<const char*>(sep) - start : mCount - mPosition;
        onCell(start, length);
        mPosition += length + (sep != nullptr ? 1 : 0);
    }
}

void MCSVReaderByHeader::InsertDataHeaders(HeaderMap& map, const std::string& cell, uint64_t column)
{
    map[cell].mColumns.push_back(column);
}

void MCSVReaderByHeader::BuildDataHeaders(HeaderMap& map)
{
    uint64_t column = 0;
    Split([&](const char* start, uint64_t length)
          { InsertDataHeaders(map, std::string(start, length), column++); });
    mColumnCount = column;
}

// Repeated titles are paired in order: with the header "A;B;A", the first field titled A gets
// column 0, the second column 2 and a third NoColumn.
void MCSVReaderByHeader::PrepareHeader(const MCSVTitleFormat& titles, const char* header, uint64_t count)
{
    Reset(header, count);
    mTitleColumns.clear();
    HeaderMap map;
    BuildDataHeaders(map);
    // Set only once the map is complete, as adding a column may invalidate an iterator taken
    // earlier.
    for (auto& entry : map)
        entry.second.mCursor = entry.second.mColumns.begin();
    for (const std::string& title : titles.get_TitleList())
    {
        auto found = map.find(title);
        if (found != map.end() && found->second.mCursor != found->second.mColumns.end())
            mTitleColumns.push_back(*found->second.mCursor++);
        else
            mTitleColumns.push_back(NoColumn);
    }
}

void MCSVReaderByHeader::Reset()
{
    mTitleColumns.clear();
    mCells.clear();
    mLine = nullptr;
    mCount = 0;
    mPosition = 0;
    mNextField = 0;
}

// Keeps mTitleColumns, so one PrepareHeader serves all the lines that follow; the overload without
// parameters drops it.
void MCSVReaderByHeader::Reset(const char* line, uint64_t count)
{
    mCells.clear();
    mLine = line;
    mCount = line != nullptr ? count : 0;
    mPosition = 0;
    mNextField = 0;
}

// False means that the line has more or fewer cells than the header; the cells found can still be
// read.
bool MCSVReaderByHeader::BuildDataPositions()
{
    Split([&](const char* start, uint64_t length) { mCells.push_back({start, length}); });
    return mCells.size() == mColumnCount;
}

bool MCSVReaderByHeader::Initialise(const char* line, uint64_t count)
{
    Reset(line, count);
    return BuildDataPositions();
}

// Fields are identified by the count of calls alone, so the walk must visit them in the order in
// which the titles were collected. A field without a column or cell is set to an empty text.
void MCSVReaderByHeader::AddFunction(MObjectFunction& function)
{
    const uint64_t field = mNextField++;
    if (field < mTitleColumns.size())
    {
        const uint64_t column = mTitleColumns[field];
        if (column != NoColumn && column < mCells.size())
        {
            function.SetCharArray(mCells[column].mStart, mCells[column].mLength, false);
            return;
        }
    }
    function.SetCharArray("", 0, false);
}
