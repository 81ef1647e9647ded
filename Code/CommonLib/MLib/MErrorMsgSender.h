#pragma once
// Error-message senders: objects that turn an error into a message for another party, and the
// process-wide slot of the installed one. Error records are not forwarded through the slot.

#include "MError.h"

#include <cstdint>

class MErrorMsgSenderBase
{
public:
    // Empties the slot when this sender is the installed one.
    virtual ~MErrorMsgSenderBase();
    // Texts are nul-terminated and may be null.
    virtual void SendError(const char* sourceFile, uint32_t line, const char* group, const char* sysLogName,
                           const char* tag1, const char* information1, const char* tag2,
                           const char* information2, ERROR_LEVEL level, const char* message) = 0;
};

struct MErrorMsgSender
{
    // The installed sender, null until one is installed.
    static MErrorMsgSenderBase* mpMErrorMsgSenderBase;
};
