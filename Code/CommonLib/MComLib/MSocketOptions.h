#pragma once
// Keep-alive options of one socket; each option may be empty (the system default stays).
// Text form: items NAME=value separated by ';'.

#include "MCanBeEmpty.h"

#include <cstdint>
#include <string>

class MSocketOptions
{
public:
    MSocketOptions() = default;

    bool operator==(const MSocketOptions& other) const;
    bool operator!=(const MSocketOptions& other) const { return !(*this == other); }

    // Parses an option text; false after logging the first error, the set then unchanged.
    bool Set(const std::string& text);

    MCanBeEmpty<bool> KeepAlive;
    MCanBeEmpty<uint32_t> KeepAliveCount;
    MCanBeEmpty<uint32_t> KeepAliveIdle;
    MCanBeEmpty<uint32_t> KeepAliveInterval;
};
