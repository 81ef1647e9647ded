#pragma once

#include "MCharacterClass.h"

#include <cstdint>
#include <cstring>

// Validators: decide whether a text a user types may become a field's value. They return
// null for a valid text, otherwise a constant message; they change nothing.
class MVal
{
public:
    virtual ~MVal();
    virtual const char* Validate(const char* text, uint64_t length) const = 0;
    // Text to use and its (possibly shortened) length.
    virtual const char* Adapt(const char* text, uint64_t& length) { return text; }
};

namespace MValText
{
inline constexpr const char* NoArgument = "No argument specified!";
inline constexpr const char* InvalidLength = "Invalid length";
inline constexpr const char* InvalidCharacter = "Invalid character in string";
} // namespace MValText

// Template validators of the string types: a character rule over the whole text.
template <class Rule> class MTValChars : public MVal
{
public:
    const char* Validate(const char* text, uint64_t length) const override
    {
        if (!text)
            return MValText::NoArgument;
        if (length > 4294967295ull)
            return MValText::InvalidLength;
        for (uint64_t i = 0; i < length; ++i)
            if (!Rule::Allowed(static_cast<unsigned char>(text[i])))
                return MValText::InvalidCharacter;
        return nullptr;
    }
};

namespace MValRule
{
inline bool Digit(unsigned char c)
{
    return IsDigit(static_cast<char>(c));
}
inline bool Upper(unsigned char c)
{
    return c >= 'A' && c <= 'Z';
}
inline bool Letter(unsigned char c)
{
    return Upper(c) || (c >= 'a' && c <= 'z');
}
struct Alpha
{
    static bool Allowed(unsigned char c) { return Letter(c); }
};
struct AlphaNumeric
{
    static bool Allowed(unsigned char c) { return Digit(c) || Letter(c) || c == '-' || c == '.'; }
};
struct AlphaDigitWithSpace
{
    static bool Allowed(unsigned char c) { return AlphaNumeric::Allowed(c) || c == ' '; }
};
struct Base36
{
    static bool Allowed(unsigned char c) { return Digit(c) || Upper(c); }
};
} // namespace MValRule

// Free text. An absent text is refused, and so is a text carrying a control byte (0x00 to
// 0x1F) or 0xFE / 0xFF: typed text goes into wire fields and frames, which those bytes
// delimit.
class MValAccept : public MVal
{
public:
    const char* Validate(const char* text, uint64_t length) const override
    {
        if (!text)
            return MValText::NoArgument;
        for (uint64_t i = 0; i < length; ++i)
        {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (c < 0x20 || c >= 0xFE)
                return MValText::InvalidCharacter;
        }
        return nullptr;
    }
};

class MValAlpha : public MTValChars<MValRule::Alpha>
{
public:
    using Rule = MValRule::Alpha;
};
class MValAlphaNumeric : public MTValChars<MValRule::AlphaNumeric>
{
public:
    using Rule = MValRule::AlphaNumeric;
};
class MValAlphaDigitWithSpace : public MTValChars<MValRule::AlphaDigitWithSpace>
{
public:
    using Rule = MValRule::AlphaDigitWithSpace;
};
class MValBase36 : public MTValChars<MValRule::Base36>
{
public:
    using Rule = MValRule::Base36;
};

// ISIN: positions 1-9 and 12 a digit or capital, 10-11 a digit or letter; only the first
// 12 characters are tested, a shorter text fails at its end.
class MValIsin : public MVal
{
public:
    const char* Validate(const char* text, uint64_t length) const override;
};

// Valid when the text equals one of the choices exactly.
class MValList : public MVal
{
public:
    MValList(const char* const* choices, int32_t count) : mChoices(choices), mCount(count) {}
    const char* Validate(const char* text, uint64_t length) const override;

private:
    const char* const* mChoices;
    int32_t mCount;
};

class MValLen : public MVal
{
public:
    MValLen(uint64_t minimum, uint64_t maximum) : mMin(minimum), mMax(maximum) {}
    const char* Validate(const char* text, uint64_t length) const override
    {
        return length < mMin || length > mMax ? MValText::InvalidLength : nullptr;
    }

private:
    uint64_t mMin;
    uint64_t mMax;
};

template <uint64_t Min, uint64_t Max> class MTValLen : public MVal
{
public:
    const char* Validate(const char* text, uint64_t length) const override
    {
        return length < Min || length > Max ? MValText::InvalidLength : nullptr;
    }
};

// Decimal number with bounded integer and fraction digits.
class MValFloat : public MVal
{
public:
    MValFloat(uint64_t minLength, uint64_t maxLength, bool negative, uint64_t maxDecimals,
              uint64_t maxIntegers)
        : mMinLength(minLength), mMaxLength(maxLength), mNegative(negative), mMaxDecimals(maxDecimals),
          mMaxIntegers(maxIntegers)
    {
    }
    const char* Validate(const char* text, uint64_t length) const override;
    // Drops trailing '0' decimals beyond the allowed count (only the length changes).
    const char* Adapt(const char* text, uint64_t& length) override;

private:
    uint64_t mMinLength;
    uint64_t mMaxLength;
    bool mNegative;
    uint64_t mMaxDecimals;
    uint64_t mMaxIntegers;
};

// Refuses the characters marked in its table (";", "=" and "?").
class MValTagLog : public MVal
{
public:
    MValTagLog();
    const char* Validate(const char* text, uint64_t length) const override;

protected:
    unsigned char mForbidden[256];
};

// As MValTagLog, also refusing "," and the blank.
class MValWithoutSpace : public MValTagLog
{
public:
    MValWithoutSpace();
};

// A's test; when it passes, B's.
template <class A, class B> class MValAnd : public MVal
{
public:
    const char* Validate(const char* text, uint64_t length) const override
    {
        if (const char* message = mA.Validate(text, length))
            return message;
        return mB.Validate(text, length);
    }

private:
    A mA;
    B mB;
};

// Length bounds, then the character rule of C (a validator with a nested Rule).
template <class C> class MValStringBuffer : public MVal
{
public:
    MValStringBuffer(uint64_t minimum, uint64_t maximum) : mMin(minimum), mMax(maximum) {}
    const char* Validate(const char* text, uint64_t length) const override
    {
        if (length < mMin || length > mMax)
            return MValText::InvalidLength;
        for (uint64_t i = 0; i < length; ++i)
            if (!C::Rule::Allowed(static_cast<unsigned char>(text[i])))
                return MValText::InvalidCharacter;
        return nullptr;
    }

private:
    uint64_t mMin;
    uint64_t mMax;
};

// Applies validator V to a zero-terminated (or absent) text.
template <class V> const char* MValidateText(const char* text)
{
    static const V validator{};
    return validator.Validate(text, text ? std::strlen(text) : 0);
}
