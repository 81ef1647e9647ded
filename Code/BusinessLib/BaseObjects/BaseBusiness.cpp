/*
 * Walks the header fields between a class start and end, either on an object or statically by type
 * alone, once for each of the two key types.
 */
#include "BaseBusiness.h"

template <class Key, bool WithLength>
void MTBusinessHeader<Key, WithLength>::ObjectIterator(MObjectFormat& format)
{
    // WithLength picks the descriptor at compile time, so only the header that publishes attribute
    // lengths is described with them.
    std::conditional_t<WithLength, MTObjectClassFunctionWithLength<MTBusinessHeader>,
                       MTObjectClassFunction<MTBusinessHeader>>
        descriptor(this);
    format.ClassStart(descriptor);
    BASEBUSINESS_FIELDS(M_RECORD_WALK_FIELD)
    format.ClassEnd();
}

template <class Key, bool WithLength>
void MTBusinessHeader<Key, WithLength>::StaticIterator(MStaticFormat& format)
{
    MTStaticClassFunction<MTBusinessHeader> descriptor;
    format.ClassStart(descriptor);
    BASEBUSINESS_FIELDS(M_RECORD_WALK_STATIC_FIELD)
    format.ClassEnd();
}

// These match the header's extern template declarations; without them, other sources would not
// link.
template class MTBusinessHeader<::BaseKey, true>;
template class MTBusinessHeader<TypeBaseBusiness2Key, false>;
