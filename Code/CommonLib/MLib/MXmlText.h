#pragma once

#include "MString.h"
#include "MVal.h"

#include <cstdint>

class MFileBaseText;

// Texts of the XML parsers and DOM: capacity 64, growing in steps of 32.
using MXmlString = MString<64, 32, MValAccept>;

// Character classes of the XML readers, by unsigned byte value.
namespace MXmlChar
{
// A letter or '_'.
inline bool IsNameStart(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
inline bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}
inline bool IsNameChar(unsigned char c)
{
    return IsNameStart(c) || IsDigit(c);
}
// 0x21 to 0x7E.
inline bool IsPrintable(unsigned char c)
{
    return c >= 0x21 && c <= 0x7E;
}
// Printable but neither a letter, a digit nor '_'.
inline bool IsPunctuation(unsigned char c)
{
    return IsPrintable(c) && !IsNameChar(c);
}
// Tab, line feed, form feed, carriage return and blank.
inline bool IsWhiteSpace(unsigned char c)
{
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}
} // namespace MXmlChar

// Decodes the entity references of a text in place: two, three or four characters between '&'
// and ';' ("&lt;", "&gt;", "&amp;", "&apos;", "&quot;"; only the letters that tell them apart
// are checked, and a two-character reference not ending in 't' is left as written). Returns 0,
// or 5 for a reference that cannot be decoded.
int MXmlDecodeEntities(char* text, uint64_t& length);
inline int MXmlDecodeEntities(MXmlString& text)
{
    uint64_t length = text.GetSize();
    const int code = MXmlDecodeEntities(const_cast<char*>(text.GetBuffer()), length);
    text.Assign(text.GetBuffer(), length);
    return code;
}

// Reads a text file line by line for the XML readers: each line with its line feed, empty lines
// included, and a last line without a line end as it is.
class MXmlFileLines
{
public:
    explicit MXmlFileLines(MFileBaseText& file) : mFile(file) {}
    // The next line; false at the end of the file.
    bool Next(const char*& data, uint64_t& length, bool& hasLineEnd);

private:
    MFileBaseText& mFile;
    bool mDone = false;
};
