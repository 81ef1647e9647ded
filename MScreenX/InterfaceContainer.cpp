/*
 * Stores text lines in fixed-size data blocks and finds each through an index entry with its
 * offset, block number and length. AddLine writes at the end of the newest blocks; GetLine goes
 * from line index to index block, entry and data block. mDisplayedRows lies on top: line numbers
 * from 1 that filtering rebuilds from all lines and sorting then permutes, so a sort must follow a
 * filter run. Cells are read through the virtual GetValue, which the derived class answers by
 * searching the line for a "name=value;" item.
 */
#include "InterfaceContainer.h"

#include "MFloat.h"
#include "MInterface.h"
#include "MTrace.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <numeric>
#include <string_view>

namespace
{
constexpr int kDecimals = 4;

struct IndexEntry
{
    uint32_t Offset;
    uint32_t Block;
    uint32_t Length;
};
// Places in an index block are multiples of kIndexEntrySize while the copies use sizeof, so a
// mismatch would make neighbouring entries overlap.
static_assert(sizeof(IndexEntry) == InterfaceContainer::kIndexEntrySize);

int64_t Number(const std::string& text)
{
    return MFloatUtil::Assign(text.data(), text.size(), kDecimals);
}

// Byte order with bytes as signed 8-bit values; a text that begins the other is the smaller.
int CompareSigned(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        // A byte of 0xE9 counts as -23 here and so sorts before "A" (65), whereas std::string's
        // own comparison would put it after.
        const auto x = static_cast<signed char>(a[i]);
        const auto y = static_cast<signed char>(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

void NameFile(MSwapFileBase& file, const std::string& name)
{
    file.SetBaseName(name);
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Swap File : %s, Block Files : %u x %u", name.c_str(),
           static_cast<unsigned>(file.GetBlocksPerFile()), static_cast<unsigned>(file.GetBlockSize()));
}
} // namespace

InterfaceContainer::InterfaceContainer(MSwapFileBase& indexFile, MSwapFileBase& dataFile,
                                       const std::string& name)
    : mIndexFile(indexFile), mDataFile(dataFile)
{
    StartStore();
    NameFile(mIndexFile, name + ".index");
    NameFile(mDataFile, name + ".data");
}

InterfaceContainer::~InterfaceContainer() = default;

// Both containers get block 0 at once, so AddLine has a place to write from the first line on. The
// old containers are released before new ones are built on the same files.
void InterfaceContainer::StartStore()
{
    mIndexBlocks.reset();
    mDataBlocks.reset();
    mIndexBlocks =
        std::make_unique<MSwapContainer>(mIndexFile, uint64_t{kIndexEntrySize} * kEntriesPerIndexBlock, 2, 1);
    mDataBlocks = std::make_unique<MSwapContainer>(mDataFile, kDataBlockSize, 2, 1);
    mIndexData = mIndexBlocks->AddBlock();
    mData = mDataBlocks->AddBlock();
    mLineCount = 0;
    mIndexEntries = 0;
    mIndexBlockNo = 0;
    mDataFill = 0;
    mDataBlockNo = 0;
}

bool InterfaceContainer::IsColumnAString(int32_t) const
{
    return false;
}

bool InterfaceContainer::AddLine(const char* text, uint32_t length)
{
    if (length > kDataBlockSize)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "Line of %u bytes does not fit a data block of %u bytes", static_cast<unsigned>(length),
               static_cast<unsigned>(kDataBlockSize));
        return false;
    }
    // Displayed rows hold line numbers as int32_t from 1, so the last line accepted gets number
    // INT32_MAX and the next one would overflow.
    if (mLineCount >= static_cast<uint32_t>(INT32_MAX))
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Line store full at %u lines",
               static_cast<unsigned>(mLineCount));
        return false;
    }
    mDisplayedRows.push_back(static_cast<int32_t>(mLineCount + 1));
    // A line is never split, so GetLine can return one pointer to all its bytes. With 262140 bytes
    // filled, a line of 8 would end at 262148 and therefore opens a new block.
    if (uint64_t{mDataFill} + length > kDataBlockSize)
    {
        mData = mDataBlocks->AddBlock();
        ++mDataBlockNo;
        mDataFill = 0;
    }
    const uint32_t offset = mDataFill;
    if (length > 0)
        std::memcpy(mData + offset, text, length);
    // Rounds up to a multiple of 4: a line of 5 bytes moves the fill by 8, an empty one by 0. The
    // block size is also such a multiple, so the fill never passes it.
    mDataFill += (length + 3) & ~3u;
    // Each index block must be filled completely before the next is opened, because GetLine finds
    // the block by dividing the line index by kEntriesPerIndexBlock.
    if (mIndexEntries == kEntriesPerIndexBlock)
    {
        mIndexData = mIndexBlocks->AddBlock();
        ++mIndexBlockNo;
        mIndexEntries = 0;
    }
    const IndexEntry entry{offset, mDataBlockNo, length};
    std::memcpy(mIndexData + uint64_t{mIndexEntries} * kIndexEntrySize, &entry, sizeof entry);
    ++mIndexEntries;
    ++mLineCount;
    return true;
}

const char* InterfaceContainer::GetLine(uint32_t index, uint32_t& length)
{
    length = 0;
    if (index >= mLineCount)
        return nullptr;
    IndexEntry entry;
    // Line index 131073 lies in index block 1 as entry 1, 12 bytes into it. The entry is copied
    // out before the data block is fetched.
    const char* block = mIndexBlocks->GetBlock(index / kEntriesPerIndexBlock);
    std::memcpy(&entry, block + uint64_t{index % kEntriesPerIndexBlock} * kIndexEntrySize, sizeof entry);
    length = entry.Length;
    return mDataBlocks->GetBlock(entry.Block) + entry.Offset;
}

void InterfaceContainer::ResetGrid()
{
    mDisplayedRows.resize(mLineCount);
    std::iota(mDisplayedRows.begin(), mDisplayedRows.end(), 1);
}

// The ordering test behind the range operators: "a <= b" is written as !Less(b, a), so cells that
// convert to the same number count as equal there.
bool InterfaceContainer::Less(const std::string& a, const std::string& b, bool isString) const
{
    return isString ? a < b : Number(a) < Number(b);
}

bool InterfaceContainer::CheckHavingFilter(const std::string& cell, const std::string& items, bool searchOr)
{
    // For "ab;;cd" the cuts are 0 to 2, 3 to 3 (empty, skipped) and 4 to 6; start then becomes 7,
    // past the size, and the loop ends.
    std::size_t start = 0;
    while (start <= items.size())
    {
        std::size_t end = items.find(';', start);
        if (end == std::string::npos)
            end = items.size();
        if (end > start)
        {
            const bool found = cell.find(items.data() + start, 0, end - start) != std::string::npos;
            if (searchOr && found)
                return true;
            if (!searchOr && !found)
                return false;
        }
        start = end + 1;
    }
    // Either no item was found when one would do, or none was missing when all are needed. A list
    // without items thus gives false with searchOr and true without.
    return !searchOr;
}

bool InterfaceContainer::CheckValueWithFilter(const std::string& cell, std::size_t k, std::size_t r,
                                              bool isString)
{
    if (k >= mFilters.Filters.size())
        return false;
    const ColumnFilter& filter = mFilters.Filters[k];
    std::string compared = filter.Value;
    if (filter.CompareWithColumn)
    {
        // r must be a position in the current mDisplayedRows, since the other cell is read from
        // the line found there; a position past the end falls back to 0, which is no line number.
        const int32_t line = r < mDisplayedRows.size() ? mDisplayedRows[r] : 0;
        compared = GetValue(static_cast<int32_t>(filter.ComparedColumnIndex), line);
    }
    switch (filter.Operator)
    {
    case OperatorLess:
        return Less(cell, compared, isString);
    case OperatorLessOrEqual:
        return !Less(compared, cell, isString);
    case OperatorGreaterOrEqual:
        return !Less(cell, compared, isString);
    case OperatorGreater:
        return Less(compared, cell, isString);
    case OperatorEqual:
        // Equality looks at the text even in number columns, so "1.0" does not equal "1". A filled
        // ValueList takes the place of the single compared value.
        if (filter.ValueList.empty())
            return cell == compared;
        return std::find(filter.ValueList.begin(), filter.ValueList.end(), cell) != filter.ValueList.end();
    case OperatorBetween:
    {
        const bool above = filter.MinimumIncluded ? !Less(cell, filter.Minimum, isString)
                                                  : Less(filter.Minimum, cell, isString);
        const bool below = filter.MaximumIncluded ? !Less(filter.Maximum, cell, isString)
                                                  : Less(cell, filter.Maximum, isString);
        return above && below;
    }
    case OperatorHaving:
        if (cell.empty())
            return filter.AcceptNull;
        return CheckHavingFilter(cell, compared, filter.SearchOperator);
    case OperatorIsLike:
        return MTInterface_IsLikeChar(cell.c_str(), compared.c_str());
    default:
        return false;
    }
}

// Starts from all lines again, so earlier filter results and any sort order are lost; callers that
// want an order call SortData next.
bool InterfaceContainer::ApplyFilterOnAllData(bool negation)
{
    ResetGrid();
    if (mFilters.Filters.empty())
        return true;
    std::vector<int32_t> kept;
    for (std::size_t r = 0; r < mDisplayedRows.size(); ++r)
    {
        const int32_t line = mDisplayedRows[r];
        bool pass = true;
        for (std::size_t k = 0; k < mFilters.Filters.size() && pass; ++k)
        {
            const ColumnFilter& filter = mFilters.Filters[k];
            const auto column = static_cast<int32_t>(filter.ColumnIndex);
            const bool result = CheckValueWithFilter(GetValue(column, line), k, r, IsColumnAString(column));
            // With Negation set, a true result fails the line and a false one passes it. The
            // negation argument inverts the joined outcome in the same way.
            pass = result != filter.Negation;
        }
        if (pass != negation)
            kept.push_back(line);
    }
    // The list is replaced only after the loop, because CheckValueWithFilter looks up rows by
    // position in mDisplayedRows while the loop runs.
    mDisplayedRows = std::move(kept);
    return !mDisplayedRows.empty();
}

void InterfaceContainer::SortData()
{
    if (mSortCriteria.empty() || mDisplayedRows.empty())
        return;
    const std::size_t criteria = mSortCriteria.size();
    std::vector<bool> isString(criteria);
    for (std::size_t c = 0; c < criteria; ++c)
        isString[c] = IsColumnAString(mSortCriteria[c].first);
    // Every sort cell is read once: texts of text columns, numbers of the others.
    const std::size_t rows = mDisplayedRows.size();
    // Cells lie row after row in one flat array: with 2 criteria, criterion 1 of row 3 is at 3 * 2
    // + 1 = 7.
    std::vector<std::string> texts(rows * criteria);
    std::vector<int64_t> numbers(rows * criteria);
    for (std::size_t r = 0; r < rows; ++r)
    {
        for (std::size_t c = 0; c < criteria; ++c)
        {
            std::string cell = GetValue(mSortCriteria[c].first, mDisplayedRows[r]);
            if (isString[c])
                texts[r * criteria + c] = std::move(cell);
            else
                numbers[r * criteria + c] = Number(cell);
        }
    }
    std::vector<uint32_t> order(rows);
    std::iota(order.begin(), order.end(), 0u);
    // Positions are sorted, so the cells read above stay in place. Stability keeps rows that tie
    // on every criterion in their previous order.
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b)
                     {
                         for (std::size_t c = 0; c < criteria; ++c)
                         {
                             int compare;
                             if (isString[c])
                                 compare = CompareSigned(texts[a * criteria + c], texts[b * criteria + c]);
                             else
                             {
                                 const int64_t x = numbers[a * criteria + c];
                                 const int64_t y = numbers[b * criteria + c];
                                 compare = x < y ? -1 : (x > y ? 1 : 0);
                             }
                             if (compare != 0)
                                 return mSortCriteria[c].second ? compare < 0 : compare > 0;
                         }
                         return false;
                     });
    std::vector<int32_t> sorted(rows);
    for (std::size_t i = 0; i < rows; ++i)
        sorted[i] = mDisplayedRows[order[i]];
    mDisplayedRows = std::move(sorted);
}

bool InterfaceContainer::FindColumnFilter(int32_t column) const
{
    return std::any_of(mFilters.Filters.begin(), mFilters.Filters.end(),
                       [column](const ColumnFilter& filter) { return filter.ColumnIndex == column; });
}

void InterfaceContainer::RemoveColumnFilter(int32_t column)
{
    const auto found =
        std::find_if(mFilters.Filters.begin(), mFilters.Filters.end(),
                     [column](const ColumnFilter& filter) { return filter.ColumnIndex == column; });
    if (found != mFilters.Filters.end())
        mFilters.Filters.erase(found);
    // Lines the removed filter had hidden can only come back from the full list, and the rebuild
    // leaves line order, so the remaining sort is applied last.
    ResetGrid();
    ApplyFilterOnAllData(false);
    SortData();
}

void InterfaceContainer::RemoveColumnSort(int32_t column)
{
    const auto found = std::find_if(mSortCriteria.begin(), mSortCriteria.end(),
                                    [column](const auto& criterion) { return criterion.first == column; });
    if (found != mSortCriteria.end())
        mSortCriteria.erase(found);
    // Sorting the current rows again would not do: the stable sort would keep the removed
    // criterion's order among ties. The rows first go back to line order.
    ResetGrid();
    ApplyFilterOnAllData(false);
    SortData();
}

void InterfaceContainer::GetColumnValues(int32_t column, StringVector& out)
{
    std::vector<std::string> values;
    values.reserve(mLineCount);
    for (uint32_t n = 1; n <= mLineCount; ++n)
    {
        std::string value = GetValue(column, static_cast<int32_t>(n));
        const std::size_t zero = value.find('\0');
        if (zero != std::string::npos)
            value.resize(zero);
        values.push_back(std::move(value));
    }
    // CompareSigned gives 0 only for identical texts, so duplicates end up side by side, as
    // std::unique needs.
    std::sort(values.begin(), values.end(),
              [](const std::string& a, const std::string& b) { return CompareSigned(a, b) < 0; });
    values.erase(std::unique(values.begin(), values.end()), values.end());
    out.insert(out.begin(), std::make_move_iterator(values.begin()), std::make_move_iterator(values.end()));
}

void InterfaceContainer::DumpVector()
{
    if (MTrace::mTraceLevel <= 0 || !MTrace::mTestNoRegression || tttt == nullptr)
        return;
    *tttt << "------" << mLineCount << '\n';
    for (uint32_t i = 0; i < mLineCount; ++i)
    {
        uint32_t length = 0;
        const char* data = GetLine(i, length);
        if (data)
            tttt->write(data, static_cast<std::streamsize>(length));
        *tttt << '\n';
    }
    tttt->flush();
}

void InterfaceContainer::Clear()
{
    mDisplayedRows.clear();
    // The dump reads the lines through GetLine, so it must run before the blocks are released.
    DumpVector();
    // The blocks start again from number 0, so the swapped-out ones go with their files.
    mIndexBlocks.reset();
    mDataBlocks.reset();
    mIndexFile.Clear();
    mDataFile.Clear();
    StartStore();
    mSortCriteria.clear();
    mFilters.Filters.clear();
}

TLGInterfaceContainer::TLGInterfaceContainer(MSwapFileBase& indexFile, MSwapFileBase& dataFile,
                                             const std::string& name)
    : InterfaceContainer(indexFile, dataFile, name)
{
}

std::string TLGInterfaceContainer::GetValue(int32_t column, int32_t line)
{
    if (column < 0 || static_cast<std::size_t>(column) >= mColumnNames.size())
        return std::string();
    return GetCellValue(line, mColumnNames[static_cast<std::size_t>(column)]);
}

bool TLGInterfaceContainer::IsColumnAString(int32_t column) const
{
    return column >= 0 && column < static_cast<int32_t>(mStringColumns.size()) &&
           mStringColumns.test(static_cast<std::size_t>(column));
}

void TLGInterfaceContainer::Clear()
{
    InterfaceContainer::Clear();
    mColumnNames.clear();
}

std::string TLGInterfaceContainer::GetCellValue(int32_t line, const std::string& name)
{
    if (line <= 0 || GetLineCount() == 0)
        return std::string();
    uint32_t length = 0;
    const char* data = GetLine(static_cast<uint32_t>(line - 1), length);
    const std::string_view text(data ? data : "", length);
    const std::size_t place = text.find(name);
    if (place == std::string_view::npos)
        return std::string();
    const std::size_t equal = text.find('=', place + 1);
    if (equal == std::string_view::npos)
        return std::string();
    // The ";" is sought from the second character after "=": an empty value reaches to the
    // following ";".
    const std::size_t end = text.find(';', equal + 2);
    if (end == std::string_view::npos)
        return std::string();
    // For "Qty=12;" the "=" is at 3 and the ";" at 6, so 2 characters from 4 on are taken: "12".
    return std::string(text.substr(equal + 1, end - equal - 1));
}
