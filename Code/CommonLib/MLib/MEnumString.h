#pragma once
// Key-coded enumeration: a value held as its key of K characters (no terminator), looked up
// through a policy: DefaultLookupPolicy (linear) or, for two-character keys, Key2LookupPolicy
// (a direct index over every pair of key characters).

#include "MEnumDescForms.h"
#include "MEnumTable.h"
#include "MInterface.h"

#include <cstring>
#include <memory>
#include <string>

// Name and key tables of E with the name lengths, shared by the look-up policies.
template <typename E, std::size_t N> class MEnumLookupTables
{
public:
    static const char* const* Names() { return MEnumDef<E>::ppStr; }
    static const char* const* Keys() { return MEnumDef<E>::ppKey; }
    static const std::uint32_t* NameLengths()
    {
        static const MEnumTable::Lengths<N> lengths(Names());
        return lengths.mLen.data();
    }
    // First name of exactly `len` characters equal to the text; 0 when none is.
    static std::size_t FindName(const char* text, std::size_t len)
    {
        const std::size_t i = MEnumTable::FindName(Names(), NameLengths(), N, text, len);
        return i < N ? i : 0;
    }
};

// Linear look-up over the name and key tables of E.
template <std::size_t K, typename E, std::size_t N> class DefaultLookupPolicy : public MEnumLookupTables<E, N>
{
public:
    using MEnumLookupTables<E, N>::Keys;
    using MEnumLookupTables<E, N>::FindName;

    // Index of the key equal to the K characters of `text`; 0 when none is.
    static std::size_t FindKeyExactLength(const char* text)
    {
        for (std::size_t i = 0; i < N; ++i)
            if (MEnumTable::KeyEquals(Keys()[i], text, K))
                return i;
        return 0;
    }
    // A text of K characters is a key, any other length a name; 0 when nothing matches.
    static std::size_t Find(const char* text, std::size_t len)
    {
        if (text == nullptr)
            return 0;
        return len == K ? FindKeyExactLength(text) : FindName(text, len);
    }
};

// Direct index of 65536 entries, one per pair of key characters; a pair that is no key gives 0.
template <typename E, std::size_t N> class Key2LookupPolicy : public MEnumLookupTables<E, N>
{
public:
    using MEnumLookupTables<E, N>::Keys;
    using MEnumLookupTables<E, N>::FindName;

    static std::size_t FindKeyExactLength(const char* text) { return Index()[Slot(text[0], text[1])]; }
    static std::size_t Find(const char* text, std::size_t len)
    {
        if (text == nullptr)
            return 0;
        return len == 2 ? FindKeyExactLength(text) : FindName(text, len);
    }

private:
    static std::size_t Slot(char a, char b)
    {
        return static_cast<std::size_t>(static_cast<unsigned char>(a)) << 8 | static_cast<unsigned char>(b);
    }
    static const std::uint16_t* Index()
    {
        static const std::unique_ptr<std::uint16_t[]> index = []
        {
            std::unique_ptr<std::uint16_t[]> built(new std::uint16_t[65536]());
            for (std::size_t i = 0; i < N; ++i)
            {
                const char* key = Keys()[i];
                const char second = key[0] != '\0' ? key[1] : '\0';
                built[Slot(key[0], second)] = static_cast<std::uint16_t>(i);
            }
            return built;
        }();
        return index.get();
    }
};

template <std::size_t K, typename E, std::size_t N, typename Policy = DefaultLookupPolicy<K, E, N>>
class MEnumString : public MEnumDescForms<MEnumString<K, E, N, Policy>>
{
public:
    using Def = MEnumDef<E>;
    static constexpr std::size_t Count = N;
    static constexpr std::size_t KeyLength = K;

    static constexpr const char* const* ppStr = Def::ppStr;
    static constexpr const char* const* ppKey = Def::ppKey;
    static const std::uint32_t* sStringLen() { return Policy::NameLengths(); }
    static constexpr Policy sLookupPolicy{};
    static void Initialise() { (void)sStringLen(); }

    MEnumString() { SetIndex(0); }
    MEnumString(const char* text, std::size_t len) { SetIndex(Find(text, len)); }

    static std::size_t Find(const char* text, std::size_t len) { return Policy::Find(text, len); }
    static std::size_t FindKeyExactLength(const char* key) { return Policy::FindKeyExactLength(key); }
    static const char* Validate(const char* text)
    {
        return MEnumTable::IsName(ppStr, N, text) ? nullptr : "Invalid value!";
    }

    // Index of the held key; a key that is in no entry counts as value 0.
    std::size_t Index() const { return FindKeyExactLength(mValue); }
    const char* Name() const { return ppStr[Index()]; }
    void SetIndex(std::size_t index)
    {
        const char* key = ppKey[index < N ? index : 0];
        std::size_t j = 0;
        for (; j < K && key[j] != '\0'; ++j)
            mValue[j] = key[j];
        for (; j < K; ++j)
            mValue[j] = '\0';
    }
    const char* GetKey() const { return mValue; }

    bool operator==(const MEnumString& other) const { return std::memcmp(mValue, other.mValue, K) == 0; }
    bool operator!=(const MEnumString& other) const { return !(*this == other); }
    void Clear() { SetIndex(0); }

    const char* GetCharArray(std::size_t& len, bool& terminated) const
    {
        const std::size_t i = Index();
        terminated = true;
        len = sStringLen()[i];
        return ppStr[i];
    }
    void SetCharArray(const char* text, std::size_t len, bool /*terminated*/) { SetIndex(Find(text, len)); }
    // Description text: the key, or "<key>]-->[<name>" when verbose.
    std::string GetDescText(bool verbose) const
    {
        std::string text(mValue, strnlen(mValue, K));
        if (verbose)
            text.append("]-->[").append(Name());
        return text;
    }

    // Wire form: exactly K characters, read only when all K are present.
    template <class F> void GetMsgFormat(F& format) const { format.Append(mValue, K); }
    template <class F> void SetMsgFormat(F& format)
    {
        const char* text = format.Current();
        format.Skip(static_cast<std::int64_t>(K)); // raises "Message is too short" before anything is copied
        std::memcpy(mValue, text, K);
    }

    // Grid column: a choice list of the names, ordered by key bytes as a value.
    static void InterfaceSetup(MInterface& column)
    {
        column.SetInterfaceType(EditInterfaceChoice);
        column.SetValueList(ppStr, N);
    }
    void InterfaceSet(const char* text)
    {
        SetIndex(Find(text, text != nullptr ? MEnumTable::Length(text) : 0));
    }
    static const char* InterfaceValidate(const char* text) { return Validate(text); }
    bool InterfaceLess(const MEnumString& other) const { return std::memcmp(mValue, other.mValue, K) < 0; }

    char mValue[K];
};
