/*
 * Tells the generic grid column how to set up, show, parse, check and order a duration: text goes
 * through the duration's own formatting and parsing, while order and equality look at the
 * nanosecond count alone.
 */
#pragma once

// Grid column of a duration (its field descriptor is the generic MTObjectFunction).

#include "MTInterface.h"
#include "MTimeDuration.h"
#include "MTimeTraits.h"

#include <string>

template <> struct MInterfaceKind<MTimeDuration>
{
    static void Setup(MInterface& column)
    {
        column.SetInterfaceType(EditInterfaceTime);
        column.SetEditMask(MTimeTraits::msInterfaceEditMask);
    }
    static void Text(const MTimeDuration& value, std::string& out) { out = value.GetString(':', true); }
    static void Set(MTimeDuration& value, const char* text)
    {
        // A null pointer leaves the value as it was; a text that does not parse assigns the null
        // duration.
        if (text)
            value = text;
    }
    static const char* Validate(const char* text) { return MTimeDuration::Validate(text); }
    static bool Less(const MTimeDuration& a, const MTimeDuration& b) { return a.GetCount() < b.GetCount(); }
    static bool Equal(const MTimeDuration& a, const MTimeDuration& b) { return a.GetCount() == b.GetCount(); }
};
