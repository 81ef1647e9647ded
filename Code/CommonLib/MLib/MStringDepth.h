#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds the dotted path of the attribute a record walk is visiting, one name per nesting level.
class MStringDepth
{
public:
    MStringDepth(char separator, uint64_t capacity);

    // Sets the name at the given depth, dropping what the text held at that depth and deeper.
    void AddCharArray(uint64_t depth, const char* name);
    void Clear();

    bool operator==(const MStringDepth& other) const = default;

    std::string mText;
    std::vector<uint64_t> mPositions; // entry d + 1: text length after the name at depth d
    char mSeparator;
};
