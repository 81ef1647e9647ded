#pragma once
// Header of every trading-system reference record, and the members each record derives from
// its one field list.

#include "BaseKey.h"
#include "MDescFormat.h"
#include "MRPString.h"
#include "MRecord.h"
#include "MTTimePoint.h"

#include <cstdint>
#include <cstring>

// Row identifier in the trading system's in-memory tables: Session and Identifier, walked as
// a nested key frame.
using MemTblIdentifier = BaseKey;

class TrdBaseObject
{
public:
    // (type, name, tag): one list for fields, constructors, walks, equality and tables.
#define TRDBASEOBJECT_FIELDS(X)                                                                              \
    X((::MemTblIdentifier), MemTblIdentifier, nullptr)                                                       \
    X((::MemTblIdentifier), UniqueIdKey, nullptr)                                                            \
    X((MDateTime), CreationDate, "6143")                                                                     \
    X((MDateTime), UpdateDate, "73")                                                                         \
    X((MRPString<10, ' ', MValAccept>), UpdateUserName, "2144")                                              \
    X((MDate), LastActiveDate, "6185")
    M_RECORD_FIELDS(TRDBASEOBJECT_FIELDS)

    TrdBaseObject() = default;
    TrdBaseObject(const ::MemTblIdentifier& memTblIdentifier, const ::MemTblIdentifier& uniqueIdKey,
                  const MDateTime& creationDate, const MDateTime& updateDate,
                  const MRPString<10, ' ', MValAccept>& updateUserName, const MDate& lastActiveDate)
        : MemTblIdentifier(memTblIdentifier), UniqueIdKey(uniqueIdKey), CreationDate(creationDate),
          UpdateDate(updateDate), UpdateUserName(updateUserName), LastActiveDate(lastActiveDate)
    {
    }

    M_RECORD_ATTRIBUTES(TRDBASEOBJECT_FIELDS)
    static constexpr const char* msTags[] = {TRDBASEOBJECT_FIELDS(M_RECORD_FIELD_TAG)};
    static const char* GetTag(uint64_t i)
    {
        return i < sizeof(msTags) / sizeof(msTags[0]) ? msTags[i] : nullptr;
    }
    static uint64_t GetAttributeLength(uint64_t i)
    {
        static const uint64_t lengths[] = {16, 11, 12, 10, 14, 14};
        return i < sizeof(lengths) / sizeof(lengths[0]) ? lengths[i] : 0;
    }
    static uint64_t GetTagLength(uint64_t i)
    {
        const char* tag = GetTag(i);
        return tag ? std::strlen(tag) : 0;
    }

    // Time points compare by value (validity flags take no part), the user name over its
    // 10 bytes.
    M_RECORD_WALK_BODY_OF(TrdBaseObject, TRDBASEOBJECT_FIELDS, MTObjectClassFunctionWithLength, , ,
                          TRDBASEOBJECT_FIELDS(M_RECORD_WALK_STATIC_DESCRIBED),
                          true TRDBASEOBJECT_FIELDS(M_RECORD_EQUAL_FIELD))
    void ConstObjectIterator(MObjectFormat& format) const
    {
        const_cast<TrdBaseObject*>(this)->ObjectIterator(format);
    }
    M_DESC_FORMAT_MEMBERS
#undef TRDBASEOBJECT_FIELDS
};

// Members of a trading-system record Class after the header, from FIELDS, a list of
// (type, name, tag) entries: the fields, the all-fields and header-and-fields constructors,
// both walks (header frame, then the record's own), equality, the attribute-name, tag and
// length tables, and the description. DESCRIPTOR is MTObjectClassFunction or, for records
// that publish name lengths, MTObjectClassFunctionWithLength. The record adds its default
// constructor (M_TRD_DEFAULT_CONSTRUCTOR) unless it has none.
#define M_TRD_STRIP_FIRST(...) M_TRD_STRIP_FIRST_(__VA_ARGS__)
#define M_TRD_STRIP_FIRST_(first, ...) __VA_ARGS__
#define M_TRD_PARAM(type, name, ...) , const M_FIELD_TYPE(type) & name##_
#define M_TRD_INIT(type, name, ...) , name(name##_)

#define M_TRD_RECORD(Class, FIELDS, DESCRIPTOR)                                                              \
    M_TRD_RECORD_WITH_LENGTHS(Class, FIELDS, DESCRIPTOR, {FIELDS(M_TRD_NAME_LENGTH)})
#define M_TRD_NAME_LENGTH(type, name, ...) sizeof(#name) - 1,

// As M_TRD_RECORD with the name-length table given as data (a braced list).
#define M_TRD_RECORD_WITH_LENGTHS(Class, FIELDS, DESCRIPTOR, ...)                                            \
    M_RECORD_FIELDS(FIELDS)                                                                                  \
    explicit Class(M_TRD_STRIP_FIRST(FIELDS(M_TRD_PARAM))) : TrdBaseObject() FIELDS(M_TRD_INIT) {}           \
    Class(const TrdBaseObject& header FIELDS(M_TRD_PARAM)) : TrdBaseObject(header) FIELDS(M_TRD_INIT) {}     \
    M_RECORD_ATTRIBUTES(FIELDS)                                                                              \
    static const char* GetTag(uint64_t i)                                                                    \
    {                                                                                                        \
        static const char* const tags[] = {FIELDS(M_RECORD_FIELD_TAG)};                                      \
        return i < sizeof(tags) / sizeof(tags[0]) ? tags[i] : nullptr;                                       \
    }                                                                                                        \
    static uint64_t GetAttributeLength(uint64_t i)                                                           \
    {                                                                                                        \
        static const uint64_t lengths[] = __VA_ARGS__;                                                       \
        return i < sizeof(lengths) / sizeof(lengths[0]) ? lengths[i] : 0;                                    \
    }                                                                                                        \
    static uint64_t GetTagLength(uint64_t i)                                                                 \
    {                                                                                                        \
        const char* tag = GetTag(i);                                                                         \
        return tag ? std::strlen(tag) : 0;                                                                   \
    }                                                                                                        \
    M_RECORD_WALKS_DERIVED_OF(Class, TrdBaseObject, FIELDS, DESCRIPTOR,                                      \
                              FIELDS(M_RECORD_WALK_STATIC_DESCRIBED), FIELDS(M_RECORD_EQUAL_FIELD))          \
    void ConstObjectIterator(MObjectFormat& format) const                                                    \
    {                                                                                                        \
        const_cast<Class*>(this)->ObjectIterator(format);                                                    \
    }                                                                                                        \
    M_DESC_FORMAT_MEMBERS

#define M_TRD_DEFAULT_CONSTRUCTOR(Class) Class() = default;

// As M_TRD_RECORD for a long record whose walks, equality, constructors and tables are compiled
// once: the class body has M_TRD_RECORD_DECLARE, the record's source file
// M_TRD_DEFINE_RECORD with the same field list.
#define M_TRD_RECORD_DECLARE(Class, FIELDS)                                                                  \
    M_RECORD_FIELDS(FIELDS)                                                                                  \
    explicit Class(M_TRD_STRIP_FIRST(FIELDS(M_TRD_PARAM)));                                                  \
    Class(const TrdBaseObject& header FIELDS(M_TRD_PARAM));                                                  \
    M_RECORD_ATTRIBUTES_DECLARE                                                                              \
    static const char* GetTag(uint64_t i);                                                                   \
    static uint64_t GetAttributeLength(uint64_t i);                                                          \
    static uint64_t GetTagLength(uint64_t i);                                                                \
    M_RECORD_WALKS_DECLARE(Class)                                                                            \
    void ConstObjectIterator(MObjectFormat& format) const                                                    \
    {                                                                                                        \
        const_cast<Class*>(this)->ObjectIterator(format);                                                    \
    }                                                                                                        \
    M_DESC_FORMAT_MEMBERS

// The record's tag table, constant data of its source file (Class##Tags) that static_asserts
// can check.
#define M_TRD_TAG_TABLE(Class, FIELDS)                                                                       \
    constexpr const char* const Class##Tags[] = {FIELDS(M_RECORD_FIELD_TAG)};

// The definitions of M_TRD_RECORD_DECLARE after M_TRD_TAG_TABLE; the name-length table is the
// names' lengths.
#define M_TRD_DEFINE_RECORD(Class, FIELDS, DESCRIPTOR)                                                       \
    Class::Class(M_TRD_STRIP_FIRST(FIELDS(M_TRD_PARAM))) : TrdBaseObject() FIELDS(M_TRD_INIT) {}             \
    Class::Class(const TrdBaseObject& header FIELDS(M_TRD_PARAM)) : TrdBaseObject(header) FIELDS(M_TRD_INIT) \
    {                                                                                                        \
    }                                                                                                        \
    M_RECORD_DEFINE_ATTRIBUTES(Class, FIELDS)                                                                \
    const char* Class::GetTag(uint64_t i)                                                                    \
    {                                                                                                        \
        return i < sizeof(Class##Tags) / sizeof(Class##Tags[0]) ? Class##Tags[i] : nullptr;                  \
    }                                                                                                        \
    uint64_t Class::GetAttributeLength(uint64_t i)                                                           \
    {                                                                                                        \
        static const uint64_t lengths[] = {FIELDS(M_TRD_NAME_LENGTH)};                                       \
        return i < sizeof(lengths) / sizeof(lengths[0]) ? lengths[i] : 0;                                    \
    }                                                                                                        \
    uint64_t Class::GetTagLength(uint64_t i)                                                                 \
    {                                                                                                        \
        const char* tag = GetTag(i);                                                                         \
        return tag ? std::strlen(tag) : 0;                                                                   \
    }                                                                                                        \
    M_RECORD_DEFINE_WALKS_DERIVED_OF(Class, TrdBaseObject, FIELDS, DESCRIPTOR,                               \
                                     FIELDS(M_RECORD_WALK_STATIC_DESCRIBED), FIELDS(M_RECORD_EQUAL_FIELD))

// Checks of a tag table at compile time (static_assert in the record's source file).
namespace TrdTagTable
{
constexpr bool Same(const char* a, const char* b)
{
    while (*a && *a == *b)
        ++a, ++b;
    return *a == *b;
}
// Entries that are tags (not null).
template <std::size_t N> constexpr std::size_t Count(const char* const (&tags)[N])
{
    std::size_t count = 0;
    for (const char* tag : tags)
        count += tag != nullptr;
    return count;
}
// No tag occurs twice, nor repeats one of `others`.
template <std::size_t N, std::size_t M>
constexpr bool Distinct(const char* const (&tags)[N], const char* const (&others)[M])
{
    for (std::size_t i = 0; i < N; ++i)
    {
        if (!tags[i])
            continue;
        for (std::size_t j = i + 1; j < N; ++j)
            if (tags[j] && Same(tags[i], tags[j]))
                return false;
        for (const char* other : others)
            if (other && Same(tags[i], other))
                return false;
    }
    return true;
}
} // namespace TrdTagTable
