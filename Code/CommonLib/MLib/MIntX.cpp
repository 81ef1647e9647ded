/*
 * Converts decimal text to signed 64-bit numbers in three degrees of strictness. MIntXValidate
 * returns a message, or null with the value filled in; MIntXLenientSaturated gives a number for
 * whatever text it gets; MIntXScanSaturated reads a number at the head of a longer text and raises
 * when it is not acceptable. The last two build their magnitude through AddDigit, so long digit
 * runs stick at the ceiling instead of wrapping.
 */
#include "MIntX.h"

const char* MIntXValidate(const char* text, bool isSigned, uint64_t digits, const char* maxText,
                          const char* minText, int64_t& value)
{
    if (!text || !*text)
        return MIntXText::InvalidNull;
    if (!isSigned && *text == '-')
        return MIntXText::Negative;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    const uint64_t length = std::strlen(text);
    if (length > digits)
        return MIntXText::OutOfRange;
    // Digit texts of equal length sort as their numbers do, so no conversion is needed: for a
    // 32-bit signed type "2147483648" sorts after "2147483647" and is refused, while "-2147483648"
    // equals minText and passes.
    if (length == digits && std::strcmp(text, negative ? minText : maxText) > 0)
        return MIntXText::OutOfRange;
    uint64_t magnitude = 0;
    for (const char* p = text; *p; ++p)
    {
        if (*p < '0' || *p > '9')
            return MIntXText::InvalidNumeric;
        magnitude = magnitude * 10 + static_cast<uint64_t>(*p - '0');
    }
    // At most ten digits here: the magnitude fits a signed 64-bit value.
    value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return nullptr;
}

namespace
{
constexpr uint64_t SaturatedMagnitude = 9223372036854775807ull;

// Appends a digit to a magnitude, stopping at SaturatedMagnitude.
inline uint64_t AddDigit(uint64_t magnitude, uint64_t digit)
{
    // Tests before multiplying, so nothing overflows. From 922337203685477580 the digit 7 still
    // fits and gives the ceiling exactly; the digit 8 lowers the limit to 922337203685477579 and
    // saturates.
    if (magnitude > (SaturatedMagnitude - digit) / 10)
        return SaturatedMagnitude;
    return magnitude * 10 + digit;
}
} // namespace

int64_t MIntXLenientSaturated(const char* text, uint64_t length)
{
    if (length == 0)
        return 0;
    const char first = text[0];
    if (first != '+' && first != '-' && !IsDigit(first))
        return 0;
    uint64_t magnitude = 0;
    // Starts at the sign, which adds a harmless leading zero. "-12x" runs 0, 1, 12, 120 and
    // returns -120.
    for (uint64_t i = 0; i < length && magnitude < SaturatedMagnitude; ++i)
        magnitude = AddDigit(magnitude, IsDigit(text[i]) ? static_cast<uint64_t>(text[i] - '0') : 0);
    const int64_t value = static_cast<int64_t>(magnitude);
    return first == '-' ? -value : value;
}

uint64_t MIntXScanSaturated(const char* text, uint64_t length, int64_t nullValue, int64_t minimum,
                            int64_t maximum, int64_t& value)
{
    uint64_t i = 0;
    bool negative = false;
    if (length > 0 && (text[0] == '-' || text[0] == '+'))
    {
        negative = text[0] == '-';
        i = 1;
    }
    if (i >= length || !IsDigit(text[i]))
        MScanDetail::RaiseNoDigits();
    uint64_t magnitude = 0;
    // Goes on after saturation so that the returned length covers the whole digit run.
    for (; i < length && IsDigit(text[i]); ++i)
        magnitude = AddDigit(magnitude, static_cast<uint64_t>(text[i] - '0'));
    value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    // The null value may lie outside the range: with null 0 and minimum 1, a 0 is accepted.
    if (value != nullValue && (value < minimum || value > maximum))
        MScanDetail::RaiseSignedOutOfBounds(minimum, value, maximum);
    return i;
}
