/*
 * Tests a container that stores text lines in memory blocks, swaps blocks out to files, and picks
 * and orders the rows to display. The fixture gives each test its own folder, swap files and
 * container; a test adds lines, sets filters or sort criteria, and compares the displayed rows.
 * Setting criteria changes nothing by itself: the tests call SortData or ApplyFilterOnAllData
 * afterwards, while the Remove calls refresh the rows themselves. Displayed rows and cell lookups
 * count lines from 1, but GetLine counts from 0. Swap block tests check file names on disk as well
 * as content.
 */
#include "InterfaceContainer.h"
#include "RecordCatcher.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// Lines of items; columns A (number), B (number) and S (text).
class LineContainerTest : public ::testing::Test
{
protected:
    LineContainerTest() : container(indexFile, dataFile, dir / "lines")
    {
        // Column indexes are positions in this list, so bit 2 below marks S as text and leaves A
        // and B numeric.
        container.mColumnNames = {"A", "B", "S"};
        container.mStringColumns.set(2);
    }
    // A failed ASSERT leaves only this helper; the calling test goes on.
    void Add(const std::string& line) { ASSERT_TRUE(container.AddLine(line.data(), line.size())); }
    std::string Line(uint32_t index)
    {
        uint32_t length = 0;
        const char* data = container.GetLine(index, length);
        // The marker keeps a missing line distinct from a stored empty one.
        return data ? std::string(data, length) : std::string("<none>");
    }
    std::vector<int32_t> Rows() const { return container.GetDisplayedRows(); }
    // The filter is only stored, not applied. The returned reference points into a vector, so
    // adding another filter can invalidate it.
    ColumnFilter& AddFilter(int32_t column, OperatorId op, const std::string& value = "")
    {
        ColumnFilter filter;
        filter.ColumnIndex = column;
        filter.Operator = op;
        filter.Value = value;
        return container.GetFilters().Filters.emplace_back(filter);
    }

    // Declaration order matters: the folder and both swap files must exist before the container is
    // built on them, and they are destroyed after it.
    TempDir dir;
    MSwapFile<> indexFile;
    MSwapFile<> dataFile;
    TLGInterfaceContainer container;
};
} // namespace

TEST_F(LineContainerTest, LinesAreStoredAndShownInArrivalOrder)
{
    Add("A=1;");
    Add("A=2;");
    Add("third line");
    EXPECT_EQ(Rows(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(Line(2), "third line");
    EXPECT_EQ(Line(3), "<none>");
    // Starts at a nonzero value to prove that a failed GetLine resets the length.
    uint32_t length = 7;
    EXPECT_EQ(container.GetLine(3, length), nullptr);
    EXPECT_EQ(length, 0u);
    EXPECT_TRUE(container.ApplyFilterOnAllData(false));
    EXPECT_EQ(Rows(), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(LineContainerTest, FullDataBlocksAndSwappedOutBlocks)
{
    const std::string full(InterfaceContainer::kDataBlockSize, 'f');
    Add("a");
    Add(full); // does not fit behind "a": a block of its own, filled
    Add("b");  // starts the third block, so the first one goes out to the swap file
    // "b" leaves 262143 bytes free, one too few, so this line needs a fourth block.
    Add(full);
    EXPECT_TRUE(std::filesystem::exists(dir / "lines.data.001"));
    EXPECT_EQ(Line(0), "a");
    EXPECT_EQ(Line(1), full);
    EXPECT_EQ(Line(2), "b");
    EXPECT_EQ(Line(3), full);
    EXPECT_EQ(Line(0), "a");

    // A line longer than a data block is refused with an error record, and nothing is stored.
    RecordCatcher catcher;
    // The publisher is a shared pointer to a local object, so it must be reset before the catcher
    // goes out of scope.
    MError::pPublishError = &catcher;
    const std::string tooLong(InterfaceContainer::kDataBlockSize + 1, 'x');
    EXPECT_FALSE(container.AddLine(tooLong.data(), tooLong.size()));
    MError::pPublishError = nullptr;
    EXPECT_TRUE(catcher.Has("Line of 262145 bytes does not fit a data block of 262144 bytes"));
    EXPECT_EQ(container.GetLineCount(), 4u);
    EXPECT_EQ(Rows().size(), 4u);
}

TEST_F(LineContainerTest, IndexBlocksOf131072Lines)
{
    const uint32_t perBlock = InterfaceContainer::kEntriesPerIndexBlock;
    // 2 * 131072 + 1 = 262145 lines fill two index blocks and put one entry in a third.
    for (uint32_t i = 0; i < 2 * perBlock + 1; ++i)
    {
        const std::string line = "A=" + std::to_string(i) + ";";
        ASSERT_TRUE(container.AddLine(line.data(), line.size()));
    }
    // Line 131073 (index 131072) opened the second index block; the third one sent the first
    // block out to the swap file.
    EXPECT_TRUE(std::filesystem::exists(dir / "lines.index.001"));
    // Checks both sides of the first block boundary, the single entry of the third block, then the
    // first block again.
    EXPECT_EQ(Line(perBlock - 1), "A=131071;");
    EXPECT_EQ(Line(perBlock), "A=131072;");
    EXPECT_EQ(Line(2 * perBlock), "A=262144;");
    EXPECT_EQ(Line(0), "A=0;");
    // Line number 131073 counts from 1, so it is index 131072, the first entry of the second
    // block.
    EXPECT_EQ(container.GetValue(0, 131073), "131072");
}

TEST_F(LineContainerTest, CellValuesOfItems)
{
    Add("A=1;B=22;C=;D=x");
    Add("Price=12;Qty=3;");
    const struct
    {
        int32_t line;
        const char* name;
        const char* value;
    } cases[] = {
        {1, "A", "1"},      {1, "B", "22"},  {1, "Z", ""},      {1, "D", ""}, // no ";" after the value
        {2, "Price", "12"}, {2, "Qty", "3"}, {2, "rice", "12"}, // a part of a longer name matches
        {0, "A", ""},       {3, "A", ""},    {-1, "A", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(container.GetCellValue(c.line, c.name), c.value) << c.line << " " << c.name;
    // An empty value takes the text up to the following ";".
    Add("E=;F=5;");
    EXPECT_EQ(container.GetCellValue(3, "E"), ";F=5");
}

TEST_F(LineContainerTest, ColumnKinds)
{
    container.mStringColumns.set(255);
    EXPECT_TRUE(container.IsColumnAString(2));
    EXPECT_TRUE(container.IsColumnAString(255));
    EXPECT_FALSE(container.IsColumnAString(0));
    EXPECT_FALSE(container.IsColumnAString(256));
    EXPECT_FALSE(container.IsColumnAString(100000));
    EXPECT_FALSE(container.IsColumnAString(-1));
    // Column 3 is one past the three names and -1 lies before them; both must give an empty text.
    EXPECT_EQ(container.GetValue(3, 1), "");
    EXPECT_EQ(container.GetValue(-1, 1), "");
}

TEST_F(LineContainerTest, SortingNumbersAndTexts)
{
    Add("A=10;S=10;");
    Add("A=9;S=9;");
    Add("A=9.5;S=9.5;");
    // Each criterion is a column index and a flag, true for ascending.
    container.GetSortCriteria() = {{0, true}};
    container.SortData();
    EXPECT_EQ(Rows(), (std::vector<int32_t>{2, 3, 1})); // 9, 9.5, 10
    container.GetSortCriteria() = {{2, true}};
    container.SortData();
    EXPECT_EQ(Rows(), (std::vector<int32_t>{1, 2, 3})); // "10", "9", "9.5"
    container.GetSortCriteria() = {{0, false}};
    container.SortData();
    EXPECT_EQ(Rows(), (std::vector<int32_t>{1, 3, 2}));

    // Texts compare as signed bytes; equal rows keep their order under a second criterion.
    Add("A=1;S=\xE9;");
    Add("A=1;S=a;");
    container.GetSortCriteria() = {{2, true}};
    container.ResetGrid();
    container.SortData();
    EXPECT_EQ(Rows(), (std::vector<int32_t>{4, 1, 2, 3, 5}));
    // No line has a B value, so the second criterion cannot separate rows 4 and 5, which tie on
    // A=1.
    container.GetSortCriteria() = {{0, true}, {1, true}};
    container.ResetGrid();
    container.SortData();
    EXPECT_EQ(Rows(), (std::vector<int32_t>{4, 5, 2, 3, 1}));

    // Removing the only criterion leaves the rows in line order.
    container.GetSortCriteria() = {{2, false}};
    container.SortData();
    // No SortData call follows: the removal itself must restore line order.
    container.RemoveColumnSort(2);
    EXPECT_TRUE(container.GetSortCriteria().empty());
    EXPECT_EQ(Rows(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

TEST_F(LineContainerTest, FilterOperators)
{
    Add("A=5;B=5;S=abc;");
    Add("A=10;B=3;S=xyz;");
    Add("A=7;B=8;S=;");
    // Replaces the whole filter list, so cases do not add up; f itself, however, carries its
    // settings from one case to the next.
    const auto rowsWith = [this](ColumnFilter filter)
    {
        container.GetFilters().Filters = {filter};
        container.ApplyFilterOnAllData(false);
        return Rows();
    };
    ColumnFilter f;
    f.ColumnIndex = 0;
    const struct
    {
        OperatorId op;
        const char* value;
        std::vector<int32_t> rows;
    } numeric[] = {
        {OperatorLess, "7", {1}},    {OperatorLessOrEqual, "7", {1, 3}},
        {OperatorEqual, "7", {3}},   {OperatorGreaterOrEqual, "7", {2, 3}},
        {OperatorGreater, "7", {2}}, {OperatorId(8), "7", {}},
    };
    for (const auto& c : numeric)
    {
        f.Operator = c.op;
        f.Value = c.value;
        EXPECT_EQ(rowsWith(f), c.rows) << c.op;
    }
    // Numbers compare as numbers, texts as texts ("10" < "7").
    f.ColumnIndex = 2;
    f.Operator = OperatorLess;
    f.Value = "b";
    // The empty text of row 3 also sorts before "b", so it passes along with "abc".
    EXPECT_EQ(rowsWith(f), (std::vector<int32_t>{1, 3}));

    f.ColumnIndex = 0;
    f.Operator = OperatorEqual;
    // Value still holds "b" here, yet the list decides: a row passes when it equals one of the
    // entries.
    f.ValueList = {"10", "5"};
    EXPECT_EQ(rowsWith(f), (std::vector<int32_t>{1, 2}));
    f.ValueList.clear();

    // The range is above 5 up to and including 10, so 10 and 7 pass and 5 does not. Swapping the
    // two flags lets 5 in and drops 10.
    f.Operator = OperatorBetween;
    f.Minimum = "5";
    f.Maximum = "10";
    f.MinimumIncluded = false;
    f.MaximumIncluded = true;
    EXPECT_EQ(rowsWith(f), (std::vector<int32_t>{2, 3}));
    f.MinimumIncluded = true;
    f.MaximumIncluded = false;
    EXPECT_EQ(rowsWith(f), (std::vector<int32_t>{1, 3}));

    f.ColumnIndex = 2;
    f.Operator = OperatorIsLike;
    // The pattern text is x\*, where the backslash and star together match any remaining text, as
    // in "xyz".
    f.Value = "x\\*";
    EXPECT_EQ(rowsWith(f), (std::vector<int32_t>{2}));

    // Compared with another column of the same row.
    f.ColumnIndex = 0;
    f.Operator = OperatorGreater;
    f.CompareWithColumn = true;
    f.ComparedColumnIndex = 1;
    // A against B gives 5 > 5, 10 > 3 and 7 > 8, so only row 2 passes; negation then shows the
    // other two, the equal pair included.
    EXPECT_EQ(rowsWith(f), (std::vector<int32_t>{2}));
    f.Negation = true;
    EXPECT_EQ(rowsWith(f), (std::vector<int32_t>{1, 3}));
}

TEST_F(LineContainerTest, HavingItems)
{
    // With false every item of the ";" list must occur in the text, with true one is enough. A
    // list without items therefore passes under false and fails under true.
    EXPECT_TRUE(InterfaceContainer::CheckHavingFilter("axby", "x;y", false));
    EXPECT_FALSE(InterfaceContainer::CheckHavingFilter("ax", "x;y", false));
    EXPECT_TRUE(InterfaceContainer::CheckHavingFilter("ax", "x;y", true));
    EXPECT_FALSE(InterfaceContainer::CheckHavingFilter("ab", "x;y", true));
    EXPECT_TRUE(InterfaceContainer::CheckHavingFilter("ab", ";;", false));
    EXPECT_FALSE(InterfaceContainer::CheckHavingFilter("ab", "", true));

    Add("S=xy;");
    Add("S=x;");
    Add("S=;");
    ColumnFilter& f = AddFilter(2, OperatorHaving, "x;y");
    // Asks for all items, so "x" alone fails. AcceptNull later admits the empty cell of row 3 but
    // still not row 2.
    f.SearchOperator = false;
    container.ApplyFilterOnAllData(false);
    EXPECT_EQ(Rows(), std::vector<int32_t>{1});
    f.AcceptNull = true;
    container.ApplyFilterOnAllData(false);
    EXPECT_EQ(Rows(), (std::vector<int32_t>{1, 3}));
}

TEST_F(LineContainerTest, NegationShowsTheRejectedRowsAndRemovalClearsIt)
{
    Add("A=1;");
    Add("A=2;");
    Add("A=3;");
    AddFilter(0, OperatorGreater, "1");
    // Rows 2 and 3 pass A > 1; the true argument shows the rejected row 1 instead.
    EXPECT_TRUE(container.ApplyFilterOnAllData(true));
    EXPECT_EQ(Rows(), std::vector<int32_t>{1});
    AddFilter(0, OperatorGreater, "5");
    // Filters combine with "and". The result is false because no row is left to show.
    EXPECT_FALSE(container.ApplyFilterOnAllData(false));
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(container.FindColumnFilter(0));
    EXPECT_FALSE(container.FindColumnFilter(1));

    container.RemoveColumnFilter(0); // the first of the two, then a plain re-filter
    EXPECT_EQ(container.GetFilters().Filters.size(), 1u);
    EXPECT_EQ(container.GetFilters().Filters[0].Value, "5");
    EXPECT_TRUE(Rows().empty());
    container.RemoveColumnFilter(0);
    // Dropping the last filter brings all rows back without a separate call to apply.
    EXPECT_EQ(Rows(), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(LineContainerTest, ColumnValuesAndClear)
{
    Add("S=b;");
    Add("S=\xE9;");
    Add("S=a;");
    Add("S=b;");
    StringVector out{"kept"};
    container.GetColumnValues(2, out);
    // The duplicate "b" appears once, 0xE9 comes first as a signed byte, and the text already in
    // the vector stays.
    EXPECT_EQ(out, (StringVector{"\xE9", "a", "b", "kept"}));

    // The short lines share the first block and each full line takes its own, so the third block
    // pushes the first out to a file that Clear must delete.
    const std::string full(InterfaceContainer::kDataBlockSize, 'f');
    Add(full);
    Add(full);
    container.GetFilters().Filters.emplace_back();
    container.GetSortCriteria() = {{2, true}};
    container.Clear();
    EXPECT_EQ(container.GetLineCount(), 0u);
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(container.GetFilters().Filters.empty());
    EXPECT_TRUE(container.GetSortCriteria().empty());
    EXPECT_TRUE(container.mColumnNames.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "lines.data.001"));

    // Clear dropped the names, so they must be set again before GetValue can find a column. Row
    // numbers restart at 1.
    container.mColumnNames = {"A"};
    Add("A=4;");
    EXPECT_EQ(Rows(), std::vector<int32_t>{1});
    EXPECT_EQ(container.GetValue(0, 1), "4");
}

TEST(InterfaceContainerTest, NamesItsSwapFiles)
{
    TempDir dir;
    MSwapFile<> indexFile;
    MSwapFile<> dataFile;
    RecordCatcher catcher;
    MError::pPublishError = &catcher;
    {
        TLGInterfaceContainer container(indexFile, dataFile, dir / "c");
        EXPECT_EQ(indexFile.mBaseName, dir / "c.index");
        EXPECT_EQ(dataFile.mBaseName, dir / "c.data");
        EXPECT_TRUE(container.GetDisplayedRows().empty());
        EXPECT_FALSE(container.IsColumnAString(0));
    }
    MError::pPublishError = nullptr;
    // 1572864 is 12 times the 131072 lines of an index block. Both block counts are the largest
    // that keep count times size below 2^31: 1365 x 1572864 = 2146959360, and 8191 x 262144 =
    // 2147221504.
    EXPECT_TRUE(catcher.Has("Swap File : " + (dir / "c.index") + ", Block Files : 1365 x 1572864"));
    EXPECT_TRUE(catcher.Has("Swap File : " + (dir / "c.data") + ", Block Files : 8191 x 262144"));
}
