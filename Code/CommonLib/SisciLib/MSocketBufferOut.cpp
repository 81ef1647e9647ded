/*
 * Builds outgoing frames straight in the batch buffer: WriteMessage lets WriteFrame write one at
 * mBulkWrite and advances by its size.
 */
#include "MSocketBufferOut.h"

#include <cstring>

MSocketBufferOut::MSocketBufferOut(MComVectorMessageBase* queue, MSocket* socket,
                                   unsigned long long messagesPerBatch, unsigned long long bufferSize,
                                   bool exactFit)
    : MSocketBufferingOut(queue, socket, 0, 0, false, messagesPerBatch, bufferSize, exactFit)
{
    mLengthPrefixed = true;
}

size_t MSocketBufferOut::WriteFrame(char* out, const char* payload, size_t length)
{
    const uint32_t n = uint32_t(length);
    out[0] = char(n & 0xFF);
    out[1] = char((n >> 8) & 0xFF);
    out[2] = char((n >> 16) & 0xFF);
    out[3] = char((n >> 24) & 0xFF);
    if (length != 0)
        std::memcpy(out + 4, payload, length);
    // Rounding length + 4 down to a multiple of 4 leaves at least length + 1 bytes, so 0x03 fits.
    // Length 3 gives 8 without blanks, length 4 gives 12 with three.
    const size_t frame = 4 + ((length + 4) & ~size_t(3));
    out[4 + length] = 0x03;
    for (size_t i = 5 + length; i < frame; ++i)
        out[i] = ' ';
    return frame;
}

void MSocketBufferOut::WriteMessage(const char* payload, size_t length)
{
    mBulkWrite += WriteFrame(mBulkWrite, payload, length);
}
