#pragma once

#include <cstddef>
#include <iterator>
#include <unordered_set>
#include <vector>

// The rows of one kind waiting for the data windows: references to rows that live on (in the
// store, or kept by the feed until it has run), each row once, in the order they first changed.
template <class T> class PendingRows
{
public:
    // Iterates the rows themselves.
    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        explicit const_iterator(typename std::vector<const T*>::const_iterator at) : mAt(at) {}
        reference operator*() const { return **mAt; }
        pointer operator->() const { return *mAt; }
        const_iterator& operator++()
        {
            ++mAt;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++mAt;
            return before;
        }
        difference_type operator-(const const_iterator& other) const { return mAt - other.mAt; }
        bool operator==(const const_iterator& other) const = default;

    private:
        typename std::vector<const T*>::const_iterator mAt;
    };

    // Queues the row unless it is queued already; false when it was.
    bool Add(const T& row)
    {
        if (!mQueued.insert(&row).second)
            return false;
        mRows.push_back(&row);
        return true;
    }
    void clear()
    {
        mRows.clear();
        mQueued.clear();
    }
    bool empty() const { return mRows.empty(); }
    std::size_t size() const { return mRows.size(); }
    const T& operator[](std::size_t i) const { return *mRows[i]; }
    const_iterator begin() const { return const_iterator(mRows.begin()); }
    const_iterator end() const { return const_iterator(mRows.end()); }

private:
    std::vector<const T*> mRows;
    std::unordered_set<const T*> mQueued;
};
