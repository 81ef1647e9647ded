#pragma once
// Receive side of length-prefixed frames: a little-endian 32-bit payload length (at most
// 65535), the payload, 0x03 and blanks up to a multiple of 4. Used over TCP by the
// master/slave and watcher links, and inside the blocks of the shared-memory link.

#include "MSocketBufferingIn.h"

class MSocketBufferIn : public MSocketBufferingIn
{
public:
    MSocketBufferIn(MSocket* socket, unsigned long long bufferSize);

    // The payload of the next complete frame, null when none is complete, or msErrorMark for a
    // frame that is not one (a length of 64K or more, no 0x03 after the payload).
    const char* GetMsgInfo(unsigned long long& size, unsigned long long& frameLength) override;

    // Bytes a payload of that length takes as a frame.
    static unsigned long long FrameLength(unsigned long long payload) { return 4 + ((payload + 4) & ~3ull); }
};
