/*
 * Finds the next frame between mStart and mEnd, checks its length and end mark, and returns the
 * payload in place without moving either position.
 */
#include "MSocketBufferIn.h"

#include "MError.h"
#include "MSourcePath.h"

#include <algorithm>
#include <string>

MSocketBufferIn::MSocketBufferIn(MSocket* socket, unsigned long long bufferSize)
    : MSocketBufferingIn(socket, bufferSize, 0x03, 0, 0)
{
}

const char* MSocketBufferIn::GetMsgInfo(unsigned long long& size, unsigned long long& frameLength)
{
    const unsigned long long available = mEnd - mStart;
    if (available < 4)
        return nullptr;
    const unsigned char* at = reinterpret_cast<const unsigned char*>(mBuffer + mStart);
    const uint32_t length =
        uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
    size = length;
    // A set bit in the upper half means 65536 or more. Testing this before the completeness check
    // keeps a corrupt length from being waited for as a frame still arriving.
    if ((length & 0xFFFF0000u) != 0)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL,
               "MSocketBufferIn got an invalid message length(%d) > 64K, will be disconnect",
               int32_t(length));
        // Never past the data received.
        const std::string first(mBuffer + mStart + 4,
                                size_t(std::min<unsigned long long>(50, available - 4)));
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "First 50 bytes are: %50s", first.c_str());
        return msErrorMark;
    }
    // A payload of 5 gives 4 + (9 & ~3) = 12: prefix, payload, 0x03 and two blanks.
    frameLength = FrameLength(length);
    if (frameLength > available)
        return nullptr;
    if (static_cast<unsigned char>(mBuffer[mStart + 4 + length]) != 0x03)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "MSocketBufferIn did not find character 0x03 at end of message, will be disconnect");
        return msErrorMark;
    }
    return mBuffer + mStart + 4;
}
