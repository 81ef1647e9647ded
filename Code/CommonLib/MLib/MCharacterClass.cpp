/*
 * Builds four membership tables from small predicates, first as constant initialisers and then
 * again when the Init flags at the end are initialised. The second pass stores the same values, so
 * code that reads a table earlier sees no difference.
 */
#include "MCharacterClass.h"

namespace
{
constexpr bool Alpha(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
constexpr bool Upper(int c)
{
    return c >= 'A' && c <= 'Z';
}
constexpr bool PrintableAscii(int c)
{
    return c >= 0x20 && c <= 0x7E;
}
// Uses the class's own call operator, so the table and IsDigit(c) cannot disagree.
constexpr bool Digit(int c)
{
    return IsDigitClass()(static_cast<char>(c));
}

constexpr std::array<uint8_t, 256> MakeTable(bool (*member)(int))
{
    std::array<uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = member(c) ? 1 : 0;
    return table;
}
} // namespace

// constinit refuses to compile a table that would need run-time initialisation, yet leaves it
// writable, which Init needs.
constinit std::array<uint8_t, 256> IsAlphaClass::TabAlpha = MakeTable(Alpha);
constinit std::array<uint8_t, 256> IsUpperClass::TabAlpha = MakeTable(Upper);
constinit std::array<uint8_t, 256> IsPrintableAsciiClass::TabAlpha = MakeTable(PrintableAscii);
constinit std::array<uint8_t, 256> IsDigitClass::TabDigit = MakeTable(Digit);

bool IsAlphaClass::Init()
{
    TabAlpha = MakeTable(Alpha);
    return true;
}

bool IsUpperClass::Init()
{
    TabAlpha = MakeTable(Upper);
    return true;
}

bool IsPrintableAsciiClass::Init()
{
    TabAlpha = MakeTable(PrintableAscii);
    return true;
}

bool IsDigitClass::Init()
{
    TabDigit = MakeTable(Digit);
    return true;
}

bool IsAlphaInit = IsAlphaClass::Init();
bool IsUpperInit = IsUpperClass::Init();
bool IsPrintableAsciiInit = IsPrintableAsciiClass::Init();
bool IsDigitInit = IsDigitClass::Init();
IsAlphaClass IsAlpha;
IsUpperClass IsUpper;
IsPrintableAsciiClass IsPrintableAscii;
IsDigitClass IsDigit;
