#pragma once
// The messages of the master/slave link: a type letter, numbers as 9 zero-padded digits, and for
// data packets a 16-byte header of little-endian binary numbers. Every message travels in the
// length-prefixed frame of the link's socket buffers.

#include "MChar.h"
#include "MEnumAlpha.h"
#include "MFieldBytes.h"
#include "MIntX.h"
#include "MStringInt.h"
#include "TInt64.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

class MDescFormat;
class MObjectFormat;

// The two enumerations of the link: message types ("HADETC", default HeartBeat) and error
// identifiers ("123", default '1'), whose names are also the texts logged for them.
MENUM_TABLE(EnumLinkMsgType, LinkMsgTypeString, 6, "HADETC");
MENUM_TABLE(EnumLinkMsgErrorId, LinkMsgErrorIdString, 3, "123");
using LinkMsgTypeValue = MEnumAlpha<EnumLinkMsgType, 6ull>;
using LinkMsgErrorIdValue = MEnumAlpha<EnumLinkMsgErrorId, 3ull>;
// A 9-digit number, described without its leading zeros (nine zeros describe as nothing).
using LinkNumber9 = MStringInt<9ull, (char)48, false, MBase10>;

// The records of the link messages: their bytes are the messages. Each class lists its fields
// once (value type and attribute name, no tags); the walks serve the trace description only.
#define LINK_COMMON_FIELDS(X) X((LinkMsgTypeValue), MsgType) X((LinkNumber9), SeqNumber)
#define LINK_ERROR_FIELDS(X) X((LinkMsgErrorIdValue), ErrorId)
#define LINK_DATA_PACKET_FIELDS(X)                                                                           \
    X((LinkMsgTypeValue), MsgType)                                                                           \
    X((MChar), OriginalDirection)                                                                            \
    X((MIntX<short, (short)9999, (short)-9999, (short)0>), OriginalEventId)                                  \
    X((MIntX<unsigned int, 4294967295u, 0u, 0u>), SeqNumber)                                                 \
    X((TInt64<long long, 9223372036854775807ll, -9223372036854775807ll, 0ll>), Time)

// HeartBeat, Terminate, Confirm: type letter and a 9-digit number.
struct MLinkMsgCommon
{
    LINK_COMMON_FIELDS(M_BYTES_DECLARE_FIELD)
    static const char* GetAttribut(uint64_t i);
    static const char* GetTag(uint64_t) { return nullptr; }
    void ObjectIterator(MObjectFormat& format);
    // Walks the record into the process-wide DescFormat under "IN  " (received) or "OUT " and the
    // class name: one line per field on the standard output.
    void GetDescFormatTrace(bool received);
};
// Acknowledge: position, offset, and with the interconnect the node and segment ids.
struct MLinkMsgConnect : MLinkMsgCommon
{
    char Offset[9];
    char NodeId[4];
    char SegmentId[8];
};
// Error: the common fields ("000000000") and the error identifier.
struct MLinkMsgError : MLinkMsgCommon
{
    LINK_ERROR_FIELDS(M_BYTES_DECLARE_FIELD)
    static const char* GetAttribut(uint64_t i);
    // The common class, then this one.
    void ObjectIterator(MObjectFormat& format);
    // The description under name.
    void GetDescFormat(MDescFormat& format, const std::string& name);
    void GetDescFormatTrace(bool received);
};
// Data: the 16-byte header of a data packet, numbers little-endian; the payload follows it.
struct MLinkMsgDataPacket
{
    LINK_DATA_PACKET_FIELDS(M_BYTES_DECLARE_FIELD)
    static const char* GetAttribut(uint64_t i);
    static uint64_t GetAttributeLength(uint64_t i);
    static const char* GetTag(uint64_t) { return nullptr; }
    // The five header fields; the payload is not described.
    void ObjectIterator(MObjectFormat& format);
    void GetDescFormatTrace(bool received);
};
static_assert(sizeof(MLinkMsgCommon) == 10 && sizeof(MLinkMsgError) == 11 && sizeof(MLinkMsgConnect) == 31);
static_assert(sizeof(MLinkMsgDataPacket) == 16 && offsetof(MLinkMsgDataPacket, OriginalEventId) == 2 &&
              offsetof(MLinkMsgDataPacket, SeqNumber) == 4 && offsetof(MLinkMsgDataPacket, Time) == 8);
// The packet's numbers are kept in the machine's order, which must be the wire's.
static_assert(std::endian::native == std::endian::little);

namespace MasterSlaveLink
{
constexpr size_t kCommonLength = 10;
constexpr size_t kErrorLength = 11;
constexpr size_t kConnectLength = 19;
constexpr size_t kConnectSisciLength = 31;
constexpr size_t kHeaderLength = 16;
constexpr size_t kMaxMessage = 65535;

// Type letters of EnumLinkMsgType ("HADETC").
constexpr char kHeartBeat = 'H';
constexpr char kAcknowledge = 'A';
constexpr char kData = 'D';
constexpr char kError = 'E';
constexpr char kTerminate = 'T';
constexpr char kConfirm = 'C';

// Name of a type letter; an unknown letter reads as the default, HeartBeat.
const char* LinkMsgTypeName(char type);
// Name of an error code of EnumLinkMsgErrorId ("123"); any other code reads as code 1.
const char* LinkMsgErrorName(char code);

// A number as 9 characters, zero-padded on the left; a longer text keeps its first 9.
void WriteNumber9(char* out, int64_t value);
// The sum of digit values times their power of ten; a non-digit counts as 0.
int32_t ReadNumber9(const char* in);
// A node id as 4 characters: clamped to -999..9999, "0000".."9999" or '-' and 3 digits.
void WriteNodeId(char* out, int64_t nodeId);

// HeartBeat, Terminate, Confirm: type and 9-digit number.
std::string MakeCommon(char type, int64_t sequence);
std::string MakeError(char code);
// Acknowledge: type, position and the 9 offset bytes (19 bytes).
std::string MakeConnectWithOffset(int64_t sequence, const char* offset9);
std::string MakeConnect(int64_t sequence, int64_t offset);
// The first 19 bytes of an Acknowledge followed by the interconnect fields: the node id text
// (offset 19) and the 8-character segment id (offset 23), 31 bytes.
std::string AddSisciFields(std::string connect, int64_t nodeId, const char* segmentId8);
// A segment id read as a number (a non-digit counts as 0), for records.
uint32_t ReadSegmentId(const char* segmentId8);

// The header of a data packet.
struct DataHeader
{
    char mDirection = ' ';
    int16_t mEventId = 0;
    uint32_t mSeqNumber = 0;
    int64_t mTime = 0;
};
// Fills the 16 header bytes: event id clamped to -9999..9999, time raised to the lowest valid.
void WriteDataHeader(char* out, char direction, int32_t eventId, uint32_t seqNumber, int64_t time);
DataHeader ReadDataHeader(const char* in);

// The frame of one message: 4-byte little-endian length, the message, 0x03, blanks to a
// multiple of 4. Only for messages of at most 65,535 bytes.
std::string Frame(const std::string& message);

// The trace description of one message into format (root "IN  " or "OUT " and the class name),
// through the walk of its record: a Data message as MLinkMsgDataPacket, an Error as
// MLinkMsgError, any other as MLinkMsgCommon; only the received bytes are described. Nothing
// below trace level 6, nor for a HeartBeat below level 7; returns whether it described.
bool Describe(MDescFormat& format, const char* data, size_t length, bool received);
// The same into the process-wide DescFormat: one line per field on the standard output.
void TraceMessage(const char* data, size_t length, bool received);
} // namespace MasterSlaveLink
