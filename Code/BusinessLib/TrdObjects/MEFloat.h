#pragma once
// Decimal with an empty value: a signed 64-bit count of 10^-D units whose empty value is Empty.
// It travels as the two 32-bit halves of its value; text longer than 56 characters or beyond
// the 64-bit range reads as the empty value. MEFloatEmpty<D> is the instance whose empty
// value means no number: it shows as the empty text and travels as two empty fields.

#include "MFloat.h"
#include "MScanDecimal.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace MEFloatUtil
{
// Four-decimal text ("-" and the magnitude's text for a negative value).
std::string Text(int64_t value, int decimals);
// Text without trailing zeros and then without a trailing "."; shared buffer of 48.
const char* ShortText(int64_t value, int decimals, uint64_t& length);
// Empty on an empty, over-long or out-of-range text.
int64_t Assign(const char* text, uint64_t length, int decimals, int64_t empty);
// Check of a typed text: at most 18 - decimals digits before the point and decimals after it.
const char* Validate(const char* text, int decimals);
void WriteWire(MMsgFormat& format, int64_t value);
int64_t ReadWire(MMsgFormat& format);
// As ReadWire, a first field that is empty giving the empty value (both delimiters passed).
// When the second word fails the value already holds the first word in its high half.
void ReadWireEmpty(MMsgFormat& format, int64_t& value, int64_t empty);
} // namespace MEFloatUtil

template <int D, long long Empty> class MEFloat : public MFloat<D, Empty>
{
public:
    using MFloat<D, Empty>::MFloat;
    using MFloat<D, Empty>::mValue;

    void AssignStringWithLen(const char* text, uint64_t length)
    {
        mValue = MEFloatUtil::Assign(text, length, D, Empty);
    }
    void GetDescFormat(MDescFormat& format, const std::string& path) const
    {
        format.Add(path, MEFloatUtil::Text(mValue, D));
    }
    void SetDescFormat(MDescFormat& format, const std::string& path)
    {
        const std::string text = format.Retrieve(path);
        AssignStringWithLen(text.data(), text.size());
    }
    const char* GetCharArray(uint64_t& length, bool& terminated) const
    {
        terminated = true;
        return MEFloatUtil::ShortText(mValue, D, length);
    }
    void SetCharArray(const char* text, uint64_t length, bool) { AssignStringWithLen(text, length); }
    void InterfaceSet(const char* text)
    {
        AssignStringWithLen(text ? text : "", text ? std::strlen(text) : 0);
    }
    void GetMsgFormat(MMsgFormat& format) const { MEFloatUtil::WriteWire(format, mValue); }
    void SetMsgFormat(MMsgFormat& format) { mValue = MEFloatUtil::ReadWire(format); }

    // The grid cell shows all D decimals; the character array (CSV) is the short text.
    void InterfaceText(std::string& out) const { out = MEFloatUtil::Text(mValue, D); }
    static const char* InterfaceValidate(const char* text) { return MEFloatUtil::Validate(text, D); }
};

// Ten-decimal number that can be empty (9223372036854775806, no number).
template <int D> class MEFloatEmpty : public MEFloat<D, 9223372036854775806ll>
{
public:
    using Base = MEFloat<D, 9223372036854775806ll>;
    static constexpr int64_t EmptyValue = 9223372036854775806ll;
    using Base::Base;
    using Base::mValue;

    bool IsEmpty() const { return mValue == EmptyValue; }
    // All D decimals; the empty text for the empty value.
    std::string GetString(short = D) const
    {
        return IsEmpty() ? std::string() : MEFloatUtil::Text(mValue, D);
    }
    void GetDescFormat(MDescFormat& format, const std::string& path) const { format.Add(path, GetString()); }
    const char* GetCharArray(uint64_t& length, bool& terminated) const
    {
        if (IsEmpty())
        {
            terminated = true;
            length = 0;
            return "";
        }
        return Base::GetCharArray(length, terminated);
    }
    // Two empty fields for the empty value.
    void GetMsgFormat(MMsgFormat& format) const
    {
        if (!IsEmpty())
        {
            Base::GetMsgFormat(format);
            return;
        }
        format.AddDelimiter();
        format.AddDelimiter();
    }
    void SetMsgFormat(MMsgFormat& format) { MEFloatUtil::ReadWireEmpty(format, mValue, EmptyValue); }
    void InterfaceText(std::string& out) const { out = GetString(); }
};
