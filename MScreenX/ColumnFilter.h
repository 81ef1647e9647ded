#pragma once
// The filter and sort model of a data window: column filters and their sets, sort criteria by
// column title and saved column places. Columns are named by their default titles.

#include "MInterface.h"
#include "WindowMessages.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class MInterfaceFormat;

// The operator of a column filter; any other value lets no record pass.
enum OperatorId : int32_t
{
    OperatorLess = 0,
    OperatorLessOrEqual = 1,
    OperatorEqual = 2,
    OperatorGreaterOrEqual = 3,
    OperatorGreater = 4,
    OperatorBetween = 5,
    OperatorHaving = 6,
    OperatorIsLike = 7,
};

// The filter of one column.
class ColumnFilter
{
public:
    bool operator==(const ColumnFilter& other) const;
    bool operator!=(const ColumnFilter& other) const { return !(*this == other); }
    // Empties the values; keeps the column, the operator, the negation and the compared index.
    void ClearData();

    int64_t ColumnIndex = 0;
    HWND WindowHandle = 0;
    std::string SourceWindow;
    std::string SourceColumn;
    std::string ColumnDefaultTitle;
    OperatorId Operator = OperatorEqual;
    bool Negation = false;
    std::string Value;
    bool AcceptNull = false;
    std::string Minimum;
    std::string Maximum;
    bool MinimumIncluded = false;
    bool MaximumIncluded = false;
    StringVector ValueList;
    bool CompareWithColumn = false;
    std::string ComparedColumnDefaultTitle;
    int64_t ComparedColumnIndex = 0;
    bool DeltaTime = false;
    // "Having": true passes on one item ("OR"), false needs every item ("AND").
    bool SearchOperator = true;
    int64_t ListPosition = 0;
};

// A filter set: a record must pass every filter. The alert settings serve the window's own set.
class FilterData
{
public:
    void ClearAlert();
    bool empty() const { return Filters.empty(); }

    std::vector<ColumnFilter> Filters;
    bool SoundAlertEnabled = false;
    bool PopupAlertEnabled = false;
    std::string SoundAlertFileName;
    std::string PopupAlertMessage;
};

// One sort criterion by column default title; a list of them is in order of precedence.
class SortSelectionData
{
public:
    SortSelectionData() = default;
    SortSelectionData(std::string title, bool ascending)
        : ColumnDefaultTitle(std::move(title)), Ascending(ascending)
    {
    }

    std::string ColumnDefaultTitle;
    bool Ascending = true;
};
using SortSelectionVector = std::vector<SortSelectionData>;

// The saved place of one column: display column and width in pixels.
class ColumnOption
{
public:
    ColumnOption() = default;
    ColumnOption(int32_t position, int32_t width) : Position(position), Width(width) {}
    bool operator==(const ColumnOption& other) const = default;

    int32_t Position = 0;
    int32_t Width = 0;
};

// Whether the record passes one column filter, every value read through the column format.
// A filter on a column or compared column the format does not have rejects the record.
bool ApplyColumnFilter(MInterfaceFormat& format, const void* record, const ColumnFilter& filter);

// A filter set made ready for testing many records at once: the lists of its plain "="
// filters become hash sets of their texts, so that a record costs one look-up per such
// filter. The set must outlive the matcher and stay unchanged meanwhile.
class FilterMatcher
{
public:
    explicit FilterMatcher(const FilterData& set);
    // Whether the record passes every filter, in list order, stopping at the first failure.
    bool Passes(MInterfaceFormat& format, const void* record) const;

private:
    struct Entry
    {
        const ColumnFilter* mFilter;
        bool mHashed;
        std::unordered_set<std::string_view> mValues;
    };
    std::vector<Entry> mEntries;
};
