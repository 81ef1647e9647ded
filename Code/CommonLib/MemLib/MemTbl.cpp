/*
 * Keeps tables in memory as a row store addressed by position plus a list of key vectors that find
 * rows by their contents. MemTblRoot drives both, so that an insertion, update or removal refused
 * by a key vector leaves store and keys in agreement. Removing a row empties its slot and keeps
 * the other positions valid; reIndex and massUpdate close the gaps and then rebuild key vectors. A
 * row can be changed in place by calling edit first and update afterwards. MemTblBase enters each
 * typed table in a process-wide list for a common integrity check.
 */
#include "MemTbl.h"

#include "MError.h"
#include "MemTblKeyVector.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

std::string MemTblTypeName(const char* mangled)
{
    int status = 0;
    // The demangled text comes from malloc, hence std::free as its deleter. If demangling fails
    // the mangled name is returned.
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(mangled);
}

// ---- row store ----

void* MemTblDataVectorBase::insert(void* source)
{
    // The index goes into the caller's record before the row is created from it, so the position
    // is already there to be taken over.
    setDataIndex(source, mSlots.size());
    void* row = createData(source);
    mSlots.push_back(MemTblData{row});
    return row;
}

// A record that is itself the stored row is returned as it is, meaning a change in place. Any
// other record is copied, and the caller must pass that copy to update or delete it.
void* MemTblDataVectorBase::initiateUpdate(void* record, uint64_t position)
{
    if (position < mSlots.size() && mSlots[position].mRow == record)
        return record;
    return createData(record);
}

// Hands out the stored row for changing in place and keeps a copy of its present values for the
// update that follows. There is one copy per store, so a second edit discards the first.
void* MemTblDataVectorBase::edit(uint64_t position)
{
    void* row = get(position);
    dropEditCopy();
    if (row == nullptr)
        return nullptr;
    mEditCopy = createData(row);
    mEditPosition = position;
    return row;
}

// Passes ownership of the copy to the caller. Null means that no edit is pending for this position
// or that another row is about to replace the stored one.
void* MemTblDataVectorBase::takeEditCopy(const void* row, uint64_t position)
{
    if (mEditCopy == nullptr || position != mEditPosition)
        return nullptr;
    // Any update of the position ends the edit; only a change in place needs the copy.
    if (get(position) != row)
    {
        dropEditCopy();
        return nullptr;
    }
    void* copy = mEditCopy;
    mEditCopy = nullptr;
    return copy;
}

void MemTblDataVectorBase::dropEditCopy()
{
    if (mEditCopy != nullptr)
        deleteData(mEditCopy);
    mEditCopy = nullptr;
}

void MemTblDataVectorBase::update(void* row, uint64_t position)
{
    void*& stored = mSlots[position].mRow;
    // After a change in place both pointers are the same row, which must not be freed. Otherwise
    // the old row goes and the store owns the new one.
    if (stored != row)
        deleteData(stored);
    stored = row;
    setDataIndex(row, position);
}

// Only empties the slot, so later rows keep their positions. The position must be valid;
// MemTblRoot checks that before calling.
void MemTblDataVectorBase::remove(uint64_t position)
{
    if (position == mEditPosition)
        dropEditCopy();
    deleteData(mSlots[position].mRow);
    mSlots[position].mRow = nullptr;
    ++mRemoved;
}

void MemTblDataVectorBase::pop_back()
{
    if (mSlots.empty())
        return;
    if (mEditPosition == mSlots.size() - 1)
        dropEditCopy();
    // The last slot may be an already emptied one, which must then no longer be counted as
    // removed.
    if (mSlots.back().mRow == nullptr && mRemoved > 0)
        --mRemoved;
    deleteData(mSlots.back().mRow);
    mSlots.pop_back();
}

void MemTblDataVectorBase::clear()
{
    clearList(mSlots);
}

void MemTblDataVectorBase::clearList(std::vector<MemTblData>& slots)
{
    dropEditCopy();
    for (MemTblData& slot : slots)
        if (slot.mRow != nullptr)
            deleteData(slot.mRow);
    slots.clear();
    mRemoved = 0;
}

// Visits rows in order of position, skipping emptied slots, and stops at the first false from the
// operator. The size is read anew each round, so rows appended meanwhile are visited too.
void MemTblDataVectorBase::for_each(MemTblOperator& op)
{
    for (uint64_t i = 0; i < mSlots.size(); ++i)
        if (mSlots[i].mRow != nullptr && !op.Apply(mSlots[i].mRow))
            return;
}

// Moves the remaining rows down over the gaps. Here false from the operator deletes the row
// instead of ending the loop: with slots A, empty, B, C and B refused, A stays at 0, C moves to 1
// and two slots remain.
void MemTblDataVectorBase::reIndex(MemTblOperator* op)
{
    // Positions are about to shift, so a pending edit could no longer be matched to its row.
    dropEditCopy();
    uint64_t write = 0;
    for (uint64_t read = 0; read < mSlots.size(); ++read)
    {
        void* row = mSlots[read].mRow;
        if (row == nullptr)
            continue;
        if (op != nullptr && !op->Apply(row))
        {
            deleteData(row);
            continue;
        }
        if (write != read)
        {
            setDataIndex(row, write);
            mSlots[write].mRow = row;
        }
        ++write;
    }
    // The slots from write onwards hold pointers already moved or freed, so they are dropped
    // without deleting rows.
    mSlots.resize(write);
    mRemoved = 0;
}

void MemTblDataVectorBase::massUpdate(MemTblUpdateOperator& op)
{
    dropEditCopy();
    uint64_t write = 0;
    for (uint64_t read = 0; read < mSlots.size(); ++read)
    {
        void* row = mSlots[read].mRow;
        if (row == nullptr)
            continue;
        // The operator receives the position the row will have afterwards, not its present one. As
        // in reIndex, a refused row is deleted.
        if (!op.Apply(row, write))
        {
            deleteData(row);
            continue;
        }
        if (write != read)
        {
            setDataIndex(row, write);
            mSlots[write].mRow = row;
        }
        ++write;
    }
    mSlots.resize(write);
    mRemoved = 0;
}

// ---- key vector list ----

MemTblRoot::VKV::~VKV()
{
    // The list owns its key vectors from addKeyVector on.
    for (MemTblKeyVectorBase* keyVector : mKeyVectors)
        delete keyVector;
}

// Returns false in one case only, when kAnyKey is asked for and no key vector accepts the record.
// An index that does not exist ends the process.
bool MemTblRoot::VKV::FindKeyVector(MemTblKeyVectorBase*& keyVector, const void* record,
                                    uint64_t keyIndex) const
{
    if (keyIndex < mKeyVectors.size())
    {
        keyVector = mKeyVectors[keyIndex];
        return true;
    }
    if (keyIndex == kAnyKey)
    {
        // The first match wins, so the order in which key vectors were added decides which one
        // serves a search.
        for (MemTblKeyVectorBase* candidate : mKeyVectors)
            if (candidate->maySetKey(record))
            {
                keyVector = candidate;
                return true;
            }
        return false;
    }
    // Only a programming error names a key vector that does not exist.
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL,
           "FindKeyVector(): Could not find requested key index %d in table %s",
           static_cast<int32_t>(static_cast<uint32_t>(keyIndex)), mName.c_str());
    std::exit(1);
}

bool MemTblRoot::VKV::insert(void* row)
{
    for (size_t i = 0; i < mKeyVectors.size(); ++i)
        if (!mKeyVectors[i]->insert(row))
        {
            // Only the key vectors before the refusing one hold the new row, and as their last
            // entry: if the third refuses, the first two are popped. The refusing one must have
            // kept nothing itself.
            for (size_t j = 0; j < i; ++j)
                mKeyVectors[j]->pop_back();
            return false;
        }
    return true;
}

bool MemTblRoot::VKV::remove(uint64_t position)
{
    // Every key vector is asked first, so that a refusal leaves all of them keyed.
    for (MemTblKeyVectorBase* keyVector : mKeyVectors)
        if (!keyVector->mayRemove(position))
            return false;
    for (MemTblKeyVectorBase* keyVector : mKeyVectors)
        keyVector->remove(position);
    return true;
}

bool MemTblRoot::VKV::updateKey(void* newRow, uint64_t position, void* oldRow)
{
    // Each key vector keeps its old key until every one has accepted the new key.
    for (size_t i = 0; i < mKeyVectors.size(); ++i)
        if (!mKeyVectors[i]->prepareUpdate(newRow, position, oldRow))
        {
            // The refusing key vector is not rolled back, so prepareUpdate has to leave it
            // unchanged when it returns false.
            for (size_t j = 0; j < i; ++j)
                mKeyVectors[j]->rollbackUpdate(newRow, position, oldRow);
            return false;
        }
    for (MemTblKeyVectorBase* keyVector : mKeyVectors)
        keyVector->commitUpdate();
    return true;
}

void MemTblRoot::VKV::clear()
{
    for (MemTblKeyVectorBase* keyVector : mKeyVectors)
        keyVector->clear();
}

void MemTblRoot::VKV::do_reserve(uint64_t count)
{
    for (MemTblKeyVectorBase* keyVector : mKeyVectors)
        keyVector->reserve(count);
}

void MemTblRoot::VKV::do_pop_back()
{
    for (MemTblKeyVectorBase* keyVector : mKeyVectors)
        keyVector->pop_back();
}

// Without an operator rows only change position, which concerns the key vectors based on the
// index; with one, rows may have gone, so all are rebuilt. The call stands before "&& complete" so
// that a failure does not keep the remaining ones from being rebuilt.
bool MemTblRoot::VKV::reIndex(MemTblOperator* op, MemTblDataVectorBase& store)
{
    bool complete = true;
    for (MemTblKeyVectorBase* keyVector : mKeyVectors)
        if (op != nullptr || keyVector->baseOnIndex())
            complete = keyVector->reIndex(store) && complete;
    return complete;
}

bool MemTblRoot::VKV::massUpdate(MemTblDataVectorBase& store)
{
    bool complete = true;
    for (MemTblKeyVectorBase* keyVector : mKeyVectors)
        complete = keyVector->reIndex(store) && complete;
    return complete;
}

// ---- table ----

MemTblRoot::MemTblRoot(const std::string& name, uint64_t reserve, uint64_t growthStep)
    : mCapacity(reserve), mGrowthStep(growthStep), mVKV(name), mName(name)
{
}

MemTblRoot::~MemTblRoot() = default;

// Store and key vectors may be attached in either order: this call connects the key vectors
// already present, and addKeyVector connects later ones.
void MemTblRoot::SetDataVector(MemTblDataVectorBase* store)
{
    mStore = store;
    if (mStore != nullptr && mStore->capacity() < mCapacity)
        mStore->reserve(mCapacity);
    for (MemTblKeyVectorBase* keyVector : mVKV.mKeyVectors)
        keyVector->setDataVector(mStore);
}

// The returned index is the keyIndex that the search functions expect.
uint64_t MemTblRoot::addKeyVector(MemTblKeyVectorBase* keyVector)
{
    const uint64_t keyIndex = mVKV.mKeyVectors.size();
    mVKV.mKeyVectors.push_back(keyVector);
    keyVector->reserve(mCapacity);
    keyVector->setDataVector(mStore);
    return keyIndex;
}

MemTblKeyVectorBase* MemTblRoot::getKeyVector(uint64_t keyIndex) const
{
    MemTblKeyVectorBase* keyVector = nullptr;
    if (keyIndex >= mVKV.mKeyVectors.size())
        mVKV.FindKeyVector(keyVector, nullptr, keyIndex == kAnyKey ? ~0ull : keyIndex); // fatal
    return mVKV.mKeyVectors[keyIndex];
}

// Later key vectors move down by one, so after removing index 1 the former index 2 is reached as
// 1. The removed object itself is not deleted here.
void MemTblRoot::removeKeyVector(uint64_t keyIndex)
{
    if (keyIndex < mVKV.mKeyVectors.size())
        mVKV.mKeyVectors.erase(mVKV.mKeyVectors.begin() + static_cast<std::ptrdiff_t>(keyIndex));
}

MemTblKeyVectorBase* MemTblRoot::choose(const void* record, uint64_t keyIndex) const
{
    MemTblKeyVectorBase* keyVector = nullptr;
    return mVKV.FindKeyVector(keyVector, record, keyIndex) ? keyVector : nullptr;
}

void* MemTblRoot::findDataPtr(const void* record, uint64_t keyIndex) const
{
    MemTblKeyVectorBase* keyVector = choose(record, keyIndex);
    return keyVector != nullptr && mStore != nullptr ? keyVector->findPtr(record, *mStore) : nullptr;
}

bool MemTblRoot::insert(void* record)
{
    if (mStore == nullptr)
        return false;
    // Capacity grows by a fixed step for store and keys together: with 100 reserved and a step of
    // 50, the insertion after the hundredth raises it to 150. A step below 2 leaves growth to the
    // containers.
    if (mStore->size() == mCapacity && mGrowthStep >= 2)
    {
        mCapacity += mGrowthStep;
        mStore->reserve(mCapacity);
        mVKV.do_reserve(mCapacity);
    }
    void* row = mStore->insert(record);
    // The row is stored first because the key vectors work on the stored copy; when one refuses,
    // the row is taken off the end again.
    if (!mVKV.insert(row))
    {
        mStore->pop_back();
        return false;
    }
    return true;
}

// Accepts either the stored row itself, changed in place, or a separate record, which is copied.
// The key vectors decide first, and on refusal the table keeps the old values and the old keys.
bool MemTblRoot::update(void* record, uint64_t position)
{
    void* oldRow = getDataPtr(position);
    if (oldRow == nullptr)
        return false;
    void* newRow = mStore->initiateUpdate(record, position);
    // A row changed in place after edit: the copy holds its old values, so the key vectors
    // see the old row and a refusal can put the row back.
    void* before = mStore->takeEditCopy(newRow, position);
    // After a change in place oldRow and newRow are the same object, so only the copy made by edit
    // can show the old values. Without a preceding edit the changed row is passed as both.
    const bool accepted = mVKV.updateKey(newRow, position, before != nullptr ? before : oldRow);
    if (before != nullptr)
    {
        if (!accepted)
            mStore->assignData(newRow, before);
        mStore->deleteData(before);
    }
    if (!accepted)
    {
        // The refused row is a copy made above and belongs to nobody else; a row changed in place
        // stays in the store.
        if (newRow != oldRow)
            mStore->deleteData(newRow);
        return false;
    }
    // This may free the old row, so it has to wait until the key vectors have finished with it.
    mStore->update(newRow, position);
    return true;
}

// Changes the keys alone: record supplies the new ones, while the stored row is left untouched.
bool MemTblRoot::updateKey(void* record, uint64_t position)
{
    void* row = getDataPtr(position);
    if (row == nullptr)
        return false;
    return mVKV.updateKey(record, position, row);
}

// The key vectors let go of the position while the row still exists; the store frees it only
// afterwards.
bool MemTblRoot::removeChecked(uint64_t position)
{
    if (!mVKV.remove(position))
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "%s on table %s failed", "Remove", mName.c_str());
        return false;
    }
    mStore->remove(position);
    return true;
}

bool MemTblRoot::remove(uint64_t position)
{
    // A position without a row is an error here, whereas truncate passes over it.
    if (getDataPtr(position) == nullptr)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "%s on table %s failed", "Remove", mName.c_str());
        return false;
    }
    return removeChecked(position);
}

// Removes the rows from first to the end but leaves their slots in place, so the count taken
// beforehand stays right. A refusal stops the loop, with the earlier rows already gone.
bool MemTblRoot::truncate(uint64_t first)
{
    const uint64_t count = size();
    for (uint64_t position = first; position < count; ++position)
        if (getDataPtr(position) != nullptr && !removeChecked(position))
            return false;
    return true;
}

void MemTblRoot::clear()
{
    if (mStore != nullptr)
        mStore->clear();
    mVKV.clear();
}

// Adds one growth step ahead of need; with a step below 2 it does nothing.
void MemTblRoot::reserve()
{
    if (mGrowthStep < 2)
        return;
    mCapacity += mGrowthStep;
    if (mStore != nullptr)
        mStore->reserve(mCapacity);
    mVKV.do_reserve(mCapacity);
}

void MemTblRoot::pop_back()
{
    if (size() == 0)
        return;
    // The keys of the last row go before the row itself, which the store then deletes.
    mVKV.do_pop_back();
    mStore->pop_back();
}

void MemTblRoot::for_each(MemTblOperator& op)
{
    if (mStore != nullptr)
        mStore->for_each(op);
}

// If no key vector suits the record, every row is visited in order of position, so the operator
// must not assume that it sees only matching rows. The three variants below visit nothing in that
// case.
void MemTblRoot::lower_bound(const void* record, MemTblOperator& op, uint64_t keyIndex)
{
    if (MemTblKeyVectorBase* keyVector = choose(record, keyIndex))
        keyVector->lower_bound(record, *mStore, op);
    else
        for_each(op);
}

void MemTblRoot::upper_bound(const void* record, MemTblOperator& op, uint64_t keyIndex)
{
    if (MemTblKeyVectorBase* keyVector = choose(record, keyIndex))
        keyVector->upper_bound(record, *mStore, op);
}

void MemTblRoot::rlower_bound(const void* record, MemTblOperator& op, uint64_t keyIndex)
{
    if (MemTblKeyVectorBase* keyVector = choose(record, keyIndex))
        keyVector->rlower_bound(record, *mStore, op);
}

void MemTblRoot::rupper_bound(const void* record, MemTblOperator& op, uint64_t keyIndex)
{
    if (MemTblKeyVectorBase* keyVector = choose(record, keyIndex))
        keyVector->rupper_bound(record, *mStore, op);
}

// There is no fallback to the whole table here: if no key vector suits the record, the result is
// null, so callers must test it.
MemTblResultBase* MemTblRoot::lower_bound(const void* record, uint64_t keyIndex) const
{
    MemTblKeyVectorBase* keyVector = choose(record, keyIndex);
    return keyVector != nullptr ? keyVector->lower_bound(record, *mStore) : nullptr;
}

MemTblResultBase* MemTblRoot::upper_bound(const void* record, uint64_t keyIndex) const
{
    MemTblKeyVectorBase* keyVector = choose(record, keyIndex);
    return keyVector != nullptr ? keyVector->upper_bound(record, *mStore) : nullptr;
}

MemTblResultBase* MemTblRoot::rlower_bound(const void* record, uint64_t keyIndex) const
{
    MemTblKeyVectorBase* keyVector = choose(record, keyIndex);
    return keyVector != nullptr ? keyVector->rlower_bound(record, *mStore) : nullptr;
}

MemTblResultBase* MemTblRoot::rupper_bound(const void* record, uint64_t keyIndex) const
{
    MemTblKeyVectorBase* keyVector = choose(record, keyIndex);
    return keyVector != nullptr ? keyVector->rupper_bound(record, *mStore) : nullptr;
}

void MemTblRoot::reportIncomplete(const char* operation) const
{
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "%s on table %s left a key vector incomplete", operation,
           mName.c_str());
}

// The store is compacted first because the key vectors are rebuilt from it. Positions remembered
// from before may now name other rows. False means that the rows have moved but some key vector is
// incomplete.
bool MemTblRoot::reIndex(MemTblOperator* op)
{
    if (mStore == nullptr)
        return true;
    mStore->reIndex(op);
    if (mVKV.reIndex(op, *mStore))
        return true;
    reportIncomplete("reIndex");
    return false;
}

// Rebuilds one key vector from the store as it stands; rows and positions do not change.
bool MemTblRoot::reIndexKey(uint64_t keyIndex)
{
    MemTblKeyVectorBase* keyVector = getKeyVector(keyIndex);
    if (mStore == nullptr || keyVector->reIndex(*mStore))
        return true;
    reportIncomplete("reIndexKey");
    return false;
}

// The operator may alter key fields, so every key vector is rebuilt, not only those based on the
// index.
bool MemTblRoot::massUpdate(MemTblUpdateOperator& op)
{
    if (mStore == nullptr)
        return true;
    mStore->massUpdate(op);
    if (mVKV.massUpdate(*mStore))
        return true;
    reportIncomplete("massUpdate");
    return false;
}

bool MemTblRoot::IntegrityCheck() const
{
    bool passed = true;
    // The check stands before "&& passed", so the remaining key vectors are examined even after a
    // failure.
    for (size_t i = 0; i < mVKV.mKeyVectors.size(); ++i)
        passed = mVKV.mKeyVectors[i]->IntegrityCheck(*mStore, mName, i) && passed;
    return passed;
}

bool MemTblRoot::RemoveFromKeyWC(const void* record, uint64_t keyIndex)
{
    return getKeyVector(keyIndex)->RemoveFromKeyWC(record);
}

bool MemTblRoot::AddToKeyWC(const void* record, uint64_t keyIndex)
{
    return getKeyVector(keyIndex)->AddToKeyWC(record);
}

// ---- typed tables' base ----

std::list<MemTblBase*>& MemTblBase::msTblList()
{
    // Created on first use, so tables that are global objects can register whatever the order of
    // initialisation among source files. As it is complete before the first table's constructor
    // ends, it also outlives static tables.
    static std::list<MemTblBase*> list;
    return list;
}

MemTblBase::MemTblBase(const std::string& name, uint64_t reserve, uint64_t growthStep)
    : mRoot(name, reserve, growthStep)
{
    msTblList().push_back(this);
}

MemTblBase::~MemTblBase()
{
    // A table that stayed in the list would leave FullIntegrityCheck with a dangling pointer.
    auto& list = msTblList();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (*it == this)
        {
            list.erase(it);
            break;
        }
}

// Checks every table alive at the moment and continues after a failure, so one call covers them
// all.
bool MemTblBase::FullIntegrityCheck()
{
    bool passed = true;
    for (MemTblBase* table : msTblList())
        passed = table->mRoot.IntegrityCheck() && passed;
    return passed;
}
