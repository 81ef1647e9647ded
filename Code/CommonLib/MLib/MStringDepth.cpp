/*
 * Keeps the path text together with its length after each level, so that changing a name only cuts
 * the text back to its parent.
 */
#include "MStringDepth.h"

#include <cstring>

MStringDepth::MStringDepth(char separator, uint64_t capacity) : mPositions(1, 0), mSeparator(separator)
{
    if (capacity != 0)
        mText.reserve(capacity);
}

void MStringDepth::AddCharArray(uint64_t depth, const char* name)
{
    // With "a.b" and lengths 0, 1, 3, name "c" at depth 1 cuts the text to "a" and then gives
    // "a.c".
    if (mPositions.size() > depth + 1)
    {
        mText.resize(mPositions[depth]);
        mPositions.resize(depth + 1);
    }
    // Levels skipped by the caller count as empty names that end where the text ends now.
    while (mPositions.size() < depth + 1)
        mPositions.push_back(mText.size());
    if (!mText.empty() && mSeparator != '\0')
        mText.push_back(mSeparator);
    if (name != nullptr)
        mText.append(name, std::strlen(name));
    mPositions.push_back(mText.size());
}

void MStringDepth::Clear()
{
    mText.clear();
    mPositions.assign(1, 0);
}
