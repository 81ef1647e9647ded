#pragma once

#include "MEnumString.h"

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

// Tables of the two enumerations.
enum EnumFileBaseOpenModeTable : int
{
};
enum EnumFileOpenModeTable : int
{
};
template <> struct MEnumDef<EnumFileBaseOpenModeTable>
{
    static constexpr const char* const* ppStr = ListFileBaseTextOpenModeString;
    static constexpr const char* const* ppKey = ListFileBaseTextOpenModeNo;
};
template <> struct MEnumDef<EnumFileOpenModeTable>
{
    static constexpr const char* const* ppStr = ListFileBaseTextOpenModeString;
    static constexpr const char* const* ppKey = ListFileBaseTextOpenModeNo;
};

// An open mode held as its key text padded with zero bytes to three bytes; a key that is in no
// entry counts as "r".
template <typename Table> class MFileOpenModeKey : public MEnumString<3, Table, 12>
{
public:
    static constexpr size_t kCount = 12;

    MFileOpenModeKey() : MFileOpenModeKey("r") {}
    explicit MFileOpenModeKey(const char* key)
    {
        size_t i = 0;
        for (; key != nullptr && i < 3 && key[i] != '\0'; ++i)
            this->mValue[i] = key[i];
        for (; i < 3; ++i)
            this->mValue[i] = '\0';
    }

    // Index of the first table key equal over all three bytes; 0 ("r") when none is.
    size_t FindKeyExactLength() const { return this->Index(); }
    // The stdio mode text, zero-terminated.
    const char* GetModeText() const { return ListFileBaseTextOpenModeNo[this->Index()]; }
    const char* GetString() const { return this->Name(); }
};

// Mode type of the buffered and gzip files.
class EnumFileBaseOpenMode : public MFileOpenModeKey<EnumFileBaseOpenModeTable>
{
public:
    using MFileOpenModeKey::MFileOpenModeKey;
    static EnumFileBaseOpenMode FromIndex(size_t index)
    {
        return EnumFileBaseOpenMode(ListFileBaseTextOpenModeNo[index < kCount ? index : 0]);
    }
};

// Mode type of MFile and the swap files; converts to the other enumeration by index.
class EnumFileOpenMode : public MFileOpenModeKey<EnumFileOpenModeTable>
{
public:
    using MFileOpenModeKey::MFileOpenModeKey;
    static EnumFileOpenMode FromIndex(size_t index)
    {
        return EnumFileOpenMode(ListFileOpenModeNo[index < kCount ? index : 0]);
    }
    EnumFileBaseOpenMode ToBaseOpenMode() const
    {
        return EnumFileBaseOpenMode::FromIndex(FindKeyExactLength());
    }
};
