#pragma once
// The data source of a data window: the records of one kind that reached the window, the
// subset it displays in display order, its column model (default titles, column order), its
// filter sets and sort criteria, and a small edit state per record.

#include "BaseKey.h"
#include "ColumnFilter.h"
#include "MInterfaceFormat.h"
#include "MTitleFormat.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Edit state of a stored record.
enum RecordEditState : int32_t
{
    RecordFetched = 0,
    RecordNew = 1,
    RecordModified = 2,
    RecordDeleted = 3,
    RecordSelected = 4,
};

// What became of the command sent for a record.
enum RecordProcessState : int32_t
{
    ProcessNotSaved = 0,
    ProcessInProcess = 1,
    ProcessCompleted = 2,
    ProcessFailed = 3,
};

using BaseKeySet = std::set<BaseKey>;

// The displayed records of a data source as they were when taken, in display order, copied with a
// column format of their own: their cell texts stay as they were, whatever becomes of the data
// source or of the records it references.
class InterfaceViewSnapshot
{
public:
    virtual ~InterfaceViewSnapshot() = default;
    virtual uint64_t Rows() const = 0;
    // Cell text of a field of a row (from 0); empty outside the rows.
    virtual const char* get_Value(uint64_t field, uint64_t row, uint64_t& length) = 0;
    // The rows before this count will not be read again.
    virtual void Done(uint64_t) {}
    // The record at this address is about to be changed in place: a snapshot that reads records by
    // reference copies the rows still to be read that show it.
    virtual void KeepAddress(const void*) {}
    // The owner of records lets go of many at once and hands them over in holder instead of freeing
    // them: a snapshot that still reads records by reference keeps the holder while it does.
    virtual void KeepHolder(const std::shared_ptr<const void>&) {}

protected:
    // A snapshot reading records by reference registers for the changes made in place on its thread
    // while it lives (InterfaceView::RecordChanging).
    void RegisterForChanges();
    void UnregisterForChanges();

private:
    // The list of the thread registered on, while registered.
    std::vector<InterfaceViewSnapshot*>* mChangeList = nullptr;
};

// The abstract data source. Rows are displayed row indexes from 0, grid rows count from 1
// (grid row 0 is the title row), arrival indexes count every stored record in the order its
// key first arrived; "all" selects arrival index instead of displayed row. Operations taking a
// row or an arrival index outside the records do nothing or answer empty.
class InterfaceView
{
public:
    InterfaceView() = default;
    virtual ~InterfaceView();
    InterfaceView(const InterfaceView&) = delete;
    InterfaceView& operator=(const InterfaceView&) = delete;

    // Cell text of a displayed record at grid row; empty beyond the last one.
    virtual const char* get_DataValue(uint64_t field, uint64_t gridRow, uint64_t& length) = 0;
    // Cell text of the stored record of arrival index n - 1.
    virtual const char* get_AllDataValue(uint64_t field, uint64_t n, uint64_t& length) = 0;
    virtual void DeleteData(int32_t row) = 0;
    virtual void Set(uint64_t field, uint64_t row, const char* text) = 0;
    // Removes the displayed records that are unedited or completed.
    virtual void ClearData() = 0;
    virtual void ClearAllData() = 0;
    virtual void SetRecordEditState(RecordEditState state, uint64_t index, bool all) = 0;
    virtual void SetRecordProcessState(RecordProcessState state, int32_t sequence, uint64_t index,
                                       bool all) = 0;
    virtual void UpdateRecordProcessState(RecordProcessState state, int32_t sequence) = 0;
    // Every "Selected" record becomes "Fetched"; true when there was one.
    virtual bool RemoveSelection() = 0;
    // Displayed records + 1 and stored records + 1: grid row counts with the title row.
    virtual uint64_t get_NbRow() const = 0;
    virtual uint64_t get_NbAllRow() const = 0;
    virtual StringVector GetValueList(uint64_t field) const = 0;
    virtual EditInterfaceType GetInterfaceType(uint64_t field) const = 0;
    virtual const char* GetEditMask(uint64_t field) const = 0;
    virtual const char* GetAll_SetItem(uint64_t field) const = 0;
    virtual const char* GetNone_SetItem(uint64_t field) const = 0;
    virtual char GetSeparator_SetItem(uint64_t field) const = 0;
    virtual uint64_t GetMaxInputLength(uint64_t field) const = 0;
    virtual const char* Validate(uint64_t field, const char* text) const = 0;
    virtual const char* GetName(uint64_t field) const = 0;
    virtual RecordEditState GetRecordEditState(uint64_t index, bool all) const = 0;
    virtual RecordProcessState GetRecordProcessState(uint64_t index, bool all) const = 0;
    virtual int32_t GetSequenceNumber(uint64_t index, bool all) const = 0;
    virtual bool IsModified() const = 0;
    virtual bool AnyProcessFailed() const = 0;
    // Rebuilds the displayed rows from all records, in key order; true when any is displayed.
    virtual bool ApplyFilterOnAllData() = 0;
    // Puts the displayed rows in the order of the sort criteria, key order breaking ties.
    virtual void SortDataValue() = 0;
    virtual bool IsSent(uint64_t row) const = 0;
    virtual bool GetDataIndex(const BaseKey& key, uint64_t& row) const = 0;
    virtual bool HasData(const BaseKey& key) const = 0;
    virtual void DeleteDataByKey(const BaseKey& key) = 0;
    // Writes every stored record to the dump file in the current folder.
    virtual void DumpData() = 0;
    virtual BaseKey GetDataKey(uint64_t row) const = 0;
    // Fills the set with the keys of the displayed records.
    virtual void UpdateAlertData(BaseKeySet& keys) const = 0;
    // The order in which the column sorts the stored records of the arrival indexes given,
    // ascending, as positions into indexes; records the column holds equal keep their order.
    // Empty when an index names no stored record.
    virtual std::vector<uint32_t> ColumnOrder(uint64_t field, const std::vector<uint32_t>& indexes) = 0;
    // Whether the stored record of arrival index n - 1 sorts before the value that a text gives
    // the column.
    virtual bool IsAllDataLessThan(uint64_t field, uint64_t n, const std::string& text) = 0;
    // A copy of the displayed records; null from a data source that cannot copy them.
    virtual std::unique_ptr<InterfaceViewSnapshot> TakeSnapshot() const { return nullptr; }
    // The displayed records by reference, for a reader on this thread that reads each row once, in
    // order, between the events of the thread: the rows, their order and the columns of now, each
    // row's texts as its record has them when read, or as it had them when the data source let go
    // of it. Costs a pointer per row where TakeSnapshot copies every record. By default TakeSnapshot.
    virtual std::unique_ptr<InterfaceViewSnapshot> TakeRowReferences() { return TakeSnapshot(); }

    // The text the grid shows in a cell: row numbers in display column 0, titles in grid row 0.
    const char* get_Value(uint64_t column, uint64_t gridRow, uint64_t& length);
    void ColumnMove(uint64_t from, uint64_t to);
    // Field index of a default title (exact), or -1.
    int64_t get_TitleIndex(const std::string& name) const;
    // Display column showing the field of a default title, or -1.
    int64_t get_ColumnIndex(const std::string& name) const;
    uint64_t get_NbHiddenColumn();
    uint64_t get_NbVisibleColumn() { return get_ColumnCount() - 1 - get_NbHiddenColumn(); }
    // Default title shown in a display column; empty for column 0 and outside the columns.
    std::string get_TitleAtIndex(uint64_t column) const;
    // Sort criteria from criteria by title; unknown titles leave the caller's list.
    void UpdateSortCriteria(SortSelectionVector& list);
    void ClearAllFilterData() { mValueLists.Filters.clear(); }
    // Collects the distinct values of a column for the filter dialog's "=" lists: the names of a
    // choice or set column in text order, the texts of any other column in the order the column
    // sorts its values.
    void SetAllFilterData(const std::string& name);
    static const char* get_RecordEditState(RecordEditState state);
    // A record that a data source may reference is about to be changed in place: the snapshots of
    // this thread still to read it copy it first. One empty-list check while none is taken.
    static void RecordChanging(const void* record);
    // Whether a snapshot of this thread reads records by reference now.
    static bool RecordsReferenced();
    // The owner of records that a data source may reference lets go of many of them at once: rather
    // than freeing them, it hands them over in holder, which every snapshot of this thread still
    // reading records by reference keeps, so that the records end with the last of those. Nothing is
    // copied: the cost is one shared pointer per snapshot.
    static void RecordsLetGo(const std::shared_ptr<const void>& holder);
    // Lets go of the owner's records held in object: when a snapshot of this thread reads records by
    // reference, the object is moved into a holder handed over as RecordsLetGo says (and object is
    // left as a moved-from object is); otherwise nothing is done and the caller frees it.
    template <class Object> static void HandOverRecords(Object& object)
    {
        if (RecordsReferenced())
            RecordsLetGo(std::shared_ptr<const void>(std::make_shared<Object>(std::move(object))));
    }
    static const char* get_RecordProcessState(RecordProcessState state);

    uint64_t get_ColumnCount() const { return mColumnOrder.size(); }
    // Field index + 1 of the field in a display column (0 for the row-number column).
    int32_t get_ColumnOrder(uint64_t column) const
    {
        return column < mColumnOrder.size() ? mColumnOrder[column] : 0;
    }
    MTitleFormat& GetTitleFormat() { return mTitles; }
    const MTitleFormat& GetTitleFormat() const { return mTitles; }
    const ColumnVector& GetSortCriteria() const { return mSortCriteria; }
    FilterData& GetValueListCache() { return mValueLists; }
    FilterData& GetDynamicFilter() { return mDynamicFilters; }
    FilterData& GetFilter() { return mFilter; }
    bool GetFilterNegation() const { return mNegation; }
    void SetFilterNegation(bool negation) { mNegation = negation; }
    bool GetUseDynamicFilter() const { return mUseDynamicFilter; }
    void SetUseDynamicFilter(bool use) { mUseDynamicFilter = use; }

protected:
    // Fills the column order once the titles are known: the row-number column, then the fields.
    void InitColumns();
    // The distinct texts of a column over the stored records, with the values of the window's
    // "=" filters on it, in the order the column sorts them.
    StringVector ValuesInColumnOrder(uint64_t field, const std::string& name);

    ColumnVector mSortCriteria;
    FilterData mValueLists;
    FilterData mDynamicFilters;
    FilterData mFilter;
    bool mNegation = false;
    MTitleFormat mTitles;
    std::vector<int32_t> mColumnOrder;
    bool mUseDynamicFilter = false;
};

// Writes a dump file (mode 0600, replacing a file of that name); a failure is recorded.
bool WriteDumpFile(const std::string& fileName, const std::string& content);
// Records that a data source refused a record because it holds the most it can.
void ReportDataSourceFull(const BaseKey& key);
