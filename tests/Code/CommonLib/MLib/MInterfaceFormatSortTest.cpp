/*
 * Checks that sorting row pointers by several columns gives the same order as a stable sort with
 * the row comparison. A record walk collects one column per field from a sample row, and the
 * offsets are then adjusted so the columns read any row of that type. Key sets mix ascending and
 * descending number, text and choice columns, along with a column index that does not exist. A
 * second test shows which columns offer an integer sort key.
 */
#include "MEnum.h"
#include "MFloat.h"
#include "MIntX.h"
#include "MInterfaceFormat.h"
#include "MRecord.h"
#include "MZString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
enum SortTestSide : int
{
};
// Names out of index order, so display-text order differs from value order.
const char* const SortTestSideNames[4] = {"Sell", "Buy", "Lend", "Borrow"};
} // namespace

// A specialisation must stand in a namespace that encloses its template, so this one leaves the
// unnamed namespace for a moment. Both tables are indexed by value: 1 is "Buy" and 'B'.
template <> struct MEnumDef<SortTestSide>
{
    static constexpr const char* const* ppStr = SortTestSideNames;
    static constexpr const char* pChar = "SBLW";
};

namespace
{
using Small = MIntX<int32_t, 2147483647, -2147483647 - 1, 0>;
using Decimal = MFloat<2, 0>;
using Name = MZString<8, MValAccept>;
using Side = MEnum<unsigned char, SortTestSide, 4>;

#define SORT_ROW_FIELDS(X)                                                                                   \
    X((Small), Group) X((Decimal), Price) X((Name), Label) X((Side), Kind) X((Small), Seq)
struct SortRow
{
    M_RECORD_FIELDS(SORT_ROW_FIELDS)
    M_RECORD_WALKS(SortRow, SORT_ROW_FIELDS)
    static const char* GetTag(uint64_t) { return nullptr; }
};

// Must follow the field order of SORT_ROW_FIELDS, since a column is found by its position there.
enum SortColumn : uint64_t
{
    SortGroup,
    SortPrice,
    SortLabel,
    SortKind,
    SortSeq
};

// Few distinct values per column, extremes included, so every key has ties.
std::vector<SortRow> MixedRows()
{
    // A fixed seed gives the same 600 rows on every run.
    std::mt19937 random(7);
    const int64_t prices[] = {std::numeric_limits<int64_t>::min(), -150, 0, 99, 150,
                              std::numeric_limits<int64_t>::max()};
    const char* const labels[] = {"", "a", "ab", "B", "\xe9t"};
    std::vector<SortRow> rows(600);
    for (size_t i = 0; i < rows.size(); ++i)
    {
        rows[i].Group = static_cast<int32_t>(random() % 5) - 2;
        rows[i].Price.mValue = prices[random() % 6];
        rows[i].Label = labels[random() % 5];
        // Indices 0 to 3 stand for names whose text order is Borrow, Buy, Lend, Sell, which is 3,
        // 1, 2, 0, so comparing values instead of texts would show.
        rows[i].Kind.mValue = static_cast<unsigned char>(random() % 4);
        rows[i].Seq = static_cast<int32_t>(i);
    }
    return rows;
}
} // namespace

// Sort gives exactly the stable order of smaller: number keys read once, text and
// choice-list keys through the columns, descending keys reversed, missing columns skipped.
TEST(MInterfaceFormatSort, SameOrderAsSmaller)
{
    const std::vector<SortRow> rows = MixedRows();
    MInterfaceFormat format;
    SortRow first = rows[0];
    first.ObjectIterator(format);
    format.AdjustOffSet(&first);
    ASSERT_EQ(format.get_Size(), 5u);

    const std::vector<ColumnVector> keySets = {
        {{SortGroup, true}},
        {{SortPrice, false}},
        {{SortGroup, true}, {SortPrice, false}},
        {{SortPrice, true}, {SortGroup, false}, {SortLabel, true}},
        {{SortLabel, false}, {SortGroup, true}},
        {{SortKind, true}, {SortPrice, true}},
        {{SortGroup, false}, {SortKind, false}, {SortLabel, true}},
        {{SortGroup, true}, {SortPrice, true}, {SortKind, true}, {SortLabel, false}},
        {{99, true}, {SortGroup, true}, {SortPrice, false}},
        {{99, true}},
        {},
    };
    for (size_t set = 0; set < keySets.size(); ++set)
    {
        const ColumnVector& keys = keySets[set];
        std::vector<const void*> expected;
        for (const SortRow& row : rows)
            expected.push_back(&row);
        // Both vectors start in row order, and pointers are compared, so even two tied rows
        // swapped by Sort fail the test.
        std::vector<const void*> actual = expected;
        std::stable_sort(expected.begin(), expected.end(),
                         [&](const void* a, const void* b) { return format.smaller(a, b, keys); });
        format.Sort(actual, keys);
        EXPECT_EQ(actual, expected) << "key set " << set;
    }
}

TEST(MInterfaceFormatSort, NumberColumnsGiveSortKeysChoiceAndTextColumnsDoNot)
{
    SortRow row;
    // Re-declares Column as public so the test can reach the column objects.
    struct Probe : MInterfaceFormat
    {
        using MInterfaceFormat::Column;
    };
    Probe probe;
    row.ObjectIterator(probe);
    probe.AdjustOffSet(&row);
    EXPECT_TRUE(probe.Column(SortGroup)->HasSortKey());
    EXPECT_TRUE(probe.Column(SortPrice)->HasSortKey());
    EXPECT_FALSE(probe.Column(SortLabel)->HasSortKey());
    EXPECT_FALSE(probe.Column(SortKind)->HasSortKey());
    row.Price.mValue = -5;
    // The key is the stored integer itself, sign included.
    EXPECT_EQ(probe.Column(SortPrice)->SortKey(&row), -5);
}
