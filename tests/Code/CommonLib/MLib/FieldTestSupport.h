#pragma once
// A value seen through its record field descriptor: its wire form written and read back, and
// its description entry under the name "F".

#include "MDescFormat.h"
#include "MMsgFormat.h"
#include "MObjectFunction.h"

#include <cstdint>
#include <string>

template <class T> std::string Write(T& value)
{
    char buffer[64];
    MMsgFormat format(buffer, sizeof buffer, true);
    MTObjectFunction<T> field(&value);
    format.AddFunction(field);
    return std::string(buffer, format.GetBufferLen());
}

// Reads the value from the text; returns the position after it.
template <class T> int64_t Read(T& value, std::string text)
{
    MMsgFormat format(text.data(), static_cast<int32_t>(text.size()), false);
    MTObjectFunction<T> field(&value);
    field.SetMsgFormat(format);
    return format.GetPos();
}

template <class T> std::string Describe(T& value, bool verbose = false)
{
    std::string out;
    MDescFormat format(",", 0, verbose);
    format.set_Stream(out);
    MTObjectFunction<T> field(&value);
    field.GetDescFormat(format, "F");
    return out;
}
