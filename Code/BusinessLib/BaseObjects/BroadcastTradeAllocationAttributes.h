#pragma once
// Description tables of the trade-allocation record: its 72 attribute names, their lengths
// and their numeric tags (none for six attributes), in the order of the record's walks.
// The record takes them over by deriving from this class, so that its class descriptors
// MTObjectClassFunctionWithLength<R> and MTStaticClassFunction<R> read them as R's own.

#include <cstdint>
#include <string>

struct BroadcastTradeAllocationAttributes
{
    static constexpr uint64_t msCount = 72;

    // Name of attribute i; none for an index past the table.
    static const char* GetAttribut(uint64_t i);
    static uint64_t GetAttributeLength(uint64_t i);
    // Tag text of attribute i, or none.
    static const char* GetTag(uint64_t i);
    // Length of the tag text; 0 for an attribute without a tag.
    static uint64_t GetTagLength(uint64_t i);
};
