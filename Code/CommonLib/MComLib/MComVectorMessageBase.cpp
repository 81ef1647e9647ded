/*
 * Gives a message queue its length check, its description and a trace of pushed messages. The
 * constructor samples the trace gate into mTracePushes. The two trace methods do not test that
 * flag, only that a stream exists, so deciding whether to trace is left to their caller.
 */
#include "MComVectorMessageBase.h"

#include "MDescFormat.h"
#include "MError.h"
#include "MTrace.h"

#include <cstdio>
#include <ostream>

namespace
{

// Writes one outgoing message, tagged with three hexadecimal digits, to the trace stream.
void ShowMsgOut(int32_t tag, const void* first, size_t firstLength, const void* second, size_t secondLength)
{
    if (!tttt)
        return;
    char label[16];
    std::snprintf(label, sizeof label, "%03X", static_cast<unsigned>(tag));
    *tttt << "OUT [" << label << "] ";
    // The explicit length lets messages with zero bytes be written whole.
    tttt->write(static_cast<const char*>(first), static_cast<std::streamsize>(firstLength));
    if (second && secondLength)
        tttt->write(static_cast<const char*>(second), static_cast<std::streamsize>(secondLength));
    *tttt << '\n';
    tttt->flush();
}
} // namespace

MComVectorMessageBase::MComVectorMessageBase() : mTracePushes(OutgoingTraceOn()) {}

bool MComVectorMessageBase::OutgoingTraceOn()
{
    // Passes when an enabled bit of 0x80 or higher remains: 0x80 passes, 0x7F does not.
    return MTrace::mTraceLevel > 0 &&
           (MTrace::mTraceBit[3] & static_cast<uint32_t>(MTrace::mTraceLevelBitTrace)) >= 0x80u;
}

bool MComVectorMessageBase::CheckLength16(size_t length)
{
    // 65535 is the largest 16-bit length; 65536 is logged and refused.
    if (length <= 0xFFFF)
        return true;
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
           "Message of %zu bytes refused: a queued message holds at most 65535 bytes", length);
    return false;
}

std::string MComVectorMessageBase::GetDescription()
{
    // Eight hexadecimal digits, the longest id, give 29 characters plus the terminator, so nothing
    // is cut.
    char text[64];
    std::snprintf(text, sizeof text, "Base ID[%2X] Connect [%c]", static_cast<unsigned>(mId),
                  mConnect ? 'Y' : 'N');
    return text;
}

void MComVectorMessageBase::GetDescFormat(MDescFormat& out, const std::string& path)
{
    out.Add(path + ".MComVector", GetDescription());
}

void MComVectorMessageBase::TracePushBackForNonRegression(const void* data, size_t length)
{
    // A nonzero mNonRegressionId replaces mId as the tag; zero falls back to mId.
    ShowMsgOut(mNonRegressionId ? mNonRegressionId : mId, data, length, nullptr, 0);
}

void MComVectorMessageBase::TracePushBack2ForNonRegression(const void* first, size_t firstLength,
                                                           const void* second, size_t secondLength)
{
    ShowMsgOut(mNonRegressionId ? mNonRegressionId : mId, first, firstLength, second, secondLength);
}
