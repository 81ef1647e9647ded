#pragma once
// Decimal number held as a signed 64-bit mantissa and a signed 32-bit count of decimals: the value
// is the mantissa divided by 10 to the power of the count (a negative count multiplies).
// MaxDecimals is the largest count that OptimizeDecimal keeps.

#include <cstdint>

template <int MaxDecimals, bool Optimize> class MVFloat
{
public:
    constexpr MVFloat() = default;
    constexpr MVFloat(std::int64_t mantissa, std::int32_t decimals) : mMantissa(mantissa), mDecimals(decimals)
    {
    }

    constexpr std::int64_t GetMantissa() const { return mMantissa; }
    constexpr std::int32_t GetDecimals() const { return mDecimals; }
    constexpr bool operator==(const MVFloat& other) const = default;

    // Normalises the pair in place: at most MaxDecimals decimals (rounding half away from zero), a
    // mantissa below 10^18 in magnitude, no trailing zero digits. A zero becomes (0, MaxDecimals),
    // except (0, MaxDecimals + 1), which is left as it is.
    constexpr void OptimizeDecimal()
    {
        if (mMantissa == 0)
        {
            if (mDecimals != MaxDecimals + 1)
                mDecimals = MaxDecimals;
            return;
        }
        if (mDecimals > MaxDecimals)
        {
            const std::int32_t shift = mDecimals - MaxDecimals;
            if (shift > 17) // 23 decimals or more round every mantissa to zero
            {
                mMantissa = 0;
                mDecimals = MaxDecimals;
                return;
            }
            mMantissa = DivideRounded(mMantissa, Power10(shift));
            mDecimals = MaxDecimals;
        }
        if (Magnitude(mMantissa) >= Power10(18))
        {
            mMantissa = DivideRounded(mMantissa, 10);
            --mDecimals;
        }
        while (mMantissa != 0 && mMantissa % 10 == 0)
        {
            mMantissa /= 10;
            --mDecimals;
        }
        if (mMantissa == 0 && mDecimals != MaxDecimals + 1)
            mDecimals = MaxDecimals;
    }
    // A copy of (mantissa, decimals) normalised.
    static constexpr MVFloat Optimized(std::int64_t mantissa, std::int32_t decimals)
    {
        MVFloat value(mantissa, decimals);
        value.OptimizeDecimal();
        return value;
    }

private:
    static constexpr std::uint64_t Power10(std::int32_t n)
    {
        std::uint64_t p = 1;
        for (std::int32_t i = 0; i < n; ++i)
            p *= 10;
        return p;
    }
    static constexpr std::uint64_t Magnitude(std::int64_t v)
    {
        return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    }
    // Division rounding half away from zero, in unsigned arithmetic so that INT64_MIN is safe.
    static constexpr std::int64_t DivideRounded(std::int64_t value, std::uint64_t divisor)
    {
        const std::uint64_t m = Magnitude(value);
        std::uint64_t q = m / divisor;
        if (m % divisor >= divisor / 2) // divisor is a power of ten, so even
            ++q;
        return value < 0 ? static_cast<std::int64_t>(0 - q) : static_cast<std::int64_t>(q);
    }

    std::int64_t mMantissa = 0;
    std::int32_t mDecimals = 0;
};

// Bounds of the trading-price type: the largest and smallest mantissas at 4 decimals, normalised.
inline constexpr MVFloat<5, true> TypeTradingPrice_MVFloat_Max =
    MVFloat<5, true>::Optimized(9223372036854775805, 4);
inline constexpr MVFloat<5, true> TypeTradingPrice_MVFloat_Min =
    MVFloat<5, true>::Optimized(-9223372036854775806, 4);
