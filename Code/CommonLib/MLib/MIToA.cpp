#include "MIToA.h"

namespace
{
constexpr std::array<std::array<char, 5>, 10000> MakeDigitGroups()
{
    std::array<std::array<char, 5>, 10000> table{};
    for (int n = 0; n < 10000; ++n)
    {
        table[n][0] = static_cast<char>('0' + n / 1000);
        table[n][1] = static_cast<char>('0' + n / 100 % 10);
        table[n][2] = static_cast<char>('0' + n / 10 % 10);
        table[n][3] = static_cast<char>('0' + n % 10);
        table[n][4] = '\0';
    }
    return table;
}

constexpr std::array<uint64_t, 10000> MakeDigitCounts()
{
    std::array<uint64_t, 10000> table{};
    for (int n = 0; n < 10000; ++n)
        table[n] = n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : 4;
    return table;
}
} // namespace

constinit const std::array<std::array<char, 5>, 10000> MIToA::msDigitGroup = MakeDigitGroups();
constinit const std::array<uint64_t, 10000> MIToA::msDigitCount = MakeDigitCounts();
char MIToA::mBuffer[21] = "                    ";

char* MIToA::ConvertToChar(char* destination, uint64_t value, uint64_t length)
{
    uint64_t remaining = length;
    // Groups of four from the right; past the value's digits the groups are
    // "0000", which gives the padding.
    while (remaining > 0)
    {
        Fill0SmallPart(destination, static_cast<uint32_t>(value % 10000), remaining);
        value /= 10000;
    }
    return destination;
}

char* MIToA::Get0Format(char* destination, int64_t value, uint64_t length)
{
    if (value >= 0)
        return ConvertToChar(destination, static_cast<uint64_t>(value), length);
    if (length == 0)
        return destination;
    destination[0] = '-';
    ConvertToChar(destination + 1, uint64_t(0) - static_cast<uint64_t>(value), length - 1);
    return destination;
}
