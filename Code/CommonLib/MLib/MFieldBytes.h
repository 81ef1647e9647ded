#pragma once
// Walks of protocol records whose fields are plain characters and numbers laid out as their
// wire bytes: each field is handed to a format as the value type laid over its bytes, and
// a value type can be given the description of its bytes as they stand.

#include "MDescFormat.h"
#include "MRecord.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

// The value type V over the bytes of a record field (a character array or a number of V's
// own representation): same size, no stricter alignment, nothing but its value inside.
template <class V, class Field> V& MFieldAs(Field& field)
{
    static_assert(sizeof(V) == sizeof(Field) && alignof(V) <= alignof(Field));
    static_assert(std::is_standard_layout_v<V> && std::is_trivially_copyable_v<V>);
    return *reinterpret_cast<V*>(&field);
}

// One attribute of an instance walk over a field held as bytes.
template <class V, class Field> void MWalkFieldAs(MObjectFormat& format, Field& field)
{
    MWalkField(format, MFieldAs<V>(field));
}

// V described by its W stored characters up to the first NUL, as they stand: padding and
// leading zeros stay (fixed-width fields whose traces show them as sent).
template <class V, uint64_t W> class MWireForm : public V
{
public:
    using V::V;
    void GetDescFormat(MDescFormat& format, const std::string& path) const
    {
        const char* bytes = this->GetBuffer();
        format.Add(path, std::string(bytes, strnlen(bytes, W)));
    }
};
