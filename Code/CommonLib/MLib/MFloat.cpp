#include "MFloat.h"

#include "AToI.h"
#include "MCharacterClass.h"

#include <charconv>

namespace
{
uint64_t Pow10(int n)
{
    uint64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Digit scan of a text under the sign rules: a first digit scans it whole, a first sign
// scans the rest (negated for '-'), anything else gives 0. Unsigned arithmetic: wraps.
uint64_t SignedScan(const char* text, uint64_t length, uint64_t scale)
{
    if (length == 0)
        return 0;
    const char first = text[0];
    if (IsDigit(first))
        return AToIDigitTables::Scan<uint64_t>(text, length) * scale;
    if (first == '+' || first == '-')
    {
        const uint64_t value = AToIDigitTables::Scan<uint64_t>(text + 1, length - 1) * scale;
        return first == '-' ? 0 - value : value;
    }
    return 0;
}
} // namespace

uint64_t MFloatUtil::Write(char* buffer, int64_t value, int decimals)
{
    const uint64_t scale = Pow10(decimals);
    char* p = buffer;
    uint64_t magnitude = static_cast<uint64_t>(value);
    if (value < 0)
    {
        *p++ = '-';
        magnitude = 0 - magnitude;
    }
    p = std::to_chars(p, buffer + 40, magnitude / scale).ptr;
    *p++ = '.';
    uint64_t fraction = magnitude % scale;
    for (int i = decimals - 1; i >= 0; --i)
    {
        p[i] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    p += decimals;
    *p = '\0';
    return static_cast<uint64_t>(p - buffer);
}

int64_t MFloatUtil::Assign(const char* text, uint64_t length, int decimals)
{
    const void* found = std::memchr(text, '.', length);
    if (!found)
        found = std::memchr(text, ',', length);
    if (!found)
        return static_cast<int64_t>(SignedScan(text, length, Pow10(decimals)));
    const uint64_t p = static_cast<uint64_t>(static_cast<const char*>(found) - text);
    const uint64_t f = length - p - 1;
    const uint64_t taken = f > static_cast<uint64_t>(decimals) ? static_cast<uint64_t>(decimals) : f;
    const uint64_t workLength = p + taken;
    if (workLength == 0 || workLength > 20)
        return 0;
    char work[24];
    std::memcpy(work, text, p);
    std::memcpy(work + p, text + p + 1, taken);
    return static_cast<int64_t>(SignedScan(work, workLength, Pow10(decimals - static_cast<int>(taken))));
}

const char* MFloatUtil::ValidateDigits(const char* text, int maxBefore, int maxAfter)
{
    if (!text || !*text)
        return "Invalid null value!";
    if (*text == '+' || *text == '-')
        ++text;
    // The first failing character decides, so a digit past the limit is reported before a
    // later letter.
    uint64_t count = 0;
    uint64_t limit = static_cast<uint64_t>(maxBefore);
    bool point = false;
    for (const char* c = text; *c; ++c)
    {
        if (*c == '.')
        {
            if (point)
                return "Invalid numeric value!";
            point = true;
            count = 0;
            limit = static_cast<uint64_t>(maxAfter);
        }
        else if (*c < '0' || *c > '9')
            return "Invalid numeric value!";
        else if (++count > limit)
            return "Value outside of the range!";
    }
    return nullptr;
}

const char* MFloatUtil::Validate(const char* text, int decimals)
{
    return ValidateDigits(text, 9 - decimals, decimals);
}
