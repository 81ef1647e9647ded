#pragma once
// Mapping from the values of one enumeration table (X) to those of another (Y): a table of Y
// values indexed by the stored value of an X (the index of an MEnum, the code byte of an
// MEnumAlpha), with a default for every X the table does not name.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <vector>

template <class X, class Y> class MXToY
{
public:
    // One X value (as stored) and the Y value (as stored) it maps to.
    struct Pair
    {
        std::int32_t x;
        std::int32_t y;
    };

    // Pairs in order: the table grows to reach each X, entries added hold the default, and a later
    // pair for the same X replaces the earlier one. A negative X names no entry and is passed over.
    MXToY(const Y& defaultValue, std::initializer_list<Pair> pairs) : mDefault(defaultValue)
    {
        const std::int32_t fill = Stored(defaultValue);
        for (const Pair& pair : pairs)
        {
            if (pair.x < 0)
                continue;
            const std::size_t slot = static_cast<std::size_t>(pair.x);
            if (slot >= mTable.size())
                mTable.resize(slot + 1, fill);
            mTable[slot] = pair.y;
        }
    }

    // The Y of an X; the default for an X beyond the table.
    Y Get(const X& x) const
    {
        const std::size_t slot = Slot(x.Get());
        if (slot >= mTable.size())
            return mDefault;
        Y y;
        y.Set(static_cast<decltype(y.Get())>(mTable[slot]));
        return y;
    }
    std::size_t Size() const { return mTable.size(); }
    const Y& Default() const { return mDefault; }

private:
    // A code character counts as its unsigned byte value, an index as itself.
    template <class V> static std::size_t Slot(V value)
    {
        if constexpr (std::is_same_v<V, char>)
            return static_cast<unsigned char>(value);
        else
            return static_cast<std::size_t>(value);
    }
    static std::int32_t Stored(const Y& y) { return static_cast<std::int32_t>(Slot(y.Get())); }

    Y mDefault;
    std::vector<std::int32_t> mTable;
};
