#pragma once
// The data source for records of type T. It keeps per stored record a reference to the
// record (normally the client store's row) and one byte of packed states, and per displayed
// row one 32-bit arrival index. A record being edited ("New", "Modified", "Deleted") or
// changed through Set is copied first, so that the edit wins over the store. Records are
// found by key through the arrival order while keys arrive in key order (a full load from an
// ordered store), and through a 32-bit key-order index once one arrives out of order.

#include "ChunkedVector.h"
#include "InterfaceView.h"
#include "MCSVWriter.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

// The key of a record of type T: its GetViewKey() when it has one, else its BaseKey member.
template <class T> struct InterfaceViewKey
{
    static BaseKey Get(const T& row)
    {
        if constexpr (requires { row.GetViewKey(); })
            return row.GetViewKey();
        else
            return row.BaseKey;
    }
};

// A stored record with the column format it is read through: what a column filter tests.
template <class T> class TInterfaceViewDataRef
{
public:
    bool ApplyFilter(const ColumnFilter& filter) const
    {
        return mRecord != nullptr && mFormat != nullptr && ApplyColumnFilter(*mFormat, mRecord, filter);
    }

    const T* mRecord = nullptr;
    MInterfaceFormat* mFormat = nullptr;
};

// A stored record with its states, as GetData hands it out.
template <class T> class TInterfaceViewData : public TInterfaceViewDataRef<T>
{
public:
    RecordEditState mEditState = RecordFetched;
    RecordProcessState mProcessState = ProcessNotSaved;
    int32_t mSequenceNumber = 0;
};

// Copies of records of type T with a column format bound to T.
template <class T> class TInterfaceViewSnapshot : public InterfaceViewSnapshot
{
public:
    // Rows from which the copy is shared out over a few threads: the caller waits for it.
    static constexpr size_t kParallelRows = 16384;
    static constexpr size_t kMostThreads = 4;

    // Copies the records the pointers give, in their order.
    explicit TInterfaceViewSnapshot(const std::vector<const T*>& sources)
        : mCount(sources.size()), mRecords(std::allocator<T>().allocate(std::max<size_t>(mCount, 1)))
    {
        const auto copy = [this, &sources](size_t begin, size_t end)
        {
            for (size_t i = begin; i < end; ++i)
                std::construct_at(mRecords + i, *sources[i]);
        };
        const size_t parts = mCount < kParallelRows
                                 ? 1
                                 : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kMostThreads);
        std::vector<std::thread> helpers;
        size_t left = mCount; // the rows from here on are this thread's
        for (size_t part = parts - 1; part > 0; --part)
        {
            const size_t begin = mCount * part / parts;
            try
            {
                helpers.emplace_back(copy, begin, left);
                left = begin;
            }
            catch (const std::system_error&)
            {
                break; // no thread to be had: the rest is copied here
            }
        }
        copy(0, left);
        for (std::thread& helper : helpers)
            helper.join();
        if (mCount == 0)
            return;
        T first(mRecords[0]); // the walk takes a record it may change
        first.ObjectIterator(mFormat);
        mFormat.AdjustOffSet(&first);
    }
    ~TInterfaceViewSnapshot() override
    {
        std::destroy_n(mRecords, mCount);
        std::allocator<T>().deallocate(mRecords, std::max<size_t>(mCount, 1));
    }
    TInterfaceViewSnapshot(const TInterfaceViewSnapshot&) = delete;
    TInterfaceViewSnapshot& operator=(const TInterfaceViewSnapshot&) = delete;

    uint64_t Rows() const override { return mCount; }
    const char* get_Value(uint64_t field, uint64_t row, uint64_t& length) override
    {
        length = 0;
        return row < mCount ? mFormat.get_Value(&mRecords[row], field, length) : "";
    }

private:
    size_t mCount;
    T* mRecords;
    MInterfaceFormat mFormat;
};

// The displayed records of a data source by reference, as TakeRowReferences hands them out: the
// rows, their order and the columns are those of the moment taken, and taking them costs one pointer
// per row. A row's texts are those of its record when read; a record that the data source lets go of
// meanwhile (removed, replaced, made private, cleared, the data source gone) or that its owner changes
// in place (InterfaceView::RecordChanging) is copied first, so its texts stay those it had then and no
// row ever points to a freed record. Records handed over rather than freed (the data source's own
// copies when it is cleared or ends, an owner's records let go of at once: InterfaceView::RecordsLetGo)
// are kept alive instead, without a copy, until every row is read. Rows before Done's count are never
// read again and are not copied. Taken, read and destroyed on the data source's thread only.
template <class T> class TInterfaceViewReferences : public InterfaceViewSnapshot
{
public:
    using List = std::vector<TInterfaceViewReferences*>;

    TInterfaceViewReferences(std::vector<const T*> rows, const std::shared_ptr<List>& list)
        : mRows(std::move(rows)), mList(list)
    {
        list->push_back(this);
        RegisterForChanges();
        if (mRows.empty())
            return;
        T first(*mRows[0]); // the walk takes a record it may change
        first.ObjectIterator(mFormat);
        mFormat.AdjustOffSet(&first);
    }
    ~TInterfaceViewReferences() override
    {
        UnregisterForChanges();
        if (const std::shared_ptr<List> list = mList.lock())
            std::erase(*list, this);
    }
    TInterfaceViewReferences(const TInterfaceViewReferences&) = delete;
    TInterfaceViewReferences& operator=(const TInterfaceViewReferences&) = delete;

    uint64_t Rows() const override { return mRows.size(); }
    const char* get_Value(uint64_t field, uint64_t row, uint64_t& length) override
    {
        length = 0;
        return row < mRows.size() ? mFormat.get_Value(mRows[row], field, length) : "";
    }
    void Done(uint64_t rows) override
    {
        mDone = std::max<uint64_t>(mDone, rows);
        // Every row read: the records kept for them may go.
        if (mDone >= mRows.size())
        {
            mHolders.clear();
            mCopies.clear();
        }
    }
    // The records of the holder, rows still to be read among them perhaps, are let go of: kept alive
    // while rows are left to read.
    void KeepHolder(const std::shared_ptr<const void>& holder) override
    {
        if (mDone < mRows.size())
            mHolders.push_back(holder);
    }

    // The record is about to be let go of: the rows still to be read that show it get a copy.
    void Keep(const T* record) { KeepAt(reinterpret_cast<uintptr_t>(record)); }
    // The record is about to be changed in place: the same.
    void KeepAddress(const void* record) override { KeepAt(reinterpret_cast<uintptr_t>(record)); }
    // The records of the addresses given, sorted, are about to be let go of.
    void Keep(const std::vector<uintptr_t>& records)
    {
        for (size_t row = mDone; row < mRows.size(); ++row)
            if (!Kept(row) &&
                std::binary_search(records.begin(), records.end(), reinterpret_cast<uintptr_t>(mRows[row])))
                KeepRow(row);
    }
    // Every record is about to be let go of.
    void KeepAll()
    {
        for (size_t row = mDone; row < mRows.size(); ++row)
            if (!Kept(row))
                KeepRow(row);
    }

private:
    void KeepAt(uintptr_t address)
    {
        if (mDone >= mRows.size())
            return;
        if (mIndex.empty())
        {
            // Built on the first need, once for all the following.
            mIndex.reserve(mRows.size() - mDone);
            for (size_t row = mDone; row < mRows.size(); ++row)
                mIndex.emplace_back(reinterpret_cast<uintptr_t>(mRows[row]), static_cast<uint32_t>(row));
            SortByAddress(mIndex);
        }
        for (auto it =
                 std::lower_bound(mIndex.begin(), mIndex.end(), std::pair<uintptr_t, uint32_t>(address, 0));
             it != mIndex.end() && it->first == address; ++it)
            if (it->second >= mDone && !Kept(it->second))
                KeepRow(it->second);
    }
    // Sorts the pairs by address, rows in ascending order among equal addresses as filled: a radix
    // sort by 16 bits at a time, passing over the digits all the addresses share (a few milliseconds
    // for 200,000 rows, where a comparison sort of addresses in no order takes ten times as long).
    static void SortByAddress(std::vector<std::pair<uintptr_t, uint32_t>>& pairs)
    {
        std::vector<std::pair<uintptr_t, uint32_t>> other(pairs.size());
        std::vector<uint32_t> counts(size_t(1) << 16);
        for (unsigned shift = 0; shift < sizeof(uintptr_t) * 8; shift += 16)
        {
            std::fill(counts.begin(), counts.end(), 0);
            for (const auto& pair : pairs)
                ++counts[(pair.first >> shift) & 0xFFFF];
            if (counts[(pairs.front().first >> shift) & 0xFFFF] == pairs.size())
                continue; // one digit for all
            uint32_t start = 0;
            for (uint32_t& count : counts)
                start += std::exchange(count, start);
            for (const auto& pair : pairs)
                other[counts[(pair.first >> shift) & 0xFFFF]++] = pair;
            pairs.swap(other);
        }
    }
    bool Kept(size_t row) const { return !mKept.empty() && mKept[row]; }
    void KeepRow(size_t row)
    {
        if (mKept.empty())
            mKept.resize(mRows.size());
        mRows[row] = &mCopies.emplace_back(*mRows[row]);
        mKept[row] = true;
    }

    std::vector<const T*> mRows;
    std::deque<T> mCopies;
    // What holds records that were handed over rather than copied.
    std::vector<std::shared_ptr<const void>> mHolders;
    std::vector<bool> mKept;
    // The addresses of the records of the rows not yet read when first needed, sorted, with their rows.
    std::vector<std::pair<uintptr_t, uint32_t>> mIndex;
    uint64_t mDone = 0;
    std::weak_ptr<List> mList;
    MInterfaceFormat mFormat;
};

template <class T, class Key = BaseKey, class Data = TInterfaceViewData<T>>
class TInterfaceViewBase : public InterfaceView
{
public:
    // Most records one data source holds: arrival indexes are 32-bit, one value means none.
    static constexpr uint64_t kMaxRecords = 0x7FFFFFFF;

    // The titles of T's field walk; the dump file is typeName followed by ".dump".
    explicit TInterfaceViewBase(const std::string& typeName = std::string())
        : mDumpFileName(typeName + ".dump")
    {
        T::StaticIterator(mTitles);
        InitColumns();
        // The columns' kinds and edit masks are known before any row arrives (column widths
        // and edit dialogs ask for them); a record type without a default leaves it to the
        // first row.
        if constexpr (std::is_default_constructible_v<T>)
            BuildFormat(T());
    }
    ~TInterfaceViewBase() override { LetGoOfAll(); }

    // Whether the records handed to AddData live on after this data source lets go of them, until
    // their owner changes one in place or frees it, which it announces first
    // (InterfaceView::RecordChanging), or lets go of many at once, which it hands over
    // (InterfaceView::RecordsLetGo). Then the row references taken read on from them when the data
    // source is cleared or ends, and its own copies are handed over to them; otherwise every row they
    // have still to read is copied then.
    void SetRecordsOwnerAnnounces(bool announces) { mOwnerAnnounces = announces; }

    // Stores a new record or a new version of a stored one and updates the displayed rows.
    // The record is referenced, not copied: it must live until it is replaced, deleted or
    // cleared (the client store keeps its rows so).
    virtual void AddData(const T& row) { Store(&row, false); }
    // The same for a record that does not live on: the data source keeps a copy of its own.
    void AddDataCopy(const T& row) { Store(new T(row), true); }

    // The incremental filter step of AddData for the record of an arrival index.
    void ApplyFilter(uint64_t index, bool isNew, bool useDynamic)
    {
        if (index >= mRows.size())
            return;
        const auto i = static_cast<uint32_t>(index);
        if (mFilter.empty() && !HoldsLinkValue())
        {
            if (isNew)
                Show(i);
            mNegation = false;
            return;
        }
        bool pass = !useDynamic || PassesLinks(i);
        if (pass)
            pass = Passes(mFilter, i);
        if (pass != mNegation)
        {
            if (!IsDisplayed(i))
                Show(i);
        }
        else if (!isNew && IsDisplayed(i))
            Hide(i);
    }

    // The stored record of a displayed row with its states; empty outside the rows.
    Data GetData(uint64_t row) const
    {
        Data data;
        if (row >= mDisplayed.size())
            return data;
        const uint32_t i = mDisplayed[row];
        data.mRecord = mRows[i];
        data.mFormat = &mFormat;
        data.mEditState = EditOf(i);
        data.mProcessState = ProcessOf(i);
        data.mSequenceNumber = SequenceOf(i);
        return data;
    }
    // The record of a displayed row to read; null outside the rows.
    const T* GetRecord(uint64_t row) const
    {
        return row < mDisplayed.size() ? mRows[mDisplayed[row]] : nullptr;
    }
    // A stored record by arrival index, displayed or not; null outside the stored records.
    const T* GetStoredRecord(uint64_t index) const { return index < mRows.size() ? mRows[index] : nullptr; }
    // Whether the stored record of an arrival index is among the displayed rows.
    bool IsStoredRecordDisplayed(uint64_t index) const
    {
        return index < mRows.size() && IsDisplayed(static_cast<uint32_t>(index));
    }
    // The record of a displayed row to change: the data source's own copy; null outside.
    T* GetRecordForChange(uint64_t row)
    {
        return row < mDisplayed.size() ? MakePrivate(mDisplayed[row]) : nullptr;
    }
    MInterfaceFormat& GetFormat() { return mFormat; }
    const std::string& GetDumpFileName() const { return mDumpFileName; }

    const char* get_DataValue(uint64_t field, uint64_t gridRow, uint64_t& length) override
    {
        if (gridRow == 0 || gridRow > mDisplayed.size())
            return "";
        return mFormat.get_Value(mRows[mDisplayed[gridRow - 1]], field, length);
    }
    const char* get_AllDataValue(uint64_t field, uint64_t n, uint64_t& length) override
    {
        if (n == 0 || n > mRows.size())
            return "";
        return mFormat.get_Value(mRows[n - 1], field, length);
    }
    void DeleteData(int32_t row) override
    {
        if (row >= 0 && static_cast<uint64_t>(row) < mDisplayed.size())
            RemoveRecords({mDisplayed[static_cast<uint64_t>(row)]});
    }
    void Set(uint64_t field, uint64_t row, const char* text) override
    {
        if (T* record = GetRecordForChange(row))
        {
            mFormat.set_Value(record, field, text);
        }
    }
    void ClearData() override
    {
        std::vector<uint32_t> gone;
        for (size_t r = 0; r < mDisplayed.size(); ++r)
        {
            const uint32_t i = mDisplayed[r];
            if (EditOf(i) == RecordFetched || ProcessOf(i) == ProcessCompleted)
                gone.push_back(i);
        }
        RemoveRecords(gone);
    }
    void ClearAllData() override
    {
        LetGoOfAll();
        mRows.clear();
        mStates.clear();
        mKeyOrder.clear();
        mPendingKeys.clear();
        mKeyIndexed = false;
        mDisplayed.clear();
        mSequences.clear();
    }
    void SetRecordEditState(RecordEditState state, uint64_t index, bool all) override
    {
        const uint32_t i = Index(index, all);
        if (i == kNone)
            return;
        // An edited record no longer follows the store.
        if (state == RecordNew || state == RecordModified || state == RecordDeleted)
            MakePrivate(i);
        mStates[i] =
            static_cast<uint8_t>((mStates[i] & ~kEditMask) | (static_cast<uint32_t>(state) & kEditMask));
    }
    void SetRecordProcessState(RecordProcessState state, int32_t sequence, uint64_t index, bool all) override
    {
        const uint32_t i = Index(index, all);
        if (i == kNone)
            return;
        SetProcess(i, state);
        SetSequence(i, sequence);
    }
    void UpdateRecordProcessState(RecordProcessState state, int32_t sequence) override
    {
        MergePendingKeys();
        for (size_t k = 0; k < mRows.size(); ++k)
        {
            const uint32_t i = KeyAt(k);
            if (SequenceOf(i) != sequence)
                continue;
            SetProcess(i, state);
            if (state == ProcessCompleted && EditOf(i) == RecordModified)
            {
                SetEdit(i, RecordFetched);
                SetProcess(i, ProcessNotSaved);
            }
            return;
        }
    }
    bool RemoveSelection() override
    {
        bool removed = false;
        for (size_t i = 0; i < mStates.size(); ++i)
            if (EditOf(static_cast<uint32_t>(i)) == RecordSelected)
            {
                SetEdit(static_cast<uint32_t>(i), RecordFetched);
                removed = true;
            }
        return removed;
    }
    uint64_t get_NbRow() const override { return mDisplayed.size() + 1; }
    uint64_t get_NbAllRow() const override { return mRows.size() + 1; }
    StringVector GetValueList(uint64_t field) const override { return mFormat.GetValueList(field); }
    EditInterfaceType GetInterfaceType(uint64_t field) const override
    {
        return mFormat.GetInterfaceType(field);
    }
    const char* GetEditMask(uint64_t field) const override { return mFormat.GetEditMask(field); }
    const char* GetAll_SetItem(uint64_t field) const override { return mFormat.GetAll_SetItem(field); }
    const char* GetNone_SetItem(uint64_t field) const override { return mFormat.GetNone_SetItem(field); }
    char GetSeparator_SetItem(uint64_t field) const override { return mFormat.GetSeparator_SetItem(field); }
    uint64_t GetMaxInputLength(uint64_t field) const override { return mFormat.GetMaxInputLength(field); }
    const char* Validate(uint64_t field, const char* text) const override
    {
        return mFormat.Validate(field, text);
    }
    const char* GetName(uint64_t field) const override { return mFormat.GetName(field); }
    RecordEditState GetRecordEditState(uint64_t index, bool all) const override
    {
        const uint32_t i = Index(index, all);
        return i == kNone ? RecordFetched : EditOf(i);
    }
    RecordProcessState GetRecordProcessState(uint64_t index, bool all) const override
    {
        const uint32_t i = Index(index, all);
        return i == kNone ? ProcessNotSaved : ProcessOf(i);
    }
    int32_t GetSequenceNumber(uint64_t index, bool all) const override
    {
        const uint32_t i = Index(index, all);
        return i == kNone ? 0 : SequenceOf(i);
    }
    bool IsModified() const override
    {
        for (size_t i = 0; i < mStates.size(); ++i)
        {
            const auto index = static_cast<uint32_t>(i);
            const RecordProcessState process = ProcessOf(index);
            if (EditOf(index) != RecordFetched && (process == ProcessNotSaved || process == ProcessFailed))
                return true;
        }
        return false;
    }
    bool AnyProcessFailed() const override
    {
        for (size_t i = 0; i < mStates.size(); ++i)
        {
            const auto index = static_cast<uint32_t>(i);
            if (EditOf(index) != RecordFetched && ProcessOf(index) == ProcessFailed)
                return true;
        }
        return false;
    }
    bool ApplyFilterOnAllData() override
    {
        for (size_t r = 0; r < mDisplayed.size(); ++r)
            mStates[mDisplayed[r]] &= static_cast<uint8_t>(~kDisplayed);
        mDisplayed.clear();
        if (!mFilter.empty())
            PrepareFilter(mFilter);
        const bool unfiltered = mFilter.empty() && !HoldsLinkValue();
        MergePendingKeys();
        if (unfiltered)
            mNegation = false;
        // Links that hold no published value test nothing, as on the per-row path.
        FilterData links;
        for (const ColumnFilter& link : mDynamicFilters.Filters)
            if (!link.ValueList.empty())
                links.Filters.push_back(link);
        const FilterMatcher dynamic(links);
        const FilterMatcher window(mFilter);
        for (size_t k = 0; k < mRows.size(); ++k)
        {
            const uint32_t i = KeyAt(k);
            if (unfiltered ||
                ((dynamic.Passes(mFormat, mRows[i]) && window.Passes(mFormat, mRows[i])) != mNegation))
                Show(i);
        }
        return unfiltered || !mDisplayed.empty();
    }
    std::vector<uint32_t> ColumnOrder(uint64_t field, const std::vector<uint32_t>& indexes) override
    {
        std::vector<const void*> records;
        records.reserve(indexes.size());
        for (const uint32_t i : indexes)
            records.push_back(i < mRows.size() ? mRows[i] : nullptr);
        std::erase(records, nullptr);
        std::vector<uint32_t> order;
        if (records.size() == indexes.size())
            mFormat.SortOrder(records, ColumnVector{MInterfaceSortingData(field, true)}, order);
        return order;
    }
    std::unique_ptr<InterfaceViewSnapshot> TakeRowReferences() override
    {
        std::vector<const T*> records;
        records.reserve(mDisplayed.size());
        for (size_t r = 0; r < mDisplayed.size(); ++r)
            records.push_back(mRows[mDisplayed[r]]);
        return std::make_unique<TInterfaceViewReferences<T>>(std::move(records), mReferences);
    }
    std::unique_ptr<InterfaceViewSnapshot> TakeSnapshot() const override
    {
        std::vector<const T*> records;
        records.reserve(mDisplayed.size());
        for (size_t r = 0; r < mDisplayed.size(); ++r)
            records.push_back(mRows[mDisplayed[r]]);
        return std::make_unique<TInterfaceViewSnapshot<T>>(records);
    }
    bool IsAllDataLessThan(uint64_t field, uint64_t n, const std::string& text) override
    {
        return n != 0 && n <= mRows.size() && mFormat.IsLessThan(mRows[n - 1], field, text);
    }
    void SortDataValue() override
    {
        // The displayed records in key order, then in the order of the criteria.
        MergePendingKeys();
        std::vector<uint32_t> indexes;
        indexes.reserve(mDisplayed.size());
        for (size_t k = 0; k < mRows.size(); ++k)
            if (IsDisplayed(KeyAt(k)))
                indexes.push_back(KeyAt(k));
        mDisplayed.clear();
        if (mSortCriteria.empty())
        {
            for (const uint32_t i : indexes)
                mDisplayed.push_back(i);
            return;
        }
        std::vector<const void*> records(indexes.size());
        for (size_t r = 0; r < indexes.size(); ++r)
            records[r] = mRows[indexes[r]];
        std::vector<uint32_t> order;
        mFormat.SortOrder(records, mSortCriteria, order);
        records = std::vector<const void*>();
        for (const uint32_t r : order)
            mDisplayed.push_back(indexes[r]);
    }
    bool IsSent(uint64_t row) const override
    {
        return row < mDisplayed.size() && ProcessOf(mDisplayed[row]) != ProcessNotSaved;
    }
    bool GetDataIndex(const BaseKey& key, uint64_t& row) const override
    {
        const uint32_t i = Find(key);
        if (i == kNone || !IsDisplayed(i))
            return false;
        for (size_t r = 0; r < mDisplayed.size(); ++r)
            if (mDisplayed[r] == i)
            {
                row = r;
                return true;
            }
        return false;
    }
    bool HasData(const BaseKey& key) const override { return Find(key) != kNone; }
    void DeleteDataByKey(const BaseKey& key) override
    {
        const uint32_t i = Find(key);
        if (i != kNone)
            RemoveRecords({i});
    }
    void DumpData() override
    {
        std::string out;
        for (const std::string& title : mTitles.get_Titles())
            out.append(title).push_back(';');
        out += "\r\n";
        std::string line;
        for (size_t i = 0; i < mRows.size(); ++i)
        {
            T copy(*mRows[i]); // the walk takes a record it may change
            MCSVWriter writer(line, ";");
            writer.Initialise();
            copy.ObjectIterator(writer);
            out.append(line).append("\r\n");
        }
        WriteDumpFile(mDumpFileName, out);
    }
    BaseKey GetDataKey(uint64_t row) const override
    {
        return row < mDisplayed.size() ? KeyOf(mDisplayed[row]) : BaseKey();
    }
    void UpdateAlertData(BaseKeySet& keys) const override
    {
        keys.clear();
        for (size_t r = 0; r < mDisplayed.size(); ++r)
            keys.insert(KeyOf(mDisplayed[r]));
    }

private:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    static constexpr uint8_t kEditMask = 0x07;
    static constexpr uint8_t kProcessShift = 3;
    static constexpr uint8_t kProcessMask = 0x18;
    static constexpr uint8_t kDisplayed = 0x20;
    static constexpr uint8_t kPrivate = 0x40;
    static constexpr size_t kMaxPendingKeys = 1024;

    static BaseKey KeyOfRow(const T& row) { return InterfaceViewKey<T>::Get(row); }
    BaseKey KeyOf(uint32_t i) const { return KeyOfRow(*mRows[i]); }
    // Arrival index of the k-th record in key order; pending keys must have been merged.
    uint32_t KeyAt(size_t k) const { return mKeyIndexed ? mKeyOrder[k] : static_cast<uint32_t>(k); }
    // Records in the key-ordered list (all of them unless keys are pending).
    size_t OrderedCount() const { return mRows.size() - mPendingKeys.size(); }
    // Position in the key-ordered list of the first record whose key is not below key.
    size_t LowerBound(const BaseKey& key) const
    {
        size_t low = 0;
        size_t high = OrderedCount();
        while (low < high)
        {
            const size_t middle = low + (high - low) / 2;
            if (KeyOf(KeyAt(middle)) < key)
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    }
    // Position in the pending keys of the first whose key is not below key.
    size_t PendingLowerBound(const BaseKey& key) const
    {
        return static_cast<size_t>(std::lower_bound(mPendingKeys.begin(), mPendingKeys.end(), key,
                                                    [this](uint32_t i, const BaseKey& k)
                                                    { return KeyOf(i) < k; }) -
                                   mPendingKeys.begin());
    }
    static bool SameKey(const BaseKey& a, const BaseKey& b) { return !(a < b) && !(b < a); }
    uint32_t Find(const BaseKey& key) const
    {
        // A key above every stored one (a full load in key order) is new: no search.
        if (mRows.empty() || (mPendingKeys.empty() && KeyOf(KeyAt(mRows.size() - 1)) < key))
            return kNone;
        const size_t k = LowerBound(key);
        if (k < OrderedCount() && SameKey(KeyOf(KeyAt(k)), key))
            return KeyAt(k);
        const size_t p = PendingLowerBound(key);
        return p < mPendingKeys.size() && SameKey(KeyOf(mPendingKeys[p]), key) ? mPendingKeys[p] : kNone;
    }
    // Enters a new record's arrival index into the key order. Keys arriving in key order need
    // no index; the others wait in a small sorted list that is merged into the index in one
    // pass when it is full or before the key order is walked.
    void EnterKey(uint32_t i, const BaseKey& key)
    {
        if (!mKeyIndexed)
        {
            if (i == 0 || KeyOf(i - 1) < key)
                return;
            for (uint32_t n = 0; n < i; ++n)
                mKeyOrder.push_back(n);
            mKeyIndexed = true;
        }
        mPendingKeys.insert(mPendingKeys.begin() + static_cast<std::ptrdiff_t>(PendingLowerBound(key)), i);
        if (mPendingKeys.size() >= kMaxPendingKeys)
            MergePendingKeys();
    }
    void MergePendingKeys() const
    {
        if (mPendingKeys.empty())
            return;
        ChunkedVector<uint32_t> merged;
        size_t k = 0;
        const size_t ordered = mKeyOrder.size();
        for (const uint32_t pending : mPendingKeys)
        {
            const BaseKey key = KeyOf(pending);
            while (k < ordered && KeyOf(mKeyOrder[k]) < key)
                merged.push_back(mKeyOrder[k++]);
            merged.push_back(pending);
        }
        while (k < ordered)
            merged.push_back(mKeyOrder[k++]);
        mKeyOrder = std::move(merged);
        mPendingKeys.clear();
    }
    // Arrival index of a displayed row or of an arrival index; kNone outside the records.
    uint32_t Index(uint64_t index, bool all) const
    {
        if (all)
            return index < mRows.size() ? static_cast<uint32_t>(index) : kNone;
        return index < mDisplayed.size() ? mDisplayed[index] : kNone;
    }

    RecordEditState EditOf(uint32_t i) const { return static_cast<RecordEditState>(mStates[i] & kEditMask); }
    RecordProcessState ProcessOf(uint32_t i) const
    {
        return static_cast<RecordProcessState>((mStates[i] & kProcessMask) >> kProcessShift);
    }
    bool IsDisplayed(uint32_t i) const { return (mStates[i] & kDisplayed) != 0; }
    void SetEdit(uint32_t i, RecordEditState state)
    {
        mStates[i] = static_cast<uint8_t>((mStates[i] & ~kEditMask) | (state & kEditMask));
    }
    void SetProcess(uint32_t i, RecordProcessState state)
    {
        mStates[i] = static_cast<uint8_t>((mStates[i] & ~kProcessMask) |
                                          ((static_cast<uint32_t>(state) << kProcessShift) & kProcessMask));
    }
    int32_t SequenceOf(uint32_t i) const
    {
        if (mSequences.empty())
            return 0;
        const auto found = mSequences.find(KeyOf(i));
        return found == mSequences.end() ? 0 : found->second;
    }
    void SetSequence(uint32_t i, int32_t sequence)
    {
        if (sequence == 0)
            mSequences.erase(KeyOf(i));
        else
            mSequences.insert_or_assign(KeyOf(i), sequence);
    }

    void Show(uint32_t i)
    {
        mStates[i] |= kDisplayed;
        mDisplayed.push_back(i);
    }
    void Hide(uint32_t i)
    {
        mStates[i] &= static_cast<uint8_t>(~kDisplayed);
        for (size_t r = 0; r < mDisplayed.size(); ++r)
            if (mDisplayed[r] == i)
            {
                mDisplayed.erase(r);
                return;
            }
    }
    bool Passes(const FilterData& set, uint32_t i)
    {
        for (const ColumnFilter& filter : set.Filters)
            if (!ApplyColumnFilter(mFormat, mRows[i], filter))
                return false;
        return true;
    }
    // A link holds the value its source published, none before the source publishes; a link
    // without a value hides no record.
    bool HoldsLinkValue() const
    {
        return std::any_of(mDynamicFilters.Filters.begin(), mDynamicFilters.Filters.end(),
                           [](const ColumnFilter& link) { return !link.ValueList.empty(); });
    }
    bool PassesLinks(uint32_t i)
    {
        for (const ColumnFilter& link : mDynamicFilters.Filters)
            if (!link.ValueList.empty() && !ApplyColumnFilter(mFormat, mRows[i], link))
                return false;
        return true;
    }
    void PrepareFilter(FilterData& set) const
    {
        for (ColumnFilter& filter : set.Filters)
        {
            filter.ColumnIndex = get_TitleIndex(filter.ColumnDefaultTitle);
            if (filter.Operator == OperatorEqual)
                std::sort(filter.ValueList.begin(), filter.ValueList.end(),
                          [](const std::string& a, const std::string& b)
                          { return MInterfaceCompareText(a.data(), a.size(), b.data(), b.size()) < 0; });
        }
    }

    // The data source's own copy of a record, made on first need.
    T* MakePrivate(uint32_t i)
    {
        if ((mStates[i] & kPrivate) == 0)
        {
            KeepForReferences(mRows[i]);
            mRows[i] = new T(*mRows[i]);
            mStates[i] |= kPrivate;
        }
        return const_cast<T*>(mRows[i]);
    }
    // A record is about to be let go of: the row references still reading it copy it first.
    void KeepForReferences(const T* record)
    {
        for (TInterfaceViewReferences<T>* references : *mReferences)
            references->Keep(record);
    }
    void KeepAllForReferences()
    {
        for (TInterfaceViewReferences<T>* references : *mReferences)
            references->KeepAll();
    }
    void FreePrivateCopies()
    {
        for (size_t i = 0; i < mRows.size(); ++i)
            if ((mStates[i] & kPrivate) != 0)
                delete mRows[i];
    }
    // Every record is let go of (cleared, or the data source ends).
    void LetGoOfAll()
    {
        if (!mOwnerAnnounces)
        {
            KeepAllForReferences();
            FreePrivateCopies();
            return;
        }
        if (mReferences->empty())
        {
            FreePrivateCopies();
            return;
        }
        // The owner's records stay with the owner; the data source's own copies go to the row
        // references, which free them when they are done.
        struct PrivateCopies
        {
            std::vector<const T*> mRecords;
            ~PrivateCopies()
            {
                for (const T* record : mRecords)
                    delete record;
            }
        };
        auto copies = std::make_shared<PrivateCopies>();
        for (size_t i = 0; i < mRows.size(); ++i)
            if ((mStates[i] & kPrivate) != 0)
                copies->mRecords.push_back(mRows[i]);
        if (copies->mRecords.empty())
            return;
        const std::shared_ptr<const void> holder = copies;
        for (TInterfaceViewReferences<T>* references : *mReferences)
            references->KeepHolder(holder);
    }

    // The key of the row last appended, valid while the row count is the one it left: a full
    // load then compares each key without reading the previous row again.
    void RememberPushed(const BaseKey& key)
    {
        mLastPushedKey = key;
        mLastPushedCount = mRows.size();
    }

    void Store(const T* row, bool owned)
    {
        const BaseKey key = KeyOfRow(*row);
        const size_t n = mRows.size();
        // A full load hands rows in key order: a key above the last one, unindexed and without
        // filters, is appended and shown in one step.
        if (n > 0 && n < kMaxRecords && !mKeyIndexed && mFilter.empty() && !HoldsLinkValue() &&
            (mLastPushedCount == n ? mLastPushedKey : KeyOf(static_cast<uint32_t>(n - 1))) < key)
        {
            mRows.push_back(row);
            RememberPushed(key);
            mStates.push_back(static_cast<uint8_t>((owned ? kPrivate : 0) | kDisplayed));
            mDisplayed.push_back(static_cast<uint32_t>(n));
            mNegation = false;
            return;
        }
        if (const uint32_t i = Find(key); i != kNone)
        {
            const RecordEditState edit = EditOf(i);
            if (edit == RecordFetched || edit == RecordSelected)
            {
                if (mRows[i] != row)
                {
                    KeepForReferences(mRows[i]);
                    if ((mStates[i] & kPrivate) != 0)
                        delete mRows[i];
                    mRows[i] = row;
                    mStates[i] =
                        static_cast<uint8_t>(owned ? (mStates[i] | kPrivate) : (mStates[i] & ~kPrivate));
                }
            }
            else if (owned) // the edit wins: the new version is dropped
                delete row;
            ApplyFilter(i, false, mUseDynamicFilter);
            return;
        }
        if (mRows.size() >= kMaxRecords)
        {
            ReportDataSourceFull(key);
            if (owned)
                delete row;
            return;
        }
        if (mFormat.get_Size() == 0)
            BuildFormat(*row);
        const auto i = static_cast<uint32_t>(mRows.size());
        mRows.push_back(row);
        RememberPushed(key);
        mStates.push_back(owned ? kPrivate : 0);
        EnterKey(i, key);
        ApplyFilter(i, true, mUseDynamicFilter);
    }

    // Columns from a record's walk, then bound to record-relative addressing.
    void BuildFormat(const T& record)
    {
        T first(record);
        first.ObjectIterator(mFormat);
        mFormat.AdjustOffSet(&first);
    }

    // Removes the records of the arrival indexes in one pass over the lists.
    void RemoveRecords(const std::vector<uint32_t>& gone)
    {
        if (gone.empty())
            return;
        if (!mReferences->empty())
        {
            std::vector<uintptr_t> records;
            records.reserve(gone.size());
            for (const uint32_t i : gone)
                records.push_back(reinterpret_cast<uintptr_t>(mRows[i]));
            std::sort(records.begin(), records.end());
            for (TInterfaceViewReferences<T>* references : *mReferences)
                references->Keep(records);
        }
        const size_t n = mRows.size();
        std::vector<uint32_t> remap(n, 0);
        for (const uint32_t i : gone)
            remap[i] = kNone;
        uint32_t next = 0;
        for (size_t i = 0; i < n; ++i)
        {
            if (remap[i] == kNone)
            {
                if (!mSequences.empty())
                    mSequences.erase(KeyOf(static_cast<uint32_t>(i)));
                if ((mStates[i] & kPrivate) != 0)
                    delete mRows[i];
                continue;
            }
            remap[i] = next;
            mRows[next] = mRows[i];
            mStates[next] = mStates[i];
            ++next;
        }
        while (mRows.size() > next)
        {
            mRows.pop_back();
            mStates.pop_back();
        }
        Compact(mKeyOrder, remap);
        std::erase_if(mPendingKeys,
                      [&remap](uint32_t& i)
                      {
                          if (remap[i] == kNone)
                              return true;
                          i = remap[i];
                          return false;
                      });
        Compact(mDisplayed, remap);
    }
    static void Compact(ChunkedVector<uint32_t>& list, const std::vector<uint32_t>& remap)
    {
        size_t next = 0;
        for (size_t r = 0; r < list.size(); ++r)
            if (remap[list[r]] != kNone)
                list[next++] = remap[list[r]];
        while (list.size() > next)
            list.pop_back();
    }

    ChunkedVector<const T*> mRows;
    bool mOwnerAnnounces = false;
    // The row references taken and still alive.
    std::shared_ptr<typename TInterfaceViewReferences<T>::List> mReferences =
        std::make_shared<typename TInterfaceViewReferences<T>::List>();
    BaseKey mLastPushedKey{};
    size_t mLastPushedCount = 0;
    ChunkedVector<uint8_t> mStates;
    // Arrival indexes in key order, once a key arrived out of order, and the sorted keys not yet
    // merged into them.
    mutable ChunkedVector<uint32_t> mKeyOrder;
    mutable std::vector<uint32_t> mPendingKeys;
    bool mKeyIndexed = false;
    ChunkedVector<uint32_t> mDisplayed;
    std::map<BaseKey, int32_t> mSequences;
    mutable MInterfaceFormat mFormat;
    std::string mDumpFileName;
};

// The data source a window is created with.
template <class T, class Key = BaseKey, class Data = TInterfaceViewData<T>>
class TInterfaceView : public TInterfaceViewBase<T, Key, Data>
{
public:
    using TInterfaceViewBase<T, Key, Data>::TInterfaceViewBase;
};
