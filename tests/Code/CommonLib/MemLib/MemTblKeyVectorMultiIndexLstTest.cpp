/*
 * Checks a key vector that keeps rows of equal key in a list, reached through a tree with one
 * level per key part. SideTable pairs it with a unique key on A, and its helpers turn a cursor
 * into the list of A values, which makes the order within a list visible. The tests follow rows
 * through insert, update, remove and reindex, then an edit in place whose update is refused. The
 * last two tests work on the tree and on the reserved lists without a table.
 */
#include "MemTestRows.h"
#include "RecordCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A table keyed uniquely by A (index 0) and by group and side (index 1).
struct SideTable : testing::Test
{
    SideTable()
    {
        table.mRoot.addKeyVector(new MemTblKeyVector<Row, KeyA>(true));
        side = new GroupSideKey();
        // The returned number is the index that later calls use to choose this key vector, so the
        // order of the two additions matters.
        EXPECT_EQ(table.mRoot.addKeyVector(side), 1u);
    }
    void Insert(int32_t a, int32_t group, int32_t sideValue)
    {
        Row row = MakeRow(a, 0, group, sideValue);
        ASSERT_TRUE(table.mRoot.insert(&row));
    }
    // The probe needs just the key fields, group and side; A and B are left at 0.
    std::vector<int32_t> Forward(int32_t group, int32_t sideValue)
    {
        Row probe = MakeRow(0, 0, group, sideValue);
        return Walk(table.mRoot.lower_bound(&probe, 1));
    }
    // Starts at the newest row of the list, and Next then leads towards the oldest.
    std::vector<int32_t> Backward(int32_t group, int32_t sideValue)
    {
        Row probe = MakeRow(0, 0, group, sideValue);
        return Walk(table.mRoot.rupper_bound(&probe, 1));
    }
    // Static, so that the edit test can use it on a table of its own. First has to come before
    // Next, and null ends the walk.
    static std::vector<int32_t> Walk(MemTblResultBase* cursor)
    {
        std::vector<int32_t> seen;
        for (void* row = cursor->First(); row != nullptr; row = cursor->Next())
            seen.push_back(static_cast<Row*>(row)->A);
        return seen;
    }
    MemTbl<Row> table{1, 0};
    GroupSideKey* side;
};
} // namespace

TEST_F(SideTable, RowsOfOneKeyInInsertOrder)
{
    Insert(1, 7, 0);
    Insert(2, 7, 1);
    Insert(3, 7, 0);
    Insert(4, 8, 0);
    Row probe = MakeRow(0, 0, 7, 0);
    // Of several rows with the same key, the lookup returns the one inserted first.
    EXPECT_EQ(static_cast<Row*>(table.mRoot.findDataPtr(&probe, 1))->A, 1);
    EXPECT_EQ(Forward(7, 0), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(Backward(7, 0), (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(Forward(7, 1), std::vector<int32_t>{2});
    EXPECT_TRUE(Forward(9, 0).empty());
    // Both cursors are empty although group 8 has a row: this key vector does not lead from one
    // key to its neighbours.
    EXPECT_EQ(table.mRoot.upper_bound(&probe, 1)->First(), nullptr);
    EXPECT_EQ(table.mRoot.rlower_bound(&probe, 1)->First(), nullptr);
    // The any-key index never picks this key vector.
    Row anyProbe = MakeRow(99, 0, 7, 0);
    EXPECT_EQ(table.mRoot.findDataPtr(&anyProbe, MemTblRoot::kAnyKey), nullptr);

    // Cursor steps: off either end it stays there until First.
    MemTblResultBase* forward = table.mRoot.lower_bound(&probe, 1);
    EXPECT_EQ(static_cast<Row*>(forward->First())->A, 1);
    EXPECT_EQ(static_cast<Row*>(forward->Next())->A, 3);
    EXPECT_EQ(static_cast<Row*>(forward->Previous())->A, 1);
    EXPECT_EQ(forward->Previous(), nullptr);
    EXPECT_EQ(forward->Next(), nullptr);
    MemTblResultBase* reverse = table.mRoot.rupper_bound(&probe, 1);
    EXPECT_EQ(static_cast<Row*>(reverse->First())->A, 3);
    EXPECT_EQ(static_cast<Row*>(reverse->Next())->A, 1);
    EXPECT_EQ(static_cast<Row*>(reverse->Previous())->A, 3);
    EXPECT_EQ(reverse->Previous(), nullptr);
    EXPECT_EQ(reverse->Next(), nullptr);
}

TEST_F(SideTable, UpdateMovesBetweenListsAndRemoveJoinsNeighbours)
{
    Insert(1, 7, 0);
    Insert(2, 7, 0);
    Insert(3, 7, 0);
    Insert(4, 7, 1);
    // Position 1 holds the row with A = 2. With its side changed, it leaves list (7, 0) and joins
    // the end of list (7, 1), behind 4.
    Row moved = MakeRow(2, 0, 7, 1);
    ASSERT_TRUE(table.mRoot.update(&moved, 1));
    EXPECT_EQ(Forward(7, 0), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(Forward(7, 1), (std::vector<int32_t>{4, 2}));
    Row same = MakeRow(4, 0, 7, 1);
    same.B = 5;
    ASSERT_TRUE(table.mRoot.update(&same, 3)); // key kept: place kept
    EXPECT_EQ(Forward(7, 1), (std::vector<int32_t>{4, 2}));
    // Removes the row with A = 1, the head of its list, so 3 becomes the new head.
    ASSERT_TRUE(table.mRoot.remove(0));
    EXPECT_EQ(Forward(7, 0), std::vector<int32_t>{3});
    EXPECT_TRUE(table.mRoot.IntegrityCheck());
    // Rebuilding walks the positions, so the order of arrival is lost: row 2 at position 1 now
    // comes before row 4 at position 3.
    ASSERT_TRUE(table.mRoot.reIndex());
    EXPECT_EQ(Forward(7, 0), std::vector<int32_t>{3});
    EXPECT_EQ(Forward(7, 1), (std::vector<int32_t>{2, 4})); // rebuilt in position order
    EXPECT_TRUE(table.mRoot.IntegrityCheck());
}

TEST_F(SideTable, RowsWithoutKeyAreInNoList)
{
    // A negative group means that the row has no key here. The insert still succeeds, and neither
    // it nor the lookups below create a list head.
    Insert(1, -1, 0);
    Row probe = MakeRow(0, 0, -1, 0);
    EXPECT_EQ(table.mRoot.findDataPtr(&probe, 1), nullptr);
    EXPECT_EQ(table.mRoot.lower_bound(&probe, 1)->First(), nullptr);
    EXPECT_EQ(side->headCount(), 0u);
}

TEST_F(SideTable, KeyWithoutRebuildTakesThePositionFromTheRow)
{
    Insert(1, 7, 0);
    Insert(2, 7, 0);
    // The copy carries the DataIndex of the stored row, which tells AddToKeyWC which position to
    // link.
    Row copy = *static_cast<Row*>(table.mRoot.getDataPtr(0));
    copy.Side = 1;
    // Linking position 0 under side 1 also takes it out of list (7, 0), as a position is in one
    // list of a key vector at a time. The stored row keeps its own side; just the key comes from
    // the copy.
    ASSERT_TRUE(table.mRoot.AddToKeyWC(&copy, 1));
    EXPECT_EQ(Forward(7, 0), std::vector<int32_t>{2});
    EXPECT_EQ(Forward(7, 1), std::vector<int32_t>{1});
    ASSERT_TRUE(table.mRoot.RemoveFromKeyWC(&copy, 1));
    EXPECT_TRUE(Forward(7, 1).empty());

    RecordCapture records;
    Row stranger = MakeRow(5, 0, 7, 0);
    // The table holds positions 0 and 1, so 2 is the first one outside; -1 is tried as the other
    // end. The three refused calls log one record each and leave the lists alone.
    stranger.DataIndex = 2; // beyond the row store
    EXPECT_FALSE(table.mRoot.AddToKeyWC(&stranger, 1));
    EXPECT_FALSE(table.mRoot.RemoveFromKeyWC(&stranger, 1));
    stranger.DataIndex = -1;
    EXPECT_FALSE(table.mRoot.AddToKeyWC(&stranger, 1));
    EXPECT_EQ(records.Count("beyond the row store"), 3);
    EXPECT_EQ(Forward(7, 0), std::vector<int32_t>{2});
}

// A row changed in place after edit: a refused update puts every field back and leaves every key
// vector as it was, whichever key vector refuses; an accepted one moves the row to its new list.
TEST(MemTblKeyVectorMultiIndexLst, EditInPlaceIsUndoneWhenTheUpdateIsRefused)
{
    struct Case
    {
        const char* name;
        bool sideFirst; // the list key vector before the unique one, which then refuses last
    };
    const Case cases[] = {{"unique key first", false}, {"list key first", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MemTbl<Row> table{1, 0};
        // An index follows from the order of adding, so the two swap places with sideFirst.
        const uint64_t unique = c.sideFirst ? 1 : 0;
        const uint64_t lists = c.sideFirst ? 0 : 1;
        if (c.sideFirst)
            table.mRoot.addKeyVector(new GroupSideKey());
        table.mRoot.addKeyVector(new MemTblKeyVector<Row, KeyA>(true));
        if (!c.sideFirst)
            table.mRoot.addKeyVector(new GroupSideKey());
        for (const Row& row : {MakeRow(1, 0, 7, 0), MakeRow(2, 0, 7, 0), MakeRow(3, 0, 7, 1)})
        {
            // insert takes a pointer to a changeable row, while the elements of the braced list
            // are const.
            Row record = row;
            ASSERT_TRUE(table.mRoot.insert(&record));
        }
        const auto find = [&](int32_t a)
        {
            // Looks up by A through the unique key; the other fields of the probe do not matter.
            Row probe = MakeRow(a, 0);
            return static_cast<Row*>(table.mRoot.findDataPtr(&probe, unique));
        };
        const auto list = [&](int32_t sideValue)
        {
            Row probe = MakeRow(0, 0, 7, sideValue);
            return SideTable::Walk(table.mRoot.lower_bound(&probe, lists));
        };

        RecordCapture records;
        // edit returns the stored row itself and keeps the old values, which the refused update
        // needs to restore the row.
        Row* row = table.edit(1);
        ASSERT_EQ(row, table.get(1));
        // Three fields change at once: A causes the refusal, Side would move the row to another
        // list, and B belongs to neither key. All of them have to come back.
        row->A = 1; // taken by the first row
        row->B = 99;
        row->Side = 1;
        EXPECT_FALSE(table.mRoot.update(row, 1));
        EXPECT_EQ(records.Count("Duplicate key on update"), 1);
        EXPECT_EQ(row->A, 2);
        EXPECT_EQ(row->B, 0);
        EXPECT_EQ(row->Side, 0);
        EXPECT_EQ(row->DataIndex, 1);
        EXPECT_EQ(find(2), row);
        EXPECT_EQ(find(1), table.get(0));
        // The row is also back at its old place behind 1, even where the list key vector comes
        // first and the unique key refuses after it.
        EXPECT_EQ(list(0), (std::vector<int32_t>{1, 2}));
        EXPECT_EQ(list(1), std::vector<int32_t>{3});
        EXPECT_TRUE(table.mRoot.IntegrityCheck());

        row = table.edit(1);
        row->A = 4;
        row->Side = 1;
        // A = 4 is free, so the row is found under 4 and no longer under 2, and it joins list 1 at
        // the end, behind 3.
        ASSERT_TRUE(table.mRoot.update(row, 1));
        EXPECT_EQ(table.get(1), row);
        EXPECT_EQ(find(4), row);
        EXPECT_EQ(find(2), nullptr);
        EXPECT_EQ(list(0), std::vector<int32_t>{1});
        EXPECT_EQ(list(1), (std::vector<int32_t>{3, 4}));
        EXPECT_TRUE(table.mRoot.IntegrityCheck());

        // An update from a record ends the edit: a later change in place without edit has no
        // old copy to go back to and keeps its values.
        table.edit(1);
        // A separate copy, so that update gets a record at another address than the stored row.
        Row record = *table.get(1);
        record.A = 5;
        ASSERT_TRUE(table.mRoot.update(&record, 1));
        row = table.get(1);
        // A = 1 belongs to the first row, so this update is refused as a duplicate.
        row->A = 1;
        EXPECT_FALSE(table.mRoot.update(row, 1));
        EXPECT_EQ(row->A, 1);
    }
}

TEST(MMultiIndexVector, NodesAreSparse)
{
    MMultiIndexVector tree;
    const uint64_t big[2] = {2147483647ull, 1};
    // Set creates the path and returns the address of its slot, which starts out null. Get returns
    // the same address, or null when the path does not exist.
    void** slot = tree.Set(2, big);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(*slot, nullptr);
    EXPECT_EQ(tree.Get(2, big), slot);
    // One node for each of the two key parts.
    EXPECT_EQ(tree.NodeCount(), 2u);
    EXPECT_LT(tree.MemoryBytes(), 256u); // not an array as wide as the value
    const uint64_t other[2] = {5, 1};
    EXPECT_EQ(tree.Get(2, other), nullptr);
    // A path that stops at the first level has a slot too, since its node was made on the way to
    // the longer one.
    const uint64_t shorter[1] = {2147483647ull};
    ASSERT_NE(tree.Get(1, shorter), nullptr);

    // Many values at one node: each found again, none confused.
    int dummy[3000];
    for (uint64_t v = 0; v < 3000; ++v)
    {
        // The factor spreads the first key part far apart, up to about 2.1 million million, while
        // the second part alternates between 0 and 1.
        const uint64_t key[2] = {v * 715827883ull, v & 1};
        *tree.Set(2, key) = &dummy[v];
    }
    for (uint64_t v = 0; v < 3000; ++v)
    {
        const uint64_t key[2] = {v * 715827883ull, v & 1};
        void** found = tree.Get(2, key);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, &dummy[v]);
        // Each first part was stored with a single second part, so the opposite one must not be
        // found.
        const uint64_t wrongSide[2] = {v * 715827883ull, (v & 1) ^ 1};
        EXPECT_EQ(tree.Get(2, wrongSide), nullptr);
    }
    // Freeing from the root brings both counts to 0, and the emptied tree can still be asked for a
    // path.
    tree.FreeLevels(tree.root());
    EXPECT_EQ(tree.NodeCount(), 0u);
    EXPECT_EQ(tree.MemoryBytes(), 0u);
    EXPECT_EQ(tree.Get(2, big), nullptr);
}

TEST(MemTblKeyVectorMultiIndexLst, ReserveIndexBuildsEveryPath)
{
    GroupSideKey key;
    const uint64_t sizes[2] = {3, 2};
    // Builds groups 0 to 2 with sides 0 and 1, which makes 3 * 2 = 6 lists. The tree then has 3
    // nodes at the first level and 6 at the second.
    key.ReserveIndex(2, sizes, true);
    EXPECT_EQ(key.headCount(), 6u);
    EXPECT_EQ(key.levels().NodeCount(), 3u + 6u);
    // Group 2 and side 1 form the last path inside the reserved sizes; group 3 below is the first
    // one outside.
    Row row = MakeRow(0, 0, 2, 1);
    EXPECT_NE(key.GetLstHead(&row), nullptr);
    row.Group = 3;
    // GetLstHead merely looks and reports null, while GetCreateLstHead adds the missing list, the
    // seventh, beyond the reserved sizes.
    EXPECT_EQ(key.GetLstHead(&row), nullptr);
    EXPECT_NE(key.GetCreateLstHead(&row), nullptr);
    EXPECT_EQ(key.headCount(), 7u);
    // Sets up the list items, which are counted apart from the list heads.
    key.reserve(5);
    EXPECT_EQ(key.itemCount(), 5u);
}
