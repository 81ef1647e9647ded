#pragma once

#include <array>
#include <cstdint>

// Three-digit upper-case hexadecimal codes (0 to 4095) read by table look-up.
// A character that is not '0' to '9' or 'A' to 'F' counts 0; nothing is
// validated.
class HToI
{
public:
    static std::array<int32_t, 256> TabInt1; // digit value
    static std::array<int32_t, 256> TabInt2; // 16 times it
    static std::array<int32_t, 256> TabInt3; // 256 times it
    static bool Init();

    // Value of the code in the first three characters of text.
    static int32_t Get(const char* text)
    {
        return TabInt3[static_cast<unsigned char>(text[0])] + TabInt2[static_cast<unsigned char>(text[1])] +
               TabInt1[static_cast<unsigned char>(text[2])];
    }
};

// Texts of the three-digit codes: entry n is "%03X" of n and a zero byte.
class IToH
{
public:
    static std::array<std::array<char, 4>, 4096> mTabString;
    static bool Init();

    // Text of the code in the low 12 bits of value.
    static const char* Get(uint32_t value) { return mTabString[value & 0xFFF].data(); }
};

extern bool HToIInit;
extern bool IToHInit;
