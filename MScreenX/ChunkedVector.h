#pragma once
// A growable array of small values in fixed blocks: it never copies its content to grow and
// never holds more than one block beyond its size, so a data source over many rows costs
// each row only the bytes it stores. Insertion and erasure in the middle shift the tail.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

template <class T, unsigned BlockBits = 12> class ChunkedVector
{
public:
    static constexpr std::size_t kBlockSize = std::size_t(1) << BlockBits;

    std::size_t size() const { return mSize; }
    bool empty() const { return mSize == 0; }

    T& operator[](std::size_t i) { return mBlocks[i >> BlockBits][i & (kBlockSize - 1)]; }
    const T& operator[](std::size_t i) const { return mBlocks[i >> BlockBits][i & (kBlockSize - 1)]; }
    T& back() { return (*this)[mSize - 1]; }

    void push_back(const T& value)
    {
        const std::size_t offset = mSize & (kBlockSize - 1);
        if (offset == 0) [[unlikely]]
            Grow();
        mBlocks[mSize >> BlockBits][offset] = value;
        ++mSize;
    }
    void pop_back()
    {
        --mSize;
        if ((mSize & (kBlockSize - 1)) == 0)
            mBlocks.pop_back();
    }
    // Inserts before position at, shifting the tail up by one.
    void insert(std::size_t at, const T& value)
    {
        push_back(value);
        for (std::size_t i = mSize - 1; i > at; --i)
            (*this)[i] = (*this)[i - 1];
        (*this)[at] = value;
    }
    // Erases the value at position at, shifting the tail down by one.
    void erase(std::size_t at)
    {
        for (std::size_t i = at; i + 1 < mSize; ++i)
            (*this)[i] = (*this)[i + 1];
        pop_back();
    }
    void clear()
    {
        mBlocks.clear();
        mBlocks.shrink_to_fit();
        mSize = 0;
    }

private:
    // Kept out of line so that appending stays small enough to inline.
    [[gnu::noinline]] void Grow()
    {
        if ((mSize >> BlockBits) == mBlocks.size())
            mBlocks.push_back(std::make_unique_for_overwrite<T[]>(kBlockSize));
    }

    std::vector<std::unique_ptr<T[]>> mBlocks;
    std::size_t mSize = 0;
};
