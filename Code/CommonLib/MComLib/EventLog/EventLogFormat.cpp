/*
 * Converts payloads to and from the escaped form, in which no control byte, line feed included,
 * remains. Both directions copy plain runs whole and treat only the bytes between them singly.
 * Input and output must not overlap, since the runs go through memcpy.
 */
#include "EventLogFormat.h"

#include <array>
#include <cstring>

namespace EventLogFormat
{
uint64_t Escape(const char* data, uint64_t length, char* out)
{
    // Runs of bytes that stay as they are are copied whole.
    static constexpr std::array<bool, 256> kEscaped = []
    {
        std::array<bool, 256> table{};
        for (int c = 0; c < 256; ++c)
            table[c] = NeedsEscape(static_cast<unsigned char>(c));
        return table;
    }();
    char* p = out;
    uint64_t i = 0;
    while (i < length)
    {
        uint64_t run = i;
        // Eight bytes at a time while none of them is below 0x20 or a backslash.
        constexpr uint64_t kOnes = 0x0101010101010101ULL;
        constexpr uint64_t kHigh = 0x8080808080808080ULL;
        while (run + 8 <= length)
        {
            uint64_t word;
            std::memcpy(&word, data + run, sizeof word);
            const uint64_t backslash = word ^ (kOnes * static_cast<unsigned char>(kEscape));
            // The high bit of a byte gets set in the left term if it is below 0x20, in the right
            // one if the XOR made it zero, a backslash. A borrow can also flag the byte above a
            // real hit, which does no harm: the loop below finds the exact place.
            const uint64_t flagged = ((word - kOnes * 0x20) & ~word) | ((backslash - kOnes) & ~backslash);
            if ((flagged & kHigh) != 0)
                break;
            run += 8;
        }
        while (run < length && !kEscaped[static_cast<unsigned char>(data[run])])
            ++run;
        std::memcpy(p, data + i, run - i);
        p += run - i;
        if (run == length)
            break;
        *p++ = kEscape;
        *p++ = static_cast<char>(static_cast<unsigned char>(data[run]) + kEscapeShift);
        // The pair stands for one byte: a line feed 0x0A became a backslash and '*' (0x2A), a
        // backslash 0x5C became a backslash and '|' (0x7C).
        i = run + 1;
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
        // No second byte to decode, and reading one would run past the input.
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
