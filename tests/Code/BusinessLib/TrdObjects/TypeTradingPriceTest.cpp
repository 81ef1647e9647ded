/*
 * Pins how a price, held as a 64-bit count of ten-thousandths, turns into text, message fields and
 * grid cells and back, with three integer values set aside as Empty, MarketBuy and MarketSell. The
 * helpers build a fresh price on each call, so no state passes from one case to the next, and the
 * tables list input beside expected result. The tests show that the routes differ: typed text
 * knows the full names, the wire uses short codes, and filter operands are read as numbers alone.
 */
#include "TypeTradingPrice.h"

#include "MException.h"
#include "MMsgFormat.h"
#include "MObjectFunction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
std::string WireTypeTradingPrice(int64_t value)
{
    TypeTradingPrice price(value);
    // The format writes into this fixed buffer, and its final position tells how many bytes belong
    // to the field; the rest is zero filler that must be cut off before comparing.
    std::string buffer(64, '\0');
    MMsgFormat format(buffer.data(), static_cast<int32_t>(buffer.size()), true);
    MTObjectFunction<TypeTradingPrice> function(&price);
    function.GetMsgFormat(format);
    return buffer.substr(0, static_cast<std::size_t>(format.GetPos()));
}

// Takes the message by value because the format needs a writable buffer. When the read throws,
// position keeps the caller's value.
int64_t ReadWire(std::string message, int64_t* position = nullptr)
{
    // Starts at 42, which no table expects, so a read that leaves the price untouched shows up as
    // a mismatch.
    TypeTradingPrice price(42);
    MMsgFormat format(message.data(), static_cast<int32_t>(message.size()), false);
    price.SetMsgFormat(format);
    if (position)
        *position = format.GetPos();
    return price.Get();
}

int64_t FromTextTypeTradingPrice(const std::string& text)
{
    TypeTradingPrice price(42);
    price.SetCharArray(text.data(), text.size(), false);
    return price.Get();
}

// Kept apart from the field text because a hex escape swallows every hex digit that follows:
// "\xfeE" in one literal would not be this byte and then an E.
const std::string kPriceDelimiter = "\xfe";
} // namespace

TEST(TypeTradingPrice, TextForms)
{
    // Each row is checked in both directions. 125000 divided by 10000 gives 12.5000, and
    // -9223372036854775807 is the lowest plain number, one above the value that means MarketSell.
    const struct
    {
        int64_t value;
        const char* text;
    } cases[] = {
        {125000, "12.5000"},
        {-5, "-0.0005"},
        {0, "0.0000"},
        {-9223372036854775807, "-922337203685477.5807"},
        {TypeTradingPrice::Empty, "Empty"},
        {TypeTradingPrice::MarketBuy, "MarketBuy"},
        {TypeTradingPrice::MarketSell, "MarketSell"},
    };
    for (const auto& c : cases)
    {
        TypeTradingPrice price(c.value);
        EXPECT_EQ(price.GetString(4), c.text);
        uint64_t length = 0;
        bool terminated = false;
        const char* text = price.GetCharArray(length, terminated);
        // Built from the reported length, so the check holds whether or not the text ends in a
        // zero byte.
        EXPECT_EQ(std::string(text, length), c.text);
        EXPECT_EQ(FromTextTypeTradingPrice(c.text), c.value) << c.text;
    }
    EXPECT_EQ(TypeTradingPrice(125000).GetString(2), "12.50");
    // A cleared price is Empty and not 0, since 0 is a real price that prints as 0.0000.
    TypeTradingPrice cleared(7);
    cleared.Clear();
    EXPECT_EQ(cleared.Get(), TypeTradingPrice::Empty);
    EXPECT_EQ(TypeTradingPrice().Get(), TypeTradingPrice::Empty);
}

TEST(TypeTradingPrice, WireTypeTradingPrice)
{
    EXPECT_EQ(WireTypeTradingPrice(TypeTradingPrice::Empty), "E" + kPriceDelimiter);
    EXPECT_EQ(WireTypeTradingPrice(TypeTradingPrice::MarketBuy), "MB" + kPriceDelimiter);
    EXPECT_EQ(WireTypeTradingPrice(TypeTradingPrice::MarketSell), "MS" + kPriceDelimiter);
    EXPECT_EQ(WireTypeTradingPrice(125000), "125000" + kPriceDelimiter);
    EXPECT_EQ(WireTypeTradingPrice(-5), "-5" + kPriceDelimiter);

    // The X after the delimiter stands for the next field and must stay unread. Codes that are not
    // known, such as EUR, give Empty, yet the reader still moves past the whole field.
    const struct
    {
        std::string message;
        int64_t value;
    } reads[] = {
        {"125000" + kPriceDelimiter + "X", 125000},
        {"-5" + kPriceDelimiter + "X", -5},
        {"9223372036854775807" + kPriceDelimiter + "X", TypeTradingPrice::MarketBuy},
        {"-9223372036854775808" + kPriceDelimiter + "X", TypeTradingPrice::MarketSell},
        {"MB" + kPriceDelimiter + "X", TypeTradingPrice::MarketBuy},
        {"MS" + kPriceDelimiter + "X", TypeTradingPrice::MarketSell},
        {"EUR" + kPriceDelimiter + "X", TypeTradingPrice::Empty},
        {"X" + kPriceDelimiter + "X", TypeTradingPrice::Empty},
        {"E" + kPriceDelimiter + "X", TypeTradingPrice::Empty},
    };
    for (const auto& r : reads)
    {
        int64_t position = 0;
        EXPECT_EQ(ReadWire(r.message, &position), r.value) << r.message;
        // The reader has to stop just behind the delimiter: "125000", delimiter and X make 8
        // bytes, so the position is 7.
        EXPECT_EQ(position, static_cast<int64_t>(r.message.size()) - 1) << r.message;
    }
    try
    {
        ReadWire(kPriceDelimiter + "X");
        // Reached only if the read did not throw.
        ADD_FAILURE();
    }
    catch (const MException& e)
    {
        EXPECT_NE(e.mText.find("Invalid integer value, no digits found"), std::string::npos);
    }
    EXPECT_THROW(ReadWire(""), MException);
}

TEST(TypeTradingPrice, ConversionAndValidation)
{
    // Conversion and Validate are separate: text that Validate refuses may still convert. A fifth
    // decimal is cut, not rounded (12.34567 gives 123456), and a comma converts as a decimal point
    // although Validate rejects it. The text -922337203685477.5808 gives Empty, while the same
    // integer on the wire means MarketSell.
    const struct
    {
        std::string text;
        int64_t value;
        // Null means the text is accepted.
        const char* check; // Validate's answer
    } cases[] = {
        {"12.34567", 123456, "Value outside of the range!"},
        {"1.23456", 12345, "Value outside of the range!"},
        {"-.5", -5000, nullptr},
        {"7,5", 75000, "Invalid numeric value!"},
        {"1,5", 15000, "Invalid numeric value!"},
        {"123456", 1234560000, "Value outside of the range!"},
        {"1.2.3", TypeTradingPrice::Empty, "Invalid numeric value!"},
        {"12345.6789", 123456789, nullptr},
        {"+3", 30000, nullptr},
        {".", 0, nullptr},
        {"-", 0, nullptr},
        {"", TypeTradingPrice::Empty, nullptr},
        {"marketbuy", 0, "Invalid numeric value!"},
        {"abc", 0, "Invalid numeric value!"},
        // Beyond the work buffer, a digit run over 20 or the 64-bit range: Empty.
        {std::string(41, '1'), TypeTradingPrice::Empty, "Value outside of the range!"},
        {std::string(37, '1') + ".5", TypeTradingPrice::Empty, "Value outside of the range!"},
        {std::string(21, '1'), TypeTradingPrice::Empty, "Value outside of the range!"},
        {"99999999999999999999", TypeTradingPrice::Empty, "Value outside of the range!"},
        {"-922337203685477.5808", TypeTradingPrice::Empty, "Value outside of the range!"},
        {"922337203685477.5805", 9223372036854775805, "Value outside of the range!"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(FromTextTypeTradingPrice(c.text), c.value) << c.text;
        const char* check = TypeTradingPrice::Validate(c.text.c_str());
        EXPECT_EQ(check ? std::string(check) : "", c.check ? std::string(c.check) : "") << c.text;
    }
    // Names only as written, over exactly their length.
    TypeTradingPrice price;
    // With length 4 the converter sees "Empt", which is no name and gives 0 like other letters.
    // The price starts as Empty, so a wrongly matched name would show.
    price.SetCharArray("Empty", 4, false);
    EXPECT_EQ(price.Get(), 0);
}

TEST(TypeTradingPrice, NumericSortOrder)
{
    std::vector<int64_t> values = {TypeTradingPrice::Empty, 5, TypeTradingPrice::MarketBuy, -5,
                                   TypeTradingPrice::MarketSell};
    std::sort(values.begin(), values.end(),
              [](int64_t a, int64_t b)
              { return TypeTradingPrice(a).InterfaceSortKey() < TypeTradingPrice(b).InterfaceSortKey(); });
    // Empty sorts above the ordinary prices here but below MarketBuy.
    EXPECT_EQ(values, (std::vector<int64_t>{TypeTradingPrice::MarketSell, -5, 5, TypeTradingPrice::Empty,
                                            TypeTradingPrice::MarketBuy}));
}

// Filter operands are numbers only: a code name reads as a number, the empty operand is Empty.
TEST(TypeTradingPrice, GridFilterOperands)
{
    TypeTradingPrice price;
    std::unique_ptr<MInterface> column(MNewInterface(&price));
    // The comparisons below rely on numeric handling, so a different interface type ends the test
    // here.
    ASSERT_EQ(column->GetInterfaceType(), EditInterfaceNumber);
    ASSERT_EQ(column->GetMaxInputLength(), 32u);

    // Both names read as 0 when used as operands, so 0 equals "MarketBuy" and -5 is less than
    // "MarketSell". A comma works as the decimal point: "12,49" is 124900, just below 125000.
    const struct
    {
        int64_t value;
        const char* operand;
        bool less, lessOrEqual, greaterOrEqual, greater;
    } cases[] = {
        {TypeTradingPrice::MarketBuy, "MarketBuy", false, false, true, true},
        {0, "MarketBuy", false, true, true, false},
        {-5, "MarketSell", true, true, false, false},
        {TypeTradingPrice::Empty, "", false, true, true, false},
        {125000, "", true, true, false, false},
        {TypeTradingPrice::MarketBuy, "", false, false, true, true},
        {125000, "12.5", false, true, true, false},
        {125000, "12,49", false, false, true, true},
    };
    for (const auto& c : cases)
    {
        // The column looks at this same object, so assigning the price changes what the next
        // comparisons see.
        price = c.value;
        EXPECT_EQ(column->IsLessThan(nullptr, c.operand), c.less) << c.value << " " << c.operand;
        EXPECT_EQ(column->IsLessOrEqual(nullptr, c.operand), c.lessOrEqual) << c.value << " " << c.operand;
        EXPECT_EQ(column->IsGreaterOrEqual(nullptr, c.operand), c.greaterOrEqual)
            << c.value << " " << c.operand;
        EXPECT_EQ(column->IsGreaterThan(nullptr, c.operand), c.greater) << c.value << " " << c.operand;
    }
    price = 0;
    // Both bounds read as 0, leaving a range that holds 0 alone, and only while both ends are
    // included.
    EXPECT_TRUE(column->IsBetween(nullptr, "MarketSell", "MarketBuy", true, true));
    EXPECT_FALSE(column->IsBetween(nullptr, "MarketSell", "MarketBuy", false, true));

    // A typed entry still knows the names.
    column->Set(nullptr, "MarketBuy");
    EXPECT_EQ(price.Get(), TypeTradingPrice::MarketBuy);
    uint64_t length = 0;
    // The length is not used here, so this relies on the cell text being zero-terminated.
    EXPECT_EQ(std::string(column->Get(nullptr, length)), "MarketBuy");
}
