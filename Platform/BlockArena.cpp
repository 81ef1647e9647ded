#include "BlockArena.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace
{
constexpr std::size_t kHugePage = std::size_t(2) << 20;
} // namespace

BlockArena::BlockArena(std::size_t firstBlock, std::size_t maxBlock)
    : mNextBlock(firstBlock), mFirstBlock(firstBlock), mMaxBlock(std::max(firstBlock, maxBlock))
{
}

BlockArena::~BlockArena()
{
    Release();
}

void BlockArena::Release()
{
    for (const Block& block : mBlocks)
        ::munmap(block.mAddress, block.mSize);
    mBlocks.clear();
    mNext = nullptr;
    mLeft = 0;
    mNextBlock = mFirstBlock;
    mReserved = 0;
}

void* BlockArena::do_allocate(std::size_t bytes, std::size_t alignment)
{
    std::size_t padding = (alignment - reinterpret_cast<std::uintptr_t>(mNext) % alignment) % alignment;
    if (mNext == nullptr || padding + bytes > mLeft)
    {
        std::size_t size = mNextBlock;
        while (size < bytes + alignment)
            size *= 2;
        // Mapped with room to start on a huge-page boundary, and asked to be backed by huge
        // pages: one fault per 2 MB instead of one per 4 KB (without them, ordinary pages).
        const std::size_t mapped = size + kHugePage;
        void* address = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (address == MAP_FAILED)
            throw std::bad_alloc();
        mBlocks.push_back({address, mapped});
        mReserved += size;
        const auto start = (reinterpret_cast<std::uintptr_t>(address) + kHugePage - 1) & ~(kHugePage - 1);
        mNext = reinterpret_cast<char*>(start);
        ::madvise(mNext, size, MADV_HUGEPAGE);
        mLeft = size;
        mNextBlock = std::min(mNextBlock * 2, mMaxBlock);
        padding = 0; // a fresh block starts on a page boundary
    }
    char* result = mNext + padding;
    mNext = result + bytes;
    mLeft -= padding + bytes;
    return result;
}
