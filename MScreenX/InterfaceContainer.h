#pragma once
// A grid data source for large lists of text lines: one record per line, kept in blocks that
// swap out to files, with its own filters, sort criteria and displayed rows (line numbers from 1).

#include "ColumnFilter.h"
#include "MSwapFile.h"

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class InterfaceContainer
{
public:
    // Index entries (offset, data block, length), 2^17 to an index block; line bytes in data
    // blocks of 262144 bytes, each line at a multiple of 4.
    static constexpr uint32_t kIndexEntrySize = 12;
    static constexpr uint32_t kEntriesPerIndexBlock = 131072;
    static constexpr uint32_t kDataBlockSize = 262144;

    // The swap files belong to the caller and must outlive the container; they are named name
    // followed by ".index" and ".data".
    InterfaceContainer(MSwapFileBase& indexFile, MSwapFileBase& dataFile, const std::string& name);
    virtual ~InterfaceContainer();
    InterfaceContainer(const InterfaceContainer&) = delete;
    InterfaceContainer& operator=(const InterfaceContainer&) = delete;

    // The text of a column in a line (line numbers from 1).
    virtual std::string GetValue(int32_t column, int32_t line) = 0;
    // Whether a column holds text (compared as text) rather than numbers.
    virtual bool IsColumnAString(int32_t column) const;
    // Empties lines, displayed rows, criteria and filters.
    virtual void Clear();

    // Stores a line and shows it (unfiltered) at the end; a line longer than a data block is
    // refused with an error record (false).
    bool AddLine(const char* text, uint32_t length);
    // The bytes of line index (from 0), not terminated; null and length 0 outside the lines.
    const char* GetLine(uint32_t index, uint32_t& length);
    uint32_t GetLineCount() const { return mLineCount; }

    // The displayed rows become every line in order.
    void ResetGrid();
    // Rebuilds the displayed rows through the filters; with negation the rows the filters
    // reject. True when any row is displayed.
    bool ApplyFilterOnAllData(bool negation);
    // One value against filter k of the set; r is the displayed row position of the value.
    bool CheckValueWithFilter(const std::string& cell, std::size_t k, std::size_t r, bool isString);
    // The "Having" item test: items cut at ";" (empty ones skipped); or: one item found in the
    // cell is enough, else every item must be.
    static bool CheckHavingFilter(const std::string& cell, const std::string& items, bool searchOr);
    // Orders the displayed rows by the sort criteria (stable).
    void SortData();
    bool FindColumnFilter(int32_t column) const;
    // Remove the first filter or criterion of the column, then filter and sort again.
    void RemoveColumnFilter(int32_t column);
    void RemoveColumnSort(int32_t column);
    // The sorted distinct texts of a column over every line, inserted in front of out.
    void GetColumnValues(int32_t column, StringVector& out);

    const std::vector<int32_t>& GetDisplayedRows() const { return mDisplayedRows; }
    // Sort criteria: column index and ascending, first criterion first.
    std::vector<std::pair<int32_t, bool>>& GetSortCriteria() { return mSortCriteria; }
    FilterData& GetFilters() { return mFilters; }

private:
    void StartStore();
    // Writes the lines to the trace stream when tracing for non-regression is on.
    void DumpVector();
    bool Less(const std::string& a, const std::string& b, bool isString) const;

    std::vector<int32_t> mDisplayedRows;
    MSwapFileBase& mIndexFile;
    MSwapFileBase& mDataFile;
    std::unique_ptr<MSwapContainer> mIndexBlocks;
    std::unique_ptr<MSwapContainer> mDataBlocks;
    char* mIndexData = nullptr;
    char* mData = nullptr;
    uint32_t mLineCount = 0;
    uint32_t mIndexEntries = 0;
    uint32_t mIndexBlockNo = 0;
    uint32_t mDataFill = 0;
    uint32_t mDataBlockNo = 0;
    std::vector<std::pair<int32_t, bool>> mSortCriteria;
    FilterData mFilters;
};

// Lines of items "name=value;", whose columns are named by item names.
class TLGInterfaceContainer : public InterfaceContainer
{
public:
    TLGInterfaceContainer(MSwapFileBase& indexFile, MSwapFileBase& dataFile, const std::string& name);

    // The item value of the column's name in the line.
    std::string GetValue(int32_t column, int32_t line) override;
    // The column's bit; a column outside 0 to 255 is no text column.
    bool IsColumnAString(int32_t column) const override;
    void Clear() override;
    // The value after the first occurrence of name in the line, up to the next ";"; empty when
    // the line, the name or a complete item is missing.
    virtual std::string GetCellValue(int32_t line, const std::string& name);

    // Filled by the owner.
    std::vector<std::string> mColumnNames;
    std::bitset<256> mStringColumns;
};
