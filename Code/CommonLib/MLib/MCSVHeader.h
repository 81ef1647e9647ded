#pragma once
// Header line of a CSV file: the column titles of a record class, then property cells
// "name:value" (properties in name order, "Version" last), and its decoding.

#include "MFileHeaderBase.h"
#include "MTitleFormat.h"

#include <cstdint>
#include <string>
#include <vector>

class MCSVHeader : public MFileHeaderBase
{
public:
    explicit MCSVHeader(const std::string& separator);
    explicit MCSVHeader(char separator);
    ~MCSVHeader() override;

    // The title collector a record class is walked into (StaticIterator) before BuildHeader.
    MCSVTitleFormat& GetTitleFormat() { return mTitleFormat; }

    // Removes the properties, the collected and the decoded titles.
    void Clear();
    // Column numbers count from 1; column 0 is ignored.
    void SetTitle(uint64_t column, const std::string& title);
    // Empty for column 0 or a column beyond the decoded titles.
    std::string GetTitle(uint64_t column) const;
    uint64_t GetTitleCount() const { return mTitles.size(); }

    std::string BuildHeader() const;
    // Rebuilds the titles and properties from a header line.
    void DecodeHeader(const char* text, uint64_t length);
    // Whether a line is a header carrying the version property.
    bool HasVersionProperty(const char* text, uint64_t length) const;
    // Takes a "name:value" cell into the properties; false for a cell without ':'.
    bool SplitAndSetProperty(const std::string& cell);

private:
    std::string mSeparator;
    MCSVTitleFormat mTitleFormat;
    std::vector<std::string> mTitles;
};

// Removes leading and trailing blanks and tabs.
void TrimSpaces(std::string& text);
