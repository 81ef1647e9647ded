#pragma once
// What the grid benchmarks share: an allocation counter (bytes held through operator new, with
// a size header per block; one benchmark program per source, so each has its own) and the row
// of six fields they store, sort, filter and paint.

#include "BaseKey.h"
#include "MFloat.h"
#include "MIntX.h"
#include "MRecord.h"
#include "MZString.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<int64_t> gLiveBytes{0};
} // namespace

void* operator new(std::size_t size)
{
    void* block = std::malloc(size + 16);
    if (block == nullptr)
        throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    gLiveBytes += static_cast<int64_t>(size);
    return static_cast<char*>(block) + 16;
}
void operator delete(void* p) noexcept
{
    if (p == nullptr)
        return;
    void* block = static_cast<char*>(p) - 16;
    gLiveBytes -= static_cast<int64_t>(*static_cast<std::size_t*>(block));
    std::free(block);
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void operator delete[](void* p) noexcept
{
    operator delete(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    operator delete(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    operator delete(p);
}

namespace
{
using Long = MIntX<int32_t, 2147483647, -2147483647 - 1, 0>;
using Decimal = MFloat<4, 0>;
using Text16 = MZString<16, MValAccept>;

struct GridBenchRow
{
#define GRID_BENCH_ROW_FIELDS(X)                                                                             \
    X((::BaseKey), BaseKey)                                                                                  \
    X((Long), Group)                                                                                         \
    X((Text16), Name)                                                                                        \
    X((Decimal), Price)                                                                                      \
    X((Long), Quantity)                                                                                      \
    X((Text16), Client)
    M_RECORD_FIELDS(GRID_BENCH_ROW_FIELDS)
    M_RECORD_WALKS(GridBenchRow, GRID_BENCH_ROW_FIELDS)
#undef GRID_BENCH_ROW_FIELDS
    static const char* GetTag(uint64_t)
    {
        return nullptr;
    }
};
} // namespace
