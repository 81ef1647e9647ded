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
