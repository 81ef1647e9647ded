#pragma once

#include "MInterface.h"
#include "MObjectFunction.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <typeinfo>

// How a value type behaves in a grid column. The default forwards to members of T:
//   static void InterfaceSetup(MInterface&)      edit kind, input length, lists, mask
//   void InterfaceSet(const char* text)          parse a typed text (null: absent)
//   static const char* InterfaceValidate(const char* text)
//   bool InterfaceLess(const T& other) const     value order
// and takes the display text from GetCharArray and equality from operator==.
// Kinds that cannot carry such members specialise this template.
template <class T> struct MInterfaceKind
{
    static void Setup(MInterface& column) { T::InterfaceSetup(column); }
    static void Text(const T& value, std::string& out)
    {
        uint64_t length = 0;
        bool terminated = false;
        const char* text = value.GetCharArray(length, terminated);
        out.assign(text, length);
    }
    static void Set(T& value, const char* text) { value.InterfaceSet(text); }
    static const char* Validate(const char* text) { return T::InterfaceValidate(text); }
    static bool Less(const T& a, const T& b) { return a.InterfaceLess(b); }
    static bool Equal(const T& a, const T& b) { return a == b; }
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
    bool Smaller(const void* a, const void* b) override { return Compare(*Field(a), *Field(b)) < 0; }
    bool Equal(const void* a, const void* b) override { return Compare(*Field(a), *Field(b)) == 0; }
    void SetOffSet(const void* record) override
    {
        mLocation -= reinterpret_cast<uintptr_t>(record);
        mMode = 1;
    }

protected:
    T* Field(const void* record) const
    {
        return reinterpret_cast<T*>(mMode == 1 ? reinterpret_cast<uintptr_t>(record) + mLocation : mLocation);
    }

    // <0, 0, >0 on the column's comparison basis: display texts for choice lists and
    // sets, stored values otherwise.
    int Compare(const T& a, const T& b) const
    {
        if (ComparesTexts())
        {
            std::string ta, tb;
            Kind::Text(a, ta);
            Kind::Text(b, tb);
            return MInterfaceCompareText(ta.data(), ta.size(), tb.data(), tb.size());
        }
        if (Kind::Less(a, b))
            return -1;
        if (Kind::Less(b, a))
            return 1;
        return 0;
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
