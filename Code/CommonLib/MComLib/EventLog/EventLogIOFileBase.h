#pragma once
// IO layer of an event log that writes straight into a plain or gzip file.

#include "MError.h"
#include "MFileBaseText.h"
#include "MFileBasegz.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <type_traits>
#include <unistd.h>

namespace EventLogIO
{
inline constexpr const char* kFileBaseSource = "Code/CommonLib/MComLib/EventLog/EventLogIOFileBase";

// Creates the file exclusively with mode 0600: an existing file is never truncated.
inline bool CreateExclusive(const char* path)
{
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
    {
        MError(kFileBaseSource, __LINE__, ERROR_LEVEL_ERROR, "Cannot create log file [%s]: %s", path,
               std::strerror(errno));
        return false;
    }
    ::close(fd);
    return true;
}

// A failed write loses the entry: the process ends. The record names the file and the length,
// never the bytes (they may hold credentials).
[[noreturn]] inline void WriteFailed(const char* path, uint64_t length)
{
    MError(kFileBaseSource, 44, ERROR_LEVEL_CRITICAL, "Cannot write to log file [%s] Len[%d]", path,
           static_cast<int>(length));
    std::exit(1);
}
} // namespace EventLogIO

template <class Handler, class File> class TEventLogIOFileBase
{
public:
    static constexpr bool kGzip = std::is_same_v<File, MFileBasegz>;
    static constexpr uint64_t kBufferSize = kGzip ? 16384 : 262144;
    static constexpr bool kRamLog = false;

    explicit TEventLogIOFileBase(Handler& handler) : mHandler(handler), mFile(MakeFile()) {}
    TEventLogIOFileBase(const TEventLogIOFileBase&) = delete;
    TEventLogIOFileBase& operator=(const TEventLogIOFileBase&) = delete;
    virtual ~TEventLogIOFileBase() { Close(); }

    // Creates the file of the path (never over an existing one) and opens it for writing.
    virtual bool OpenFile(const char* path)
    {
        // A file still open (a second InitRecord) is closed first, never reused under a new name.
        Close();
        if (!mFile.Assign(path) || !EventLogIO::CreateExclusive(path))
            return false;
        return mFile.Open(EnumFileBaseOpenMode("wb"), true);
    }

    // Appends bytes to the file through a staging buffer, so that the three pieces of an entry
    // cost one copy each rather than three calls into the file class; a failure ends the process.
    void Write(const char* data, uint64_t length)
    {
        if (length > kStageSize - mStaged)
        {
            PushStaged();
            if (length >= kStageSize)
            {
                WriteToFile(data, length);
                mHandler.mByteCount += length;
                return;
            }
        }
        std::memcpy(mStage.get() + mStaged, data, length);
        mStaged += length;
        mHandler.mByteCount += length;
    }

    void Flush()
    {
        if (mFile.IsOpen())
            PushAndFlush();
    }
    // Everything written reaches the file before it closes; a failure ends the process.
    void Close()
    {
        if (mFile.IsOpen())
            PushAndFlush();
        mFile.Close(true);
    }
    bool IsOpen() const { return mFile.IsOpen(); }
    const char* GetName() const { return mFile.GetName(); }

protected:
    static File MakeFile()
    {
        if constexpr (kGzip)
            return File(kBufferSize, false);
        else
            return File(kBufferSize);
    }

    // Hands the staged bytes to the file class.
    void PushStaged()
    {
        if (mStaged == 0)
            return;
        const uint64_t staged = mStaged;
        mStaged = 0;
        WriteToFile(mStage.get(), staged);
    }
    // Pushes the staged bytes through the file class's buffer into the file.
    void PushAndFlush()
    {
        const uint64_t staged = mStaged;
        PushStaged();
        if (!mFile.Flush() || mFile.IsError())
            EventLogIO::WriteFailed(mFile.GetName(), staged);
    }
    void WriteToFile(const char* data, uint64_t length)
    {
        if (!mFile.WriteRaw(data, length))
            EventLogIO::WriteFailed(mFile.GetName(), length);
    }

    static constexpr uint64_t kStageSize = 65536;

    Handler& mHandler;
    File mFile;
    std::unique_ptr<char[]> mStage{new char[kStageSize]};
    uint64_t mStaged = 0;
};
