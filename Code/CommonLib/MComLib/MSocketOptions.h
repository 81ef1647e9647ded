#pragma once
// Keep-alive options of one socket; each option may be empty (the system default stays).
// Text form: items NAME=value separated by ';'.

#include "MBool.h"
#include "MCanBeEmpty.h"
#include "MIntX.h"
#include "MRecord.h"

#include <cstdint>
#include <string>

using MSocketOptionCount = MIntX<uint32_t, 4294967295u, 0u, 0u>;

#define MSOCKET_OPTIONS_FIELDS(X)                                                                            \
    X((MCanBeEmpty<MBool>), KeepAlive)                                                                       \
    X((MCanBeEmpty<MSocketOptionCount>), KeepAliveCount)                                                     \
    X((MCanBeEmpty<MSocketOptionCount>), KeepAliveIdle)                                                      \
    X((MCanBeEmpty<MSocketOptionCount>), KeepAliveInterval)

class MSocketOptions
{
public:
    M_RECORD_FIELDS(MSOCKET_OPTIONS_FIELDS)
    M_RECORD_ATTRIBUTES_DECLARE
    M_RECORD_WALKS_DECLARE(MSocketOptions)
    static const char* GetTag(uint64_t) { return nullptr; }
    static uint64_t GetAttributeLength(uint64_t i);

    void ConstObjectIterator(MObjectFormat& format) const
    {
        const_cast<MSocketOptions*>(this)->ObjectIterator(format);
    }
    // Description text of the set under a root name, and its reading back.
    void GetDescFormat(MDescFormat& format, const std::string& root);
    void SetDescFormat(MDescFormat& format, const std::string& root);

    // Parses an option text; false after logging the first error, the set then unchanged.
    bool Set(const std::string& text);
};
