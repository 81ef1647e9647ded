#pragma once
// Send side of length-prefixed frames (see MSocketBufferIn): the frames of a batch go out
// back to back; a payload of 64K or more is refused with a record, never cut.

#include "MSocketBufferingOut.h"

class MSocketBufferOut : public MSocketBufferingOut
{
public:
    MSocketBufferOut(MComVectorMessageBase* queue, MSocket* socket, unsigned long long messagesPerBatch,
                     unsigned long long bufferSize, bool exactFit);

    // Appends one frame at the write position; the packing loop reserved FrameSize bytes.
    void WriteMessage(const char* payload, size_t length) override;

    // Writes one frame of a payload of at most 65535 bytes at out; the bytes written.
    static size_t WriteFrame(char* out, const char* payload, size_t length);
};
