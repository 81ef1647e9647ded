#include "EventLogFormat.h"

#include <cstring>

namespace EventLogFormat
{
uint64_t Escape(const char* data, uint64_t length, char* out)
{
    char* p = out;
    for (uint64_t i = 0; i < length; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        if (NeedsEscape(c))
        {
            *p++ = kEscape;
            *p++ = static_cast<char>(c + kEscapeShift);
        }
        else
            *p++ = static_cast<char>(c);
    }
    return static_cast<uint64_t>(p - out);
}

uint64_t Unescape(const char* data, uint64_t length, char* out)
{
    char* p = out;
    uint64_t i = 0;
    while (i < length)
    {
        const char* next = static_cast<const char*>(std::memchr(data + i, kEscape, length - i));
        const uint64_t plain = next == nullptr ? length - i : static_cast<uint64_t>(next - (data + i));
        std::memcpy(p, data + i, plain);
        p += plain;
        i += plain;
        if (i == length)
            break;
        if (i + 1 == length)
        {
            *p++ = kEscape;
            break;
        }
        *p++ = static_cast<char>(static_cast<unsigned char>(data[i + 1]) - kEscapeShift);
        i += 2;
    }
    return static_cast<uint64_t>(p - out);
}
} // namespace EventLogFormat
