/*
 * Builds and reads the byte images of the link's messages and describes them for the trace. The
 * Make functions and WriteDataHeader fill a record and hand out its bytes, Frame wraps a finished
 * message for the wire, and the Read functions turn received digits or header bytes back into
 * numbers. For the trace, Describe chooses a record type from the first byte and the length,
 * copies the received bytes into that record and lets its ObjectIterator walk the fields into the
 * format.
 */
#include "MasterSlaveLinkMessages.h"

#include "MDescFormat.h"
#include "MObjectClassFunction.h"
#include "MObjectFormat.h"
#include "MTrace.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

// The order follows the letters "HADETC" of the enumeration, so the third letter, D, is named
// Data. Changing one order without the other would give messages the wrong names.
const char* const LinkMsgTypeString[6] = {"HeartBeat", "Acknowledge", "Data",
                                          "Error",     "Terminate",   "Confirm"};
// Parallel to the identifiers "123": code '2' reads as the second text.
const char* const LinkMsgErrorIdString[3] = {
    "Last available message from master is further than last processed message of slave",
    "Slave requested message number which not available anymore",
    "Slave requested message number that is greater then the last processed message by master"};

namespace
{
// Initialising this constant runs both Initialise calls once during static initialisation; the
// value true itself carries no information.
const bool kLinkEnumerationsBuilt = (LinkMsgTypeValue::Initialise(), LinkMsgErrorIdValue::Initialise(), true);

// Restarts the format at the direction and class name and walks the record into it.
template <class R> void TraceWalk(R& record, MDescFormat& format, bool received, const char* className)
{
    format.Initialise(std::string(received ? "IN  " : "OUT ") + className, true);
    record.ObjectIterator(format);
}
} // namespace

M_RECORD_DEFINE_ATTRIBUTES(MLinkMsgCommon, LINK_COMMON_FIELDS)
void MLinkMsgCommon::ObjectIterator(MObjectFormat& format)
{
    M_BYTES_CLASS_WALK(MLinkMsgCommon, LINK_COMMON_FIELDS, MTObjectClassFunction)
}
void MLinkMsgCommon::GetDescFormatTrace(bool received)
{
    TraceWalk(*this, DescFormat, received, "MLinkMsgCommon");
}

M_RECORD_DEFINE_ATTRIBUTES(MLinkMsgError, LINK_ERROR_FIELDS)
void MLinkMsgError::ObjectIterator(MObjectFormat& format)
{
    // The base class goes first so that the description keeps the byte order of the message: type,
    // number, then error identifier.
    MLinkMsgCommon::ObjectIterator(format);
    M_BYTES_CLASS_WALK(MLinkMsgError, LINK_ERROR_FIELDS, MTObjectClassFunction)
}
void MLinkMsgError::GetDescFormat(MDescFormat& format, const std::string& name)
{
    format.Initialise(name, true);
    ObjectIterator(format);
}
void MLinkMsgError::GetDescFormatTrace(bool received)
{
    TraceWalk(*this, DescFormat, received, "MLinkMsgError");
}

M_RECORD_DEFINE_ATTRIBUTES(MLinkMsgDataPacket, LINK_DATA_PACKET_FIELDS)
M_BYTES_DEFINE_ATTRIBUTE_LENGTHS(MLinkMsgDataPacket, LINK_DATA_PACKET_FIELDS)
void MLinkMsgDataPacket::ObjectIterator(MObjectFormat& format)
{
    M_BYTES_CLASS_WALK(MLinkMsgDataPacket, LINK_DATA_PACKET_FIELDS, MTObjectClassFunctionWithLength)
}
void MLinkMsgDataPacket::GetDescFormatTrace(bool received)
{
    TraceWalk(*this, DescFormat, received, "MLinkMsgDataPacket");
}

namespace MasterSlaveLink
{
namespace
{
// Shifting instead of copying memory gives the lowest byte first whatever the machine's order: 300
// in 4 bytes becomes 2C 01 00 00.
void PutLe(char* out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
} // namespace

const char* LinkMsgTypeName(char type)
{
    return LinkMsgTypeValue(type).Name();
}

const char* LinkMsgErrorName(char code)
{
    return LinkMsgErrorIdValue(code).Name();
}

void WriteNumber9(char* out, int64_t value)
{
    // The longest int64_t text has 20 characters, so 32 bytes hold it with its terminator.
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%" PRId64, value);
    // Nine or more characters leave no room for zeros, and the padding code below would start its
    // copy before out. A short value such as 42 has length 2 and is copied to out + 7, giving
    // "000000042". No terminator is written in either case.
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
    // Nine digits reach at most 999999999, which fits int32_t, so the result is never negative. A
    // non-digit still takes up its place: "0000001x3" gives 103.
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
    // Both clamps keep the text at exactly four characters, as the copy below needs: 12000 becomes
    // "9999", 7 becomes "0007" and -5 becomes "-005".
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
    MLinkMsgCommon message;
    message.MsgType = type;
    WriteNumber9(message.SeqNumber, sequence);
    // The record has no padding, its size being asserted as 10, so its bytes in memory are the
    // message.
    return std::string(reinterpret_cast<const char*>(&message), sizeof message);
}

std::string MakeError(char code)
{
    MLinkMsgError message;
    message.MsgType = kError;
    WriteNumber9(message.SeqNumber, 0);
    message.ErrorId = code;
    return std::string(reinterpret_cast<const char*>(&message), sizeof message);
}

std::string MakeConnectWithOffset(int64_t sequence, const char* offset9)
{
    MLinkMsgConnect message;
    message.MsgType = kAcknowledge;
    WriteNumber9(message.SeqNumber, sequence);
    std::memcpy(message.Offset, offset9, sizeof message.Offset);
    // The record is 31 bytes long, but only the first 19 are handed out; the node and segment ids
    // are not set here, and AddSisciFields appends them when they are needed.
    return std::string(reinterpret_cast<const char*>(&message), kConnectLength);
}

std::string MakeConnect(int64_t sequence, int64_t offset)
{
    // Exactly nine characters without a terminator, which is enough because MakeConnectWithOffset
    // copies a fixed count.
    char text[9];
    WriteNumber9(text, offset);
    return MakeConnectWithOffset(sequence, text);
}

std::string AddSisciFields(std::string connect, int64_t nodeId, const char* segmentId8)
{
    char node[4];
    WriteNodeId(node, nodeId);
    // Cutting or filling to 19 bytes fixes the positions of what follows: the node id at 19, the
    // segment id at 23, the end at 31.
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
    // The clamp has to come before the narrowing: 70000 becomes 9999, while a direct conversion to
    // int16_t would give 4464.
    if (eventId > 9999)
        eventId = 9999;
    if (eventId < -9999)
        eventId = -9999;
    // Changes a single value, the lowest int64_t, which lies just outside the range declared for
    // Time.
    if (time < -9223372036854775807ll)
        time = -9223372036854775807ll;
    const MLinkMsgDataPacket packet{kData, direction, static_cast<int16_t>(eventId), seqNumber, time};
    std::memcpy(out, &packet, sizeof packet);
}

DataHeader ReadDataHeader(const char* in)
{
    // Copying into a local record lets the input start at any address; the caller must supply at
    // least 16 bytes.
    MLinkMsgDataPacket packet;
    std::memcpy(&packet, in, sizeof packet);
    return DataHeader{packet.OriginalDirection, packet.OriginalEventId, packet.SeqNumber, packet.Time};
}

std::string Frame(const std::string& message)
{
    const size_t length = message.size();
    // The expression rounds length + 1 up to a multiple of 4, so there is always room for the
    // 0x03. A length of 10 gives 4 + 12 = 16 bytes with one blank at the end, 11 gives 16 with
    // none, and 12 gives 20 with three.
    std::string frame(4 + ((length + 4) & ~size_t(3)), ' ');
    PutLe(&frame[0], length, 4);
    std::memcpy(&frame[4], message.data(), length);
    frame[4 + length] = '\x03';
    return frame;
}

namespace
{
// The received bytes as a record of type R; bytes not received are NULs, where a traced value ends.
template <class R> R Received(const char* data, size_t length)
{
    R record;
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    // Bytes beyond the record, such as the payload of a data packet, are left out.
    std::memcpy(static_cast<void*>(&record), data, length < sizeof record ? length : sizeof record);
    return record;
}
} // namespace

bool Describe(MDescFormat& format, const char* data, size_t length, bool received)
{
    // The length test also protects the read of the first byte below.
    if (MTrace::mTraceLevel < 6 || length == 0)
        return false;
    const char type = data[0];
    if (type == kHeartBeat && MTrace::mTraceLevel < 7)
        return false;
    // A Data message shorter than its 16-byte header fails this test and is described as a common
    // message instead.
    if (type == kData && length >= kHeaderLength)
    {
        MLinkMsgDataPacket packet = Received<MLinkMsgDataPacket>(data, length);
        TraceWalk(packet, format, received, "MLinkMsgDataPacket");
    }
    else if (type == kError && length >= kErrorLength)
    {
        MLinkMsgError error = Received<MLinkMsgError>(data, length);
        TraceWalk(error, format, received, "MLinkMsgError");
    }
    else
    {
        // An Error too short for its identifier keeps its class name.
        MLinkMsgCommon common = Received<MLinkMsgCommon>(data, length);
        TraceWalk(common, format, received, type == kError ? "MLinkMsgError" : "MLinkMsgCommon");
    }
    return true;
}

void TraceMessage(const char* data, size_t length, bool received)
{
    // The output is flushed only when something was described, so lower trace levels cost no
    // flush.
    if (Describe(DescFormat, data, length, received))
        std::fflush(stdout);
}
} // namespace MasterSlaveLink
