/*
 * Lets a fixed-size array be walked through a format, either item by item on a live object or, for
 * the type alone, with a single representative item.
 */
#pragma once

#include "MObjectClassFunction.h"
#include "MRecord.h"

#include <array>
#include <cstdint>

// Fixed array of N items: walked as a loop without a count.
template <class T, uint64_t N> class MArray : public std::array<T, N>
{
public:
    static constexpr bool msHasCount = false;

    void ObjectIterator(MObjectFormat& format)
    {
        MTLoopObjectClassFunction<MArray> descriptor(this);
        format.LoopStart(descriptor);
        // A refusal by LoopItem skips that item only; the walk still goes through all N.
        for (T& item : *this)
            if (format.LoopItem())
                MWalkValue(format, item);
        format.LoopEnd();
    }
    static void StaticIterator(MStaticFormat& format)
    {
        MTLoopStaticClassFunction<MArray> descriptor;
        format.LoopStart(descriptor);
        if (format.LoopItem())
            MWalkStaticValue<T>(format);
        format.LoopEnd();
    }
};
