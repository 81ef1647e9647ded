#pragma once

#include "MCharacterClass.h"
#include "MException.h"

#include <concepts>
#include <cstdint>
#include <type_traits>

// Decimal scanners: read a decimal integer from the first length characters
// of a text (no terminator needed) into an integer of any width, stopping at
// the first non-digit. The digits accumulate in the target width and wrap
// modulo its size ("300" read into 8 bits gives 44); nothing overflows.
// No digit where the number starts raises MException code 1.

template <class T>
concept MScanInteger = std::integral<T> && !std::same_as<T, bool>;

namespace MScanDetail
{
[[noreturn]] void RaiseNoDigits();
[[noreturn]] void RaiseSignedOutOfBounds(int64_t minimum, int64_t value, int64_t maximum);
[[noreturn]] void RaiseUnsignedOutOfBounds(uint64_t minimum, uint64_t value, uint64_t maximum);

using ::IsDigit;

// Reads the digits at text (the first known to be one) in unsigned
// arithmetic of T's width; returns the count.
template <class U> uint64_t Accumulate(const char* text, uint64_t length, U& result)
{
    U value = 0;
    uint64_t i = 0;
    while (i < length && IsDigit(text[i]))
    {
        value = static_cast<U>(value * 10u + static_cast<U>(text[i] - '0'));
        ++i;
    }
    result = value;
    return i;
}
} // namespace MScanDetail

// The shared reader of the signed widths: an optional '-' or '+', then the
// digits. Returns the number of digits read (the sign not counted).
template <MScanInteger T> uint64_t __MScanSignedDec(const char* text, uint64_t length, T& value)
{
    using U = std::make_unsigned_t<T>;
    if (length == 0)
        MScanDetail::RaiseNoDigits();
    bool negative = false;
    uint64_t start = 0;
    if (text[0] == '-' || text[0] == '+')
    {
        negative = text[0] == '-';
        start = 1;
    }
    if (start >= length || !MScanDetail::IsDigit(text[start]))
        MScanDetail::RaiseNoDigits();
    U magnitude;
    uint64_t count = MScanDetail::Accumulate(text + start, length - start, magnitude);
    value = static_cast<T>(negative ? static_cast<U>(U(0) - magnitude) : magnitude);
    return count;
}

// Reads a decimal integer; signed widths accept one leading sign.
template <MScanInteger T> uint64_t MScanDecimal(const char* text, uint64_t length, T& value)
{
    if constexpr (std::is_signed_v<T>)
    {
        return __MScanSignedDec(text, length, value);
    }
    else
    {
        if (length == 0 || !MScanDetail::IsDigit(text[0]))
            MScanDetail::RaiseNoDigits();
        return MScanDetail::Accumulate(text, length, value);
    }
}

// Reads a decimal integer and accepts it when it equals the null value or
// lies within minimum..maximum; otherwise raises MException code 2 with the
// value already stored.
template <MScanInteger T>
uint64_t MScanCheckDecimal(const char* text, uint64_t length, std::type_identity_t<T> nullValue, T& value,
                           std::type_identity_t<T> minimum, std::type_identity_t<T> maximum)
{
    uint64_t count = MScanDecimal(text, length, value);
    if (value != nullValue && (value < minimum || value > maximum))
    {
        if constexpr (std::is_signed_v<T>)
            MScanDetail::RaiseSignedOutOfBounds(minimum, value, maximum);
        else
            MScanDetail::RaiseUnsignedOutOfBounds(minimum, value, maximum);
    }
    return count;
}

// Reads a decimal integer and clamps it into minimum..maximum.
template <MScanInteger T>
uint64_t MScanCoerceDecimal(const char* text, uint64_t length, T& value, std::type_identity_t<T> minimum,
                            std::type_identity_t<T> maximum)
{
    uint64_t count = MScanDecimal(text, length, value);
    if (value < minimum)
        value = minimum;
    else if (value > maximum)
        value = maximum;
    return count;
}
