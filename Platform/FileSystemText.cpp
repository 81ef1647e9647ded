/*
 * Turns each byte, taken as a Latin-1 code point, into one or two bytes of UTF-8.
 */
#include "FileSystemText.h"

std::string Latin1ToFileSystem(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (const char byte : text)
    {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x80)
            result += byte;
        else
        {
            // For example, 0xE9 becomes 0xC3 0xA9.
            result += static_cast<char>(0xC0 | (c >> 6));
            result += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return result;
}
