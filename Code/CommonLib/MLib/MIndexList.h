#pragma once

#include <cstdint>
#include <iostream>
#include <vector>

// A table of slots addressed by index whose occupied slots are chained into a first-in,
// first-out queue: set appends a slot, getNext takes the oldest. Constant time but for the dump.
// The list does not own the entries its slots point to.
class MIndexList
{
public:
    // Held in 64-bit fields; valid slot indices are below it.
    static constexpr uint64_t kNullIndex = 0xFFFFFFFFu;

    struct IndexData
    {
        void* mpData = nullptr;
        uint64_t mPrevious = kNullIndex;
        uint64_t mNext = kNullIndex;
    };

    explicit MIndexList(uint64_t size = 0);
    virtual ~MIndexList() = default;

    // New slots are free; slots cut off are taken out of the chain first.
    void resize(uint64_t size);
    void clear();
    // Stores the pointer, growing the table when needed; a free slot joins the end of the chain.
    // An index of kNullIndex or more is refused with an error record.
    void set(void* data, uint64_t index);
    // Takes the slot out of the chain and frees it; true when it was chained.
    bool reset(uint64_t index);
    // The oldest chained entry, taken out; none when the chain is empty.
    void* getNext();
    uint64_t getNextIndex();
    void dump(std::ostream& out = std::cout) const;

    uint64_t size() const { return mSlots.size(); }
    uint64_t count() const { return mCount; }
    const IndexData& slot(uint64_t index) const { return mSlots[index]; }

private:
    bool IsChained(uint64_t index) const { return index == mFirst || mSlots[index].mPrevious != kNullIndex; }
    bool Refused(uint64_t index) const;
    void Unlink(uint64_t index);

    std::vector<IndexData> mSlots;
    uint64_t mFirst;
    uint64_t mLast;
    uint64_t mCount; // "NbSet"
};
