#pragma once

#include "BaseKey.h"
#include "Command.h"
#include "MDescFormat.h"
#include "MIntX.h"
#include "MRecord.h"
#include "MTTimePoint.h"
#include "MTimeInterface.h"
#include "MZString.h"
#include "TypeFirmIdentification.h"
#include "TypeTraderIdentification.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

// Session number of a record's last update (and of the key parts): 0 to 2147483647, null 0.
using TypeUpdateSession = MIntX<int32_t, 2147483647, 0, 0>;

// Common header of the business records: key, creation date-time, session of the last
// update, and the unwalked row index of an in-memory table. Key is the key's field type
// (it decides the tags of the key's parts); WithLength publishes attribute lengths.
template <class Key, bool WithLength> class MTBusinessHeader : public Command
{
public:
#define BASEBUSINESS_FIELDS(X)                                                                               \
    X((Key), BaseKey) X((MDateTime), CreationDate) X((TypeUpdateSession), UpdateSession)
    M_RECORD_FIELDS(BASEBUSINESS_FIELDS)
    M_RECORD_ATTRIBUTES(BASEBUSINESS_FIELDS)
    // Row position in an in-memory table; -1 while the record is in none.
    int32_t DataIndex = -1;

    MTBusinessHeader() = default;
    MTBusinessHeader(const Key& key, const MDateTime& creationDate, const TypeUpdateSession& updateSession)
        : BaseKey(key), CreationDate(creationDate), UpdateSession(updateSession)
    {
    }

    static const char* GetTag(uint64_t)
    {
        return nullptr;
    }
    static uint64_t GetAttributeLength(uint64_t i)
    {
        return WithLength ? std::strlen(GetAttribut(i)) : 0;
    }
    static uint64_t GetTagLength(uint64_t)
    {
        return 0;
    }

    // Defined in BaseBusiness.cpp for the two headers below.
    void ObjectIterator(MObjectFormat& format);
    static void StaticIterator(MStaticFormat& format);

    // DataIndex is not part of a record's value; the date-time compares by value only.
    bool operator==(const MTBusinessHeader& other) const
    {
        return true BASEBUSINESS_FIELDS(M_RECORD_EQUAL_FIELD);
    }
    bool operator!=(const MTBusinessHeader& other) const
    {
        return !(*this == other);
    }
};

extern template class MTBusinessHeader<::BaseKey, true>;
extern template class MTBusinessHeader<MTagClass<::BaseKey, BaseBusiness2BaseKeyList>, false>;

// Header of the agreement, allocation-key, sub-allocation, update-message and firm records.
class BaseBusiness : public MTBusinessHeader<::BaseKey, true>
{
public:
    using MTBusinessHeader::MTBusinessHeader;
};

// Header of the trade-allocation and floor-trade records: its key parts carry the tags
// "630" and "631".
using TypeBaseBusiness2Key = MTagClass<::BaseKey, BaseBusiness2BaseKeyList>;
class BaseBusiness2 : public MTBusinessHeader<TypeBaseBusiness2Key, false>
{
public:
    using MTBusinessHeader::MTBusinessHeader;
};

// The members every business record offers, generated from its field list FIELDS (an
// X-macro of (type, name) pairs) after the header Header: the fields, default,
// all-fields and header-plus-fields constructors, both walks (header class first, then
// the record's own class), equality, attribute and tag tables, and the description.
// The record's header declares them with M_BUSINESS_RECORD and its source file defines
// the walks, equality and attribute table once with M_BUSINESS_RECORD_DEFINE (with the
// same arguments; the field list stays defined for it); likewise the other forms below.
#define M_BUSINESS_PARAM(type, name, ...) , const M_FIELD_TYPE(type) & name##_
#define M_BUSINESS_INIT(type, name, ...) , name(name##_)

// An empty field list.
#define M_NO_FIELDS(X)

#define M_BUSINESS_RECORD(Class, Header, FIELDS)                                                             \
    M_BUSINESS_RECORD_WALKED(Class, Header, FIELDS, FIELDS, MTObjectClassFunction)                           \
    static const char* GetTag(uint64_t)                                                                      \
    {                                                                                                        \
        return nullptr;                                                                                      \
    }
#define M_BUSINESS_RECORD_DEFINE(Class, Header, FIELDS)                                                      \
    M_BUSINESS_RECORD_WALKED_DEFINE(Class, Header, FIELDS, FIELDS, MTObjectClassFunction)

// As M_BUSINESS_RECORD, for records whose object walk differs from their field list (WALK,
// see M_RECORD_WALKS_DERIVED_OVER) or that are described with DESCRIPTOR<Class>
// (MTObjectClassFunctionWithLength publishes the attribute lengths). The record gives
// GetTag itself. The static walk describes each field as MStaticWalkType says.
#define M_BUSINESS_RECORD_WALKED(Class, Header, FIELDS, WALK, DESCRIPTOR)                                    \
    M_BUSINESS_RECORD_MEMBERS(Class, Header, FIELDS, M_NO_FIELDS)                                            \
    M_RECORD_ATTRIBUTES_DECLARE                                                                              \
    M_RECORD_WALKS_DECLARE(Class)                                                                            \
    static uint64_t GetAttributeLength(uint64_t i)                                                           \
    {                                                                                                        \
        const char* name = GetAttribut(i);                                                                   \
        return name ? std::strlen(name) : 0;                                                                 \
    }                                                                                                        \
    static uint64_t GetTagLength(uint64_t i)                                                                 \
    {                                                                                                        \
        const char* tag = GetTag(i);                                                                         \
        return tag ? std::strlen(tag) : 0;                                                                   \
    }
#define M_BUSINESS_RECORD_WALKED_DEFINE(Class, Header, FIELDS, WALK, DESCRIPTOR)                             \
    M_RECORD_DEFINE_ATTRIBUTES(Class, FIELDS)                                                                \
    M_RECORD_DEFINE_WALKS_DERIVED_OF(Class, Header, WALK, DESCRIPTOR, FIELDS(M_BUSINESS_WALK_STATIC_FIELD),  \
                                     FIELDS(M_RECORD_EQUAL_FIELD))

// Firm and trader codes are described to static walks (column titles) as the 8-character
// texts they store.
template <> struct MStaticWalkType<TypeFirmIdentification>
{
    using type = MZString<8, MValAccept>;
};
template <> struct MStaticWalkType<TypeTraderIdentification>
{
    using type = MZString<8, MValAccept>;
};
#define M_BUSINESS_WALK_STATIC_FIELD M_RECORD_WALK_STATIC_DESCRIBED

// As M_BUSINESS_RECORD for records that publish attribute names, lengths and tags of their
// own (the class supplies static GetAttribut, GetAttributeLength and GetTag): the object
// walk uses MTObjectClassFunctionWithLength, the static walk describes fields as
// MStaticWalkType says. The fields of UNWALKED follow those of FIELDS in the record, its
// constructors, its equality and its static walk, but the object walk (wire form,
// description) leaves them out.
#define M_BUSINESS_RECORD_DESCRIBED(Class, Header, FIELDS, UNWALKED)                                         \
    M_BUSINESS_RECORD_MEMBERS(Class, Header, FIELDS, UNWALKED)                                               \
    M_RECORD_WALKS_DECLARE(Class)
#define M_BUSINESS_RECORD_DESCRIBED_DEFINE(Class, Header, FIELDS, UNWALKED)                                  \
    M_RECORD_DEFINE_WALKS_DERIVED_OF(Class, Header, FIELDS, MTObjectClassFunctionWithLength,                 \
                                     FIELDS(M_BUSINESS_WALK_STATIC_FIELD)                                    \
                                         UNWALKED(M_BUSINESS_WALK_STATIC_FIELD),                             \
                                     FIELDS(M_RECORD_EQUAL_FIELD) UNWALKED(M_RECORD_EQUAL_FIELD))

// The members of both forms besides walks, equality and attribute tables: the fields of
// FIELDS then UNWALKED, the default, all-fields and header-plus-fields constructors, the
// object walk of a const record, and the description.
#define M_BUSINESS_RECORD_MEMBERS(Class, Header, FIELDS, UNWALKED)                                           \
    M_RECORD_FIELDS(FIELDS)                                                                                  \
    M_RECORD_FIELDS(UNWALKED)                                                                                \
    Class() = default;                                                                                       \
    Class(const decltype(Header::BaseKey)& key, const MDateTime& creationDate,                               \
          const TypeUpdateSession& updateSession FIELDS(M_BUSINESS_PARAM) UNWALKED(M_BUSINESS_PARAM))        \
        : Header(key, creationDate, updateSession) FIELDS(M_BUSINESS_INIT) UNWALKED(M_BUSINESS_INIT)         \
    {                                                                                                        \
    }                                                                                                        \
    Class(const Header& header FIELDS(M_BUSINESS_PARAM) UNWALKED(M_BUSINESS_PARAM))                          \
        : Header(header) FIELDS(M_BUSINESS_INIT) UNWALKED(M_BUSINESS_INIT)                                   \
    {                                                                                                        \
    }                                                                                                        \
    void ConstObjectIterator(MObjectFormat& format) const                                                    \
    {                                                                                                        \
        const_cast<Class*>(this)->ObjectIterator(format);                                                    \
    }                                                                                                        \
    M_DESC_FORMAT_MEMBERS

// As M_BUSINESS_RECORD for a record without static walk (it gives no column titles).
#define M_BUSINESS_RECORD_OBJECT_ONLY(Class, Header, FIELDS)                                                 \
    M_BUSINESS_RECORD_MEMBERS(Class, Header, FIELDS, M_NO_FIELDS)                                            \
    M_RECORD_ATTRIBUTES_DECLARE                                                                              \
    static const char* GetTag(uint64_t)                                                                      \
    {                                                                                                        \
        return nullptr;                                                                                      \
    }                                                                                                        \
    M_RECORD_OBJECT_WALK_DECLARE(Class)
#define M_BUSINESS_RECORD_OBJECT_ONLY_DEFINE(Class, Header, FIELDS)                                          \
    M_RECORD_DEFINE_ATTRIBUTES(Class, FIELDS)                                                                \
    M_RECORD_DEFINE_OBJECT_WALK_OF(Class, FIELDS, MTObjectClassFunction, Header::ObjectIterator(format);     \
                                   , static_cast<const Header&>(*this) == static_cast<const Header&>(other)  \
                                                                              FIELDS(M_RECORD_EQUAL_FIELD))

// As M_BUSINESS_RECORD for a record whose fields carry tags: FIELDS is a list of
// (type, name, tag) entries, the tag a text or nullptr. The source file's
// M_BUSINESS_RECORD_TAGGED_DEFINE gives END (M_RECORD_TABLE_END or M_RECORD_NO_TABLE_END) for the
// tables.
#define M_BUSINESS_RECORD_TAGGED(Class, Header, FIELDS)                                                      \
    M_BUSINESS_RECORD_MEMBERS(Class, Header, FIELDS, M_NO_FIELDS)                                            \
    M_RECORD_ATTRIBUTES_DECLARE                                                                              \
    static const char* GetTag(uint64_t i);                                                                   \
    M_RECORD_WALKS_DECLARE(Class)
#define M_BUSINESS_RECORD_TAGGED_DEFINE(Class, Header, FIELDS, END)                                          \
    M_RECORD_DEFINE_NAME_AND_TAG_TABLES(Class, FIELDS, END)                                                  \
    M_RECORD_DEFINE_WALKS_DERIVED_OF(Class, Header, FIELDS, MTObjectClassFunction,                           \
                                     FIELDS(M_BUSINESS_WALK_STATIC_FIELD), FIELDS(M_RECORD_EQUAL_FIELD))

// The members of a record that extends another whole record Base (not a bare header), from
// its (type, name, tag) list FIELDS: the fields, a constructor from the fields alone (Base
// default-built), one from a Base and the fields, both walks (Base's complete walk, then the
// record's own frame), equality (Base's first), the name and tag tables and the
// description. The record declares its default constructor. The source file defines the
// walks with M_DERIVED_RECORD_DEFINE (END as for M_BUSINESS_RECORD_TAGGED_DEFINE).
#define M_DERIVED_RECORD(Class, Base, FIELDS)                                                                \
    M_RECORD_FIELDS(FIELDS)                                                                                  \
    explicit Class(M_RECORD_STRIP_FIRST(FIELDS(M_BUSINESS_PARAM))) : Base() FIELDS(M_BUSINESS_INIT) {}       \
    Class(const Base& base FIELDS(M_BUSINESS_PARAM)) : Base(base) FIELDS(M_BUSINESS_INIT) {}                 \
    M_RECORD_ATTRIBUTES_DECLARE                                                                              \
    static const char* GetTag(uint64_t i);                                                                   \
    M_RECORD_WALKS_DECLARE(Class)                                                                            \
    void ConstObjectIterator(MObjectFormat& format) const                                                    \
    {                                                                                                        \
        const_cast<Class*>(this)->ObjectIterator(format);                                                    \
    }                                                                                                        \
    M_DESC_FORMAT_MEMBERS
#define M_DERIVED_RECORD_DEFINE(Class, Base, FIELDS, END)                                                    \
    M_BUSINESS_RECORD_TAGGED_DEFINE(Class, Base, FIELDS, END)
