#pragma once
// IO layer of an event log that keeps everything in a fixed memory buffer of 1 MiB chunks and
// writes it into the file that is open when the log is destroyed.

#include "EventLogIOFileBase.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace EventLogIO
{
inline constexpr const char* kRamLogSource = "Code/CommonLib/MComLib/EventLog/EventLogIORamLog";
}

template <class Handler, class File> class TEventLogIORamLog : public TEventLogIOFileBase<Handler, File>
{
    using Base = TEventLogIOFileBase<Handler, File>;

public:
    static constexpr uint64_t kChunkSize = 1048576;
    static constexpr bool kRamLog = true;

    explicit TEventLogIORamLog(Handler& handler) : Base(handler) {}

    // Writes the buffer into the open file; the file object then closes it.
    ~TEventLogIORamLog() override
    {
        uint64_t left = mUsed;
        if (left != 0 && !this->mFile.IsOpen())
            MError(EventLogIO::kRamLogSource, __LINE__, ERROR_LEVEL_ERROR,
                   "Ram log of %llu bytes not written: no log file is open",
                   static_cast<unsigned long long>(left));
        for (size_t i = 0; i < mChunks.size() && left != 0 && this->mFile.IsOpen(); ++i)
        {
            const uint64_t piece = std::min(left, kChunkSize);
            if (!this->mFile.WriteRaw(mChunks[i].get(), piece))
                EventLogIO::WriteFailed(this->mFile.GetName(), piece);
            this->mHandler.mByteCount += piece;
            left -= piece;
        }
        mChunks.clear();
        // The base closes the file, pushing it out first.
    }

    // Allocates sizeMeg chunks of 1 MiB: the whole capacity, never grown.
    void Init(uint32_t sizeMeg)
    {
        MError(EventLogIO::kRamLogSource, 56, ERROR_LEVEL_INFO, "Allocating ram log buffer [%u MB]", sizeMeg);
        mChunks.clear();
        mChunks.reserve(sizeMeg);
        for (uint32_t i = 0; i < sizeMeg; ++i)
            mChunks.emplace_back(new char[kChunkSize]);
        mCapacity = static_cast<uint64_t>(sizeMeg) * kChunkSize;
        mUsed = 0;
    }

    // Copies bytes into the buffer, chunk by chunk; bytes beyond the capacity end the process.
    void Write(const char* data, uint64_t length)
    {
        if (length > mCapacity - mUsed)
        {
            MError(EventLogIO::kRamLogSource, 69, ERROR_LEVEL_CRITICAL,
                   "Cannot write to ram log, buffer too small [%d MB]",
                   static_cast<int>(mCapacity / kChunkSize));
            std::exit(1);
        }
        while (length != 0)
        {
            const uint64_t offset = mUsed % kChunkSize;
            const uint64_t piece = std::min(length, kChunkSize - offset);
            std::memcpy(mChunks[mUsed / kChunkSize].get() + offset, data, piece);
            mUsed += piece;
            data += piece;
            length -= piece;
        }
    }

    // Nothing to push: the file receives the buffer at destruction.
    void Flush() {}

    uint64_t GetCapacity() const { return mCapacity; }
    uint64_t GetUsed() const { return mUsed; }

private:
    std::vector<std::unique_ptr<char[]>> mChunks;
    uint64_t mCapacity = 0;
    uint64_t mUsed = 0;
};
