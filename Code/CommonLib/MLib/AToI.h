#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

// Digit value of '1'..'9' times scale, indexed by the unsigned byte value; 0 elsewhere.
constexpr std::array<uint16_t, 256> AToIDigitTable(uint16_t scale)
{
    std::array<uint16_t, 256> table{};
    for (int c = '1'; c <= '9'; ++c)
        table[c] = static_cast<uint16_t>((c - '0') * scale);
    return table;
}

// Digit scans of a known length: each character adds its digit value times the power of
// ten of its position ('1'..'9'; every other byte adds 0), the sum wrapping in the
// result's width. Lengths 1 to 20 are converted, any other gives 0. Nothing is reported.
struct AToIDigitTables
{
    // Digit value times 1, 10, 100 and 1000, indexed by the unsigned byte value.
    static constexpr std::array<uint16_t, 256> TabInt1 = AToIDigitTable(1);
    static constexpr std::array<uint16_t, 256> TabInt2 = AToIDigitTable(10);
    static constexpr std::array<uint16_t, 256> TabInt3 = AToIDigitTable(100);
    static constexpr std::array<uint16_t, 256> TabInt4 = AToIDigitTable(1000);

    // The characters taken four at a time from the left; the last group may hold 1 to 3.
    template <class U> static U Scan(const char* text, uint64_t length)
    {
        static_assert(std::is_unsigned_v<U>);
        if (length == 0 || length > 20)
            return 0;
        const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
        U value = 0;
        uint64_t i = 0;
        for (; i + 4 <= length; i += 4)
            value = static_cast<U>(value * 10000u + TabInt4[p[i]] + TabInt3[p[i + 1]] + TabInt2[p[i + 2]] +
                                   TabInt1[p[i + 3]]);
        switch (length - i)
        {
        case 3:
            value = static_cast<U>(value * 1000u + TabInt3[p[i]] + TabInt2[p[i + 1]] + TabInt1[p[i + 2]]);
            break;
        case 2:
            value = static_cast<U>(value * 100u + TabInt2[p[i]] + TabInt1[p[i + 1]]);
            break;
        case 1:
            value = static_cast<U>(value * 10u + TabInt1[p[i]]);
            break;
        default:
            break;
        }
        return value;
    }
};

template <uint64_t Base> struct AToIBase;

// Decimal digit scan into a result of type T (taken in T's unsigned width).
template <> struct AToIBase<10> : AToIDigitTables
{
    template <class T> static void GetUnsigned(T& value, const char* text, uint64_t length)
    {
        using U = std::make_unsigned_t<T>;
        value = static_cast<T>(Scan<U>(text, length));
    }
};

// The same scan returning a 32-bit or 64-bit result.
struct AToIx : AToIDigitTables
{
    template <class U = uint32_t> static U GetUnsigned(const char* text, uint64_t length)
    {
        return Scan<U>(text, length);
    }
};
