#pragma once
// Letter-coded enumeration: a value held as its one code character, with the names and codes
// of the enumeration E as class tables.

#include "MEnumDescForms.h"
#include "MEnumTable.h"
#include "MInterface.h"

#include <string>

template <typename E, std::size_t N> class MEnumAlpha : public MEnumDescForms<MEnumAlpha<E, N>>
{
public:
    using Def = MEnumDef<E>;
    static constexpr std::size_t Count = N;

    static constexpr const char* const* ppStr = Def::ppStr;
    static constexpr const char* pChar = Def::pChar;
    static_assert(MEnumTable::Length(Def::pChar) == N, "one code character per value");
    // Code map: the index of a code character, N for every other byte.
    static constexpr std::array<std::uint16_t, 256> sCharIndex =
        MEnumTable::BuildCharIndex<N>(Def::pChar, static_cast<std::uint16_t>(N));
    // The default is always the code of value 0.
    static constexpr char sDefaultVal = Def::pChar[0];
    static inline char mErrorStr[MEnumTable::ErrorStrSize + 1] = {};
    static const std::uint32_t* sStringLen()
    {
        static const MEnumTable::Lengths<N> lengths(ppStr);
        return lengths.mLen.data();
    }
    static void Initialise() { (void)sStringLen(); }

    MEnumAlpha() = default;
    explicit MEnumAlpha(char code) : mValue(code) {}
    MEnumAlpha(const char* text, std::size_t len) { FindSet(mValue, text, len); }

    char Get() const { return mValue; }
    void Set(char code) { mValue = code; }
    operator char() const { return mValue; }
    bool operator==(const MEnumAlpha& other) const { return mValue == other.mValue; }
    bool operator!=(const MEnumAlpha& other) const { return mValue != other.mValue; }
    void Clear() { mValue = sDefaultVal; }

    // Index of a code character; N for a byte that is no code.
    static std::size_t FromCode(char code) { return sCharIndex[static_cast<unsigned char>(code)]; }
    static bool IsCode(char code) { return FromCode(code) < N; }

    // Code from a text: the default, then a one-character code, else the code of an equal name.
    static void FindSet(char& value, const char* text, std::size_t len)
    {
        value = sDefaultVal;
        if (text == nullptr)
            return;
        if (len == 1 && IsCode(text[0]))
        {
            value = text[0];
            return;
        }
        const std::size_t i = MEnumTable::FindName(ppStr, sStringLen(), N, text, len);
        if (i < N)
            value = pChar[i];
    }
    void FindSet(const char* text, std::size_t len) { FindSet(mValue, text, len); }

    static const char* Validate(const char* text)
    {
        if (MEnumTable::IsName(ppStr, N, text))
            return nullptr;
        return MEnumTable::BuildInvalidEnum(mErrorStr, text);
    }

    // Index of the held code; a byte that is no code counts as value 0.
    std::size_t Index() const
    {
        const std::size_t i = FromCode(mValue);
        return i < N ? i : 0;
    }
    const char* Name() const { return ppStr[Index()]; }

    const char* GetCharArray(std::size_t& len, bool& terminated) const
    {
        const std::size_t i = Index();
        terminated = true;
        len = sStringLen()[i];
        return ppStr[i];
    }
    void SetCharArray(const char* text, std::size_t len, bool /*terminated*/) { FindSet(mValue, text, len); }
    // Description text: the code character, or "<code>]-->[<name>" when verbose.
    std::string GetDescText(bool verbose) const
    {
        std::string text(1, mValue);
        if (verbose)
            text.append("]-->[").append(Name());
        return text;
    }
    char GetWireChar() const { return mValue; }
    void SetWireChar(char c) { mValue = c; }

    // Wire form: the code character; a message with nothing left gives the default.
    template <class F> void GetMsgFormat(F& format) const { format.Append(&mValue, 1); }
    template <class F> void SetMsgFormat(F& format)
    {
        if (format.Available() > 0)
        {
            mValue = *format.Current();
            format.Skip(1);
        }
        else
            mValue = sDefaultVal;
    }

    // Grid column: a choice list of the names, ordered by code character as a value.
    static void InterfaceSetup(MInterface& column)
    {
        column.SetInterfaceType(EditInterfaceChoice);
        column.SetValueList(ppStr, N);
    }
    void InterfaceSet(const char* text)
    {
        FindSet(mValue, text, text != nullptr ? MEnumTable::Length(text) : 0);
    }
    static const char* InterfaceValidate(const char* text) { return Validate(text); }
    bool InterfaceLess(const MEnumAlpha& other) const
    {
        return static_cast<unsigned char>(mValue) < static_cast<unsigned char>(other.mValue);
    }

    char mValue = sDefaultVal;
};
