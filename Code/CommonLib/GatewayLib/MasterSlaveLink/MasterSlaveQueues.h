#pragma once
// The two replication queues of the master/slave link: MasterSlaveVector keeps every message
// since the process started in memory blocks backed by swap files; MasterSlaveRndRobinVector is
// a bounded ring that forgets the oldest messages.

#include "MComVectorMessageBase.h"
#include "MComVectorMessageRndRobbin.h"
#include "MSwapFile.h"

#include <cstdint>
#include <memory>
#include <string>

// One index entry per message.
struct IndexInfo
{
    uint32_t mOffset;
    uint32_t mBlock;
    uint32_t mLength;
};

class MasterSlaveVector : public MComVectorMessageBase
{
public:
    // Sizes of the block containers; the defaults are the gateway's, tests use small blocks.
    struct Sizes
    {
        uint32_t mIndexBits = 17;
        uint64_t mIndexFixed = 4;
        uint64_t mIndexSwap = 2;
        uint64_t mDataBlockSize = 8388608;
        uint64_t mDataFixed = 8;
        uint64_t mDataSwap = 2;
    };

    explicit MasterSlaveVector(const std::string& baseName);
    MasterSlaveVector(const std::string& baseName, const Sizes& sizes);
    // Closes and removes the swap files.
    ~MasterSlaveVector() override;

    size_t GetNbElement() override { return mCount; }
    void push_back(const std::string& message) override { push_back(message.data(), message.size()); }
    void push_back(const void* data, size_t length) override { push_back2(data, length, nullptr, 0); }
    void* Reserve(size_t length) override;
    void Emplace(const void* data, size_t length) override;
    void push_back2(const void* first, size_t firstLength, const void* second, size_t secondLength) override;
    // Appends both pieces as one length-prefixed record (32-bit little-endian length, the
    // pieces, padding to 4); the message is the record's bytes after its length.
    void WriteRawData2(const void* first, size_t firstLength, const void* second, size_t secondLength);
    void Remove(size_t) override { SetPos(mPosition); }
    void clear() override;
    bool StillMessageToSend() override;
    void RemoveSentMessages() override { mRemoveSent = true; }
    const char* GetMsg(size_t& length, size_t index) override;
    size_t GetPos() const override { return mPosition; }
    void SetPos(size_t position) override { mPosition = position; }
    bool SetNextPos() override;
    bool SetPrevPos() override;
    void SetLastConfirmed(unsigned long long sequence) override;
    void GetDescFormat(MDescFormat& out, const std::string& path) override;

    // Index block and entry of message n.
    uint64_t IndexBlockOf(uint64_t n) const { return n >> mSizes.mIndexBits; }
    uint64_t IndexEntryOf(uint64_t n) const { return n & ((uint64_t(1) << mSizes.mIndexBits) - 1); }
    // The index entry of message n (n below the count).
    IndexInfo GetIndexInfo(uint64_t n);
    const std::string& GetIndexName() const { return mIndexName; }
    const std::string& GetDataName() const { return mDataName; }

private:
    void Build();
    // Makes room for length bytes in the current data block; the offset where they go.
    uint64_t Room(uint64_t length);
    void AddIndex(uint64_t offset, uint64_t length);
    void Dump();

    Sizes mSizes;
    std::string mIndexName;
    std::string mDataName;
    MSwapFile<> mIndexFile;
    MSwapFile<> mDataFile;
    std::unique_ptr<MSwapContainer> mIndex;
    std::unique_ptr<MSwapContainer> mData;
    char* mIndexBlock = nullptr;
    uint64_t mIndexUsed = 0;
    char* mDataBlock = nullptr;
    uint64_t mDataUsed = 0;
    uint64_t mDataBlockNo = 0;
    uint64_t mCount = 0;
    size_t mPosition = 0;
    bool mRemoveSent = false;
    uint64_t mReservedOffset = 0;
};

class MasterSlaveRndRobinVector : public MComVectorMessageRndRobbin
{
public:
    // A ring of bufferKB KB of data and room for messageCount messages.
    MasterSlaveRndRobinVector(size_t bufferKB, size_t messageCount);
    // "Can't get msg in MasterSlave VectorRndRobbin (Req: %d First: %d)", once until a message
    // is sent again.
    void ReportOverflow(size_t sequence) override;
};
