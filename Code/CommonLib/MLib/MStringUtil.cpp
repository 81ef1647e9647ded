/*
 * Edits strings in place by numbered occurrences of a pattern, and splits, trims and expands them.
 * Replace scans forward and ReplaceFromEnd scans backward; the removal and insertion functions
 * only build a replacement text and hand it to one of these two. Neither scan searches again
 * inside text it has just put in.
 */
#include "MStringUtil.h"

#include <cstdlib>

// The occurrence counter is 32-bit and the scan stops once it passes last, so it never wraps;
// an empty pattern would match everywhere and is ignored.

void Replace(std::string& text, std::string_view pattern, std::string_view replacement, int16_t first,
             int16_t last)
{
    if (pattern.empty())
        return;
    int32_t number = 0;
    size_t pos = 0;
    while (pos <= text.size())
    {
        const size_t found = text.find(pattern, pos);
        if (found == std::string::npos)
            return;
        ++number;
        if (number < first)
        {
            // Skipped occurrences may overlap, since the scan moves on by one character: in "aaa"
            // with pattern "aa" and first 2, the match at 1 is the second and is replaced.
            pos = found + 1;
            continue;
        }
        if (number > last)
            return;
        text.replace(found, pattern.size(), replacement);
        // Resuming behind the replacement keeps a replacement that contains the pattern from being
        // matched again, which could otherwise go on until last is passed.
        pos = found + replacement.size();
    }
}

void ReplaceFromEnd(std::string& text, std::string_view pattern, std::string_view replacement, int16_t first,
                    int16_t last)
{
    if (pattern.empty() || text.size() < pattern.size())
        return;
    int32_t number = 0;
    size_t pos = text.size();
    for (;;)
    {
        const size_t found = text.rfind(pattern, pos);
        if (found == std::string::npos)
            return;
        ++number;
        if (number < first)
        {
            // Nothing can start before position 0, and found - 1 would wrap to the largest size_t.
            if (found == 0)
                return;
            pos = found - 1;
            continue;
        }
        if (number > last)
            return;
        text.replace(found, pattern.size(), replacement);
        if (found < pattern.size())
            return;
        // rfind limits where a match starts, so stepping back a whole pattern length makes the
        // next match end at or before found, clear of the text just replaced.
        pos = found - pattern.size();
    }
}

void Remove(std::string& text, std::string_view pattern, int16_t first, int16_t last)
{
    Replace(text, pattern, std::string_view(), first, last);
}

void RemoveFromEnd(std::string& text, std::string_view pattern, int16_t first, int16_t last)
{
    ReplaceFromEnd(text, pattern, std::string_view(), first, last);
}

void InsertAfter(std::string& text, std::string_view pattern, std::string_view insertion, int16_t first,
                 int16_t last)
{
    // The pattern is put back as part of its own replacement, so the matched text stays and only
    // the insertion is new.
    std::string replacement(pattern);
    replacement.append(insertion);
    Replace(text, pattern, replacement, first, last);
}

void InsertBefore(std::string& text, std::string_view pattern, std::string_view insertion, int16_t first,
                  int16_t last)
{
    std::string replacement(insertion);
    replacement.append(pattern);
    Replace(text, pattern, replacement, first, last);
}

void Split(std::vector<std::string>& list, std::string_view text, char separator)
{
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = text.find(separator, start);
        if (end == std::string_view::npos)
        {
            list.emplace_back(text.substr(start));
            return;
        }
        // Neighbouring separators give an empty piece: "a,,b" split at ',' adds "a", "" and "b".
        list.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

void ReplaceVariableEnvironment(std::string& text)
{
    if (text.find('{') == std::string::npos)
        return;
    std::string result;
    size_t pos = 0;
    bool found = false;
    while (pos < text.size())
    {
        const size_t open = text.find('{', pos);
        if (open == std::string::npos)
            break;
        // A '{' without a closing '}' ends the expansion, and the rest of the text is kept as it
        // stands.
        const size_t close = text.find('}', open + 1);
        if (close == std::string::npos)
            break;
        found = true;
        result.append(text, pos, open - pos);
        const std::string name(text, open + 1, close - open - 1);
        if (const char* value = std::getenv(name.c_str()))
            result.append(value);
        // Values go to result and the scan goes on in text, so braces inside a value are not
        // expanded.
        pos = close + 1;
    }
    if (!found)
        return;
    result.append(text, pos, std::string::npos);
    text.swap(result);
}

std::string TrimRightBlanks(std::string_view text)
{
    // Only spaces are trimmed, not tabs; a text of nothing but spaces gives an empty string.
    const size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}
