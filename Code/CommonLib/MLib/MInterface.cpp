/*
 * Holds the parts of a grid column that do not depend on its value type: the list of choices, and
 * the text tests behind the filters. MInterfaceCompareText defines the text order, and
 * MTInterface_IsEqualTo searches by it, so a list sorted in another order can miss a value it
 * contains. The wildcard matcher walks text and pattern together and recurses only for "\*".
 */
#include "MInterface.h"

#include "MCharacterClass.h"

MInterface::MInterface() : mValueList(new StringVector) {}

MInterface::~MInterface()
{
    // The column is the sole owner of the list; copying is deleted in the class, so it is freed
    // once.
    delete mValueList;
}

void MInterface::SetValueList(const char* const* names, uint64_t count)
{
    // A null name still adds an entry, an empty one, so the names after it keep their positions.
    for (uint64_t i = 0; i < count; ++i)
        mValueList->emplace_back(names[i] ? names[i] : "");
}

int MInterfaceCompareText(const char* a, uint64_t lengthA, const char* b, uint64_t lengthB)
{
    const uint64_t common = lengthA < lengthB ? lengthA : lengthB;
    for (uint64_t i = 0; i < common; ++i)
    {
        // The cast fixes the order whatever the platform's plain char is: byte 0xE9 counts as -23
        // and sorts before 'A' (65).
        const signed char ca = static_cast<signed char>(a[i]);
        const signed char cb = static_cast<signed char>(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (lengthA == lengthB)
        return 0;
    return lengthA < lengthB ? -1 : 1;
}

namespace
{
bool IsAlphaChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// True when the rest of a pattern can match an empty text: "\*" specifiers only,
// optionally followed by one lone '\' at the very end.
bool MatchesEmpty(const char* p)
{
    while (p[0] == '\\' && p[1] == '*')
        p += 2;
    return p[0] == '\0' || (p[0] == '\\' && p[1] == '\0');
}
} // namespace

bool MTInterface_IsLikeChar(const char* t, const char* p)
{
    while (true)
    {
        if (*t == '\0')
            return MatchesEmpty(p);
        if (*p == '\0')
            return false;
        if (*p != '\\')
        {
            if (*t != *p)
                return false;
            ++t;
            ++p;
            continue;
        }
        const char specifier = p[1];
        bool ok = false;
        switch (specifier)
        {
        case '*':
            // A final "\*" takes all that is left, so no trial is needed.
            if (p[2] == '\0')
                return true;
            // Tries the rest of the pattern at each later position, the empty end included. For
            // "abc" and "a\*c" the rest "c" fails at "bc" and matches at "c". Each further "\*"
            // nests another such loop, so the cost can climb steeply with their number.
            for (const char* s = t;; ++s)
            {
                if (MTInterface_IsLikeChar(s, p + 2))
                    return true;
                if (*s == '\0')
                    return false;
            }
        case '0':
            ok = IsDigit(*t);
            break;
        case '9':
            ok = !IsDigit(*t);
            break;
        case 'A':
        case 'a':
            ok = IsAlphaChar(*t);
            break;
        case 'Z':
        case 'z':
            ok = !IsAlphaChar(*t);
            break;
        case '.':
            ok = true;
            break;
        case '\\':
            ok = *t == '\\';
            break;
        default:
            return false; // unknown specifier, or a lone '\' with text left
        }
        // Each specifier that gets here uses up one text character and two pattern characters.
        if (!ok)
            return false;
        ++t;
        p += 2;
    }
}

bool MTInterface_IsEqualTo(const std::string& text, const StringVector& values)
{
    // Narrows to the first entry not below the text. In A, C, E a search for C tests C, then A,
    // and stops with low at 1.
    size_t low = 0;
    size_t high = values.size();
    while (low < high)
    {
        const size_t mid = low + (high - low) / 2;
        const std::string& v = values[mid];
        if (MInterfaceCompareText(v.data(), v.size(), text.data(), text.size()) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    // low equals the size when every entry sorts before the text, so it is checked before the
    // access.
    return low < values.size() && values[low] == text;
}

bool MTInterface_IsHavingText(const std::string& text, const std::string& pattern, bool acceptEmpty)
{
    if (text.empty() && acceptEmpty)
        return true;
    // find would report an empty pattern at position 0 of any text, so it is excluded first.
    return !pattern.empty() && text.find(pattern) != std::string::npos;
}
