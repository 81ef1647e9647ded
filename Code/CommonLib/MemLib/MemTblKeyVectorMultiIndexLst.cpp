#include "MemTblKeyVectorMultiIndexLst.h"

#include <cstring>

// ---- level tree ----

MMultiIndexVector::~MMultiIndexVector()
{
    FreeLevels(mRoot);
}

MMultiIndexVector::Node* MMultiIndexVector::Find(const Node& node, uint64_t value)
{
    if (node.mCapacity <= kLinear)
    {
        for (uint32_t i = 0; i < node.mCount; ++i)
            if (node.mChildren[i].mValue == value)
                return node.mChildren[i].mNode;
        return nullptr;
    }
    for (uint32_t i = Slot(value, node.mCapacity);; i = (i + 1) & (node.mCapacity - 1))
    {
        const Child& child = node.mChildren[i];
        if (child.mNode == nullptr)
            return nullptr;
        if (child.mValue == value)
            return child.mNode;
    }
}

void MMultiIndexVector::Grow(Node& node)
{
    const uint32_t capacity = node.mCapacity == 0 ? 2 : node.mCapacity * 2;
    Child* children = new Child[capacity]();
    if (capacity <= kLinear)
    {
        if (node.mCount > 0)
            std::memcpy(children, node.mChildren, node.mCount * sizeof(Child));
    }
    else
    {
        // Open addressing at most half full.
        const uint32_t used = node.mCapacity <= kLinear ? node.mCount : node.mCapacity;
        for (uint32_t i = 0; i < used; ++i)
        {
            const Child& child = node.mChildren[i];
            if (child.mNode == nullptr)
                continue;
            uint32_t slot = Slot(child.mValue, capacity);
            while (children[slot].mNode != nullptr)
                slot = (slot + 1) & (capacity - 1);
            children[slot] = child;
        }
    }
    mBytes += static_cast<uint64_t>(capacity - node.mCapacity) * sizeof(Child);
    delete[] node.mChildren;
    node.mChildren = children;
    node.mCapacity = capacity;
}

MMultiIndexVector::Node* MMultiIndexVector::FindOrAdd(Node& node, uint64_t value)
{
    if (Node* child = Find(node, value))
        return child;
    if (node.mCapacity <= kLinear ? node.mCount == node.mCapacity : (node.mCount + 1) * 2 > node.mCapacity)
        Grow(node);
    Node* child = new Node();
    ++mNodes;
    mBytes += sizeof(Node);
    if (node.mCapacity <= kLinear)
        node.mChildren[node.mCount] = Child{value, child};
    else
    {
        uint32_t slot = Slot(value, node.mCapacity);
        while (node.mChildren[slot].mNode != nullptr)
            slot = (slot + 1) & (node.mCapacity - 1);
        node.mChildren[slot] = Child{value, child};
    }
    ++node.mCount;
    return child;
}

void** MMultiIndexVector::Set(uint64_t levels, const uint64_t* values)
{
    Node* node = &mRoot;
    for (uint64_t i = 0; i < levels; ++i)
        node = FindOrAdd(*node, values[i]);
    return &node->mValue;
}

void** MMultiIndexVector::Get(uint64_t levels, const uint64_t* values) const
{
    const Node* node = &mRoot;
    for (uint64_t i = 0; i < levels && node != nullptr; ++i)
        node = Find(*node, values[i]);
    return node != nullptr ? const_cast<void**>(&node->mValue) : nullptr;
}

void MMultiIndexVector::FreeLevels(Node& node)
{
    const uint32_t used = node.mCapacity <= kLinear ? node.mCount : node.mCapacity;
    for (uint32_t i = 0; i < used; ++i)
        if (Node* child = node.mChildren[i].mNode)
        {
            FreeLevels(*child);
            delete child;
            --mNodes;
            mBytes -= sizeof(Node);
        }
    mBytes -= static_cast<uint64_t>(node.mCapacity) * sizeof(Child);
    delete[] node.mChildren;
    node = Node();
}

// ---- lists ----

void MemTblKeyVectorBaseMultiIndexLst::Append(MemTblLstHead* head, MemTblLstItem* item)
{
    item->mHead = head;
    item->mPrevious = head->mLast;
    item->mNext = nullptr;
    if (head->mLast != nullptr)
        head->mLast->mNext = item;
    else
        head->mFirst = item;
    head->mLast = item;
}

void MemTblKeyVectorBaseMultiIndexLst::Unlink(MemTblLstItem* item)
{
    MemTblLstHead* head = item->mHead;
    if (head == nullptr)
        return;
    if (item->mPrevious != nullptr)
        item->mPrevious->mNext = item->mNext;
    else
        head->mFirst = item->mNext;
    if (item->mNext != nullptr)
        item->mNext->mPrevious = item->mPrevious;
    else
        head->mLast = item->mPrevious;
    item->mPrevious = item->mNext = nullptr;
    item->mHead = nullptr;
}

void MemTblKeyVectorBaseMultiIndexLst::moveTo(MemTblLstItem* item, MemTblLstHead* head)
{
    if (item->mHead == head)
        return;
    Unlink(item);
    Append(head, item);
}

uint64_t MemTblKeyVectorBaseMultiIndexLst::levelsOf(const void* record)
{
    const uint64_t count = keyIndex(record, mLevels);
    // More levels than the buffer holds is a key this index cannot have.
    return count > kMaxLevels ? kNoKey : count;
}

MemTblLstHead* MemTblKeyVectorBaseMultiIndexLst::headOf(uint64_t count)
{
    void** slot = mTree.Get(count, mLevels);
    return slot != nullptr ? static_cast<MemTblLstHead*>(*slot) : nullptr;
}

MemTblLstHead* MemTblKeyVectorBaseMultiIndexLst::createHeadOf(uint64_t count)
{
    void** slot = mTree.Set(count, mLevels);
    if (*slot == nullptr)
    {
        mHeads.emplace_back();
        *slot = &mHeads.back();
    }
    return static_cast<MemTblLstHead*>(*slot);
}

MemTblLstItem* MemTblKeyVectorBaseMultiIndexLst::GetCreateLstItem(uint64_t position)
{
    while (mItems.size() <= position)
    {
        mItems.emplace_back();
        mItems.back().mPosition = mItems.size() - 1;
    }
    return &mItems[position];
}

MemTblLstHead* MemTblKeyVectorBaseMultiIndexLst::GetLstHead(const void* record)
{
    const uint64_t count = levelsOf(record);
    return count == kNoKey ? nullptr : headOf(count);
}

MemTblLstHead* MemTblKeyVectorBaseMultiIndexLst::GetCreateLstHead(const void* record)
{
    const uint64_t count = levelsOf(record);
    return count == kNoKey ? nullptr : createHeadOf(count);
}

bool MemTblKeyVectorBaseMultiIndexLst::insert(void* row)
{
    const uint64_t count = levelsOf(row);
    if (count == kNoKey)
        return true;
    MemTblLstHead* head = createHeadOf(count);
    Append(head, GetCreateLstItem(getDataIndex(row)));
    return true;
}

bool MemTblKeyVectorBaseMultiIndexLst::update(void* newRow, uint64_t position, void* oldRow)
{
    if (newRow == oldRow)
        return true;
    const uint64_t count = levelsOf(newRow);
    if (count == kNoKey)
    {
        if (position < mItems.size())
            Unlink(&mItems[position]);
        return true;
    }
    MemTblLstHead* head = createHeadOf(count);
    moveTo(GetCreateLstItem(position), head);
    return true;
}

bool MemTblKeyVectorBaseMultiIndexLst::prepareUpdate(void* newRow, uint64_t position, void* oldRow)
{
    // This index never refuses: the move waits until every key vector accepted.
    mPendingRow = newRow == oldRow ? nullptr : newRow;
    mPendingPosition = position;
    return true;
}

void MemTblKeyVectorBaseMultiIndexLst::commitUpdate()
{
    if (mPendingRow != nullptr)
        update(mPendingRow, mPendingPosition, nullptr);
    mPendingRow = nullptr;
}

bool MemTblKeyVectorBaseMultiIndexLst::removeData(uint64_t position)
{
    if (position < mItems.size())
        Unlink(&mItems[position]);
    return true;
}

void MemTblKeyVectorBaseMultiIndexLst::pop_back()
{
    if (mStore != nullptr && mStore->size() > 0)
        removeData(mStore->size() - 1);
}

void MemTblKeyVectorBaseMultiIndexLst::reserve(uint64_t count)
{
    if (mItems.size() < count)
        GetCreateLstItem(count - 1);
}

bool MemTblKeyVectorBaseMultiIndexLst::positionOfRecord(const void* record, uint64_t& position) const
{
    position = getDataIndex(record);
    if (mStore == nullptr || position >= mStore->size())
    {
        error(record, "%s: position of %s beyond the row store (%u)", "KeyWC", position);
        return false;
    }
    return true;
}

bool MemTblKeyVectorBaseMultiIndexLst::AddToKeyWC(const void* record)
{
    const uint64_t count = levelsOf(record);
    if (count == kNoKey)
        return true;
    uint64_t position = 0;
    if (!positionOfRecord(record, position))
        return false;
    moveTo(GetCreateLstItem(position), createHeadOf(count));
    return true;
}

bool MemTblKeyVectorBaseMultiIndexLst::RemoveFromKeyWC(const void* record)
{
    const uint64_t count = levelsOf(record);
    if (count == kNoKey || headOf(count) == nullptr)
        return true;
    uint64_t position = 0;
    if (!positionOfRecord(record, position))
        return false;
    return removeData(position);
}

void* MemTblKeyVectorBaseMultiIndexLst::findPtr(const void* record, MemTblDataVectorBase& store)
{
    MemTblLstHead* head = GetLstHead(record);
    return head != nullptr && head->mFirst != nullptr ? store.get(head->mFirst->mPosition) : nullptr;
}

void MemTblKeyVectorBaseMultiIndexLst::lower_bound(const void* record, MemTblDataVectorBase& store,
                                                   MemTblOperator& op)
{
    if (MemTblLstHead* head = GetLstHead(record))
        for (MemTblLstItem* item = head->mFirst; item != nullptr; item = item->mNext)
            if (!op.Apply(store.get(item->mPosition)))
                return;
}

void MemTblKeyVectorBaseMultiIndexLst::rupper_bound(const void* record, MemTblDataVectorBase& store,
                                                    MemTblOperator& op)
{
    if (MemTblLstHead* head = GetLstHead(record))
        for (MemTblLstItem* item = head->mLast; item != nullptr; item = item->mPrevious)
            if (!op.Apply(store.get(item->mPosition)))
                return;
}

MemTblResultBase* MemTblKeyVectorBaseMultiIndexLst::lower_bound(const void* record,
                                                                MemTblDataVectorBase& store)
{
    mResult.mHead = GetLstHead(record);
    mResult.mCurrent = nullptr;
    mResult.mStore = &store;
    return &mResult;
}

MemTblResultBase* MemTblKeyVectorBaseMultiIndexLst::upper_bound(const void*, MemTblDataVectorBase& store)
{
    mResult.mHead = nullptr;
    mResult.mCurrent = nullptr;
    mResult.mStore = &store;
    return &mResult;
}

MemTblResultBase* MemTblKeyVectorBaseMultiIndexLst::rlower_bound(const void*, MemTblDataVectorBase& store)
{
    mReverseResult.mHead = nullptr;
    mReverseResult.mCurrent = nullptr;
    mReverseResult.mStore = &store;
    return &mReverseResult;
}

MemTblResultBase* MemTblKeyVectorBaseMultiIndexLst::rupper_bound(const void* record,
                                                                 MemTblDataVectorBase& store)
{
    mReverseResult.mHead = GetLstHead(record);
    mReverseResult.mCurrent = nullptr;
    mReverseResult.mStore = &store;
    return &mReverseResult;
}

void MemTblKeyVectorBaseMultiIndexLst::Free()
{
    mHeads.clear();
    mItems.clear();
    mTree.FreeLevels(mTree.root());
    mResult = MemTblResult();
    mReverseResult = MemTblReverseResult();
    mPendingRow = nullptr;
}

void MemTblKeyVectorBaseMultiIndexLst::ClearData()
{
    for (MemTblLstItem& item : mItems)
        item.mPrevious = item.mNext = nullptr, item.mHead = nullptr;
    for (MemTblLstHead& head : mHeads)
        head.mFirst = head.mLast = nullptr;
}

void MemTblKeyVectorBaseMultiIndexLst::ReserveIndex(uint64_t levels, const uint64_t* sizes, bool createHeads)
{
    if (levels == 0 || levels > kMaxLevels)
        return;
    for (uint64_t i = 0; i < levels; ++i)
    {
        if (sizes[i] == 0)
            return;
        mLevels[i] = 0;
    }
    for (;;)
    {
        void** slot = mTree.Set(levels, mLevels);
        if (createHeads && *slot == nullptr)
        {
            mHeads.emplace_back();
            *slot = &mHeads.back();
        }
        uint64_t level = 0;
        while (level < levels && ++mLevels[level] == sizes[level])
            mLevels[level++] = 0;
        if (level == levels)
            return;
    }
}

bool MemTblKeyVectorBaseMultiIndexLst::IntegrityCheck(MemTblDataVectorBase& store,
                                                      const std::string& tableName, uint64_t keyIndex)
{
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Integrity Table check %s, Key %u", tableName.c_str(),
           static_cast<uint32_t>(keyIndex));
    bool passed = true;
    for (uint64_t position = 0; position < store.size(); ++position)
    {
        void* row = store.get(position);
        if (row == nullptr)
            continue;
        MemTblLstHead* head = GetLstHead(row);
        if (head == nullptr)
            continue;
        if (position >= mItems.size() || mItems[position].mHead != head)
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Integrity Error Table %s, Key %u, Index %u",
                   tableName.c_str(), static_cast<uint32_t>(keyIndex), static_cast<uint32_t>(position));
            passed = false;
        }
    }
    return passed;
}

uint64_t MemTblKeyVectorBaseMultiIndexLst::memoryBytes() const
{
    return mTree.MemoryBytes() + mHeads.size() * sizeof(MemTblLstHead) +
           mItems.size() * sizeof(MemTblLstItem);
}

// ---- cursors ----

namespace
{
void* RowOf(MemTblDataVectorBase* store, MemTblLstItem* item)
{
    return item != nullptr && store != nullptr ? store->get(item->mPosition) : nullptr;
}
} // namespace

void* MemTblKeyVectorBaseMultiIndexLst::MemTblResult::First()
{
    mCurrent = mHead != nullptr ? mHead->mFirst : nullptr;
    return RowOf(mStore, mCurrent);
}

void* MemTblKeyVectorBaseMultiIndexLst::MemTblResult::Next()
{
    if (mCurrent == nullptr)
        return nullptr;
    mCurrent = mCurrent->mNext;
    return RowOf(mStore, mCurrent);
}

void* MemTblKeyVectorBaseMultiIndexLst::MemTblResult::Previous()
{
    if (mCurrent == nullptr)
        return nullptr;
    mCurrent = mCurrent->mPrevious;
    return RowOf(mStore, mCurrent);
}

void* MemTblKeyVectorBaseMultiIndexLst::MemTblReverseResult::First()
{
    mCurrent = mHead != nullptr ? mHead->mLast : nullptr;
    return RowOf(mStore, mCurrent);
}

void* MemTblKeyVectorBaseMultiIndexLst::MemTblReverseResult::Next()
{
    if (mCurrent == nullptr)
        return nullptr;
    mCurrent = mCurrent->mPrevious;
    return RowOf(mStore, mCurrent);
}

void* MemTblKeyVectorBaseMultiIndexLst::MemTblReverseResult::Previous()
{
    if (mCurrent == nullptr)
        return nullptr;
    mCurrent = mCurrent->mNext;
    return RowOf(mStore, mCurrent);
}
