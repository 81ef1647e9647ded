// Fixed decimals of 3, 4 and 7 places in every representation.

#include "../ValueTypeForms.h"
#include "MException.h"
#include "MFloat.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace
{
// `stored` is the number times ten to the power of the decimals: 12.5 with 7 places is 125000000.
struct TextRow
{
    const char* text;
    int64_t stored;
};

// Sends each text through three ways in: characters, grid cell and description. Each way gets a
// new field, so a conversion that does nothing cannot pass on the result of the one before.
template <int D> void ExpectConversions(std::initializer_list<TextRow> rows)
{
    for (const TextRow& row : rows)
    {
        SCOPED_TRACE(std::string(row.text) + " with " + std::to_string(D) + " decimals");
        MFloat<D, 0> value;
        Forms(value).SetChars(row.text);
        EXPECT_EQ(value.Get(), row.stored);
        MFloat<D, 0> cell;
        Forms(cell).SetCell(row.text);
        EXPECT_EQ(cell.Get(), row.stored);
        MFloat<D, 0> desc;
        Forms(desc).SetDesc(row.text);
        EXPECT_EQ(desc.Get(), row.stored);
    }
}

struct ShowRow
{
    int64_t stored;
    const char* text;
};

// The reverse direction: one stored integer must give the same text in all forms, and the
// character form must also report its terminator.
template <int D> void ExpectTexts(std::initializer_list<ShowRow> rows)
{
    for (const ShowRow& row : rows)
    {
        SCOPED_TRACE(row.text);
        MFloat<D, 0> value(row.stored);
        bool terminated = false;
        EXPECT_EQ(Forms(value).Chars(&terminated), row.text);
        EXPECT_TRUE(terminated);
        EXPECT_EQ(Forms(value).Cell(), row.text);
        EXPECT_EQ(Forms(value).Desc(), row.text);
        EXPECT_EQ(Forms(value).Desc(true), row.text);
    }
}

// An empty message means the text is accepted.
struct ValidateRow
{
    const char* text; // nullptr: no text at all
    const char* message;
};

// All rows share one field holding 42, so a validation that stored its text would be noticed at
// once.
template <int D> void ExpectValidation(std::initializer_list<ValidateRow> rows)
{
    MFloat<D, 0> value(42);
    for (const ValidateRow& row : rows)
    {
        SCOPED_TRACE(row.text ? row.text : "(none)");
        EXPECT_EQ(Forms(value).Validate(row.text), row.message);
        EXPECT_EQ(value.Get(), 42); // validation never changes the field
    }
}
} // namespace

TEST(FixedDecimal, ConversionFromText)
{
    // Surplus decimals are cut, not rounded: 3.123456789 gives 31234567, where rounding would end
    // in 8. A comma works as decimal point, and text without digits reads as 0.
    ExpectConversions<7>({{"12.5", 125000000},
                          {"-0.0000001", -1},
                          {"1,25", 12500000},
                          {"1.25", 12500000},
                          {"3.123456789", 31234567},
                          {".5", 5000000},
                          {"-", 0},
                          {".", 0},
                          {"abc", 0},
                          {"", 0},
                          {"+7", 70000000},
                          {"12.", 120000000}});
    // The cut is the same with fewer places: 12.3456 becomes 12345. A sign directly before the
    // point still counts, so -.5 is -500.
    ExpectConversions<3>({{"12.3456", 12345}, {"7", 7000}, {"0.12345", 123}, {"-2", -2000}, {"-.5", -500}});
    ExpectConversions<4>({{"12.5", 125000},
                          {"12,5", 125000},
                          {"12.50000", 125000},
                          {"12.34567", 123456},
                          {"12.", 120000},
                          {"letters", 0}});
}

// Texts whose digits cannot fit in 64 bits wrap in unsigned arithmetic instead of overflowing.
TEST(FixedDecimal, OverlongTextsStayDefined)
{
    // In the first row the digits leave 7766279631452241919 after wrapping, and scaling by
    // 10000000 wraps again. In the third, 2^63 times an even factor is a multiple of 2^64, so the
    // result is 0. The last has 17 + 7 = 24 digits and falls under the limit of 20.
    ExpectConversions<7>(
        {{"99999999999999999999",
          static_cast<int64_t>(UINT64_C(7766279631452241919) * 10000000)}, // the text modulo 2^64
         {"123456789012345678901", 0},                                     // more than 20 digits read as 0
         {"-9223372036854775808", static_cast<int64_t>(0 - UINT64_C(9223372036854775808) * 10000000)},
         {"99999999999999999.9999999", 0}});
    // No value is compared from here on; the calls just have to finish on texts far longer than
    // any number.
    MFloat<4, 0> value;
    Forms(value).SetChars(std::string(300, '9') + "." + std::string(300, '9'));
    Forms(value).SetChars(std::string(40, '1') + ",5");
    SUCCEED();
}

TEST(FixedDecimal, TextForms)
{
    // -1 is the delicate case: its whole part is 0, so the sign has to be written separately from
    // it.
    ExpectTexts<7>(
        {{0, "0.0000000"}, {125000000, "12.5000000"}, {-1, "-0.0000001"}, {999999999, "99.9999999"}});
    ExpectTexts<3>({{-5, "-0.005"}, {123, "0.123"}, {-2000, "-2.000"}, {999999999, "999999.999"}});
    ExpectTexts<4>({{0, "0.0000"}, {125000, "12.5000"}, {-500, "-0.0500"}});
    // The smallest value: its magnitude is taken without overflow.
    ExpectTexts<4>({{LLONG_MIN, "-922337203685477.5808"}});
    ExpectTexts<7>({{LLONG_MAX, "922337203685.4775807"}});
}

TEST(FixedDecimal, Validation)
{
    // With 7 decimals two whole digits are left, so 99.9999999 passes and 100 does not. An eighth
    // decimal is refused even when it is zero. Validation is stricter than conversion: a comma is
    // refused here although conversion reads it. A lone sign or point passes and converts to 0.
    ExpectValidation<7>({{nullptr, "Invalid null value!"},
                         {"", "Invalid null value!"},
                         {"12.5", ""},
                         {"-", ""},
                         {"+", ""},
                         {".", ""},
                         {"-.", ""},
                         {"12.", ""},
                         {"99.9999999", ""},
                         {"100", "Value outside of the range!"},
                         {"123.4", "Value outside of the range!"},
                         {"1.00000000", "Value outside of the range!"},
                         {"1,5", "Invalid numeric value!"},
                         {"1.2.3", "Invalid numeric value!"},
                         {"1a", "Invalid numeric value!"},
                         {"--1", "Invalid numeric value!"}});
    // Three decimals leave six whole digits, so the seventh in 1234567 is too many.
    ExpectValidation<3>({{"999999.999", ""},
                         {"1.2345", "Value outside of the range!"},
                         {"1234567", "Value outside of the range!"}});
    // Four decimals leave five whole digits: 99999.9999 passes and 123456 does not.
    ExpectValidation<4>({{"99999.9999", ""},
                         {"-", ""},
                         {"+", ""},
                         {"5.", ""},
                         {".5", ""},
                         {"", "Invalid null value!"},
                         {"1,5", "Invalid numeric value!"},
                         {"1.2.3", "Invalid numeric value!"},
                         {"123456", "Value outside of the range!"},
                         {"1.23456", "Value outside of the range!"}});
}

TEST(FixedDecimal, GridColumn)
{
    MFloat<7, 0> value;
    auto column = Forms(value).Column();
    EXPECT_EQ(column->GetInterfaceType(), EditInterfaceNumber);
    EXPECT_EQ(column->GetMaxInputLength(), 32u);
    column->SetOffSet(&value);
    MFloat<7, 0> low(-5), high(3);
    // Ordering follows the signed stored number, so -5 comes before 3.
    EXPECT_TRUE(column->Smaller(&low, &high));
    EXPECT_FALSE(column->Smaller(&high, &low));
}

TEST(FixedDecimal, Wire)
{
    struct Row
    {
        int64_t stored;
        std::string wire;
    };
    // The wire carries the stored integer without a decimal point. The smallest 64-bit value is
    // sent as its neighbour, one higher, because the reader refuses its exact text.
    const Row rows[] = {{125000000, "125000000" + kDelim},
                        {-1, "-1" + kDelim},
                        {0, "0" + kDelim},
                        {LLONG_MAX, "9223372036854775807" + kDelim},
                        {LLONG_MIN, "-9223372036854775807" + kDelim}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.stored);
        MFloat<7, 0> value(row.stored);
        EXPECT_EQ(Forms(value).Wire(), row.wire);
        // Starts at 99 so that the row for 0 proves a real read.
        MFloat<7, 0> back(99);
        // The X behind the delimiter must be left unread; the count covers the digits and the
        // delimiter.
        EXPECT_EQ(Forms(back).ReadWire(row.wire + "X"), static_cast<int64_t>(row.wire.size()));
        EXPECT_EQ(back.Get(), row.stored == LLONG_MIN ? LLONG_MIN + 1 : row.stored);
    }
    // The wire does not say how many decimals are meant. 125000000 is 12.5 with 7 places but
    // 12500.0000 with 4, so sender and reader have to use the same type.
    MFloat<4, 0> shown;
    Forms(shown).ReadWire("125000000" + kDelim);
    EXPECT_EQ(Forms(shown).Cell(), "12500.0000");
}

TEST(FixedDecimal, WireRefusals)
{
    MFloat<4, 0> value(7);
    try
    {
        Forms(value).ReadWire("-9223372036854775808" + kDelim);
        FAIL() << "no exception";
    }
    catch (const MException& e)
    {
        EXPECT_EQ(e.mCode, 2);
    }
    // The refused number must not have touched the field: it still holds 7.
    EXPECT_EQ(value.Get(), 7);
    // A delimiter with no digits is refused, and so is an empty message. Neither reads as 0.
    EXPECT_THROW(Forms(value).ReadWire(kDelim), MException);
    EXPECT_THROW(Forms(value).ReadWire(""), MException);
}
