#pragma once

// Record walks generated from one field list. A record lists its fields once as an
// X-macro of (type, name) pairs, the type in parentheses:
//
//   #define MYRECORD_FIELDS(X) X((BaseKey), Key) X((MZString<8, MValAccept>), Name)
//   class MyRecord
//   {
//   public:
//       M_RECORD_FIELDS(MYRECORD_FIELDS)
//       M_RECORD_WALKS(MyRecord, MYRECORD_FIELDS)
//       static const char* GetTag(uint64_t) { return nullptr; }
//   };
//
// which declares the fields and generates the attribute-name table, ObjectIterator,
// StaticIterator and equality. Derived records use M_RECORD_WALKS_DERIVED.
//
// A record in a header only declares them (M_RECORD_WALKS_DECLARE, with
// M_RECORD_ATTRIBUTES_DECLARE unless the class names its attributes itself) and its
// source file defines them once with the matching M_RECORD_DEFINE_WALKS* macro, so that
// a file that merely uses the record does not generate its walks:
//
//   // MyRecord.h                                // MyRecord.cpp
//   M_RECORD_FIELDS(MYRECORD_FIELDS)             M_RECORD_DEFINE_WALKS(MyRecord, MYRECORD_FIELDS)
//   M_RECORD_ATTRIBUTES_DECLARE
//   M_RECORD_WALKS_DECLARE(MyRecord)

#include "MObjectClassFunction.h"
#include "MObjectFormat.h"
#include "MObjectFunction.h"
#include "MStaticFormat.h"
#include "MStaticFunction.h"

#include <cstdint>

template <class T> struct MFieldArgType;
template <class T> struct MFieldArgType<void(T)>
{
    using type = T;
};
#define M_FIELD_TYPE(fieldType) typename MFieldArgType<void fieldType>::type

// A nested record (or array) walks itself; a plain field goes through its descriptor.
template <class T>
concept MNestedRecord = requires(T& value, MObjectFormat& format)
{
    value.ObjectIterator(format);
};
template <class T>
concept MStaticNestedRecord = requires(MStaticFormat& format)
{
    T::StaticIterator(format);
};

// A value without its ClassAttribute (array items).
template <class T> inline void MWalkValue(MObjectFormat& format, T& field)
{
    if constexpr (MNestedRecord<T>)
        field.ObjectIterator(format);
    else
    {
        MTObjectFunction<T> function(&field);
        format.AddFunction(function);
    }
}

// One attribute of an instance walk: ClassAttribute, then the field or nested record.
template <class T> inline void MWalkField(MObjectFormat& format, T& field)
{
    if (!format.ClassAttribute())
        return;
    MWalkValue(format, field);
}

template <class T> inline void MWalkStaticValue(MStaticFormat& format)
{
    if constexpr (MStaticNestedRecord<T>)
        T::StaticIterator(format);
    else
    {
        MTStaticFunction<T> function;
        format.AddFunction(function);
    }
}

template <class T> inline void MWalkStaticField(MStaticFormat& format)
{
    if (format.ClassAttribute())
        MWalkStaticValue<T>(format);
}

// A field list's entries may carry further columns after (type, name), such as a tag
// text; these callbacks ignore them.
#define M_RECORD_DECLARE_FIELD(type, name, ...) M_FIELD_TYPE(type) name{};
#define M_RECORD_FIELD_NAME(type, name, ...) #name,
#define M_RECORD_WALK_FIELD(type, name, ...) MWalkField(format, name);
#define M_RECORD_WALK_STATIC_FIELD(type, name, ...) MWalkStaticField<M_FIELD_TYPE(type)>(format);
#define M_RECORD_EQUAL_FIELD(type, name, ...) &&name == other.name
// The tag column of a (type, name, tag) list: a text or nullptr.
#define M_RECORD_FIELD_TAG(type, name, tag, ...) tag,

// Type a static walk describes a field with; a field type that only changes the text
// forms of a plain value type is described as that value type.
template <class T> struct MStaticWalkType
{
    using type = T;
};
template <class T> using MStaticWalkTypeOf = typename MStaticWalkType<T>::type;
#define M_RECORD_WALK_STATIC_DESCRIBED(type, name, ...)                                                      \
    MWalkStaticField<MStaticWalkTypeOf<M_FIELD_TYPE(type)>>(format);

#define M_RECORD_FIELDS(FIELDS) FIELDS(M_RECORD_DECLARE_FIELD)

#define M_RECORD_ATTRIBUTES(FIELDS) M_RECORD_ATTRIBUTES_IN(static, , FIELDS)
#define M_RECORD_ATTRIBUTES_DECLARE static const char* GetAttribut(uint64_t i);
#define M_RECORD_DEFINE_ATTRIBUTES(Class, FIELDS) M_RECORD_ATTRIBUTES_IN(, Class::, FIELDS)
// The attribute-name table as a static member (STATIC static, SCOPE empty) or as the
// definition of one declared before (STATIC empty, SCOPE Class::).
#define M_RECORD_ATTRIBUTES_IN(STATIC, SCOPE, FIELDS)                                                        \
    STATIC const char* SCOPE GetAttribut(uint64_t i)                                                         \
    {                                                                                                        \
        static const char* const names[] = {FIELDS(M_RECORD_FIELD_NAME)};                                    \
        return i < sizeof(names) / sizeof(names[0]) ? names[i] : nullptr;                                    \
    }

#define M_RECORD_WALK_BODY(Class, FIELDS, BASE_WALK, BASE_STATIC_WALK, BASE_EQUAL)                           \
    M_RECORD_ATTRIBUTES(FIELDS)                                                                              \
    M_RECORD_WALK_BODY_NAMED(Class, FIELDS, BASE_WALK, BASE_STATIC_WALK, BASE_EQUAL)

// As M_RECORD_WALK_BODY for classes whose attribute names differ from their member names:
// the class supplies GetAttribut (for example by deriving from a name table).
#define M_RECORD_WALK_BODY_NAMED(Class, FIELDS, BASE_WALK, BASE_STATIC_WALK, BASE_EQUAL)                     \
    M_RECORD_WALK_BODY_OVER(Class, FIELDS, FIELDS, MTObjectClassFunction, BASE_WALK, BASE_STATIC_WALK,       \
                            BASE_EQUAL)

// A field the instance walk passes over: its attribute index is used up (later fields keep
// their own names and indexes), but nothing is visited, written or read.
#define M_RECORD_PASS_OVER(type, name, ...) (void)format.ClassAttribute();

// The walks and equality with an instance walk over WALK instead of FIELDS (FIELDS with
// passed-over fields as M_RECORD_PASS_OVER entries, or without fields it leaves out at the
// end) and the class descriptor DESCRIPTOR<Class>. The static walk and equality keep every
// field of FIELDS.
#define M_RECORD_WALK_BODY_OVER(Class, FIELDS, WALK, DESCRIPTOR, BASE_WALK, BASE_STATIC_WALK, BASE_EQUAL)    \
    M_RECORD_WALK_BODY_OF(Class, WALK, DESCRIPTOR, BASE_WALK, BASE_STATIC_WALK,                              \
                          FIELDS(M_RECORD_WALK_STATIC_FIELD), BASE_EQUAL FIELDS(M_RECORD_EQUAL_FIELD))

// The walks and equality from their parts: the instance walk over WALK with the class
// descriptor DESCRIPTOR<Class>, the static walk running the statements STATIC_FIELDS, and
// equality as the expression EQUAL.
#define M_RECORD_WALK_BODY_OF(Class, WALK, DESCRIPTOR, BASE_WALK, BASE_STATIC_WALK, STATIC_FIELDS, EQUAL)    \
    M_RECORD_WALK_FUNCTIONS(static, , Class, WALK, DESCRIPTOR, BASE_WALK, BASE_STATIC_WALK, STATIC_FIELDS,   \
                            EQUAL)                                                                           \
    M_RECORD_NOT_EQUAL(Class)

// The walks and equality in a source file, for a class that declared them with
// M_RECORD_WALKS_DECLARE (arguments as M_RECORD_WALK_BODY_OF).
#define M_RECORD_DEFINE_WALKS_OF(Class, WALK, DESCRIPTOR, BASE_WALK, BASE_STATIC_WALK, STATIC_FIELDS, EQUAL) \
    M_RECORD_WALK_FUNCTIONS(, Class::, Class, WALK, DESCRIPTOR, BASE_WALK, BASE_STATIC_WALK, STATIC_FIELDS,  \
                            EQUAL)

// The declarations in the class body that M_RECORD_DEFINE_WALKS* define.
#define M_RECORD_WALKS_DECLARE(Class)                                                                        \
    M_RECORD_ITERATORS_DECLARE                                                                               \
    bool operator==(const Class& other) const;                                                               \
    M_RECORD_NOT_EQUAL(Class)
// Only the two walks, for a record that keeps its equality in its header.
#define M_RECORD_ITERATORS_DECLARE                                                                           \
    void ObjectIterator(MObjectFormat& format);                                                              \
    static void StaticIterator(MStaticFormat& format);

#define M_RECORD_NOT_EQUAL(Class)                                                                            \
    bool operator!=(const Class& other) const                                                                \
    {                                                                                                        \
        return !(*this == other);                                                                            \
    }

// The three functions in the class body (STATIC static, SCOPE empty) or as definitions of
// declared members (STATIC empty, SCOPE Class::).
#define M_RECORD_WALK_FUNCTIONS(STATIC, SCOPE, Class, WALK, DESCRIPTOR, BASE_WALK, BASE_STATIC_WALK,         \
                                STATIC_FIELDS, EQUAL)                                                        \
    M_RECORD_ITERATOR_FUNCTIONS(STATIC, SCOPE, Class, WALK, DESCRIPTOR, BASE_WALK, BASE_STATIC_WALK,         \
                                STATIC_FIELDS)                                                               \
    bool SCOPE operator==(const Class& other) const                                                          \
    {                                                                                                        \
        return EQUAL;                                                                                        \
    }
#define M_RECORD_ITERATOR_FUNCTIONS(STATIC, SCOPE, Class, WALK, DESCRIPTOR, BASE_WALK, BASE_STATIC_WALK,     \
                                    STATIC_FIELDS)                                                           \
    void SCOPE ObjectIterator(MObjectFormat& format)                                                         \
    {                                                                                                        \
        BASE_WALK                                                                                            \
        DESCRIPTOR<Class> descriptor(this);                                                                  \
        format.ClassStart(descriptor);                                                                       \
        WALK(M_RECORD_WALK_FIELD)                                                                            \
        format.ClassEnd();                                                                                   \
    }                                                                                                        \
    STATIC void SCOPE StaticIterator(MStaticFormat& format)                                                  \
    {                                                                                                        \
        BASE_STATIC_WALK                                                                                     \
        MTStaticClassFunction<Class> descriptor;                                                             \
        format.ClassStart(descriptor);                                                                       \
        STATIC_FIELDS                                                                                        \
        format.ClassEnd();                                                                                   \
    }

#define M_RECORD_WALKS(Class, FIELDS) M_RECORD_WALK_BODY(Class, FIELDS, , , true)
#define M_RECORD_WALKS_NAMED(Class, FIELDS) M_RECORD_WALK_BODY_NAMED(Class, FIELDS, , , true)

// The base record's complete walk comes first.
#define M_RECORD_WALKS_DERIVED(Class, Base, FIELDS)                                                          \
    M_RECORD_WALKS_DERIVED_OVER(Class, Base, FIELDS, FIELDS, MTObjectClassFunction)
#define M_RECORD_WALKS_DERIVED_OVER(Class, Base, FIELDS, WALK, DESCRIPTOR)                                   \
    M_RECORD_ATTRIBUTES(FIELDS)                                                                              \
    M_RECORD_WALKS_DERIVED_OF(Class, Base, WALK, DESCRIPTOR, FIELDS(M_RECORD_WALK_STATIC_FIELD),             \
                              FIELDS(M_RECORD_EQUAL_FIELD))
// As M_RECORD_WALKS_DERIVED_OVER from the statements of the fields' static walk and the
// fields' part of equality (the class supplies GetAttribut).
#define M_RECORD_WALKS_DERIVED_OF(Class, Base, WALK, DESCRIPTOR, STATIC_FIELDS, EQUAL_FIELDS)                \
    M_RECORD_WALK_BODY_OF(                                                                                   \
        Class, WALK, DESCRIPTOR, Base::ObjectIterator(format);, Base::StaticIterator(format);                \
        , STATIC_FIELDS, static_cast<const Base&>(*this) == static_cast<const Base&>(other) EQUAL_FIELDS)

// Source-file definitions of the walks declared with M_RECORD_WALKS_DECLARE, one per
// in-class form above (M_RECORD_WALKS, M_RECORD_WALKS_NAMED, M_RECORD_WALK_BODY_NAMED and
// M_RECORD_WALKS_DERIVED). The forms with their own attribute table define it too.
#define M_RECORD_DEFINE_WALKS(Class, FIELDS)                                                                 \
    M_RECORD_DEFINE_ATTRIBUTES(Class, FIELDS)                                                                \
    M_RECORD_DEFINE_WALKS_NAMED(Class, FIELDS)
// The walks of M_RECORD_ITERATORS_DECLARE, with the attribute table.
#define M_RECORD_DEFINE_ITERATORS(Class, FIELDS)                                                             \
    M_RECORD_DEFINE_ATTRIBUTES(Class, FIELDS)                                                                \
    M_RECORD_ITERATOR_FUNCTIONS(, Class::, Class, FIELDS, MTObjectClassFunction, , ,                         \
                                FIELDS(M_RECORD_WALK_STATIC_FIELD))
#define M_RECORD_DEFINE_WALKS_NAMED(Class, FIELDS) M_RECORD_DEFINE_WALK_BODY_NAMED(Class, FIELDS, , , true)
#define M_RECORD_DEFINE_WALK_BODY_NAMED(Class, FIELDS, BASE_WALK, BASE_STATIC_WALK, BASE_EQUAL)              \
    M_RECORD_DEFINE_WALKS_OF(Class, FIELDS, MTObjectClassFunction, BASE_WALK, BASE_STATIC_WALK,              \
                             FIELDS(M_RECORD_WALK_STATIC_FIELD), BASE_EQUAL FIELDS(M_RECORD_EQUAL_FIELD))
#define M_RECORD_DEFINE_WALKS_DERIVED(Class, Base, FIELDS)                                                   \
    M_RECORD_DEFINE_ATTRIBUTES(Class, FIELDS)                                                                \
    M_RECORD_DEFINE_WALKS_DERIVED_OF(Class, Base, FIELDS, MTObjectClassFunction,                             \
                                     FIELDS(M_RECORD_WALK_STATIC_FIELD), FIELDS(M_RECORD_EQUAL_FIELD))
// Source-file form of M_RECORD_WALKS_DERIVED_OF.
#define M_RECORD_DEFINE_WALKS_DERIVED_OF(Class, Base, WALK, DESCRIPTOR, STATIC_FIELDS, EQUAL_FIELDS)         \
    M_RECORD_DEFINE_WALKS_OF(                                                                                \
        Class, WALK, DESCRIPTOR, Base::ObjectIterator(format);, Base::StaticIterator(format);                \
        , STATIC_FIELDS, static_cast<const Base&>(*this) == static_cast<const Base&>(other) EQUAL_FIELDS)

// The parameter list of a field list without its leading comma.
#define M_RECORD_STRIP_FIRST(...) M_RECORD_STRIP_FIRST_(__VA_ARGS__)
#define M_RECORD_STRIP_FIRST_(first, ...) __VA_ARGS__

// Attribute-name and tag tables of a (type, name, tag) list, defined in a source file. END
// is M_RECORD_TABLE_END to close both tables with an empty entry, or M_RECORD_NO_TABLE_END.
// An index past a table gives no text.
#define M_RECORD_TABLE_END() "",
#define M_RECORD_NO_TABLE_END()
#define M_RECORD_DEFINE_NAME_AND_TAG_TABLES(Class, FIELDS, END)                                              \
    const char* Class::GetAttribut(uint64_t i)                                                               \
    {                                                                                                        \
        static const char* const names[] = {FIELDS(M_RECORD_FIELD_NAME) END()};                              \
        return i < sizeof(names) / sizeof(names[0]) ? names[i] : nullptr;                                    \
    }                                                                                                        \
    const char* Class::GetTag(uint64_t i)                                                                    \
    {                                                                                                        \
        static const char* const tags[] = {FIELDS(M_RECORD_FIELD_TAG) END()};                                \
        return i < sizeof(tags) / sizeof(tags[0]) ? tags[i] : nullptr;                                       \
    }

// A record with an instance walk only (it gives no column titles): the declarations, and
// their definitions in a source file (arguments as M_RECORD_DEFINE_WALKS_OF).
#define M_RECORD_OBJECT_WALK_DECLARE(Class)                                                                  \
    void ObjectIterator(MObjectFormat& format);                                                              \
    bool operator==(const Class& other) const;                                                               \
    M_RECORD_NOT_EQUAL(Class)
#define M_RECORD_DEFINE_OBJECT_WALK_OF(Class, WALK, DESCRIPTOR, BASE_WALK, EQUAL)                            \
    void Class::ObjectIterator(MObjectFormat& format)                                                        \
    {                                                                                                        \
        BASE_WALK                                                                                            \
        DESCRIPTOR<Class> descriptor(this);                                                                  \
        format.ClassStart(descriptor);                                                                       \
        WALK(M_RECORD_WALK_FIELD)                                                                            \
        format.ClassEnd();                                                                                   \
    }                                                                                                        \
    bool Class::operator==(const Class& other) const                                                         \
    {                                                                                                        \
        return EQUAL;                                                                                        \
    }
