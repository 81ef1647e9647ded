#pragma once

#include <cstdint>

// Turns raw message bytes into printable text in a buffer of its own that only grows:
// bytes 32 to 127 are kept, the byte 1 shows as ';', any other byte as "$XX$".
class MTraceMsgToAscii
{
public:
    MTraceMsgToAscii() = default;
    MTraceMsgToAscii(const MTraceMsgToAscii&) = delete;
    MTraceMsgToAscii& operator=(const MTraceMsgToAscii&) = delete;
    virtual ~MTraceMsgToAscii();

    // The converted text (not zero-terminated) and its length in resultLength.
    const char* ToAscii(const char* data, uint64_t length, uint64_t& resultLength);

private:
    char* mpBuffer = nullptr;
    uint64_t mCapacity = 0;
};

// Writes raw messages (header and body) to the trace stream, one readable line each, marked
// with the direction (">M" in, "<M" out) and a channel label.
class MTraceMsg
{
public:
    static constexpr uint64_t kLineBufferSize = 131072;

    explicit MTraceMsg(bool writeAtOnce = true) : mWriteAtOnce(writeAtOnce) {}
    MTraceMsg(const MTraceMsg&) = delete;
    MTraceMsg& operator=(const MTraceMsg&) = delete;
    virtual ~MTraceMsg();

    // Channel numbers 0 to 4095 show as three upper-case hexadecimal digits.
    void ShowMsgIn(int32_t channel, const char* header, uint64_t headerLength, const char* body,
                   uint64_t bodyLength);
    void ShowMsgOut(int32_t channel, const char* header, uint64_t headerLength, const char* body,
                    uint64_t bodyLength);
    void ShowMsgIn(const char* channel, const char* header, uint64_t headerLength, const char* body,
                   uint64_t bodyLength);
    void ShowMsgOut(const char* channel, const char* header, uint64_t headerLength, const char* body,
                    uint64_t bodyLength);
    void ShowMsg(bool incoming, const char* label, uint64_t labelLength, const char* header,
                 uint64_t headerLength, const char* body, uint64_t bodyLength);
    // Writes the pending bytes, if any, to the trace stream.
    void Flush();

private:
    void ShowMsgChannel(bool incoming, const char* channel, const char* header, uint64_t headerLength,
                        const char* body, uint64_t bodyLength);

    uint64_t mPending = 0;
    bool mWriteAtOnce;
    char* mpLineBuffer = nullptr;
    MTraceMsgToAscii mHeaderConverter;
    MTraceMsgToAscii mBodyConverter;
    MTraceMsgToAscii mLabelConverter;
};
