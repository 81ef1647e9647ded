#pragma once
// Checks shared by the vocabulary tests: counts, first and last names, code uniqueness.

#include "MEnumAlpha.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <span>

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
