/*
 * Looks names up in parallel tables of strings and lengths, and converts set words to and from
 * comma-separated text on top of that. Whole set texts are parsed by handling the special words
 * first and passing the rest to the token parser, which resolves each piece through the name
 * search. Separately, definition checks are collected in a registry during static construction and
 * reported later in one pass.
 */
#include "MEnumTable.h"

#include "MError.h"

#include <cstring>
#include <vector>

namespace MEnumTable
{
const char* const AllText = "All";
const char* const NoneText = "None";

std::size_t FindName(const char* const* names, const std::uint32_t* lens, std::size_t n, const char* text,
                     std::size_t len)
{
    if (text == nullptr)
        return n;
    // The length test comes first, so memcmp stays inside both strings and the text needs no
    // terminator. Entry i of `lens` must belong to entry i of `names`.
    for (std::size_t i = 0; i < n; ++i)
        if (lens[i] == len && std::memcmp(names[i], text, len) == 0)
            return i;
    return n;
}

bool IsName(const char* const* names, std::size_t n, const char* text)
{
    if (text == nullptr)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::strcmp(names[i], text) == 0)
            return true;
    return false;
}

const char* BuildInvalidEnum(char* buffer, const char* text)
{
    static const char prefix[] = "Invalid enum [";
    std::size_t pos = sizeof(prefix) - 1;
    std::memcpy(buffer, prefix, pos);
    if (text != nullptr)
    {
        std::size_t len = std::strlen(text);
        // The prefix takes 14 characters, leaving 4082 for the text. A text of 4081 still gets its
        // closing bracket; from 4082 on the bracket is dropped, and the terminator lands in the
        // buffer's extra byte.
        if (len > ErrorStrSize - pos)
            len = ErrorStrSize - pos;
        std::memcpy(buffer + pos, text, len);
        pos += len;
    }
    if (pos < ErrorStrSize)
        buffer[pos++] = ']';
    buffer[pos] = '\0';
    return buffer;
}

void ReportSetCount(const char* file, int line, const char* label, int n, int count)
{
    MError(file, static_cast<uint32_t>(line), ERROR_LEVEL_CRITICAL, "MSet [%s] NbEnum [%i] NbString [%i]",
           label, n, count);
}

void ReportSetLength(const char* file, int line, const char* label, int maxLen, int total)
{
    MError(file, static_cast<uint32_t>(line), ERROR_LEVEL_CRITICAL,
           "MSet [%s] MaxStringSize [%i] TotalLen [%i]", label, maxLen, total);
}

void SetCheck::Report() const
{
    if (!mCountOk)
        ReportSetCount(mFile, mLine, mLabel, static_cast<int>(mN), static_cast<int>(mCount));
    if (!mLengthOk)
        ReportSetLength(mFile, mLine, mLabel, static_cast<int>(mMaxLen), static_cast<int>(mTotal));
}

namespace
{
// A function-local static, because registrations run from constructors in other source files,
// whose order relative to this one is not fixed.
std::vector<const SetCheck*>& StartUpChecks()
{
    static std::vector<const SetCheck*> checks;
    return checks;
}
} // namespace

void RegisterStartUpCheck(const SetCheck& check)
{
    // Only the address is kept, so the check must still exist when the start-up run reads it.
    StartUpChecks().push_back(&check);
}

std::size_t RunStartUpChecks()
{
    std::size_t failed = 0;
    for (const SetCheck* check : StartUpChecks())
    {
        check->Report();
        if (!check->mCountOk || !check->mLengthOk)
            ++failed;
    }
    return failed;
}

bool KeyEquals(const char* key, const char* text, std::size_t k)
{
    std::size_t j = 0;
    // Stops at the key's own terminator, so a short key is not read past its end. With k = 3, key
    // "AB" matches the bytes A, B, NUL but not "ABC".
    for (; j < k && key[j] != '\0'; ++j)
        if (key[j] != text[j])
            return false;
    for (; j < k; ++j)
        if (text[j] != '\0')
            return false;
    return true;
}

std::size_t BuildSetText(std::uint64_t bits, const char* const* names, const std::uint32_t* lens,
                         std::size_t n, char* buffer, std::size_t capacity)
{
    std::size_t pos = 0;
    if (bits == 0)
    {
        pos = capacity < 4 ? capacity : 4;
        std::memcpy(buffer, NoneText, pos);
        buffer[pos] = '\0';
        return pos;
    }
    // Shifting a 64-bit word by 64 or more is undefined, hence the second bound.
    for (std::size_t i = 0; i < n && i < 64; ++i)
    {
        if ((bits & (std::uint64_t(1) << i)) == 0)
            continue;
        // Counts the separator with the name, so a cut never leaves a trailing comma. With names
        // "A" and "BC" and capacity 3, the second needs 3 after position 1, and the text stays
        // "A".
        const std::size_t need = lens[i] + (pos != 0 ? 1 : 0);
        if (pos + need > capacity)
            break;
        if (pos != 0)
            buffer[pos++] = ',';
        std::memcpy(buffer + pos, names[i], lens[i]);
        pos += lens[i];
    }
    buffer[pos] = '\0';
    return pos;
}

bool ParseSetToken(const char* text, std::size_t len, const char* const* names, const std::uint32_t* lens,
                   std::size_t n, std::uint64_t& bits)
{
    bool result = true;
    std::size_t start = 0;
    while (start < len)
    {
        const char* token = text + start;
        const void* comma = std::memchr(token, ',', len - start);
        const std::size_t tokenLen = comma != nullptr ? static_cast<const char*>(comma) - token : len - start;
        const std::size_t index = FindName(names, lens, n, token, tokenLen);
        // An unknown token does not stop the parse: "A,x,B" returns false yet still adds the bits
        // of A and B.
        if (index < n && index < 64)
            bits |= std::uint64_t(1) << index;
        else
            result = false;
        if (comma == nullptr)
            break;
        start += tokenLen + 1; // a trailing ',' ends the loop here
    }
    return result;
}

bool ParseSetString(const char* text, std::size_t len, const char* const* names, const std::uint32_t* lens,
                    std::size_t n, std::uint64_t all, std::uint64_t& bits)
{
    // Clears first, so the text replaces the set, whereas the token parser only adds to it.
    bits = 0;
    if (len == 0 || text == nullptr)
        return true;
    // Special words count only as the entire text; in "None,A" the first token is looked up as an
    // ordinary name.
    if (len == 4 && std::memcmp(text, NoneText, 4) == 0)
        return true;
    if (len == 3 && std::memcmp(text, AllText, 3) == 0)
    {
        bits = all;
        return true;
    }
    return ParseSetToken(text, len, names, lens, n, bits);
}
} // namespace MEnumTable
