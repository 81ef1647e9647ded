#pragma once

#include "BaseKey.h"
#include "CommandHistoryTypes.h"
#include "MIntX.h"
#include "MRecord.h"
#include "MString.h"
#include "MTTimePoint.h"

#include <cstdint>

// One line of the command history: a command the client sent, identified by its client
// sequence number, and what became of it.
class CommandHistory
{
public:
    using TypeSequenceNumber = MIntX<int32_t, 2147483647, -2147483647 - 1, 0>;
    using TypeText = MString<10, 10, MValAccept>;

#define COMMANDHISTORY_FIELDS(X)                                                                             \
    X((TypeSequenceNumber), SequenceNumber)                                                                  \
    X((MDateTime), ExecutionTime)                                                                            \
    X((TypeActionType), CommandAction)                                                                       \
    X((TypeBusinessItemType), BusinessItem)                                                                  \
    X((TypeActionStatusType), CommandStatus)                                                                 \
    X((TypeText), ErrorCode)                                                                                 \
    X((TypeText), ErrorMessage)                                                                              \
    X((TypeText), Description)
    // ExecutionTime starts at now, from the process clock.
    M_RECORD_FIELDS(COMMANDHISTORY_FIELDS)
    M_RECORD_WALKS(CommandHistory, COMMANDHISTORY_FIELDS)
#undef COMMANDHISTORY_FIELDS

    static const char* GetTag(uint64_t)
    {
        return nullptr;
    }
    // Key of the line in a data window: session 0, the sequence number (0 when negative).
    BaseKey GetViewKey() const
    {
        return BaseKey(0, SequenceNumber.Get() < 0 ? 0 : SequenceNumber.Get());
    }
};
