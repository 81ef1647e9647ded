/*
 * Checks how monitor controls get their ids and enter or leave the shared view, and how messages
 * travel from MonitorFunnel through the installed sender into a queue. The id counter, the
 * installed sender and the queue behind GetMonitorVector belong to the whole process, so the tests
 * compare with a starting value, put the state back or clear the queue first. CountingControl and
 * CaptureSender stand at the receiving ends and keep what reached them.
 */
#include "MonitorControl.h"
#include "MonitorFunnel.h"
#include "MonitorMsgSender.h"

#include "ProcessStateGuard.h"
#include "RecordCapture.h"

#include <gtest/gtest.h>

namespace
{
class CountingControl : public MonitorControl
{
public:
    void SendUpdate(bool force) override
    {
        ++mUpdates;
        mForce = force;
    }
    int mUpdates = 0;
    bool mForce = false;
};

class CaptureSender : public MonitorMsgSenderBase
{
public:
    void SendMonitorMsg(const char* text, uint64_t length) override { mMessages.emplace_back(text, length); }
    std::vector<std::string> mMessages;
};

// Puts back the sender that was installed, however the test ends.
struct FunnelGuard
{
    MonitorMsgSenderBase* mPrevious = MonitorFunnel::GetMonitorMsgSender();
    ~FunnelGuard()
    {
        // SetMonitorMsgSender takes a reference, so a null previous sender cannot be put back and
        // is skipped.
        if (mPrevious != nullptr)
            MonitorFunnel::SetMonitorMsgSender(*mPrevious);
    }
};
} // namespace

TEST(MonitorControl, IdsAreSequentialAndTheViewTracksLiveControls)
{
    // Other controls may be alive in the process, so the sizes below are relative to this count.
    const size_t before = MonitorControl::GetView().Size();
    CountingControl first;
    CountingControl second;
    EXPECT_EQ(second.GetId(), first.GetId() + 1);
    EXPECT_EQ(first.GetReferenceId(), first.GetId());
    first.Bind(77);
    EXPECT_EQ(first.GetReferenceId(), 77);
    int32_t gone = 0;
    {
        CountingControl temporary;
        gone = temporary.GetId();
        EXPECT_EQ(MonitorControl::GetView().Size(), before + 3);
    }
    EXPECT_EQ(MonitorControl::GetView().Size(), before + 2);
    CountingControl third;
    EXPECT_EQ(third.GetId(), gone + 1); // ids are never reused
    MonitorControl::SendAllUpdatedControls(true);
    EXPECT_EQ(first.mUpdates, 1);
    EXPECT_EQ(third.mUpdates, 1);
    EXPECT_TRUE(third.mForce);
}

TEST(MonitorControl, IdCounterWraps)
{
    // The counter moves on before it is used: from 2147483647 the next id is -2147483648. The
    // guard puts the old counter back for later tests.
    RestoreValue<int32_t> nextId(MonitorControl::mNextId, 2147483647);
    CountingControl control;
    EXPECT_EQ(control.GetId(), -2147483647 - 1);
}

TEST(MonitorFunnel, ProcessSenderQueuesEveryMessageBehindTheNoticeHeader)
{
    ASSERT_EQ(MonitorFunnel::GetMonitorMsgSender(), &MonitorMsgSender::Process());
    MonitorVector& queue = MonitorMsgSender::GetMonitorVector();
    queue.clear();
    const std::string message(100, 'q');
    MonitorFunnel::Send(message.data(), message.size());
    ASSERT_EQ(queue.GetNbElement(), 1u);
    size_t length = 0;
    const char* data = queue.GetMsg(length, 0);
    ASSERT_NE(data, nullptr);
    // One type character, 40 blanks and the 100 message bytes make 141.
    EXPECT_EQ(length, 141u);
    EXPECT_EQ(std::string(data, length), "N" + std::string(40, ' ') + message);
    queue.clear();
}

TEST(MonitorFunnel, SendWithoutSenderDropsAndAnotherSenderReplaces)
{
    FunnelGuard funnel;
    {
        CaptureSender capture;
        MonitorFunnel::SetMonitorMsgSender(capture);
        MonitorFunnel::Send("abc", 3);
        ASSERT_EQ(capture.mMessages.size(), 1u);
        EXPECT_EQ(capture.mMessages[0], "abc");
    }
    // Destroying the installed sender clears the funnel, which holds null and not the address of a
    // dead object.
    EXPECT_EQ(MonitorFunnel::GetMonitorMsgSender(), nullptr);
    const size_t queued = MonitorMsgSender::GetMonitorVector().GetNbElement();
    MonitorFunnel::Send("lost", 4); // nothing installed: dropped
    MonitorFunnel::SetMonitorMsgSender(MonitorMsgSender::Process());
    EXPECT_EQ(MonitorMsgSender::GetMonitorVector().GetNbElement(), queued);
}

TEST(MonitorMsgSender, QueueStaysBoundedWithoutAReader)
{
    MonitorVector& queue = MonitorMsgSender::GetMonitorVector();
    queue.clear();
    const std::string message(150, 'c'); // a close record's size
    for (int i = 0; i < 20000; ++i)
        MonitorFunnel::Send(message.data(), message.size());
    // The count covers the 20000 sends although storage is recycled. With the 41-byte header a
    // message takes 191 bytes, 3,820,000 in total, yet at most four blocks remain.
    EXPECT_EQ(queue.GetNbElement(), 20000u);
    EXPECT_TRUE(queue.GetVector().mMsg.mRecycling);
    EXPECT_LE(queue.GetVector().mMsg.mBlocks.size(), 4u);
    EXPECT_LE(queue.GetVector().mInfo.mSlices.size(), 2u);
    queue.clear();
}

TEST(MonitorMsgSender, OverflowEmptiesTheQueueWithOneRecord)
{
    MonitorVector queue;
    const std::string message(1000, 'o');
    for (int i = 0; i < 12000; ++i)
        queue.push_back2(MonitorMsgSender::NoticeHeader(), 41, message.data(), message.size());
    // The capture starts after the pushes, so its one record comes from the read. The 12000
    // messages of 1041 bytes, 12,492,000 in total, are more than the queue keeps, and asking for
    // message 0 empties it.
    RecordCapture records;
    size_t length = 0;
    EXPECT_EQ(queue.GetMsg(length, 0), nullptr);
    EXPECT_EQ(queue.GetNbElement(), 0u);
    ASSERT_EQ(records.mRecords.size(), 1u);
    EXPECT_NE(
        records.mRecords[0].second.find("Can't get msg in Monitor VectorRndRobbin. Dropping 12000 messages"),
        std::string::npos);
}
