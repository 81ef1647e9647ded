#pragma once

#include "MInterface.h"
#include "MObjectFunction.h"

#include <concepts>
#include <cstdint>
#include <cstring>
#include <string>
#include <typeinfo>

// How a value type behaves in a grid column. The default forwards to members of T:
//   static void InterfaceSetup(MInterface&)      edit kind, input length, lists, mask
//   void InterfaceSet(const char* text)          parse a typed text (null: absent)
//   static const char* InterfaceValidate(const char* text)
//   bool InterfaceLess(const T& other) const     value order
//   int64_t InterfaceSortKey() const             optional: a number in the value order
//   void InterfaceText(std::string&) const       optional: the cell text
//   void InterfaceSetOperand(const char* text)   optional: parse a filter operand
// and takes the display text from GetCharArray (unless InterfaceText is given), filter
// operands by InterfaceSet (unless InterfaceSetOperand is given) and equality from operator==.
// Kinds that cannot carry such members specialise this template.
template <class T> struct MInterfaceKind
{
    static void Setup(MInterface& column) { T::InterfaceSetup(column); }
    static void Text(const T& value, std::string& out)
    {
        // A type whose cell shows another text than its character array says so.
        if constexpr (requires { value.InterfaceText(out); })
            value.InterfaceText(out);
        else
        {
            uint64_t length = 0;
            bool terminated = false;
            const char* text = value.GetCharArray(length, terminated);
            out.assign(text, length);
        }
    }
    static void Set(T& value, const char* text) { value.InterfaceSet(text); }
    static const char* Validate(const char* text) { return T::InterfaceValidate(text); }
    static bool Less(const T& a, const T& b) { return a.InterfaceLess(b); }
    static bool Equal(const T& a, const T& b) { return a == b; }
    static constexpr bool HasSortKey = requires(const T& value)
    {
        {
            value.InterfaceSortKey()
            } -> std::same_as<int64_t>;
    };
    static int64_t SortKey(const T& value)
    {
        if constexpr (HasSortKey)
            return value.InterfaceSortKey();
        else
            return 0;
    }
};

// Kinds that give a sort key: those declaring HasSortKey true (with SortKey).
template <class K> constexpr bool MInterfaceKindHasSortKey = requires
{
    requires K::HasSortKey;
};

// Grid column of value type T. It addresses its field directly (mode 0) or, after
// SetOffSet, at the same offset inside whatever record it is given (mode 1).
template <class T> class MTInterface : public MInterface
{
public:
    using Kind = MInterfaceKind<T>;

    explicit MTInterface(T* field) : mLocation(reinterpret_cast<uintptr_t>(field)) {}

    const char* Get(const void* record, uint64_t& length) override
    {
        static std::string Response;
        Kind::Text(*Field(record), Response);
        length = Response.size();
        return Response.c_str();
    }
    const char* GetName() override { return typeid(T).name(); }
    void Set(void* record, const char* text) override { Kind::Set(*Field(record), text); }
    const char* Validate(const char* text) override { return Kind::Validate(text); }
    bool Smaller(const void* a, const void* b) override { return Compare(a, b) < 0; }
    bool Equal(const void* a, const void* b) override { return Compare(a, b) == 0; }
    void SetOffSet(const void* record) override
    {
        mLocation -= reinterpret_cast<uintptr_t>(record);
        mMode = 1;
    }

    bool IsLessThan(const void* record, const std::string& operand) override
    {
        return CompareOperand(record, operand) < 0;
    }
    bool IsLessOrEqual(const void* record, const std::string& operand) override
    {
        return CompareOperand(record, operand) <= 0;
    }
    bool IsGreaterOrEqual(const void* record, const std::string& operand) override
    {
        return CompareOperand(record, operand) >= 0;
    }
    bool IsGreaterThan(const void* record, const std::string& operand) override
    {
        return CompareOperand(record, operand) > 0;
    }
    bool IsHaving(const void* record, const std::string& pattern, bool acceptEmpty) override
    {
        std::string text;
        Kind::Text(*Field(record), text);
        return MTInterface_IsHavingText(text, pattern, acceptEmpty);
    }
    bool IsLike(const void* record, const std::string& pattern) override
    {
        std::string text;
        Kind::Text(*Field(record), text);
        return MTInterface_IsLikeChar(text.c_str(), pattern.c_str());
    }
    bool IsEqualTo(const void* record, const StringVector& values) override
    {
        if (values.empty())
            return false;
        std::string text;
        Kind::Text(*Field(record), text);
        return MTInterface_IsEqualTo(text, values);
    }
    bool IsBetween(const void* record, const std::string& minimum, const std::string& maximum,
                   bool minimumIncluded, bool maximumIncluded) override
    {
        const int low = CompareOperand(record, minimum);
        if (minimumIncluded ? low < 0 : low <= 0)
            return false;
        const int high = CompareOperand(record, maximum);
        return maximumIncluded ? high <= 0 : high < 0;
    }

    // Order on the column's comparison basis: display texts for choice lists and sets,
    // stored values otherwise.
    int Compare(const void* a, const void* b) override
    {
        const T& x = *Field(a);
        const T& y = *Field(b);
        if (ComparesTexts())
        {
            std::string tx, ty;
            Kind::Text(x, tx);
            Kind::Text(y, ty);
            return MInterfaceCompareText(tx.data(), tx.size(), ty.data(), ty.size());
        }
        return CompareValues(x, y);
    }

    bool HasSortKey() const override
    {
        if constexpr (MInterfaceKindHasSortKey<Kind>)
            return !ComparesTexts();
        else
            return false;
    }
    int64_t SortKey(const void* record) override
    {
        if constexpr (MInterfaceKindHasSortKey<Kind>)
            return Kind::SortKey(*Field(record));
        else
            return 0;
    }

protected:
    T* Field(const void* record) const
    {
        return reinterpret_cast<T*>(mMode == 1 ? reinterpret_cast<uintptr_t>(record) + mLocation : mLocation);
    }

    static int CompareValues(const T& a, const T& b)
    {
        if (Kind::Less(a, b))
            return -1;
        if (Kind::Less(b, a))
            return 1;
        return 0;
    }

    // Field against a filter operand: texts for choice lists and sets; otherwise the
    // operand is read into a value of the kind by the kind's Set rule, or by the type's
    // InterfaceSetOperand where its operands convert otherwise than typed entries.
    int CompareOperand(const void* record, const std::string& operand) const
    {
        const T& field = *Field(record);
        if (ComparesTexts())
        {
            std::string text;
            Kind::Text(field, text);
            return MInterfaceCompareText(text.data(), text.size(), operand.data(), operand.size());
        }
        T scratch{};
        // A type may read filter operands by a rule of its own.
        if constexpr (requires(T & value, const char* text) { value.InterfaceSetOperand(text); })
            scratch.InterfaceSetOperand(operand.c_str());
        else
            Kind::Set(scratch, operand.c_str());
        return CompareValues(field, scratch);
    }

    uintptr_t mLocation;
    int32_t mMode = 0;
};

template <class T> MInterface* MNewInterface(T* field)
{
    auto* column = new MTInterface<T>(field);
    MInterfaceKind<T>::Setup(*column);
    return column;
}
