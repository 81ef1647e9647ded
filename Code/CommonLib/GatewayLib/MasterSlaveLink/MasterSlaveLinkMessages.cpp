#include "MasterSlaveLinkMessages.h"

#include "MTrace.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace MasterSlaveLink
{
namespace
{
void PutLe(char* out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint64_t GetLe(const char* in, int bytes)
{
    uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(in[i]);
    return value;
}
} // namespace

const char* LinkMsgTypeName(char type)
{
    switch (type)
    {
    case kAcknowledge:
        return "Acknowledge";
    case kData:
        return "Data";
    case kError:
        return "Error";
    case kTerminate:
        return "Terminate";
    case kConfirm:
        return "Confirm";
    default:
        return "HeartBeat";
    }
}

const char* LinkMsgErrorName(char code)
{
    switch (code)
    {
    case '2':
        return "Slave requested message number which not available anymore";
    case '3':
        return "Slave requested message number that is greater then the last processed message by master";
    default:
        return "Last available message from master is further than last processed message of slave";
    }
}

void WriteNumber9(char* out, int64_t value)
{
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%" PRId64, value);
    if (length >= 9)
    {
        std::memcpy(out, text, 9);
        return;
    }
    std::memset(out, '0', 9);
    std::memcpy(out + 9 - length, text, static_cast<size_t>(length));
}

int32_t ReadNumber9(const char* in)
{
    uint32_t value = 0;
    for (int i = 0; i < 9; ++i)
    {
        const char c = in[i];
        value = value * 10u + ((c >= '0' && c <= '9') ? static_cast<uint32_t>(c - '0') : 0u);
    }
    return static_cast<int32_t>(value);
}

void WriteNodeId(char* out, int64_t nodeId)
{
    if (nodeId > 9999)
        nodeId = 9999;
    if (nodeId < -999)
        nodeId = -999;
    char text[8];
    if (nodeId >= 0)
        std::snprintf(text, sizeof text, "%04d", static_cast<int>(nodeId));
    else
        std::snprintf(text, sizeof text, "-%03d", static_cast<int>(-nodeId));
    std::memcpy(out, text, 4);
}

std::string MakeCommon(char type, int64_t sequence)
{
    std::string message(kCommonLength, '0');
    message[0] = type;
    WriteNumber9(&message[1], sequence);
    return message;
}

std::string MakeError(char code)
{
    std::string message = MakeCommon(kError, 0);
    message.push_back(code);
    return message;
}

std::string MakeConnectWithOffset(int64_t sequence, const char* offset9)
{
    std::string message = MakeCommon(kAcknowledge, sequence);
    message.append(offset9, 9);
    return message;
}

std::string MakeConnect(int64_t sequence, int64_t offset)
{
    char text[9];
    WriteNumber9(text, offset);
    return MakeConnectWithOffset(sequence, text);
}

std::string AddSisciFields(std::string connect, int64_t nodeId, const char* segmentId8)
{
    char node[4];
    WriteNodeId(node, nodeId);
    connect.resize(kConnectLength);
    connect.append(node, 4);
    connect.append(segmentId8, 8);
    return connect;
}

uint32_t ReadSegmentId(const char* segmentId8)
{
    uint32_t value = 0;
    for (int i = 0; i < 8; ++i)
        value =
            value * 10 + (segmentId8[i] >= '0' && segmentId8[i] <= '9' ? uint32_t(segmentId8[i] - '0') : 0);
    return value;
}

void WriteDataHeader(char* out, char direction, int32_t eventId, uint32_t seqNumber, int64_t time)
{
    if (eventId > 9999)
        eventId = 9999;
    if (eventId < -9999)
        eventId = -9999;
    if (time < -9223372036854775807ll)
        time = -9223372036854775807ll;
    out[0] = kData;
    out[1] = direction;
    PutLe(out + 2, static_cast<uint16_t>(static_cast<int16_t>(eventId)), 2);
    PutLe(out + 4, seqNumber, 4);
    PutLe(out + 8, static_cast<uint64_t>(time), 8);
}

DataHeader ReadDataHeader(const char* in)
{
    DataHeader header;
    header.mDirection = in[1];
    header.mEventId = static_cast<int16_t>(static_cast<uint16_t>(GetLe(in + 2, 2)));
    header.mSeqNumber = static_cast<uint32_t>(GetLe(in + 4, 4));
    header.mTime = static_cast<int64_t>(GetLe(in + 8, 8));
    return header;
}

std::string Frame(const std::string& message)
{
    const size_t length = message.size();
    std::string frame(4 + ((length + 4) & ~size_t(3)), ' ');
    PutLe(&frame[0], length, 4);
    std::memcpy(&frame[4], message.data(), length);
    frame[4 + length] = '\x03';
    return frame;
}

std::string Describe(const char* data, size_t length, bool received)
{
    if (MTrace::mTraceLevel < 6 || length == 0)
        return std::string();
    const char type = data[0];
    if (type == kHeartBeat && MTrace::mTraceLevel < 7)
        return std::string();
    const std::string root = received ? "IN  " : "OUT ";
    std::string text;
    char line[160];
    if (type == kData && length >= kHeaderLength)
    {
        const DataHeader header = ReadDataHeader(data);
        std::snprintf(line, sizeof line,
                      "%sMLinkMsgDataPacket.MsgType=%c\n%sMLinkMsgDataPacket.OriginalDirection=%c\n"
                      "%sMLinkMsgDataPacket.OriginalEventId=%d\n%sMLinkMsgDataPacket.SeqNumber=%u\n",
                      root.c_str(), type, root.c_str(), header.mDirection, root.c_str(), header.mEventId,
                      root.c_str(), header.mSeqNumber);
        text = line;
        std::snprintf(line, sizeof line, "%sMLinkMsgDataPacket.Time=%" PRId64 "\n", root.c_str(),
                      header.mTime);
        return text + line;
    }
    const std::string className = type == kError ? "MLinkMsgError" : "MLinkMsgCommon";
    const size_t digits = length > 1 ? (length - 1 < 9 ? length - 1 : 9) : 0;
    std::snprintf(line, sizeof line, "%s%s.MsgType=%c\n%s%s.SeqNumber=%.*s\n", root.c_str(),
                  className.c_str(), type, root.c_str(), className.c_str(), static_cast<int>(digits),
                  data + 1);
    text = line;
    if (type == kError && length >= kErrorLength)
    {
        std::snprintf(line, sizeof line, "%sMLinkMsgError.ErrorId=%c\n", root.c_str(), data[10]);
        text += line;
    }
    return text;
}

void TraceMessage(const char* data, size_t length, bool received)
{
    const std::string text = Describe(data, length, received);
    if (text.empty())
        return;
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}
} // namespace MasterSlaveLink
