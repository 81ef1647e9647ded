/*
 * Stores fixed-size blocks in a set of numbered files and keeps a limited number of them in
 * memory. MSwapContainer hands out buffers in rotation; before one is reused, its block is
 * appended to the swap file or, for a journal, is taken to be there already, and GetBlock later
 * reads it back into a second ring. The first successful check in TakeUse fixes whether the set
 * holds swapped blocks or a journal, and this lasts until Clear. The base name and the block size
 * must be set before the first write.
 */
#include "MSwapFile.h"

#include "MSourcePath.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

MSwapFileBase::MSwapFileBase(uint64_t maxFileSize)
    : mpCurrentFile(nullptr), mBlocksInCurrentFile(0), mBlockSize(0), mBlocksPerFile(0), mSeekNeeded(false),
      mMaxFileSize(maxFileSize), mUse(EnumUse::None)
{
}

MSwapFileBase::~MSwapFileBase()
{
    // In a destructor the call reaches this class's Clear, even when a derived class overrides it.
    Clear();
}

// A file holds whole blocks only: 2147479552 bytes with blocks of 4096 give 524287 blocks per
// file. A block larger than the file limit gives 0, which TakeUse refuses.
void MSwapFileBase::SetBlockSize(uint64_t blockSize)
{
    mBlockSize = blockSize;
    mBlocksPerFile = blockSize == 0 ? 0 : mMaxFileSize / blockSize;
}

// The base name and block size are kept, so the set can be filled again from file 1, for either
// use.
void MSwapFileBase::Clear(uint64_t)
{
    for (auto& file : mFiles)
        file->Erase();
    mFiles.clear();
    mpCurrentFile = nullptr;
    mBlocksInCurrentFile = 0;
    mSeekNeeded = false;
    mUse = EnumUse::None;
}

std::string MSwapFileBase::GetFilePath(uint64_t fileNo) const
{
    char number[24];
    // Three digits are a minimum: file 7 ends in ".007" and file 1000 in ".1000".
    std::snprintf(number, sizeof number, ".%03" PRIu64, fileNo);
    return mBaseName + number;
}

// The list holds pointers to the files, so mpCurrentFile stays valid when the list grows.
MFile* MSwapFileBase::Add()
{
    // A path too long for a file name is refused by MFile (no name), never cut.
    mFiles.push_back(std::make_unique<MFile>(GetFilePath(mFiles.size() + 1).c_str(), false));
    return mFiles.back().get();
}

void MSwapFileBase::OpenFile(MFile& file, size_t modeIndex)
{
    if (file.IsOpen())
        return;
    if (file.Open(EnumFileOpenMode::FromIndex(modeIndex), true))
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Swap file opened [%s]", file.GetName());
        return;
    }
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "Can't open swap file %s", file.GetName());
    std::exit(1);
}

void MSwapFileBase::Flush()
{
    if (mpCurrentFile != nullptr)
        FlushChecked(*mpCurrentFile);
}

bool MSwapFileBase::FlushChecked(MFile& file)
{
    file.Flush();
    // Buffered journal bytes that could not be written show up here.
    if (file.mpFile == nullptr || !std::ferror(file.mpFile))
        return true;
    // The stdio error flag stays set until cleared, and would make every later flush of this file
    // look failed.
    std::clearerr(file.mpFile);
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "Can't write to file %s", file.GetName());
    return false;
}

// Passing this check also guarantees a non-zero mBlocksPerFile, by which WriteRawData divides.
bool MSwapFileBase::TakeUse(EnumUse use)
{
    if (mBlocksPerFile == 0)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Swap file %s has no block size", mBaseName.c_str());
        return false;
    }
    if (mUse != EnumUse::None && mUse != use)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               use == EnumUse::Journal ? "Swap file %s holds swapped blocks: no journal can be written to it"
                                       : "Swap file %s is a journal: no block can be swapped out to it",
               mBaseName.c_str());
        return false;
    }
    mUse = use;
    return true;
}

void MSwapFileBase::StartNextFile(size_t modeIndex)
{
    // Must come before mpCurrentFile changes, because Flush acts on the current file.
    Flush();
    MFile* file = Add();
    OpenFile(*file, modeIndex);
    mpCurrentFile = file;
    mSeekNeeded = false;
}

bool MSwapFileBase::AddBlock(uint64_t, uint64_t blockNo, const char* data)
{
    if (!TakeUse(EnumUse::Blocks))
        return false;
    if (mpCurrentFile == nullptr || mBlocksInCurrentFile == 0 || mBlocksInCurrentFile >= mBlocksPerFile)
    {
        // A current file with no block is one whose first block could not be stored. It is used
        // again, since moving on would leave a gap in the numbering by which ReadBlock finds
        // blocks.
        if (mpCurrentFile == nullptr || mBlocksInCurrentFile != 0)
            StartNextFile(kOpenWriteUpdate);
        mBlocksInCurrentFile = 0;
    }
    // A read or a failed write has moved the position; the end of the last good block is the count
    // of stored blocks times the block size.
    if (mSeekNeeded)
    {
        if (!mpCurrentFile->Seek(static_cast<int64_t>(mBlocksInCurrentFile * mBlockSize)))
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "Can't write to file %s",
                   mpCurrentFile->GetName());
            return false;
        }
        mSeekNeeded = false;
    }
    if (blockNo % 1000 == 0)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Swapping out Block %d to %s", static_cast<int>(blockNo),
               mpCurrentFile->GetName());
    // Each block is flushed whole, so that a block reported written is on disk.
    if (!mpCurrentFile->WriteRaw(data, mBlockSize) || !FlushChecked(*mpCurrentFile))
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "Can't write to file %s", mpCurrentFile->GetName());
        // The next block goes to this block's place again.
        mSeekNeeded = true;
        return false;
    }
    ++mBlocksInCurrentFile;
    return true;
}

bool MSwapFileBase::ReadBlock(uint64_t blockNo, char* data, bool withRecord)
{
    // With 3 blocks of 100 bytes per file, block 7 has index 2, the third file, and offset 100.
    // Without a block size the index is out of range, so the function returns before the modulo
    // below.
    const uint64_t fileIndex = mBlocksPerFile == 0 ? UINT64_MAX : blockNo / mBlocksPerFile;
    if (fileIndex >= mFiles.size())
    {
        const std::string path = GetFilePath(fileIndex == UINT64_MAX ? 1 : fileIndex + 1);
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "Can't read from file %s", path.c_str());
        return false;
    }
    MFile& file = *mFiles[fileIndex];
    if (withRecord)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Swapping in Block %d from %s",
               static_cast<int>(blockNo), file.GetName());
    // Only the last file is still being written, so reads from earlier files do not disturb the
    // write position.
    if (&file == mFiles.back().get())
        mSeekNeeded = true;
    const int64_t offset = static_cast<int64_t>((blockNo % mBlocksPerFile) * mBlockSize);
    // A short read counts as a failure, so a block cut off by the end of its file is not returned.
    if (!file.Seek(offset) || file.ReadRaw(data, mBlockSize) != static_cast<int64_t>(mBlockSize))
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "Can't read from file %s", file.GetName());
        return false;
    }
    return true;
}

bool MSwapFileBase::GetBlock(uint64_t, uint64_t blockNo, char* data)
{
    return ReadBlock(blockNo, data, true);
}

bool MSwapFileBase::GetBlock(uint64_t blockNo, char* data)
{
    return ReadBlock(blockNo, data, false);
}

// blockNo only selects the file; the bytes go to its end. Callers must therefore write blocks in
// ascending order and fill each to the block size before the next, or the offsets computed by
// ReadBlock no longer match.
bool MSwapFileBase::WriteRawData(uint64_t blockNo, const char* data, uint64_t length)
{
    if (!TakeUse(EnumUse::Journal))
        return false;
    const uint64_t fileIndex = blockNo / mBlocksPerFile;
    while (mFiles.size() <= fileIndex)
        StartNextFile(kOpenAppendUpdate);
    if (mSeekNeeded)
    {
        // stdio wants a positioning call between a read and a write; appends go to the end anyway.
        mpCurrentFile->Seek(0, SEEK_END);
        mSeekNeeded = false;
    }
    if (!mpCurrentFile->WriteRaw(data, length))
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "Can't write to file %s", mpCurrentFile->GetName());
        return false;
    }
    return true;
}

void MSwapFileBase::SetupFromFiles(uint64_t& count)
{
    count = 0;
    // Stops at the first missing number: with files 1, 2 and 4 on disk, only 1 and 2 are taken
    // over.
    while (MFile::Exist(GetFilePath(mFiles.size() + 1).c_str()))
        OpenFile(*Add(), kOpenAppendUpdate);
    if (mFiles.empty())
        return;
    mpCurrentFile = mFiles.back().get();
    mSeekNeeded = false;
    // The files are appended to from here on.
    mUse = EnumUse::Journal;
    if (mBlockSize == 0)
        return;
    const uint64_t lastSize = static_cast<uint64_t>(mpCurrentFile->GetFileSize());
    // All files but the last count as full, and a partial last block counts as one: 2 files of 3
    // blocks of 100 bytes, the last file holding 250 bytes, give 3 + 3 = 6.
    count = (mFiles.size() - 1) * mBlocksPerFile + (lastSize + mBlockSize - 1) / mBlockSize;
}

MSwapContainer::MSwapContainer(MSwapFileBase& swapFile, uint64_t blockSize, uint64_t nbFixedBlocks,
                               uint64_t nbSwapBlocks)
    : mSwapFile(swapFile), mpCurrentBlock(nullptr), mAccessId(0), mNextFixed(0), mNextSwap(0),
      mSwapBlocksUsed(0), mNextSwapNo(0), mDiscardMark(0),
      mNbFixedBlocks(nbFixedBlocks == 0 ? 1 : nbFixedBlocks), mNbSwapBlocks(nbSwapBlocks),
      mBlockSize(blockSize)
{
    if (swapFile.GetBlockSize() != 0 && swapFile.GetBlockSize() != blockSize)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Invalid Block File sizes : %u - %u",
               static_cast<unsigned>(blockSize), static_cast<unsigned>(swapFile.GetBlockSize()));
    // The file's block size is only ever raised here; when it is already larger, the buffers below
    // take that larger size.
    if (swapFile.GetBlockSize() < blockSize)
        swapFile.SetBlockSize(blockSize);
    mAccessId = swapFile.GetAccessId();
    // The swap file moves whole blocks of its own size, which may be the larger one.
    const uint64_t allocation = swapFile.GetBlockSize();
    mFixedBlocks.resize(mNbFixedBlocks);
    for (Block& block : mFixedBlocks)
        block.mpData = new char[allocation]();
    mSwapBlocks.resize(mNbSwapBlocks);
    for (Block& block : mSwapBlocks)
        block.mpData = new char[allocation]();
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO,
           "Swap Container : Block Size %u, Nb Fixed Block %u, Nb Swap Block %u",
           static_cast<unsigned>(blockSize), static_cast<unsigned>(nbFixedBlocks),
           static_cast<unsigned>(nbSwapBlocks));
}

MSwapContainer::~MSwapContainer()
{
    for (Block& block : mFixedBlocks)
        delete[] block.mpData;
    for (Block& block : mSwapBlocks)
        delete[] block.mpData;
}

// With 3 fixed blocks, the fourth call reuses the buffer of block 0, so a returned pointer lasts
// only until the ring comes round. A reused buffer still holds its old bytes.
char* MSwapContainer::AddBlock()
{
    Block& block = mFixedBlocks[mNextFixed];
    mNextFixed = mNextFixed + 1 == mNbFixedBlocks ? 0 : mNextFixed + 1;
    mpCurrentBlock = &block;
    if (mBlockPos.size() >= mNbFixedBlocks)
    {
        // This reference points into mBlockPos, so it must not be used after the push_back below,
        // which may move the elements.
        BlockPos& old = mBlockPos[block.mLogicalNo];
        if (mSwapFile.IsJournal())
        {
            // The journal already holds the block at its logical number.
            old.mSwapNo = block.mLogicalNo;
        }
        else if (mDiscardMark == 0 || block.mMark > mDiscardMark)
        {
            if (!mSwapFile.AddBlock(mAccessId, mNextSwapNo, block.mpData))
                std::exit(1); // a block that cannot be kept would be lost
            // Swap numbers count stored blocks, not logical ones: if block 0 is dropped, block 1
            // gets number 0. They match the places in the files only while this container is the
            // sole writer.
            old.mSwapNo = mNextSwapNo++;
        }
        // From now on GetBlock has to read this block back; a dropped block still has kNoBlock and
        // cannot be had again.
        old.mpData = nullptr;
    }
    mBlockPos.push_back({MSwapFileBase::kNoBlock, block.mpData});
    block.mLogicalNo = mBlockPos.size() - 1;
    block.mMark = 0;
    return block.mpData;
}

char* MSwapContainer::GetBlock(uint64_t n)
{
    if (n < mBlockPos.size() && mBlockPos[n].mpData != nullptr)
        return mBlockPos[n].mpData;
    // Covers a block never added, one dropped by the discard mark, and a container without
    // read-back buffers.
    if (n >= mBlockPos.size() || mBlockPos[n].mSwapNo == MSwapFileBase::kNoBlock || mNbSwapBlocks == 0)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Block No %u is not available, gateways needs to quit.",
               static_cast<unsigned>(n));
        std::exit(1);
    }
    // Read-back buffers are reused oldest first, so a pointer returned from here holds its block
    // only for the next mNbSwapBlocks - 1 read-backs.
    Block& buffer = mSwapBlocks[mNextSwap];
    mNextSwap = mNextSwap + 1 == mNbSwapBlocks ? 0 : mNextSwap + 1;
    // Once every buffer has been used, the block that held this one must lose its pointer before
    // the read, or it would show the bytes of block n.
    if (mSwapBlocksUsed < mNbSwapBlocks)
        ++mSwapBlocksUsed;
    else
        mBlockPos[buffer.mLogicalNo].mpData = nullptr;
    if (!mSwapFile.GetBlock(mAccessId, mBlockPos[n].mSwapNo, buffer.mpData))
        std::exit(1);
    buffer.mLogicalNo = n;
    buffer.mMark = 0;
    mBlockPos[n].mpData = buffer.mpData;
    return buffer.mpData;
}
