#include "MHexCode.h"

#include "MCharacterClass.h"

namespace
{
constexpr int32_t HexValue(int c)
{
    if (IsDigit(static_cast<char>(c)))
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

constexpr std::array<int32_t, 256> MakeHexTable(int32_t weight)
{
    std::array<int32_t, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = HexValue(c) * weight;
    return table;
}

constexpr std::array<std::array<char, 4>, 4096> MakeHexTexts()
{
    constexpr char digits[] = "0123456789ABCDEF";
    std::array<std::array<char, 4>, 4096> table{};
    for (int n = 0; n < 4096; ++n)
        table[n] = {digits[n >> 8], digits[(n >> 4) & 0xF], digits[n & 0xF], '\0'};
    return table;
}
} // namespace

constinit std::array<int32_t, 256> HToI::TabInt1 = MakeHexTable(1);
constinit std::array<int32_t, 256> HToI::TabInt2 = MakeHexTable(16);
constinit std::array<int32_t, 256> HToI::TabInt3 = MakeHexTable(256);
constinit std::array<std::array<char, 4>, 4096> IToH::mTabString = MakeHexTexts();

bool HToI::Init()
{
    TabInt1 = MakeHexTable(1);
    TabInt2 = MakeHexTable(16);
    TabInt3 = MakeHexTable(256);
    return true;
}

bool IToH::Init()
{
    mTabString = MakeHexTexts();
    return true;
}

bool HToIInit = HToI::Init();
bool IToHInit = IToH::Init();
