#pragma once
// Checks shared by the vocabulary tests: counts, first and last names, code uniqueness.

#include "MEnumAlpha.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <type_traits>

struct EnumTableRow
{
    const char* tag;
    const char* const* names;
    std::size_t size;  // entries of the name table
    std::size_t count; // values the table must have
    const char* first;
    const char* last;
};

// A row for a name table declared with its size, which the row takes from the array.
template <std::size_t S>
constexpr EnumTableRow TableRow(const char* tag, const char* const (&names)[S], std::size_t count,
                                const char* first, const char* last)
{
    return {tag, names, S, count, first, last};
}

// A row for a named set's table, whose size only its defining file knows: the number of names
// the definition lists.
template <typename S>
EnumTableRow SetTableRow(const char* tag, std::size_t count, const char* first, const char* last)
{
    return {tag, S::ppStr, S::Def::count, count, first, last};
}

inline void ExpectTables(std::span<const EnumTableRow> rows)
{
    for (const EnumTableRow& row : rows)
    {
        SCOPED_TRACE(row.tag);
        ASSERT_EQ(row.count, row.size);
        for (std::size_t i = 0; i < row.size; ++i)
            ASSERT_NE(nullptr, row.names[i]) << i;
        EXPECT_STREQ(row.first, row.names[0]);
        EXPECT_STREQ(row.last, row.names[row.size - 1]);
    }
}

// A letter-coded table: one code per value, no code twice, each code maps back to its value,
// the default is the code of value 0. A failure names the table's type.
template <typename A> void ExpectAlphaTable()
{
    SCOPED_TRACE(__PRETTY_FUNCTION__);
    ASSERT_EQ(A::Count, std::strlen(A::pChar));
    std::set<char> codes(A::pChar, A::pChar + A::Count);
    EXPECT_EQ(A::Count, codes.size()) << "a code character appears twice";
    for (std::size_t i = 0; i < A::Count; ++i)
        EXPECT_EQ(i, A::FromCode(A::pChar[i]));
    EXPECT_EQ(A::pChar[0], A::sDefaultVal);
    std::size_t unused = 0;
    for (int c = 0; c < 256; ++c)
        if (codes.count(static_cast<char>(c)) == 0)
        {
            EXPECT_EQ(A::Count, A::FromCode(static_cast<char>(c)));
            ++unused;
        }
    EXPECT_EQ(256 - A::Count, unused);
}

// Each of the letter-coded tables A..., in order.
template <typename... A> void ExpectAlphaTables()
{
    (ExpectAlphaTable<A>(), ...);
}

// No text of the table appears twice.
inline void ExpectDistinct(const char* tag, const char* const* texts, std::size_t n)
{
    SCOPED_TRACE(tag);
    std::set<std::string> seen;
    for (std::size_t i = 0; i < n; ++i)
        EXPECT_TRUE(seen.insert(texts[i]).second) << "\"" << texts[i] << "\" appears twice";
}

// Names distinct, no code character twice (the code map gives each code's own index).
template <typename E> void ExpectDistinctNames()
{
    ExpectDistinct(__PRETTY_FUNCTION__, E::ppStr, E::Count);
}
template <typename... E> void ExpectDistinctNamesOf()
{
    (ExpectDistinctNames<E>(), ...);
}

// A key-coded table: every key exactly K characters, no key twice, each key finds its value.
template <typename S> void ExpectKeyTable()
{
    SCOPED_TRACE(__PRETTY_FUNCTION__);
    ExpectDistinct("keys", S::ppKey, S::Count);
    for (std::size_t i = 0; i < S::Count; ++i)
    {
        ASSERT_EQ(S::KeyLength, std::strlen(S::ppKey[i])) << i;
        EXPECT_EQ(i, S::FindKeyExactLength(S::ppKey[i])) << S::ppKey[i];
    }
}
template <typename... S> void ExpectKeyTables()
{
    (ExpectKeyTable<S>(), ...);
}

// An enumeration set: the full set is the N low bits, written as every name, read back from that
// text (unless it is "None") and from "All".
template <typename ES> void ExpectEnumSet()
{
    SCOPED_TRACE(__PRETTY_FUNCTION__);
    const std::uint32_t full = ES::Count == 32 ? ~0u : (1u << ES::Count) - 1;
    EXPECT_EQ(full, ES::msFullSet);
    std::string text;
    for (std::size_t i = 0; i < ES::Count; ++i)
        text.append(i == 0 ? "" : ",").append(ES::msStr[i]);
    EXPECT_EQ(text, ES(full).GetString());
    ES set;
    EXPECT_TRUE(set.ParseString(text.data(), text.size()));
    EXPECT_EQ(text == "None" ? 0u : full, set.Get()); // "None" is read before the names
    EXPECT_TRUE(set.ParseString("All", 3));
    EXPECT_EQ(full, set.Get());
}
template <typename... ES> void ExpectEnumSets()
{
    (ExpectEnumSet<ES>(), ...);
}

// A named set's parameters as built: storage width and signedness, maximum text, the start-up
// check's totals.
struct SetShape
{
    std::size_t bytes;
    bool isSigned;
    std::size_t maxLength;
    std::size_t count;
    std::size_t total; // names plus separators
    bool checkOk;
    bool operator==(const SetShape&) const = default;
};
template <typename S> SetShape ShapeOf()
{
    const auto& check = S::Check();
    return {sizeof(typename S::WordType),
            std::is_signed_v<typename S::WordType>,
            S::MaxLength,
            S::Count,
            check.mTotal,
            check.mCountOk && check.mLengthOk};
}
inline std::ostream& operator<<(std::ostream& out, const SetShape& s)
{
    return out << "{bytes " << s.bytes << ", signed " << s.isSigned << ", max " << s.maxLength << ", count "
               << s.count << ", total " << s.total << ", ok " << s.checkOk << "}";
}
