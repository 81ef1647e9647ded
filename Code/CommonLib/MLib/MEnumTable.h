#pragma once
// Shared machinery of the enumeration and set tables: the definition traits that each
// vocabulary module specialises, and the non-template look-ups every kind uses.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// Definition of one enumeration or named set, specialised by the module that owns it.
// Members by kind:
//   MEnum / MEnumAlpha: ppStr (N names), pChar (N code characters or nullptr for MEnum)
//   MEnumString:        ppStr (N names), ppKey (N keys)
//   MSet:               ppStr (names), count (names listed), label, file, line
template <typename E> struct MEnumDef;

// Declaring a vocabulary: the tag type E (an empty enumeration naming the table) and its
// definition, over name (and key) tables of N entries that a source file defines.
//   MENUM_TABLE:     MEnum / MEnumAlpha; Codes is a literal of N code characters, or nullptr
//                    for an index-coded enumeration without codes.
//   MENUM_SHARED:    the same over a name table that another vocabulary defines (Shared).
//   MENUM_KEYS:      MEnumString with a name table and a key table.
//   MENUM_SHARED_KEYS: the same over tables that another vocabulary defines.
//   MENUM_SELF_KEYS: MEnumString whose names are its keys.
//   MSET_TABLE:      MSet over a name table whose size the defining file gives; the set's
//                    start-up check reports under Label with File and Line. The defining file
//                    follows the table with MSET_DEFINE (MSet.h).
// MENUM_DEF alone serves a tag type that carries named values of its own.
#define MENUM_DEF(E, Names, Codes)                                                                           \
    template <> struct MEnumDef<E>                                                                           \
    {                                                                                                        \
        static constexpr const char* const* ppStr = Names;                                                   \
        static constexpr const char* pChar = Codes;                                                          \
    }
#define MENUM_TABLE(E, Names, N, Codes)                                                                      \
    enum E : int                                                                                             \
    {                                                                                                        \
    };                                                                                                       \
    extern const char* const Names[N];                                                                       \
    MENUM_DEF(E, Names, Codes)
#define MENUM_SHARED(E, Names, Shared, Codes)                                                                \
    enum E : int                                                                                             \
    {                                                                                                        \
    };                                                                                                       \
    inline constexpr auto& Names = Shared;                                                                   \
    MENUM_DEF(E, Names, Codes)
#define MENUM_KEYS(E, Names, Keys, N)                                                                        \
    enum E : int                                                                                             \
    {                                                                                                        \
    };                                                                                                       \
    extern const char* const Names[N];                                                                       \
    extern const char* const Keys[N];                                                                        \
    template <> struct MEnumDef<E>                                                                           \
    {                                                                                                        \
        static constexpr const char* const* ppStr = Names;                                                   \
        static constexpr const char* const* ppKey = Keys;                                                    \
    }
#define MENUM_SHARED_KEYS(E, Names, Keys, SharedNames, SharedKeys)                                           \
    enum E : int                                                                                             \
    {                                                                                                        \
    };                                                                                                       \
    inline constexpr auto& Names = SharedNames;                                                              \
    inline constexpr auto& Keys = SharedKeys;                                                                \
    template <> struct MEnumDef<E>                                                                           \
    {                                                                                                        \
        static constexpr const char* const* ppStr = Names;                                                   \
        static constexpr const char* const* ppKey = Keys;                                                    \
    }
#define MENUM_SELF_KEYS(E, Names, N)                                                                         \
    enum E : int                                                                                             \
    {                                                                                                        \
    };                                                                                                       \
    extern const char* const Names[N];                                                                       \
    template <> struct MEnumDef<E>                                                                           \
    {                                                                                                        \
        static constexpr const char* const* ppStr = Names;                                                   \
        static constexpr const char* const* ppKey = Names;                                                   \
    }
#define MSET_TABLE(E, Names, Label, File, Line)                                                              \
    enum E : int                                                                                             \
    {                                                                                                        \
    };                                                                                                       \
    extern const char* const Names[];                                                                        \
    template <> struct MEnumDef<E>                                                                           \
    {                                                                                                        \
        static constexpr const char* const* ppStr = Names;                                                   \
        static const std::size_t count; /* names the definition lists */                                     \
        static constexpr const char* label = Label;                                                          \
        static constexpr const char* file = File;                                                            \
        static constexpr int line = Line;                                                                    \
    }

// Kept for the set templates' signatures; no behaviour depends on it.
enum EnumSetAllBehavior : int
{
};

namespace MEnumTable
{
// Size of the validation message buffers, terminator excluded.
constexpr std::size_t ErrorStrSize = 4096;

// Lengths of N names, built once per table.
template <std::size_t N> struct Lengths
{
    std::array<std::uint32_t, N> mLen{};
    explicit Lengths(const char* const* names);
};

// Code-character map: entry c is the index of the last value whose code is c, `none` for other bytes.
template <std::size_t N>
constexpr std::array<std::uint16_t, 256> BuildCharIndex(const char* codes, std::uint16_t none)
{
    std::array<std::uint16_t, 256> index{};
    for (auto& e : index)
        e = none;
    if (codes != nullptr)
        for (std::size_t i = 0; i < N; ++i)
            index[static_cast<unsigned char>(codes[i])] = static_cast<std::uint16_t>(i);
    return index;
}

// Number of characters before the terminator (usable at compile time).
constexpr std::size_t Length(const char* text)
{
    std::size_t n = 0;
    while (text[n] != '\0')
        ++n;
    return n;
}

// The first index whose name has exactly `len` characters equal to `text`; `n` when none does.
std::size_t FindName(const char* const* names, const std::uint32_t* lens, std::size_t n, const char* text,
                     std::size_t len);

// True when `text` (zero-terminated) equals one of the names.
bool IsName(const char* const* names, std::size_t n, const char* text);

// Writes "Invalid enum [<text>]" into `buffer` (ErrorStrSize + 1 bytes), cut to ErrorStrSize characters.
const char* BuildInvalidEnum(char* buffer, const char* text);

// True when the key (zero-terminated, counted as padded with NULs to k) equals the k bytes of `text`.
bool KeyEquals(const char* key, const char* text, std::size_t k);

// Set text: "None" for no member, else the names of the member bits below n joined by ','.
// Writes at most `capacity` characters plus a terminator; a name that would not fit is left out
// with every later one. Returns the number of characters written.
std::size_t BuildSetText(std::uint64_t bits, const char* const* names, const std::uint32_t* lens,
                         std::size_t n, char* buffer, std::size_t capacity);

// Set parsing: adds the bits of the comma-separated names to `bits`; false when a token names nothing.
bool ParseSetToken(const char* text, std::size_t len, const char* const* names, const std::uint32_t* lens,
                   std::size_t n, std::uint64_t& bits);

// Whole set text: "", "None" and "All" included. `all` is the full set.
bool ParseSetString(const char* text, std::size_t len, const char* const* names, const std::uint32_t* lens,
                    std::size_t n, std::uint64_t all, std::uint64_t& bits);

// Report a named set's definition errors (critical records) with the definition's file and line.
void ReportSetCount(const char* file, int line, const char* label, int n, int count);
void ReportSetLength(const char* file, int line, const char* label, int maxLen, int total);

// Result of a named set's definition check: the number of names listed against the set's N,
// the length of the full set's text against its text buffer.
struct SetCheck
{
    const char* mFile = nullptr;
    int mLine = 0;
    const char* mLabel = nullptr;
    std::size_t mN = 0;
    std::size_t mCount = 0; // names the definition lists
    std::size_t mMaxLen = 0;
    std::size_t mTotal = 0; // length of the full set's text
    bool mCountOk = true;
    bool mLengthOk = true;
    // Logs the definition errors found; the set goes on with the names it has.
    void Report() const;
};

// The start-up checks of the named sets. Each module registers its sets' checks while its
// statics are built (the registry itself is built on first use); the program reports them all
// once, first thing in main, when the log identity is set.
struct AtStartUp
{
};
inline constexpr AtStartUp atStartUp{};
struct Quiet
{
};
inline constexpr Quiet quiet{};
void RegisterStartUpCheck(const SetCheck& check);
// Reports the errors of every registered check; returns the number of sets in error.
std::size_t RunStartUpChecks();

extern const char* const AllText;  // "All"
extern const char* const NoneText; // "None"
} // namespace MEnumTable

template <std::size_t N> MEnumTable::Lengths<N>::Lengths(const char* const* names)
{
    for (std::size_t i = 0; i < N; ++i)
        mLen[i] = static_cast<std::uint32_t>(Length(names[i]));
}
