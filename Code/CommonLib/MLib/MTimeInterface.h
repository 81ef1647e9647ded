#pragma once

// Grid columns of the time points. Their field descriptors are the generic
// MTObjectFunction: the time points supply the description, wire, character-array,
// assignment and clearing forms themselves.

#include "MGlobalTime.h"
#include "MTInterface.h"
#include "MTTimePoint.h"

#include <string>

template <class Clock, class Traits> struct MInterfaceKind<MTTimePoint<Clock, Traits>>
{
    using T = MTTimePoint<Clock, Traits>;

    static void Setup(MInterface& column)
    {
        if constexpr (T::kIsTime)
            column.SetInterfaceType(EditInterfaceTime);
        else if constexpr (T::kIsDate)
            column.SetInterfaceType(EditInterfaceDate);
        else
            column.SetInterfaceType(EditInterfaceDateTime);
        column.SetEditMask(Traits::msInterfaceEditMask);
    }
    // The display text; empty for the kind's null while empty date-times are on.
    static void Text(const T& value, std::string& out)
    {
        if (MGlobalTime::msMFEmptyDateTime && value.GetValue() == Traits::kNullValue)
            out.clear();
        else if constexpr (T::kIsTime)
            out = value.GetText(':', 0);
        else
            out = value.GetText('/', ':');
    }
    static void Set(T& value, const char* text)
    {
        if (text)
            value = text;
    }
    // An absent or empty text passes; otherwise the text must give a valid point that holds what
    // the text names (a date before 1970 would be read as another one).
    static const char* Validate(const char* text)
    {
        if (!text || !*text)
            return nullptr;
        T scratch(T::NoInit);
        scratch = text;
        return scratch.IsValid() && scratch.ReadsAsWritten(text) ? nullptr : Traits::msInterfaceInvalidMsg;
    }
    static bool Less(const T& a, const T& b) { return a.GetValue() < b.GetValue(); }
    static bool Equal(const T& a, const T& b) { return a.GetValue() == b.GetValue(); }
};

// Field descriptors of the common instances are compiled once, in MObjectFunctionInstances.cpp.
extern template class MTObjectFunction<MDateTime>;
extern template class MTObjectFunction<MDate>;
