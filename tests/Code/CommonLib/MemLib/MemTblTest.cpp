/*
 * Exercises a MemTbl of Row records through its root object: insert, remove, update, reindexing,
 * bulk changes and cursor searches. Most tests build a table, attach key vectors, change rows,
 * then check the result through both the slots and the keys, since the two views have to agree. A
 * row is addressed by its slot position, which DataIndex repeats, while searches pass a probe Row
 * that has just the key fields filled. RecordCapture collects the error records written while it
 * lives, so it is created right before the calls expected to be refused.
 */
#include "MemTestRows.h"
#include "RecordCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
constexpr uint64_t kAny = MemTblRoot::kAnyKey;

// A table of Rows with unique keys on A (index 0) and B (index 1).
struct TwoKeyTable : testing::Test
{
    // The root takes ownership of each key vector and returns its index. Find and FindB depend on
    // A being 0 and B being 1, so the order of these two calls matters.
    TwoKeyTable()
    {
        EXPECT_EQ(table.mRoot.addKeyVector(new MemTblKeyVector<Row, KeyA>(true)), 0u);
        EXPECT_EQ(table.mRoot.addKeyVector(new MemTblKeyVector<Row, KeyB>(true)), 1u);
    }
    // The probe needs A alone, because key vector 0 compares nothing else. The pointer returned is
    // the table's own row, or null when no key matches.
    Row* Find(int32_t a) const
    {
        Row probe = MakeRow(a, 0);
        return static_cast<Row*>(table.mRoot.findDataPtr(&probe, 0));
    }
    Row* FindB(int32_t b) const
    {
        Row probe = MakeRow(0, b);
        return static_cast<Row*>(table.mRoot.findDataPtr(&probe, 1));
    }
    // ASSERT_TRUE ends just this helper on failure; the calling test runs on.
    void Insert(int32_t a, int32_t b)
    {
        Row row = MakeRow(a, b);
        ASSERT_TRUE(table.mRoot.insert(&row));
    }
    MemTbl<Row> table{1, 0};
};

// Collects the A of each row handed to it.
struct Collect : MemTblOperator
{
    bool Apply(void* row) override
    {
        // The row is recorded before the limit is tested, so the row that stops the walk is
        // included: with stopAfter 2, the second call stores its A and returns false.
        seen.push_back(static_cast<Row*>(row)->A);
        return static_cast<int>(seen.size()) < stopAfter;
    }
    std::vector<int32_t> seen;
    int stopAfter = 1000;
};

// First has to come before Next, and a null row ends the walk. An empty range gives an empty
// vector.
std::vector<int32_t> Walk(MemTblResultBase* cursor)
{
    std::vector<int32_t> seen;
    for (void* row = cursor->First(); row != nullptr; row = cursor->Next())
        seen.push_back(static_cast<Row*>(row)->A);
    return seen;
}
} // namespace

// Removing a row empties its slot without moving the rows behind it. After slot 1 goes, size still
// counts 3 slots while GetEntryCount counts 2 live rows, and A 3 stays at position 2.
TEST_F(TwoKeyTable, RowsKeepTheirPositionsAfterRemove)
{
    for (int32_t i = 1; i <= 3; ++i)
        Insert(i, i * 10);
    EXPECT_EQ(table.mRoot.capacity(), 1u); // growth step 0: never grows its reservation
    ASSERT_TRUE(table.mRoot.remove(1));
    EXPECT_EQ(table.mRoot.size(), 3u);
    EXPECT_EQ(table.mRoot.GetEntryCount(), 2u);
    EXPECT_EQ(table.mRoot.getDataPtr(1), nullptr);
    EXPECT_EQ(Find(2), nullptr);
    ASSERT_NE(Find(3), nullptr);
    EXPECT_EQ(Find(3)->DataIndex, 2);
    EXPECT_EQ(table.mRoot.getDataPtr(2), Find(3));

    RecordCapture records;
    EXPECT_FALSE(table.mRoot.remove(1)); // an empty slot
    EXPECT_FALSE(table.mRoot.remove(7)); // past the last slot
    EXPECT_TRUE(records.Contains("Remove on table Row failed"));
}

// Unlike remove, reIndex closes the gaps and so changes positions. With slots 0 and 2 empty, A 2
// moves from 1 to 0 and A 4 from 3 to 1, and both key vectors must follow. Positions noted before
// the call no longer hold.
TEST_F(TwoKeyTable, ReIndexRenumbersLiveRowsInOrder)
{
    for (int32_t i = 1; i <= 4; ++i)
        Insert(i, i * 10);
    table.mRoot.remove(0);
    table.mRoot.remove(2);
    ASSERT_TRUE(table.mRoot.reIndex());
    EXPECT_EQ(table.mRoot.size(), 2u);
    EXPECT_EQ(table.mRoot.GetEntryCount(), 2u);
    ASSERT_NE(Find(2), nullptr);
    EXPECT_EQ(Find(2)->DataIndex, 0);
    EXPECT_EQ(Find(4)->DataIndex, 1);
    EXPECT_EQ(FindB(40), Find(4));
    EXPECT_TRUE(table.mRoot.IntegrityCheck());

    // An operator that keeps only even A drops the rest.
    struct KeepBig : MemTblOperator
    {
        // Returning false drops the row. Of the rows left, A 2 fails the test and A 4 passes, so A
        // 4 ends up at position 0.
        bool Apply(void* row) override { return static_cast<Row*>(row)->A > 2; }
    } keepBig;
    ASSERT_TRUE(table.mRoot.reIndex(&keepBig));
    EXPECT_EQ(table.mRoot.size(), 1u);
    EXPECT_EQ(Find(4)->DataIndex, 0);
    EXPECT_EQ(Find(2), nullptr);
}

// KeyA accepts A 3 before KeyB refuses B 20, so the entry already made in KeyA has to be withdrawn
// again. Otherwise KeyA would point at a slot that holds no row.
TEST_F(TwoKeyTable, InsertRefusedBySecondKeyVectorLeavesAllAsBefore)
{
    Insert(1, 10);
    Insert(2, 20);
    RecordCapture records;
    Row duplicate = MakeRow(3, 20);
    EXPECT_FALSE(table.mRoot.insert(&duplicate));
    EXPECT_EQ(duplicate.DataIndex, 2); // the position it would have had
    EXPECT_EQ(table.mRoot.size(), 2u);
    EXPECT_EQ(Find(3), nullptr);
    auto* keyA = static_cast<MemTblKeyVectorBase1*>(table.mRoot.getKeyVector(0));
    auto* keyB = static_cast<MemTblKeyVectorBase1*>(table.mRoot.getKeyVector(1));
    // Both the count of keys and the length of the key array must be back at 2, which shows that
    // no leftover entry stays behind in KeyA.
    EXPECT_EQ(keyA->keyCount(), 2u);
    EXPECT_EQ(keyA->keyArraySize(), 2u);
    EXPECT_EQ(keyB->keyArraySize(), 2u);
    // One refusal writes exactly one record, which names the table, the key that refused and the
    // position.
    ASSERT_EQ(records.mRecords.size(), 1u);
    EXPECT_EQ(records.mRecords[0].first, ERROR_LEVEL_ERROR);
    EXPECT_NE(records.mRecords[0].second.find("Duplicate key on insert (Row:KeyB) MemId (2)"),
              std::string::npos)
        << records.mRecords[0].second;
    // The table goes on working: the next insert takes the freed position.
    Insert(3, 30);
    EXPECT_EQ(Find(3)->DataIndex, 2);
    EXPECT_TRUE(table.mRoot.IntegrityCheck());
}

// An update is all or nothing. A 3 would be free, but B 10 belongs to position 0, so the row at
// position 1 must still be found by A 2 and by B 20 afterwards.
TEST_F(TwoKeyTable, UpdateRefusalRestoresEveryKeyAndTheRow)
{
    Insert(1, 10);
    Insert(2, 20);
    RecordCapture records;
    Row change = MakeRow(3, 10); // A free, B taken by the first row
    EXPECT_FALSE(table.mRoot.update(&change, 1));
    EXPECT_TRUE(records.Contains("Duplicate key on update (Row:KeyB) MemId (1)"));
    EXPECT_EQ(Find(3), nullptr);
    ASSERT_NE(Find(2), nullptr);
    EXPECT_EQ(Find(2)->B, 20);
    EXPECT_EQ(FindB(20), Find(2));
    EXPECT_TRUE(table.mRoot.IntegrityCheck());

    Row good = MakeRow(3, 30);
    ASSERT_TRUE(table.mRoot.update(&good, 1));
    EXPECT_EQ(Find(2), nullptr);
    EXPECT_EQ(FindB(20), nullptr);
    ASSERT_NE(Find(3), nullptr);
    EXPECT_EQ(Find(3)->DataIndex, 1);
    EXPECT_EQ(FindB(30), Find(3));

    // Re-keying from a record leaves the row itself alone.
    Row rekey = MakeRow(4, 30);
    // The key vectors now hold A 4 for position 1 although the row stored there still has A 3, so
    // a key can differ from its row after updateKey.
    ASSERT_TRUE(table.mRoot.updateKey(&rekey, 1));
    EXPECT_EQ(Find(4), table.mRoot.getDataPtr(1));
    EXPECT_EQ(static_cast<Row*>(table.mRoot.getDataPtr(1))->A, 3);
}

// A removal needs the consent of every key vector. The third one never saw the row and refuses, so
// the first two must still find it.
TEST_F(TwoKeyTable, RefusedRemoveLeavesTheRowInEveryKeyVector)
{
    Insert(1, 10);
    // A key vector added after the row has not indexed it: it refuses the removal.
    table.mRoot.addKeyVector(new MemTblKeyVector<Row, KeyB>(true));
    RecordCapture records;
    EXPECT_FALSE(table.mRoot.remove(0));
    EXPECT_TRUE(records.Contains("Remove on table Row failed"));
    EXPECT_NE(Find(1), nullptr);
    EXPECT_NE(FindB(10), nullptr);
    EXPECT_EQ(table.mRoot.GetEntryCount(), 1u);
}

TEST_F(TwoKeyTable, ReIndexKeyIsExactOverEmptySlotsAndReportsDuplicates)
{
    for (int32_t i = 1; i <= 3; ++i)
        Insert(i, i * 10);
    table.mRoot.remove(1);
    // The new key vector gets index 2 and starts without the existing rows; reIndexKey fills it.
    // Slot 1 is empty and must be skipped without shifting the rest, so B 30 still leads to
    // position 2.
    const uint64_t index = table.mRoot.addKeyVector(new MemTblKeyVector<Row, KeyB>(true));
    ASSERT_TRUE(table.mRoot.reIndexKey(index));
    Row probe = MakeRow(0, 30);
    EXPECT_EQ(table.mRoot.findDataPtr(&probe, index), table.mRoot.getDataPtr(2));
    EXPECT_TRUE(table.mRoot.IntegrityCheck());

    // A key vector on A over rows whose A repeat cannot be complete.
    Row a = MakeRow(9, 90);
    // With no key vector yet, the table accepts both rows with A 9. The unique key added later can
    // hold just one of them, so reIndexKey and reIndex report failure.
    Row b = MakeRow(9, 91);
    MemTbl<Row> plain(4, 0);
    plain.mRoot.insert(&a);
    plain.mRoot.insert(&b);
    const uint64_t late = plain.mRoot.addKeyVector(new MemTblKeyVector<Row, KeyA>(true));
    RecordCapture records;
    EXPECT_FALSE(plain.mRoot.reIndexKey(late));
    EXPECT_FALSE(plain.mRoot.reIndex());
    EXPECT_TRUE(records.Contains("left a key vector incomplete"));
    // This static check takes no table, yet it sees the incomplete key vector of plain, which is
    // still alive here.
    EXPECT_FALSE(MemTblBase::FullIntegrityCheck());
}

// The any-key index settles on one key vector and does not try the next when the search finds
// nothing. KeyB is reached only once KeyA is gone.
TEST_F(TwoKeyTable, AnyKeyIndexChoosesTheFirstKeyVectorThatCanKey)
{
    Insert(1, 10);
    Row byB = MakeRow(0, 10); // KeyA accepts every record: A 0 finds nothing
    EXPECT_EQ(table.mRoot.findDataPtr(&byB, kAny), nullptr);
    // The pointer is fetched while index 0 still names KeyA; after the removal the unique_ptr is
    // what deletes it.
    std::unique_ptr<MemTblKeyVectorBase> removed(table.mRoot.getKeyVector(0));
    table.mRoot.removeKeyVector(0); // the caller owns it again
    EXPECT_EQ(table.mRoot.findDataPtr(&byB, kAny), table.mRoot.getDataPtr(0));
    Row none = MakeRow(1, 0); // KeyB cannot key B 0: nothing chosen
    EXPECT_EQ(table.mRoot.findDataPtr(&none, kAny), nullptr);
    EXPECT_EQ(table.mRoot.lower_bound(&none, kAny), nullptr);
    Collect all;
    table.mRoot.lower_bound(&none, all, kAny); // no key vector: every live row
    EXPECT_EQ(all.seen, std::vector<int32_t>{1});
    // With no usable key the two operator searches differ: lower_bound visits the live rows,
    // upper_bound visits none.
    Collect nothing;
    table.mRoot.upper_bound(&none, nothing, kAny);
    EXPECT_TRUE(nothing.seen.empty());
}

// With a single key vector at index 0, both 2 and the largest 64-bit value are out of range, and
// the latter is not taken for the any-key index. The table is built inside the statement because
// that statement runs in the child process that exits.
TEST(MemTblDeathTest, KeyIndexOfNoKeyVectorEndsTheProcess)
{
    for (uint64_t index : {uint64_t{2}, ~uint64_t{0}})
        EXPECT_EXIT(
            {
                MemTbl<Row> table(1, 0);
                table.mRoot.addKeyVector(new MemTblKeyVector<Row, KeyA>(true));
                Row probe;
                table.mRoot.findDataPtr(&probe, index);
            },
            testing::ExitedWithCode(1), "");
}

TEST(MemTbl, TruncateClearAndGrowth)
{
    MemTbl<Row> table(2, 3);
    table.mRoot.addKeyVector(new MemTblKeyVector<Row, KeyA>(true));
    for (int32_t i = 0; i < 5; ++i)
    {
        Row row = MakeRow(i, 0);
        ASSERT_TRUE(table.mRoot.insert(&row));
    }
    // Space for 2 rows is reserved first and grows by 3, so the third insert raises it to 5 and
    // the fifth still fits.
    EXPECT_EQ(table.mRoot.capacity(), 5u);
    // A length beyond the 5 slots succeeds and changes nothing. Truncating to 3 empties the slots
    // from 3 on but keeps them, so size stays 5 until pop_back takes off the last slot.
    EXPECT_TRUE(table.mRoot.truncate(9));
    ASSERT_TRUE(table.mRoot.truncate(3));
    EXPECT_EQ(table.mRoot.size(), 5u);
    EXPECT_EQ(table.mRoot.GetEntryCount(), 3u);
    table.mRoot.pop_back();
    EXPECT_EQ(table.mRoot.size(), 4u);
    table.mRoot.clear();
    EXPECT_EQ(table.mRoot.size(), 0u);
    Row again = MakeRow(1, 0);
    ASSERT_TRUE(table.mRoot.insert(&again));
    Row probe = MakeRow(1, 0);
    EXPECT_EQ(table.mRoot.findDataPtr(&probe, 0), table.mRoot.getDataPtr(0));
}

TEST(MemTbl, MassUpdateRenumbersAndRebuilds)
{
    MemTbl<Row> table(1, 0);
    table.mRoot.addKeyVector(new MemTblKeyVector<Row, KeyA>(true));
    for (int32_t i = 0; i < 4; ++i)
    {
        Row row = MakeRow(i, 0);
        table.mRoot.insert(&row);
    }
    // Multiplies each A by 10 and drops the row that becomes 20. The position passed in is the one
    // the row will have if kept: 20 is dropped at 2, so 30 is offered 2 as well.
    struct DoubleOdd : MemTblUpdateOperator
    {
        bool Apply(void* row, uint64_t position) override
        {
            Row& r = *static_cast<Row*>(row);
            positions.push_back(position);
            r.A *= 10;
            return r.A != 20;
        }
        std::vector<uint64_t> positions;
    } op;
    ASSERT_TRUE(table.mRoot.massUpdate(op));
    EXPECT_EQ(op.positions, (std::vector<uint64_t>{0, 1, 2, 2}));
    EXPECT_EQ(table.mRoot.size(), 3u);
    Row probe = MakeRow(30, 0);
    ASSERT_NE(table.mRoot.findDataPtr(&probe, 0), nullptr);
    EXPECT_EQ(static_cast<Row*>(table.mRoot.findDataPtr(&probe, 0))->DataIndex, 2);
}

// The false argument tells the key vector that its key does not change on update. The update to A
// 2 succeeds, yet the row is still found under A 1.
TEST(MemTblKeyVector, KeyMayChangeFalseKeepsTheOldKey)
{
    MemTbl<Row> table(1, 0);
    table.mRoot.addKeyVector(new MemTblKeyVector<Row, KeyA>(false));
    Row row = MakeRow(1, 0);
    table.mRoot.insert(&row);
    Row changed = MakeRow(2, 0);
    ASSERT_TRUE(table.mRoot.update(&changed, 0));
    Row probe = MakeRow(1, 0);
    EXPECT_EQ(table.mRoot.findDataPtr(&probe, 0), table.mRoot.getDataPtr(0));
}

TEST(MemTblKeyVector, EveryCursorStep)
{
    MemTbl<Row> table(1, 0);
    table.mRoot.addKeyVector(new MemTblKeyVector<Row, KeyA>(true));
    // Inserted out of order so that the walks below prove key order, not slot order.
    for (int32_t a : {30, 10, 20})
    {
        Row row = MakeRow(a, 0);
        table.mRoot.insert(&row);
    }
    Row at20 = MakeRow(20, 0);
    Row at5 = MakeRow(5, 0);
    // From 20, lower_bound goes up including 20 and upper_bound goes up without it. In the reverse
    // pair rlower_bound goes down without 20 and rupper_bound goes down including it.
    EXPECT_EQ(Walk(table.mRoot.lower_bound(&at20, 0)), (std::vector<int32_t>{20, 30}));
    EXPECT_EQ(Walk(table.mRoot.upper_bound(&at20, 0)), (std::vector<int32_t>{30}));
    EXPECT_EQ(Walk(table.mRoot.rlower_bound(&at20, 0)), (std::vector<int32_t>{10}));
    EXPECT_EQ(Walk(table.mRoot.rupper_bound(&at20, 0)), (std::vector<int32_t>{20, 10}));
    EXPECT_EQ(table.mRoot.rlower_bound(&at5, 0)->First(), nullptr);

    // Forward: past the end Next stays none, Previous gives the last row.
    MemTblResultBase* forward = table.mRoot.lower_bound(&at20, 0);
    MemTblResultBase* first = forward;
    EXPECT_EQ(static_cast<Row*>(forward->First())->A, 20);
    EXPECT_EQ(static_cast<Row*>(forward->Next())->A, 30);
    EXPECT_EQ(forward->Next(), nullptr);
    EXPECT_EQ(forward->Next(), nullptr);
    EXPECT_EQ(static_cast<Row*>(forward->Previous())->A, 30);
    EXPECT_EQ(static_cast<Row*>(forward->Previous())->A, 20);
    // The range begins at 20, so Previous stops there although a row with A 10 exists below it.
    EXPECT_EQ(forward->Previous(), nullptr); // at the begin
    // A second search of the same direction re-aims the same cursor.
    EXPECT_EQ(table.mRoot.upper_bound(&at5, 0), first);
    EXPECT_EQ(static_cast<Row*>(first->First())->A, 10);

    // Reverse: from the entry before the end down to the begin.
    MemTblResultBase* reverse = table.mRoot.rupper_bound(&at20, 0);
    EXPECT_EQ(static_cast<Row*>(reverse->First())->A, 20);
    EXPECT_EQ(static_cast<Row*>(reverse->Next())->A, 10);
    EXPECT_EQ(reverse->Next(), nullptr);
    EXPECT_EQ(static_cast<Row*>(reverse->Previous())->A, 20);
    EXPECT_EQ(reverse->Previous(), nullptr); // reached the end of its range

    Collect two;
    two.stopAfter = 2;
    table.mRoot.lower_bound(&at5, two, 0);
    EXPECT_EQ(two.seen, (std::vector<int32_t>{10, 20}));
    Collect down;
    table.mRoot.rupper_bound(&at20, down, 0);
    EXPECT_EQ(down.seen, (std::vector<int32_t>{20, 10}));
    Collect below;
    table.mRoot.rlower_bound(&at20, below, 0);
    EXPECT_EQ(below.seen, (std::vector<int32_t>{10}));

    MemTbl<Row> empty(1, 0);
    empty.mRoot.addKeyVector(new MemTblKeyVector<Row, KeyA>(true));
    EXPECT_EQ(empty.mRoot.lower_bound(&at5, 0)->First(), nullptr);
}
