#include "BlockArena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory_resource>
#include <string>

// Objects of any size and alignment come out aligned, apart and writable, across blocks and
// beyond the block size; Release gives everything back and the arena serves again.
TEST(BlockArena, HandsOutAlignedMemoryUntilReleased)
{
    BlockArena arena(std::size_t(2) << 20, std::size_t(4) << 20);
    char* previous = nullptr;
    for (std::size_t size :
         {std::size_t(1), std::size_t(24), std::size_t(816), std::size_t(3) << 20, std::size_t(7)})
    {
        for (std::size_t alignment : {std::size_t(1), std::size_t(8), std::size_t(64)})
        {
            char* p = static_cast<char*>(arena.allocate(size, alignment));
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignment, 0u);
            EXPECT_NE(p, previous);
            std::memset(p, 0x5A, size);
            previous = p;
        }
    }
    EXPECT_GE(arena.Reserved(), (std::size_t(3) << 20) * 3);
    arena.Release();
    EXPECT_EQ(arena.Reserved(), 0u);

    std::pmr::map<int, std::string> map(&arena);
    for (int i = 0; i < 10000; ++i)
        map.emplace(i, std::to_string(i));
    EXPECT_EQ(map.at(9999), "9999");
    map.clear();
    arena.Release();
}
