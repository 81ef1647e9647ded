#pragma once
// The multi-index list key vector: a row's key is a short sequence of level values, a level
// tree leads from it to the list of the rows that share it, oldest first.

#include "MError.h"
#include "MemTblKeyVector.h"

#include <cstdint>
#include <deque>
#include <string>
#include <typeinfo>

// The level tree. A node holds the value slot of the key ending at it and its children by
// level value. Nodes are sparse: a node holds only the values used below it (a short list,
// or an open-addressing table once it has more than kLinear children), so memory follows
// the keys used, never the largest value.
class MMultiIndexVector
{
public:
    static constexpr uint32_t kLinear = 8;

    struct Node;
    struct Child
    {
        uint64_t mValue;
        Node* mNode; // none: a free entry
    };
    struct Node
    {
        void* mValue = nullptr;
        Child* mChildren = nullptr;
        uint32_t mCount = 0;
        uint32_t mCapacity = 0;
    };

    MMultiIndexVector() = default;
    ~MMultiIndexVector();
    MMultiIndexVector(const MMultiIndexVector&) = delete;
    MMultiIndexVector& operator=(const MMultiIndexVector&) = delete;

    // The value slot of the key, its path made as needed; never none.
    void** Set(uint64_t levels, const uint64_t* values);
    // The value slot of the key, or none when its path does not exist.
    void** Get(uint64_t levels, const uint64_t* values) const;
    // Frees every node below the node and empties it, its value slot included; the values
    // are never destroyed.
    void FreeLevels(Node& node);

    Node& root() { return mRoot; }
    // Children entries of the node (used and free).
    static uint32_t Width(const Node& node) { return node.mCapacity; }
    uint64_t NodeCount() const { return mNodes; }
    uint64_t MemoryBytes() const { return mBytes; }

private:
    static Node* Find(const Node& node, uint64_t value);
    Node* FindOrAdd(Node& node, uint64_t value);
    void Grow(Node& node);
    static uint32_t Slot(uint64_t value, uint32_t capacity)
    {
        return static_cast<uint32_t>((value * 0x9E3779B97F4A7C15ull) >> 32) & (capacity - 1);
    }

    Node mRoot;
    uint64_t mNodes = 0;
    uint64_t mBytes = 0;
};

struct MemTblLstItem;

// The list of one key.
struct MemTblLstHead
{
    MemTblLstItem* mFirst = nullptr;
    MemTblLstItem* mLast = nullptr;
};

// The place of one row position in a list.
struct MemTblLstItem
{
    MemTblLstItem* mPrevious = nullptr;
    MemTblLstItem* mNext = nullptr;
    MemTblLstHead* mHead = nullptr; // none: in no list
    uint64_t mPosition = 0;
};

// Key vector for keys that many rows share.
class MemTblKeyVectorBaseMultiIndexLst : public MemTblKeyVectorBase
{
public:
    static constexpr uint64_t kNoKey = ~0ull;
    static constexpr uint64_t kMaxLevels = 64;

    // Forward cursor over one list.
    class MemTblResult : public MemTblResultBase
    {
    public:
        void* First() override;
        void* Next() override;
        void* Previous() override;

        MemTblLstHead* mHead = nullptr;
        MemTblLstItem* mCurrent = nullptr;
        MemTblDataVectorBase* mStore = nullptr;
    };
    // Reverse cursor over one list.
    class MemTblReverseResult : public MemTblResultBase
    {
    public:
        void* First() override;
        void* Next() override;
        void* Previous() override;

        MemTblLstHead* mHead = nullptr;
        MemTblLstItem* mCurrent = nullptr;
        MemTblDataVectorBase* mStore = nullptr;
    };

    explicit MemTblKeyVectorBaseMultiIndexLst(bool flag = true) : mFlag(flag) {}
    ~MemTblKeyVectorBaseMultiIndexLst() override { Free(); }

    void clear() override { Free(); }
    bool insert(void* row) override;
    bool update(void* newRow, uint64_t position, void* oldRow) override;
    bool remove(uint64_t position) override { return removeData(position); }
    void pop_back() override;
    void reserve(uint64_t count) override;
    void setDataVector(MemTblDataVectorBase* store) override { mStore = store; }
    bool RemoveFromKeyWC(const void* record) override;
    bool AddToKeyWC(const void* record) override;
    void* findPtr(const void* record, MemTblDataVectorBase& store) override;
    void lower_bound(const void* record, MemTblDataVectorBase& store, MemTblOperator& op) override;
    void upper_bound(const void*, MemTblDataVectorBase&, MemTblOperator&) override {}
    void rlower_bound(const void*, MemTblDataVectorBase&, MemTblOperator&) override {}
    void rupper_bound(const void* record, MemTblDataVectorBase& store, MemTblOperator& op) override;
    MemTblResultBase* lower_bound(const void* record, MemTblDataVectorBase& store) override;
    MemTblResultBase* upper_bound(const void* record, MemTblDataVectorBase& store) override;
    MemTblResultBase* rlower_bound(const void* record, MemTblDataVectorBase& store) override;
    MemTblResultBase* rupper_bound(const void* record, MemTblDataVectorBase& store) override;
    bool baseOnIndex() const override { return true; }
    uint64_t KeyEntrySize() const override { return 8; }
    bool IntegrityCheck(MemTblDataVectorBase& store, const std::string& tableName,
                        uint64_t keyIndex) override;
    bool prepareUpdate(void* newRow, uint64_t position, void* oldRow) override;
    void commitUpdate() override;
    void rollbackUpdate(void*, uint64_t, void*) override { mPendingRow = nullptr; }
    uint64_t memoryBytes() const override;

    // The row's position, as the row store recorded it in the row.
    virtual uint64_t getDataIndex(const void* row) const = 0;
    // Fills the levels and returns their count, or kNoKey for a row without key.
    virtual uint64_t keyIndex(const void* row, uint64_t* levels) const = 0;

    void Free();
    void ClearData();
    void ReserveIndex(uint64_t levels, const uint64_t* sizes, bool createHeads);
    MemTblLstHead* GetLstHead(const void* record);
    MemTblLstHead* GetCreateLstHead(const void* record);
    MemTblLstItem* GetCreateLstItem(uint64_t position);
    bool removeData(uint64_t position);

    MMultiIndexVector& levels() { return mTree; }
    uint64_t headCount() const { return mHeads.size(); }
    uint64_t itemCount() const { return mItems.size(); }
    bool flag() const { return mFlag; }

private:
    uint64_t levelsOf(const void* record);
    MemTblLstHead* headOf(uint64_t count);
    MemTblLstHead* createHeadOf(uint64_t count);
    static void Append(MemTblLstHead* head, MemTblLstItem* item);
    static void Unlink(MemTblLstItem* item);
    void moveTo(MemTblLstItem* item, MemTblLstHead* head);
    bool positionOfRecord(const void* record, uint64_t& position) const;

    bool mFlag;
    MMultiIndexVector mTree;
    std::deque<MemTblLstHead> mHeads;
    std::deque<MemTblLstItem> mItems;
    uint64_t mLevels[kMaxLevels] = {};
    MemTblResult mResult;
    MemTblReverseResult mReverseResult;
    MemTblDataVectorBase* mStore = nullptr;
    void* mPendingRow = nullptr;
    uint64_t mPendingPosition = 0;
};

// Multi-index list key vector over records T, whose position is their DataIndex.
template <class T> class MemTblKeyVectorMultiIndexLst : public MemTblKeyVectorBaseMultiIndexLst
{
public:
    using MemTblKeyVectorBaseMultiIndexLst::MemTblKeyVectorBaseMultiIndexLst;

    uint64_t getDataIndex(const void* row) const override
    {
        return static_cast<uint32_t>(static_cast<const T*>(row)->DataIndex);
    }
    void error(const void*, const char* format, const char* operation, uint64_t position) const override
    {
        static const std::string name = MemTblTypeName(typeid(T).name());
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, format, operation, name.c_str(),
               static_cast<uint32_t>(position));
    }
};
