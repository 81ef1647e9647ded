#pragma once
// Message store of bounded memory: once a configured number of messages has been queued it
// reuses its data blocks in a ring and its index slices in order, overwriting the oldest
// messages; every message keeps its sequence number since the store was last emptied.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// One data block of the round-robin store, with the number of messages written into it.
struct MsgContainer2
{
    explicit MsgContainer2(size_t size) : mSize(size), mData(new char[size]) {}
    char* Begin() const { return mData.get(); }

    size_t mSize;
    std::unique_ptr<char[]> mData;
    size_t mWrite = 0;
    size_t mCount = 0;
};

// Index entry: message pointer, 16-bit length and the block-change count when it was written.
struct MsgInfoRobin
{
    const char* mData = nullptr;
    uint16_t mLength = 0;
    uint64_t mGeneration = 0;
};

// Data part: the blocks and the ring.
class MMsgVectorRndRobinMsg
{
public:
    static constexpr size_t kRingNotFixed = 4294967295u;

    explicit MMsgVectorRndRobinMsg(size_t blockKB);

    char* InternalReserve(size_t length);
    // Back to one empty block (keepFirst) or to no block at all; counters to 0.
    void Reset(bool keepFirst);

    std::vector<MsgContainer2> mBlocks;
    size_t mBlockKB;
    bool mRecycling = false;
    size_t mRingSize = kRingNotFixed;
    size_t mDropped = 0;
    size_t mReuses = 0;
    size_t mCurrent = 0;
    size_t mBlockChanges = 0;
};

// Index part: slices of 2^n entries, the oldest reused once the maximum number is reached.
class MSliceVectorRnd
{
public:
    MSliceVectorRnd(size_t sliceBits, size_t maxMessages);

    void push_back(const MsgInfoRobin& entry);
    MsgInfoRobin& operator[](size_t sequence);
    void Clear();

    std::vector<std::unique_ptr<MsgInfoRobin[]>> mSlices;
    size_t mCount = 0;
    size_t mSliceBits;
    size_t mMask;
    size_t mSliceSize;
    size_t mBase = 0;
    size_t mMaxSlices;
    size_t mMaxMessages;
    bool mReportOverflow = true;
};

class MMsgVectorRndRobin
{
public:
    MMsgVectorRndRobin(size_t blockKB, size_t maxMessages, size_t sliceBits);

    char* InternalReserve(size_t length) { return mMsg.InternalReserve(length); }
    // Records a message of length bytes written at the current block's write position.
    void Commit(size_t length);
    bool CheckLength(size_t length) const;
    bool CanCommit(size_t length) const;

    size_t Count() const { return mInfo.mCount; }
    const MsgInfoRobin& operator[](size_t sequence) { return mInfo[sequence]; }
    // The first sequence number that may still be read.
    size_t FirstAvailable() const { return mMsg.mDropped > mInfo.mBase ? mMsg.mDropped : mInfo.mBase; }
    // Whether the message of that sequence number was overwritten.
    bool IsLost(size_t sequence);
    void RemoveLast() {}
    void Purge();
    void Clear();

    MMsgVectorRndRobinMsg mMsg;
    MSliceVectorRnd mInfo;
};
