// Attribute names and tags of the trade-allocation record, in walk order, from its field list.

#include "BroadcastTradeAllocationAttributes.h"

namespace
{
struct Attribute
{
    const char* mName;
    uint64_t mLength;
    const char* mTag;
};

#define ATTRIBUTE(type, name, tag) {#name, sizeof(#name) - 1, tag},
constexpr Attribute kAttributes[] = {BROADCASTTRADEALLOCATION_FIELDS(ATTRIBUTE)};
#undef ATTRIBUTE
static_assert(sizeof(kAttributes) / sizeof(kAttributes[0]) == BroadcastTradeAllocationAttributes::msCount);

// Formats ask only for indexes of the walk; anything else answers as an attribute without a name.
const Attribute* Find(uint64_t i)
{
    return i < BroadcastTradeAllocationAttributes::msCount ? &kAttributes[i] : nullptr;
}
} // namespace

const char* BroadcastTradeAllocationAttributes::GetAttribut(uint64_t i)
{
    const Attribute* a = Find(i);
    return a ? a->mName : nullptr;
}

uint64_t BroadcastTradeAllocationAttributes::GetAttributeLength(uint64_t i)
{
    const Attribute* a = Find(i);
    return a ? a->mLength : 0;
}

const char* BroadcastTradeAllocationAttributes::GetTag(uint64_t i)
{
    const Attribute* a = Find(i);
    return a ? a->mTag : nullptr;
}

uint64_t BroadcastTradeAllocationAttributes::GetTagLength(uint64_t i)
{
    const char* tag = GetTag(i);
    return tag ? std::char_traits<char>::length(tag) : 0;
}
