#pragma once
// The messages of the master/slave link: a type letter, numbers as 9 zero-padded digits, and for
// data packets a 16-byte header of little-endian binary numbers. Every message travels in the
// length-prefixed frame of the link's socket buffers.

#include <cstddef>
#include <cstdint>
#include <string>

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

// The trace description of one message (root "IN  " or "OUT "), one line per field; empty
// below trace level 6 and for HeartBeats below level 7.
std::string Describe(const char* data, size_t length, bool received);
// Writes the description to the standard output when there is one.
void TraceMessage(const char* data, size_t length, bool received);
} // namespace MasterSlaveLink
