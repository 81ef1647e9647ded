/*
 * Threads a first-in, first-out queue through a table of slots: each chained slot holds the
 * indices of its neighbours, so a slot leaves from anywhere without a search. set appends behind
 * mLast, getNext and getNextIndex take from mFirst, and Unlink does the removal for these two,
 * reset and resize. A slot is chained when it is mFirst or has a predecessor, so a freed slot must
 * get its null links back.
 */
#include "MIndexList.h"

#include "MError.h"
#include "MSourcePath.h"

MIndexList::MIndexList(uint64_t size) : mSlots(size), mFirst(kNullIndex), mLast(kNullIndex), mCount(0) {}

void MIndexList::resize(uint64_t size)
{
    // Must run before the cut, or remaining slots, mFirst and mLast could refer to indices that no
    // longer exist.
    for (uint64_t i = size; i < mSlots.size(); ++i)
    {
        if (IsChained(i))
            Unlink(i);
    }
    mSlots.resize(size);
}

void MIndexList::clear()
{
    for (IndexData& slot : mSlots)
        slot = IndexData();
    mFirst = kNullIndex;
    mLast = kNullIndex;
    mCount = 0;
}

bool MIndexList::Refused(uint64_t index) const
{
    if (index < kNullIndex)
        return false;
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Index %llu is beyond the last possible slot %llu",
           static_cast<unsigned long long>(index), static_cast<unsigned long long>(kNullIndex - 1));
    return true;
}

void MIndexList::set(void* data, uint64_t index)
{
    if (Refused(index))
        return;
    if (index >= mSlots.size())
        mSlots.resize(index + 1);
    // Taken after the growth, which may move the slots and would leave an earlier reference
    // dangling.
    IndexData& slot = mSlots[index];
    slot.mpData = data;
    // A slot already in the queue gets the new pointer but keeps its place and is not counted
    // twice.
    if (IsChained(index))
        return;
    slot.mPrevious = mLast;
    if (mLast != kNullIndex)
        mSlots[mLast].mNext = index;
    mLast = index;
    if (mFirst == kNullIndex)
        mFirst = index;
    ++mCount;
}

void MIndexList::Unlink(uint64_t index)
{
    IndexData& slot = mSlots[index];
    // The first slot has no predecessor, so it is told from a free slot before mPrevious is
    // tested. With the chain 3, 7, 5, unlinking 7 sets slot 3's next to 5 and slot 5's previous to
    // 3.
    if (index == mFirst)
        mFirst = slot.mNext;
    else if (slot.mPrevious == kNullIndex)
        return;
    else
        mSlots[slot.mPrevious].mNext = slot.mNext;
    --mCount;
    if (index == mLast)
        mLast = slot.mPrevious;
    else if (slot.mNext != kNullIndex)
        mSlots[slot.mNext].mPrevious = slot.mPrevious;
    slot = IndexData();
}

bool MIndexList::reset(uint64_t index)
{
    if (Refused(index))
        return false;
    // IsChained reads the slot, so it must exist even when there is nothing to free.
    if (index >= mSlots.size())
        mSlots.resize(index + 1);
    if (!IsChained(index))
        return false;
    Unlink(index);
    return true;
}

void* MIndexList::getNext()
{
    if (mFirst == kNullIndex)
        return nullptr;
    // Read before Unlink, which wipes the slot.
    void* data = mSlots[mFirst].mpData;
    Unlink(mFirst);
    return data;
}

uint64_t MIndexList::getNextIndex()
{
    const uint64_t index = mFirst;
    if (index != kNullIndex)
        Unlink(index);
    return index;
}

void MIndexList::dump(std::ostream& out) const
{
    out << "NbSet = " << mCount << '\n';
    out << "First = " << mFirst << '\n';
    out << "Last  = " << mLast << '\n';
    for (uint64_t i = 0; i < mSlots.size(); ++i)
    {
        const IndexData& slot = mSlots[i];
        out << '[' << i << "] = " << slot.mpData << ',' << slot.mPrevious << ',' << slot.mNext << '\n';
    }
    out.flush();
}
