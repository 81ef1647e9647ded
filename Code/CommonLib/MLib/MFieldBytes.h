#pragma once
// Protocol records whose fields are plain characters and numbers laid out as their wire bytes.
// A record lists its fields once as an X-macro of (value type, name) entries, the type in
// parentheses, optionally followed by a tag text:
//
//   #define MYMSG_FIELDS(X) X((MEnumAlpha<EnumMyType, 3>), MsgType, "35") X((MyText<20>), Name, nullptr)
//   struct MyMsg
//   {
//       MYMSG_FIELDS(M_BYTES_DECLARE_FIELD) // char MsgType; char Name[20];
//       static const char* GetAttribut(uint64_t i);
//       void ObjectIterator(MObjectFormat& format);
//   };
//
// and its source file defines the names (M_RECORD_DEFINE_ATTRIBUTES, or with the tags
// M_RECORD_DEFINE_NAME_AND_TAG_TABLES) and the walk, whose body is
// M_BYTES_CLASS_WALK(MyMsg, MYMSG_FIELDS, MTObjectClassFunction). The walk hands each field to
// the format as its value type laid over the field's bytes.

#include "MDescFormat.h"
#include "MRecord.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

// The value type V over the bytes of a record field (a character array or a number of V's
// own representation): same size, no stricter alignment, nothing but its value inside.
template <class V, class Field> V& MFieldAs(Field& field)
{
    static_assert(sizeof(V) == sizeof(Field) && alignof(V) <= alignof(Field));
    static_assert(std::is_standard_layout_v<V> && std::is_trivially_copyable_v<V>);
    return *reinterpret_cast<V*>(&field);
}

// The storage of a value type V in a record: the arithmetic type it holds (its Get()), or
// sizeof(V) characters.
template <class V> struct MFieldStorage
{
    using type = char[sizeof(V)];
};
template <class V>
requires std::is_arithmetic_v<std::remove_cvref_t<decltype(std::declval<const V&>().Get())>>
struct MFieldStorage<V>
{
    using type = std::remove_cvref_t<decltype(std::declval<const V&>().Get())>;
};
template <class V> using MFieldStorageOf = typename MFieldStorage<V>::type;

// One attribute of an instance walk over a field held as bytes.
template <class V, class Field> void MWalkFieldAs(MObjectFormat& format, Field& field)
{
    MWalkField(format, MFieldAs<V>(field));
}

// Field-list callbacks: the member declaration, the walk of one field, the attribute name's length.
#define M_BYTES_DECLARE_FIELD(type, name, ...) MFieldStorageOf<M_FIELD_TYPE(type)> name;
#define M_BYTES_WALK_FIELD(type, name, ...) MWalkFieldAs<M_FIELD_TYPE(type)>(format, name);
#define M_BYTES_FIELD_NAME_LENGTH(type, name, ...) sizeof(#name) - 1,

// The statements of one class level of an instance walk: the class descriptor DESCRIPTOR<Class>
// over this record, then every field of FIELDS.
#define M_BYTES_CLASS_WALK(Class, FIELDS, DESCRIPTOR)                                                        \
    {                                                                                                        \
        DESCRIPTOR<Class> descriptor(this);                                                                  \
        format.ClassStart(descriptor);                                                                       \
        FIELDS(M_BYTES_WALK_FIELD)                                                                           \
        format.ClassEnd();                                                                                   \
    }

// Defines Class::GetAttributeLength, the lengths of the attribute names of FIELDS.
#define M_BYTES_DEFINE_ATTRIBUTE_LENGTHS(Class, FIELDS)                                                      \
    uint64_t Class::GetAttributeLength(uint64_t i)                                                           \
    {                                                                                                        \
        static constexpr uint64_t lengths[] = {FIELDS(M_BYTES_FIELD_NAME_LENGTH)};                           \
        return i < sizeof(lengths) / sizeof(lengths[0]) ? lengths[i] : 0;                                    \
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
