/*
 * Turns event directions and technical message types into text. Both enums store their letter as
 * the value, so the letter needs only a cast while the names go through a switch. The names
 * returned are string literals, which callers must not free.
 */
#include "EventEntry.h"

char EventDirectionLetter(EVENT_DIRECTION direction)
{
    // Each enumerator is an ASCII letter, so narrowing from int32_t loses nothing: IN gives 'I'.
    return static_cast<char>(direction);
}

const char* EventDirectionName(EVENT_DIRECTION direction)
{
    switch (direction)
    {
    case EVENT_DIRECTION::IN:
        return "IN";
    case EVENT_DIRECTION::OUT:
        return "OUT";
    case EVENT_DIRECTION::IN_LOG_ONLY:
        return "IN_LOG_ONLY";
    case EVENT_DIRECTION::OUT_LOG_ONLY:
        return "OUT_LOG_ONLY";
    case EVENT_DIRECTION::TECHNIC:
        return "TECHNIC";
    }
    // Reached only by a value outside the enumerators, such as one cast from a stray letter.
    return "";
}

const char* TechnicalMsgTypeName(EnumTechnicalMsgType type)
{
    switch (type)
    {
    case EnumTechnicalMsgType::NotDefined:
        return "NotDefined";
    case EnumTechnicalMsgType::Connect:
        return "Connect";
    case EnumTechnicalMsgType::Disconnect:
        return "Disconnect";
    case EnumTechnicalMsgType::Login:
        return "Login";
    case EnumTechnicalMsgType::Logout:
        return "Logout";
    case EnumTechnicalMsgType::LogicalConnect:
        return "LogicalConnect";
    case EnumTechnicalMsgType::LogicalDisconnect:
        return "LogicalDisconnect";
    case EnumTechnicalMsgType::Ready:
        return "Ready";
    case EnumTechnicalMsgType::NoHeartBeatActivity:
        return "NoHeartBeatActivity";
    case EnumTechnicalMsgType::ThrottleStart:
        return "ThrottleStart";
    case EnumTechnicalMsgType::ThrottleEnd:
        return "ThrottleEnd";
    }
    // Unlike a direction, an unknown type shares the name of a real enumerator, so the text alone
    // cannot tell them apart.
    return "NotDefined";
}
