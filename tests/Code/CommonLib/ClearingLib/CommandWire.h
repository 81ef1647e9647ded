#pragma once
// Wire and description text of a command, for the command tests.

#include "MDescFormat.h"
#include "MMsgFormat.h"

#include <string>

inline const std::string kFE(1, '\xFE');

// n decimal fields "0", each followed by the delimiter.
inline std::string Zeros(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "0" + kFE;
    return text;
}

// Written the way a window sends it: into a 4096-byte buffer.
template <class C> std::string Wire(C& command)
{
    char buffer[4096];
    MMsgFormat writer(buffer, sizeof buffer, true);
    command.ObjectIterator(writer);
    return std::string(buffer, static_cast<std::size_t>(writer.GetPos()));
}

template <class C> void ReadWire(C& command, std::string text)
{
    MMsgFormat reader(text.data(), static_cast<int32_t>(text.size()), false);
    command.ObjectIterator(reader);
}

template <class C> std::string Description(C& command, const std::string& root)
{
    std::string text;
    MDescFormat format(",", 0, false);
    format.set_Stream(text);
    command.GetDescFormat(format, root);
    return text;
}
