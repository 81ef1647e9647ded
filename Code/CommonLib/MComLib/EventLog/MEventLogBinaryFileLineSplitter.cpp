/*
 * Cuts binary log records out of a read buffer by their length field. FindLine first makes sure
 * the fixed header is there, then takes the payload length from ReadLength and checks the line
 * feed behind it. False means more bytes are needed; a malformed record ends the process.
 */
#include "MEventLogBinaryFileLineSplitter.h"

#include "EventLogFormat.h"
#include "MError.h"

#include <cstdlib>

namespace
{
constexpr const char* kSplitterSource = "Code/CommonLib/MComLib/EventLog/MEventLogBinaryFileLineSplitter";
}

uint64_t MEventLogBinaryFileLineSplitter::ReadLength(const char* field)
{
    // Four digits, as the writer puts them.
    const unsigned d0 = static_cast<unsigned char>(field[0]) - '0';
    const unsigned d1 = static_cast<unsigned char>(field[1]) - '0';
    const unsigned d2 = static_cast<unsigned char>(field[2]) - '0';
    const unsigned d3 = static_cast<unsigned char>(field[3]) - '0';
    // A non-digit wraps or exceeds 9 and fails this test. Some digit pairs fail too (8 | 7 is 15),
    // and the loop below gives them the same value.
    if ((d0 | d1 | d2 | d3) < 10)
        return d0 * 1000 + d1 * 100 + d2 * 10 + d3;
    int i = 0;
    while (i < 4 && (field[i] == ' ' || field[i] == '0'))
        ++i;
    uint64_t value = 0;
    for (; i < 4 && field[i] != '.'; ++i)
    {
        const char c = field[i];
        value = value * 10 + ((c >= '0' && c <= '9') ? static_cast<uint64_t>(c - '0') : 0);
    }
    return value;
}

bool MEventLogBinaryFileLineSplitter::FindLine(char* data, int32_t, uint64_t length, uint64_t& lineLength,
                                               uint64_t& consumed) const
{
    constexpr uint64_t kHeader = EventLogFormat::kBinaryHeaderSize;
    // The shortest record is an empty payload: 25 header bytes and the line feed.
    if (length < kHeader + 1)
        return false;
    if (data[4] != 'b')
    {
        MError(kSplitterSource, 28, ERROR_LEVEL_CRITICAL,
               "Line does not contain a binary log format identifier");
        std::exit(1);
    }
    const uint64_t value = ReadLength(data + EventLogFormat::kLengthOffset);
    // Must precede the line feed check, which would otherwise read beyond the available bytes.
    // Field "0005" needs 31 bytes, with the line feed at offset 30.
    if (value + kHeader + 1 > length)
        return false;
    if (data[kHeader + value] != '\n')
    {
        MError(kSplitterSource, 40, ERROR_LEVEL_CRITICAL,
               "LineFeed missing after data (data length could be wrong)");
        std::exit(1);
    }
    // Changes the buffer, so a second call on the same record would miss its line feed and exit.
    data[kHeader + value] = '\0';
    lineLength = kHeader + value;
    consumed = kHeader + value + 1;
    return true;
}
