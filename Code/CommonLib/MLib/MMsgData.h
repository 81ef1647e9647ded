#pragma once

#include <cstdint>

// Description of a message's fixed header, as a base for message-data classes; the base itself
// describes an empty header.
class MMsgData
{
public:
    MMsgData() = default;
    virtual ~MMsgData() = default;

    virtual const char* GetTitle() const { return "EmptyMsgData"; }
    // The body after the header, with its length in bodyLength; none (and an error record) when
    // the message is not longer than the header.
    virtual const char* GetMsg(const char* data, int32_t length, int32_t& bodyLength);
    virtual int32_t GetMinimumLen() const { return 0; }
    virtual void SetMsgId(const char* /*data*/) {}
    virtual int64_t GetTime() const { return 0; }
};
