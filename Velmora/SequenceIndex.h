#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Values by client sequence number, flat in a vector sorted by number. The session hands out
// numbers increasing, so a new number nearly always goes at the end, and a number's place is
// nearly always its distance from the first one; anything else (a number drawn before a dialog
// opened and sent after later ones) is found and placed by binary search.
template <class Value> class SequenceIndex
{
public:
    struct Entry
    {
        int32_t mSequence;
        Value mValue;
    };

    // The value of the number; null when it has none.
    const Value* Find(int32_t sequence) const
    {
        const std::size_t place = Place(sequence);
        return Holds(place, sequence) ? &mEntries[place].mValue : nullptr;
    }
    Value* Find(int32_t sequence) { return const_cast<Value*>(std::as_const(*this).Find(sequence)); }

    // The value of the number, inserted as value when the number has none; the flag tells whether
    // it was inserted.
    std::pair<Value*, bool> TryEmplace(int32_t sequence, const Value& value)
    {
        const std::size_t place = Place(sequence);
        if (Holds(place, sequence))
            return {&mEntries[place].mValue, false};
        const auto inserted =
            mEntries.insert(mEntries.begin() + static_cast<std::ptrdiff_t>(place), Entry{sequence, value});
        return {&inserted->mValue, true};
    }

    // Ascending number.
    auto begin() const { return mEntries.begin(); }
    auto end() const { return mEntries.end(); }
    std::size_t size() const { return mEntries.size(); }
    bool empty() const { return mEntries.empty(); }
    void clear() { mEntries.clear(); }

private:
    bool Holds(std::size_t place, int32_t sequence) const
    {
        return place < mEntries.size() && mEntries[place].mSequence == sequence;
    }
    // The first entry whose number is not below sequence.
    std::size_t Place(int32_t sequence) const
    {
        if (mEntries.empty() || sequence > mEntries.back().mSequence)
            return mEntries.size();
        const int64_t distance = int64_t(sequence) - mEntries.front().mSequence;
        if (distance >= 0 && Holds(static_cast<std::size_t>(distance), sequence))
            return static_cast<std::size_t>(distance);
        const auto found =
            std::lower_bound(mEntries.begin(), mEntries.end(), sequence,
                             [](const Entry& entry, int32_t number) { return entry.mSequence < number; });
        return static_cast<std::size_t>(found - mEntries.begin());
    }

    std::vector<Entry> mEntries;
};
