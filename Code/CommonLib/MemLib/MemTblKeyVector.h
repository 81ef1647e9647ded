#pragma once
// Key vectors of the in-memory tables: the interface the table calls, the unique sorted key
// vector with its forward and reverse cursors, and its typed form.

#include "BaseKey.h"
#include "MError.h"
#include "MemTbl.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

// A cursor over the rows a search found.
class MemTblResultBase
{
public:
    virtual ~MemTblResultBase() = default;
    virtual void* First() = 0;
    virtual void* Next() = 0;
    virtual void* Previous() = 0;
};

// The interface of every key vector.
class MemTblKeyVectorBase
{
public:
    virtual ~MemTblKeyVectorBase() = default;
    virtual void clear() = 0;
    virtual bool insert(void* row) = 0;
    virtual bool update(void* newRow, uint64_t position, void* oldRow) = 0;
    virtual bool remove(uint64_t position) = 0;
    virtual void pop_back() = 0;
    virtual void reserve(uint64_t count) = 0;
    virtual void setDataVector(MemTblDataVectorBase*) {}
    virtual bool RemoveFromKeyWC(const void*) { return false; }
    virtual bool AddToKeyWC(const void*) { return false; }
    virtual void* findPtr(const void* record, MemTblDataVectorBase& store) = 0;
    virtual void lower_bound(const void* record, MemTblDataVectorBase& store, MemTblOperator& op) = 0;
    virtual void upper_bound(const void* record, MemTblDataVectorBase& store, MemTblOperator& op) = 0;
    virtual void rlower_bound(const void* record, MemTblDataVectorBase& store, MemTblOperator& op) = 0;
    virtual void rupper_bound(const void* record, MemTblDataVectorBase& store, MemTblOperator& op) = 0;
    virtual MemTblResultBase* lower_bound(const void* record, MemTblDataVectorBase& store) = 0;
    virtual MemTblResultBase* upper_bound(const void* record, MemTblDataVectorBase& store) = 0;
    virtual MemTblResultBase* rlower_bound(const void* record, MemTblDataVectorBase& store) = 0;
    virtual MemTblResultBase* rupper_bound(const void* record, MemTblDataVectorBase& store) = 0;
    virtual bool maySetKey(const void* record) const = 0;
    virtual bool baseOnIndex() const { return true; }
    virtual uint64_t KeyEntrySize() const = 0;
    virtual void error(const void* key, const char* format, const char* operation,
                       uint64_t position) const = 0;
    virtual void duplicateError(const void* key, const char* format, const char* operation, uint64_t position)
    {
        error(key, format, operation, position);
    }
    virtual void duplicateError(const void*, const void* second, const char* format, const char* operation,
                                uint64_t position)
    {
        duplicateError(second, format, operation, position);
    }
    virtual bool IntegrityCheck(MemTblDataVectorBase& store, const std::string& tableName, uint64_t keyIndex);

    // Rebuild from the row store: cleared, then every row inserted in position order; an
    // empty slot keeps its position (see skipSlot). False at the first refused row.
    bool reIndex(MemTblDataVectorBase& store);

    // Two-phase update used by the table, so that every key vector keeps its old key until
    // all of them accepted the new one. Defaults: update, and update back.
    virtual bool prepareUpdate(void* newRow, uint64_t position, void* oldRow)
    {
        return update(newRow, position, oldRow);
    }
    virtual void commitUpdate() {}
    virtual void rollbackUpdate(void* newRow, uint64_t position, void* oldRow)
    {
        update(oldRow, position, newRow);
    }
    // Whether remove of the position would be accepted; the table asks every key vector first.
    virtual bool mayRemove(uint64_t) const { return true; }
    // Bytes the index holds (containers included), for measurements.
    virtual uint64_t memoryBytes() const { return 0; }

protected:
    // An empty slot met by reIndex.
    virtual void skipSlot() {}
};

// The unique sorted key vector: at most one row per key.
class MemTblKeyVectorBase1 : public MemTblKeyVectorBase
{
public:
    // Largest key kept inside a set entry.
    static constexpr size_t kKeySize = 16;

    // A key and the row position it belongs to.
    struct MemTblKey
    {
        alignas(8) unsigned char mKey[kKeySize];
        uint64_t mPosition;

        const void* key() const { return mKey; }

        // The key vector whose lessKey orders every comparison.
        static const MemTblKeyVectorBase1* mpCmp;
    };
    struct Less
    {
        using is_transparent = void;
        bool operator()(const MemTblKey& a, const MemTblKey& b) const
        {
            return MemTblKey::mpCmp->lessKey(a.mKey, b.mKey);
        }
        bool operator()(const void* a, const MemTblKey& b) const
        {
            return MemTblKey::mpCmp->lessKey(a, b.mKey);
        }
        bool operator()(const MemTblKey& a, const void* b) const
        {
            return MemTblKey::mpCmp->lessKey(a.mKey, b);
        }
    };
    using KeySet = std::set<MemTblKey, Less>;
    using Iterator = KeySet::const_iterator;

    // Forward cursor: from begin to the end of the set.
    class MemTblResult : public MemTblResultBase
    {
    public:
        void* First() override;
        void* Next() override;
        void* Previous() override;

        Iterator mBegin{};
        Iterator mCurrent{};
        Iterator mEnd{};
        MemTblDataVectorBase* mStore = nullptr;
    };
    // Reverse cursor: from the entry before end down to begin.
    class MemTblReverseResult : public MemTblResultBase
    {
    public:
        void* First() override;
        void* Next() override;
        void* Previous() override;

        Iterator mBegin{};
        Iterator mCurrent{};
        Iterator mEnd{};
        MemTblDataVectorBase* mStore = nullptr;
    };

    explicit MemTblKeyVectorBase1(bool keyMayChange = true);
    ~MemTblKeyVectorBase1() override;

    void clear() override;
    bool insert(void* row) override;
    bool update(void* newRow, uint64_t position, void* oldRow) override;
    bool remove(uint64_t position) override;
    void pop_back() override;
    void reserve(uint64_t count) override;
    bool baseOnIndex() const override { return true; }
    bool prepareUpdate(void* newRow, uint64_t position, void* oldRow) override;
    void commitUpdate() override;
    void rollbackUpdate(void* newRow, uint64_t position, void* oldRow) override;
    bool mayRemove(uint64_t position) const override;
    uint64_t memoryBytes() const override;

    virtual bool lessKey(const void* a, const void* b) const = 0;
    virtual void deleteKey(void* key) = 0;
    virtual void* createKeyFromData(const void* row) = 0;
    // Builds the row's key into a key buffer of kKeySize bytes (keys are trivially copyable).
    virtual void makeKey(void* buffer, const void* row) const = 0;

    void* findKey(const void* key, MemTblDataVectorBase& store);
    void lower_boundKey(const void* key, MemTblDataVectorBase& store, MemTblOperator& op);
    void upper_boundKey(const void* key, MemTblDataVectorBase& store, MemTblOperator& op);
    void rlower_boundKey(const void* key, MemTblDataVectorBase& store, MemTblOperator& op);
    void rupper_boundKey(const void* key, MemTblDataVectorBase& store, MemTblOperator& op);
    MemTblResultBase* lower_boundKey(const void* key, MemTblDataVectorBase& store);
    MemTblResultBase* upper_boundKey(const void* key, MemTblDataVectorBase& store);
    MemTblResultBase* rlower_boundKey(const void* key, MemTblDataVectorBase& store);
    MemTblResultBase* rupper_boundKey(const void* key, MemTblDataVectorBase& store);

    // Searches from a record: its key built on the stack.
    void* findPtr(const void* record, MemTblDataVectorBase& store) override;
    void lower_bound(const void* record, MemTblDataVectorBase& store, MemTblOperator& op) override;
    void upper_bound(const void* record, MemTblDataVectorBase& store, MemTblOperator& op) override;
    void rlower_bound(const void* record, MemTblDataVectorBase& store, MemTblOperator& op) override;
    void rupper_bound(const void* record, MemTblDataVectorBase& store, MemTblOperator& op) override;
    MemTblResultBase* lower_bound(const void* record, MemTblDataVectorBase& store) override;
    MemTblResultBase* upper_bound(const void* record, MemTblDataVectorBase& store) override;
    MemTblResultBase* rlower_bound(const void* record, MemTblDataVectorBase& store) override;
    MemTblResultBase* rupper_bound(const void* record, MemTblDataVectorBase& store) override;

    uint64_t keyCount() const { return mSet.size(); }
    uint64_t keyArraySize() const { return mKeys.size(); }
    bool keyMayChange() const { return mKeyMayChange; }

protected:
    void skipSlot() override { mKeys.push_back(mSet.end()); }

private:
    // A key built on the stack from a record.
    struct StackKey
    {
        StackKey(const MemTblKeyVectorBase1& owner, const void* record) { owner.makeKey(mKey, record); }
        alignas(8) unsigned char mKey[kKeySize];
    };
    void erase(Iterator it);
    void* rowAt(Iterator it, MemTblDataVectorBase& store) const { return store.get(it->mPosition); }

    bool mKeyMayChange;
    KeySet mSet;
    std::vector<Iterator> mKeys; // per position: its set entry, or mSet.end()
    MemTblResult mResult;
    MemTblReverseResult mReverseResult;
    // The entry a prepared update added, and its position.
    bool mPending = false;
    Iterator mPendingEntry{};
    uint64_t mPendingPosition = 0;
};

// How a key K is built from a record T: the record's BaseKey for K = BaseKey, else K(record);
// a key whose class offers maySetKey(const T&) decides which records it can key.
template <class T, class K> struct MemTblKeyOf
{
    static K make(const T& record)
    {
        if constexpr (std::is_same_v<K, ::BaseKey>)
            return ::BaseKey(record.BaseKey.Session, record.BaseKey.Identifier);
        else
            return K(record);
    }
    static bool maySetKey(const T& record)
    {
        if constexpr (requires(const K& key) { key.maySetKey(record); })
            return make(record).maySetKey(record);
        else
            return true;
    }
};

// Unique key vector over records T keyed by K (see MemTblKeyOf; ordered by K's operator<,
// copied into the set entry).
template <class T, class K> class MemTblKeyVector : public MemTblKeyVectorBase1
{
    static_assert(sizeof(K) <= kKeySize && alignof(K) <= 8, "key too large for a set entry");
    static_assert(std::is_trivially_copyable_v<K> && std::is_trivially_destructible_v<K>);

public:
    using MemTblKeyVectorBase1::MemTblKeyVectorBase1;
    ~MemTblKeyVector() override { clear(); }

    bool lessKey(const void* a, const void* b) const override
    {
        return *static_cast<const K*>(a) < *static_cast<const K*>(b);
    }
    void deleteKey(void* key) override { delete static_cast<K*>(key); }
    void* createKeyFromData(const void* row) override
    {
        return new K(MemTblKeyOf<T, K>::make(*static_cast<const T*>(row)));
    }
    void makeKey(void* buffer, const void* row) const override
    {
        new (buffer) K(MemTblKeyOf<T, K>::make(*static_cast<const T*>(row)));
    }
    bool maySetKey(const void* record) const override
    {
        return MemTblKeyOf<T, K>::maySetKey(*static_cast<const T*>(record));
    }
    uint64_t KeyEntrySize() const override { return sizeof(K); }
    void error(const void*, const char* format, const char* operation, uint64_t position) const override
    {
        static const std::string names =
            MemTblTypeName(typeid(T).name()) + ":" + MemTblTypeName(typeid(K).name());
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, format, operation, names.c_str(),
               static_cast<uint32_t>(position));
    }
};
