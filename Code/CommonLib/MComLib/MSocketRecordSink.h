#pragma once

#include "MError.h"

#include <string>

// Where a socket's records of its connection's life go (connected, closed, a connect, receive or
// send that failed) when its owner limits them: each with a kind that names the record and the
// peer, and its level.
class MSocketRecordSink
{
public:
    virtual ~MSocketRecordSink() = default;
    virtual void Record(const std::string& kind, ERROR_LEVEL level, const std::string& text) = 0;
};
