/*
 * Checks the decimal readers on plain scanning, scanning with a range check, and scanning with
 * clamping. CheckScans runs tables of good input for one integer type, while ScanCode turns the
 * exception for input without digits into a code that can be compared. Overflow is expected to
 * wrap to the width of the target type, so a plain scan raises nothing for it.
 */
#include "MScanDecimal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

namespace
{
template <class T> struct Scan
{
    const char* text;
    uint64_t length;
    T value;
    // Number of digits read, leading zeros included and the sign left out: "-0012" has length 5
    // but a count of 4.
    uint64_t count;
};

template <class T> void CheckScans(std::initializer_list<Scan<T>> cases)
{
    for (const Scan<T>& c : cases)
    {
        T value{};
        EXPECT_EQ(MScanDecimal(c.text, c.length, value), c.count) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(MScanDecimal, ReadsDigitsUpToLengthOrNonDigit)
{
    CheckScans<int32_t>({
        {"123abc", 6, 123, 3},
        {"12345", 3, 123, 3},
        {"-0012", 5, -12, 4},
        {"+7", 2, 7, 1},
        {"0", 1, 0, 1},
        {"2147483647", 10, 2147483647, 10},
        {"-2147483648", 11, std::numeric_limits<int32_t>::min(), 10},
        // 32-bit wrap: 4294967295 reads as -1
        {"4294967295", 10, -1, 10},
        {"12 34", 5, 12, 2},
    });
    // The value is kept modulo 256: 300 - 256 = 44, and all three digits still count as read.
    CheckScans<uint8_t>({{"300", 3, 44, 3}, {"255", 3, 255, 3}});
    // 200 does not fit a signed eight-bit char and wraps to 200 - 256 = -56.
    CheckScans<char>({{"-128", 4, static_cast<char>(-128), 3}, {"200", 3, static_cast<char>(-56), 3}});
    CheckScans<int16_t>({{"-32768", 6, -32768, 5}, {"65535", 5, -1, 5}});
    // 65536 is 2 to the power 16, so the sixteen bits that remain are all zero.
    CheckScans<uint16_t>({{"65536", 5, 0, 5}});
    CheckScans<uint32_t>({{"4294967296", 10, 0, 10}, {"4294967295", 10, 4294967295u, 10}});
    CheckScans<int64_t>({
        {"-9223372036854775808", 20, std::numeric_limits<int64_t>::min(), 19},
        {"9223372036854775807", 19, std::numeric_limits<int64_t>::max(), 19},
        {"9223372036854775808", 19, std::numeric_limits<int64_t>::min(), 19},
        {"00000000000000000000000000000042", 32, 42, 32},
    });
    CheckScans<uint64_t>({{"18446744073709551615", 20, std::numeric_limits<uint64_t>::max(), 20},
                          {"18446744073709551616", 20, 0, 20}});
}

template <class T> int32_t ScanCode(const char* text, uint64_t length)
{
    // A start value that none of the inputs spells, so a write before the exception would show up.
    T value = 77;
    try
    {
        MScanDecimal(text, length, value);
    }
    catch (const MException& e)
    {
        EXPECT_EQ(value, T(77)) << text << ": the variable stays unwritten";
        EXPECT_EQ(e.mText, "Invalid integer value, no digits found");
        return e.mCode;
    }
    return 0;
}

TEST(MScanDecimal, NoDigitRaisesCodeOne)
{
    struct Case
    {
        const char* text;
        uint64_t length;
    };
    // The length limits the scan, not the terminator: "-5" with length 1 is a lone sign, and "5"
    // with length 0 is empty. A leading blank is not skipped.
    const Case signedCases[] = {{"", 0},   {"5", 0},  {"-", 1},  {"+", 1},
                                {"x1", 2}, {"-x", 2}, {"-5", 1}, {" 5", 2}};
    for (const Case& c : signedCases)
    {
        EXPECT_EQ(ScanCode<int32_t>(c.text, c.length), 1) << c.text;
        EXPECT_EQ(ScanCode<int64_t>(c.text, c.length), 1) << c.text;
        EXPECT_EQ(ScanCode<char>(c.text, c.length), 1) << c.text;
    }
    // Unsigned types take no sign at all, so "+1" fails here although "+7" reads as 7 for int32_t.
    const Case unsignedCases[] = {{"", 0}, {"-1", 2}, {"+1", 2}, {"x", 1}};
    for (const Case& c : unsignedCases)
    {
        EXPECT_EQ(ScanCode<uint32_t>(c.text, c.length), 1) << c.text;
        EXPECT_EQ(ScanCode<uint8_t>(c.text, c.length), 1) << c.text;
    }
}

TEST(MScanCheckDecimal, RangeCheckAcceptsNullValueAndRaisesCodeTwo)
{
    int32_t value = 0;
    EXPECT_EQ(MScanCheckDecimal("99999", 5, 0, value, 1, 99999), 5u);
    EXPECT_EQ(value, 99999);
    // The null value passes whatever the bounds.
    EXPECT_EQ(MScanCheckDecimal("0", 1, 0, value, 1, 99999), 1u);
    EXPECT_EQ(value, 0);

    try
    {
        MScanCheckDecimal("100000", 6, 0, value, 1, 99999);
        ADD_FAILURE() << "not raised";
    }
    catch (const MException& e)
    {
        EXPECT_EQ(e.mCode, 2);
        EXPECT_EQ(e.mText, "Out of bounds integer value(1 <= 100000 <= 99999)");
        // The value is stored before the range check, so after code 2 the variable holds the
        // rejected number, unlike after code 1.
        EXPECT_EQ(value, 100000);
    }
    int64_t big = 0;
    try
    {
        // The lower bound is one above the smallest int64_t, which puts the smallest value just
        // outside the range.
        MScanCheckDecimal("-9223372036854775808", 20, 0, big, -9223372036854775807LL, 9223372036854775807LL);
        ADD_FAILURE() << "not raised";
    }
    catch (const MException& e)
    {
        EXPECT_EQ(e.mText, "Out of bounds integer value(-9223372036854775807 <= -9223372036854775808 <= "
                           "9223372036854775807)");
    }
    uint32_t count = 0;
    try
    {
        MScanCheckDecimal("4294967295", 10, 0, count, 0, 2147483647);
        ADD_FAILURE() << "not raised";
    }
    catch (const MException& e)
    {
        // The text shows the number as unsigned; the same 32 bits read as int32_t would print as
        // -1.
        EXPECT_EQ(e.mText, "Out of bounds integer value(0 <= 4294967295 <= 2147483647)");
    }
    // Unsigned widths compare unsigned: 4294967295 lies within 0..4294967295.
    EXPECT_EQ(MScanCheckDecimal("4294967295", 10, 0, count, 0, 4294967295u), 10u);
}

TEST(MScanCoerceDecimal, ClampsIntoTheRange)
{
    int32_t value = 0;
    EXPECT_EQ(MScanCoerceDecimal("99", 2, value, 1, 10), 2u);
    EXPECT_EQ(value, 10);
    MScanCoerceDecimal("0", 1, value, 1, 10);
    EXPECT_EQ(value, 1);
    // Scanning stops at the x, and -5 already lies within -10..10, so it is kept as it is.
    MScanCoerceDecimal("-5x", 3, value, -10, 10);
    EXPECT_EQ(value, -5);
}
} // namespace
