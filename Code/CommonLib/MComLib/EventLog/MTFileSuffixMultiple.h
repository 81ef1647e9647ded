#pragma once
// Letter suffix of lettered files: A, B, ... Z, AA, AB, ... ZZ, AAA, ... up to eight letters,
// where eight Z stay eight Z. LowerCase selects the letters a to z.

#include <cstdint>
#include <cstring>

template <bool LowerCase> class MTFileSuffixMultiple
{
public:
    static constexpr uint64_t kMaxLetters = 8;
    static constexpr char kFirst = LowerCase ? 'a' : 'A';
    static constexpr char kLast = LowerCase ? 'z' : 'Z';

    MTFileSuffixMultiple() { Reset(); }

    // Takes one to eight letters of the suffix's range; anything else leaves the suffix as it is.
    bool Set(const char* letters)
    {
        const uint64_t length = std::strlen(letters);
        if (length == 0 || length > kMaxLetters)
            return false;
        for (uint64_t i = 0; i < length; ++i)
            if (letters[i] < kFirst || letters[i] > kLast)
                return false;
        std::memset(mText, 0, sizeof mText);
        std::memcpy(mText, letters, length);
        mLength = length;
        return true;
    }

    // Back to the single first letter.
    void Reset()
    {
        mLength = 1;
        std::memset(mText, 0, sizeof mText);
        mText[0] = kFirst;
    }

    // The next suffix: the last letter below the last one goes up by one; a last letter becomes
    // the first and carries to the one before; when every letter carried, one more letter joins.
    void Next()
    {
        for (uint64_t i = mLength; i-- > 0;)
        {
            if (mText[i] != kLast)
            {
                ++mText[i];
                return;
            }
            mText[i] = kFirst;
        }
        if (mLength < kMaxLetters)
            mText[mLength++] = kFirst;
        else
            std::memset(mText, kLast, kMaxLetters);
    }

    // Whether Next would stay on the same suffix.
    bool IsLast() const
    {
        if (mLength != kMaxLetters)
            return false;
        for (uint64_t i = 0; i < kMaxLetters; ++i)
            if (mText[i] != kLast)
                return false;
        return true;
    }

    const char* GetString() const { return mText; }
    uint64_t GetLength() const { return mLength; }

private:
    char mText[kMaxLetters + 1];
    uint64_t mLength;
};
