#pragma once
// Index-coded enumeration: a value held as its index 0..N-1 in the integer T, with the names
// (and optional code characters) of the enumeration E as class tables.

#include "MEnumDescForms.h"
#include "MEnumTable.h"
#include "MInterface.h"

#include <cstdio>
#include <limits>
#include <string>

template <typename T, typename E, std::size_t N> class MEnum : public MEnumDescForms<MEnum<T, E, N>>
{
public:
    using Def = MEnumDef<E>;
    using ValueType = T;
    static constexpr std::size_t Count = N;

    // Class tables. The names and codes are constants of the definition; the lengths are built
    // on first use, so no other file's start-up code can see them unbuilt.
    static constexpr const char* const* ppStr = Def::ppStr;
    static constexpr const char* pChar = Def::pChar;
    static constexpr std::array<std::uint16_t, 256> sCharIndex = MEnumTable::BuildCharIndex<N>(Def::pChar, 0);
    static inline char mErrorStr[MEnumTable::ErrorStrSize + 1] = {};
    static const std::uint32_t* sStringLen()
    {
        static const MEnumTable::Lengths<N> lengths(ppStr);
        return lengths.mLen.data();
    }
    // Builds the tables; look-ups do it themselves when needed.
    static void Initialise() { (void)sStringLen(); }

    MEnum() = default;
    explicit MEnum(T index) : mValue(index) {}
    explicit MEnum(const char* text) { FindSet(text); }
    MEnum(const char* text, std::size_t len) : mValue(static_cast<T>(GetEnumFromString(text, len))) {}

    T Get() const { return mValue; }
    void Set(T index) { mValue = index; }
    operator T() const { return mValue; }
    bool operator==(const MEnum& other) const { return mValue == other.mValue; }
    bool operator!=(const MEnum& other) const { return mValue != other.mValue; }
    void Clear() { mValue = 0; }

    // Index of the name equal to the text (exact length and bytes); 0 when none is.
    static std::size_t GetEnumFromString(const char* text, std::size_t len)
    {
        const std::size_t i = MEnumTable::FindName(ppStr, sStringLen(), N, text, len);
        return i < N ? i : 0;
    }
    // Value from a zero-terminated name; 0 when it names nothing.
    void FindSet(const char* text)
    {
        mValue = static_cast<T>(text != nullptr ? GetEnumFromString(text, MEnumTable::Length(text)) : 0);
    }
    // Index of a code character; 0 for a byte that is no code.
    static std::size_t FromCode(char code) { return sCharIndex[static_cast<unsigned char>(code)]; }
    // No message for a name of the enumeration, else "Invalid enum [<text>]".
    static const char* Validate(const char* text)
    {
        if (MEnumTable::IsName(ppStr, N, text))
            return nullptr;
        return MEnumTable::BuildInvalidEnum(mErrorStr, text);
    }

    // Name of an index; an index outside the table has the empty name.
    static const char* Name(std::size_t index) { return index < N ? ppStr[index] : ""; }
    static std::size_t NameLength(std::size_t index) { return index < N ? sStringLen()[index] : 0; }

    // Display text: the name; empty for an index outside the table.
    const char* GetCharArray(std::size_t& len, bool& terminated) const
    {
        terminated = true;
        len = NameLength(mValue);
        return Name(mValue);
    }
    void SetCharArray(const char* text, std::size_t len, bool /*terminated*/)
    {
        mValue = static_cast<T>(GetEnumFromString(text, len));
    }
    // Description text: the name, or "<index>]-->[<name>" when verbose.
    std::string GetDescText(bool verbose) const
    {
        if (!verbose)
            return Name(mValue);
        char digits[24];
        std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(mValue));
        return std::string(digits) + "]-->[" + Name(mValue);
    }
    // Description reading: a name gives its index. A verbose entry hands over the index's
    // decimal digits (the part before "]-->["), which give that index back, so a verbose
    // description reads back as it was written; any other text gives 0.
    template <class F> void SetDescFormat(F& format, const std::string& path)
    {
        const std::string text = format.Retrieve(path);
        const std::size_t i = MEnumTable::FindName(ppStr, sStringLen(), N, text.data(), text.size());
        mValue = static_cast<T>(i < N ? i : DigitsIndex(text));
    }
    // The index a run of 1 to 10 decimal digits gives when it fits T; 0 otherwise.
    static std::size_t DigitsIndex(const std::string& text)
    {
        if (text.empty() || text.size() > 10)
            return 0;
        std::uint64_t value = 0;
        for (const char c : text)
        {
            if (c < '0' || c > '9')
                return 0;
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
        }
        return value <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                   ? static_cast<std::size_t>(value)
                   : 0;
    }

    // Wire form: one character, '0' plus the index (wrapping in a byte); read back without a look-up.
    char GetWireChar() const { return static_cast<char>(static_cast<unsigned char>('0' + mValue)); }
    void SetWireChar(char c) { mValue = static_cast<T>(static_cast<unsigned char>(c) - '0'); }

    // Wire form: one character; reading past the message raises "Message is too short".
    template <class F> void GetMsgFormat(F& format) const
    {
        const char c = GetWireChar();
        format.Append(&c, 1);
    }
    template <class F> void SetMsgFormat(F& format)
    {
        const char c = format.Available() > 0 ? *format.Current() : '0';
        format.Skip(1);
        SetWireChar(c);
    }

    // Grid column: a choice list of the names, ordered by index as a value.
    static void InterfaceSetup(MInterface& column)
    {
        column.SetInterfaceType(EditInterfaceChoice);
        column.SetValueList(ppStr, N);
    }
    void InterfaceSet(const char* text) { FindSet(text); }
    static const char* InterfaceValidate(const char* text) { return Validate(text); }
    bool InterfaceLess(const MEnum& other) const { return mValue < other.mValue; }

    T mValue = 0;
};
