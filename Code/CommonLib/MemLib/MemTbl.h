#pragma once
// In-memory tables: a row store of heap copies addressed by row position, and an ordered
// list of key vectors (indexes) chosen by key index.

#include "MError.h"

#include <cstdint>
#include <cstdlib>
#include <list>
#include <string>
#include <typeinfo>
#include <vector>

class MObjectFormat;
class MStaticFormat;
class MemTblKeyVectorBase;
class MemTblResultBase;

// Callback over rows: in walks and searches true goes on and false stops; in reIndex true
// keeps the row and false deletes it.
class MemTblOperator
{
public:
    virtual ~MemTblOperator() = default;
    virtual bool Apply(void* row) = 0;
};

// Callback of massUpdate: a row and the position it gets if it stays; true keeps it.
class MemTblUpdateOperator
{
public:
    virtual ~MemTblUpdateOperator() = default;
    virtual bool Apply(void* row, uint64_t position) = 0;
};

// Base of every non-copyable class.
class MNonCopyable
{
protected:
    MNonCopyable() = default;
    ~MNonCopyable() = default;

public:
    MNonCopyable(const MNonCopyable&) = delete;
    MNonCopyable& operator=(const MNonCopyable&) = delete;
};

// The row store: rows by position; removing a row empties its slot and moves no other.
class MemTblDataVectorBase
{
public:
    struct MemTblData
    {
        void* mRow = nullptr;
    };

    virtual void setDataIndex(void* row, uint64_t position) = 0;
    virtual void error(void* row, const char* text) const = 0;
    virtual ~MemTblDataVectorBase() = default;
    virtual void* createData() = 0;
    virtual void* createData(const void* source) = 0;
    virtual void deleteData(void* row) = 0;
    // Copies the source's fields into the target row.
    virtual void assignData(void* target, const void* source) = 0;

    // Appends a copy of the source; the source receives the new position too.
    void* insert(void* source);
    // The record itself when it is the stored row of the position, else a new copy.
    void* initiateUpdate(void* record, uint64_t position);
    // The stored row of the position (none for an empty slot), for the caller to change in
    // place; a copy of it as it is now is kept until the next update of that row.
    void* edit(uint64_t position);
    // The copy kept by edit when the row is the stored row of the position, handed over to the
    // caller (who deletes it); none otherwise, and a copy kept for the position is dropped.
    void* takeEditCopy(const void* row, uint64_t position);
    void update(void* row, uint64_t position);
    void remove(uint64_t position);
    void pop_back();
    void clear();
    void clearList(std::vector<MemTblData>& slots);
    void for_each(MemTblOperator& op);
    void reIndex(MemTblOperator* op);
    void massUpdate(MemTblUpdateOperator& op);
    void reserve(uint64_t count) { mSlots.reserve(count); }
    uint64_t capacity() const { return mSlots.capacity(); }

    uint64_t size() const { return mSlots.size(); }
    uint64_t removedCount() const { return mRemoved; }
    void* get(uint64_t position) const { return position < mSlots.size() ? mSlots[position].mRow : nullptr; }

protected:
    // Drops the copy kept by edit.
    void dropEditCopy();

    std::vector<MemTblData> mSlots;
    uint64_t mRemoved = 0;
    void* mEditCopy = nullptr;
    uint64_t mEditPosition = 0;
};

// One table: capacity, growth step, row store (not owned), key vectors (owned) and name.
class MemTblRoot : private MNonCopyable
{
public:
    // The any-key index: the first key vector that can key the search record.
    static constexpr uint64_t kAnyKey = 0xFFFFFFFFull;

    // The ordered key vectors of one table; owns them.
    class VKV : private MNonCopyable
    {
    public:
        explicit VKV(const std::string& name) : mName(name) {}
        ~VKV();
        bool FindKeyVector(MemTblKeyVectorBase*& keyVector, const void* record, uint64_t keyIndex) const;
        bool insert(void* row);
        bool remove(uint64_t position);
        bool updateKey(void* newRow, uint64_t position, void* oldRow);
        void clear();
        void do_reserve(uint64_t count);
        void do_pop_back();
        bool reIndex(MemTblOperator* op, MemTblDataVectorBase& store);
        bool massUpdate(MemTblDataVectorBase& store);

        std::vector<MemTblKeyVectorBase*> mKeyVectors;
        std::string mName;
    };

    MemTblRoot(const std::string& name, uint64_t reserve, uint64_t growthStep);
    virtual ~MemTblRoot();

    void SetDataVector(MemTblDataVectorBase* store);
    uint64_t addKeyVector(MemTblKeyVectorBase* keyVector);
    MemTblKeyVectorBase* getKeyVector(uint64_t keyIndex) const;
    void removeKeyVector(uint64_t keyIndex);
    uint64_t sizeKeyVector() const { return mVKV.mKeyVectors.size(); }
    uint64_t size() const { return mStore ? mStore->size() : 0; }
    uint64_t GetEntryCount() const { return mStore ? mStore->size() - mStore->removedCount() : 0; }
    uint64_t capacity() const { return mCapacity; }
    const std::string& name() const { return mName; }
    void* getDataPtr(uint64_t position) const { return mStore ? mStore->get(position) : nullptr; }
    void* findDataPtr(const void* record, uint64_t keyIndex) const;

    bool insert(void* record);
    // The stored row of the position for a change in place, then handed to update: a refused
    // update puts the row back as it was. A row changed in place without edit keeps the
    // changes when its update is refused.
    void* edit(uint64_t position) { return mStore ? mStore->edit(position) : nullptr; }
    bool update(void* record, uint64_t position);
    bool updateKey(void* record, uint64_t position);
    bool remove(uint64_t position);
    bool truncate(uint64_t first);
    void clear();
    void reserve();
    void pop_back();
    void for_each(MemTblOperator& op);

    void lower_bound(const void* record, MemTblOperator& op, uint64_t keyIndex);
    void upper_bound(const void* record, MemTblOperator& op, uint64_t keyIndex);
    void rlower_bound(const void* record, MemTblOperator& op, uint64_t keyIndex);
    void rupper_bound(const void* record, MemTblOperator& op, uint64_t keyIndex);
    MemTblResultBase* lower_bound(const void* record, uint64_t keyIndex) const;
    MemTblResultBase* upper_bound(const void* record, uint64_t keyIndex) const;
    MemTblResultBase* rlower_bound(const void* record, uint64_t keyIndex) const;
    MemTblResultBase* rupper_bound(const void* record, uint64_t keyIndex) const;

    // Compacts the row store and rebuilds the key vectors; false when one stays incomplete.
    bool reIndex(MemTblOperator* op = nullptr);
    // Rebuilds one key vector; false when it met a duplicate.
    bool reIndexKey(uint64_t keyIndex);
    // Compaction with the update operator, then every key vector rebuilt; false as reIndex.
    bool massUpdate(MemTblUpdateOperator& op);
    bool IntegrityCheck() const;
    bool RemoveFromKeyWC(const void* record, uint64_t keyIndex);
    bool AddToKeyWC(const void* record, uint64_t keyIndex);

private:
    MemTblKeyVectorBase* choose(const void* record, uint64_t keyIndex) const;
    bool removeChecked(uint64_t position);
    void reportIncomplete(const char* operation) const;

    uint64_t mCapacity;
    uint64_t mGrowthStep;
    MemTblDataVectorBase* mStore = nullptr;
    VKV mVKV;
    std::string mName;
};

// Base of the typed tables; every live table is listed in msTblList.
class MemTblBase
{
public:
    MemTblBase(const std::string& name, uint64_t reserve, uint64_t growthStep);
    virtual ~MemTblBase();
    MemTblBase(const MemTblBase&) = delete;
    MemTblBase& operator=(const MemTblBase&) = delete;

    virtual void ObjectIterator(const void* row, MObjectFormat& format) = 0;
    virtual void StaticIterator(MStaticFormat& format) = 0;
    virtual void* Allocate() = 0;
    virtual void Free(void* row) = 0;

    // Integrity check of every live table, all of them; true when all passed.
    static bool FullIntegrityCheck();
    static std::list<MemTblBase*>& msTblList();

    MemTblRoot mRoot;
};

// Demangled run-time type name of T.
std::string MemTblTypeName(const char* mangled);

// Row store of records of type T: the position is kept in the record's DataIndex.
template <class T> class MemTblDataVector : public MemTblDataVectorBase
{
public:
    ~MemTblDataVector() override { clear(); }
    void setDataIndex(void* row, uint64_t position) override
    {
        static_cast<T*>(row)->DataIndex = static_cast<int32_t>(static_cast<uint32_t>(position));
    }
    void error(void* row, const char* text) const override
    {
        static const std::string name = MemTblTypeName(typeid(T).name());
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, text, name.c_str());
    }
    void* createData() override { return new T(T()); }
    void* createData(const void* source) override { return new T(*static_cast<const T*>(source)); }
    void deleteData(void* row) override { delete static_cast<T*>(row); }
    void assignData(void* target, const void* source) override
    {
        *static_cast<T*>(target) = *static_cast<const T*>(source);
    }
};

// A table of records of type T.
template <class T> class MemTbl : public MemTblBase
{
public:
    MemTbl(uint64_t reserve, uint64_t growthStep)
        : MemTblBase(MemTblTypeName(typeid(T).name()), reserve, growthStep)
    {
        mData.reserve(reserve);
        mRoot.SetDataVector(&mData);
    }
    ~MemTbl() override { mData.clear(); }

    void ObjectIterator(const void* row, MObjectFormat& format) override
    {
        const_cast<T*>(static_cast<const T*>(row))->ObjectIterator(format);
    }
    void StaticIterator(MStaticFormat& format) override { T::StaticIterator(format); }
    void* Allocate() override { return new T(); }
    void Free(void* row) override { delete static_cast<T*>(row); }

    T* get(uint64_t position) const { return static_cast<T*>(mRoot.getDataPtr(position)); }
    // The stored row for a change in place (MemTblRoot::edit).
    T* edit(uint64_t position) { return static_cast<T*>(mRoot.edit(position)); }
    const MemTblDataVector<T>& data() const { return mData; }

private:
    MemTblDataVector<T> mData;
};
