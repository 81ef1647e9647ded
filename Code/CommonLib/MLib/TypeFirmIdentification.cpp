/*
 * Translates firm codes between their stored form and the prefixed form used in messages and
 * character arrays; stored "0123" travels as "QPX123" and returns as "0123". Output goes through
 * ToPrefixed and input through FromPrefixed, with the inherited bounded text as storage. The
 * switches in TrdFirmId bypass the translation for messages and for character-array output, but
 * SetCharArray does not consult them and decides by the look of the text.
 */
#include "TypeFirmIdentification.h"

#include "MCharacterClass.h"
#include "TrdFirmId.h"

#include <cstring>

namespace
{
// Left-fills with '0' to 4 characters.
uint64_t ZeroFill4(const char* text, uint64_t length, char* out)
{
    // A text of 4 or more characters is copied whole, so out must hold the longer of 4 and length.
    const uint64_t fill = length < 4 ? 4 - length : 0;
    std::memset(out, '0', fill);
    std::memcpy(out + fill, text, length);
    return fill + length;
}
} // namespace

TypeFirmIdentification::TypeFirmIdentification(const char* text)
{
    const uint64_t length = text ? std::strlen(text) : 0;
    if (length == 0)
        return;
    if (length <= 3)
    {
        char out[4];
        Assign(out, ZeroFill4(text, length, out));
    }
    else
        Assign(text, length);
}

uint64_t TypeFirmIdentification::ToPrefixed(const char* code, uint64_t length, char* out)
{
    std::memcpy(out, TrdFirmId::sFirmPrefix, 3);
    // Just one zero goes: "0012" becomes "QPX012", which FromPrefixed fills back to "0012". Eight
    // stored characters give at most 11, leaving room for a NUL in a buffer of 12.
    if (length > 0 && code[0] == '0')
    {
        ++code;
        --length;
    }
    std::memcpy(out + 3, code, length);
    return 3 + length;
}

uint64_t TypeFirmIdentification::FromPrefixed(const char* text, uint64_t length, char* out)
{
    // The first three characters are dropped without being compared with the prefix. A text of 3
    // or fewer has nothing behind them and gives "0000".
    const uint64_t rest = length > 3 ? length - 3 : 0;
    if (rest < 4)
        return ZeroFill4(text + (length - rest), rest, out);
    const uint64_t n = rest < 8 ? rest : 8;
    std::memcpy(out, text + 3, n);
    return n;
}

void TypeFirmIdentification::GetMsgFormat(MMsgFormat& format) const
{
    const char* code = GetString();
    const uint64_t length = GetSize();
    if (length == 0 || TrdFirmId::sMsgFormatOutputIn4DigitForm)
    {
        format.Append(code, length);
        format.AddDelimiter();
        return;
    }
    // A code with no digit from 1 to 9 among its first four characters, such as "0000", is sent as
    // an empty field.
    bool significant = false;
    for (uint64_t i = 0; i < 4 && i < length; ++i)
        significant = significant || (code[i] >= '1' && code[i] <= '9');
    if (significant)
    {
        char out[12];
        format.Append(out, ToPrefixed(code, length, out));
    }
    format.AddDelimiter();
}

void TypeFirmIdentification::SetMsgFormat(MMsgFormat& format)
{
    // The raw field lands in this object first, cut to 8 characters, and is then replaced by its
    // stored form.
    MZString<8, MValAccept>::SetMsgFormat(format);
    const uint64_t length = GetSize();
    if (length < 4 || TrdFirmId::sMsgFormatInputAsIs)
        return;
    char code[9];
    std::memcpy(code, GetString(), length);
    char out[8];
    Assign(out, FromPrefixed(code, length, out));
}

const char* TypeFirmIdentification::GetCharArray(uint64_t& length, bool& terminated) const
{
    terminated = true;
    length = GetSize();
    // The result points either to this object's own text or to the static buffer below, which the
    // next converting call overwrites, whichever object it is made on.
    if (length == 0 || TrdFirmId::sMsgFormatOutputIn4DigitForm)
        return GetString();
    static char buffer[12];
    length = ToPrefixed(GetString(), length, buffer);
    buffer[length] = '\0';
    return buffer;
}

void TypeFirmIdentification::SetCharArray(const char* text, uint64_t length, bool)
{
    if (!text || length == 0)
    {
        Clear();
        return;
    }
    // Short texts and those starting with a digit are taken as already stored: "0123" stays, and
    // "12" is not filled as the constructor would do.
    if (length <= 3 || IsDigit(text[0]))
    {
        Assign(text, length);
        return;
    }
    char out[8];
    Assign(out, FromPrefixed(text, length, out));
}

MInterface* MNewInterface(TypeFirmIdentification* field)
{
    // Without the cast the call would choose this same overload and recurse without end.
    return MNewInterface(static_cast<MZString<8, MValAccept>*>(field));
}
