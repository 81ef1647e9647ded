#pragma once
// The line of one event-log entry: a 21-byte (micro) or 25-byte (binary) header, the payload as
// stored or escaped, a line feed; and the file header of binary logs.
//
//   offset 0  three upper-case hex digits of the event id (0 to 4095)
//          3  direction letter
//          4  '_' (micro) or 'b' (binary)
//          5  16-character stamp (MDateTimeTextMicro)
//         21  binary only: four decimal digits of the stored payload length

#include <cstdint>
#include <string>

namespace EventLogFormat
{
constexpr uint64_t kMicroHeaderSize = 21;
constexpr uint64_t kBinaryHeaderSize = 25;
constexpr uint64_t kStampOffset = 5;
constexpr uint64_t kLengthOffset = 21;
constexpr int32_t kMaxEventId = 0xFFF;
constexpr uint64_t kMaxBinaryPayload = 9999;
// Size of the replay file buffer: a whole line, line feed included, must fit into it.
constexpr uint64_t kReplayBufferSize = 262144;
constexpr uint64_t kMaxLine = kReplayBufferSize;
// Longest binary-format identifier: the file header must fit the 1024 bytes replay reads.
constexpr uint64_t kMaxFileHeader = 1024;
constexpr const char kFileHeaderPrefix[] = "QORABinEventLog 1.0 ";
constexpr uint64_t kFileHeaderPrefixLength = sizeof kFileHeaderPrefix - 1;
constexpr uint64_t kMaxBinaryId = kMaxFileHeader - kFileHeaderPrefixLength - 1;
constexpr char kEscape = '\\';
constexpr unsigned char kEscapeShift = 0x20;

// "QORABinEventLog 1.0 ", the identifier and a line feed.
inline std::string FileHeader(const std::string& binaryId)
{
    return kFileHeaderPrefix + binaryId + '\n';
}

// Whether a byte is written as a backslash pair in the escaped form.
constexpr bool NeedsEscape(unsigned char c)
{
    return c < 0x20 || c == '\\';
}

// Escapes length bytes of data into out (room for 2 x length); returns the escaped length.
uint64_t Escape(const char* data, uint64_t length, char* out);
// Decodes length escaped bytes into out (room for length); a backslash pair becomes the second
// byte minus 0x20, a lone final backslash stays a backslash. Returns the decoded length.
uint64_t Unescape(const char* data, uint64_t length, char* out);
} // namespace EventLogFormat
