#pragma once
// Fixed array field of a trading-system record: a loop of exactly N items in both walks, each
// item named by its index ("0", "1", ...). Unlike a plain MArray, whose static walk describes
// one item, the static walk offers every item, so that titles and tags line up with the
// instance walk.

#include "MArray.h"
#include "MRecord.h"

#include <cstdint>

template <class T, uint64_t N> class TrdArray : public MArray<T, N>
{
public:
    static void StaticIterator(MStaticFormat& format)
    {
        MTLoopStaticClassFunction<MArray<T, N>> descriptor;
        format.LoopStart(descriptor);
        for (uint64_t i = 0; i < N; ++i)
            if (format.LoopItem())
                MWalkStaticValue<MStaticWalkTypeOf<T>>(format);
        format.LoopEnd();
    }
};
