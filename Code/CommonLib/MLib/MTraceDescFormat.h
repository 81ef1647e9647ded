#pragma once

#include "MDescFormat.h"

#include <cstdint>
#include <string>

// A description format that writes each entry to the trace stream as one line: the name
// right-aligned in the name width, then "[value]" when there is a value, then the end text.
class MTraceDescFormat : public MDescFormat
{
public:
    MTraceDescFormat(const std::string& endText, uint64_t nameWidth, bool verbose)
        : MDescFormat(endText, nameWidth, verbose)
    {
    }

    void Add(const std::string& name, const std::string& value) override;
};

// The process-wide description output of the trace: end text "\n", name width 50.
MTraceDescFormat& GetTraceDescFormat();
extern MTraceDescFormat& TraceDescFormat;
