#pragma once

#include <cstddef>
#include <memory_resource>
#include <vector>

// Memory for many objects that are freed all at once: handed out in order from large blocks
// taken from the system on huge-page boundaries and backed by huge pages where the system
// offers them, so that filling them costs one page fault per 2 MB rather than per 4 KB.
// Freeing one object does nothing; Release returns every block.
class BlockArena : public std::pmr::memory_resource
{
public:
    // Blocks start at firstBlock bytes and double up to maxBlock.
    explicit BlockArena(std::size_t firstBlock = std::size_t(2) << 20, std::size_t maxBlock = std::size_t(8)
                                                                                              << 20);
    ~BlockArena() override;
    BlockArena(const BlockArena&) = delete;
    BlockArena& operator=(const BlockArena&) = delete;

    // Returns every block to the system; everything handed out is gone.
    void Release();
    // Bytes of the blocks taken so far.
    std::size_t Reserved() const { return mReserved; }

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override
    {
        return this == &other;
    }

    struct Block
    {
        void* mAddress;
        std::size_t mSize;
    };
    std::vector<Block> mBlocks;
    char* mNext = nullptr;
    std::size_t mLeft = 0;
    std::size_t mNextBlock;
    std::size_t mFirstBlock;
    std::size_t mMaxBlock;
    std::size_t mReserved = 0;
};
