#pragma once
// Trading price: a signed fixed-point number with four decimals held times 10,000, with three
// reserved values: Empty (no price), MarketBuy and MarketSell.

#include "MFloat.h"
#include "MRecord.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

using TypeTradingPriceFloat = MFloat<4, 9223372036854775806ll>;

template <bool B> class TypeTradingPriceBase;

template <> class TypeTradingPriceBase<false> : public TypeTradingPriceFloat
{
public:
    static constexpr int64_t Empty = 9223372036854775806ll;
    static constexpr int64_t MarketBuy = std::numeric_limits<int64_t>::max();
    static constexpr int64_t MarketSell = std::numeric_limits<int64_t>::min();

    TypeTradingPriceBase(int64_t value = Empty) : TypeTradingPriceFloat(value) {}

    // The code's name, or the number with the given decimals.
    std::string GetString(short decimals = 4) const;
    // Code names as written (case-sensitive, exact length), anything else as a number; text
    // that is no number in range converts to Empty.
    void SetCharArray(const char* text, uint64_t length, bool terminated);
    const char* GetCharArray(uint64_t& length, bool& terminated) const;
    // "E", "MB", "MS" or the stored integer, then the delimiter.
    void GetMsgFormat(MMsgFormat& format) const;
    void SetMsgFormat(MMsgFormat& format);
    void GetDescFormat(MDescFormat& format, const std::string& path) const;
    void SetDescFormat(MDescFormat& format, const std::string& path);
    void InterfaceSet(const char* text);
    // A grid filter operand is a number only: code names read as numbers (so "MarketBuy"
    // gives 0) and the empty operand is Empty.
    void InterfaceSetOperand(const char* text)
    {
        mValue = Convert(text ? text : "", text ? std::strlen(text) : 0);
    }
    // Null when acceptable: at most five integer digits and four decimals, or a code name.
    static const char* Validate(const char* text);
    static const char* InterfaceValidate(const char* text) { return Validate(text); }

    // The numeric conversion alone: "." (else ",") separates up to four decimals, further
    // decimals are dropped. Over-long or out-of-range text gives Empty.
    static int64_t Convert(const char* text, uint64_t length);
};

using TypeTradingPrice = TypeTradingPriceBase<false>;

// Static walks describe prices as their base number.
template <> struct MStaticWalkType<TypeTradingPrice>
{
    using type = TypeTradingPriceFloat;
};
