#pragma once

#include "MDescFormat.h"
#include "MInterface.h"

#include <cstdint>
#include <cstring>
#include <string>

// Forms that most value types share, built on their own GetCharArray, SetCharArray and
// operator< (CRTP): the description text is the display text, reading a description
// assigns the retrieved text, a typed text is assigned like any other, and the grid
// orders by the type's own order. A type with other rules declares its own member.
template <class D> class MValueForms
{
public:
    void GetDescFormat(MDescFormat& format, const std::string& path) const
    {
        uint64_t length = 0;
        bool terminated = false;
        const char* text = Self().GetCharArray(length, terminated);
        format.Add(path, std::string(text, length));
    }
    void SetDescFormat(MDescFormat& format, const std::string& path)
    {
        const std::string text = format.Retrieve(path);
        Self().SetCharArray(text.data(), text.size(), true);
    }
    // An absent text leaves the value unchanged.
    void InterfaceSet(const char* text)
    {
        if (text)
            Self().SetCharArray(text, std::strlen(text), true);
    }
    bool InterfaceLess(const D& other) const { return Self() < other; }
    bool operator!=(const D& other) const { return !(Self() == other); }

protected:
    static void SetupColumn(MInterface& column, EditInterfaceType type, uint64_t maxInputLength)
    {
        column.SetInterfaceType(type);
        column.SetMaxInputLength(maxInputLength);
    }

private:
    const D& Self() const { return static_cast<const D&>(*this); }
    D& Self() { return static_cast<D&>(*this); }
};
