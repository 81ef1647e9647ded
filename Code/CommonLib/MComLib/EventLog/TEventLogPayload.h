#pragma once
// Payload layers of an event log: the bytes as stored, or escaped so that a line holds no line
// feed. Each also turns a replayed payload back into the entry's bytes.

#include "EventLogFormat.h"

#include <cstdint>
#include <cstring>
#include <memory>

// Payload written unchanged.
template <class IO> class TEventLogPayloadAsIs
{
public:
    static constexpr bool kEscaped = false;

    explicit TEventLogPayloadAsIs(IO& io) : mIO(io) {}

    // The bytes that the line stores for a payload: the payload itself.
    const char* Prepare(const char* data, uint64_t length, uint64_t& storedLength)
    {
        storedLength = length;
        return data;
    }
    void Write(const char* stored, uint64_t storedLength)
    {
        if (storedLength != 0)
            mIO.Write(stored, storedLength);
    }
    // The payload of a replayed line: in place.
    const char* Decode(const char* data, uint64_t length, uint64_t& decodedLength)
    {
        decodedLength = length;
        return data;
    }

private:
    IO& mIO;
};

// Payload escaped: bytes below 0x20 and the backslash become a backslash and the byte plus 0x20.
// The working buffer starts at 65,536 bytes and grows to twice the longest payload accepted, so
// that any escaped payload and any decoded line fit.
template <class IO> class TEventLogPayloadConvert
{
public:
    static constexpr bool kEscaped = true;
    static constexpr uint64_t kInitialBufferSize = 65536;

    explicit TEventLogPayloadConvert(IO& io)
        : mIO(io), mBuffer(new char[kInitialBufferSize]), mBufferSize(kInitialBufferSize)
    {
    }
    TEventLogPayloadConvert(const TEventLogPayloadConvert&) = delete;
    TEventLogPayloadConvert& operator=(const TEventLogPayloadConvert&) = delete;
    virtual ~TEventLogPayloadConvert() = default;

    // Escapes the payload into the working buffer.
    const char* Prepare(const char* data, uint64_t length, uint64_t& storedLength)
    {
        Reserve(2 * length);
        storedLength = EventLogFormat::Escape(data, length, mBuffer.get());
        return mBuffer.get();
    }
    void Write(const char* stored, uint64_t storedLength)
    {
        if (storedLength != 0)
            mIO.Write(stored, storedLength);
    }
    // Decodes a replayed payload: in place when it holds no backslash, else into the buffer.
    const char* Decode(const char* data, uint64_t length, uint64_t& decodedLength)
    {
        if (std::memchr(data, EventLogFormat::kEscape, length) == nullptr)
        {
            decodedLength = length;
            return data;
        }
        Reserve(length);
        decodedLength = EventLogFormat::Unescape(data, length, mBuffer.get());
        return mBuffer.get();
    }

    uint64_t GetBufferSize() const { return mBufferSize; }

private:
    void Reserve(uint64_t size)
    {
        if (size <= mBufferSize)
            return;
        mBuffer.reset(new char[size]);
        mBufferSize = size;
    }

    IO& mIO;
    std::unique_ptr<char[]> mBuffer;
    uint64_t mBufferSize;
};
