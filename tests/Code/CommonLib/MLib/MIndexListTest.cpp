/*
 * Checks a table of data pointers whose set slots are also chained in the order they were set.
 * Setting an index grows the table if needed and links the slot at the end, and taking the next
 * entry unlinks it from the front, so a drained list can be filled again. The tests also unlink
 * slots by reset, clear and shrinking, and compare the links through the text dump.
 */
#include "MIndexList.h"
#include "RecordCatcher.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
// The indices getNextIndex hands out until the chain is empty.
std::vector<uint64_t> Drain(MIndexList& list)
{
    std::vector<uint64_t> order;
    // Every call unlinks the index it returns, so the loop ends by itself and leaves the list
    // empty.
    for (uint64_t i = list.getNextIndex(); i != MIndexList::kNullIndex; i = list.getNextIndex())
        order.push_back(i);
    return order;
}

TEST(MIndexListTest, SlotsComeOutInTheOrderTheyWereSet)
{
    MIndexList list(4);
    int a = 0, b = 0, c = 0;
    list.set(&a, 5);
    list.set(&b, 2);
    list.set(&c, 9);
    EXPECT_EQ(list.size(), 10u);
    EXPECT_EQ(list.slot(7).mpData, nullptr); // grown slots are free
    EXPECT_EQ(list.count(), 3u);
    EXPECT_EQ(Drain(list), (std::vector<uint64_t>{5, 2, 9}));
    EXPECT_EQ(list.getNextIndex(), MIndexList::kNullIndex);
    EXPECT_EQ(list.getNext(), nullptr);
    EXPECT_EQ(list.count(), 0u);

    list.set(&a, 1);
    list.set(&b, 0);
    EXPECT_EQ(list.getNext(), &a);
    EXPECT_EQ(list.getNext(), &b);
    EXPECT_EQ(list.getNext(), nullptr);
}

TEST(MIndexListTest, SettingAChainedSlotAgainOnlyChangesItsData)
{
    MIndexList list(3);
    int a = 0, b = 0;
    list.set(&a, 1);
    list.set(&b, 1);
    EXPECT_EQ(list.count(), 1u);
    list.set(&a, 0);
    // Slot 1 was chained first and keeps that place, so its data &b comes out before slot 0's &a.
    list.set(&b, 1);
    EXPECT_EQ(list.count(), 2u);
    EXPECT_EQ(list.getNext(), &b);
    EXPECT_EQ(list.getNext(), &a);
}

TEST(MIndexListTest, ResetTakesSlotsOutOfTheChain)
{
    MIndexList list(3);
    int x = 0;
    for (uint64_t i : {0u, 1u, 2u})
        list.set(&x, i);
    EXPECT_TRUE(list.reset(1));
    EXPECT_FALSE(list.reset(1));
    EXPECT_EQ(list.count(), 2u);
    EXPECT_FALSE(list.reset(6)); // free, beyond the table: only the table grows
    EXPECT_EQ(list.size(), 7u);
    EXPECT_EQ(Drain(list), (std::vector<uint64_t>{0, 2}));

    for (uint64_t i : {0u, 1u, 2u})
        list.set(&x, i);
    // Above, the middle link was cut; here the first and last go, which must move both ends of the
    // chain to slot 1.
    EXPECT_TRUE(list.reset(0));
    EXPECT_TRUE(list.reset(2));
    EXPECT_EQ(Drain(list), std::vector<uint64_t>{1});

    list.set(&x, 4);
    list.set(&x, 3);
    list.clear();
    EXPECT_EQ(list.getNextIndex(), MIndexList::kNullIndex);
    EXPECT_EQ(list.slot(4).mpData, nullptr);
}

TEST(MIndexListTest, IndicesAtTheNullIndexAreRefusedAndShrinkingUnchains)
{
    RecordCatcher records;
    MError::pPublishError = &records;
    MIndexList list(2);
    int x = 0;
    // Both sets and the reset are refused, giving three messages and no growth.
    list.set(&x, MIndexList::kNullIndex);
    list.set(&x, UINT64_MAX);
    EXPECT_FALSE(list.reset(MIndexList::kNullIndex));
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list.count(), 0u);
    ASSERT_EQ(records.mMessages.size(), 3u);
    EXPECT_EQ(records.mMessages[0], "Index 4294967295 is beyond the last possible slot 4294967294");
    MError::pPublishError = nullptr;

    for (uint64_t i : {5u, 1u, 7u, 3u})
        list.set(&x, i);
    // The chain is 5, 1, 7, 3. Cutting to 4 slots removes 5 and 7 and must join 1 to 3.
    list.resize(4);
    EXPECT_EQ(list.count(), 2u);
    EXPECT_EQ(Drain(list), (std::vector<uint64_t>{1, 3}));
    list.resize(10);
    EXPECT_EQ(list.slot(7).mpData, nullptr);
}

TEST(MIndexListTest, DumpShowsCountEndsAndSlots)
{
    MIndexList empty(2);
    std::ostringstream out;
    empty.dump(out);
    EXPECT_EQ(out.str(), "NbSet = 0\nFirst = 4294967295\nLast  = 4294967295\n"
                         "[0] = 0,4294967295,4294967295\n[1] = 0,4294967295,4294967295\n");

    MIndexList list(3);
    // Each slot prints as data, previous, next. Slot 2 was set first, so it has no previous
    // (4294967295 is the null index) and 0 follows it.
    list.set(reinterpret_cast<void*>(0x10), 2);
    list.set(reinterpret_cast<void*>(0x20), 0);
    std::ostringstream chained;
    list.dump(chained);
    EXPECT_EQ(chained.str(), "NbSet = 2\nFirst = 2\nLast  = 0\n[0] = 0x20,2,4294967295\n"
                             "[1] = 0,4294967295,4294967295\n[2] = 0x10,4294967295,0\n");
}
} // namespace
