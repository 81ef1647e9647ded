#pragma once
// One entry of the event loop, its direction letter and the technical message types.

#include <cstdint>

// Direction of an entry, stored as its letter.
enum class EVENT_DIRECTION : int32_t
{
    IN = 'I',           // incoming data handed to the loop's user
    OUT = 'O',          // outgoing message, logged by the send side
    IN_LOG_ONLY = 'J',  // incoming data only written to the input log
    OUT_LOG_ONLY = 'P', // outgoing record only logged
    TECHNIC = 'T',      // technical message of an event
};

// Letter, name and index of a direction ("IOJPT").
char EventDirectionLetter(EVENT_DIRECTION direction);
const char* EventDirectionName(EVENT_DIRECTION direction);

// Type of a technical message, stored as its letter (code string "?CDLOABRHTU").
enum class EnumTechnicalMsgType : char
{
    NotDefined = '?',
    Connect = 'C',
    Disconnect = 'D',
    Login = 'L',
    Logout = 'O',
    LogicalConnect = 'A',
    LogicalDisconnect = 'B',
    Ready = 'R',
    NoHeartBeatActivity = 'H',
    ThrottleStart = 'T',
    ThrottleEnd = 'U',
};

const char* TechnicalMsgTypeName(EnumTechnicalMsgType type);

// Time stamp of an entry: nanoseconds since 1970-01-01 UTC and a validity flag.
struct EventTime
{
    int64_t mValue = 0;
    bool mValid = true;
};

// One record handed out by the mediator; does not own its data.
struct EventEntry
{
    int32_t mId = 0;
    EventTime mTime;
    EVENT_DIRECTION mDirection = EVENT_DIRECTION::IN;
    uint64_t mSize = 0;
    const char* mData = nullptr;
};
