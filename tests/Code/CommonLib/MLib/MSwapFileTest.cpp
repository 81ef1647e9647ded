/*
 * Writes blocks and records to swap files and compares the bytes on disk, the logged messages and
 * the bookkeeping in memory. MSwapFile turns a block number into a numbered file and an offset.
 * MSwapContainer keeps a few blocks in memory and falls back on a swap file for the others, while
 * MBlockData packs records into the container's blocks and journals the same bytes to that file. A
 * swap file needs its base name and block size before the first write, and the tests flush before
 * they read its files directly. Cases that end the process run in child processes.
 */
#include "MSwapFile.h"
#include "FileTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// The file size limit below adds 100 bytes to three blocks; that remainder is too small for a
// fourth block and must not count as one.
constexpr uint64_t kBlock = 1024;
// Three blocks of 1024 bytes fit one file.
using SmallSwapFile = MSwapFile<3 * kBlock + 100>;

// Each block number shifts the alphabet by 7 letters, so block 0 starts with 'a' and block 1 with
// 'h'. Since 7 and 26 share no factor, patterns repeat only after 26 blocks, and a mixed-up block
// shows in the comparison.
std::string BlockOf(uint64_t n, uint64_t size = kBlock)
{
    std::string block(size, '\0');
    for (uint64_t i = 0; i < size; ++i)
        block[i] = static_cast<char>('a' + (n * 7 + i) % 26);
    return block;
}

class MSwapFileTest : public FileTest
{
protected:
    // Counts only messages that begin with the prefix, since rfind from position 0 can match
    // nowhere else.
    size_t Count(const std::string& prefix) const
    {
        return static_cast<size_t>(std::count_if(mRecords.mMessages.begin(), mRecords.mMessages.end(),
                                                 [&](const std::string& m)
                                                 { return m.rfind(prefix, 0) == 0; }));
    }
    std::string Base() const { return PathOf("swap"); }
};

TEST_F(MSwapFileTest, BlocksAreLaidOutFileByFileAndReadBack)
{
    SmallSwapFile swap;
    swap.SetBaseName(Base());
    swap.SetBlockSize(kBlock);
    ASSERT_EQ(swap.GetBlocksPerFile(), 3u);
    for (uint64_t k = 0; k < 8; ++k)
        ASSERT_TRUE(swap.AddBlock(0, k, BlockOf(k).data()));
    swap.Flush();

    ASSERT_EQ(swap.GetFileCount(), 3u);
    for (uint64_t k = 0; k < 8; ++k)
    {
        // Three blocks go to each file and file numbers start at 1: block 7 lies in .003 at offset
        // 1024.
        const std::string file = ReadBytes(Base() + ".00" + std::to_string(k / 3 + 1));
        EXPECT_EQ(file.substr((k % 3) * kBlock, kBlock), BlockOf(k)) << k;
    }
    EXPECT_EQ(ReadBytes(Base() + ".003").size(), 2 * kBlock);
    struct stat info;
    ASSERT_EQ(::stat((Base() + ".001").c_str(), &info), 0);
    // Swapped data may be read and written by the file's owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Reads in any order, then a write goes on after the last block.
    std::string data(kBlock, '\0');
    for (uint64_t k : {7u, 0u, 4u, 6u})
    {
        ASSERT_TRUE(swap.GetBlock(0, k, data.data()));
        EXPECT_EQ(data, BlockOf(k));
    }
    EXPECT_EQ(Count("Swapping in Block 4 from " + Base() + ".002"), 1u);
    ASSERT_TRUE(swap.GetBlock(uint64_t(1), data.data()));
    EXPECT_EQ(data, BlockOf(1));
    // The reads above left the file position elsewhere, so this write has to find the end of .003
    // again; otherwise it would overwrite an earlier block.
    ASSERT_TRUE(swap.AddBlock(0, 8, BlockOf(8).data()));
    ASSERT_TRUE(swap.GetBlock(8, data.data()));
    EXPECT_EQ(data, BlockOf(8));
    EXPECT_EQ(ReadBytes(Base() + ".003"), BlockOf(6) + BlockOf(7) + BlockOf(8));

    // Beyond the files there is nothing to read.
    EXPECT_FALSE(swap.GetBlock(0, 9, data.data()));
    EXPECT_TRUE(mRecords.Has("Can't read from file " + Base() + ".004"));

    swap.Clear();
    EXPECT_FALSE(MFile::Exist((Base() + ".001").c_str()));
    EXPECT_EQ(swap.GetFileCount(), 0u);
}

TEST_F(MSwapFileTest, FullSizeFilesHoldTwoHundredFiftyFiveBlocksOfEightMiB)
{
    MSwapFile<> swap;
    swap.SetBaseName("base");
    // 255 blocks of 8388608 bytes take 2139095040 bytes; one more would reach 2147483648, which is
    // over the default file size. Only numbers and names are computed here, and no file is
    // written.
    swap.SetBlockSize(8388608);
    EXPECT_EQ(swap.GetBlocksPerFile(), 255u);
    swap.SetBlockSize(1572864);
    EXPECT_EQ(swap.GetBlocksPerFile(), 1365u);
    // The number is padded to at least three digits and simply grows longer from 1000 on.
    EXPECT_EQ(swap.GetFilePath(2), "base.002");
    EXPECT_EQ(swap.GetFilePath(1000), "base.1000");
}

TEST_F(MSwapFileTest, ContainerSwapsTheOldestFixedBlockOutAndReadsItBackOnce)
{
    SmallSwapFile swap;
    swap.SetBaseName(Base());
    // Two blocks stay in fixed memory and one extra buffer holds a block read back from the file.
    MSwapContainer container(swap, kBlock, 2, 1);
    EXPECT_TRUE(mRecords.Has("Swap Container : Block Size 1024, Nb Fixed Block 2, Nb Swap Block 1"));
    for (uint64_t n = 0; n < 3; ++n)
    {
        char* data = container.AddBlock();
        std::memcpy(data, BlockOf(n).data(), kBlock);
    }
    // The third block reused block 0's memory after writing it to swap block 0.
    swap.Flush();
    EXPECT_EQ(ReadBytes(Base() + ".001"), BlockOf(0));
    EXPECT_TRUE(mRecords.Has("Swapping out Block 0 to " + Base() + ".001"));
    // A block that has left memory has no data pointer; its swap number says where to find it on
    // disk.
    EXPECT_EQ(container.mBlockPos[0].mSwapNo, 0u);
    EXPECT_EQ(container.mBlockPos[0].mpData, nullptr);

    char* first = container.GetBlock(0);
    EXPECT_EQ(std::string(first, kBlock), BlockOf(0));
    // The second request gets the buffer already filled, so the count of reads stays at one.
    EXPECT_EQ(container.GetBlock(0), first);
    EXPECT_EQ(Count("Swapping in Block"), 1u);
    EXPECT_EQ(std::string(container.GetBlock(2), kBlock), BlockOf(2));

    // One read-back buffer: reading 1 evicts 0, which is then read again.
    std::memcpy(container.AddBlock(), BlockOf(3).data(), kBlock);
    EXPECT_EQ(std::string(container.GetBlock(1), kBlock), BlockOf(1));
    EXPECT_EQ(container.mBlockPos[0].mpData, nullptr);
    EXPECT_EQ(std::string(container.GetBlock(0), kBlock), BlockOf(0));
    // The three reads are block 0, block 1 and block 0 again; block 2 was still in fixed memory
    // and needed none.
    EXPECT_EQ(Count("Swapping in Block"), 3u);
}

TEST_F(MSwapFileTest, ContainerDropsBlocksAtOrBelowTheDiscardMark)
{
    SmallSwapFile swap;
    swap.SetBaseName(Base());
    MSwapContainer container(swap, kBlock, 1, 1);
    // The mark of a block is compared when its memory is needed again, so each mark is set before
    // the next AddBlock call. With one fixed block, every further AddBlock pushes out the one
    // before.
    container.mDiscardMark = 5;
    container.AddBlock();
    container.mpCurrentBlock->mMark = 5;
    container.AddBlock(); // block 0 dropped
    container.mpCurrentBlock->mMark = 6;
    container.AddBlock(); // block 1 swapped out as swap block 0
    EXPECT_EQ(container.mBlockPos[0].mSwapNo, MSwapFileBase::kNoBlock);
    // Swap numbers are given out only to blocks that are written, so after a dropped block they
    // lag behind the block numbers: block 1 is swap block 0.
    EXPECT_EQ(container.mBlockPos[1].mSwapNo, 0u);
    EXPECT_EQ(container.mNextSwapNo, 1u);
}

TEST_F(MSwapFileTest, SmallerContainerBlockSizeIsReportedAndTheLargerKept)
{
    SmallSwapFile swap;
    swap.SetBaseName(Base());
    // The container with the larger block size comes first and sets 1024 on the shared file; the
    // later 512 is reported and does not replace it.
    MSwapContainer large(swap, kBlock, 1, 1);
    MSwapContainer small(swap, 512, 1, 1);
    EXPECT_TRUE(mRecords.Has("Invalid Block File sizes : 512 - 1024"));
    EXPECT_EQ(swap.GetBlockSize(), kBlock);
    // The small container's blocks still swap out whole swap-file blocks.
    std::memset(small.AddBlock(), 'q', 512);
    // With a single fixed block this call forces the first one out to the file.
    small.AddBlock();
    swap.Flush();
    EXPECT_EQ(ReadBytes(Base() + ".001").size(), kBlock);
}

// Writes records of 1 to 300 bytes until count records are written; returns them.
std::vector<std::string> WriteRecords(MBlockData<MSwapContainer, kBlock>& writer, int count,
                                      std::vector<std::pair<uint64_t, uint64_t>>& places)
{
    std::vector<std::string> records;
    for (int i = 0; i < count; ++i)
    {
        // Lengths run through 1 + (i * 37) % 300, so record 0 has 1 byte and record 9 has 1 + 33 =
        // 34. Forty records hold 6100 bytes, enough to reach beyond five blocks.
        const std::string record =
            BlockOf(static_cast<uint64_t>(i), 1 + (static_cast<uint64_t>(i) * 37) % 300);
        // The record is handed over in two parts that must be stored as one. For record 0 the
        // split is 0, which also covers an empty first part.
        const size_t split = record.size() / 3;
        uint64_t offset = 0;
        const uint64_t block =
            writer.WriteRawData2(record.data(), split, record.data() + split, record.size() - split, offset);
        EXPECT_NE(block, MSwapFileBase::kNoBlock);
        records.push_back(record);
        places.emplace_back(block, offset);
    }
    return records;
}

// A record is a 32-bit length, lowest byte first, followed by its bytes. Reading through unsigned
// char keeps bytes above 127 positive, and the cast keeps the top byte from being shifted into the
// sign bit of an int.
std::string RecordAt(const char* block, uint64_t offset)
{
    const auto* p = reinterpret_cast<const unsigned char*>(block + offset);
    const uint32_t length = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
    return std::string(block + offset + 4, length);
}

TEST_F(MSwapFileTest, RecordsAreJournaledAndTheJournalEqualsSwappedBlocks)
{
    SmallSwapFile journal;
    journal.SetBaseName(Base());
    // Sixteen fixed blocks are more than the records need, so every block stays in memory and can
    // be compared with the journal.
    MSwapContainer container(journal, kBlock, 16, 1);
    MBlockData<MSwapContainer, kBlock> writer(container);
    std::vector<std::pair<uint64_t, uint64_t>> places;
    const auto records = WriteRecords(writer, 40, places);
    ASSERT_GE(writer.mBlockNo, 4u);

    for (size_t i = 0; i < records.size(); ++i)
    {
        EXPECT_EQ(places[i].second % 4, 0u);
        EXPECT_EQ(RecordAt(container.GetBlock(places[i].first), places[i].second), records[i]) << i;
        // A record that did not fit started the next block after a 32-bit 0.
        if (i > 0 && places[i].first != places[i - 1].first)
        {
            EXPECT_EQ(places[i].second, 0u);
            const char* previous = container.GetBlock(places[i - 1].first);
            // A record takes its length plus 4 bytes, rounded up to a multiple of 4: 1 byte of
            // text takes 8 and 5 bytes take 12.
            const uint64_t end = places[i - 1].second + ((records[i - 1].size() + 7) & ~uint64_t(3));
            EXPECT_EQ(std::memcmp(previous + end, "\0\0\0\0", 4), 0);
            // The 4 added here are the closing 0, for which room must remain; the next record
            // opened a new block only because both together went past 1024.
            EXPECT_GT(end + ((records[i].size() + 7) & ~uint64_t(3)) + 4, kBlock);
        }
    }

    // The same complete blocks written by AddBlock give the same bytes.
    SmallSwapFile blocks;
    blocks.SetBaseName(PathOf("blocks"));
    blocks.SetBlockSize(kBlock);
    // Stops before the current block, which is still being filled and is not complete on the
    // journal side either.
    for (uint64_t n = 0; n < writer.mBlockNo; ++n)
        ASSERT_TRUE(blocks.AddBlock(0, n, container.GetBlock(n)));
    journal.Flush();
    blocks.Flush();
    for (const char* number : {".001", ".002"})
    {
        const std::string expected = ReadBytes(PathOf("blocks") + number);
        const std::string actual = ReadBytes(Base() + number);
        // The journal also holds the start of the unfinished block, so it may be longer, and only
        // the common length is compared.
        ASSERT_GE(actual.size(), expected.size());
        EXPECT_EQ(actual.substr(0, expected.size()), expected) << number;
    }
}

TEST_F(MSwapFileTest, ContainerOverAJournalDropsFullBlocksAndReadsThemFromTheJournal)
{
    SmallSwapFile journal;
    journal.SetBaseName(Base());
    MSwapContainer container(journal, kBlock, 2, 1);
    MBlockData<MSwapContainer, kBlock> writer(container);
    std::vector<std::pair<uint64_t, uint64_t>> places;
    const auto records = WriteRecords(writer, 40, places);
    ASSERT_GE(writer.mBlockNo, 4u);
    // The journal already has the bytes of each full block, so its memory is reused without a
    // second write, and its swap number equals its block number.
    EXPECT_EQ(Count("Swapping out"), 0u);
    EXPECT_EQ(container.mBlockPos[1].mSwapNo, 1u);

    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(RecordAt(container.GetBlock(places[i].first), places[i].second), records[i]) << i;
    // Reading moved the journal's position: the next record still goes to its end.
    std::vector<std::pair<uint64_t, uint64_t>> more;
    WriteRecords(writer, 5, more);
    journal.Flush();
    const std::string file = ReadBytes(Base() + ".00" + std::to_string(writer.mBlockNo / 3 + 1));
    // The last file ends right after the last record instead of being filled up to a whole block:
    // full blocks before it, plus the current offset.
    EXPECT_EQ(file.size(), (writer.mBlockNo % 3) * kBlock + writer.mOffset);
}

TEST_F(MSwapFileTest, TooLongRecordsAndMixedUseAreRefused)
{
    SmallSwapFile journal;
    journal.SetBaseName(Base());
    MSwapContainer container(journal, kBlock, 2, 1);
    MBlockData<MSwapContainer, kBlock> writer(container);
    // 1017 bytes plus the 4-byte length round up to 1024, which leaves no room for the closing 0.
    // One byte less gives 1020 + 4, exactly a block.
    const std::string record(kBlock - 7, 'x');
    uint64_t offset = 0;
    EXPECT_EQ(writer.WriteRawData2(record.data(), record.size(), nullptr, 0, offset),
              MSwapFileBase::kNoBlock);
    EXPECT_TRUE(mRecords.Has("Record of 1017 bytes does not fit a block of 1024 bytes"));
    // The length is checked before anything is opened, so a refused record leaves no file behind.
    EXPECT_EQ(journal.GetFileCount(), 0u);
    // The longest record fills a block with its closing 0.
    EXPECT_EQ(writer.WriteRawData2(record.data(), kBlock - 8, nullptr, 0, offset), 0u);
    EXPECT_EQ(writer.WriteRawData2("a", 1, nullptr, 0, offset), 1u);
    EXPECT_EQ(offset, 0u);

    // The first kind of write decides how a swap file is used, and the other kind is then refused:
    // here after journaling, below after a swapped block.
    EXPECT_FALSE(journal.AddBlock(0, 0, record.data()));
    EXPECT_TRUE(mRecords.Has("Swap file " + Base() + " is a journal: no block can be swapped out to it"));

    SmallSwapFile blocks;
    blocks.SetBaseName(PathOf("blocks"));
    blocks.SetBlockSize(kBlock);
    ASSERT_TRUE(blocks.AddBlock(0, 0, BlockOf(0).data()));
    EXPECT_FALSE(blocks.WriteRawData(0, "x", 1));
    EXPECT_TRUE(mRecords.Has("Swap file " + PathOf("blocks") +
                             " holds swapped blocks: no journal can be written to it"));
}

TEST_F(MSwapFileTest, SetupFromFilesCountsTheBlocksOnDisk)
{
    WriteBytes(Base() + ".001", std::string(3 * kBlock, 'a'));
    WriteBytes(Base() + ".002", std::string(10, 'b'));
    SmallSwapFile swap;
    swap.SetBaseName(Base());
    swap.SetBlockSize(kBlock);
    uint64_t count = 0;
    swap.SetupFromFiles(count);
    // The 10 bytes in .002 count as a block of their own, so three full blocks and a partial one
    // give 4.
    EXPECT_EQ(count, swap.GetBlocksPerFile() + 1);
    EXPECT_EQ(swap.GetFileCount(), 2u);
    EXPECT_TRUE(mRecords.Has("Swap file opened [" + Base() + ".002]"));
    // Taken-over files are appended to.
    ASSERT_TRUE(swap.WriteRawData(3, "cc", 2));
    swap.Flush();
    EXPECT_EQ(ReadBytes(Base() + ".002"), std::string(10, 'b') + "cc");

    SmallSwapFile none;
    none.SetBaseName(PathOf("none"));
    none.SetBlockSize(kBlock);
    // The count still holds 4 from above, so this also shows that it is set to 0 when no file
    // exists.
    none.SetupFromFiles(count);
    EXPECT_EQ(count, 0u);
}

using MSwapFileDeathTest = MSwapFileTest;

TEST_F(MSwapFileDeathTest, UnavailableBlocksAndFailedWritesEndTheProcess)
{
    // In this style the child process starts the test program anew instead of continuing from a
    // fork, which avoids trouble with threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string base = Base();
    EXPECT_EXIT(
        {
            SmallSwapFile swap;
            swap.SetBaseName(base);
            MSwapContainer container(swap, kBlock, 1, 1);
            container.mDiscardMark = 1;
            container.AddBlock();
            container.AddBlock(); // block 0 dropped, never written
            container.GetBlock(0);
        },
        ::testing::ExitedWithCode(1), "");
    // A file that cannot be opened ends the process, whereas a failed write to an open one, tested
    // further down, makes AddBlock return false.
    EXPECT_EXIT(
        {
            SmallSwapFile swap;
            swap.SetBaseName(base + "/missing/dir");
            swap.SetBlockSize(kBlock);
            swap.AddBlock(0, 0, BlockOf(0).data());
        },
        ::testing::ExitedWithCode(1), "");

    // A file size limit makes the second block's write fail; blocks larger than the stdio
    // buffer are written through at once.
    constexpr uint64_t kLarge = 8192;
    using LargeSwapFile = MSwapFile<3 * kLarge>;
    using LargeWriter = MBlockData<MSwapContainer, kLarge>;
    // Without ignoring SIGXFSZ the signal would kill the process before the write could report an
    // error. The limit of 12288 bytes lets the first block of 8192 through and stops the second,
    // which would end at 16384. It is called only inside the child processes, so later tests keep
    // their limits.
    auto limitFileSize = []
    {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{kLarge + kLarge / 2, kLarge + kLarge / 2};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    // Exit code 3 stands for the expected pair of results, first write good and second refused; 4
    // stands for anything else.
    EXPECT_EXIT(
        {
            limitFileSize();
            LargeSwapFile swap;
            swap.SetBaseName(base + "a");
            swap.SetBlockSize(kLarge);
            const bool first = swap.AddBlock(0, 0, BlockOf(0, kLarge).data());
            swap.Flush();
            const bool second = swap.AddBlock(0, 1, BlockOf(1, kLarge).data());
            swap.Flush();
            std::exit(first && !second ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EXIT(
        {
            limitFileSize();
            LargeSwapFile swap;
            swap.SetBaseName(base + "b");
            swap.SetBlockSize(kLarge);
            const bool first = swap.WriteRawData(0, BlockOf(0, kLarge).data(), kLarge);
            swap.Flush();
            const bool second = swap.WriteRawData(1, BlockOf(1, kLarge).data(), kLarge);
            swap.Flush();
            std::exit(first && !second ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EXIT(
        {
            limitFileSize();
            LargeSwapFile swap;
            swap.SetBaseName(base + "d");
            MSwapContainer container(swap, kLarge, 4, 1);
            LargeWriter writer(container);
            const std::string record(100, 'r');
            uint64_t offset = 0;
            for (int i = 0; i < 1000; ++i)
            {
                // Each record takes 104 bytes, so the first 100 stay below the limit and a failure
                // among them would be wrong. A thousand records go far beyond it, and code 5 shows
                // that no failure was reported.
                if (writer.WriteRawData2(record.data(), record.size(), nullptr, 0, offset) ==
                    MSwapFileBase::kNoBlock)
                    std::exit(i > 100 ? 3 : 4);
            }
            std::exit(5);
        },
        ::testing::ExitedWithCode(3), "");
    // The third AddBlock has to swap out the second block. The container has no way to go on
    // without that memory, so it ends the process with 1 and exit(0) is not reached.
    EXPECT_EXIT(
        {
            limitFileSize();
            LargeSwapFile swap;
            swap.SetBaseName(base + "c");
            MSwapContainer container(swap, kLarge, 1, 1);
            container.AddBlock();
            container.AddBlock();
            container.AddBlock(); // the second swap-out cannot be written
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "");
}
} // namespace
