/*
 * Checks a fixed-point number kept as a 64-bit integer in units of 1/10000, with 9999999990000
 * (999999999.0000) as its empty value. The tests take it through its wire message, its short text,
 * its four-decimal text, text parsing and the grid column made over it. Parsing is lenient and
 * turns odd input into some value, while validation refuses such text with a message, so the two
 * are tested apart.
 */
#include "MEFloat.h"

#include "MDescFormat.h"
#include "MMsgFormat.h"
#include "MTInterface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using Limit = MEFloat<4, 9999999990000ll>;
const std::string kFloatDelimiter = "\xfe";

std::string WireMEFloat(Limit value)
{
    std::string buffer(64, '\0');
    MMsgFormat format(buffer.data(), static_cast<int32_t>(buffer.size()), true);
    value.GetMsgFormat(format);
    return buffer.substr(0, static_cast<std::size_t>(format.GetPos()));
}

std::string Short(const Limit& value)
{
    uint64_t length = 0;
    bool terminated = false;
    const char* text = value.GetCharArray(length, terminated);
    return std::string(text, length);
}
} // namespace

TEST(MEFloat, FormsOfTheEmptyValueAndNumbers)
{
    Limit cleared(3);
    cleared.Clear();
    // The value travels as two 32-bit halves, high half first, with a delimiter after each: 2328 *
    // 4294967296 + 1316124912 = 9999999990000.
    EXPECT_EQ(WireMEFloat(cleared), "2328" + kFloatDelimiter + "1316124912" + kFloatDelimiter);
    EXPECT_EQ(MEFloatUtil::Text(cleared.Get(), 4), "999999999.0000");
    EXPECT_EQ(Short(cleared), "999999999");
    EXPECT_EQ(WireMEFloat(Limit(125000)), "0" + kFloatDelimiter + "125000" + kFloatDelimiter);
    EXPECT_EQ(MEFloatUtil::Text(-5000, 4), "-0.5000");

    const struct
    {
        int64_t value;
        const char* shortText;
    } shorts[] = {{125000, "12.5"}, {1000000, "100"}, {0, "0"}, {-15000, "-1.5"}};
    for (const auto& s : shorts)
        EXPECT_EQ(Short(Limit(s.value)), s.shortText);

    for (int64_t value : {int64_t(-5), int64_t(9999999990000), int64_t(INT64_MIN), int64_t(123)})
    {
        // The extra X stands for data that follows the field; the value must come back unchanged
        // with it there.
        std::string message = WireMEFloat(Limit(value)) + "X";
        MMsgFormat format(message.data(), static_cast<int32_t>(message.size()), false);
        Limit back;
        back.SetMsgFormat(format);
        EXPECT_EQ(back.Get(), value);
    }
}

TEST(MEFloat, TextToValue)
{
    // Extra decimals are cut, not rounded: 12.34567 gives 123456. 922337203685478 * 10000 passes
    // the 64-bit maximum of 9223372036854775807, while -922337203685477.5808 lands exactly on
    // INT64_MIN and is kept.
    const struct
    {
        std::string text;
        int64_t value;
    } cases[] = {
        {"1,5", 15000},
        {"12.34567", 123456},
        {"-.5", -5000},
        {"", 9999999990000},
        {"  7", 70000},
        {"abc", 0},
        // Over the 56-character copy, or beyond the 64-bit range: the empty value.
        {std::string(57, '1'), 9999999990000},
        {"922337203685478", 9999999990000},
        {"-922337203685477.5808", INT64_MIN},
        {"99999999999999999999999", 9999999990000},
    };
    for (const auto& c : cases)
    {
        // Starts at 1, which no row expects, so a parse that stores nothing fails.
        Limit value(1);
        value.SetCharArray(c.text.data(), c.text.size(), true);
        EXPECT_EQ(value.Get(), c.value) << c.text;
    }
    EXPECT_STREQ(Limit::InterfaceValidate("1,5"), "Invalid numeric value!");
}

// The grid cell shows four decimals (the CSV character array keeps the short text); the
// check allows 14 integer digits.
TEST(MEFloat, GridCellAndCheck)
{
    Limit value(125000);
    // The column reads the live variable, so later changes to value show through it. Declaring
    // value first makes it outlive the column.
    std::unique_ptr<MInterface> column(MNewInterface(&value));
    EXPECT_EQ(column->GetInterfaceType(), EditInterfaceNumber);
    EXPECT_EQ(column->GetMaxInputLength(), 32u);
    uint64_t length = 0;
    EXPECT_EQ(std::string(column->Get(nullptr, length)), "12.5000");
    value.Clear();
    EXPECT_EQ(std::string(column->Get(nullptr, length)), "999999999.0000");
    value = -5000;
    EXPECT_EQ(std::string(column->Get(nullptr, length)), "-0.5000");
    EXPECT_EQ(Short(value), "-0.5");

    const struct
    {
        const char* text;
        const char* check;
    } checks[] = {
        {"12345678901234.5678", nullptr},
        {"123456789012345", "Value outside of the range!"},
        {"1.23456", "Value outside of the range!"},
        {"1,5", "Invalid numeric value!"},
        {"1.2.3", "Invalid numeric value!"},
        {"", "Invalid null value!"},
        {"-", nullptr},
    };
    for (const auto& c : checks)
    {
        const char* check = column->Validate(c.text);
        EXPECT_EQ(check ? std::string(check) : "", c.check ? std::string(c.check) : "") << c.text;
    }
    // Range filters compare the values, the operand read as a number.
    value = 125000;
    // 12,4 reads as 124000, below 125000. The empty operand acts as the large empty value, so
    // 125000 is less than it.
    EXPECT_TRUE(column->IsGreaterThan(nullptr, "12,4"));
    EXPECT_TRUE(column->IsLessThan(nullptr, ""));
}
