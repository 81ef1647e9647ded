#pragma once
// The edits the grid commands and the filter dialog make to a window's filter set and sort
// criteria, and the text tests of the row and column searches: plain model operations, so that
// the forms only gather their arguments and show the result.

#include "ColumnFilter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

class InterfaceView;

// A value list of a "Having" filter: a single item loses a final ";", a list of several items
// always ends with ";", a text without ";" stays as it is.
void NormaliseHavingValues(std::string& values);

// Checks a like mask: after a backslash only 0, 9, A, a, Z, z, '.', '*' or a backslash may
// follow; a backslash at the end is accepted. Empty when valid, else the message for the first
// bad specifier.
std::string ValidateIsLikeValue(const std::string& mask);

// The first filter of a field in a set, or null.
ColumnFilter* FindColumnFilter(FilterData& set, const std::string& field);

// A quick filter from a cell value. Returns false when the same bound is given twice ("<=" on a
// "<=" filter, ">=" on a ">=" filter): the caller then removes the field's filter instead.
// Otherwise the field's filter is replaced in place (a bound on the other side gives "Between"
// with both bounds included) or a new one is appended.
bool ApplyQuickFilter(FilterData& set, const std::string& field, int64_t index, OperatorId op,
                      const std::string& value);

// A filter of a field from a value list (normalised in place first), replacing the field's
// filter in place or appended.
void ApplyValueListFilter(FilterData& set, const std::string& field, int64_t index, OperatorId op,
                          std::string& values);

// Removes the first filter of the field; false when it has none.
bool RemoveColumnFilter(FilterData& set, const std::string& field);

// Toggles the negation of the field's filter; false when it has none.
bool ToggleColumnFilterNegation(FilterData& set, const std::string& field);

// A criterion of the field keeps its place and takes the direction; a new one is appended last.
void ApplyQuickSort(SortSelectionVector& criteria, const std::string& field, bool ascending);

// Removes the first criterion of the field; false when it has none.
bool RemoveSortCriterion(SortSelectionVector& criteria, const std::string& field);

bool HasSortCriterion(const SortSelectionVector& criteria, const std::string& field);

// Drops from every "=" filter of the field in the working set the values that no longer occur
// in the column's data.
void PruneEqualFilters(FilterData& working, const std::string& field,
                       const std::unordered_set<std::string>& present);

// Where the filter dialog puts the focus after a validation error.
enum class FilterFocus
{
    None,
    OperatorGroup,
    ComparedColumnList,
    MaskEdit,
    ValueEdit,
    MinimumEdit,
};

// The check of one filter of the dialog's working copy before OK.
struct FilterCheck
{
    enum Outcome
    {
        Valid,
        // Error text and focus are set.
        Invalid,
        // A filter without operator: no message, the dialog resets its column controls.
        NoOperator,
        // An "=" filter without values: remove it and check the set again from its start.
        RemoveAndRestart,
    };
    Outcome outcome = Valid;
    std::string error;
    FilterFocus focus = FilterFocus::None;
};

// Checks one filter as the dialog's OK does and, when it passes, empties what its operator does
// not use; a "Having" text is normalised. The column indexes must be set beforehand.
FilterCheck CheckColumnFilter(ColumnFilter& filter, const InterfaceView& view);

// The text a row or column search looks for, prepared once: upper-cased for a row search
// without match case, lower-cased for a column search without match case.
class SearchPattern
{
public:
    enum class Fold
    {
        None,
        Upper,
        Lower,
    };
    SearchPattern(std::string_view text, Fold fold, bool wholeText);
    // Whether the text matches: equal with the whole-text option, else containing the pattern.
    bool Matches(const char* text, std::size_t length) const;
    const std::string& Text() const { return mText; }

private:
    std::string mText;
    Fold mFold;
    bool mWholeText;
};

// Latin-1 case folding of one byte.
unsigned char FoldUpper(unsigned char c);
unsigned char FoldLower(unsigned char c);
