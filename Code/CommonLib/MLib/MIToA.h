#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

// Texts of the most negative values, which have no positive magnitude.
template <class T> struct MinimumValueAsString;
template <> struct MinimumValueAsString<int32_t>
{
    static constexpr const char* MinimumValueString = "-2147483648";
};
template <> struct MinimumValueAsString<int64_t>
{
    static constexpr const char* MinimumValueString = "-9223372036854775808";
};
template <> struct MinimumValueAsString<long long>
{
    static constexpr const char* MinimumValueString = "-9223372036854775808";
};

// Integer to decimal text without locale, four digits per table look-up.
// Results point into constant tables or into the one shared mBuffer and stay
// valid until the next conversion that builds in the buffer: copy them at once.
// Every integer type is accepted; it is converted at its own width.
class MIToA
{
public:
    // "0000" to "9999", each followed by a zero byte.
    static const std::array<std::array<char, 5>, 10000> msDigitGroup;
    // Significant digits of 0 to 9999 (0 counts one).
    static const std::array<uint64_t, 10000> msDigitCount;
    // Texts longer than four digits and negative texts are built here,
    // ending at position 19; position 20 holds the terminating zero.
    static char mBuffer[21];

    static constexpr uint64_t kBufferLength = 20;

    // Decimal text without leading zeros ('-' before a negative value); sets
    // length to its number of characters.
    template <std::integral T> static const char* GetWithDigit(T value, uint64_t& length)
    {
        if constexpr (std::is_signed_v<T>)
            return GetSigned(static_cast<std::conditional_t<(sizeof(T) <= 4), int32_t, int64_t>>(value),
                             length);
        else
            return GetUnsigned(static_cast<std::conditional_t<(sizeof(T) <= 4), uint32_t, uint64_t>>(value),
                               length);
    }

    // Decimal text padded on the left with '0' to at least width characters,
    // never cut (but a padding is never longer than the buffer's 20
    // characters); sets width to the text's length. The text is terminated.
    template <std::integral T> static const char* Get0Format(T value, uint64_t& width)
    {
        if constexpr (std::is_signed_v<T>)
            return Get0Signed(static_cast<std::conditional_t<(sizeof(T) <= 4), int32_t, int64_t>>(value),
                              width);
        else
            return Get0Unsigned(static_cast<std::conditional_t<(sizeof(T) <= 4), uint32_t, uint64_t>>(value),
                                width);
    }

    // Writes exactly length characters: '-' first for a negative value, then
    // the lowest digits of the magnitude padded with '0'. Returns destination.
    static char* Get0Format(char* destination, int64_t value, uint64_t length);

    // Writes exactly length characters: the length lowest decimal digits of
    // the value, padded on the left with '0'. No terminator. Returns destination.
    static char* ConvertToChar(char* destination, uint64_t value, uint64_t length);

    // For value 0 to 9999 (taken modulo 10000): raises width to the digit
    // count and returns the last width characters of the four-digit group
    // (the whole group for a width of 4 or more).
    static const char* Get0SmallPartWithDigit(uint32_t value, uint64_t& width)
    {
        value %= 10000;
        if (width < msDigitCount[value])
            width = msDigitCount[value];
        const char* group = msDigitGroup[value].data();
        return width < 4 ? group + 4 - width : group;
    }

    // One step of filling a field from the right with value 0 to 9999 (taken
    // modulo 10000): with 4 or fewer characters remaining, their last digits
    // go to the start of destination and remaining becomes 0; otherwise four
    // digits go to destination + remaining - 4 and remaining drops by 4.
    static void Fill0SmallPart(char* destination, uint32_t value, uint64_t& remaining)
    {
        const char* group = msDigitGroup[value % 10000].data();
        if (remaining <= 4)
        {
            std::memcpy(destination, group + 4 - remaining, remaining);
            remaining = 0;
        }
        else
        {
            std::memcpy(destination + remaining - 4, group, 4);
            remaining -= 4;
        }
    }

private:
    // Digits of value built backward in mBuffer up to position 19; the value
    // 0 gives one digit unless zeroGivesNone. Returns the first character.
    template <class U> static char* Build(U value, bool zeroGivesNone)
    {
        char* p = mBuffer + kBufferLength;
        while (value >= 10000)
        {
            const U high = value / 10000;
            const uint32_t low = static_cast<uint32_t>(value - high * 10000);
            p -= 4;
            std::memcpy(p, msDigitGroup[low].data(), 4);
            value = high;
        }
        if (value != 0 || !zeroGivesNone)
        {
            // The whole group fits before p: at most 20 digits in all.
            std::memcpy(p - 4, msDigitGroup[value].data(), 4);
            p -= msDigitCount[value];
        }
        return p;
    }

    template <class U> static const char* GetUnsigned(U value, uint64_t& length)
    {
        if (value <= 9999)
        {
            length = msDigitCount[value];
            return msDigitGroup[value].data() + 4 - length;
        }
        const char* p = Build(value, false);
        length = static_cast<uint64_t>(mBuffer + kBufferLength - p);
        return p;
    }

    template <class S> static const char* GetSigned(S value, uint64_t& length)
    {
        using U = std::make_unsigned_t<S>;
        if (value >= 0)
            return GetUnsigned(static_cast<U>(value), length);
        if (value == std::numeric_limits<S>::min())
        {
            length = sizeof(S) == 4 ? 11 : 20;
            return MinimumValueAsString<S>::MinimumValueString;
        }
        char* p = Build(static_cast<U>(U(0) - static_cast<U>(value)), false);
        *--p = '-';
        length = static_cast<uint64_t>(mBuffer + kBufferLength - p);
        return p;
    }

    template <class U> static const char* Get0Unsigned(U value, uint64_t& width)
    {
        if (value <= 9999 && width <= 4)
        {
            if (width < msDigitCount[value])
                width = msDigitCount[value];
            return msDigitGroup[value].data() + 4 - width;
        }
        char* p = Build(value, true);
        const uint64_t wanted = width < kBufferLength ? width : kBufferLength;
        while (static_cast<uint64_t>(mBuffer + kBufferLength - p) < wanted)
            *--p = '0';
        width = static_cast<uint64_t>(mBuffer + kBufferLength - p);
        return p;
    }

    template <class S> static const char* Get0Signed(S value, uint64_t& width)
    {
        using U = std::make_unsigned_t<S>;
        if (value >= 0)
            return Get0Unsigned(static_cast<U>(value), width);
        const U magnitude = U(0) - static_cast<U>(value);
        uint64_t reduced = width > 0 ? width - 1 : 0;
        // The sign needs one place of the buffer in front of the digits.
        if (reduced > kBufferLength - 1)
            reduced = kBufferLength - 1;
        const bool fromTable = magnitude <= 9999 && reduced <= 4;
        const char* digits = Get0Unsigned(magnitude, reduced);
        char* p;
        if (fromTable)
        {
            // From the digit-group table: copied behind the sign's place.
            std::memcpy(mBuffer + 1, digits, reduced);
            mBuffer[1 + reduced] = '\0';
            p = mBuffer + 1;
        }
        else
        {
            p = const_cast<char*>(digits);
        }
        *--p = '-';
        width = reduced + 1;
        return p;
    }
};
