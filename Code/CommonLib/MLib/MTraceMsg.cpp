/*
 * Turns raw messages into single text lines and gathers them in one line buffer that goes to the
 * trace stream. The ShowMsgIn and ShowMsgOut overloads make a label from a channel number or text,
 * and both paths end in ShowMsg, which converts header and body and appends the finished line.
 * Flush empties the buffer: after each line when mWriteAtOnce is set, otherwise when the next line
 * would not fit, on request, or at destruction.
 */
#include "MTraceMsg.h"

#include "MHexCode.h"
#include "MTrace.h"

#include <cstring>
#include <ostream>

MTraceMsgToAscii::~MTraceMsgToAscii()
{
    delete[] mpBuffer;
}

const char* MTraceMsgToAscii::ToAscii(const char* data, uint64_t length, uint64_t& resultLength)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Sized for the worst case of four characters per byte, so the loop needs no bounds check: 3
    // bytes reserve 12. The next call overwrites the returned text.
    if (mCapacity < length * 4)
    {
        delete[] mpBuffer;
        mCapacity = length * 4;
        mpBuffer = new char[mCapacity];
    }
    char* out = mpBuffer;
    for (uint64_t i = 0; i < length; ++i)
    {
        const unsigned char byte = static_cast<unsigned char>(data[i]);
        if (byte >= 32 && byte <= 127)
            *out++ = static_cast<char>(byte);
        else if (byte == 1)
            *out++ = ';';
        else
        {
            // A line feed, byte 0x0A, comes out as "$0A$", so it cannot break the trace line.
            out[0] = '$';
            out[1] = kHex[byte >> 4];
            out[2] = kHex[byte & 0xF];
            out[3] = '$';
            out += 4;
        }
    }
    resultLength = static_cast<uint64_t>(out - mpBuffer);
    return mpBuffer;
}

MTraceMsg::~MTraceMsg()
{
    Flush();
    delete[] mpLineBuffer;
}

void MTraceMsg::Flush()
{
    if (mPending == 0)
        return;
    // Without a trace stream the pending bytes are dropped, not kept for later.
    if (tttt != nullptr)
        tttt->write(mpLineBuffer, static_cast<std::streamsize>(mPending));
    mPending = 0;
}

void MTraceMsg::ShowMsgChannel(bool incoming, const char* channel, const char* header, uint64_t headerLength,
                               const char* body, uint64_t bodyLength)
{
    // The label length is fixed at 3, so channel must point to at least three characters.
    ShowMsg(incoming, channel, 3, header, headerLength, body, bodyLength);
}

void MTraceMsg::ShowMsgIn(int32_t channel, const char* header, uint64_t headerLength, const char* body,
                          uint64_t bodyLength)
{
    ShowMsgChannel(true, IToH::Get(static_cast<uint32_t>(channel)), header, headerLength, body, bodyLength);
}

void MTraceMsg::ShowMsgOut(int32_t channel, const char* header, uint64_t headerLength, const char* body,
                           uint64_t bodyLength)
{
    ShowMsgChannel(false, IToH::Get(static_cast<uint32_t>(channel)), header, headerLength, body, bodyLength);
}

void MTraceMsg::ShowMsgIn(const char* channel, const char* header, uint64_t headerLength, const char* body,
                          uint64_t bodyLength)
{
    uint64_t length = 0;
    // A null channel gives an empty label, shown as "[]".
    const char* label =
        mLabelConverter.ToAscii(channel, channel == nullptr ? 0 : std::strlen(channel), length);
    ShowMsg(true, label, length, header, headerLength, body, bodyLength);
}

void MTraceMsg::ShowMsgOut(const char* channel, const char* header, uint64_t headerLength, const char* body,
                           uint64_t bodyLength)
{
    uint64_t length = 0;
    const char* label =
        mLabelConverter.ToAscii(channel, channel == nullptr ? 0 : std::strlen(channel), length);
    ShowMsg(false, label, length, header, headerLength, body, bodyLength);
}

void MTraceMsg::ShowMsg(bool incoming, const char* label, uint64_t labelLength, const char* header,
                        uint64_t headerLength, const char* body, uint64_t bodyLength)
{
    uint64_t headerTextLength = 0;
    uint64_t bodyTextLength = 0;
    const char* headerText = nullptr;
    const char* bodyText = nullptr;
    // Header and body each have their own converter because both texts must stay valid until they
    // are copied below.
    if (header != nullptr && headerLength != 0)
        headerText = mHeaderConverter.ToAscii(header, headerLength, headerTextLength);
    if (body != nullptr && bodyLength != 0)
        bodyText = mBodyConverter.ToAscii(body, bodyLength, bodyTextLength);

    // The 5 covers the direction sign, 'M', both brackets and the line feed: label 3, header 10
    // and body 20 give 38. It must match the bytes written below, since mPending grows by it.
    const uint64_t lineLength = labelLength + headerTextLength + bodyTextLength + 5;
    if (lineLength > kLineBufferSize)
    {
        if (tttt != nullptr)
            *tttt << "TraceMsg-Buffer overflow\n";
        return;
    }
    if (mpLineBuffer == nullptr)
        mpLineBuffer = new char[kLineBufferSize];
    // A single line is known to fit by now, so emptying the buffer makes enough room.
    if (mPending != 0 && mPending + lineLength > kLineBufferSize)
        Flush();

    char* out = mpLineBuffer + mPending;
    *out++ = incoming ? '>' : '<';
    *out++ = 'M';
    *out++ = '[';
    if (labelLength != 0)
    {
        std::memcpy(out, label, labelLength);
        out += labelLength;
    }
    *out++ = ']';
    if (headerTextLength != 0)
    {
        std::memcpy(out, headerText, headerTextLength);
        out += headerTextLength;
    }
    if (bodyTextLength != 0)
    {
        std::memcpy(out, bodyText, bodyTextLength);
        out += bodyTextLength;
    }
    *out = '\n';
    mPending += lineLength;
    if (mWriteAtOnce)
        Flush();
}
