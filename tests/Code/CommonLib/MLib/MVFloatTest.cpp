#include "MVFloat.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
using Price = MVFloat<5, true>;

TEST(MVFloat, OptimizeDecimal)
{
    const struct
    {
        std::int64_t mantissa;
        std::int32_t decimals;
        std::int64_t wantMantissa;
        std::int32_t wantDecimals;
    } cases[] = {
        {1234567, 7, 12346, 5},                  // rounded to 5 decimals
        {995, 6, 1, 3},                          // rounding carries, then trailing zeros go
        {-25, 6, -3, 5},                         // half away from zero
        {-24, 6, -2, 5},                         //
        {1500, 0, 15, -2},                       // the count may become negative
        {5, 30, 0, 5},                           // 23 decimals or more
        {123, 22, 0, 5},                         // 17 digits dropped round to zero
        {0, 9, 0, 5},                            // a zero gets 5 decimals
        {0, -3, 0, 5},                           //
        {0, 6, 0, 6},                            // the one pair left alone
        {12, 2, 12, 2},                          // nothing to do
        {INT64_MIN, 0, -922337203685477581, -1}, // magnitude over 10^18 loses a digit
        {9223372036854775805, 4, 922337203685477581, 3},
        {-9223372036854775806, 4, -922337203685477581, 3},
    };
    for (const auto& c : cases)
    {
        Price value(c.mantissa, c.decimals);
        value.OptimizeDecimal();
        EXPECT_EQ(c.wantMantissa, value.GetMantissa()) << c.mantissa << "e-" << c.decimals;
        EXPECT_EQ(c.wantDecimals, value.GetDecimals()) << c.mantissa << "e-" << c.decimals;
    }
}

TEST(MVFloat, TradingPriceBounds)
{
    static_assert(TypeTradingPrice_MVFloat_Max == Price(922337203685477581, 3));
    static_assert(TypeTradingPrice_MVFloat_Min == Price(-922337203685477581, 3));
    EXPECT_EQ(922337203685477581, TypeTradingPrice_MVFloat_Max.GetMantissa());
    EXPECT_EQ(-922337203685477581, TypeTradingPrice_MVFloat_Min.GetMantissa());
}
} // namespace
