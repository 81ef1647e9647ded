/*
 * Checks number-to-text conversion against the standard library and fixed examples. One group of
 * calls returns a pointer to the text and reports its length through a reference; the other writes
 * into a field supplied by the caller. The helpers here copy each returned text into a string at
 * once, so a comparison never depends on a later conversion. Most attention goes to limits: the
 * smallest negative numbers, the step from four to five digits, and widths that are zero, too
 * small or larger than the buffer.
 */
#include "MIToA.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace
{
template <class T> std::string Plain(T value)
{
    uint64_t length = 0;
    const char* text = MIToA::GetWithDigit(value, length);
    return std::string(text, length);
}

template <class T> std::string Padded(T value, uint64_t width)
{
    // The length goes in as the wanted width and comes back as the real one, which may be larger
    // for a long number or smaller when the width exceeds 20.
    uint64_t length = width;
    const char* text = MIToA::Get0Format(value, length);
    // Also shows that the text ends with a null character right after the reported length.
    EXPECT_EQ(std::strlen(text), length) << value << " width " << width;
    return std::string(text, length);
}

// printf's zero padding ("-05" for -5 in 3), which the padded texts follow;
// padding stops at the buffer's 20 characters.
std::string Reference(long long value, uint64_t width)
{
    char text[64];
    // The width is a minimum and includes the sign, so long numbers are not cut; -5 in width 3
    // gives "-05".
    std::snprintf(text, sizeof(text), "%0*lld", static_cast<int>(width > 20 ? 20 : width), value);
    return text;
}

std::string Reference(unsigned long long value, uint64_t width)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%0*llu", static_cast<int>(width > 20 ? 20 : width), value);
    return text;
}

TEST(MIToA, PlainTextOfEdgeValues)
{
    EXPECT_EQ(Plain(0u), "0");
    EXPECT_EQ(Plain(9999), "9999");
    EXPECT_EQ(Plain(10000), "10000");
    EXPECT_EQ(Plain(4294967295u), "4294967295");
    EXPECT_EQ(Plain(-7), "-7");
    EXPECT_EQ(Plain(-10000), "-10000");
    // The positive counterpart of this value does not fit the same type, so a plain negation would
    // not do.
    EXPECT_EQ(Plain(std::numeric_limits<int32_t>::min()), "-2147483648");
    EXPECT_EQ(Plain(std::numeric_limits<int32_t>::max()), "2147483647");
    EXPECT_EQ(Plain(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    // On 64-bit Linux int64_t is long, which makes long long a separate type for the template.
    EXPECT_EQ(Plain(std::numeric_limits<long long>::min()), "-9223372036854775808");
    EXPECT_EQ(Plain(std::numeric_limits<int64_t>::max()), "9223372036854775807");
    EXPECT_EQ(Plain(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
    uint64_t length = 0;
    MIToA::GetWithDigit(std::numeric_limits<int32_t>::min(), length);
    EXPECT_EQ(length, 11u);
    MIToA::GetWithDigit(std::numeric_limits<int64_t>::min(), length);
    EXPECT_EQ(length, 20u);
}

TEST(MIToA, PlainTextMatchesToStringOnRandomValues)
{
    // A fixed seed, so a failing value comes up again on the next run.
    std::mt19937_64 random(42);
    for (int i = 0; i < 200000; ++i)
    {
        // Spread the magnitudes over every digit count.
        uint64_t bits = random();
        // A shift of 0 to 63 leaves between 64 bits and one; unshifted values with the top bit set
        // become negative in the signed cast.
        uint64_t value = bits >> (random() % 64);
        ASSERT_EQ(Plain(value), std::to_string(value));
        ASSERT_EQ(Plain(static_cast<int64_t>(value)), std::to_string(static_cast<int64_t>(value)));
        ASSERT_EQ(Plain(static_cast<uint32_t>(value)), std::to_string(static_cast<uint32_t>(value)));
        ASSERT_EQ(Plain(static_cast<int32_t>(value)), std::to_string(static_cast<int32_t>(value)));
    }
}

TEST(MIToA, ZeroPaddedTextsOfEveryWidth)
{
    const long long signedValues[] = {0,
                                      5,
                                      -5,
                                      9999,
                                      -9999,
                                      10000,
                                      -10000,
                                      12345,
                                      123456,
                                      -1234,
                                      -12345,
                                      2147483647LL,
                                      -2147483648LL,
                                      std::numeric_limits<long long>::max(),
                                      std::numeric_limits<long long>::min()};
    for (long long value : signedValues)
    {
        // Runs past 20 on purpose, to cover the limit of the padding.
        for (uint64_t width = 0; width <= 24; ++width)
        {
            ASSERT_EQ(Padded(static_cast<int64_t>(value), width), Reference(value, width))
                << value << " width " << width;
            // The 32-bit call is made only when the value fits, as the cast would otherwise change
            // the number.
            if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
            {
                ASSERT_EQ(Padded(static_cast<int32_t>(value), width), Reference(value, width))
                    << value << " width " << width;
            }
        }
    }
    const unsigned long long unsignedValues[] = {
        0, 7, 9999, 10000, 4294967295ULL, std::numeric_limits<unsigned long long>::max()};
    for (unsigned long long value : unsignedValues)
    {
        for (uint64_t width = 0; width <= 24; ++width)
        {
            ASSERT_EQ(Padded(static_cast<uint64_t>(value), width), Reference(value, width))
                << value << " width " << width;
            if (value <= std::numeric_limits<uint32_t>::max())
            {
                ASSERT_EQ(Padded(static_cast<uint32_t>(value), width), Reference(value, width))
                    << value << " width " << width;
            }
        }
    }
}

TEST(MIToA, ZeroPaddingAboveTheBufferStaysInsideIt)
{
    // The character just behind the 20 that a text may use; it must be the same at the end.
    const char before = MIToA::mBuffer[20];
    uint64_t width = 1000;
    const char* text = MIToA::Get0Format(-5, width);
    EXPECT_EQ(width, 20u);
    EXPECT_EQ(std::string(text), "-0000000000000000005");
    // The previous call replaced the width with 20, so the oversized request has to be set again.
    width = 1000;
    text = MIToA::Get0Format(5u, width);
    EXPECT_EQ(std::string(text, width), std::string(19, '0') + "5");
    EXPECT_EQ(MIToA::mBuffer[20], before);
}

TEST(MIToA, FixedFieldWriters)
{
    struct Case
    {
        long long value;
        uint64_t length;
        const char* text;
    };
    // The lowest digits are kept and higher ones dropped, so 123456 in 4 gives "3456". A minus
    // sign takes the first place, which leaves no room for a digit when -1 is written in 1.
    const Case cases[] = {
        {123456, 4, "3456"},
        {-7, 4, "-007"},
        {7, 1, "7"},
        {0, 3, "000"},
        {123456789, 12, "000123456789"},
        {-9223372036854775807LL - 1, 20, "-9223372036854775808"},
        {9223372036854775807LL, 25, "0000009223372036854775807"},
        {-1, 1, "-"},
    };
    for (const Case& c : cases)
    {
        char field[32];
        // The filler makes a write past the field visible: the character at index length must
        // still be '#'.
        std::memset(field, '#', sizeof(field));
        EXPECT_EQ(MIToA::Get0Format(field, c.value, c.length), field);
        EXPECT_EQ(std::string(field, c.length), c.text) << c.value;
        EXPECT_EQ(field[c.length], '#') << c.value;
    }
    char field[8] = "#######";
    // A length of zero writes nothing, not even the sign.
    MIToA::Get0Format(field, 5, 0);
    MIToA::Get0Format(field, -5, 0);
    EXPECT_EQ(std::string(field), "#######");
    MIToA::ConvertToChar(field, 18446744073709551615ULL, 5);
    EXPECT_EQ(std::string(field, 5), "51615");
}

TEST(MIToA, SmallPartsFillAFieldFromTheRight)
{
    struct Case
    {
        uint32_t value;
        uint64_t width;
        const char* text;
        uint64_t widthAfter;
    };
    // A width below the digit count grows to it, as 345 in 1 returns 3. A width above four stays
    // as it is, but the text holds just four digits, so 12 in 6 gives "0012".
    const Case cases[] = {{7, 2, "07", 2}, {345, 1, "345", 3}, {12, 6, "0012", 6}, {0, 0, "0", 1}};
    for (const Case& c : cases)
    {
        uint64_t width = c.width;
        const char* text = MIToA::Get0SmallPartWithDigit(c.value, width);
        EXPECT_EQ(width, c.widthAfter) << c.value;
        EXPECT_EQ(std::string(text, width < 4 ? width : 4), c.text) << c.value;
    }

    // 6 characters of 20123456: groups 3456 then 2012 (cut to its last two).
    char field[7] = "######";
    uint64_t remaining = 6;
    // The remaining count also marks where the free part ends: 3456 fills the last four places,
    // leaving two in front for the end of 2012.
    MIToA::Fill0SmallPart(field, 3456, remaining);
    EXPECT_EQ(remaining, 2u);
    MIToA::Fill0SmallPart(field, 2012, remaining);
    EXPECT_EQ(remaining, 0u);
    EXPECT_EQ(std::string(field), "123456");
}
} // namespace
