#pragma once
// Description forms shared by the enumeration and set types (CRTP): the entry is the type's
// GetDescText (verbose as the format asks), and a description's text is read back through the
// type's SetCharArray.

#include <string>

template <class D> class MEnumDescForms
{
public:
    template <class F> void GetDescFormat(F& format, const std::string& path) const
    {
        format.Add(path, static_cast<const D&>(*this).GetDescText(format.GetVerbose()));
    }
    template <class F> void SetDescFormat(F& format, const std::string& path)
    {
        const std::string text = format.Retrieve(path);
        static_cast<D&>(*this).SetCharArray(text.c_str(), text.size(), true);
    }
};
