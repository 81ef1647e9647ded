// The replication queues: the swap queue's blocks, files and numbering, and the ring's overrun.

#include "MasterSlaveQueues.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace
{
// Gives each test a directory of its own and deletes it with its content at the end. Tests declare
// it before the queue, so the queue is destroyed first and can still reach its files.
class TempDir
{
public:
    TempDir()
    {
        // mkdtemp writes the generated name over the X's, so this has to be a writable array and
        // not a pointer to a literal. The returned pointer refers to the same array, and the path
        // copies the text before the array goes out of scope.
        char pattern[] = "/tmp/msqXXXXXX";
        mPath = ::mkdtemp(pattern);
    }
    ~TempDir() { std::filesystem::remove_all(mPath); }
    // A prefix rather than a file: the queue appends endings such as ".msd.data.001" to it.
    std::string Base() const { return (mPath / "gw1").string(); }
    const std::filesystem::path& Path() const { return mPath; }

private:
    std::filesystem::path mPath;
};

std::string Message(size_t n)
{
    return "message " + std::to_string(n);
}
} // namespace

TEST(MasterSlaveVector, SwapsBlocksToFilesAndReadsThemBack)
{
    TempDir dir;
    MasterSlaveVector::Sizes sizes;
    // The sizes are small enough to force swapping. The 200 messages need 13 index blocks of 16
    // entries and, at 12 bytes each after alignment, about ten data blocks of 256 bytes, against
    // two fixed and one swap block of each kind.
    sizes.mIndexBits = 4; // 16 entries per index block
    sizes.mIndexFixed = 2;
    sizes.mIndexSwap = 1;
    sizes.mDataBlockSize = 256;
    sizes.mDataFixed = 2;
    sizes.mDataSwap = 1;
    {
        // The queue lives in an inner scope so that its destructor has run before the directory is
        // checked for being empty.
        MasterSlaveVector queue(dir.Base(), sizes);
        EXPECT_EQ(queue.GetNbElement(), 0u);
        // Starts at a value other than 0 so that the check below proves GetMsg resets the length
        // when there is no such message.
        size_t length = 7;
        EXPECT_EQ(queue.GetMsg(length, 0), nullptr);
        EXPECT_EQ(length, 0u);
        EXPECT_FALSE(queue.StillMessageToSend());
        // Building the queue creates no data file; it appears once messages have been pushed.
        EXPECT_FALSE(std::filesystem::exists(dir.Base() + ".msd.data.001"));
        for (size_t n = 0; n < 200; ++n)
        {
            const std::string text = Message(n);
            // The two pieces are stored as one message, "H" directly followed by the text.
            queue.push_back2("H", 1, text.data(), text.size());
        }
        for (const char* name : {".msd.index.001", ".msd.data.001"})
        {
            struct stat info
            {
            };
            ASSERT_EQ(::stat((dir.Base() + name).c_str(), &info), 0) << name;
            EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
        }
        // With 4 index bits, message 16 is in block 16 >> 4 = 1 at entry 16 & 15 = 0.
        EXPECT_EQ(queue.IndexBlockOf(16), 1u);
        EXPECT_EQ(queue.IndexEntryOf(16), 0u);
        // The order matters: 15 and 16 lie on either side of a block border, 199 is the last
        // message, and 3 then goes back to a block from the start of the queue.
        for (size_t n : {0u, 15u, 16u, 100u, 199u, 3u})
        {
            const char* data = queue.GetMsg(length, n);
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(std::string(data, length), "H" + Message(n));
            // Messages start at multiples of 4, whatever the length of the one before.
            EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % 4, 0u);
        }
    }
    // The swap files go with the queue.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(MasterSlaveVector, GatewaySizes)
{
    TempDir dir;
    MasterSlaveVector queue(dir.Base());
    // The default index block has 2^17 = 131072 entries, so 131071 is the last of block 0 and
    // 131072 opens block 1.
    EXPECT_EQ(queue.IndexBlockOf(131072), 1u);
    EXPECT_EQ(queue.IndexEntryOf(131072), 0u);
    EXPECT_EQ(queue.IndexBlockOf(131071), 0u);
    // 8,388,600 bytes after 16 do not fit the first data block.
    const std::string small(16, 's');
    const std::string large(8388600, 'l');
    queue.push_back(small);
    queue.push_back(large);
    EXPECT_EQ(queue.GetIndexInfo(0).mBlock, 0u);
    // Together the two need 8,388,616 bytes. A message is not split over blocks, so the large one
    // goes whole to the start of block 1 and the rest of block 0 stays empty.
    EXPECT_EQ(queue.GetIndexInfo(1).mBlock, 1u);
    EXPECT_EQ(queue.GetIndexInfo(1).mOffset, 0u);
}

TEST(MasterSlaveVector, PositionAndRemovingSentMessages)
{
    TempDir dir;
    MasterSlaveVector::Sizes sizes;
    sizes.mIndexBits = 4;
    sizes.mDataBlockSize = 4096;
    MasterSlaveVector queue(dir.Base(), sizes);
    for (size_t n = 0; n < 3; ++n)
        queue.push_back(Message(n));
    // SetNextPos moves one message on and tells whether there is still one at the new position.
    // With three messages the steps give true at 1, true at 2 and false at 3; a further call stays
    // at 3, so the position never passes the count.
    EXPECT_TRUE(queue.SetNextPos());
    EXPECT_TRUE(queue.SetNextPos());
    EXPECT_FALSE(queue.SetNextPos());
    EXPECT_EQ(queue.GetPos(), 3u);
    EXPECT_FALSE(queue.SetNextPos());
    EXPECT_EQ(queue.GetPos(), 3u);
    // Since all three were passed, the queue is empty afterwards and both count and position start
    // from 0 again. The next message pushed is therefore number 0, not 3.
    queue.RemoveSentMessages();
    EXPECT_FALSE(queue.StillMessageToSend());
    EXPECT_EQ(queue.GetNbElement(), 0u);
    EXPECT_EQ(queue.GetPos(), 0u);
    queue.push_back(Message(9));
    size_t length = 0;
    const char* data = queue.GetMsg(length, 0);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(data, length), Message(9));
}

TEST(MasterSlaveRndRobinVector, OverwrittenMessageIsReportedOnce)
{
    MasterSlaveRndRobinVector queue(64, 1000);
    // The index keeps whole slices of 65,536 entries: past two of them the oldest are reused.
    constexpr size_t kCount = 300000;
    for (size_t n = 0; n < kCount; ++n)
        queue.push_back(Message(n));
    // Makes sure that message 10 has been overwritten before the reads below rely on it.
    EXPECT_GT(queue.GetFirstAvailableMsgSeqNo(), 10u);
    size_t length = 0;
    EXPECT_EQ(queue.GetMsg(length, 10), nullptr);
    // The flag is down after the first read of a lost message, so the read of 11 that follows is
    // not reported again. A successful read, here of the last message, raises it for the next
    // loss.
    EXPECT_FALSE(queue.GetVector().mInfo.mReportOverflow);
    EXPECT_EQ(queue.GetMsg(length, 11), nullptr);
    const char* last = queue.GetMsg(length, kCount - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(std::string(last, length), Message(kCount - 1));
    EXPECT_TRUE(queue.GetVector().mInfo.mReportOverflow);
}

TEST(MasterSlaveVector, WriteRawData2StoresLengthPrefixedRecords)
{
    TempDir dir;
    MasterSlaveVector::Sizes sizes;
    sizes.mIndexBits = 4;
    sizes.mDataBlockSize = 64;
    sizes.mDataFixed = 2;
    sizes.mDataSwap = 1;
    MasterSlaveVector queue(dir.Base(), sizes);
    // 4 + 5 + 13 = 22 bytes, padded to 24: two records fill 48 bytes of the 64.
    queue.WriteRawData2("HEAD:", 5, "payload bytes", 13);
    queue.WriteRawData2("HEAD:", 5, "payload bytes", 13);
    // 4 + 16 = 20 bytes do not fit the 16 left: a new block, the record at its start.
    queue.WriteRawData2("0123456789abcdef", 16, nullptr, 0);
    // A record of exactly one block (4 + 60), and one too long for any block.
    const std::string full(60, 'x');
    queue.WriteRawData2(full.data(), 30, full.data() + 30, 30);
    // This one needs 4 + 61 = 65 bytes. It is dropped and takes neither a number nor a block,
    // which is why six writes leave five elements and "after" follows directly in block 3.
    queue.WriteRawData2(full.data(), 60, "y", 1);
    queue.push_back("after", 5);
    ASSERT_EQ(queue.GetNbElement(), 5u);

    struct Expected
    {
        uint32_t mBlock;
        uint32_t mOffset;
        std::string mText;
    };
    // The offset points at the message, behind its 4-byte length: the second record begins at 24
    // and its text at 28. The last entry was added with push_back, which writes no length, so its
    // offset is 0.
    const Expected expected[] = {{0, 4, "HEAD:payload bytes"},
                                 {0, 28, "HEAD:payload bytes"},
                                 {1, 4, "0123456789abcdef"},
                                 {2, 4, full},
                                 {3, 0, "after"}};
    for (size_t n = 0; n < 5; ++n)
    {
        const IndexInfo info = queue.GetIndexInfo(n);
        EXPECT_EQ(info.mBlock, expected[n].mBlock) << n;
        EXPECT_EQ(info.mOffset, expected[n].mOffset) << n;
        size_t length = 0;
        const char* data = queue.GetMsg(length, n);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(std::string(data, length), expected[n].mText) << n;
        // Skips the message at offset 0, which has no length before it; reading there would leave
        // the block.
        if (info.mOffset >= 4)
        {
            // The 32-bit little-endian length right before the message.
            const auto* prefix = reinterpret_cast<const unsigned char*>(data - 4);
            // Assembled byte by byte from unsigned values, so the check depends neither on the
            // host's byte order nor on the sign of char. For the first record the bytes are 18, 0,
            // 0, 0.
            EXPECT_EQ(prefix[0] | prefix[1] << 8 | prefix[2] << 16 | prefix[3] << 24,
                      static_cast<int>(length));
        }
    }
}
