#pragma once
// Named bit set: a word of T in which bit i stands for name i of the set's name table.

#include "MEnumDescForms.h"
#include "MEnumTable.h"
#include "MIToA.h"
#include "MInterface.h"
#include "MScanDecimal.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <type_traits>

// Check of a named set's definition: the number of names listed and the length of the full
// set's text against the set's text buffer; fills the name lengths. A definition error is a
// critical log record and leaves the set working with the names it has. Constructed plainly the
// check reports at once; the object that MSET_DEFINE builds at start-up registers itself instead,
// so that the program reports it once logging is set up; the set's own copy (quiet) only measures.
template <std::size_t N> struct ValidSet : MEnumTable::SetCheck
{
    std::array<std::uint32_t, N> Len{};
    std::size_t mNames = 0; // names present, at most N

    ValidSet(const char* file, int line, std::size_t count, const char* const* names, const char* label,
             std::size_t maxLen)
        : ValidSet(MEnumTable::quiet, file, line, count, names, label, maxLen)
    {
        Report();
    }
    ValidSet(MEnumTable::AtStartUp, const char* file, int line, std::size_t count, const char* const* names,
             const char* label, std::size_t maxLen)
        : ValidSet(MEnumTable::quiet, file, line, count, names, label, maxLen)
    {
        MEnumTable::RegisterStartUpCheck(*this);
    }
    ValidSet(MEnumTable::Quiet, const char* file, int line, std::size_t count, const char* const* names,
             const char* label, std::size_t maxLen)
    {
        mFile = file;
        mLine = line;
        mLabel = label;
        mN = N;
        mCount = count;
        mMaxLen = maxLen;
        mCountOk = count == N;
        mNames = count < N ? count : N;
        for (std::size_t i = 0; i < mNames; ++i)
        {
            Len[i] = static_cast<std::uint32_t>(MEnumTable::Length(names[i]));
            mTotal += Len[i];
        }
        mTotal += N - 1;
        mLengthOk = mTotal <= maxLen;
    }
};

// Follows a named set's name table in its defining file: the number of names the table really
// lists, and the set's start-up check object `Valid`.
#define MSET_DEFINE(Set, Names, Valid)                                                                       \
    const std::size_t Set::Def::count = std::size(Names);                                                    \
    const ValidSet<Set::Count> Valid(MEnumTable::atStartUp, Set::Def::file, Set::Def::line,                  \
                                     std::size(Names), Names, Set::Def::label, Set::MaxLength)

template <typename T, typename E, std::size_t N, std::size_t MaxLen, EnumSetAllBehavior B>
class MSet : public MEnumDescForms<MSet<T, E, N, MaxLen, B>>
{
public:
    using Def = MEnumDef<E>;
    using WordType = T;
    static constexpr std::size_t Count = N;
    static constexpr std::size_t MaxLength = MaxLen;
    static_assert(N <= 8 * sizeof(T), "one bit per name");

    static constexpr const char* const* ppStr = Def::ppStr;
    static constexpr const char* All = "All";
    static constexpr const char* None = "None";
    static constexpr T FullSet = static_cast<T>(N >= 64 ? ~0ull : (1ull << N) - 1);

    // The name lengths, from the definition check on first use (the start-up report is the
    // registered check's).
    static const ValidSet<N>& Check()
    {
        static const ValidSet<N> check(MEnumTable::quiet, Def::file, Def::line, Def::count, ppStr, Def::label,
                                       MaxLen);
        return check;
    }
    static const std::uint32_t* Len() { return Check().Len.data(); }
    static std::size_t NameCount() { return Check().mNames; }
    static inline char sBuffer[MaxLen + 1] = {};

    MSet() = default;
    explicit MSet(T word) : mValue(word) {}

    T Get() const { return mValue; }
    void Set(T word) { mValue = word; }
    bool operator==(const MSet& other) const { return mValue == other.mValue; }
    bool operator!=(const MSet& other) const { return mValue != other.mValue; }
    void Clear() { mValue = 0; }
    bool IsMember(std::size_t i) const { return i < N && (Bits() >> i & 1) != 0; }

    // Replaces the value by the set the text names ("", "None", "All" or names joined by ',').
    bool ParseString(const char* text, std::size_t len)
    {
        std::uint64_t bits = 0;
        const bool ok = MEnumTable::ParseSetString(text, len, ppStr, Len(), NameCount(),
                                                   static_cast<std::uint64_t>(Bits(FullSet)), bits);
        mValue = static_cast<T>(bits);
        return ok;
    }
    // Adds the named members (removes them when `add` is false).
    bool ParseToken(const char* text, std::size_t len, bool add)
    {
        std::uint64_t bits = 0;
        const bool ok =
            text == nullptr || MEnumTable::ParseSetToken(text, len, ppStr, Len(), NameCount(), bits);
        mValue = static_cast<T>(add ? (Bits() | bits) : (Bits() & ~bits));
        return ok;
    }
    // Set text into a caller's buffer of MaxLen + 1 characters; returns its length.
    std::size_t BuildString(char* buffer) const
    {
        return MEnumTable::BuildSetText(Bits(), ppStr, Len(), NameCount(), buffer, MaxLen);
    }
    std::string GetString() const
    {
        char buffer[MaxLen + 1];
        return std::string(buffer, BuildString(buffer));
    }
    static const char* Validate(const char* text)
    {
        MSet scratch;
        return scratch.ParseString(text, text != nullptr ? MEnumTable::Length(text) : 0) ? nullptr
                                                                                         : "Invalid value!";
    }

    // Display text, built in the type's buffer.
    const char* GetCharArray(std::size_t& len, bool& terminated) const
    {
        terminated = true;
        len = BuildString(sBuffer);
        return sBuffer;
    }
    void SetCharArray(const char* text, std::size_t len, bool /*terminated*/) { ParseString(text, len); }
    // Description text: the set text, or "<word>]-->[<set text>" when verbose.
    std::string GetDescText(bool verbose) const
    {
        if (!verbose)
            return GetString();
        char digits[24];
        std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(mValue));
        return std::string(digits) + "]-->[" + GetString();
    }

    // Wire form: the word as signed decimal and the delimiter; only the N low bits are read back.
    template <class F> void GetMsgFormat(F& format) const
    {
        std::uint64_t length = 0;
        const char* digits = MIToA::GetWithDigit(static_cast<std::make_signed_t<T>>(mValue), length);
        format.Append(digits, length);
        format.AddDelimiter();
    }
    template <class F> void SetMsgFormat(F& format)
    {
        const std::int64_t available = format.Available();
        const char* text = format.Current();
        if (available <= 0 || *text == F::msDelimiter)
        {
            mValue = 0;
            format.GoToAfterDelimiter();
            return;
        }
        std::int32_t word = 0;
        const std::uint64_t count = MScanDecimal(text, static_cast<std::uint64_t>(available), word);
        mValue = static_cast<T>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(word)) &
                                static_cast<std::uint64_t>(Bits(FullSet)));
        format.GoToAfterDelimiter(static_cast<std::int64_t>(count));
    }

    // Grid column: the member names with the "All" and "None" items, ordered by the word as a value.
    static void InterfaceSetup(MInterface& column)
    {
        column.SetInterfaceType(EditInterfaceSet);
        column.SetValueList(ppStr, NameCount());
        column.SetAll_SetItem(All);
        column.SetNone_SetItem(None);
        column.SetSeparator_SetItem(',');
    }
    void InterfaceSet(const char* text) { ParseString(text, text != nullptr ? MEnumTable::Length(text) : 0); }
    static const char* InterfaceValidate(const char* text) { return Validate(text); }
    bool InterfaceLess(const MSet& other) const { return mValue < other.mValue; }

    T mValue = 0;

private:
    static std::uint64_t Bits(T word)
    {
        using U = std::make_unsigned_t<T>;
        return static_cast<U>(word);
    }
    std::uint64_t Bits() const { return Bits(mValue); }
};
