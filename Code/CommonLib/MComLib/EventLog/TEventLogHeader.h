#pragma once
// Header layer of an event log: keeps the 21- or 25-byte record header up to date for each entry
// and writes it through the IO layer.

#include "EventEntry.h"
#include "EventLogFormat.h"
#include "MDateTimeTextMicro.h"
#include "MHexCode.h"
#include "MIToA.h"

#include <cstdint>
#include <cstring>

// Micro header: id, direction, '_', stamp.
struct EventLogHeaderMicro
{
    static constexpr uint64_t kSize = EventLogFormat::kMicroHeaderSize;
    static constexpr char kFormChar = '_';
    static constexpr bool kBinary = false;
};

// Binary header: id, direction, 'b', stamp, four digits of the stored payload length.
struct EventLogHeaderBinary
{
    static constexpr uint64_t kSize = EventLogFormat::kBinaryHeaderSize;
    static constexpr char kFormChar = 'b';
    static constexpr bool kBinary = true;
};

template <class IO, class Form> class TEventLogHeader
{
public:
    static constexpr uint64_t kSize = Form::kSize;
    static constexpr bool kBinary = Form::kBinary;

    explicit TEventLogHeader(IO& io) : mIO(io), mUpdater(mHeader + EventLogFormat::kStampOffset)
    {
        std::memset(mHeader, ' ', sizeof mHeader);
        std::memcpy(mHeader, "000I", 4);
        mHeader[4] = Form::kFormChar;
        if constexpr (kBinary)
            std::memcpy(mHeader + EventLogFormat::kLengthOffset, "0000", 4);
    }
    TEventLogHeader(const TEventLogHeader&) = delete;
    TEventLogHeader& operator=(const TEventLogHeader&) = delete;

    // Brings the header up to date for the entry (id 0 to 4095, stored payload length at most
    // 9999 in the binary form: the caller checks both) and writes it.
    void Write(const EventEntry& entry, uint64_t storedLength)
    {
        mUpdater.UpdateTextFromDateTime(entry.mTime.mValue);
        std::memcpy(mHeader, IToH::Get(static_cast<uint32_t>(entry.mId)), 3);
        mHeader[3] = static_cast<char>(entry.mDirection);
        if constexpr (kBinary)
            std::memcpy(mHeader + EventLogFormat::kLengthOffset,
                        MIToA::msDigitGroup[storedLength % 10000].data(), 4);
        mIO.Write(mHeader, kSize);
    }

    const char* GetBytes() const { return mHeader; }

private:
    IO& mIO;
    char mHeader[kSize];
    MDateTimeTextDeltaUpdater mUpdater;
};
