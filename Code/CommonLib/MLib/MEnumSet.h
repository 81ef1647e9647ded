#pragma once
// Set of the values of an enumeration: a 32-bit word in which bit i stands for the value of
// index i of the element enumeration (an MEnum, MEnumAlpha or MEnumString instance).

#include "MEnumDescForms.h"
#include "MEnumTable.h"
#include "MIToA.h"
#include "MInterface.h"
#include "MScanDecimal.h"

#include <memory>
#include <string>

template <typename Element, std::size_t N, EnumSetAllBehavior B>
class MEnumSet : public MEnumDescForms<MEnumSet<Element, N, B>>
{
public:
    static_assert(Element::Count == N, "one member per element value");
    static_assert(N <= 32, "a set holds at most 32 members");
    static constexpr std::size_t Count = N;

    static constexpr const char* const* msStr = Element::ppStr;
    static constexpr const char* msAll = "All";
    static constexpr const char* msNone = "None";
    static constexpr std::uint32_t msEmptySet = 0;
    static constexpr std::uint32_t msFullSet = static_cast<std::uint32_t>((1ull << N) - 1);
    static constexpr std::array<std::uint32_t, 32> msMask = []
    {
        std::array<std::uint32_t, 32> mask{};
        for (std::size_t i = 0; i < 32; ++i)
            mask[i] = std::uint32_t(1) << i;
        return mask;
    }();
    static const std::uint32_t* msLen() { return Element::sStringLen(); }
    // Text buffer sized for every name, N-1 separators and the terminator (at least "None"),
    // built on first use.
    struct BufferIO
    {
        std::size_t mCapacity = 4; // characters, terminator excluded
        std::unique_ptr<char[]> mText;
        BufferIO()
        {
            std::size_t size = N;
            for (std::size_t i = 0; i < N; ++i)
                size += msLen()[i];
            if (size - 1 > mCapacity)
                mCapacity = size - 1;
            mText.reset(new char[mCapacity + 1]());
        }
    };
    static BufferIO& msBufferIO()
    {
        static BufferIO buffer;
        return buffer;
    }
    static void StaticInit() { (void)msBufferIO(); }

    MEnumSet() = default;
    explicit MEnumSet(std::uint32_t word) : mValue(word) {}

    std::uint32_t Get() const { return mValue; }
    void Set(std::uint32_t word) { mValue = word; }
    bool operator==(const MEnumSet& other) const { return mValue == other.mValue; }
    bool operator!=(const MEnumSet& other) const { return mValue != other.mValue; }
    void Clear() { mValue = msEmptySet; }
    bool IsMember(std::size_t i) const { return i < N && (mValue & msMask[i]) != 0; }
    // True when every member of this set is a member of `other`.
    bool IsSubsetOf(const MEnumSet& other) const { return (mValue & ~other.mValue) == 0; }

    bool ParseString(const char* text, std::size_t len)
    {
        std::uint64_t bits = 0;
        const bool ok = MEnumTable::ParseSetString(text, len, msStr, msLen(), N, msFullSet, bits);
        mValue = static_cast<std::uint32_t>(bits);
        return ok;
    }
    bool ParseToken(const char* text, std::size_t len, bool add)
    {
        std::uint64_t bits = 0;
        const bool ok = text == nullptr || MEnumTable::ParseSetToken(text, len, msStr, msLen(), N, bits);
        mValue = static_cast<std::uint32_t>(add ? (mValue | bits) : (mValue & ~bits));
        return ok;
    }
    std::string GetString() const
    {
        std::size_t len = 0;
        bool terminated = false;
        const char* text = GetCharArray(len, terminated);
        return std::string(text, len);
    }
    static const char* Validate(const char* text)
    {
        MEnumSet scratch;
        return scratch.ParseString(text, text != nullptr ? MEnumTable::Length(text) : 0) ? nullptr
                                                                                         : "Invalid value!";
    }

    const char* GetCharArray(std::size_t& len, bool& terminated) const
    {
        terminated = true;
        BufferIO& buffer = msBufferIO();
        len = MEnumTable::BuildSetText(mValue, msStr, msLen(), N, buffer.mText.get(), buffer.mCapacity);
        return buffer.mText.get();
    }
    void SetCharArray(const char* text, std::size_t len, bool /*terminated*/) { ParseString(text, len); }
    std::string GetDescText(bool /*verbose*/) const { return GetString(); }

    // Wire form: the word as unsigned decimal and the delimiter.
    template <class F> void GetMsgFormat(F& format) const
    {
        std::uint64_t length = 0;
        const char* digits = MIToA::GetWithDigit(mValue, length);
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
        const std::uint64_t count = MScanDecimal(text, static_cast<std::uint64_t>(available), mValue);
        format.GoToAfterDelimiter(static_cast<std::int64_t>(count));
    }

    // Grid column: the member names with the "All" and "None" items; a proper subset orders first.
    static void InterfaceSetup(MInterface& column)
    {
        column.SetInterfaceType(EditInterfaceSet);
        column.SetValueList(msStr, N);
        column.SetAll_SetItem(msAll);
        column.SetNone_SetItem(msNone);
        column.SetSeparator_SetItem(',');
    }
    void InterfaceSet(const char* text) { ParseString(text, text != nullptr ? MEnumTable::Length(text) : 0); }
    static const char* InterfaceValidate(const char* text) { return Validate(text); }
    bool InterfaceLess(const MEnumSet& other) const { return mValue != other.mValue && IsSubsetOf(other); }

    std::uint32_t mValue = msEmptySet;
};

// Set-up object of an enumeration set, defined next to the set's element table: its construction
// builds the set's text buffer.
template <class Set> struct MEnumSetInit
{
    MEnumSetInit() { Set::StaticInit(); }
};
