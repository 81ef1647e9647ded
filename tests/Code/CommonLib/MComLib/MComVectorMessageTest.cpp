/*
 * Tests the master queue, which stores message bytes in blocks and finds them through an index,
 * and the cursor that reads a shared master from a position of its own. Messages are appended at
 * the end and read by index, while the send position moves separately and removes nothing by
 * itself. Sent messages go away once RemoveSentMessages has been called and the position has
 * reached the end. Bytes stay at their address while the queue grows, so a pointer from GetMsg
 * survives later pushes.
 */
#include "MComVectorMessageMaster.h"
#include "MComVectorMessagePos.h"

#include "RecordCapture.h"

#include <gtest/gtest.h>

namespace
{
std::string Msg(MComVectorMessageBase& queue, size_t index)
{
    size_t length = 0;
    const char* data = queue.GetMsg(length, index);
    // The marker keeps a missing message apart from an empty one.
    return data ? std::string(data, length) : std::string("<null>");
}

class Collect : public MDescFormat
{
public:
    Collect() : MDescFormat("\n", 0, false) {}
    void Add(const std::string& name, const std::string& value) override
    {
        mName = name;
        mValue = value;
    }
    std::string mName, mValue;
};
} // namespace

TEST(MComVectorMessageMaster, PushReadAndPositions)
{
    MComVectorMessageMaster queue(100, 100, 1000);
    EXPECT_EQ(queue.GetNbElement(), 0u);
    EXPECT_FALSE(queue.StillMessageToSend());
    EXPECT_EQ(Msg(queue, 0), "<null>");

    queue.push_back("ABC", 3);
    queue.push_back(std::string("DE"));
    EXPECT_EQ(queue.GetNbElement(), 2u);
    EXPECT_EQ(Msg(queue, 1), "DE");
    EXPECT_TRUE(queue.StillMessageToSend());
    EXPECT_TRUE(queue.SetNextPos());
    // The result tells whether a message waits at the new position: the step from 1 to 2 reaches
    // the end and gives false, and the next call gives false without moving.
    EXPECT_FALSE(queue.SetNextPos());
    EXPECT_EQ(queue.GetPos(), 2u);
    EXPECT_FALSE(queue.SetNextPos());
    EXPECT_EQ(queue.GetPos(), 2u);
    EXPECT_FALSE(queue.StillMessageToSend());
    EXPECT_EQ(queue.GetNbElement(), 2u); // kept without purge
    EXPECT_TRUE(queue.SetPrevPos());
    EXPECT_EQ(queue.GetPos(), 1u);
    queue.SetPos(2);

    queue.RemoveSentMessages();
    EXPECT_FALSE(queue.StillMessageToSend());
    EXPECT_EQ(queue.GetNbElement(), 0u);
    EXPECT_EQ(queue.GetPos(), 0u);
    EXPECT_EQ(queue.GetStore().Blocks().size(), 1u);

    queue.push_back2("AB", 2, "CDE", 3);
    EXPECT_EQ(Msg(queue, 0), "ABCDE");
}

TEST(MComVectorMessageMaster, ReserveAndEmplaceBuildInPlace)
{
    MComVectorMessageMaster queue(1, 1, 10);
    char* room = static_cast<char*>(queue.Reserve(4));
    ASSERT_NE(room, nullptr);
    std::memcpy(room, "WXYZ", 4);
    // Emplace takes the pointer that Reserve returned and the length written there, which makes
    // the bytes message 0 without a copy from a caller's buffer.
    queue.Emplace(room, 4);
    EXPECT_EQ(Msg(queue, 0), "WXYZ");
}

TEST(MComVectorMessageMaster, NewestMessagesAreRemovedBlockByBlock)
{
    MComVectorMessageMaster queue(1, 1, 10);
    const std::string big(600, 'a');
    queue.push_back(big.data(), big.size());
    queue.push_back(big.data(), big.size()); // does not fit beside the first: new block
    ASSERT_EQ(queue.GetStore().Blocks().size(), 2u);
    EXPECT_EQ(queue.GetStore().Blocks()[1].mWrite, 600u);
    // Removing the newest message takes its 600 bytes back from the second block, but the emptied
    // block stays for later messages. Just clear, further down, lets the blocks go.
    queue.pop_back();
    EXPECT_EQ(queue.GetNbElement(), 1u);
    EXPECT_EQ(queue.GetStore().Blocks().size(), 2u);
    EXPECT_EQ(queue.GetStore().Blocks()[1].mWrite, 0u);
    EXPECT_EQ(queue.GetStore().Blocks()[0].mWrite, 600u);
    // Asking for more than the queue holds is allowed: with one message left, Remove(5) stops at
    // zero.
    queue.Remove(5);
    EXPECT_EQ(queue.GetNbElement(), 0u);
    queue.clear();
    EXPECT_TRUE(queue.GetStore().Blocks().empty());
}

// The index grows by blocks of entries: messages across several index blocks keep their order and
// their bytes, the newest are removed across a block's edge, and a purge starts the index again.
TEST(MComVectorMessageMaster, IndexSpansBlocksOfEntries)
{
    // Four entries make an index block here, so 11 messages fill two blocks and part of a third,
    // and the later growth to 13 needs a fourth.
    MComVectorMessageMaster queue(1, 1, 4);
    const auto text = [](int i) { return "m" + std::to_string(i); };
    for (int i = 0; i < 11; ++i)
        queue.push_back(text(i));
    size_t length = 0;
    // Kept to compare after the removals and pushes below: the address must not change when the
    // index gains a block.
    const char* first = queue.GetMsg(length, 0);
    ASSERT_EQ(queue.GetNbElement(), 11u);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(Msg(queue, i), text(i));
    EXPECT_EQ(Msg(queue, 11), "<null>");

    queue.Remove(4); // 10, 9, 8 and, across the edge of the second index block, 7
    ASSERT_EQ(queue.GetNbElement(), 7u);
    for (int i = 7; i < 13; ++i)
        queue.push_back("n" + std::to_string(i));
    ASSERT_EQ(queue.GetNbElement(), 13u);
    EXPECT_EQ(Msg(queue, 6), "m6");
    EXPECT_EQ(Msg(queue, 7), "n7");
    EXPECT_EQ(Msg(queue, 12), "n12");
    EXPECT_EQ(queue.GetMsg(length, 0), first); // nothing moved

    queue.RemoveSentMessages();
    queue.SetPos(13);
    EXPECT_FALSE(queue.StillMessageToSend());
    EXPECT_EQ(queue.GetNbElement(), 0u);
    queue.push_back(std::string("after"));
    EXPECT_EQ(Msg(queue, 0), "after");
    EXPECT_EQ(queue.GetNbElement(), 1u);
}

TEST(MComVectorMessageMaster, LengthsBeyondSixteenBitsAreRefused)
{
    MComVectorMessageMaster queue(100, 100, 10);
    RecordCapture records;
    const std::string huge(70000, 'h');
    queue.push_back(huge.data(), huge.size());
    // Each part is below the limit of 65535, but the sum of 70000 is not, so the check has to use
    // the total.
    queue.push_back2(huge.data(), 40000, huge.data(), 30000);
    EXPECT_EQ(queue.Reserve(70000), nullptr);
    EXPECT_EQ(queue.GetNbElement(), 0u);
    EXPECT_EQ(records.mRecords.size(), 3u);
    EXPECT_EQ(records.mRecords[0].first, ERROR_LEVEL_ERROR);
    queue.push_back(huge.data(), 65535);
    ASSERT_EQ(queue.GetNbElement(), 1u);
    size_t length = 0;
    queue.GetMsg(length, 0);
    EXPECT_EQ(length, 65535u);
}

// The 2000 bytes pass the 16-bit length check but exceed a block of this queue. A new block would
// be no larger, so the process exits with code 1.
TEST(MComVectorMessageMasterDeathTest, MessageLongerThanABlockEndsTheProcess)
{
    EXPECT_EXIT(
        {
            MComVectorMessageMaster queue(1, 1, 10);
            const std::string big(2000, 'x');
            queue.push_back(big.data(), big.size());
        },
        testing::ExitedWithCode(1), "");
}

TEST(MComVectorMessageMaster, Descriptions)
{
    MComVectorMessageMaster queue(100, 100, 1000);
    // The id is printed in hexadecimal, so 26 appears as 1A.
    queue.SetId(26);
    queue.SetConnect(true, 0);
    for (int i = 0; i < 5; ++i)
        queue.push_back("x", 1);
    queue.SetPos(3);
    Collect out;
    queue.GetDescFormat(out, "Q");
    EXPECT_EQ(out.mName, "Q.MComVector");
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<void*>(&queue));
    EXPECT_EQ(out.mValue,
              std::string("Master ID[1A] NextToSend/Max 3/5 Base ID[1A] Connect [Y] ptr[") + address + "]");
    EXPECT_EQ(queue.GetDescription(), "Base ID[1A] Connect [Y]");
}

TEST(MComVectorMessagePos, CursorKeepsItsOwnPosition)
{
    MComVectorMessageMaster shared(100, 100, 1000);
    shared.push_back("a", 1);
    shared.push_back("b", 1);
    shared.push_back("c", 1);
    MComVectorMessagePos cursor(shared);
    RecordCapture records;
    // A position past the end is recorded but still taken, not cut to 3. That is why SetPrevPos
    // then gives 4, which is also past the last message.
    cursor.SetPos(5);
    EXPECT_EQ(cursor.GetPos(), 5u);
    EXPECT_TRUE(records.Contains("Position exceed the number of messages in vector (Position:5 Messages:3)"));
    EXPECT_EQ(records.mRecords[0].first, ERROR_LEVEL_INFO);
    EXPECT_FALSE(cursor.StillMessageToSend());
    EXPECT_TRUE(cursor.SetPrevPos());
    EXPECT_EQ(cursor.GetPos(), 4u);
    cursor.SetPos(1);
    EXPECT_TRUE(cursor.StillMessageToSend());
    EXPECT_EQ(Msg(cursor, cursor.GetPos()), "b");
    EXPECT_EQ(shared.GetPos(), 0u);
    cursor.push_back("d", 1);
    EXPECT_EQ(shared.GetNbElement(), 4u);
    cursor.SetPos(4);
    // The cursor passes the removal on to the shared queue. Two of four messages remain, and its
    // own position is pulled back from 4 to 2 so that it does not point past them.
    cursor.Remove(2);
    EXPECT_EQ(cursor.GetPos(), 2u);
    cursor.clear();
    EXPECT_EQ(shared.GetNbElement(), 0u);
    EXPECT_EQ(cursor.GetPos(), 0u);
}
