#include "RecordCatcher.h"
#include "TestFiles.h"
#include "ViewTestRecord.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using ::testing::ElementsAre;

namespace
{
// The rows a data source references live here, as in the client store.
class ViewTest : public ::testing::Test
{
protected:
    const ViewRow& Row(int32_t id, const std::string& name, int32_t amount = 0)
    {
        return store.emplace_back(id, name, amount);
    }
    void Add(int32_t id, const std::string& name, int32_t amount = 0) { view.AddData(Row(id, name, amount)); }

    std::deque<ViewRow> store;
    RowView view{"ViewRow"};
};
} // namespace

TEST_F(ViewTest, EmptySourceCountsTheTitleRowAndAnswersEmpty)
{
    EXPECT_EQ(view.get_NbRow(), 1u);
    EXPECT_EQ(view.get_NbAllRow(), 1u);
    EXPECT_EQ(Cell(view, FieldName, 1), "");
    EXPECT_TRUE(view.ApplyFilterOnAllData());
    view.GetFilter().Filters.push_back(Filter("Name", OperatorEqual));
    EXPECT_FALSE(view.ApplyFilterOnAllData());

    uint64_t length = 9;
    EXPECT_STREQ(view.get_Value(0, 0, length), "");
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(GridText(view, 0, 7), "7");
    EXPECT_EQ(GridText(view, 3, 0), "Name");
    EXPECT_STREQ(InterfaceView::get_RecordEditState(static_cast<RecordEditState>(9)), "Fetched");
    EXPECT_STREQ(InterfaceView::get_RecordProcessState(static_cast<RecordProcessState>(4)), "Not saved");
    EXPECT_EQ(view.GetDataKey(0).Identifier.Get(), 0);
}

TEST_F(ViewTest, ColumnKindsAndMasksAreKnownBeforeAnyRow)
{
    EXPECT_EQ(view.GetInterfaceType(FieldTime), EditInterfaceDateTime);
    EXPECT_STREQ(view.GetEditMask(FieldTime), "0000/00/00 00:00:00\\.000;1;_");
    EXPECT_EQ(view.GetInterfaceType(FieldAmount), EditInterfaceNumber);
    EXPECT_EQ(view.GetValueList(FieldColour), (StringVector{"Red", "Green", "Blue"}));
    // The first row finds the columns in place and reads through them.
    Add(1, "a", 5);
    EXPECT_EQ(Cell(view, FieldName, 1), "a");
    EXPECT_EQ(Cell(view, FieldAmount, 1), "5");
}

TEST_F(ViewTest, TitlesAndColumnMapFollowTheFieldWalk)
{
    EXPECT_THAT(view.GetTitleFormat().get_Titles(),
                ElementsAre("BaseKey.Session", "BaseKey.Identifier", "Name", "Amount", "Time", "Colour"));
    EXPECT_EQ(view.get_ColumnCount(), 7u);
    EXPECT_EQ(view.get_TitleIndex("Amount"), 3);
    EXPECT_EQ(view.get_TitleIndex("amount"), -1);
    EXPECT_EQ(view.get_ColumnIndex("Unknown"), -1);

    view.ColumnMove(4, 1); // Amount to the front
    EXPECT_EQ(view.get_TitleAtIndex(1), "Amount");
    EXPECT_EQ(view.get_TitleAtIndex(2), "BaseKey.Session");
    EXPECT_EQ(view.get_ColumnIndex("Amount"), 1);
    EXPECT_EQ(view.get_ColumnIndex("Name"), 4);
    view.ColumnMove(1, 4);
    EXPECT_EQ(view.get_TitleAtIndex(4), "Amount");
    EXPECT_EQ(view.get_TitleAtIndex(0), "");
    EXPECT_EQ(view.get_TitleAtIndex(99), "");
    EXPECT_EQ(view.GetDumpFileName(), "ViewRow.dump");

    view.GetTitleFormat().get_TitlesVisibility()["Time"] = false;
    EXPECT_EQ(view.get_NbHiddenColumn(), 1u);
    EXPECT_EQ(view.get_NbVisibleColumn(), 5u);
}

TEST_F(ViewTest, NewRowsAppendUnsortedAndResentRowsKeepTheirPlace)
{
    Add(5, "e");
    Add(2, "b");
    Add(9, "i");
    EXPECT_THAT(Names(view), ElementsAre("e", "b", "i"));
    Add(2, "b2");
    EXPECT_THAT(Names(view), ElementsAre("e", "b2", "i"));
    EXPECT_EQ(view.get_NbAllRow(), 4u);

    // A referenced row changed by its store shows at once.
    store[0].Name = "e2";
    EXPECT_EQ(Cell(view, FieldName, 1), "e2");
    // A full re-filter and a sort without criteria give key order.
    EXPECT_TRUE(view.ApplyFilterOnAllData());
    EXPECT_THAT(Names(view), ElementsAre("b2", "e2", "i"));
    Add(1, "a");
    view.SortDataValue();
    EXPECT_THAT(Names(view), ElementsAre("a", "b2", "e2", "i"));

    // Arrival order is kept for the "all" operations.
    uint64_t length = 0;
    EXPECT_EQ(AllText(view, FieldName, 1), "e2");
    EXPECT_EQ(AllText(view, FieldName, 4), "a");
    EXPECT_STREQ(view.get_AllDataValue(FieldName, 5, length), "");
    uint64_t row = 99;
    EXPECT_TRUE(view.GetDataIndex(BaseKey(1, 9), row));
    EXPECT_EQ(row, 3u);
    EXPECT_FALSE(view.GetDataIndex(BaseKey(1, 3), row));
    EXPECT_TRUE(view.HasData(BaseKey(1, 5)));
    EXPECT_FALSE(view.HasData(BaseKey(2, 5)));
}

TEST_F(ViewTest, RowsFollowTheWindowFilterAsTheyArrive)
{
    view.GetFilter().Filters.push_back(Filter("Amount", OperatorGreater, "10"));
    view.ApplyFilterOnAllData();
    Add(1, "a", 20);
    Add(2, "b", 5);
    Add(3, "c", 30);
    EXPECT_THAT(Names(view), ElementsAre("a", "c"));
    Add(1, "a", 1); // no longer passes
    EXPECT_THAT(Names(view), ElementsAre("c"));
    Add(2, "b", 50); // now passes: appended at the end
    EXPECT_THAT(Names(view), ElementsAre("c", "b"));
    EXPECT_EQ(view.get_NbAllRow(), 4u);
}

// A link that holds no published value (an empty value list) tests nothing, on the whole refilter
// as on rows arriving one by one; one that holds a value, the empty text too, filters on it.
TEST_F(ViewTest, ALinkWithoutAValueHidesNoRowOnEitherPath)
{
    ColumnFilter link = Filter("Name", OperatorEqual);
    link.ColumnIndex = FieldName;
    view.GetDynamicFilter().Filters.push_back(link);
    view.SetUseDynamicFilter(true);
    Add(1, "a", 20);
    Add(2, "b", 5);
    EXPECT_THAT(Names(view), ElementsAre("a", "b"));
    view.GetFilter().Filters.push_back(Filter("Amount", OperatorGreater, "10"));
    EXPECT_TRUE(view.ApplyFilterOnAllData());
    EXPECT_THAT(Names(view), ElementsAre("a"));
    Add(3, "c", 30);
    EXPECT_THAT(Names(view), ElementsAre("a", "c"));
    view.GetFilter().Filters.clear();
    EXPECT_TRUE(view.ApplyFilterOnAllData());
    EXPECT_THAT(Names(view), ElementsAre("a", "b", "c"));

    view.GetDynamicFilter().Filters[0].ValueList = {""};
    EXPECT_FALSE(view.ApplyFilterOnAllData());
    view.GetDynamicFilter().Filters[0].ValueList = {"b"};
    EXPECT_TRUE(view.ApplyFilterOnAllData());
    EXPECT_THAT(Names(view), ElementsAre("b"));
    Add(4, "b", 1);
    EXPECT_THAT(Names(view), ElementsAre("b", "b"));
}

TEST_F(ViewTest, NegationInvertsTheCombinedTestAndClearsItselfWithoutFilters)
{
    Add(1, "a", 1);
    Add(2, "b", 2);
    view.SetFilterNegation(true);
    Add(3, "c", 3);
    EXPECT_FALSE(view.GetFilterNegation());
    view.SetFilterNegation(true);
    EXPECT_TRUE(view.ApplyFilterOnAllData());
    EXPECT_FALSE(view.GetFilterNegation());
    EXPECT_THAT(Names(view), ElementsAre("a", "b", "c"));

    // b fails the linked filter; negated, only b shows.
    ColumnFilter linked = Filter("Name", OperatorEqual);
    linked.ColumnIndex = FieldName;
    linked.ValueList = {"a", "c"};
    view.GetDynamicFilter().Filters.push_back(linked);
    view.SetFilterNegation(true);
    EXPECT_TRUE(view.ApplyFilterOnAllData());
    EXPECT_THAT(Names(view), ElementsAre("b"));
    // Arriving rows use the linked filters only when the window says so.
    view.SetUseDynamicFilter(true);
    Add(4, "d", 4);
    EXPECT_THAT(Names(view), ElementsAre("b", "d"));
}

TEST_F(ViewTest, AnEditedRowKeepsItsVersionUntilItsCommandCompletes)
{
    Add(1, "a");
    Add(2, "b");
    view.SetRecordEditState(RecordModified, 0, false);
    view.SetRecordProcessState(ProcessInProcess, 77, 0, false);
    view.Set(FieldName, 0, "edited");
    Add(1, "server");
    store[0].Name = "store changed"; // the store's row changes in place too
    EXPECT_EQ(Cell(view, FieldName, 1), "edited");
    EXPECT_TRUE(view.IsSent(0));
    EXPECT_FALSE(view.IsSent(1));
    EXPECT_FALSE(view.IsSent(5));
    EXPECT_EQ(view.GetSequenceNumber(0, true), 77);
    EXPECT_FALSE(view.IsModified()); // in process
    view.UpdateRecordProcessState(ProcessFailed, 77);
    EXPECT_TRUE(view.IsModified());
    EXPECT_TRUE(view.AnyProcessFailed());

    view.UpdateRecordProcessState(ProcessCompleted, 12345); // nobody's number
    EXPECT_EQ(view.GetRecordEditState(0, false), RecordModified);
    view.UpdateRecordProcessState(ProcessCompleted, 77);
    EXPECT_EQ(view.GetRecordEditState(0, false), RecordFetched);
    EXPECT_EQ(view.GetRecordProcessState(0, false), ProcessNotSaved);
    EXPECT_FALSE(view.IsModified());
    Add(1, "next");
    EXPECT_EQ(Cell(view, FieldName, 1), "next");

    // Set on a fetched row changes the window's copy, never the store's row.
    view.Set(FieldName, 1, "local");
    EXPECT_EQ(Cell(view, FieldName, 2), "local");
    EXPECT_EQ(std::string(store[1].Name.GetString()), "b");
}

TEST_F(ViewTest, SelectionIsClearedAndSelectedRowsStillTakeNewVersions)
{
    Add(1, "a");
    Add(2, "b");
    view.SetRecordEditState(RecordSelected, 1, true);
    Add(2, "b2");
    EXPECT_EQ(Cell(view, FieldName, 2), "b2");
    EXPECT_EQ(view.GetRecordEditState(1, false), RecordSelected);
    view.RemoveSelection();
    EXPECT_EQ(view.GetRecordEditState(1, false), RecordFetched);
    // Out of range: nothing happens, empty answers.
    view.SetRecordEditState(RecordModified, 2, false);
    view.SetRecordProcessState(ProcessFailed, 3, 9, true);
    EXPECT_EQ(view.GetRecordEditState(2, false), RecordFetched);
    EXPECT_FALSE(view.IsModified());
}

TEST_F(ViewTest, SortIsStableInKeyOrderAndHonoursDirection)
{
    // Keys arrive out of order; equal amounts keep key order.
    Add(4, "d", 10);
    Add(2, "b", 20);
    Add(3, "c", 10);
    Add(1, "a", 20);
    SortSelectionVector criteria = {{"Amount", true}};
    view.UpdateSortCriteria(criteria);
    view.SortDataValue();
    EXPECT_THAT(Names(view), ElementsAre("c", "d", "a", "b"));
    criteria = {{"Amount", false}, {"Name", false}};
    view.UpdateSortCriteria(criteria);
    view.SortDataValue();
    EXPECT_THAT(Names(view), ElementsAre("b", "a", "d", "c"));
    criteria.clear();
    view.UpdateSortCriteria(criteria);
    view.SortDataValue();
    EXPECT_THAT(Names(view), ElementsAre("a", "b", "c", "d"));
}

TEST_F(ViewTest, UnknownSortTitlesLeaveTheCallersList)
{
    SortSelectionVector criteria = {{"Amount", true}, {"X", true}, {"Name", false}};
    view.UpdateSortCriteria(criteria);
    ASSERT_EQ(criteria.size(), 2u);
    EXPECT_EQ(criteria[0].ColumnDefaultTitle, "Amount");
    EXPECT_EQ(criteria[1].ColumnDefaultTitle, "Name");
    ASSERT_EQ(view.GetSortCriteria().size(), 2u);
    EXPECT_EQ(view.GetSortCriteria()[0].mColumn, FieldAmount);
    EXPECT_EQ(view.GetSortCriteria()[1].mColumn, FieldName);
    EXPECT_FALSE(view.GetSortCriteria()[1].mAscending);
}

TEST_F(ViewTest, ValueListsHoldEachTextOnceInSearchOrder)
{
    Add(1, "b");
    Add(2, "a");
    Add(3, "b");
    ColumnFilter equal = Filter("Name", OperatorEqual);
    equal.ValueList = {"c", "a"};
    view.GetFilter().Filters.push_back(equal);
    view.SetAllFilterData("Name");
    view.SetAllFilterData("Colour");
    view.SetAllFilterData("Nothing");
    const std::vector<ColumnFilter>& cache = view.GetValueListCache().Filters;
    ASSERT_EQ(cache.size(), 2u);
    EXPECT_THAT(cache[0].ValueList, ElementsAre("a", "b", "c"));
    EXPECT_THAT(cache[1].ValueList, ElementsAre("Blue", "Green", "Red"));
    view.ClearAllFilterData();
    EXPECT_TRUE(view.GetValueListCache().Filters.empty());
}

// A number column's values come in the order the column sorts them, not as texts; the values of
// an "=" filter that no record shows take their place among them.
TEST_F(ViewTest, ValueListsOfANumberColumnFollowTheColumnsOrder)
{
    int32_t id = 0;
    for (int32_t amount : {10000, 1, 100, 1009, 10, -3, 100, 1})
        Add(++id, "n", amount);
    ColumnFilter equal = Filter("Amount", OperatorEqual);
    equal.ValueList = {"50", "1009", "20000", "-7"};
    view.GetFilter().Filters.push_back(equal);
    view.SetAllFilterData("Amount");
    ASSERT_EQ(view.GetValueListCache().Filters.size(), 1u);
    EXPECT_THAT(view.GetValueListCache().Filters[0].ValueList,
                ElementsAre("-7", "-3", "1", "10", "50", "100", "1009", "10000", "20000"));
}

TEST_F(ViewTest, FullRefilterSortsEqualListsInTheOrderTheSearchUses)
{
    // Bytes above 0x7F sort before "a" in the search's order: one order for both.
    const std::string high = "\xE9t\xE9";
    Add(1, high);
    Add(2, "a");
    Add(3, "z");
    ColumnFilter equal = Filter("Name", OperatorEqual);
    equal.ValueList = {"z", high};
    view.GetFilter().Filters.push_back(equal);
    EXPECT_TRUE(view.ApplyFilterOnAllData());
    EXPECT_THAT(Names(view), ElementsAre(high, "z"));
    EXPECT_EQ(view.GetFilter().Filters[0].ColumnIndex, static_cast<int64_t>(FieldName));
}

TEST_F(ViewTest, RemovalKeepsTheOtherRowsAndIgnoresUnknownRows)
{
    for (int32_t id : {5, 3, 8, 1, 7})
        Add(id, std::string(1, static_cast<char>('a' + id)));
    view.SetRecordEditState(RecordNew, 0, true); // "f" is being edited
    view.DeleteData(1);                          // "d"
    EXPECT_THAT(Names(view), ElementsAre("f", "i", "b", "h"));
    view.DeleteDataByKey(BaseKey(1, 1));
    view.DeleteDataByKey(BaseKey(1, 42));
    view.DeleteData(-1);
    view.DeleteData(3);
    EXPECT_THAT(Names(view), ElementsAre("f", "i", "h"));
    EXPECT_EQ(view.GetRecordEditState(0, false), RecordNew);
    EXPECT_FALSE(view.HasData(BaseKey(1, 3)));
    EXPECT_TRUE(view.HasData(BaseKey(1, 8)));
    view.ClearData(); // keeps the row being edited
    EXPECT_THAT(Names(view), ElementsAre("f"));
    EXPECT_EQ(view.get_NbAllRow(), 2u);
    view.ClearAllData();
    EXPECT_EQ(view.get_NbAllRow(), 1u);
    Add(2, "again");
    EXPECT_THAT(Names(view), ElementsAre("again"));
}

TEST_F(ViewTest, OwnedCopiesAndAlertKeys)
{
    {
        const ViewRow passing(6, "copy");
        view.AddDataCopy(passing);
    }
    Add(2, "b");
    EXPECT_THAT(Names(view), ElementsAre("copy", "b"));
    BaseKeySet keys = {BaseKey(9, 9)};
    view.UpdateAlertData(keys);
    EXPECT_EQ(keys, (BaseKeySet{BaseKey(1, 2), BaseKey(1, 6)}));
    const TInterfaceViewData<ViewRow> data = view.GetData(0);
    ASSERT_NE(data.mRecord, nullptr);
    EXPECT_TRUE(data.ApplyFilter(
        []
        {
            ColumnFilter f = Filter("Name", OperatorIsLike, "c\\*");
            f.ColumnIndex = FieldName;
            return f;
        }()));
    EXPECT_EQ(view.GetData(5).mRecord, nullptr);
}

TEST_F(ViewTest, MatchesAPlainModelUnderRandomOperations)
{
    // Random arrivals, edits and removals against a model of key-ordered maps.
    std::mt19937 random(7);
    std::map<int32_t, std::string> model;
    std::vector<int32_t> arrival;
    for (int step = 0; step < 12000; ++step)
    {
        const int32_t id = static_cast<int32_t>(random() % 3000); // enough new keys to fill the pending list
        const int what = static_cast<int>(random() % 10);
        if (what < 7)
        {
            const std::string name = "n" + std::to_string(step);
            Add(id, name);
            if (model.emplace(id, name).second)
                arrival.push_back(id);
            else
                model[id] = name;
        }
        else if (what < 9)
        {
            view.DeleteDataByKey(BaseKey(1, id));
            if (model.erase(id) != 0)
                std::erase(arrival, id);
        }
        else if (step % 7 == 0)
            view.ApplyFilterOnAllData();
    }
    ASSERT_EQ(view.get_NbAllRow(), model.size() + 1);
    for (size_t n = 0; n < arrival.size(); ++n)
    {
        ASSERT_EQ(AllText(view, FieldName, n + 1), model[arrival[n]]);
    }
    view.ApplyFilterOnAllData();
    std::vector<std::string> expected;
    for (const auto& [id, name] : model)
        expected.push_back(name);
    EXPECT_EQ(Names(view), expected);
}

TEST_F(ViewTest, DumpWritesEveryRecordInArrivalOrder)
{
    TempDir dir;
    char saved[4096];
    ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(::chdir(dir.Path().c_str()), 0);

    view.DumpData();
    EXPECT_EQ(ReadFile(dir / "ViewRow.dump"),
              "BaseKey.Session;BaseKey.Identifier;Name;Amount;Time;Colour;\r\n");

    Add(3, "c", 30);
    Add(1, "a", 10);
    view.GetFilter().Filters.push_back(Filter("Amount", OperatorGreater, "20"));
    view.ApplyFilterOnAllData();
    view.DumpData();
    const std::string dump = ReadFile(dir / "ViewRow.dump");
    EXPECT_NE(dump.find("\r\n1;3;c;30;"), std::string::npos);
    EXPECT_LT(dump.find("1;3;c;"), dump.find("1;1;a;10;"));
    EXPECT_EQ(dump.substr(dump.size() - 2), "\r\n");
    struct stat info
    {
    };
    ASSERT_EQ(::stat((dir / "ViewRow.dump").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A dump that cannot be written is recorded.
    RecordCatcher catcher;
    MError::pPublishError = &catcher;
    RowView unwritable("no-such-dir/ViewRow");
    unwritable.DumpData();
    MError::pPublishError = nullptr;
    ASSERT_EQ(::chdir(saved), 0);
    ASSERT_FALSE(catcher.mMessages.empty());
    EXPECT_NE(catcher.mMessages.back().find("Cannot write the dump file no-such-dir/ViewRow.dump"),
              std::string::npos);
}

TEST_F(ViewTest, KeysArrivingBackwardsAreFoundAndOrdered)
{
    // More out-of-order keys than the pending list holds before it is merged.
    for (int32_t id = 3000; id > 0; --id)
        Add(id, "n" + std::to_string(id));
    for (int32_t id = 1; id <= 3000; id += 97)
        Add(id, "m" + std::to_string(id)); // found again: replaced, not added
    EXPECT_EQ(view.get_NbAllRow(), 3001u);
    view.DeleteDataByKey(BaseKey(1, 2));
    EXPECT_FALSE(view.HasData(BaseKey(1, 2)));
    EXPECT_TRUE(view.HasData(BaseKey(1, 2999)));
    view.ApplyFilterOnAllData();
    ASSERT_EQ(view.get_NbRow(), 3000u);
    EXPECT_EQ(Cell(view, FieldName, 1), "m1");
    EXPECT_EQ(Cell(view, FieldName, 2), "n3");
    EXPECT_EQ(Cell(view, FieldName, 2999), "n3000");
}

// Row references hold the displayed rows in display order as taken, for the price of a pointer
// each: a row shows its record as it is when read, and a record the data source lets go of (removed,
// replaced by another version, made private for an edit, cleared, the data source gone) keeps the
// texts it had then, even once its owner has freed it. Rows already read are not copied.
TEST_F(ViewTest, RowReferencesKeepTheRecordsTheDataSourceLetsGo)
{
    auto source = std::make_unique<RowView>("ViewRow");
    auto store = std::make_unique<std::deque<ViewRow>>();
    for (int id = 1; id <= 8; ++id)
        source->AddData(store->emplace_back(id, "n" + std::to_string(id), id));
    SortSelectionVector criteria = {{"Amount", false}};
    source->UpdateSortCriteria(criteria);
    source->SortDataValue();
    const std::unique_ptr<InterfaceViewSnapshot> rows = source->TakeRowReferences();
    ASSERT_EQ(rows->Rows(), 8u);
    const auto cell = [&rows](uint64_t field, uint64_t row)
    {
        uint64_t length = 0;
        const char* text = rows->get_Value(field, row, length);
        return std::string(text, length);
    };
    const auto name = [&cell](uint64_t row) { return cell(FieldName, row); };
    EXPECT_EQ(name(0), "n8");
    rows->Done(1); // row 0 is read: what becomes of its record no longer matters

    (*store)[6].Name = "changed in place"; // shown as it is when read
    source->DeleteDataByKey(BaseKey(1, 6));
    ViewRow replacement(5, "replacement", 5);
    source->AddData(replacement);
    source->SetRecordEditState(RecordModified, 4, false); // displayed row 4: record 4, made private
    source->GetRecordForChange(4)->Name = "edited";
    source->AddDataCopy(ViewRow(9, "late", 9));
    EXPECT_EQ(name(1), "changed in place");
    criteria.clear();
    source->UpdateSortCriteria(criteria);
    source->SortDataValue();
    source->ClearAllData();
    source.reset();
    store.reset();
    const std::vector<std::string> expected = {"n8", "changed in place", "n6", "n5", "n4", "n3", "n2", "n1"};
    for (uint64_t row = 1; row < expected.size(); ++row)
        EXPECT_EQ(name(row), expected[row]) << row;
    EXPECT_EQ(cell(FieldAmount, 3), "5");
    EXPECT_EQ(name(8), "");
}

// A snapshot holds the displayed rows in display order as they were taken: the stored rows
// changed in place, the display re-sorted and the data source gone leave its texts as they were.
// Small and large (copied on several threads) alike.
TEST_F(ViewTest, ASnapshotKeepsTheDisplayedRowsAsTaken)
{
    for (const int rows : {3, 40000})
    {
        SCOPED_TRACE(rows);
        auto source = std::make_unique<RowView>("ViewRow");
        std::deque<ViewRow> rowsStore;
        for (int id = 1; id <= rows; ++id)
            source->AddData(rowsStore.emplace_back(id, "n" + std::to_string(id), id));
        SortSelectionVector criteria = {{"Amount", false}};
        source->UpdateSortCriteria(criteria);
        source->SortDataValue();
        const std::unique_ptr<InterfaceViewSnapshot> snapshot = source->TakeSnapshot();
        ASSERT_NE(snapshot, nullptr);
        ASSERT_EQ(snapshot->Rows(), static_cast<uint64_t>(rows));

        for (ViewRow& row : rowsStore)
            row.Name = "changed";
        criteria.clear();
        source->UpdateSortCriteria(criteria);
        source->SortDataValue();
        source.reset();
        for (const uint64_t row :
             {uint64_t{0}, static_cast<uint64_t>(rows / 2), static_cast<uint64_t>(rows - 1)})
        {
            uint64_t length = 0;
            const char* name = snapshot->get_Value(FieldName, row, length);
            EXPECT_EQ(std::string(name, length), "n" + std::to_string(rows - row));
            const char* amount = snapshot->get_Value(FieldAmount, row, length);
            EXPECT_EQ(std::string(amount, length), std::to_string(rows - row));
        }
        uint64_t length = 7;
        EXPECT_STREQ(snapshot->get_Value(FieldName, static_cast<uint64_t>(rows), length), "");
        EXPECT_EQ(length, 0u);
    }
}
