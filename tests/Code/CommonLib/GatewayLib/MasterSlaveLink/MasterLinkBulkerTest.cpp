// The bulker of a slave connection: frames from the slave's cursor, and a stream that cannot go
// on (its next message overwritten or too long for a frame) ends with Error 2.

#include "MComVectorMessagePos.h"
#include "MasterLink.h"
#include "MasterSlaveLinkMessages.h"
#include "MasterSlaveQueues.h"

#include "../../MLib/RecordCatcher.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace ML = MasterSlaveLink;

namespace
{
std::string ControlMessage(MLinkSocketBufferOut& out, size_t index)
{
    size_t length = 0;
    const char* data = out.GetControlQueue().GetMsg(length, index);
    // A missing message becomes an empty string, so the caller's comparison fails without reading
    // a null pointer.
    return data != nullptr ? std::string(data, length) : std::string();
}
} // namespace

TEST(MLinkDataBulker, FramesFromTheCursorUntilTheQueueEnds)
{
    MasterSlaveRndRobinVector queue(64, 1000);
    for (const char* text : {"one", "two", "three"})
        queue.push_back(text, std::strlen(text));
    MComVectorMessagePos cursor(queue);
    // Positions count from 0, so the stream starts at "two"; two messages go out and the cursor
    // ends at 3, the number queued.
    cursor.SetPos(1);
    MLinkSocketBufferOut out(&cursor, nullptr, 131072);
    MLinkDataBulker bulker;
    EXPECT_EQ(bulker.BulkMessages(&cursor, out, nullptr, 3817), 2);
    EXPECT_EQ(cursor.GetPos(), 3u);
    // Pending bytes count whole frames: 4 + 3 + 1 = 8 for "two", and 4 + 5 + 1 = 10, padded to 12,
    // for "three".
    EXPECT_EQ(out.PendingBytes(), ML::Frame("two").size() + ML::Frame("three").size());
    EXPECT_FALSE(out.IsClosePending());
}

TEST(MLinkDataBulker, OverwrittenNextMessageEndsTheStreamWithError2)
{
    RecordCatcher catcher;
    MError::pPublishError = &catcher;
    MasterSlaveRndRobinVector queue(64, 1000);
    const std::string message(200, 'm');
    // 60,000,000 payload bytes make the ring overwrite its oldest messages, among them the one at
    // position 10.
    for (size_t n = 0; n < 300000; ++n)
        queue.push_back(message.data(), message.size());
    MComVectorMessagePos cursor(queue);
    cursor.SetPos(10);
    MLinkSocketBufferOut out(&cursor, nullptr, 131072);
    MLinkDataBulker bulker;
    EXPECT_EQ(bulker.BulkMessages(&cursor, out, nullptr, 3817), 0);
    EXPECT_TRUE(out.IsClosePending());
    EXPECT_FALSE(out.mSendQueueEnabled);
    // The error travels in the control queue: the type letter, nine zeros, then the code 2.
    EXPECT_EQ(ControlMessage(out, 0), "E0000000002");
    // No HeartBeat follows the error.
    out.PushBackHeartBeat(&out.GetControlQueue());
    EXPECT_EQ(out.GetControlQueue().GetNbElement(), 1u);
    EXPECT_EQ(catcher.mMessages.size(), 1u);
    // The catcher is local, so the global pointer must be cleared before it goes out of scope.
    MError::pPublishError = nullptr;
}

TEST(MLinkDataBulker, PacketTooLongForAFrameIsNeverCut)
{
    RecordCatcher catcher;
    MError::pPublishError = &catcher;
    // mkdtemp replaces the X characters in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/mlbXXXXXX";
    const std::filesystem::path dir = ::mkdtemp(pattern);
    {
        // The inner block destroys the queue before its directory is removed.
        MasterSlaveVector queue((dir / "q").string());
        queue.push_back("first", 5);
        const std::string large(65536, 'l');
        queue.push_back(large);
        queue.push_back("after", 5);
        MComVectorMessagePos cursor(queue);
        MLinkSocketBufferOut out(&cursor, nullptr, 131072);
        MLinkDataBulker bulker;
        EXPECT_EQ(bulker.BulkMessages(&cursor, out, nullptr, 3817), 1);
        EXPECT_EQ(out.PendingBytes(), ML::Frame("first").size());
        // The cursor stays on the large message at index 1, so "after" is not sent across the gap.
        EXPECT_EQ(cursor.GetPos(), 1u);
        EXPECT_TRUE(out.IsClosePending());
        EXPECT_EQ(ControlMessage(out, 0), "E0000000002");
        EXPECT_TRUE(
            catcher.Has("MSocketBufferOut Try to write message len greater then 64K was trunk to 64k"));
    }
    std::filesystem::remove_all(dir);
    MError::pPublishError = nullptr;
}
