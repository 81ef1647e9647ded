#pragma once

#include "MError.h"
#include "MFile.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// A set of numbered files (base.001, base.002 ...) holding fixed-size blocks: block k lies in
// file k / b + 1 at offset (k mod b) x s, b being the blocks that fit one file. A set is either
// swapped out block by block (AddBlock) or written as a journal of raw pieces (WriteRawData),
// never both. Files are created with mode 0600 and removed by Clear and the destructor.
class MSwapFileBase
{
public:
    static constexpr uint64_t kNoBlock = UINT64_MAX;
    static constexpr size_t kOpenWriteUpdate = 10;  // "w+b"
    static constexpr size_t kOpenAppendUpdate = 11; // "a+b"

    enum class EnumUse
    {
        None,
        Blocks,
        Journal
    };

    explicit MSwapFileBase(uint64_t maxFileSize);
    MSwapFileBase(const MSwapFileBase&) = delete;
    MSwapFileBase& operator=(const MSwapFileBase&) = delete;
    virtual ~MSwapFileBase();

    virtual uint64_t GetAccessId() { return 0; }
    // Closes and removes every file of the set.
    virtual void Clear(uint64_t unused = 0);
    // Appends raw bytes of block blockNo to the journal; false (with a record) on a failed write.
    virtual bool WriteRawData(uint64_t blockNo, const char* data, uint64_t length);
    virtual void Flush();
    // Writes one block after the last one; blockNo only numbers the progress record.
    virtual bool AddBlock(uint64_t accessId, uint64_t blockNo, const char* data);
    // Reads block blockNo of the set into data.
    virtual bool GetBlock(uint64_t accessId, uint64_t blockNo, char* data);
    // The same read without the information record.
    virtual bool GetBlock(uint64_t blockNo, char* data);
    // Takes over the files of the set already on disk, as a journal; count: the blocks they hold.
    virtual void SetupFromFiles(uint64_t& count);

    // The next file of the set, appended to the list unopened.
    MFile* Add();
    // The path of file number fileNo (1-based): base, '.', at least three digits.
    std::string GetFilePath(uint64_t fileNo) const;
    // Opens a file with the mode of an index of the twelve open modes; a failure ends the process.
    static void OpenFile(MFile& file, size_t modeIndex);

    void SetBaseName(const std::string& baseName) { mBaseName = baseName; }
    // Sets the block size and the blocks per file.
    void SetBlockSize(uint64_t blockSize);
    uint64_t GetBlockSize() const { return mBlockSize; }
    uint64_t GetBlocksPerFile() const { return mBlocksPerFile; }
    uint64_t GetMaxFileSize() const { return mMaxFileSize; }
    EnumUse GetUse() const { return mUse; }
    bool IsJournal() const { return mUse == EnumUse::Journal; }
    size_t GetFileCount() const { return mFiles.size(); }

    std::vector<std::unique_ptr<MFile>> mFiles;
    std::string mBaseName;
    MFile* mpCurrentFile;
    uint64_t mBlocksInCurrentFile;
    uint64_t mBlockSize;
    uint64_t mBlocksPerFile;
    bool mSeekNeeded; // a read moved the current file's position

private:
    bool TakeUse(EnumUse use);
    static bool FlushChecked(MFile& file);
    void StartNextFile(size_t modeIndex);
    bool ReadBlock(uint64_t blockNo, char* data, bool withRecord);

    uint64_t mMaxFileSize;
    EnumUse mUse;
};

// A swap file whose files hold at most MaxFileSize bytes (2^31 - 4096: every offset fits a
// signed 32-bit position).
template <uint64_t MaxFileSize = 2147479552> class MSwapFile : public MSwapFileBase
{
public:
    MSwapFile() : MSwapFileBase(MaxFileSize) {}
};

// Keeps a fixed number of blocks in memory, reused in rotation; the oldest is swapped out to the
// swap file when a fresh one is needed, and blocks asked for later are read back into a ring of
// read-back buffers.
class MSwapContainer
{
public:
    struct Block
    {
        uint64_t mLogicalNo = 0;
        uint64_t mMark = 0; // raised by the owner; see mDiscardMark
        char* mpData = nullptr;
    };
    struct BlockPos
    {
        uint64_t mSwapNo = MSwapFileBase::kNoBlock; // where it was written, or never written
        char* mpData = nullptr;                     // its bytes while in memory
    };

    MSwapContainer(MSwapFileBase& swapFile, uint64_t blockSize, uint64_t nbFixedBlocks,
                   uint64_t nbSwapBlocks);
    MSwapContainer(const MSwapContainer&) = delete;
    MSwapContainer& operator=(const MSwapContainer&) = delete;
    ~MSwapContainer();

    // The next logical block, ready to be filled. A failed swap-out ends the process.
    char* AddBlock();
    // The data of logical block n, read back when needed; a block that cannot be had ends the process.
    char* GetBlock(uint64_t n);

    uint64_t GetBlockSize() const { return mBlockSize; }
    uint64_t GetBlockCount() const { return mBlockPos.size(); }
    MSwapFileBase& GetSwapFile() { return mSwapFile; }

    std::vector<Block> mFixedBlocks;
    std::vector<Block> mSwapBlocks;
    std::vector<BlockPos> mBlockPos;
    MSwapFileBase& mSwapFile;
    Block* mpCurrentBlock;
    uint64_t mAccessId;
    uint64_t mNextFixed;
    uint64_t mNextSwap;
    uint64_t mSwapBlocksUsed;
    uint64_t mNextSwapNo;
    // A block whose mark is not above a non-zero discard mark is dropped instead of swapped out.
    uint64_t mDiscardMark;
    uint64_t mNbFixedBlocks;
    uint64_t mNbSwapBlocks;

private:
    uint64_t mBlockSize;
};

// Appends length-prefixed records (32-bit little-endian length, data, padded to 4 bytes) to the
// container's current block and writes each through to the swap file as a journal. A block ends
// with a 32-bit 0 when the next record does not fit.
template <class Container, uint64_t BlockSize> class MBlockData
{
public:
    static_assert(BlockSize % 4 == 0 && BlockSize >= 16);
    static constexpr uint64_t kMaxRecord = BlockSize - 8;

    // Starts on a fresh block of the container, offset 0.
    explicit MBlockData(Container& container)
        : mpContainer(&container), mOffset(0), mBlockNo(0), mpData(container.AddBlock())
    {
        mBlockNo = container.GetBlockCount() - 1;
    }

    // Appends one record made of both pieces; returns the logical block holding it and its
    // offset there, or kNoBlock (with a record) for a record too long or a failed write.
    uint64_t WriteRawData2(const char* first, uint64_t firstLength, const char* second, uint64_t secondLength,
                           uint64_t& offset)
    {
        const uint64_t length = firstLength + secondLength;
        if (length > kMaxRecord || length < firstLength)
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                   "Record of %llu bytes does not fit a block of %llu bytes",
                   static_cast<unsigned long long>(length), static_cast<unsigned long long>(BlockSize));
            return MSwapFileBase::kNoBlock;
        }
        const uint64_t room = (length + 7) & ~uint64_t(3);
        MSwapFileBase& swapFile = mpContainer->GetSwapFile();
        if (mOffset + room + 4 > BlockSize)
        {
            std::memset(mpData + mOffset, 0, 4);
            if (!swapFile.WriteRawData(mBlockNo, mpData + mOffset, BlockSize - mOffset))
                return MSwapFileBase::kNoBlock;
            mpData = mpContainer->AddBlock();
            ++mBlockNo;
            mOffset = 0;
        }
        offset = mOffset;
        unsigned char* out = reinterpret_cast<unsigned char*>(mpData + mOffset);
        const uint32_t field = static_cast<uint32_t>(length);
        out[0] = static_cast<unsigned char>(field);
        out[1] = static_cast<unsigned char>(field >> 8);
        out[2] = static_cast<unsigned char>(field >> 16);
        out[3] = static_cast<unsigned char>(field >> 24);
        if (firstLength)
            std::memcpy(out + 4, first, firstLength);
        if (secondLength)
            std::memcpy(out + 4 + firstLength, second, secondLength);
        std::memset(out + 4 + length, 0, room - 4 - length); // padding
        if (!swapFile.WriteRawData(mBlockNo, mpData + mOffset, room))
            return MSwapFileBase::kNoBlock;
        mOffset += room;
        return mBlockNo;
    }

    Container* mpContainer;
    uint64_t mOffset;  // write offset in the current block
    uint64_t mBlockNo; // logical number of the current block
    char* mpData;
};
