#pragma once
// Decimal with an empty value: a signed 64-bit count of 10^-D units whose empty value is Empty.
// It travels as the two 32-bit halves of its value; text longer than 56 characters or beyond
// the 64-bit range reads as the empty value.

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
void WriteWire(MMsgFormat& format, int64_t value);
int64_t ReadWire(MMsgFormat& format);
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
};
