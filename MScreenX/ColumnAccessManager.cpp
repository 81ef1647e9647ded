/*
 * Keeps a sorted list of modifiable column titles and joins column values into one text.
 */
#include "ColumnAccessManager.h"

#include <algorithm>

bool ColumnAccessManager::IsAccessible(const std::string& title) const
{
    return std::binary_search(mTitles.begin(), mTitles.end(), title);
}

void ColumnAccessManager::SetAccess(const std::string& title)
{
    // IsAccessible searches by halves, so each title must enter at its sorted place.
    mTitles.insert(std::upper_bound(mTitles.begin(), mTitles.end(), title), title);
}

void ColumnAccessManager::ResetAccess(const std::string& title)
{
    const auto found = std::find(mTitles.begin(), mTitles.end(), title);
    if (found != mTitles.end())
        mTitles.erase(found);
}

std::string JoinColumnValues(std::vector<std::string> values)
{
    std::sort(values.begin(), values.end());
    // unique drops only neighbouring equals, hence the sort first: b, a, b gives "a;b;".
    values.erase(std::unique(values.begin(), values.end()), values.end());
    std::string text;
    for (const std::string& value : values)
    {
        text += value;
        text += ';';
    }
    return text;
}
