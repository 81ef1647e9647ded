/*
 * Presents the fields of a record as numbered grid columns. AddFunction collects one MInterface
 * per field, and the calls that take a column number look it up with Column and forward to it,
 * answering with a neutral value when there is none. MInterfaceFormatBase answers the questions
 * about a column's description and leaves records alone; MInterfaceFormat adds reading, writing,
 * filtering and sorting of records. Sorting computes a permutation in SortOrder, which Sort then
 * applies to the record pointers.
 */
#include "MInterfaceFormat.h"

#include "MObjectFunction.h"

#include <algorithm>

MInterfaceFormatBase::MInterfaceFormatBase() : MObjectFormat(true, true) {}

MInterfaceFormatBase::~MInterfaceFormatBase()
{
    // The format owns the columns it got from GetInterface, so nobody else may delete them. A null
    // entry is harmless to delete.
    for (MInterface* column : mColumns)
        delete column;
}

void MInterfaceFormatBase::AddFunction(MObjectFunction& function)
{
    // The result is stored even when null, so a column's number is its place in the order of the
    // AddFunction calls.
    mColumns.push_back(function.GetInterface());
}

void MInterfaceFormatBase::AdjustOffSet(const void* record)
{
    for (MInterface* column : mColumns)
        if (column)
            column->SetOffSet(record);
}

StringVector MInterfaceFormatBase::GetValueList(uint64_t column) const
{
    const MInterface* c = Column(column);
    return c ? c->GetValueList() : StringVector();
}

EditInterfaceType MInterfaceFormatBase::GetInterfaceType(uint64_t column) const
{
    const MInterface* c = Column(column);
    return c ? c->GetInterfaceType() : EditInterfaceNone;
}

const char* MInterfaceFormatBase::GetEditMask(uint64_t column) const
{
    const MInterface* c = Column(column);
    return c ? c->GetEditMask() : "";
}

const char* MInterfaceFormatBase::GetAll_SetItem(uint64_t column) const
{
    const MInterface* c = Column(column);
    return c ? c->GetAll_SetItem() : "";
}

const char* MInterfaceFormatBase::GetNone_SetItem(uint64_t column) const
{
    const MInterface* c = Column(column);
    return c ? c->GetNone_SetItem() : "";
}

char MInterfaceFormatBase::GetSeparator_SetItem(uint64_t column) const
{
    const MInterface* c = Column(column);
    // The same separator a newly made MInterface starts with.
    return c ? c->GetSeparator_SetItem() : ',';
}

uint64_t MInterfaceFormatBase::GetMaxInputLength(uint64_t column) const
{
    const MInterface* c = Column(column);
    // A missing column gives 0, unlike a new MInterface, which starts at 25.
    return c ? c->GetMaxInputLength() : 0;
}

const char* MInterfaceFormatBase::GetName(uint64_t column) const
{
    MInterface* c = Column(column);
    return c ? c->GetName() : "";
}

const char* MInterfaceFormatBase::Validate(uint64_t column, const char* text) const
{
    MInterface* c = Column(column);
    // Null is also what MIntX::Validate returns for a valid text, so a missing column raises no
    // objection.
    return c ? c->Validate(text) : nullptr;
}

// From here on the base versions ignore the records: the tests answer false, set_Value drops the
// text and Sort leaves the order as it is. MInterfaceFormat overrides them with working ones.
const char* MInterfaceFormatBase::get_Value(const void*, uint64_t, uint64_t&)
{
    return "";
}
void MInterfaceFormatBase::set_Value(void*, uint64_t, const char*) {}
bool MInterfaceFormatBase::smaller(const void*, const void*, const ColumnVector&)
{
    return false;
}
bool MInterfaceFormatBase::equal(const void*, const void*, uint64_t)
{
    return false;
}
void MInterfaceFormatBase::Sort(std::vector<const void*>&, const ColumnVector&) {}
bool MInterfaceFormatBase::IsLessThan(const void*, uint64_t, const std::string&)
{
    return false;
}
bool MInterfaceFormatBase::IsLessOrEqual(const void*, uint64_t, const std::string&)
{
    return false;
}
bool MInterfaceFormatBase::IsGreaterOrEqual(const void*, uint64_t, const std::string&)
{
    return false;
}
bool MInterfaceFormatBase::IsGreaterThan(const void*, uint64_t, const std::string&)
{
    return false;
}
bool MInterfaceFormatBase::IsHaving(const void*, uint64_t, const std::string&, bool, bool)
{
    return false;
}
bool MInterfaceFormatBase::IsLike(const void*, uint64_t, const std::string&)
{
    return false;
}
bool MInterfaceFormatBase::IsEqualTo(const void*, uint64_t, const StringVector&)
{
    return false;
}
bool MInterfaceFormatBase::IsBetween(const void*, uint64_t, const std::string&, const std::string&, bool,
                                     bool)
{
    return false;
}

const char* MInterfaceFormat::get_Value(const void* record, uint64_t column, uint64_t& length)
{
    MInterface* c = Column(column);
    if (!c)
    {
        length = 0;
        return "";
    }
    return c->Get(record, length);
}

void MInterfaceFormat::set_Value(void* record, uint64_t column, const char* text)
{
    if (MInterface* c = Column(column))
        c->Set(record, text);
}

// Goes through the keys in order of priority, and the first one on which the records differ
// decides. With a descending number key and values 5 and 7, Compare is negative and the answer is
// false, so 7 comes first. Records equal on all keys give false both ways, as a strict ordering
// requires.
bool MInterfaceFormat::smaller(const void* a, const void* b, const ColumnVector& keys)
{
    for (const MInterfaceSortingData& key : keys)
    {
        MInterface* c = Column(key.mColumn);
        if (!c)
            continue;
        const int order = c->Compare(a, b);
        if (order < 0)
            return key.mAscending;
        if (order > 0)
            return !key.mAscending;
    }
    return false;
}

namespace
{
// One record in the sort: up to two leading keys read once, then its place in the input.
struct SortEntry
{
    // Slots without a key hold 0 in every entry, so they compare equal and decide nothing.
    int64_t mKey[2];
    // Limits a sort to as many records as 32 bits can number.
    uint32_t mIndex;
};

// A key that compares through its column.
struct CompareKey
{
    MInterface* mColumn;
    bool mAscending;
};
} // namespace

void MInterfaceFormat::Sort(std::vector<const void*>& records, const ColumnVector& keys)
{
    std::vector<uint32_t> order;
    SortOrder(records, keys, order);
    // Filled as a separate vector because records is still being read at scattered positions.
    // order[i] is the input position of the record that belongs at i: {2, 0, 1} puts the third
    // record first.
    std::vector<const void*> sorted(records.size());
    for (size_t i = 0; i < order.size(); ++i)
        sorted[i] = records[order[i]];
    records.swap(sorted);
}

void MInterfaceFormat::SortOrder(const std::vector<const void*>& records, const ColumnVector& keys,
                                 std::vector<uint32_t>& order)
{
    order.resize(records.size());
    // Starts as the identity, so the early return below still hands back a valid order.
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<uint32_t>(i);

    // Keys of missing columns decide nothing, as in smaller.
    std::vector<CompareKey> active;
    for (const MInterfaceSortingData& key : keys)
        if (MInterface* c = Column(key.mColumn))
            active.push_back({c, key.mAscending});
    if (active.empty() || records.size() < 2)
        return;

    // The leading keys with numbers go into the entries; a descending one is complemented,
    // which reverses the order exactly.
    size_t numbered = 0;
    // Only an unbroken run from the front may be taken, since a later key must not overrule an
    // earlier one. With the keys number, text, number just the first goes into the entries; the
    // other two stay in rest and compare through their columns.
    while (numbered < active.size() && numbered < 2 && active[numbered].mColumn->HasSortKey())
        ++numbered;
    const std::vector<CompareKey> rest(active.begin() + static_cast<std::ptrdiff_t>(numbered), active.end());

    std::vector<SortEntry> entries(records.size());
    for (size_t i = 0; i < records.size(); ++i)
    {
        SortEntry& e = entries[i];
        e.mKey[0] = 0;
        e.mKey[1] = 0;
        for (size_t k = 0; k < numbered; ++k)
        {
            const int64_t value = active[k].mColumn->SortKey(records[i]);
            // The complement of v is -v - 1, so 5 and 7 become -6 and -8 and 7 sorts first. Plain
            // negation would overflow for the smallest 64-bit value; the complement maps it to the
            // largest.
            e.mKey[k] = active[k].mAscending ? value : ~value;
        }
        e.mIndex = static_cast<uint32_t>(i);
    }

    // Calls SortKey once per record and numbered key beforehand, so the many comparisons work
    // mostly on the entries and reach the records only when the stored numbers tie.
    std::sort(entries.begin(), entries.end(),
              [&](const SortEntry& a, const SortEntry& b)
              {
                  if (a.mKey[0] != b.mKey[0])
                      return a.mKey[0] < b.mKey[0];
                  if (a.mKey[1] != b.mKey[1])
                      return a.mKey[1] < b.mKey[1];
                  for (const CompareKey& key : rest)
                  {
                      // Entries move during the sort while records stays put, so mIndex remains a
                      // valid way back to the record.
                      const int order = key.mColumn->Compare(records[a.mIndex], records[b.mIndex]);
                      if (order != 0)
                          return key.mAscending ? order < 0 : order > 0;
                  }
                  // std::sort does not keep equal elements in order by itself. Falling back on the
                  // input position does, and makes the result the same on each run.
                  return a.mIndex < b.mIndex;
              });

    for (size_t i = 0; i < entries.size(); ++i)
        order[i] = entries[i].mIndex;
}

bool MInterfaceFormat::equal(const void* a, const void* b, uint64_t column)
{
    MInterface* c = Column(column);
    return c && c->Equal(a, b);
}

// This and the following filters answer false for a missing column, so such a filter lets no
// record through. IsLessThan and IsGreaterOrEqual are then both false, and one cannot be replaced
// by the negation of the other.
bool MInterfaceFormat::IsLessThan(const void* record, uint64_t column, const std::string& operand)
{
    MInterface* c = Column(column);
    return c && c->IsLessThan(record, operand);
}

bool MInterfaceFormat::IsLessOrEqual(const void* record, uint64_t column, const std::string& operand)
{
    MInterface* c = Column(column);
    return c && c->IsLessOrEqual(record, operand);
}

bool MInterfaceFormat::IsGreaterOrEqual(const void* record, uint64_t column, const std::string& operand)
{
    MInterface* c = Column(column);
    return c && c->IsGreaterOrEqual(record, operand);
}

bool MInterfaceFormat::IsGreaterThan(const void* record, uint64_t column, const std::string& operand)
{
    MInterface* c = Column(column);
    return c && c->IsGreaterThan(record, operand);
}

bool MInterfaceFormat::IsHaving(const void* record, uint64_t column, const std::string& pattern,
                                bool acceptEmpty, bool matchAny)
{
    MInterface* c = Column(column);
    if (!c)
        return false;
    if (pattern.find(';') == std::string::npos)
        return c->IsHaving(record, pattern, acceptEmpty);
    // Splits the pattern at ';' and tests each piece: "ab;cd" gives "ab" from position 0 and "cd"
    // from 3, then start is 6 and the loop ends. A ';' at the very end adds no piece, but two in a
    // row pass an empty pattern to the column. Spaces around a piece are part of it.
    size_t start = 0;
    while (start < pattern.size())
    {
        size_t end = pattern.find(';', start);
        if (end == std::string::npos)
            end = pattern.size();
        const bool found = c->IsHaving(record, pattern.substr(start, end - start), acceptEmpty);
        // One hit settles an any-match and one miss settles an all-match, so the remaining pieces
        // are not tested.
        if (matchAny && found)
            return true;
        if (!matchAny && !found)
            return false;
        start = end + 1;
    }
    // Reached when no piece settled the answer: an any-match found nothing and is false, an
    // all-match had no miss and is true.
    return !matchAny;
}

bool MInterfaceFormat::IsLike(const void* record, uint64_t column, const std::string& operand)
{
    MInterface* c = Column(column);
    return c && c->IsLike(record, operand);
}

// The list is forwarded as it is, so the caller must already have sorted it in the order of
// MInterfaceCompareText.
bool MInterfaceFormat::IsEqualTo(const void* record, uint64_t column, const StringVector& values)
{
    MInterface* c = Column(column);
    return c && c->IsEqualTo(record, values);
}

bool MInterfaceFormat::IsBetween(const void* record, uint64_t column, const std::string& minimum,
                                 const std::string& maximum, bool minimumIncluded, bool maximumIncluded)
{
    MInterface* c = Column(column);
    return c && c->IsBetween(record, minimum, maximum, minimumIncluded, maximumIncluded);
}
