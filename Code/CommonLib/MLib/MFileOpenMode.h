#pragma once

#include <cstddef>

// The twelve stdio open modes, keyed by their mode texts ("r" ... "a+b").
extern const char* const ListFileBaseTextOpenModeNo[12];
extern const char* const ListFileBaseTextOpenModeString[12];
extern const char* const (&ListFileOpenModeNo)[12];
extern const char* const (&ListFileOpenModeString)[12];

// Copies a mode key of at most three characters into dest, padding with zero bytes.
inline void CopyModeKey(char (&dest)[4], const char* key)
{
    size_t i = 0;
    for (; key != nullptr && i < 3 && key[i] != '\0'; ++i)
        dest[i] = key[i];
    for (; i < 4; ++i)
        dest[i] = '\0';
}

// An open mode held as its key text, padded with zero bytes to three bytes and kept
// zero-terminated so that it serves directly as the stdio mode string.
class MFileOpenModeKey
{
public:
    static constexpr size_t kCount = 12;

    MFileOpenModeKey() : MFileOpenModeKey("r") {}
    explicit MFileOpenModeKey(const char* key);

    // Index of the first table key equal over all three bytes; 0 ("r") when none is.
    size_t FindKeyExactLength() const;
    const char* GetKey() const { return mKey; }
    const char* GetString() const { return ListFileBaseTextOpenModeString[FindKeyExactLength()]; }
    bool operator==(const MFileOpenModeKey& other) const;

protected:
    char mKey[4];
};

// Mode type of the buffered and gzip files.
class EnumFileBaseOpenMode : public MFileOpenModeKey
{
public:
    using MFileOpenModeKey::MFileOpenModeKey;
    static EnumFileBaseOpenMode FromIndex(size_t index)
    {
        return EnumFileBaseOpenMode(ListFileBaseTextOpenModeNo[index < kCount ? index : 0]);
    }
};

// Mode type of MFile and the swap files; converts to the other enumeration by index.
class EnumFileOpenMode : public MFileOpenModeKey
{
public:
    using MFileOpenModeKey::MFileOpenModeKey;
    static EnumFileOpenMode FromIndex(size_t index)
    {
        return EnumFileOpenMode(ListFileOpenModeNo[index < kCount ? index : 0]);
    }
    EnumFileBaseOpenMode ToBaseOpenMode() const { return EnumFileBaseOpenMode::FromIndex(FindKeyExactLength()); }
};
