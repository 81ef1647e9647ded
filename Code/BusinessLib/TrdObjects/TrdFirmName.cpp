/*
 * Converts firm and trader names between their 8-character stored form and the form used in
 * messages and character arrays. Outgoing firm names gain a prefix and lose a leading '0';
 * incoming ones lose three characters and are zero-filled to four. Trader names gain or lose a '0'
 * after the firm part. The static switches of TrdFirmId are read on each call, so changing one
 * affects later conversions of both classes.
 */
#include "TrdFirmName.h"

#include "MCharacterClass.h"
#include "MError.h"
#include "MSourcePath.h"
#include "TrdFirmId.h"

#include <cstring>

namespace
{
// The next 8 characters of the message (or what remains), blank-padded; advances past them.
void ReadEight(MMsgFormat& format, char (&out)[8])
{
    // A negative or zero remainder copies nothing and yields eight blanks; a short message is
    // skipped only by what it held, never past its end.
    const int64_t available = format.Available();
    const uint64_t n = available <= 0 ? 0 : (available < 8 ? static_cast<uint64_t>(available) : 8);
    std::memset(out, ' ', 8);
    std::memcpy(out, format.Current(), n);
    format.Skip(static_cast<int64_t>(n));
}

uint64_t Significant(const char* text, uint64_t length)
{
    // Only trailing blanks are dropped, so "A B     " counts 3 and all blanks count 0.
    while (length > 0 && text[length - 1] == ' ')
        --length;
    return length;
}

// n characters zero-filled on the left to 4, then 4 blanks.
void ZeroFill4(const char* text, uint64_t n, char (&out)[8])
{
    // n must not exceed 4, since 4 - n is unsigned and would wrap. With n = 2, "12" becomes "0012"
    // and four blanks.
    std::memset(out, ' ', 8);
    std::memset(out, '0', 4 - n);
    std::memcpy(out + 4 - n, text, n);
}
} // namespace

void TrdFirmName::GetMsgFormat(MMsgFormat& format) const
{
    const char* stored = GetBuffer();
    const uint64_t d = GetSize();
    // An empty name goes out as its stored characters, without a prefix that would make it look
    // like a firm.
    if (d == 0 || TrdFirmId::sMsgFormatOutputIn4DigitForm)
    {
        format.Append(stored, 8);
        return;
    }
    char out[8];
    std::memset(out, ' ', 8);
    // Stored "0123" gives the prefix and "123"; stored "1234" gives the prefix and "1234". Blanks
    // fill the rest of the 8.
    std::memcpy(out, TrdFirmId::sFirmPrefix, 3);
    if (stored[0] == '0')
        std::memcpy(out + 3, stored + 1, 3);
    else
    {
        // The field holds 8 characters: a longer name loses what the prefix leaves no room for.
        if (d > 5)
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING,
                   "TrdFirmName [%.8s] cut to 5 characters behind the prefix", stored);
        std::memcpy(out + 3, stored, d < 5 ? d : 5);
    }
    format.Append(out, 8);
}

void TrdFirmName::SetMsgFormat(MMsgFormat& format)
{
    char read[8];
    ReadEight(format, read);
    const uint64_t d = Significant(read, 8);
    if (d <= 3 || TrdFirmId::sMsgFormatInputAsIs)
    {
        Assign(read, 8);
        return;
    }
    // The prefix is removed by position, not compared with sFirmPrefix. Seven significant
    // characters leave four, kept as they are; six leave three, so "123" is stored as "0123".
    const uint64_t n = d - 3;
    char out[8];
    if (n >= 4)
    {
        std::memset(out, ' ', 8);
        std::memcpy(out, read + 3, n);
    }
    else
        ZeroFill4(read + 3, n, out);
    Assign(out, 8);
}

const char* TrdFirmName::GetCharArray(uint64_t& length, bool& terminated) const
{
    terminated = false;
    const char* stored = GetBuffer();
    const uint64_t d = GetSize();
    if (d == 0)
    {
        length = 0;
        return stored;
    }
    if (TrdFirmId::sMsgFormatOutputIn4DigitForm)
    {
        length = d;
        return stored;
    }
    // The longest result is 3 + 8 characters plus the terminator, which fits in 16. Callers go by
    // length, and a later call overwrites the text.
    static char buffer[16];
    std::memcpy(buffer, TrdFirmId::sFirmPrefix, 3);
    const uint64_t skip = stored[0] == '0' ? 1 : 0;
    std::memcpy(buffer + 3, stored + skip, d - skip);
    length = 3 + d - skip;
    buffer[length] = '\0';
    return buffer;
}

void TrdFirmName::SetCharArray(const char* text, uint64_t length, bool)
{
    // A leading digit marks text already in stored form; sMsgFormatInputAsIs is not consulted
    // here. Testing the length first keeps text[0] unread for empty input and n above zero.
    if (length <= 3 || IsDigit(text[0]))
    {
        Assign(text, length);
        return;
    }
    const char* rest = text + 3;
    const uint64_t n = length - 3;
    if (n <= 3)
    {
        char out[8];
        ZeroFill4(rest, n, out);
        Assign(out, 8);
    }
    else
        Assign(rest, n);
}

void TrdTraderName::GetMsgFormat(MMsgFormat& format) const
{
    const char* s = GetBuffer();
    const uint64_t d = GetSize();
    if (d == 0 || TrdFirmId::sMsgFormatOutputIn4DigitForm)
    {
        format.Append(s, 8);
        return;
    }
    char out[8];
    std::memset(out, ' ', 8);
    // A leading '0' means a four-character firm part behind it: "0123AXY" goes out as "123A0XY".
    // Otherwise the firm part takes five, and "1234AXYZ" goes out as "1234A0XY".
    if (s[0] == '0')
    {
        std::memcpy(out, s + 1, 4);
        if (d >= 6)
        {
            out[4] = '0';
            std::memcpy(out + 5, s + 5, d - 5);
        }
    }
    else
    {
        std::memcpy(out, s, 5);
        if (d >= 6)
        {
            // A firm of 5 leaves room for 2 trader characters.
            out[5] = '0';
            std::memcpy(out + 6, s + 5, d < 8 ? d - 5 : 2);
        }
    }
    format.Append(out, 8);
}

void TrdTraderName::SetMsgFormat(MMsgFormat& format)
{
    char r[8];
    ReadEight(format, r);
    const uint64_t d = Significant(r, 8);
    char out[8];
    std::memcpy(out, r, 8);
    if (d > 3 && !TrdFirmId::sMsgFormatInputAsIs)
    {
        // The separator is recognised only behind a non-digit that ends the firm part, at position
        // 4 or 5. "123A0XY" becomes "0123AXY" and "1234A0XY" becomes "1234AXY"; text of neither
        // shape is stored as read.
        if (!IsDigit(r[3]) && r[4] == '0')
        {
            out[0] = '0';
            std::memcpy(out + 1, r, 4);
            std::memcpy(out + 5, r + 5, 3);
        }
        else if (!IsDigit(r[4]) && r[5] == '0')
        {
            std::memcpy(out, r, 5);
            std::memcpy(out + 5, r + 6, 2);
            out[7] = ' ';
        }
    }
    Assign(out, 8);
}

const char* TrdTraderName::GetCharArray(uint64_t& length, bool& terminated) const
{
    terminated = false;
    const char* s = GetBuffer();
    const uint64_t d = GetSize();
    if (d <= 4 || TrdFirmId::sMsgFormatOutputIn4DigitForm)
    {
        length = d;
        return s;
    }
    static char buffer[16];
    // Starting at s + 5 - firm skips the leading '0' of a short firm. Unlike the message form, all
    // trader characters fit: "1234AXYZ" gives the nine characters "1234A0XYZ". No terminator is
    // written, so length is essential.
    const uint64_t firm = s[0] == '0' ? 4 : 5;
    std::memcpy(buffer, s + 5 - firm, firm);
    length = firm;
    if (d >= 6)
    {
        buffer[length++] = '0';
        std::memcpy(buffer + length, s + 5, d - 5);
        length += d - 5;
    }
    return buffer;
}

void TrdTraderName::SetCharArray(const char* text, uint64_t length, bool)
{
    if (length < 5 || TrdFirmId::sMsgFormatInputAsIs)
    {
        Assign(text, length);
        return;
    }
    // Firm part, then the trader part behind its separator; at most 8 characters kept.
    char out[8];
    uint64_t n = 0;
    uint64_t from = 0;
    // The character after the firm part is skipped by position, without checking that it is '0'.
    // The length test above guarantees the five characters read here.
    if (!IsDigit(text[3]))
    {
        out[n++] = '0';
        std::memcpy(out + n, text, 4);
        n += 4;
        from = 5;
    }
    else
    {
        std::memcpy(out + n, text, 5);
        n += 5;
        from = 6;
    }
    while (n < 8 && from < length)
        out[n++] = text[from++];
    Assign(out, n);
}

MInterface* MNewInterface(TrdFirmName* field)
{
    // The cast selects the base-class overload; without it the call would resolve to this same
    // function and recurse without end.
    return MNewInterface(static_cast<TrdName8*>(field));
}

MInterface* MNewInterface(TrdTraderName* field)
{
    // The same cast is needed here to reach the overload for the stored text.
    return MNewInterface(static_cast<TrdName8*>(field));
}
