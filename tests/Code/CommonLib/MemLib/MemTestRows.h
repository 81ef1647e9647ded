#pragma once
// Rows and keys of the table tests.

#include "MemTbl.h"
#include "MemTblKeyVector.h"
#include "MemTblKeyVectorMultiIndexLst.h"

#include <cstdint>

class MObjectFormat;
class MStaticFormat;

struct Row
{
    int32_t DataIndex = -1;
    int32_t A = 0;
    int32_t B = 0;
    int32_t Group = 0; // negative: no trade-side key
    int32_t Side = 0;

    void ObjectIterator(MObjectFormat&) {}
    static void StaticIterator(MStaticFormat&) {}
};

// Unique key on A.
struct KeyA
{
    int32_t mValue;
    explicit KeyA(const Row& row) : mValue(row.A) {}
    bool operator<(const KeyA& other) const { return mValue < other.mValue; }
};

// Unique key on B; a record with B 0 cannot be searched by it.
struct KeyB
{
    int32_t mValue;
    explicit KeyB(const Row& row) : mValue(row.B) {}
    bool operator<(const KeyB& other) const { return mValue < other.mValue; }
    bool maySetKey(const Row& row) const { return row.B != 0; }
};

// Two levels: Group, then Side; never chosen by the any-key index.
class GroupSideKey : public MemTblKeyVectorMultiIndexLst<Row>
{
public:
    uint64_t keyIndex(const void* row, uint64_t* levels) const override
    {
        const Row& r = *static_cast<const Row*>(row);
        if (r.Group < 0)
            return kNoKey;
        levels[0] = static_cast<uint64_t>(static_cast<int64_t>(r.Group));
        levels[1] = static_cast<uint64_t>(r.Side);
        return 2;
    }
    bool maySetKey(const void*) const override { return false; }
};

inline Row MakeRow(int32_t a, int32_t b, int32_t group = 0, int32_t side = 0)
{
    Row row;
    row.A = a;
    row.B = b;
    row.Group = group;
    row.Side = side;
    return row;
}
