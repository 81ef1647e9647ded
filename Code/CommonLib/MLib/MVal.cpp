/*
 * Checks typed text against an ISIN pattern, a list of choices, the shape of a decimal number or a
 * table of forbidden characters. The character loops stop at the first offence, so the order of
 * the tests decides which message comes back. The last two classes share one lookup table and one
 * Validate.
 */
#include "MVal.h"

#include <initializer_list>

MVal::~MVal() = default;

const char* MValIsin::Validate(const char* text, uint64_t length) const
{
    if (!text)
        return MValText::NoArgument;
    for (uint64_t i = 0; i < 12; ++i)
    {
        if (i >= length)
            return "Invalid Char";
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Indexes 9 and 10 are the tenth and eleventh characters, the only places where small
        // letters pass.
        const bool ok = (i == 9 || i == 10) ? (MValRule::Digit(c) || MValRule::Letter(c))
                                            : (MValRule::Digit(c) || MValRule::Upper(c));
        if (!ok)
            return "Invalid Char";
    }
    return nullptr;
}

const char* MValList::Validate(const char* text, uint64_t length) const
{
    for (int32_t i = 0; i < mCount; ++i)
    {
        const char* choice = mChoices[i];
        // The length test refuses mere prefixes: "AB" matches the first two characters of "ABC",
        // but 2 is not 3.
        if (text && choice && std::strncmp(choice, text, length) == 0 && std::strlen(choice) == length)
            return nullptr;
    }
    return "This choice is not valid";
}

const char* MValFloat::Validate(const char* text, uint64_t length) const
{
    if (length < mMinLength || length > mMaxLength)
        return MValText::InvalidLength;
    uint64_t i = 0;
    if (length > 0 && text[0] == '-' && !mNegative)
        return "Invalid signed value";
    if (length > 0 && (text[0] == '+' || text[0] == '-'))
        ++i;
    bool decimals = false;
    uint64_t integerDigits = 0;
    uint64_t decimalDigits = 0;
    for (; i < length; ++i)
    {
        const char c = text[i];
        if (c == '.')
        {
            if (decimals)
                return "Invalid value";
            decimals = true;
            continue;
        }
        if (c < '0' || c > '9')
            return "Invalid value!";
        if (decimals)
            ++decimalDigits;
        else
            ++integerDigits;
        if (integerDigits > mMaxIntegers || decimalDigits > mMaxDecimals)
            return "Value outside of the range!";
    }
    return nullptr;
}

const char* MValFloat::Adapt(const char* text, uint64_t& length)
{
    if (length == 0 || length < mMinLength || length - 1 >= mMaxLength)
        return text;
    const char* point = static_cast<const char*>(std::memchr(text, '.', length));
    if (!point || std::memchr(point + 1, '.', length - (point - text) - 1) || text[length - 1] != '0')
        return text;
    --length;
    uint64_t decimals = length - static_cast<uint64_t>(point - text) - 1;
    // With two decimals allowed, "1.5000" has length 5 at this point and ends at 4, "1.50". A
    // digit other than zero stops the loop, so "1.23450" keeps its excess decimals and Validate
    // refuses it.
    while (decimals > mMaxDecimals && text[length - 1] == '0')
    {
        --length;
        --decimals;
    }
    return text;
}

MValTagLog::MValTagLog()
{
    std::memset(mForbidden, 0, sizeof mForbidden);
    for (unsigned char c : {';', '=', '?'})
        mForbidden[c] = 1;
}

const char* MValTagLog::Validate(const char* text, uint64_t length) const
{
    if (!text)
        return nullptr;
    for (uint64_t i = 0; i < length; ++i)
        if (mForbidden[static_cast<unsigned char>(text[i])])
            return MValText::InvalidCharacter;
    return nullptr;
}

MValWithoutSpace::MValWithoutSpace()
{
    // The base constructor has already cleared the table and set its own marks, so these two add
    // to them and the inherited Validate needs no change.
    mForbidden[static_cast<unsigned char>(',')] = 1;
    mForbidden[static_cast<unsigned char>(' ')] = 1;
}
