/*
 * Edits the column filters and sort criteria of a grid, checks a filter before it is used, and
 * matches cell texts for a search. Filters and criteria are found by their default column title:
 * the Apply functions overwrite the entry of that title or append a new one, so they never add a
 * second entry for a column. CheckColumnFilter also tidies the filter it is given, clearing fields
 * that its operator does not use. SearchPattern folds its own text once, when constructed, and
 * afterwards only the cell bytes.
 */
#include "FilterEditing.h"

#include "InterfaceView.h"

#include <algorithm>
#include <cstring>

// Gives a semicolon-separated list one form: "a" stays "a", "a;" becomes "a", and "a;b" becomes
// "a;b;". A single semicolon leaves an empty text. Running it again changes nothing in these
// results.
void NormaliseHavingValues(std::string& values)
{
    const size_t first = values.find(';');
    if (first == std::string::npos)
        return;
    if (first + 1 == values.size())
        values.erase(first);
    else if (values.back() != ';')
        values += ';';
}

// Returns an empty text when the mask is accepted, otherwise the message for its first bad escape.
// A backslash at the very end has no character after it to check and passes.
std::string ValidateIsLikeValue(const std::string& mask)
{
    static constexpr std::string_view kSpecifiers = "09AaZz.*\\";
    for (size_t i = 0; i < mask.size(); ++i)
    {
        if (mask[i] != '\\' || i + 1 == mask.size())
            continue;
        const char next = mask[i + 1];
        if (kSpecifiers.find(next) == std::string_view::npos)
            return std::string("'\\") + next + "' is not a valid mask specifier.";
        // Steps over the escaped character, so that the second backslash of an escaped backslash
        // does not start another escape. In a mask of two backslashes and a q, the q is therefore
        // an ordinary character.
        ++i;
    }
    return std::string();
}

// The pointer leads into the set's own list, so it must not be kept across an insertion or removal
// there.
ColumnFilter* FindColumnFilter(FilterData& set, const std::string& field)
{
    for (ColumnFilter& filter : set.Filters)
        if (filter.ColumnDefaultTitle == field)
            return &filter;
    return nullptr;
}

namespace
{
void ReplaceOrAppend(FilterData& set, ColumnFilter&& filter)
{
    // An existing entry keeps its position but is overwritten whole; nothing of it, its negation
    // included, carries over unless the caller copied it.
    if (ColumnFilter* existing = FindColumnFilter(set, filter.ColumnDefaultTitle))
        *existing = std::move(filter);
    else
        set.Filters.push_back(std::move(filter));
}
} // namespace

bool ApplyQuickFilter(FilterData& set, const std::string& field, int64_t index, OperatorId op,
                      const std::string& value)
{
    ColumnFilter filter;
    filter.ColumnDefaultTitle = field;
    filter.ColumnIndex = index;
    filter.Operator = op;
    filter.Value = value;
    if (const ColumnFilter* existing = FindColumnFilter(set, field))
    {
        const OperatorId previous = existing->Operator;
        // Repeating the same bound is refused and leaves the set as it was, even if the value
        // differs.
        if ((op == OperatorLessOrEqual && previous == OperatorLessOrEqual) ||
            (op == OperatorGreaterOrEqual && previous == OperatorGreaterOrEqual))
            return false;
        if (previous == OperatorLessOrEqual || previous == OperatorGreaterOrEqual)
        {
            // Two opposite bounds join into one closed range. With "at most 10" in place, adding
            // "at least 5" gives Minimum 5 and Maximum 10; in the reverse order the existing value
            // becomes the minimum.
            filter.Operator = OperatorBetween;
            filter.Minimum = previous == OperatorLessOrEqual ? value : existing->Value;
            filter.Maximum = previous == OperatorLessOrEqual ? existing->Value : value;
            filter.MinimumIncluded = true;
            filter.MaximumIncluded = true;
        }
    }
    filter.ValueList.push_back(value);
    ReplaceOrAppend(set, std::move(filter));
    return true;
}

void ApplyValueListFilter(FilterData& set, const std::string& field, int64_t index, OperatorId op,
                          std::string& values)
{
    // This changes the caller's text too, so the caller sees the list as stored. The list goes
    // into ValueList as one item and is not split: "a;b" is kept as "a;b;".
    NormaliseHavingValues(values);
    ColumnFilter filter;
    filter.ColumnDefaultTitle = field;
    filter.ColumnIndex = index;
    filter.Operator = op;
    filter.Value = values;
    filter.ValueList.push_back(values);
    ReplaceOrAppend(set, std::move(filter));
}

bool RemoveColumnFilter(FilterData& set, const std::string& field)
{
    const auto found =
        std::find_if(set.Filters.begin(), set.Filters.end(),
                     [&field](const ColumnFilter& f) { return f.ColumnDefaultTitle == field; });
    if (found == set.Filters.end())
        return false;
    set.Filters.erase(found);
    return true;
}

// The result tells whether the column has a filter, not whether it is now negated.
bool ToggleColumnFilterNegation(FilterData& set, const std::string& field)
{
    ColumnFilter* filter = FindColumnFilter(set, field);
    if (filter == nullptr)
        return false;
    filter->Negation = !filter->Negation;
    return true;
}

// A field already sorted on keeps its place and only changes direction; a new one goes last. With
// A then B ascending, asking for B descending gives A ascending, B descending.
void ApplyQuickSort(SortSelectionVector& criteria, const std::string& field, bool ascending)
{
    for (SortSelectionData& criterion : criteria)
        if (criterion.ColumnDefaultTitle == field)
        {
            criterion.Ascending = ascending;
            return;
        }
    criteria.emplace_back(field, ascending);
}

bool RemoveSortCriterion(SortSelectionVector& criteria, const std::string& field)
{
    const auto found =
        std::find_if(criteria.begin(), criteria.end(),
                     [&field](const SortSelectionData& c) { return c.ColumnDefaultTitle == field; });
    if (found == criteria.end())
        return false;
    criteria.erase(found);
    return true;
}

bool HasSortCriterion(const SortSelectionVector& criteria, const std::string& field)
{
    return std::any_of(criteria.begin(), criteria.end(),
                       [&field](const SortSelectionData& c) { return c.ColumnDefaultTitle == field; });
}

void PruneEqualFilters(FilterData& working, const std::string& field,
                       const std::unordered_set<std::string>& present)
{
    // A filter whose values all disappear stays in the set with an empty list. For a plain
    // equality, CheckColumnFilter then answers RemoveAndRestart.
    for (ColumnFilter& filter : working.Filters)
        if (filter.Operator == OperatorEqual && filter.ColumnDefaultTitle == field)
            std::erase_if(filter.ValueList,
                          [&present](const std::string& value) { return present.count(value) == 0; });
}

namespace
{
// The data source's check of a text; empty when it passes or the column is unknown.
std::string ValidateText(const InterfaceView& view, int64_t index, const std::string& text)
{
    if (index < 0)
        return std::string();
    // A null result means the text passed. A message is copied, so the returned text does not
    // depend on the view's buffer.
    const char* error = view.Validate(static_cast<uint64_t>(index), text.c_str());
    return error != nullptr ? std::string(error) : std::string();
}

FilterCheck Fail(std::string error, FilterFocus focus)
{
    FilterCheck check;
    check.outcome = FilterCheck::Invalid;
    check.error = std::move(error);
    check.focus = focus;
    return check;
}
} // namespace

FilterCheck CheckColumnFilter(ColumnFilter& filter, const InterfaceView& view)
{
    // A comparison with another column needs no value, so it returns before the value checks and
    // leaves the value fields untouched.
    if (filter.CompareWithColumn)
    {
        if (filter.ComparedColumnDefaultTitle.empty())
            return Fail("You have to select the column title to compare.", FilterFocus::ComparedColumnList);
        if (filter.Operator == OperatorBetween)
            return Fail("You cannot select 'between' operator to define filter using columns comparison.",
                        FilterFocus::OperatorGroup);
        return FilterCheck();
    }
    switch (filter.Operator)
    {
    case OperatorLess:
    case OperatorLessOrEqual:
    case OperatorGreaterOrEqual:
    case OperatorGreater:
    case OperatorHaving:
    case OperatorIsLike:
    {
        const FilterFocus focus =
            filter.Operator == OperatorIsLike ? FilterFocus::MaskEdit : FilterFocus::ValueEdit;
        if (filter.Value.empty() && !filter.AcceptNull)
            return Fail("You have to provide valid filer value.", focus);
        // Each operator has its own check: a mask is tested for bad escapes, a value list is only
        // normalised and cannot fail, and the four comparisons ask the view.
        std::string error;
        if (filter.Operator == OperatorIsLike)
            error = ValidateIsLikeValue(filter.Value);
        else if (filter.Operator == OperatorHaving)
            NormaliseHavingValues(filter.Value);
        else
            error = ValidateText(view, filter.ColumnIndex, filter.Value);
        if (!error.empty())
            return Fail(std::move(error), focus);
        // These operators work from Value, so a selection left from an equality or a quick filter
        // is dropped.
        filter.ValueList.clear();
        return FilterCheck();
    }
    case OperatorBetween:
    {
        if (filter.Minimum.empty() || filter.Maximum.empty())
            return Fail("You have to provide valid filer data for a minimum and maximum value in the range.",
                        FilterFocus::MinimumEdit);
        // The maximum is checked only once the minimum has passed, so one error is reported at a
        // time.
        std::string error = ValidateText(view, filter.ColumnIndex, filter.Minimum);
        if (error.empty())
            error = ValidateText(view, filter.ColumnIndex, filter.Maximum);
        if (!error.empty())
            return Fail(std::move(error), FilterFocus::MinimumEdit);
        filter.ValueList.clear();
        filter.Value.clear();
        return FilterCheck();
    }
    case OperatorEqual:
        if (filter.DeltaTime)
            return FilterCheck();
        // An equality with nothing selected is not reported as an error. The outcome asks the
        // caller to remove the filter; nothing is removed here.
        if (filter.ValueList.empty())
        {
            FilterCheck check;
            check.outcome = FilterCheck::RemoveAndRestart;
            return check;
        }
        // An equality uses ValueList alone, so what a previous operator left in the value and
        // range fields is cleared.
        filter.Value.clear();
        filter.Minimum.clear();
        filter.Maximum.clear();
        filter.MinimumIncluded = false;
        filter.MaximumIncluded = false;
        return FilterCheck();
    default:
    {
        FilterCheck check;
        check.outcome = FilterCheck::NoOperator;
        return check;
    }
    }
}

// Folds single bytes by the Latin-1 layout, whatever the locale: 0xE9 becomes 0xC9. 0xF7 is the
// division sign, not a letter, and 0xFF has no capital within Latin-1, so both stay.
unsigned char FoldUpper(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<unsigned char>(c - 0x20);
    return c;
}

// The reverse mapping leaves out 0xD7, the multiplication sign, and leaves 0xDF, which is already
// a small letter.
unsigned char FoldLower(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<unsigned char>(c + 0x20);
    return c;
}

SearchPattern::SearchPattern(std::string_view text, Fold fold, bool wholeText)
    : mText(text), mFold(fold), mWholeText(wholeText)
{
    for (char& c : mText)
        c = static_cast<char>(fold == Fold::Upper   ? FoldUpper(static_cast<unsigned char>(c))
                              : fold == Fold::Lower ? FoldLower(static_cast<unsigned char>(c))
                                                    : static_cast<unsigned char>(c));
}

bool SearchPattern::Matches(const char* text, std::size_t length) const
{
    const size_t n = mText.size();
    // Folding works byte for byte and keeps the length, so unequal lengths rule out a whole-text
    // match at once. An empty pattern thus matches an empty cell in this mode only.
    if (mWholeText && length != n)
        return false;
    // An empty text occurs nowhere, as with the toolkit's position search.
    if (!mWholeText && n == 0)
        return false;
    if (n > length)
        return false;
    const auto* pattern = reinterpret_cast<const unsigned char*>(mText.data());
    const auto* cell = reinterpret_cast<const unsigned char*>(text);
    if (mFold == Fold::None)
    {
        // The test for zero length keeps memcmp from being given a null cell pointer.
        if (mWholeText)
            return n == 0 || std::memcmp(cell, pattern, n) == 0;
        return std::string_view(text, length).find(mText) != std::string_view::npos;
    }
    const auto fold = mFold == Fold::Upper ? FoldUpper : FoldLower;
    // Tries each start that leaves room for the pattern. Searching "ab" in "xAB" with lower
    // folding fails at 0 on the x and succeeds at 1.
    for (size_t start = 0; start + n <= length; ++start)
    {
        size_t i = 0;
        while (i < n && fold(cell[start + i]) == pattern[i])
            ++i;
        if (i == n)
            return true;
        // Both lengths are equal in this mode, so 0 is the only possible start.
        if (mWholeText)
            return false;
    }
    return false;
}
