#pragma once
// Line splitter of binary event logs: trusts the four-digit length field of the record header
// instead of searching for a line feed, so that payloads may hold any byte.

#include "MFileBase.h"

#include <cstdint>

class MEventLogBinaryFileLineSplitter : public MFileLineSplitter
{
public:
    // A payload may end in any byte: a trailing 0x1A is data, not an end-of-file mark.
    MEventLogBinaryFileLineSplitter() : MFileLineSplitter(false) {}

    // The line at data: its length without the line feed (replaced by a zero byte) and the bytes
    // it consumes with it; false while the length bytes available do not hold it whole. A line
    // without 'b' at byte 4, or without a line feed where its length field says, ends the process.
    bool FindLine(char* data, int32_t endChar, uint64_t length, uint64_t& lineLength,
                  uint64_t& consumed) const override;

    // Value of the four-character length field: leading blanks and zeros skipped, '.' ends the
    // number, other non-digits count 0.
    static uint64_t ReadLength(const char* field);
};
