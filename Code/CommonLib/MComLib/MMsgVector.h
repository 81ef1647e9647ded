#pragma once
// Chunked in-memory message store: messages back to back in large blocks, with an index of
// (pointer, 16-bit length) per message in queue order, itself in blocks of a fixed count of
// entries, so that neither the messages nor the index are ever moved while the queue grows.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// One data block of a message store.
struct MsgContainer
{
    explicit MsgContainer(size_t size) : mSize(size), mData(new char[size]) {}
    char* Begin() const { return mData.get(); }
    char* End() const { return mData.get() + mSize; }

    size_t mSize;
    std::unique_ptr<char[]> mData;
    size_t mWrite = 0; // offset of the write position
};

struct MsgInfo
{
    const char* mData;
    uint16_t mLength;
};

class MMsgVector
{
public:
    // Blocks of firstBlockKB then growthBlockKB KB; index blocks of indexBlockEntries entries.
    MMsgVector(size_t firstBlockKB, size_t growthBlockKB, size_t indexBlockEntries);

    // Pointer to length free bytes at the end of the last block (a new block when it is full).
    // Ends the process when the message is longer than a growth block.
    char* InternalReserve(size_t length);
    // Records a message of length bytes written at the last block's write position.
    void Commit(size_t length);
    // False (nothing stored) when the length is refused.
    bool CheckLength(size_t length) const;
    // Whether length bytes written in place after Reserve can be recorded.
    bool CanCommit(size_t length) const
    {
        return !mBlocks.empty() && mBlocks.back().mWrite + length <= mBlocks.back().mSize;
    }
    size_t FirstAvailable() const { return 0; }

    size_t Count() const { return mCount; }
    const MsgInfo& operator[](size_t index) const { return mIndex[index / mIndexBlock][index % mIndexBlock]; }
    // Drops the newest message.
    void RemoveLast();
    // Frees every block but the first and empties the index.
    void Purge();
    // Frees every block and empties the index.
    void Clear();

    const std::vector<MsgContainer>& Blocks() const { return mBlocks; }

private:
    std::vector<MsgContainer> mBlocks;
    size_t mFirstBlockKB;
    size_t mGrowthBlockKB;
    size_t mIndexBlock;
    std::vector<std::unique_ptr<MsgInfo[]>> mIndex;
    size_t mCount = 0;
};
