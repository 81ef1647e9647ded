/*
 * Tests the ring queue, which overwrites its oldest blocks instead of growing, and its throttled
 * variant. Messages keep their sequence number for life, so a read of an overwritten one gives
 * null and a call to ReportOverflow, which the subclasses here override to record or ignore it.
 * The throttled queue works on the time last handed to UpdateTime, so a test must set the time
 * before it reads.
 */
#include "MComVectorMessageRndRobbin.h"

#include "MEventSocketSelect.h"
#include "RecordCapture.h"

#include "ProcessStateGuard.h"
#include <gtest/gtest.h>

namespace
{
class TestRing : public MComVectorMessageRndRobbin
{
public:
    using MComVectorMessageRndRobbin::MComVectorMessageRndRobbin;
    void ReportOverflow(size_t sequence) override { mReports.push_back(sequence); }
    std::vector<size_t> mReports;
};

class TestThrottled : public MComVectorMessageRndRobbinThrottled
{
public:
    using MComVectorMessageRndRobbinThrottled::MComVectorMessageRndRobbinThrottled;
    void ReportOverflow(size_t) override {}
    void OnPause() override { ++mPauses; }
    void OnResume() override { ++mResumes; }
    int mPauses = 0, mResumes = 0;
};
} // namespace

TEST(MComVectorMessageRndRobbin, ReusesOldestBlocksAndReportsLossOncePerRun)
{
    TestRing ring(1, 4, 1);
    const std::string message(400, 'm');
    for (int i = 0; i < 7; ++i)
        ring.push_back(message.data(), message.size());
    // Two messages of 400 bytes fit a block, so three blocks hold messages 0 to 5. The seventh
    // goes into block 0 again, which drops messages 0 and 1, while the element count still says 7.
    const MMsgVectorRndRobinMsg& data = ring.GetVector().mMsg;
    EXPECT_EQ(data.mBlocks.size(), 3u);
    EXPECT_TRUE(data.mRecycling);
    EXPECT_EQ(data.mRingSize, 3u);
    EXPECT_EQ(data.mCurrent, 0u);
    EXPECT_EQ(data.mReuses, 1u);
    EXPECT_EQ(data.mDropped, 2u);
    EXPECT_EQ(ring.GetNbElement(), 7u);

    size_t length = 99;
    EXPECT_EQ(ring.GetMsg(length, 0), nullptr);
    EXPECT_EQ(length, 0u);
    // Message 1 is lost as well, but it belongs to the run already reported, so the list keeps its
    // single 0.
    EXPECT_EQ(ring.GetMsg(length, 1), nullptr);
    EXPECT_EQ(ring.mReports, std::vector<size_t>{0});
    EXPECT_NE(ring.GetMsg(length, 2), nullptr);
    EXPECT_EQ(length, 400u);
    EXPECT_EQ(ring.GetFirstAvailableMsgSeqNo(), 2u);
    EXPECT_EQ(ring.GetMsg(length, 0), nullptr); // re-armed by the successful read
    EXPECT_EQ(ring.mReports, (std::vector<size_t>{0, 0}));
    EXPECT_EQ(ring.GetMsg(length, 7), nullptr);
}

TEST(MComVectorMessageRndRobbin, MemoryStaysBoundedAndSlicesAreReused)
{
    TestRing ring(1, 8, 2); // slices of 4, at most 4 slices
    const std::string message(100, 'z');
    for (int i = 0; i < 1000; ++i)
        ring.push_back(message.data(), message.size());
    EXPECT_LE(ring.GetVector().mMsg.mBlocks.size(), 3u);
    EXPECT_EQ(ring.GetVector().mInfo.mSlices.size(), 4u);
    EXPECT_EQ(ring.GetNbElement(), 1000u);
    size_t length = 0;
    EXPECT_NE(ring.GetMsg(length, 999), nullptr);
    EXPECT_EQ(std::string(ring.GetMsg(length, 999), length), message);
    EXPECT_EQ(ring.GetMsg(length, 0), nullptr);
}

TEST(MComVectorMessageRndRobbin, RemoveIsOnlyARePositionAndPurgeRestarts)
{
    TestRing ring(1, 4, 1);
    ring.Remove(0);
    ring.Remove(3);
    EXPECT_EQ(ring.GetNbElement(), 0u);
    ring.push_back("ab", 2);
    ring.push_back("cd", 2);
    {
        RecordCapture records;
        // On a ring that holds messages, Remove deletes nothing: the count stays 2 and one record
        // is issued.
        ring.Remove(1);
        EXPECT_EQ(ring.GetNbElement(), 2u);
        EXPECT_EQ(records.mRecords.size(), 1u);
    }
    ring.RemoveSentMessages();
    // With removal requested and the position at the end, the queue restarts from 0. It keeps one
    // block, and the next message is written at the start of it.
    ring.SetPos(2);
    EXPECT_FALSE(ring.StillMessageToSend());
    EXPECT_EQ(ring.GetNbElement(), 0u);
    EXPECT_EQ(ring.GetPos(), 0u);
    ASSERT_EQ(ring.GetVector().mMsg.mBlocks.size(), 1u);
    ring.push_back("ef", 2);
    size_t length = 0;
    EXPECT_EQ(ring.GetMsg(length, 0), ring.GetVector().mMsg.mBlocks[0].Begin());
    ring.clear();
    EXPECT_TRUE(ring.GetVector().mMsg.mBlocks.empty());
    ring.push_back("gh", 2);
    EXPECT_EQ(std::string(ring.GetMsg(length, 0), length), "gh");
}

TEST(MComVectorMessageRndRobbinThrottled, ByteBudgetPerWindow)
{
    TestThrottled queue(1, 100, 4);
    queue.SetThrottling(100, 10);
    EXPECT_TRUE(queue.IsThrottling());
    const std::string message(60, 't');
    queue.push_back(message.data(), message.size());
    queue.push_back(message.data(), message.size());
    size_t length = 0;
    queue.UpdateTime(0);
    EXPECT_NE(queue.GetMsg(length, 0), nullptr);
    queue.SetNextPos();
    // Message 0 used 60 of the 100 bytes of this window. Another 60 would make 120, so message 1
    // is held back and StillMessageToSend says false although it is queued.
    queue.UpdateTime(5);
    RestoreValue<bool> dontWait(MEventSocketSelect::mDontWaitNextTime, false);
    EXPECT_EQ(queue.GetMsg(length, 1), nullptr);
    EXPECT_TRUE(MEventSocketSelect::mDontWaitNextTime);
    MEventSocketSelect::mDontWaitNextTime = false;
    EXPECT_FALSE(queue.StillMessageToSend());
    // Time 11 lies past the window of 10 that began at 0, so the budget is whole again.
    queue.UpdateTime(11);
    EXPECT_TRUE(queue.StillMessageToSend());
    EXPECT_NE(queue.GetMsg(length, 1), nullptr);
    EXPECT_GE(queue.mResumes, 1);
}
