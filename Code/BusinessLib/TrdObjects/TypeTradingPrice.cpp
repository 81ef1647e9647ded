/*
 * Converts a price between its stored form, a 64-bit integer counting ten-thousandths, and its
 * text, message and description forms. Three reserved integers mean empty, market buy and market
 * sell; texts spell them as words, messages as short letter codes. Text input runs through
 * SetCharArray, which tries the words first and leaves the rest to Convert. Messages carry the raw
 * integer and bypass Convert. Validate is a separate, narrower check that no setter here calls.
 */
#include "TypeTradingPrice.h"

#include "MIntX.h"
#include "MScanDecimal.h"

#include <charconv>
#include <cstring>

namespace
{
// Null marks an ordinary price, which the callers then format as a number.
const char* CodeName(int64_t value)
{
    switch (value)
    {
    case TypeTradingPrice::Empty:
        return "Empty";
    case TypeTradingPrice::MarketBuy:
        return "MarketBuy";
    case TypeTradingPrice::MarketSell:
        return "MarketSell";
    default:
        return nullptr;
    }
}

bool Is(const char* text, uint64_t length, const char* word)
{
    return length == std::strlen(word) && std::memcmp(text, word, length) == 0;
}

constexpr uint64_t kWorkBuffer = 40;
constexpr uint64_t kMaxDigitRun = 20;

// An unsigned run of digits; false when it is no digit run or leaves the 64-bit range.
bool ReadDigits(const char* text, uint64_t length, uint64_t& value)
{
    if (length > kMaxDigitRun)
        return false;
    value = 0;
    for (uint64_t i = 0; i < length; ++i)
    {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tested before multiplying, so the product cannot wrap.
        if (value > (UINT64_MAX - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    return true;
}
} // namespace

// Turns decimal text into ten-thousandths without floating point: "12.5" is joined to "125" with
// three powers of ten missing, giving 125000. A comma serves as the decimal mark only when there
// is no point.
int64_t TypeTradingPrice::Convert(const char* text, uint64_t length)
{
    if (length == 0)
        return Empty;
    const char* point = static_cast<const char*>(std::memchr(text, '.', length));
    if (!point)
        point = static_cast<const char*>(std::memchr(text, ',', length));
    // Integer digits and up to four decimals joined, and the power of ten still missing.
    char work[kWorkBuffer];
    uint64_t joined = 0;
    int scale = 4;
    if (!point)
    {
        if (length > kWorkBuffer)
            return Empty;
        std::memcpy(work, text, length);
        joined = length;
    }
    else
    {
        const uint64_t k = static_cast<uint64_t>(point - text);
        const uint64_t f = length - k - 1;
        // Decimals past the fourth are cut, not rounded, and are never looked at: "1.23456" gives
        // 12345.
        const uint64_t kept = f < 4 ? f : 4;
        if (k + kept > kWorkBuffer)
            return Empty;
        std::memcpy(work, text, k);
        std::memcpy(work + k, point + 1, kept);
        joined = k + kept;
        scale = static_cast<int>(4 - kept);
    }
    if (joined == 0)
        return 0;
    bool negative = false;
    const char* digits = work;
    uint64_t count = joined;
    // The sign is kept apart so that "-0.5" stays negative although its integer part is zero. Text
    // starting with neither sign nor digit reads as 0, while a stray character after a valid start
    // gives Empty.
    if (work[0] == '+' || work[0] == '-')
    {
        negative = work[0] == '-';
        ++digits;
        --count;
    }
    else if (work[0] < '0' || work[0] > '9')
        return 0;
    uint64_t magnitude = 0;
    if (!ReadDigits(digits, count, magnitude))
        return Empty;
    for (int i = 0; i < scale; ++i)
    {
        if (magnitude > UINT64_MAX / 10)
            return Empty;
        magnitude *= 10;
    }
    // Ordinary prices only: the reserved values are reached by name.
    if (negative ? magnitude > static_cast<uint64_t>(INT64_MAX) : magnitude >= static_cast<uint64_t>(Empty))
        return Empty;
    return negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
}

std::string TypeTradingPrice::GetString(short decimals) const
{
    if (const char* name = CodeName(mValue))
        return name;
    // Integer part, then the remainder brought to the decimals asked for.
    const bool negative = mValue < 0;
    // Negated as unsigned, because the magnitude of INT64_MIN does not fit in int64_t.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(mValue) : static_cast<uint64_t>(mValue);
    uint64_t fraction = magnitude % 10000;
    // Fewer than four decimals truncate: 123456 with two decimals prints "12.34". More than four
    // append zeros.
    for (int d = decimals; d < 4; ++d)
        fraction /= 10;
    for (int d = 4; d < decimals; ++d)
        fraction *= 10;
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / 10000);
    if (decimals > 0)
    {
        std::string digits = std::to_string(fraction);
        text += '.';
        // Restores the leading zeros lost in the integer: a fraction of 50 at four decimals must
        // print as "0050".
        text.append(digits.size() < static_cast<std::size_t>(decimals) ? decimals - digits.size() : 0, '0');
        text += digits;
    }
    return text;
}

void TypeTradingPrice::SetCharArray(const char* text, uint64_t length, bool)
{
    // The words must match exactly, case included; the text need not be terminated.
    if (Is(text, length, "Empty"))
        mValue = Empty;
    else if (Is(text, length, "MarketBuy"))
        mValue = MarketBuy;
    else if (Is(text, length, "MarketSell"))
        mValue = MarketSell;
    else
        mValue = Convert(text, length);
}

const char* TypeTradingPrice::GetCharArray(uint64_t& length, bool& terminated) const
{
    if (const char* name = CodeName(mValue))
    {
        length = std::strlen(name);
        terminated = true;
        return name;
    }
    return TypeTradingPriceFloat::GetCharArray(length, terminated);
}

void TypeTradingPrice::GetMsgFormat(MMsgFormat& format) const
{
    switch (mValue)
    {
    case MarketSell:
        format.Append("MS", 2);
        break;
    case MarketBuy:
        format.Append("MB", 2);
        break;
    case Empty:
        format.Append("E", 1);
        break;
    default:
    {
        // The integer goes out without a decimal point, so 12.5 is sent as 125000. The longest
        // int64_t takes 20 characters, so the conversion always fits.
        char buffer[24];
        format.Append(buffer, static_cast<uint64_t>(
                                  std::to_chars(buffer, buffer + sizeof(buffer), mValue).ptr - buffer));
    }
    }
    format.AddDelimiter();
}

void TypeTradingPrice::SetMsgFormat(MMsgFormat& format)
{
    const int64_t available = format.Available();
    if (available <= 0)
    {
        // An empty field means no price, not zero.
        mValue = Empty;
        format.GoToAfterDelimiter();
        return;
    }
    const char* text = format.Current();
    const char first = text[0];
    if ((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))
    {
        // Two characters are needed to tell MB from MS; "E" and other leading letters give Empty.
        if (available >= 2 && text[0] == 'M' && text[1] == 'B')
            mValue = MarketBuy;
        else if (available >= 2 && text[0] == 'M' && text[1] == 'S')
            mValue = MarketSell;
        else
            mValue = Empty;
        format.GoToAfterDelimiter();
        return;
    }
    int64_t value = 0;
    // The whole 64-bit range is let through here, without Convert's test against the reserved
    // values.
    const uint64_t read =
        MScanCheckDecimal(text, static_cast<uint64_t>(available), int64_t(0), value, INT64_MIN, INT64_MAX);
    mValue = value;
    // The sign length is added to the count read, so that the move starts behind both sign and
    // digits.
    format.GoToAfterDelimiter(static_cast<int64_t>(read + MScanSignLength(text)));
}

void TypeTradingPrice::GetDescFormat(MDescFormat& format, const std::string& path) const
{
    // Four decimals are the full stored precision, so SetDescFormat reads back the same price.
    format.Add(path, GetString(4));
}

void TypeTradingPrice::SetDescFormat(MDescFormat& format, const std::string& path)
{
    const std::string text = format.Retrieve(path);
    SetCharArray(text.data(), text.size(), true);
}

void TypeTradingPrice::InterfaceSet(const char* text)
{
    // Null leaves the price as it was, whereas an empty text sets it to Empty.
    if (text)
        SetCharArray(text, std::strlen(text), true);
}

// Returns null for acceptable text, otherwise a static message the caller must not free. Null and
// empty text pass. A decimal comma is refused, although Convert reads it.
const char* TypeTradingPrice::Validate(const char* text)
{
    static const char* const invalid = "Invalid numeric value!";
    static const char* const outside = "Value outside of the range!";
    if (!text || !*text || !std::strcmp(text, "Empty") || !std::strcmp(text, "MarketBuy") ||
        !std::strcmp(text, "MarketSell"))
        return nullptr;
    if (*text == '-' || *text == '+')
        ++text;
    bool point = false;
    int count = 0;
    for (; *text; ++text)
    {
        if (*text == '.')
        {
            if (point)
                return invalid;
            point = true;
            count = 0;
            continue;
        }
        if (*text < '0' || *text > '9')
            return invalid;
        // At most five digits before the point and four after, the count restarting at the point:
        // "12345.6789" passes, "123456" does not. Leading zeros count too.
        if (++count > (point ? 4 : 5))
            return outside;
    }
    return nullptr;
}
