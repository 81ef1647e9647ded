/*
 * Stores messages in large data blocks, with one fixed-size entry per message in separate index
 * blocks, so that a message is found from its number alone. A push takes its place from Room,
 * copies the bytes, advances mDataUsed and ends in AddIndex, which makes the message readable by
 * raising mCount. Reading goes the other way, from the index entry to the data block. The send
 * position runs over the same numbers, and clear returns everything to the state Build sets up.
 * The ring queue at the end adds its own overflow message to its base class.
 */
#include "MasterSlaveQueues.h"

#include "MDescFormat.h"
#include "MError.h"
#include "MSourcePath.h"
#include "MTrace.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

MasterSlaveVector::MasterSlaveVector(const std::string& baseName) : MasterSlaveVector(baseName, Sizes()) {}

MasterSlaveVector::MasterSlaveVector(const std::string& baseName, const Sizes& sizes)
    : mSizes(sizes), mIndexName(baseName + ".msd.index"), mDataName(baseName + ".msd.data")
{
    // An entry takes 12 bytes, so the default 17 bits give 131072 entries and 1572864 bytes. Build
    // computes the same size for the container; the two must stay equal.
    const uint64_t indexBlockSize = (uint64_t(1) << mSizes.mIndexBits) * sizeof(IndexInfo);
    mIndexFile.SetBaseName(mIndexName);
    mIndexFile.SetBlockSize(indexBlockSize);
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Swap File : %s, Block Files : %u x %u", mIndexName.c_str(),
           static_cast<unsigned>(mIndexFile.GetBlocksPerFile()), static_cast<unsigned>(indexBlockSize));
    mDataFile.SetBaseName(mDataName);
    mDataFile.SetBlockSize(mSizes.mDataBlockSize);
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Swap File : %s, Block Files : %u x %u", mDataName.c_str(),
           static_cast<unsigned>(mDataFile.GetBlocksPerFile()), static_cast<unsigned>(mSizes.mDataBlockSize));
    // Comes last because Build adds the first blocks at once, and the files need their names and
    // block sizes by then.
    Build();
}

MasterSlaveVector::~MasterSlaveVector()
{
    // The containers were built over the files, so they go before the files are cleared.
    mIndex.reset();
    mData.reset();
    mIndexFile.Clear();
    mDataFile.Clear();
}

void MasterSlaveVector::Build()
{
    const uint64_t indexBlockSize = (uint64_t(1) << mSizes.mIndexBits) * sizeof(IndexInfo);
    mIndex =
        std::make_unique<MSwapContainer>(mIndexFile, indexBlockSize, mSizes.mIndexFixed, mSizes.mIndexSwap);
    mData = std::make_unique<MSwapContainer>(mDataFile, mSizes.mDataBlockSize, mSizes.mDataFixed,
                                             mSizes.mDataSwap);
    // A first block of each kind exists from the start, so a push can write without testing for
    // null. The data block added here is number 0, which mDataBlockNo counts on from.
    mIndexBlock = mIndex->AddBlock();
    mIndexUsed = 0;
    mDataBlock = mData->AddBlock();
    mDataUsed = 0;
    mDataBlockNo = 0;
    mCount = 0;
}

uint64_t MasterSlaveVector::Room(uint64_t length)
{
    // A message is not split over two blocks: if it does not fit, the rest of the block stays
    // unused. With blocks of 100 bytes and 96 used, 8 more bytes go to offset 0 of the next block.
    // The caller checks beforehand that the length fits an empty block, and advances mDataUsed
    // itself.
    if (mDataUsed + length > mSizes.mDataBlockSize)
    {
        mDataBlock = mData->AddBlock();
        ++mDataBlockNo;
        mDataUsed = 0;
    }
    return mDataUsed;
}

void MasterSlaveVector::AddIndex(uint64_t offset, uint64_t length)
{
    // Blocks are filled completely before the next is added; IndexBlockOf and IndexEntryOf rely on
    // it. With 17 bits, message 131072 becomes entry 0 of block 1.
    if (mIndexUsed == (uint64_t(1) << mSizes.mIndexBits))
    {
        mIndexBlock = mIndex->AddBlock();
        mIndexUsed = 0;
    }
    const IndexInfo info{static_cast<uint32_t>(offset), static_cast<uint32_t>(mDataBlockNo),
                         static_cast<uint32_t>(length)};
    std::memcpy(mIndexBlock + mIndexUsed * sizeof(IndexInfo), &info, sizeof info);
    ++mIndexUsed;
    // Raised before the marks are set, so a mark counts messages up to and including this one: 1
    // after the first.
    ++mCount;
    // Both blocks remember the last message written into them.
    mIndex->mpCurrentBlock->mMark = mCount;
    mData->mpCurrentBlock->mMark = mCount;
}

void MasterSlaveVector::push_back2(const void* first, size_t firstLength, const void* second,
                                   size_t secondLength)
{
    const uint64_t length = uint64_t(firstLength) + secondLength;
    // Tested before Room, since a new block would not help. The message is logged and dropped, and
    // the count stays as it was.
    if (length > mSizes.mDataBlockSize)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL,
               "Message of %llu bytes does not fit a block of %llu bytes",
               static_cast<unsigned long long>(length),
               static_cast<unsigned long long>(mSizes.mDataBlockSize));
        return;
    }
    if (mTracePushes)
        TracePushBack2ForNonRegression(first, firstLength, second, secondLength);
    const uint64_t offset = Room(length);
    // The length tests keep a null pointer, such as push_back passes for the second piece, away
    // from memcpy.
    if (firstLength)
        std::memcpy(mDataBlock + offset, first, firstLength);
    if (secondLength)
        std::memcpy(mDataBlock + offset + firstLength, second, secondLength);
    // The next message starts on a multiple of 4 while the index keeps the true length: 5 bytes
    // advance by 8 and are read back as 5.
    mDataUsed += (length + 3) & ~uint64_t(3);
    AddIndex(offset, length);
}

void MasterSlaveVector::WriteRawData2(const void* first, size_t firstLength, const void* second,
                                      size_t secondLength)
{
    const uint64_t length = uint64_t(firstLength) + secondLength;
    // Four bytes of length, the message, and padding up to a multiple of 4: a message of 5 bytes
    // takes 12.
    const uint64_t room = (length + 4 + 3) & ~uint64_t(3);
    if (room > mSizes.mDataBlockSize || length > UINT32_MAX)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL,
               "Message of %llu bytes does not fit a block of %llu bytes",
               static_cast<unsigned long long>(length),
               static_cast<unsigned long long>(mSizes.mDataBlockSize));
        return;
    }
    if (mTracePushes)
        TracePushBack2ForNonRegression(first, firstLength, second, secondLength);
    const uint64_t start = Room(room);
    unsigned char* out = reinterpret_cast<unsigned char*>(mDataBlock + start);
    const auto field = static_cast<uint32_t>(length);
    // Written byte by byte, lowest first, so the record is the same on any host: 258 gives 2, 1,
    // 0, 0.
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<unsigned char>(field >> (8 * i));
    if (firstLength)
        std::memcpy(out + 4, first, firstLength);
    if (secondLength)
        std::memcpy(out + 4 + firstLength, second, secondLength);
    std::memset(out + 4 + length, 0, room - 4 - length);
    mDataUsed += room;
    // The entry points behind the length field, so GetMsg returns the bare message, as for
    // push_back2.
    AddIndex(start + 4, length);
}

// First half of a push without a copy: the caller writes into the returned memory, then calls
// Emplace. Neither mDataUsed nor the index moves here, so another push in between would take the
// same place. Null means the length exceeds a block.
void* MasterSlaveVector::Reserve(size_t length)
{
    if (length > mSizes.mDataBlockSize)
        return nullptr;
    mReservedOffset = Room(length);
    return mDataBlock + mReservedOffset;
}

// Second half of Reserve. The bytes are expected to be in the reserved place already; data is read
// for the trace alone. The length may differ from the reserved one as long as it ends within the
// block.
void MasterSlaveVector::Emplace(const void* data, size_t length)
{
    if (mReservedOffset + length > mSizes.mDataBlockSize)
        return;
    if (mTracePushes)
        TracePushBackForNonRegression(data, length);
    mDataUsed = mReservedOffset + ((uint64_t(length) + 3) & ~uint64_t(3));
    AddIndex(mReservedOffset, length);
}

IndexInfo MasterSlaveVector::GetIndexInfo(uint64_t n)
{
    IndexInfo info;
    // With 17 bits, message 131073 is entry 1 of block 1, at byte 12.
    const char* block = mIndex->GetBlock(IndexBlockOf(n));
    std::memcpy(&info, block + IndexEntryOf(n) * sizeof(IndexInfo), sizeof info);
    return info;
}

// Returns a pointer into the data block, not a copy. An index at or past the count gives null and
// length 0.
const char* MasterSlaveVector::GetMsg(size_t& length, size_t index)
{
    if (index >= mCount)
    {
        length = 0;
        return nullptr;
    }
    const IndexInfo info = GetIndexInfo(index);
    length = info.mLength;
    return mData->GetBlock(info.mBlock) + info.mOffset;
}

bool MasterSlaveVector::SetNextPos()
{
    ++mPosition;
    if (mPosition < mCount)
        return true;
    // Holds the position at the count, one past the last message: with 3 messages, a step from 2
    // gives 3 and false.
    mPosition = static_cast<size_t>(mCount);
    return false;
}

bool MasterSlaveVector::SetPrevPos()
{
    if (mPosition == 0)
        return false;
    --mPosition;
    return true;
}

bool MasterSlaveVector::StillMessageToSend()
{
    if (mPosition < mCount)
        return true;
    // Once everything is sent and removal was asked for, the queue empties itself here and
    // numbering restarts at 0. The count test avoids rebuilding an empty queue at each call.
    if (mCount != 0 && mRemoveSent)
        clear();
    return false;
}

void MasterSlaveVector::clear()
{
    mPosition = 0;
    // Dump reads the messages back, so it must run before the containers are released; Build then
    // needs the cleared files.
    Dump();
    mIndex.reset();
    mData.reset();
    mIndexFile.Clear();
    mDataFile.Clear();
    Build();
}

void MasterSlaveVector::Dump()
{
    if (MTrace::mTraceLevel < 1 || !MTrace::mTestNoRegression || !tttt)
        return;
    *tttt << "------" << mCount << '\n';
    for (uint64_t i = 0; i < mCount; ++i)
    {
        size_t length = 0;
        const char* data = GetMsg(length, static_cast<size_t>(i));
        tttt->write(data, static_cast<std::streamsize>(length));
        *tttt << '\n';
    }
    tttt->flush();
}

void MasterSlaveVector::SetLastConfirmed(unsigned long long sequence)
{
    mIndex->mDiscardMark = sequence;
    mData->mDiscardMark = sequence;
}

void MasterSlaveVector::GetDescFormat(MDescFormat& out, const std::string& path)
{
    char text[256];
    std::snprintf(text, sizeof text, "Master ID[%2X] NextToSend/Max %d/%d %s ptr[%p]",
                  static_cast<unsigned>(mId), static_cast<int>(mPosition), static_cast<int>(mCount),
                  GetDescription().c_str(), static_cast<const void*>(this));
    out.Add(path + ".MComVector", text);
}

MasterSlaveRndRobinVector::MasterSlaveRndRobinVector(size_t bufferKB, size_t messageCount)
    : MComVectorMessageRndRobbin(bufferKB, messageCount, 16)
{
    GetVector().mInfo.mReportOverflow = true;
}

void MasterSlaveRndRobinVector::ReportOverflow(size_t sequence)
{
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL,
           "Can't get msg in MasterSlave VectorRndRobbin (Req: %d First: %d)", static_cast<int>(sequence),
           static_cast<int>(GetFirstAvailableMsgSeqNo()));
}
