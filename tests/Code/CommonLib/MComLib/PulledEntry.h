#pragma once
// Entries of the pull-style mediator as tests see them, and the technical text a connection
// reports on connect or disconnect.

#include "EventEntry.h"
#include "MEventMediatorLegacy.h"

#include <cstdint>
#include <string>

// One entry handed out by the pull-style mediator.
struct Entry
{
    EVENT_DIRECTION direction;
    int32_t id;
    std::string data;
};

inline Entry Pull(MEventMediatorLegacy& mediator)
{
    uint64_t size = 0;
    int32_t id = -1;
    EVENT_DIRECTION direction = EVENT_DIRECTION::IN;
    const char* data = mediator.GetNextInfo(size, id, direction);
    return Entry{direction, id, data ? std::string(data, size) : std::string()};
}

// The technical message of a loopback connection: type, text, host padded to 32, the port as
// five digits, "tcp" and the code.
inline std::string Technical(char type, const char* text, const std::string& port, const char* code)
{
    std::string host = "127.0.0.1";
    host.resize(32, ' ');
    return std::string(1, type) + text + host + std::string(5 - port.size(), '0') + port + "tcp" + code;
}
