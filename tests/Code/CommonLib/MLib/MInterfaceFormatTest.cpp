/*
 * Checks reading, writing, comparing and filtering record fields by column number and text. The
 * fixture walks the first row so that the format collects one column per plain field, then adjusts
 * the offsets so the same columns serve every row. Nested records add their fields in place, while
 * arrays add none. The tests build on this with sorting by several keys, order and range filters,
 * substring search and wildcard patterns, and check that an unknown column gives empty or false
 * answers.
 */
#include "MInterfaceFormat.h"
#include "MBool.h"
#include "MIntX.h"
#include "MRPString.h"
#include "MRecord.h"
#include "MVector.h"
#include "MZString.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using Number = MIntX<int32_t, 2147483647, -2147483647 - 1, 0>;
using Text = MZString<20, MValAccept>;
using Sub = MRPString<3, ' ', MValAccept>;

#define GRID_ITEM_FIELDS(X) X((Number), Value)
struct GridItem
{
    M_RECORD_FIELDS(GRID_ITEM_FIELDS)
    M_RECORD_WALKS(GridItem, GRID_ITEM_FIELDS)
    static const char* GetTag(uint64_t) { return nullptr; }
};

#define GRID_INNER_FIELDS(X) X((Text), Code)
struct GridInner
{
    M_RECORD_FIELDS(GRID_INNER_FIELDS)
    M_RECORD_WALKS(GridInner, GRID_INNER_FIELDS)
    static const char* GetTag(uint64_t) { return nullptr; }
};

// Three plain fields, an array, a nested record and two plain fields.
#define GRID_ROW_FIELDS(X)                                                                                   \
    X((Number), Id)                                                                                          \
    X((Text), Name)                                                                                          \
    X((Sub), Account) X((MVector<GridItem>), Items) X((GridInner), Inner) X((MBool), Flag) X((Number), Amount)
struct GridRow
{
    M_RECORD_FIELDS(GRID_ROW_FIELDS)
    M_RECORD_WALKS(GridRow, GRID_ROW_FIELDS)
    static const char* GetTag(uint64_t) { return nullptr; }
};

// Items has no column and Inner gives its Code field, so ColCode is 3 and the seven fields make
// six columns. The values must follow the field order of GRID_ROW_FIELDS.
enum Column : uint64_t
{
    ColId,
    ColName,
    ColAccount,
    ColCode,
    ColFlag,
    ColAmount
};

class GridFormat : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rows.resize(4);
        // Real elements are present, so the walk would have something to add if arrays were not
        // left out.
        rows[0].Items.resize(2);
        rows[0].ObjectIterator(format);
        // Has to follow the walk, which noted where the fields of rows[0] are; from then on a
        // field is found by its distance from the start of the row passed in.
        format.AdjustOffSet(&rows[0]);
    }
    std::string Text(const GridRow& row, uint64_t column)
    {
        // Starts at a wrong value so that a get_Value that left it alone would be noticed, even
        // for an empty text.
        uint64_t length = 99;
        const char* text = format.get_Value(&row, column, length);
        return std::string(text, length);
    }

    std::vector<GridRow> rows;
    MInterfaceFormat format;
};
} // namespace

TEST_F(GridFormat, CollectsColumnsOutsideLoopsAndNestedRecordsInPlace)
{
    ASSERT_EQ(format.get_Size(), 6u);
    EXPECT_EQ(format.GetInterfaceType(ColId), EditInterfaceNumber);
    EXPECT_EQ(format.GetMaxInputLength(ColId), 10u);
    EXPECT_EQ(format.GetInterfaceType(ColName), EditInterfaceText);
    EXPECT_EQ(format.GetMaxInputLength(ColName), 20u);
    EXPECT_EQ(format.GetMaxInputLength(ColAccount), 3u);
    EXPECT_EQ(format.GetInterfaceType(ColFlag), EditInterfaceChoice);
    EXPECT_EQ(format.GetValueList(ColFlag), (StringVector{"false", "true"}));
    StringVector copy = format.GetValueList(ColFlag);
    copy.push_back("x");
    EXPECT_EQ(format.GetValueList(ColFlag).size(), 2u);
    EXPECT_STRNE(format.GetName(ColId), format.GetName(ColName));

    // rows[2] is written through columns collected from rows[0], and ColCode reaches into the
    // nested record.
    format.set_Value(&rows[2], ColName, "Gamma");
    format.set_Value(&rows[2], ColCode, "In");
    format.set_Value(&rows[2], ColAmount, "-12");
    EXPECT_EQ(Text(rows[2], ColName), "Gamma");
    EXPECT_EQ(Text(rows[2], ColCode), "In");
    EXPECT_EQ(rows[2].Amount.mValue, -12);
    EXPECT_STREQ(format.Validate(ColAmount, "12a"), "Invalid numeric value!");
    EXPECT_EQ(format.Validate(ColAmount, "12"), nullptr);
}

// Indexes read from saved grid layouts may be stale: they give empty texts and false.
TEST_F(GridFormat, ColumnIndexOutOfRangeIsHarmless)
{
    const uint64_t bad = format.get_Size() + 3;
    EXPECT_EQ(Text(rows[0], bad), "");
    format.set_Value(&rows[0], bad, "x");
    EXPECT_EQ(format.GetInterfaceType(bad), EditInterfaceNone);
    EXPECT_TRUE(format.GetValueList(bad).empty());
    EXPECT_STREQ(format.GetEditMask(bad), "");
    EXPECT_STREQ(format.GetName(bad), "");
    EXPECT_EQ(format.Validate(bad, "x"), nullptr);
    EXPECT_FALSE(format.equal(&rows[0], &rows[1], bad));
    EXPECT_FALSE(format.IsLessThan(&rows[0], bad, "5"));
    EXPECT_FALSE(format.IsHaving(&rows[0], bad, "a;b", true, true));
    // The text of a missing column is "", yet it does not equal "". The pattern \* below, which
    // matches every text, fails as well.
    EXPECT_FALSE(format.IsEqualTo(&rows[0], bad, {""}));
    EXPECT_FALSE(format.IsBetween(&rows[0], bad, "0", "9", true, true));
    EXPECT_FALSE(format.IsLike(&rows[0], bad, "\\*"));
    rows[1].Id = 1;
    // The missing first key is skipped and ColId decides.
    EXPECT_TRUE(format.smaller(&rows[0], &rows[1], {{bad, true}, {ColId, true}}));
}

TEST_F(GridFormat, BaseFormatIsInert)
{
    MInterfaceFormatBase base;
    rows[0].ObjectIterator(base);
    base.AdjustOffSet(&rows[0]);
    rows[0].Name = "x";
    uint64_t length = 7;
    EXPECT_STREQ(base.get_Value(&rows[0], ColName, length), "");
    // Unlike MInterfaceFormat, the base leaves length as it was, so a caller must set it first.
    EXPECT_EQ(length, 7u);
    base.set_Value(&rows[0], ColName, "y");
    EXPECT_STREQ(rows[0].Name.GetString(), "x");
    EXPECT_FALSE(base.IsHaving(&rows[0], ColName, "x", true, true));
    EXPECT_FALSE(base.equal(&rows[0], &rows[0], ColName));
    EXPECT_EQ(base.GetMaxInputLength(ColName), 20u); // metadata still answers
}

TEST_F(GridFormat, MultiKeySort)
{
    const int ids[] = {1, 2, 1, 2};
    const int amounts[] = {5, 5, 7, 7};
    for (int i = 0; i < 4; ++i)
    {
        rows[i].Id = ids[i];
        rows[i].Amount = amounts[i];
    }
    EXPECT_FALSE(format.smaller(&rows[0], &rows[1], {}));
    // By amount downwards, then by id upwards, the rows come in the order 2, 3, 0, 1.
    const ColumnVector keys = {{ColAmount, false}, {ColId, true}};
    EXPECT_TRUE(format.smaller(&rows[2], &rows[0], keys)); // larger amount first
    EXPECT_TRUE(format.smaller(&rows[2], &rows[3], keys)); // tie broken by id, smaller first
    EXPECT_FALSE(format.smaller(&rows[3], &rows[2], keys));
    // A row is not smaller than itself, which standard sorting algorithms require of a comparison.
    EXPECT_FALSE(format.smaller(&rows[0], &rows[0], keys));
    // A choice column orders by its text: "false" < "true".
    rows[0].Flag = MBool(true);
    EXPECT_TRUE(format.smaller(&rows[1], &rows[0], {{ColFlag, true}}));
}

TEST_F(GridFormat, OrderFiltersNumbersByValueTextsByText)
{
    rows[0].Amount = 9;
    // As text "9" would come after "10"; a number column compares 9 with 10.
    EXPECT_TRUE(format.IsLessThan(&rows[0], ColAmount, "10"));
    EXPECT_TRUE(format.IsLessOrEqual(&rows[0], ColAmount, "9"));
    EXPECT_FALSE(format.IsGreaterThan(&rows[0], ColAmount, "9"));
    EXPECT_TRUE(format.IsGreaterThan(&rows[0], ColAmount, "abc")); // unreadable operand is 0
    rows[0].Flag = MBool(true);
    EXPECT_FALSE(format.IsLessThan(&rows[0], ColFlag, "m")); // "true" >= "m" as text
    EXPECT_TRUE(format.IsGreaterOrEqual(&rows[0], ColFlag, "true"));
    // Text of width 20: a longer operand is cut to 20 characters first.
    rows[0].Name = "ABCDEFGHIJKLMNOPQRST";
    // The 25-letter operand is cut after T and then equals the field, so the field is not less
    // than it.
    EXPECT_TRUE(format.IsGreaterOrEqual(&rows[0], ColName, "ABCDEFGHIJKLMNOPQRSTUVWXY"));
    EXPECT_FALSE(format.IsLessThan(&rows[0], ColName, "ABCDEFGHIJKLMNOPQRSTUVWXY"));
    // Blank-padded text: "A" compares as "A  ".
    rows[0].Account = "A";
    rows[1].Account = "AB";
    EXPECT_TRUE(format.smaller(&rows[0], &rows[1], {{ColAccount, true}}));
    EXPECT_TRUE(format.IsLessOrEqual(&rows[0], ColAccount, "A"));
    EXPECT_TRUE(format.IsGreaterOrEqual(&rows[0], ColAccount, "A"));
    EXPECT_EQ(Text(rows[0], ColAccount), "A");
}

TEST_F(GridFormat, Between)
{
    struct Case
    {
        bool minIn, maxIn;
        const char* passes; // values 0..6 that pass
    } cases[] = {{false, false, "234"}, {true, true, "12345"}, {true, false, "1234"}, {false, true, "2345"}};
    // A bound counts as inside only when its flag is set: with minIn alone, 1 passes and 5 does
    // not, which gives "1234".
    for (const Case& c : cases)
    {
        std::string passed;
        for (int v = 0; v <= 6; ++v)
        {
            rows[0].Amount = v;
            if (format.IsBetween(&rows[0], ColAmount, "1", "5", c.minIn, c.maxIn))
                passed += static_cast<char>('0' + v);
        }
        EXPECT_EQ(passed, c.passes) << c.minIn << c.maxIn;
    }
    rows[0].Amount = 3;
    // Bounds in the wrong order are not swapped, so nothing lies between 5 and 1.
    EXPECT_FALSE(format.IsBetween(&rows[0], ColAmount, "5", "1", true, true));
}

TEST_F(GridFormat, HavingWithSeveralPatterns)
{
    rows[0].Name = "xxABxx";
    // The first flag says whether an empty field passes. The second chooses between any pattern
    // being enough (true) and all of them being needed (false).
    EXPECT_TRUE(format.IsHaving(&rows[0], ColName, "AB", false, false));
    EXPECT_FALSE(format.IsHaving(&rows[0], ColName, "", true, true));
    // rows[1].Name is empty, so the first flag alone decides, whatever the pattern.
    EXPECT_FALSE(format.IsHaving(&rows[1], ColName, "AB", false, true));
    EXPECT_TRUE(format.IsHaving(&rows[1], ColName, "AB", true, true));
    EXPECT_TRUE(format.IsHaving(&rows[1], ColName, "", true, true));
    EXPECT_FALSE(format.IsHaving(&rows[1], ColName, "", false, true));
    rows[0].Name = "only-second";
    EXPECT_TRUE(format.IsHaving(&rows[0], ColName, "first;second", false, true));
    EXPECT_FALSE(format.IsHaving(&rows[0], ColName, "first;second", false, false));
    EXPECT_TRUE(format.IsHaving(&rows[0], ColName, "only;second;", false, false));  // no empty last piece
    // The pieces are only, an empty one and second. An empty piece is not found in a filled field,
    // so the all mode fails; in the any mode below, second is enough.
    EXPECT_FALSE(format.IsHaving(&rows[0], ColName, "only;;second", false, false)); // inner empty piece
    EXPECT_TRUE(format.IsHaving(&rows[0], ColName, "x;;second", false, true));
}

TEST_F(GridFormat, EqualToListAndLike)
{
    rows[0].Amount = 42;
    EXPECT_TRUE(format.IsEqualTo(&rows[0], ColAmount, {"42"}));
    EXPECT_TRUE(format.IsEqualTo(&rows[0], ColAmount, {"1", "41", "42", "5"}));
    EXPECT_FALSE(format.IsEqualTo(&rows[0], ColAmount, {"1", "420", "5"}));
    EXPECT_FALSE(format.IsEqualTo(&rows[0], ColAmount, {}));
    rows[0].Name = "B7 rest";
    EXPECT_TRUE(format.IsLike(&rows[0], ColName, "\\A\\0\\*"));
    EXPECT_FALSE(format.IsLike(&rows[0], ColName, "\\0\\*"));
}

TEST(MTInterfaceIsLike, PatternClasses)
{
    // The letter A passes both \A and \a, \0 accepts a digit and \* any run of characters, even
    // none. A backslash before a character without its own meaning makes it literal, as in \., and
    // a lone one at the end matches nothing further. For abcdcd against ab\*cd, the run must
    // extend past the first cd to reach the end.
    struct Case
    {
        const char* text;
        const char* pattern;
        bool match;
    } cases[] = {
        {"A1xyz", "\\A\\0\\*", true}, {"A1", "\\a\\0\\*", true},
        {"1A", "\\A\\0\\*", false},   {"", "\\*", true},
        {"anything", "\\*", true},    {"abc", "abc", true},
        {"abcd", "abc", false},       {"ab", "abc", false},
        {"Abc", "abc", false},        {"a.c", "a\\.c", true},
        {"abc", "a\\.c", true},       {"ac", "a\\.c", false},
        {"x9", "\\Z\\0", false},      {"-9", "\\Z\\0", true},
        {"ab", "\\9\\9", true},       {"a1", "\\9\\9", false},
        {"a\\b", "a\\\\b", true},     {"ab", "a\\qb", false},
        {"ab", "ab\\", true},         {"abc", "ab\\", false},
        {"", "\\*\\*\\", true},       {"abXcd", "ab\\*cd", true},
        {"abcdcd", "ab\\*cd", true},  {"abcdc", "ab\\*cd", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MTInterface_IsLikeChar(c.text, c.pattern), c.match) << c.text << " ~ " << c.pattern;
}
