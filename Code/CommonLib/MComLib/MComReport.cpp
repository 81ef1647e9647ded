/*
 * Gates and writes communication trace lines, testing the family's mask against the enabled bits.
 */
#include "MComReport.h"

#include "MTTimePoint.h"
#include "MTrace.h"

#include <ostream>

namespace
{
// The communication family of the trace mask.
constexpr int sComFamily = 5;
uint32_t ComBits()
{
    return uint32_t(MTrace::mTraceLevelBitTrace) & MTrace::mTraceBit[sComFamily];
}
} // namespace

bool MComTraceFull()
{
    // When the mask holds two bits, one enabled bit satisfies MComTraceFirst but not this
    // equality.
    return MTrace::mTraceLevel > 0 && ComBits() == MTrace::mTraceBit[sComFamily];
}

bool MComTraceFirst()
{
    return MTrace::mTraceLevel > 0 && ComBits() != 0;
}

void MComTrace(const std::string& line)
{
    // With no stream attached, the line is dropped.
    if (!tttt)
        return;
    *tttt << line << '\n';
    tttt->flush();
}

std::string MComEventTimeText()
{
    return MEventDateTime().GetText('/', ':');
}
