/*
 * Stores messages back to back in heap blocks and finds them through a blocked index. A writer
 * calls InternalReserve, fills the bytes it returns and then calls Commit, which records them at
 * the last block's write position. Nothing is counted until Commit, so a second reserve before it
 * may hand out the same bytes.
 */
#include "MMsgVector.h"

#include "MComVectorMessageBase.h"
#include "MError.h"

#include <cstdlib>

namespace
{
// Source text and line that the store's fatal record carries.
const char* const kHeaderSource = "Code/CommonLib/MComLib/MMsgVector";
} // namespace

MMsgVector::MMsgVector(size_t firstBlockKB, size_t growthBlockKB, size_t indexBlockEntries)
    : mFirstBlockKB(firstBlockKB), mGrowthBlockKB(growthBlockKB),
      mIndexBlock(indexBlockEntries ? indexBlockEntries : 1)
{
}

bool MMsgVector::CheckLength(size_t length) const
{
    if (length > mGrowthBlockKB * 1024)
        return true; // InternalReserve ends the process with its own record
    return MComVectorMessageBase::CheckLength16(length);
}

char* MMsgVector::InternalReserve(size_t length)
{
    if (mBlocks.empty())
        mBlocks.emplace_back(mFirstBlockKB * 1024);
    MsgContainer& last = mBlocks.back();
    if (last.mWrite + length <= last.mSize)
        return last.Begin() + last.mWrite;
    // The unused tail of the previous block is left behind, so a message never spans two blocks.
    // Growing the vector moves the block objects but not their heap data, so pointers in the index
    // stay valid.
    mBlocks.emplace_back(mGrowthBlockKB * 1024);
    if (length <= mBlocks.back().mSize)
        return mBlocks.back().Begin();
    MError(kHeaderSource, 78, ERROR_LEVEL_CRITICAL, "Can't add message in Message Vector");
    std::exit(1);
}

void MMsgVector::Commit(size_t length)
{
    // True only when every index block is full: with 4 entries per block, counts 0 and 4 add a
    // block on the first pass.
    if (mCount == mIndex.size() * mIndexBlock)
        mIndex.push_back(std::make_unique_for_overwrite<MsgInfo[]>(mIndexBlock));
    MsgContainer& last = mBlocks.back();
    mIndex[mCount / mIndexBlock][mCount % mIndexBlock] =
        MsgInfo{last.Begin() + last.mWrite, static_cast<uint16_t>(length)};
    ++mCount;
    last.mWrite += length;
}

void MMsgVector::RemoveLast()
{
    if (mCount == 0)
        return;
    const size_t length = (*this)[mCount - 1].mLength;
    if (!mBlocks.empty())
    {
        // A last block emptied by earlier removals has a write position of 0. If the next message
        // to drop has 40 bytes, that block is freed and the 40 bytes come off the one before.
        if (mBlocks.back().mWrite >= length)
            mBlocks.back().mWrite -= length;
        else
        {
            mBlocks.pop_back();
            if (!mBlocks.empty() && mBlocks.back().mWrite >= length)
                mBlocks.back().mWrite -= length;
        }
    }
    --mCount;
}

void MMsgVector::Purge()
{
    if (mBlocks.size() > 1)
        mBlocks.erase(mBlocks.begin() + 1, mBlocks.end());
    if (!mBlocks.empty())
        mBlocks.front().mWrite = 0;
    // The first index block stays allocated for reuse; its old entries are stale and lie beyond
    // the count.
    if (mIndex.size() > 1)
        mIndex.erase(mIndex.begin() + 1, mIndex.end());
    mCount = 0;
}

void MMsgVector::Clear()
{
    mBlocks.clear();
    mIndex.clear();
    mCount = 0;
}
