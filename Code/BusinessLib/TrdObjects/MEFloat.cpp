/*
 * Converts between scaled 64-bit integers, their decimal text and their two-field wire form. Text
 * and Assign are the two directions for text: with four decimals, 15000 gives "1.5000", and "1.5"
 * gives 15000 again. On the wire the high 32 bits go first as a decimal word, then the low 32
 * bits, and the readers must consume both fields to leave the format at the next value.
 */
#include "MEFloat.h"

#include "MIntX.h"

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

constexpr uint64_t kCopy = 56;

void WriteWord(MMsgFormat& format, uint32_t word)
{
    char buffer[16];
    format.Append(buffer,
                  static_cast<uint64_t>(std::to_chars(buffer, buffer + sizeof(buffer), word).ptr - buffer));
    format.AddDelimiter();
}

uint32_t ReadWord(MMsgFormat& format)
{
    const int64_t available = format.Available();
    uint32_t word = 0;
    if (available > 0 && static_cast<unsigned char>(*format.Current()) != 0xFE)
    {
        const uint64_t read = MScanCheckDecimal(format.Current(), static_cast<uint64_t>(available),
                                                uint32_t(0), word, uint32_t(0), uint32_t(4294967295u));
        format.GoToAfterDelimiter(static_cast<int64_t>(read));
        return word;
    }
    format.GoToAfterDelimiter();
    return word;
}
} // namespace

std::string MEFloatUtil::Text(int64_t value, int decimals)
{
    const uint64_t scale = Pow10(decimals);
    const bool negative = value < 0;
    // Negating in unsigned arithmetic keeps the smallest int64_t valid, whose magnitude does not
    // fit the signed type.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string fraction = std::to_string(magnitude % scale);
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / scale);
    // The fraction is padded on the left: -5 with four decimals has the fraction "5" and becomes
    // "-0.0005".
    if (decimals > 0)
        text += "." + std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
    return text;
}

const char* MEFloatUtil::ShortText(int64_t value, int decimals, uint64_t& length)
{
    static char buffer[48];
    std::string text = Text(value, decimals);
    // Without a point the zeros are significant, so "100" at zero decimals stays as it is, while
    // "1.2500" becomes "1.25".
    if (text.find('.') != std::string::npos)
    {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    length = text.size();
    std::memcpy(buffer, text.c_str(), length + 1);
    return buffer;
}

int64_t MEFloatUtil::Assign(const char* text, uint64_t length, int decimals, int64_t empty)
{
    if (length == 0 || length > kCopy)
        return empty;
    const char* point = static_cast<const char*>(std::memchr(text, '.', length));
    if (!point)
        point = static_cast<const char*>(std::memchr(text, ',', length));
    char work[kCopy + 1];
    uint64_t n = 0;
    int missing = decimals;
    if (!point)
    {
        std::memcpy(work, text, length);
        n = length;
    }
    else
    {
        const uint64_t before = static_cast<uint64_t>(point - text);
        const uint64_t after = length - before - 1;
        // Surplus decimals are cut, not rounded: at four decimals "1.23456" keeps "12345". For
        // "1.5" one digit is kept and three are missing, so 15 is later multiplied by 1000.
        const uint64_t kept =
            after < static_cast<uint64_t>(decimals) ? after : static_cast<uint64_t>(decimals);
        std::memcpy(work, text, before);
        std::memcpy(work + before, point + 1, kept);
        n = before + kept;
        missing = decimals - static_cast<int>(kept);
    }
    // Leading blanks, a sign, then digits up to the first non-digit.
    uint64_t i = 0;
    while (i < n && work[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (work[i] == '-' || work[i] == '+'))
        negative = work[i++] == '-';
    uint64_t magnitude = 0;
    for (; i < n && work[i] >= '0' && work[i] <= '9'; ++i)
    {
        const uint64_t digit = static_cast<uint64_t>(work[i] - '0');
        // Tested before the multiplication, since an unsigned overflow would wrap unnoticed.
        if (magnitude > (UINT64_MAX - digit) / 10)
            return empty;
        magnitude = magnitude * 10 + digit;
    }
    const uint64_t scale = Pow10(missing);
    if (magnitude > UINT64_MAX / scale)
        return empty;
    magnitude *= scale;
    // The negative range reaches one unit further than the positive one.
    if (magnitude > (negative ? static_cast<uint64_t>(INT64_MAX) + 1 : static_cast<uint64_t>(INT64_MAX)))
        return empty;
    return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

void MEFloatUtil::WriteWire(MMsgFormat& format, int64_t value)
{
    const uint64_t bits = static_cast<uint64_t>(value);
    WriteWord(format, static_cast<uint32_t>(bits >> 32));
    WriteWord(format, static_cast<uint32_t>(bits));
}

void MEFloatUtil::ReadWireEmpty(MMsgFormat& format, int64_t& value, int64_t empty)
{
    if (format.Available() > 0 && static_cast<unsigned char>(*format.Current()) == 0xFE)
    {
        format.GoToAfterDelimiter();
        format.GoToAfterDelimiter();
        value = empty;
        return;
    }
    const uint64_t high = ReadWord(format);
    value = static_cast<int64_t>(high << 32);
    const uint64_t low = ReadWord(format);
    value = static_cast<int64_t>((high << 32) | low);
}

const char* MEFloatUtil::Validate(const char* text, int decimals)
{
    // Eighteen digits in total stay below the int64_t limit of about 9.22 * 10^18.
    return MFloatUtil::ValidateDigits(text, 18 - decimals, decimals);
}

int64_t MEFloatUtil::ReadWire(MMsgFormat& format)
{
    // Two statements fix the reading order; inside one expression the operands of | could be
    // evaluated in either order and swap the halves.
    const uint64_t high = ReadWord(format);
    const uint64_t low = ReadWord(format);
    return static_cast<int64_t>((high << 32) | low);
}
