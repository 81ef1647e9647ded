/*
 * Converts signed 64-bit numbers to and from text and wire fields on behalf of the TInt64
 * template, whose members forward here. Assign never reports a problem and yields some number for
 * any text, while Validate returns a message, or null for an accepted text. The smallest 64-bit
 * value is kept out on both sides: reading replaces, rejects or bounds it, and wire output shifts
 * it by one.
 */
#include "TInt64.h"

#include "MCharacterClass.h"
#include "MIntX.h"

#include <charconv>
#include <limits>

namespace
{
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
} // namespace

int64_t TInt64Util::Assign(const char* text, uint64_t length)
{
    if (length == 0)
        return 0;
    const char first = text[0];
    uint64_t value = 0;
    // A text starting with neither a digit nor a sign, such as "abc", leaves the value at 0.
    if (IsDigit(first))
        value = AToIDigitTables::Scan<uint64_t>(text, length);
    else if (first == '+' || first == '-')
    {
        value = AToIDigitTables::Scan<uint64_t>(text + 1, length - 1);
        // Negating in unsigned arithmetic wraps instead of overflowing: "-5" scans as 5, becomes
        // 2^64 - 5 and is cast to -5.
        if (first == '-')
            value = 0 - value;
    }
    const int64_t result = static_cast<int64_t>(value);
    return result == kMin64 ? -kMax64 : result;
}

const char* TInt64Util::Validate(const char* text)
{
    if (!text || !*text)
        return "Invalid null value!";
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    const uint64_t length = std::strlen(text);
    // Leading zeros count towards the length, and this test comes before the digit test, so twenty
    // letters are reported as a range error.
    if (length >= 20)
        return "Value outside of the range!";
    // Between two digit strings of equal length, strcmp order is numeric order.
    if (length == 19 && std::strcmp(text, negative ? "9223372036854775808" : "9223372036854775807") > 0)
        return "Value outside of the range!";
    for (const char* p = text; *p; ++p)
        if (*p < '0' || *p > '9')
            return "Invalid numeric value!";
    // The comparison above lets this one magnitude through for negative texts; it is refused here
    // because the value is not representable in the type's wire form.
    if (negative && length == 19 && std::strcmp(text, "9223372036854775808") == 0)
        return "Value outside of the range!";
    return nullptr;
}

uint64_t TInt64Util::Write(char* buffer, int64_t value)
{
    // The longest result has 20 characters including the sign, so the NUL falls on the 21st.
    const auto result = std::to_chars(buffer, buffer + 21, value);
    *result.ptr = '\0';
    return static_cast<uint64_t>(result.ptr - buffer);
}

int64_t TInt64Util::ReadWire(MMsgFormat& format)
{
    const int64_t available = format.Available();
    int64_t value = 0;
    const char* text = format.Current();
    const uint64_t digits = MScanCheckDecimal(text, available > 0 ? static_cast<uint64_t>(available) : 0,
                                              int64_t(0), value, -kMax64, kMax64);
    // The sign is added to the digit count: "-42" advances by 2 + 1 characters before the
    // delimiter.
    format.GoToAfterDelimiter(static_cast<int64_t>(digits + MScanSignLength(text)));
    return value;
}

void TInt64Util::WriteWire(MMsgFormat& format, int64_t value)
{
    // The smallest value has no reading: it travels as its neighbour.
    if (value == kMin64)
        value = kMin64 + 1;
    char buffer[24];
    format.Append(buffer, Write(buffer, value));
    format.AddDelimiter();
}
