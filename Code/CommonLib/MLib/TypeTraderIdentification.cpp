/*
 * Defines the switches and prefix shared with the firm code and converts trader identifiers
 * between stored, wire and display forms. Stored "0123AXYZ" is firm "0123A" and trader "XYZ";
 * outside it reads "123A0XYZ". The inward conversions have to find the firm's length again,
 * FromWire by looking for a non-digit followed by '0', FromDisplay by the fourth character alone.
 * The member functions convert into a local or static buffer and leave storage to the inherited
 * text class.
 */
#include "TypeTraderIdentification.h"

#include "MCharacterClass.h"
#include "TrdFirmId.h"

#include <cstring>

// With both switches false, conversion takes place in both directions until something sets them.
bool TrdFirmId::sMsgFormatOutputIn4DigitForm = false;
bool TrdFirmId::sMsgFormatInputAsIs = false;
// ToPrefixed copies exactly three characters from here, so the prefix must keep that length.
const char* const TrdFirmId::sFirmPrefix = "QPX";

namespace
{

// Returns the new end position, so that calls can be chained; no NUL is written.
uint64_t Put(char* out, uint64_t at, const char* text, uint64_t count)
{
    std::memcpy(out + at, text, count);
    return at + count;
}
} // namespace

uint64_t TypeTraderIdentification::ToWire(const char* s, uint64_t length, char* out)
{
    if (length == 0 || TrdFirmId::sMsgFormatOutputIn4DigitForm)
        return Put(out, 0, s, length);
    uint64_t n = 0;
    // "0123AXYZ" becomes "123A0XYZ". The firm part may be incomplete: a lone "0" yields no
    // characters at all.
    if (s[0] == '0')
    {
        n = Put(out, 0, s + 1, (length <= 5 ? length : 5) - 1);
        if (length >= 6)
        {
            out[n++] = '0';
            n = Put(out, n, s + 5, length - 5);
        }
        return n;
    }
    // A firm without the leading zero keeps all five characters, so "1234AXYZ" is sent as
    // "1234A0XY". With its last character it would need nine, one more than SetMsgFormat's base
    // read keeps.
    n = Put(out, 0, s, length < 5 ? length : 5);
    if (length == 8)
    {
        // The eighth stored character is not sent.
        out[n++] = '0';
        n = Put(out, n, s + 5, 2);
    }
    else if (length == 6 || length == 7)
    {
        out[n++] = '0';
        n = Put(out, n, s + 5, length - 5);
    }
    return n;
}

uint64_t TypeTraderIdentification::FromWire(const char* received, uint64_t length, char* out)
{
    if (length < 4 || TrdFirmId::sMsgFormatInputAsIs)
        return Put(out, 0, received, length);
    // The zero fill gives r[4] and r[5] a defined value for a 4-character text and ends the strlen
    // calls below.
    char r[9] = {};
    std::memcpy(r, received, length < 8 ? length : 8);
    // Four-character firm: "123A0XYZ" gets its zero back in front, loses the separator and becomes
    // "0123AXYZ".
    if (!IsDigit(r[3]) && r[4] == '0')
    {
        out[0] = '0';
        Put(out, 1, r, 4);
        const uint64_t rest = std::strlen(r + 5);
        return Put(out, 5, r + 5, rest);
    }
    // Five-character firm: "1234A0XY" becomes "1234AXY". A text fitting neither pattern, such as
    // "12340ABC", is kept as received.
    if (!IsDigit(r[4]) && r[5] == '0')
    {
        Put(out, 0, r, 5);
        const uint64_t rest = std::strlen(r + 6);
        return Put(out, 5, r + 6, rest);
    }
    return Put(out, 0, received, length);
}

uint64_t TypeTraderIdentification::ToDisplay(const char* s, uint64_t length, char* out)
{
    // Shorter texts pass unchanged, leading zero included, whereas ToWire would drop it. Longer
    // ones keep the whole trader part: "1234AXYZ" shows as "1234A0XYZ", nine characters.
    if (length < 5 || TrdFirmId::sMsgFormatOutputIn4DigitForm)
        return Put(out, 0, s, length);
    uint64_t n = s[0] == '0' ? Put(out, 0, s + 1, 4) : Put(out, 0, s, 5);
    if (length >= 6)
    {
        out[n++] = '0';
        n = Put(out, n, s + 5, length - 5);
    }
    return n;
}

// A digit in fourth place means a firm of five characters, anything else a firm of four. The
// character after the firm is skipped without being tested.
uint64_t TypeTraderIdentification::FromDisplay(const char* t, uint64_t n, char* out)
{
    uint64_t length = 0;
    if (n <= 4)
        length = Put(out, 0, t, n);
    else if (IsDigit(t[3]))
    {
        length = Put(out, 0, t, 5);
        if (n >= 7)
            length = Put(out, length, t + 6, n - 6);
    }
    else
    {
        out[0] = '0';
        length = Put(out, 1, t, 4);
        if (n > 5)
            length = Put(out, length, t + 5, n - 5);
    }
    // Only the returned length is cut to 8, not the copying, so out must have room for the whole
    // converted text; SetCharArray limits its input to 40 for a buffer of 64.
    return length > 8 ? 8 : length;
}

void TypeTraderIdentification::GetMsgFormat(MMsgFormat& format) const
{
    char out[16];
    const uint64_t n = ToWire(GetString(), GetSize(), out);
    format.Append(out, n);
    format.AddDelimiter();
}

void TypeTraderIdentification::SetMsgFormat(MMsgFormat& format)
{
    MZString<8, MValAccept>::SetMsgFormat(format);
    char out[16];
    const uint64_t n = FromWire(GetString(), GetSize(), out);
    Assign(out, n);
}

const char* TypeTraderIdentification::GetCharArray(uint64_t& length, bool& terminated) const
{
    static char buffer[16];
    length = ToDisplay(GetString(), GetSize(), buffer);
    buffer[length] = '\0';
    terminated = true;
    return buffer;
}

void TypeTraderIdentification::SetCharArray(const char* text, uint64_t length, bool)
{
    // A display text longer than the form can hold is cut like any over-long text.
    char out[64];
    if (length > 40)
        length = 40;
    const uint64_t n = FromDisplay(text, length, out);
    Assign(out, n);
}

MInterface* MNewInterface(TypeTraderIdentification* field)
{
    // The cast selects the overload for the base text; without it this function would call itself.
    return MNewInterface(static_cast<MZString<8, MValAccept>*>(field));
}
