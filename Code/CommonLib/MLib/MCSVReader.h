#pragma once
// Readers of one record from one separator-delimited line: by position (MCSVReader) or by the
// header's column titles (MCSVReaderByHeader). Cells are handed to the fields byte for byte (no
// quoting, no trimming); the readers point into the caller's line, which must outlive the walk.

#include "MObjectFormat.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

class MCSVTitleFormat;

// The n-th field of the walk takes the n-th cell.
class MCSVReader : public MObjectFormat
{
public:
    explicit MCSVReader(char separator);
    ~MCSVReader() override;

    void Initialise(const char* line, uint64_t count);
    void Init(char* line, unsigned long long count) override { Initialise(line, count); }
    void Reset() override { mPosition = 0; }
    char* GetBuffer() override { return const_cast<char*>(mLine); }
    uint64_t GetBufferLen() override { return mPosition; }
    void AddFunction(MObjectFunction& function) override;

private:
    char mSeparator;
    const char* mLine = nullptr;
    uint64_t mCount = 0;
    uint64_t mPosition = 0;
};

// Each field takes the cell of the column whose header text is the field's title.
class MCSVReaderByHeader : public MObjectFormat
{
public:
    struct DataPosInfo
    {
        const char* mStart;
        uint64_t mLength;
    };
    struct TitleIndexes
    {
        std::list<uint64_t> mColumns; // in line order
        std::list<uint64_t>::const_iterator mCursor;
    };
    using HeaderMap = std::map<std::string, TitleIndexes>;
    static constexpr uint64_t NoColumn = ~uint64_t(0);

    explicit MCSVReaderByHeader(char separator);
    ~MCSVReaderByHeader() override;

    // Matches the titles of the record class to the header's cells.
    void PrepareHeader(const MCSVTitleFormat& titles, const char* header, uint64_t count);
    // Splits a data line; true when it has as many cells as the header has columns.
    bool Initialise(const char* line, uint64_t count);
    bool BuildDataPositions();
    // Forgets the mapping, the cells, the line and the field count (the column count stays).
    void Reset() override;
    // Takes a new line without splitting it.
    void Reset(const char* line, uint64_t count);
    void AddFunction(MObjectFunction& function) override;

    void BuildDataHeaders(HeaderMap& map);
    void InsertDataHeaders(HeaderMap& map, const std::string& cell, uint64_t column);

    uint64_t GetColumnCount() const { return mColumnCount; }
    const std::vector<uint64_t>& GetTitleColumns() const { return mTitleColumns; }

private:
    template <class F> void Split(F&& onCell);

    char mSeparator;
    const char* mLine = nullptr;
    uint64_t mCount = 0;
    uint64_t mPosition = 0;
    std::vector<uint64_t> mTitleColumns;
    std::vector<DataPosInfo> mCells;
    uint64_t mNextField = 0;
    uint64_t mColumnCount = 0;
};
