/*
 * Keeps a unique index over the rows of a store. An ordered set holds each key with its row's
 * position, and a vector holds, for each position, the iterator of its entry or the set's end when
 * it has none. Updates are prepared, then committed or rolled back. A search by record builds a
 * key and passes it to the search by key, which reaches the rows through the store and hands them
 * to a callback or a cursor.
 */
#include "MemTblKeyVector.h"

// Shared by all unique key vectors, so each search or insertion, which compares keys, first points
// it at its own object; erasing by iterator compares nothing.
const MemTblKeyVectorBase1* MemTblKeyVectorBase1::MemTblKey::mpCmp = nullptr;

// ---- common key-vector operations ----

bool MemTblKeyVectorBase::reIndex(MemTblDataVectorBase& store)
{
    clear();
    // Goes in position order, because insert takes no position and numbers its entry by the slots
    // already held. An empty slot must count too: with rows at 0 and 2 only, the second would
    // otherwise be keyed as 1. A refused row ends the rebuild, leaving later rows without entries.
    for (uint64_t position = 0; position < store.size(); ++position)
    {
        void* row = store.get(position);
        if (row == nullptr)
            skipSlot();
        else if (!insert(row))
            return false;
    }
    return true;
}

bool MemTblKeyVectorBase::IntegrityCheck(MemTblDataVectorBase& store, const std::string& tableName,
                                         uint64_t keyIndex)
{
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Integrity Table check %s, Key %u", tableName.c_str(),
           static_cast<uint32_t>(keyIndex));
    bool passed = true;
    for (uint64_t position = 0; position < store.size(); ++position)
    {
        void* row = store.get(position);
        // A row passes when a search by its own key leads back to the same pointer; after a
        // failure the scan goes on.
        if (row != nullptr && findPtr(row, store) != row)
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Integrity Error Table %s, Key %u, Index %u",
                   tableName.c_str(), static_cast<uint32_t>(keyIndex), static_cast<uint32_t>(position));
            passed = false;
        }
    }
    return passed;
}

// ---- unique key vector ----

MemTblKeyVectorBase1::MemTblKeyVectorBase1(bool keyMayChange) : mKeyMayChange(keyMayChange)
{
    // Equal begin and end make First return null before a search has set the store.
    mResult.mBegin = mResult.mCurrent = mResult.mEnd = mSet.end();
    mReverseResult.mBegin = mReverseResult.mCurrent = mReverseResult.mEnd = mSet.end();
}

MemTblKeyVectorBase1::~MemTblKeyVectorBase1() = default;

// Clearing the set invalidates the iterators held by the slots, the pending update and both
// cursors, so all are dropped or reset.
void MemTblKeyVectorBase1::clear()
{
    mSet.clear();
    mKeys.clear();
    mPending = false;
    mResult.mBegin = mResult.mCurrent = mResult.mEnd = mSet.end();
    mReverseResult.mBegin = mReverseResult.mCurrent = mReverseResult.mEnd = mSet.end();
}

bool MemTblKeyVectorBase1::insert(void* row)
{
    MemTblKey::mpCmp = this;
    MemTblKey entry;
    makeKey(entry.mKey, row);
    // A duplicate adds no slot, so the next row inserted gets this same position.
    entry.mPosition = mKeys.size();
    auto [it, inserted] = mSet.insert(entry);
    if (!inserted)
    {
        duplicateError(entry.mKey, "Duplicate key on %s (%s) MemId (%u)", "insert", entry.mPosition);
        return false;
    }
    mKeys.push_back(it);
    return true;
}

// Inserts the new key beside the old one, so a duplicate is found while the old entry is intact.
// If position 3 goes from key 10 to 20, the set holds both until commitUpdate drops 10 or
// rollbackUpdate drops 20; if another row has 20, the result is false and 10 stays.
bool MemTblKeyVectorBase1::prepareUpdate(void* newRow, uint64_t position, void* /*oldRow*/)
{
    mPending = false;
    if (position >= mKeys.size())
        mKeys.resize(position + 1, mSet.end());
    const bool hasKey = mKeys[position] != mSet.end();
    if (hasKey && !mKeyMayChange)
        return true;
    MemTblKey::mpCmp = this;
    MemTblKey entry;
    makeKey(entry.mKey, newRow);
    entry.mPosition = position;
    // Neither key being less means they are equal; inserting would collide with this position's
    // own entry.
    if (hasKey && !lessKey(entry.mKey, mKeys[position]->mKey) && !lessKey(mKeys[position]->mKey, entry.mKey))
        return true;
    auto [it, inserted] = mSet.insert(entry);
    if (!inserted)
    {
        duplicateError(entry.mKey, "Duplicate key on %s (%s) MemId (%u)", "update", position);
        return false;
    }
    mPending = true;
    mPendingEntry = it;
    mPendingPosition = position;
    return true;
}

void MemTblKeyVectorBase1::commitUpdate()
{
    if (!mPending)
        return;
    mPending = false;
    Iterator& slot = mKeys[mPendingPosition];
    // A position that had no key has no old entry, and the end iterator must not be erased.
    if (slot != mSet.end())
        mSet.erase(slot);
    slot = mPendingEntry;
}

void MemTblKeyVectorBase1::rollbackUpdate(void*, uint64_t, void*)
{
    if (!mPending)
        return;
    mPending = false;
    mSet.erase(mPendingEntry);
}

bool MemTblKeyVectorBase1::update(void* newRow, uint64_t position, void* oldRow)
{
    if (!prepareUpdate(newRow, position, oldRow))
        return false;
    commitUpdate();
    return true;
}

bool MemTblKeyVectorBase1::mayRemove(uint64_t position) const
{
    return position < mKeys.size() && mKeys[position] != mSet.end();
}

// The slot stays, marked empty, so later positions do not shift; pop_back drops the slot itself.
bool MemTblKeyVectorBase1::remove(uint64_t position)
{
    if (!mayRemove(position))
        return false;
    mSet.erase(mKeys[position]);
    mKeys[position] = mSet.end();
    return true;
}

void MemTblKeyVectorBase1::pop_back()
{
    if (mKeys.empty())
        return;
    if (mKeys.back() != mSet.end())
        mSet.erase(mKeys.back());
    mKeys.pop_back();
}

void MemTblKeyVectorBase1::reserve(uint64_t count)
{
    if (mKeys.capacity() < count)
        mKeys.reserve(count);
}

uint64_t MemTblKeyVectorBase1::memoryBytes() const
{
    // A set node: the tree's node header (colour and three links) and the entry, rounded
    // up to the allocator's 16-byte granules.
    const uint64_t node = (32 + sizeof(MemTblKey) + 8 + 15) / 16 * 16;
    // The vector counts by capacity, as unused slots take memory too.
    return mSet.size() * node + mKeys.capacity() * sizeof(Iterator);
}

void* MemTblKeyVectorBase1::findKey(const void* key, MemTblDataVectorBase& store)
{
    MemTblKey::mpCmp = this;
    auto it = mSet.find(key);
    return it == mSet.end() ? nullptr : rowAt(it, store);
}

namespace
{
// The step moves the iterator and returns the entry to visit. Forward it returns the current
// entry, then moves on; backward it moves first, so the walk starts just before its bound and
// still reaches the set's first entry.
template <class It, class Step>
void Walk(It from, It to, MemTblDataVectorBase& store, MemTblOperator& op, Step step)
{
    while (from != to)
    {
        void* row = store.get(step(from)->mPosition);
        if (row != nullptr && !op.Apply(row))
            return;
    }
}
} // namespace

void MemTblKeyVectorBase1::lower_boundKey(const void* key, MemTblDataVectorBase& store, MemTblOperator& op)
{
    MemTblKey::mpCmp = this;
    Walk(mSet.lower_bound(key), mSet.end(), store, op, [](Iterator& it) { return it++; });
}

void MemTblKeyVectorBase1::upper_boundKey(const void* key, MemTblDataVectorBase& store, MemTblOperator& op)
{
    MemTblKey::mpCmp = this;
    Walk(mSet.upper_bound(key), mSet.end(), store, op, [](Iterator& it) { return it++; });
}

void MemTblKeyVectorBase1::rlower_boundKey(const void* key, MemTblDataVectorBase& store, MemTblOperator& op)
{
    MemTblKey::mpCmp = this;
    // With keys 10, 20 and 30, searching for 20 visits only 10; rupper_boundKey visits 20, then
    // 10.
    Walk(mSet.lower_bound(key), mSet.begin(), store, op, [](Iterator& it) { return --it; });
}

void MemTblKeyVectorBase1::rupper_boundKey(const void* key, MemTblDataVectorBase& store, MemTblOperator& op)
{
    MemTblKey::mpCmp = this;
    Walk(mSet.upper_bound(key), mSet.begin(), store, op, [](Iterator& it) { return --it; });
}

// The cursor belongs to the key vector and the next forward search overwrites it. It keeps
// iterators, not the key, so the key may go once the call returns.
MemTblResultBase* MemTblKeyVectorBase1::lower_boundKey(const void* key, MemTblDataVectorBase& store)
{
    MemTblKey::mpCmp = this;
    mResult.mBegin = mResult.mCurrent = mSet.lower_bound(key);
    mResult.mEnd = mSet.end();
    mResult.mStore = &store;
    return &mResult;
}

MemTblResultBase* MemTblKeyVectorBase1::upper_boundKey(const void* key, MemTblDataVectorBase& store)
{
    MemTblKey::mpCmp = this;
    mResult.mBegin = mResult.mCurrent = mSet.upper_bound(key);
    mResult.mEnd = mSet.end();
    mResult.mStore = &store;
    return &mResult;
}

MemTblResultBase* MemTblKeyVectorBase1::rlower_boundKey(const void* key, MemTblDataVectorBase& store)
{
    MemTblKey::mpCmp = this;
    mReverseResult.mBegin = mSet.begin();
    // The end is one past the nearest match and outside the result; starting there, Next gives the
    // nearest match even without First.
    mReverseResult.mEnd = mReverseResult.mCurrent = mSet.lower_bound(key);
    mReverseResult.mStore = &store;
    return &mReverseResult;
}

MemTblResultBase* MemTblKeyVectorBase1::rupper_boundKey(const void* key, MemTblDataVectorBase& store)
{
    MemTblKey::mpCmp = this;
    mReverseResult.mBegin = mSet.begin();
    mReverseResult.mEnd = mReverseResult.mCurrent = mSet.upper_bound(key);
    mReverseResult.mStore = &store;
    return &mReverseResult;
}

void* MemTblKeyVectorBase1::findPtr(const void* record, MemTblDataVectorBase& store)
{
    StackKey key(*this, record);
    return findKey(key.mKey, store);
}

void MemTblKeyVectorBase1::lower_bound(const void* record, MemTblDataVectorBase& store, MemTblOperator& op)
{
    StackKey key(*this, record);
    lower_boundKey(key.mKey, store, op);
}

void MemTblKeyVectorBase1::upper_bound(const void* record, MemTblDataVectorBase& store, MemTblOperator& op)
{
    StackKey key(*this, record);
    upper_boundKey(key.mKey, store, op);
}

void MemTblKeyVectorBase1::rlower_bound(const void* record, MemTblDataVectorBase& store, MemTblOperator& op)
{
    StackKey key(*this, record);
    rlower_boundKey(key.mKey, store, op);
}

void MemTblKeyVectorBase1::rupper_bound(const void* record, MemTblDataVectorBase& store, MemTblOperator& op)
{
    StackKey key(*this, record);
    rupper_boundKey(key.mKey, store, op);
}

MemTblResultBase* MemTblKeyVectorBase1::lower_bound(const void* record, MemTblDataVectorBase& store)
{
    StackKey key(*this, record);
    return lower_boundKey(key.mKey, store);
}

MemTblResultBase* MemTblKeyVectorBase1::upper_bound(const void* record, MemTblDataVectorBase& store)
{
    StackKey key(*this, record);
    return upper_boundKey(key.mKey, store);
}

MemTblResultBase* MemTblKeyVectorBase1::rlower_bound(const void* record, MemTblDataVectorBase& store)
{
    StackKey key(*this, record);
    return rlower_boundKey(key.mKey, store);
}

MemTblResultBase* MemTblKeyVectorBase1::rupper_bound(const void* record, MemTblDataVectorBase& store)
{
    StackKey key(*this, record);
    return rupper_boundKey(key.mKey, store);
}

// ---- cursors ----

void* MemTblKeyVectorBase1::MemTblResult::First()
{
    mCurrent = mBegin;
    return mBegin == mEnd ? nullptr : mStore->get(mBegin->mPosition);
}

void* MemTblKeyVectorBase1::MemTblResult::Next()
{
    // A search leaves the cursor on its first match, so calling Next without First skips that
    // match.
    if (mCurrent != mEnd)
        ++mCurrent;
    return mCurrent == mEnd ? nullptr : mStore->get(mCurrent->mPosition);
}

void* MemTblKeyVectorBase1::MemTblResult::Previous()
{
    // From the end, this steps back to the last match.
    if (mCurrent == mBegin)
        return nullptr;
    --mCurrent;
    return mStore->get(mCurrent->mPosition);
}

void* MemTblKeyVectorBase1::MemTblReverseResult::First()
{
    if (mBegin == mEnd)
        return nullptr;
    mCurrent = std::prev(mEnd);
    return mStore->get(mCurrent->mPosition);
}

void* MemTblKeyVectorBase1::MemTblReverseResult::Next()
{
    // Stays on the last row when none is left, so Previous then gives the row visited before it,
    // unlike the forward cursor.
    if (mCurrent == mBegin)
        return nullptr;
    --mCurrent;
    return mStore->get(mCurrent->mPosition);
}

void* MemTblKeyVectorBase1::MemTblReverseResult::Previous()
{
    if (mCurrent == mEnd)
        return nullptr;
    ++mCurrent;
    // Having moved past the nearest match, the cursor returns to it on Next.
    return mCurrent == mEnd ? nullptr : mStore->get(mCurrent->mPosition);
}
