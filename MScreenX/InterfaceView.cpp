/*
 * Maps displayed columns to data fields, prepares sort criteria and filter value lists, and passes
 * record changes on to snapshots. mColumnOrder links a displayed position to an entry: 0 is the
 * row number column and n stands for title n - 1. Sort criteria keep title indexes, which column
 * moves leave alone. Value lists are either fixed by the column's kind or gathered from all
 * records, put into the column's order and completed with values that "=" filters still name.
 * Snapshots register in a list of their own thread.
 */
#include "InterfaceView.h"

#include "MError.h"
#include "MIToA.h"
#include "MSourcePath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <unordered_set>

InterfaceView::~InterfaceView() = default;

void InterfaceView::InitColumns()
{
    // One entry more than there are titles: three titles give 0, 1, 2, 3. Calling this again
    // undoes earlier column moves.
    mColumnOrder.resize(mTitles.GetSize() + 1);
    for (size_t c = 0; c < mColumnOrder.size(); ++c)
        mColumnOrder[c] = static_cast<int32_t>(c);
}

const char* InterfaceView::get_Value(uint64_t column, uint64_t gridRow, uint64_t& length)
{
    length = 0;
    const int32_t entry = get_ColumnOrder(column);
    if (column >= mColumnOrder.size())
        return "";
    // Row 0 is the title row, and its cell above the row numbers is empty. With the order 0, 2, 1,
    // column 1 has entry 2 and so shows field 1.
    if (entry == 0)
        return gridRow == 0 ? "" : MIToA::GetWithDigit(gridRow, length);
    const auto field = static_cast<uint64_t>(entry - 1);
    if (gridRow == 0)
        return mTitles.get_Value(field, length);
    return get_DataValue(field, gridRow, length);
}

void InterfaceView::ColumnMove(uint64_t from, uint64_t to)
{
    if (from == to || from >= mColumnOrder.size() || to >= mColumnOrder.size())
        return;
    // The columns in between shift by one. From 0, 1, 2, 3 a move from 1 to 3 gives 0, 2, 3, 1,
    // and one from 3 to 1 gives 0, 3, 1, 2.
    const auto first = mColumnOrder.begin();
    if (from < to)
        std::rotate(first + static_cast<std::ptrdiff_t>(from), first + static_cast<std::ptrdiff_t>(from) + 1,
                    first + static_cast<std::ptrdiff_t>(to) + 1);
    else
        std::rotate(first + static_cast<std::ptrdiff_t>(to), first + static_cast<std::ptrdiff_t>(from),
                    first + static_cast<std::ptrdiff_t>(from) + 1);
}

int64_t InterfaceView::get_TitleIndex(const std::string& name) const
{
    const std::vector<std::string>& titles = mTitles.get_Titles();
    for (size_t i = 0; i < titles.size(); ++i)
        if (titles[i] == name)
            return static_cast<int64_t>(i);
    return -1;
}

// Searches the order for the title's entry: with 0, 3, 1, 2 the title of field 2 has entry 3 and
// is displayed at column 1.
int64_t InterfaceView::get_ColumnIndex(const std::string& name) const
{
    const int64_t field = get_TitleIndex(name);
    if (field < 0)
        return -1;
    for (size_t c = 0; c < mColumnOrder.size(); ++c)
        if (mColumnOrder[c] == field + 1)
            return static_cast<int64_t>(c);
    return -1;
}

uint64_t InterfaceView::get_NbHiddenColumn()
{
    uint64_t hidden = 0;
    for (const std::string& title : mTitles.get_Titles())
        if (!mTitles.IsTitleVisible(title))
            ++hidden;
    return hidden;
}

std::string InterfaceView::get_TitleAtIndex(uint64_t column) const
{
    const int32_t entry = get_ColumnOrder(column);
    // The row number column has no title, and entry 0 minus 1 would become a huge index.
    if (entry <= 0)
        return std::string();
    const std::vector<std::string>& titles = mTitles.get_Titles();
    const auto field = static_cast<size_t>(entry - 1);
    return field < titles.size() ? titles[field] : std::string();
}

void InterfaceView::UpdateSortCriteria(SortSelectionVector& list)
{
    // Unknown titles leave the caller's list; the known ones keep their order.
    std::erase_if(list, [this](const SortSelectionData& entry)
                  { return get_TitleIndex(entry.ColumnDefaultTitle) < 0; });
    // The lookups below cannot give -1, since unknown titles were erased above; cast to unsigned,
    // -1 would become a huge field number.
    mSortCriteria.clear();
    for (const SortSelectionData& entry : list)
        mSortCriteria.emplace_back(static_cast<uint64_t>(get_TitleIndex(entry.ColumnDefaultTitle)),
                                   entry.Ascending);
}

namespace
{
bool TextBefore(const std::string& a, const std::string& b)
{
    return MInterfaceCompareText(a.data(), a.size(), b.data(), b.size()) < 0;
}
} // namespace

StringVector InterfaceView::ValuesInColumnOrder(uint64_t field, const std::string& name)
{
    // Each text once, with a record that shows it, then in the order the column sorts those
    // records: numbers by value, not as texts.
    struct Value
    {
        std::string text;
        uint32_t index; // arrival index of a record showing it
    };
    std::vector<Value> values;
    const uint64_t stored = get_NbAllRow() - 1;
    values.reserve(stored);
    for (uint64_t n = 1; n <= stored; ++n)
    {
        uint64_t length = 0;
        const char* text = get_AllDataValue(field, n, length);
        values.push_back({std::string(text, length), static_cast<uint32_t>(n - 1)});
    }
    std::sort(values.begin(), values.end(),
              [](const Value& a, const Value& b) { return TextBefore(a.text, b.text); });
    values.erase(std::unique(values.begin(), values.end(),
                             [](const Value& a, const Value& b) { return a.text == b.text; }),
                 values.end());
    // The values of the window's "=" filters that no record shows, found in the sorted texts.
    std::vector<std::string> missing;
    for (const ColumnFilter& existing : mFilter.Filters)
        if (existing.Operator == OperatorEqual && existing.ColumnDefaultTitle == name)
            for (const std::string& text : existing.ValueList)
            {
                // Different texts may compare as equal in this order, so the walk passes through
                // all equals and only an exact match counts as shown.
                auto it = std::lower_bound(values.begin(), values.end(), text,
                                           [](const Value& a, const std::string& b)
                                           { return TextBefore(a.text, b); });
                bool shown = false;
                for (; it != values.end() && !TextBefore(text, it->text) && !shown; ++it)
                    shown = it->text == text;
                if (!shown)
                    missing.push_back(text);
            }
    std::vector<uint32_t> indexes;
    indexes.reserve(values.size());
    for (const Value& value : values)
        indexes.push_back(value.index);
    const std::vector<uint32_t> order = ColumnOrder(field, indexes);
    StringVector texts;
    texts.reserve(values.size());
    // Each element of order is a position in values: if the texts sorted as 10, 100, 9, the order
    // 2, 0, 1 gives 9, 10, 100. Only the texts are moved out; the indexes are still read below.
    if (order.size() == values.size())
        for (const uint32_t position : order)
            texts.push_back(std::move(values[position].text));
    else
        for (Value& value : values)
            texts.push_back(std::move(value.text));

    // The values of the window's "=" filters that no record shows go before the first value that
    // is not below theirs.
    std::vector<std::pair<std::size_t, std::string>> wanted;
    for (const std::string& text : missing)
    {
        // Binary search for the first value not below the text. For 5, 10, 20 and the text 15,
        // middle 1 (10) is below, so low becomes 2; middle 2 (20) is not, so the place is 2.
        std::size_t low = 0;
        std::size_t high = texts.size();
        while (low < high)
        {
            const std::size_t middle = low + (high - low) / 2;
            const uint32_t index =
                order.size() == values.size() ? values[order[middle]].index : values[middle].index;
            if (IsAllDataLessThan(field, uint64_t{index} + 1, text))
                low = middle + 1;
            else
                high = middle;
        }
        wanted.emplace_back(low, text);
    }
    // Values for the same place are sorted by text, so that inserting from the back leaves them in
    // that order; a value named by two filters is dropped next.
    std::sort(wanted.begin(), wanted.end(),
              [](const auto& a, const auto& b)
              { return a.first != b.first ? a.first < b.first : TextBefore(a.second, b.second); });
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    // From the back, so that the places found stay right.
    for (auto it = wanted.rbegin(); it != wanted.rend(); ++it)
        texts.insert(texts.begin() + static_cast<std::ptrdiff_t>(it->first), it->second);
    return texts;
}

void InterfaceView::SetAllFilterData(const std::string& name)
{
    const int64_t index = get_TitleIndex(name);
    if (index < 0)
        return;
    const auto field = static_cast<uint64_t>(index);
    ColumnFilter filter;
    filter.ColumnDefaultTitle = name;
    StringVector candidates;
    const EditInterfaceType kind = GetInterfaceType(field);
    // These kinds bring their own list of values, offered whether or not a record shows them;
    // other kinds collect texts from the records.
    if (kind == EditInterfaceChoice || kind == EditInterfaceSet)
    {
        candidates = GetValueList(field);
        if (kind == EditInterfaceSet)
        {
            candidates.emplace_back(GetAll_SetItem(field));
            candidates.emplace_back(GetNone_SetItem(field));
        }
        // Sorted in the order the "=" test searches by; each text once.
        std::sort(candidates.begin(), candidates.end(), TextBefore);
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    }
    else
        candidates = ValuesInColumnOrder(field, name);
    filter.ValueList = std::move(candidates);
    mValueLists.Filters.push_back(std::move(filter));
}

namespace
{
// The snapshots of this thread that read records by reference.
thread_local std::vector<InterfaceViewSnapshot*> gChangeListeners;
} // namespace

void InterfaceViewSnapshot::RegisterForChanges()
{
    if (mChangeList != nullptr)
        return;
    // The list holds plain pointers, so a snapshot must be unregistered before it is destroyed.
    // mChangeList remembers the list used, because gChangeListeners names a different one on
    // another thread.
    gChangeListeners.push_back(this);
    mChangeList = &gChangeListeners;
}

void InterfaceViewSnapshot::UnregisterForChanges()
{
    if (mChangeList == nullptr)
        return;
    std::erase(*mChangeList, this);
    mChangeList = nullptr;
}

void InterfaceView::RecordChanging(const void* record)
{
    if (gChangeListeners.empty())
        return;
    // Only snapshots registered on the calling thread are told. KeepAddress must not register or
    // unregister one, since changing the vector would invalidate this loop.
    for (InterfaceViewSnapshot* snapshot : gChangeListeners)
        snapshot->KeepAddress(record);
}

bool InterfaceView::RecordsReferenced()
{
    return !gChangeListeners.empty();
}

void InterfaceView::RecordsLetGo(const std::shared_ptr<const void>& holder)
{
    for (InterfaceViewSnapshot* snapshot : gChangeListeners)
        snapshot->KeepHolder(holder);
}

const char* InterfaceView::get_RecordEditState(RecordEditState state)
{
    // The texts stand at the places of the enum values, so both must change together; a value
    // outside the range reads as "Fetched".
    static const char* const names[] = {"Fetched", "New", "Modified", "Deleted", "Selected"};
    return state >= 0 && state <= RecordSelected ? names[state] : names[0];
}

const char* InterfaceView::get_RecordProcessState(RecordProcessState state)
{
    static const char* const names[] = {"Not saved", "In Process", "Completed", "Failed"};
    return state >= 0 && state <= ProcessFailed ? names[state] : names[0];
}

bool WriteDumpFile(const std::string& fileName, const std::string& content)
{
    // Business data: readable by the user only, also when the file was there before.
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Cannot write the dump file %s: %s", fileName.c_str(),
               std::strerror(errno));
        return false;
    }
    // The mode given to open counts only for a file it creates, so an existing one gets it here,
    // before any content is written.
    bool written = ::fchmod(fd, 0600) == 0;
    for (size_t done = 0; written && done < content.size();)
    {
        // write may take only part of the rest, so the loop continues from done. An interrupted
        // call is repeated; a result of 0 counts as failure, or the loop might not end.
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            written = false;
        else
            done += static_cast<size_t>(n);
    }
    // Some file systems report a failed write only at close, so its result counts too.
    if (::close(fd) != 0)
        written = false;
    if (!written)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Cannot write the dump file %s", fileName.c_str());
    return written;
}

// Only writes the error record; leaving the record out is up to the caller.
void ReportDataSourceFull(const BaseKey& key)
{
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Record %s dropped: the data window is full",
           key.GetString().c_str());
}
