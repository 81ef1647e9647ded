/*
 * Decides whether a record passes the column filters of a window. ApplyColumnFilter tests one
 * filter: it rejects what cannot be decided, picks the value to compare with, asks the column
 * format for the comparison and applies the negation last. FilterMatcher runs a whole set over
 * many records; it answers plain "=" filters from hash sets prepared once and hands the others to
 * ApplyColumnFilter, so both ways must keep the same rules for missing columns and negation.
 */
#include "ColumnFilter.h"

#include "MInterfaceFormat.h"
#include "MTTimePoint.h"
#include "WindowTools.h"

#include <algorithm>

bool ColumnFilter::operator==(const ColumnFilter& other) const
{
    // The search operator and the list position do not make two filters different.
    return ColumnIndex == other.ColumnIndex && WindowHandle == other.WindowHandle &&
           SourceWindow == other.SourceWindow && SourceColumn == other.SourceColumn &&
           ColumnDefaultTitle == other.ColumnDefaultTitle && Operator == other.Operator &&
           Negation == other.Negation && Value == other.Value && AcceptNull == other.AcceptNull &&
           Minimum == other.Minimum && Maximum == other.Maximum && MinimumIncluded == other.MinimumIncluded &&
           MaximumIncluded == other.MaximumIncluded && ValueList == other.ValueList &&
           CompareWithColumn == other.CompareWithColumn &&
           ComparedColumnDefaultTitle == other.ComparedColumnDefaultTitle &&
           ComparedColumnIndex == other.ComparedColumnIndex && DeltaTime == other.DeltaTime;
}

// SearchOperator returns to true, its initial value, while the other flags become false.
void ColumnFilter::ClearData()
{
    WindowHandle = 0;
    SourceWindow.clear();
    SourceColumn.clear();
    Value.clear();
    Minimum.clear();
    Maximum.clear();
    ComparedColumnDefaultTitle.clear();
    AcceptNull = false;
    MinimumIncluded = false;
    MaximumIncluded = false;
    CompareWithColumn = false;
    DeltaTime = false;
    ValueList.clear();
    SearchOperator = true;
    ListPosition = 0;
}

void FilterData::ClearAlert()
{
    SoundAlertEnabled = false;
    PopupAlertEnabled = false;
    SoundAlertFileName.clear();
    PopupAlertMessage.clear();
}

namespace
{
// The text of now less the duration written in text: the start of a delta filter's window.
// The process clock is read anew for every call.
std::string TimeTextBeforeNow(const std::string& duration)
{
    return WindowTools::CalculateTimeFromDelta(duration).GetText('/', ':');
}
} // namespace

bool ApplyColumnFilter(MInterfaceFormat& format, const void* record, const ColumnFilter& filter)
{
    // Tested before the switch: an unknown operator would leave pass false, and a negated filter
    // would then accept the record.
    if (filter.Operator < OperatorLess || filter.Operator > OperatorIsLike)
        return false;
    const uint64_t size = format.get_Size();
    const auto known = [size](int64_t index) { return index >= 0 && static_cast<uint64_t>(index) < size; };
    // A filter naming no column of the record type cannot decide: it rejects.
    if (!known(filter.ColumnIndex) || (filter.CompareWithColumn && !known(filter.ComparedColumnIndex)))
        return false;
    // The rejections above return before the negation is applied, so a negated filter on a missing
    // column rejects as well.
    const auto column = static_cast<uint64_t>(filter.ColumnIndex);

    std::string value;
    StringVector compared;
    const StringVector* list = &filter.ValueList;
    // Comparing with a column takes precedence: DeltaTime then has no effect.
    const bool delta = filter.DeltaTime && !filter.CompareWithColumn;
    if (filter.CompareWithColumn)
    {
        uint64_t length = 0;
        const char* text =
            format.get_Value(record, static_cast<uint64_t>(filter.ComparedColumnIndex), length);
        value.assign(text, length);
        compared.push_back(value);
        // For "=" the other column's text becomes a list of one item, replacing the filter's
        // ValueList.
        list = &compared;
    }
    else
        value = filter.Value;

    bool pass = false;
    switch (filter.Operator)
    {
    case OperatorLess:
        // A delta value is an age, so the comparison turns round: at 10:00, an age of less than
        // five minutes means a cell time greater than 09:55. The three other ordering operators
        // are mirrored in the same way.
        pass = delta ? format.IsGreaterThan(record, column, TimeTextBeforeNow(value))
                     : format.IsLessThan(record, column, value);
        break;
    case OperatorLessOrEqual:
        pass = delta ? format.IsGreaterOrEqual(record, column, TimeTextBeforeNow(value))
                     : format.IsLessOrEqual(record, column, value);
        break;
    case OperatorEqual:
        if (delta)
        {
            // The value joins the list as it is; the list stays in the order the search needs.
            compared = filter.ValueList;
            // The filter is const and may serve further records, so the value is added to a copy
            // of its list.
            const auto place =
                std::lower_bound(compared.begin(), compared.end(), value,
                                 [](const std::string& a, const std::string& b) {
                                     return MInterfaceCompareText(a.data(), a.size(), b.data(), b.size()) < 0;
                                 });
            compared.insert(place, value);
            list = &compared;
        }
        pass = format.IsEqualTo(record, column, *list);
        break;
    case OperatorGreaterOrEqual:
        pass = delta ? format.IsLessOrEqual(record, column, TimeTextBeforeNow(value))
                     : format.IsGreaterOrEqual(record, column, value);
        break;
    case OperatorGreater:
        pass = delta ? format.IsLessThan(record, column, TimeTextBeforeNow(value))
                     : format.IsGreaterThan(record, column, value);
        break;
    case OperatorBetween:
        pass = delta ? format.IsBetween(record, column, TimeTextBeforeNow(filter.Maximum),
                                        TimeTextBeforeNow(filter.Minimum), filter.MinimumIncluded,
                                        filter.MaximumIncluded)
                     : format.IsBetween(record, column, filter.Minimum, filter.Maximum,
                                        filter.MinimumIncluded, filter.MaximumIncluded);
        break;
    case OperatorHaving:
        pass = format.IsHaving(record, column, value, filter.AcceptNull, filter.SearchOperator);
        break;
    case OperatorIsLike:
        pass = format.IsLike(record, column, value);
        break;
    }
    // Works as an exclusive or: a failed comparison with Negation set passes, a successful one
    // does not.
    return pass != filter.Negation;
}

FilterMatcher::FilterMatcher(const FilterData& set)
{
    mEntries.reserve(set.Filters.size());
    for (const ColumnFilter& filter : set.Filters)
    {
        // The reserve above already gives room for every entry. The entry points at the filter
        // inside the set, so a reallocation of set.Filters would leave the pointer dangling.
        Entry& entry = mEntries.emplace_back();
        // The other filters depend on a second column, on the clock or on an ordering, which a
        // fixed set of texts cannot express.
        entry.mFilter = &filter;
        // Plain "=" tests whether the cell text is one of the list's texts.
        entry.mHashed = filter.Operator == OperatorEqual && !filter.CompareWithColumn && !filter.DeltaTime;
        // The set holds views into the strings of ValueList, not copies, so changing that list
        // would invalidate them.
        if (entry.mHashed)
            entry.mValues.insert(filter.ValueList.begin(), filter.ValueList.end());
    }
}

bool FilterMatcher::Passes(MInterfaceFormat& format, const void* record) const
{
    for (const Entry& entry : mEntries)
    {
        const ColumnFilter& filter = *entry.mFilter;
        if (!entry.mHashed)
        {
            if (!ApplyColumnFilter(format, record, filter))
                return false;
            continue;
        }
        // The same rejection as in ApplyColumnFilter, again ahead of the negation.
        if (filter.ColumnIndex < 0 || static_cast<uint64_t>(filter.ColumnIndex) >= format.get_Size())
            return false;
        uint64_t length = 0;
        const char* text = format.get_Value(record, static_cast<uint64_t>(filter.ColumnIndex), length);
        // Equal flags mean failure: a text in the list fails a negated filter, a text outside it
        // fails a plain one. With an empty list a plain filter rejects every record and a negated
        // one accepts it.
        if ((entry.mValues.count(std::string_view(text, length)) != 0) == filter.Negation)
            return false;
    }
    // An empty set passes every record.
    return true;
}
