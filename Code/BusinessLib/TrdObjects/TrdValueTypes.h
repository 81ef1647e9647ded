#pragma once
// Integer value types of the trading-system records.

#include "MIntX.h"

#include <cstdint>
#include <cstring>
#include <string>

using TypeTrdUInt32 = MIntX<uint32_t, 4294967295u, 0u, 0u>;
using TypeTrdInt32 = MIntX<int32_t, 2147483647, INT32_MIN, 0>;

// Bounded integer whose text conversions keep the result within [Min, Max]: the digit scan of
// the whole text (negated after a leading "-"), saturating, then cut at the bounds. An empty character
// array or filter operand gives the null value; an empty description entry or grid entry 0,
// no grid entry at all the null value. The wire form and the check are MIntX's.
template <class T, T Max, T Min, T Null> class TrdClampedInt : public MIntX<T, Max, Min, Null>
{
public:
    using Base = MIntX<T, Max, Min, Null>;
    using Base::Base;
    using Base::mValue;

    void SetCharArray(const char* text, uint64_t length, bool)
    {
        if (length == 0)
            mValue = Null;
        else
            Convert(text, length);
    }
    void SetDescFormat(MDescFormat& format, const std::string& path)
    {
        const std::string text = format.Retrieve(path);
        Convert(text.data(), text.size());
    }
    void InterfaceSet(const char* text)
    {
        if (!text)
            mValue = Null;
        else
            Convert(text, std::strlen(text));
    }
    void InterfaceSetOperand(const char* text)
    {
        SetCharArray(text ? text : "", text ? std::strlen(text) : 0, true);
    }

private:
    // The reading saturates before it is cut, so no digit string wraps into the range.
    void Convert(const char* text, uint64_t length)
    {
        const int64_t value = MIntXLenientSaturated(text, length);
        mValue = value > static_cast<int64_t>(Max)   ? Max
                 : value < static_cast<int64_t>(Min) ? Min
                                                     : static_cast<T>(value);
    }
};

// The group's trade and volume limits: at most 99999999, which is also the null value.
using TypeTrdTopLimit = TrdClampedInt<int32_t, 99999999, INT32_MIN, 99999999>;
// A level that is never negative.
using TypeTrdActiveLevel = TrdClampedInt<int32_t, 2147483647, 0, 0>;
