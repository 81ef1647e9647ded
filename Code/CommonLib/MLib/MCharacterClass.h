#pragma once

#include <array>
#include <cstdint>

// Character-class tables indexed by the unsigned byte value: 1 for a member
// of the class, 0 otherwise. No locale is consulted. The tables are complete
// before any code runs; Init fills them again and returns true.

// 'A' to 'Z' and 'a' to 'z'.
class IsAlphaClass
{
public:
    static std::array<uint8_t, 256> TabAlpha;
    static bool Init();
};

// 'A' to 'Z'.
class IsUpperClass
{
public:
    static std::array<uint8_t, 256> TabAlpha;
    static bool Init();
};

// Blank (0x20) to '~' (0x7E).
class IsPrintableAsciiClass
{
public:
    static std::array<uint8_t, 256> TabAlpha;
    static bool Init();
};

// '0' to '9'.
class IsDigitClass
{
public:
    // Whether c is '0' to '9': the one test of a decimal digit, IsDigit(c).
    constexpr bool operator()(char c) const { return static_cast<unsigned char>(c - '0') < 10; }
    static std::array<uint8_t, 256> TabDigit;
    static bool Init();
};

extern bool IsAlphaInit;
extern bool IsUpperInit;
extern bool IsPrintableAsciiInit;
extern bool IsDigitInit;
extern IsAlphaClass IsAlpha;
extern IsUpperClass IsUpper;
extern IsPrintableAsciiClass IsPrintableAscii;
extern IsDigitClass IsDigit;
