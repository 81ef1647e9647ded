/*
 * Keeps a message queue within bounded memory by overwriting its oldest data blocks and index
 * slices. InternalReserve finds room in the current block or moves to another, and Commit indexes
 * the bytes written there and switches recycling on once enough messages are queued. Data and
 * index are recycled separately, so a message can lose either one first; IsLost and FirstAvailable
 * therefore check both. Each InternalReserve must be followed by its Commit before the next one.
 */
#include "MMsgVectorRndRobin.h"

#include "MComVectorMessageBase.h"
#include "MError.h"

#include <cstdlib>

namespace
{
// Source text and line that the store's fatal record carries.
const char* const kRndRobinSource = "Code/CommonLib/MComLib/MMsgVectorRndRobbin";
} // namespace

MMsgVectorRndRobinMsg::MMsgVectorRndRobinMsg(size_t blockKB) : mBlockKB(blockKB)
{
    mBlocks.emplace_back(mBlockKB * 1024);
}

char* MMsgVectorRndRobinMsg::InternalReserve(size_t length)
{
    if (mBlocks.empty())
    {
        mBlocks.emplace_back(mBlockKB * 1024);
        mCurrent = 0;
    }
    MsgContainer2* block = &mBlocks[mCurrent];
    if (block->mWrite + length <= block->mSize)
        return block->Begin() + block->mWrite;
    // Recycling needs two blocks, so that moving on does not overwrite the block just filled; with
    // a single block a second one is added first.
    if (mRecycling && mBlocks.size() >= 2)
    {
        // The ring is fixed at the first reuse. With 3 blocks the current one becomes 2, next
        // becomes 3 and wraps to 0, the oldest block.
        if (mRingSize == kRingNotFixed)
        {
            mRingSize = mBlocks.size();
            mCurrent = mBlocks.size() - 1;
        }
        size_t next = mCurrent + 1;
        if (next >= mRingSize)
            next = 0;
        mCurrent = next;
        block = &mBlocks[mCurrent];
        // Blocks are reused in the order they were filled, so this total is also the sequence
        // number of the first message whose data survives.
        mDropped += block->mCount;
        block->mWrite = 0;
        block->mCount = 0;
        ++mReuses;
    }
    else
    {
        mBlocks.emplace_back(mBlockKB * 1024);
        mCurrent = mBlocks.size() - 1;
        block = &mBlocks[mCurrent];
    }
    // Counts added and reused blocks alike, which gives each filling of a block its own generation
    // for IsLost.
    ++mBlockChanges;
    if (block->mWrite + length <= block->mSize)
        return block->Begin() + block->mWrite;
    MError(kRndRobinSource, 107, ERROR_LEVEL_CRITICAL, "Can't add message in Message Vector");
    std::exit(1);
}

void MMsgVectorRndRobinMsg::Reset(bool keepFirst)
{
    if (keepFirst && !mBlocks.empty())
    {
        mBlocks.erase(mBlocks.begin() + 1, mBlocks.end());
        mBlocks.front().mWrite = 0;
        mBlocks.front().mCount = 0;
    }
    else
        mBlocks.clear();
    mRecycling = false;
    mRingSize = kRingNotFixed;
    mDropped = 0;
    mReuses = 0;
    mCurrent = 0;
    mBlockChanges = 0;
}

// The two extra slices cover the division's remainder and the slice being filled. For 1000
// messages and 8 slice bits, 1000 / 256 + 2 allows 5 slices.
MSliceVectorRnd::MSliceVectorRnd(size_t sliceBits, size_t maxMessages)
    : mSliceBits(sliceBits), mMask((size_t{1} << sliceBits) - 1), mSliceSize((size_t{1} << sliceBits) * 24),
      mMaxSlices(maxMessages / (size_t{1} << sliceBits) + 2), mMaxMessages(maxMessages)
{
}

void MSliceVectorRnd::push_back(const MsgInfoRobin& entry)
{
    const size_t perSlice = mMask + 1;
    MsgInfoRobin* slot;
    // A count that is not a multiple of the slice size means the newest slice still has room.
    if ((mCount & mMask) != 0)
        slot = &(*this)[mCount];
    else
    {
        if (mSlices.size() >= mMaxSlices)
        {
            // The oldest slice moves to the end and is reused.
            std::unique_ptr<MsgInfoRobin[]> oldest = std::move(mSlices.front());
            mSlices.erase(mSlices.begin());
            mSlices.push_back(std::move(oldest));
            // The base moves up by one slice, so sequence numbers keep their meaning although the
            // slices shifted down.
            mBase += perSlice;
        }
        else
            mSlices.emplace_back(new MsgInfoRobin[perSlice]);
        slot = &mSlices.back()[0];
    }
    *slot = entry;
    ++mCount;
}

MsgInfoRobin& MSliceVectorRnd::operator[](size_t sequence)
{
    // The sequence must not be below mBase, or the unsigned difference wraps. With 4 entries per
    // slice and a base of 4, sequence 9 gives offset 5: slice 1, entry 1.
    const size_t offset = sequence - mBase;
    return mSlices[offset >> mSliceBits][offset & mMask];
}

void MSliceVectorRnd::Clear()
{
    mSlices.clear();
    mCount = 0;
    mBase = 0;
}

MMsgVectorRndRobin::MMsgVectorRndRobin(size_t blockKB, size_t maxMessages, size_t sliceBits)
    : mMsg(blockKB), mInfo(sliceBits, maxMessages)
{
}

bool MMsgVectorRndRobin::CheckLength(size_t length) const
{
    if (length > mMsg.mBlockKB * 1024)
        return true; // InternalReserve ends the process with its own record
    return MComVectorMessageBase::CheckLength16(length);
}

bool MMsgVectorRndRobin::CanCommit(size_t length) const
{
    return mMsg.mCurrent < mMsg.mBlocks.size() &&
           mMsg.mBlocks[mMsg.mCurrent].mWrite + length <= mMsg.mBlocks[mMsg.mCurrent].mSize;
}

void MMsgVectorRndRobin::Commit(size_t length)
{
    MsgContainer2& block = mMsg.mBlocks[mMsg.mCurrent];
    MsgInfoRobin entry;
    entry.mData = block.Begin() + block.mWrite;
    entry.mLength = static_cast<uint16_t>(length);
    entry.mGeneration = mMsg.mBlockChanges;
    // Takes effect at the next block change; the current block is filled up first. The flag stays
    // set until the store is purged or cleared.
    if (mInfo.mCount >= mInfo.mMaxMessages)
        mMsg.mRecycling = true;
    mInfo.push_back(entry);
    block.mWrite += length;
    ++block.mCount;
}

bool MMsgVectorRndRobin::IsLost(size_t sequence)
{
    // Checked first, because the index cannot be asked for a sequence below its base.
    if (sequence < mInfo.mBase)
        return true;
    const MsgInfoRobin& entry = mInfo[sequence];
    // Three blocks carry generations 0, 1 and 2. The first reuse overwrites generation 0 and
    // raises mReuses to 1, so exactly the entries below 1 are lost.
    return entry.mGeneration < mMsg.mReuses || entry.mData == nullptr;
}

void MMsgVectorRndRobin::Purge()
{
    mMsg.Reset(true);
    mInfo.Clear();
}

void MMsgVectorRndRobin::Clear()
{
    mMsg.Reset(false);
    mInfo.Clear();
}
