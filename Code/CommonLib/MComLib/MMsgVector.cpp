#include "MMsgVector.h"

#include "MComVectorMessageBase.h"
#include "MError.h"

#include <cstdlib>

namespace
{
// Source text and line that the store's fatal record carries.
const char* const kHeaderSource = "Code/CommonLib/MComLib/MMsgVector";
} // namespace

MMsgVector::MMsgVector(size_t firstBlockKB, size_t growthBlockKB, size_t indexCapacity)
    : mFirstBlockKB(firstBlockKB), mGrowthBlockKB(growthBlockKB)
{
    mIndex.reserve(indexCapacity);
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
    mBlocks.emplace_back(mGrowthBlockKB * 1024);
    if (length <= mBlocks.back().mSize)
        return mBlocks.back().Begin();
    MError(kHeaderSource, 78, ERROR_LEVEL_CRITICAL, "Can't add message in Message Vector");
    std::exit(1);
}

void MMsgVector::Commit(size_t length)
{
    MsgContainer& last = mBlocks.back();
    mIndex.push_back(MsgInfo{last.Begin() + last.mWrite, static_cast<uint16_t>(length)});
    last.mWrite += length;
}

void MMsgVector::RemoveLast()
{
    if (mIndex.empty())
        return;
    const size_t length = mIndex.back().mLength;
    if (!mBlocks.empty())
    {
        if (mBlocks.back().mWrite >= length)
            mBlocks.back().mWrite -= length;
        else
        {
            mBlocks.pop_back();
            if (!mBlocks.empty() && mBlocks.back().mWrite >= length)
                mBlocks.back().mWrite -= length;
        }
    }
    mIndex.pop_back();
}

void MMsgVector::Purge()
{
    if (mBlocks.size() > 1)
        mBlocks.erase(mBlocks.begin() + 1, mBlocks.end());
    if (!mBlocks.empty())
        mBlocks.front().mWrite = 0;
    mIndex.clear();
}

void MMsgVector::Clear()
{
    mBlocks.clear();
    mIndex.clear();
}
