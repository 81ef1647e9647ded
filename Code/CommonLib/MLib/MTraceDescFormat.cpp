/*
 * Formats description entries onto the stream tttt points to at that moment, and does nothing when
 * it is null.
 */
#include "MTraceDescFormat.h"

#include "MTrace.h"

#include <iomanip>
#include <ostream>

void MTraceDescFormat::Add(const std::string& name, const std::string& value)
{
    std::ostream* out = tttt;
    if (out == nullptr)
        return;
    if (name.empty() && value.empty())
    {
        *out << '\n';
        out->flush();
        return;
    }
    // The stream is shared, so its flags and fill are saved here and restored after the entry.
    const std::ios_base::fmtflags flags = out->flags();
    const char fill = out->fill();
    out->fill(' ');
    *out << std::right << std::setw(static_cast<int>(mNameWidth)) << name;
    if (!value.empty())
        *out << '[' << value << ']';
    *out << mSeparator;
    out->fill(fill);
    out->flags(flags);
}

MTraceDescFormat& GetTraceDescFormat()
{
    static MTraceDescFormat format("\n", 50, false);
    return format;
}

MTraceDescFormat& TraceDescFormat = GetTraceDescFormat();
