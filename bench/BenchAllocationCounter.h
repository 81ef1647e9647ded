#pragma once
// Bytes held through operator new, with a size header per block, for benchmarks that report
// memory. It replaces the program's operator new: one benchmark program per source, so each
// has its own, and a program that includes it counts every allocation.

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
