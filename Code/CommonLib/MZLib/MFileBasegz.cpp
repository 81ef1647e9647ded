/*
 * Puts a zlib stream behind the MFileBase interface, fed by a disk file or by a command run
 * through a pipe. Open builds the stream completely before it sets mpGzFile and mIsOpen, so a
 * failed open leaves the object closed; Close releases the stream first and the pipe after it.
 * ReadRaw and WriteRaw move the bytes, and Read takes its lines from the inherited ReadLine. With
 * mRetryAtEof set, the end of the data is a passing state that is cleared for another attempt.
 */
#include "MFileBasegz.h"

#include "MError.h"
#include "MSourcePath.h"
#include "MTrace.h"

#include <cstring>
#include <limits>
#include <ostream>
#include <unistd.h>
#include <zlib.h>

namespace
{
gzFile Stream(void* handle)
{
    return static_cast<gzFile>(handle);
}

// zlib counts in unsigned int. A plain cast would turn a length of 4294967296 into 0; here it
// becomes the largest unsigned value.
unsigned ClampCount(uint64_t length)
{
    return length > std::numeric_limits<unsigned>::max() ? std::numeric_limits<unsigned>::max()
                                                         : static_cast<unsigned>(length);
}
} // namespace

// The order is shared with kCodes, with FromOpenMode and with NeedsSizeCheck, which takes entries
// 0 and 3 as the read modes.
const char* const EnumFileBasegzOpenMode::ListFileBasegzOpenMode[kCount] = {"rb",  "wb",  "ab",
                                                                            "r+b", "w+b", "a+b"};

// Key 7, the second entry of the binary run, gives 7 % 6 = 1 and so "wb".
EnumFileBasegzOpenMode EnumFileBasegzOpenMode::FromOpenMode(const EnumFileBaseOpenMode& mode)
{
    // The twelve modes come in two runs of six (text, then binary) in the gzip modes' order.
    return EnumFileBasegzOpenMode(static_cast<uint8_t>(mode.FindKeyExactLength() % kCount));
}

MFileBasegz::MFileBasegz(const char* path, uint64_t bufferSize, bool retryAtEof)
    : MFileBase(path, bufferSize, false), mpGzFile(nullptr), mRetryAtEof(retryAtEof), mpPipe(nullptr)
{
    Initialise(path);
}

MFileBasegz::MFileBasegz(uint64_t bufferSize, bool retryAtEof) : MFileBasegz("", bufferSize, retryAtEof) {}

MFileBasegz::~MFileBasegz()
{
    // Closing belongs here, because once the base destructor runs this class's Close can no longer
    // be reached through the virtual call.
    if (mIsOpen)
        Close(false);
}

// Resets the state without closing anything, so it is to be called only while no stream is open.
void MFileBasegz::Initialise(const char* path)
{
    Assign(path);
    SetOpenMode("rb");
    mIsOpen = false;
    mIsPipe = false;
    mEof = false;
    mpGzFile = nullptr;
}

bool MFileBasegz::Open(EnumFileBaseOpenMode mode, bool quiet)
{
    // An open file stays as it is: the call succeeds and the requested mode is ignored.
    if (mIsOpen)
        return true;
    SetOpenMode(mode.GetKey());
    InitialiseOnOpen();
    const EnumFileBasegzOpenMode gzMode = EnumFileBasegzOpenMode::FromOpenMode(mode);
    if (IsEmpty())
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "File has no name");
        return false;
    }
    mEof = false;
    TraceOpen(gzMode.GetString(), quiet);

    gzFile stream = nullptr;
    // A gzip stream cannot be read and written at once: zlib refuses the update modes. They are
    // refused here before the file is touched (a "w+b" open must not truncate it).
    const bool update = std::strchr(gzMode.GetString(), '+') != nullptr;
    if (update)
        stream = nullptr;
    else if (mIsPipe)
    {
        // The name is a command line in this case. popen knows only one direction, so append is
        // treated as write.
        mpPipe = ::popen(GetName(), gzMode.GetString()[0] == 'r' ? "r" : "w");
        if (mpPipe != nullptr)
        {
            // zlib closes its own copy of the descriptor; the pipe itself is closed (and its
            // process waited for) on Close.
            const int fd = ::dup(fileno(mpPipe));
            stream = fd < 0 ? nullptr : ::gzdopen(fd, gzMode.GetString());
            if (stream == nullptr)
            {
                if (fd >= 0)
                    ::close(fd);
                ::pclose(mpPipe);
                mpPipe = nullptr;
            }
        }
    }
    else if (!gzMode.NeedsSizeCheck() || GetSize() > 9)
    {
        const int fd = MFileSystem::OpenDescriptor(GetName(), gzMode.GetString());
        if (fd >= 0)
        {
            // On success zlib owns the descriptor and closes it with the stream; on failure it is
            // still ours to close.
            stream = ::gzdopen(fd, gzMode.GetString());
            if (stream == nullptr)
                ::close(fd);
        }
        if (stream != nullptr)
        {
            // IsError looks at mpGzFile, so the member is lent the new stream for this one test
            // and cleared again until the open has succeeded.
            mpGzFile = stream;
            if (IsError())
            {
                ::gzclose(stream);
                stream = nullptr;
            }
            mpGzFile = nullptr;
        }
    }
    // Update modes, files too short to read and failed system calls all end here.
    if (stream == nullptr)
    {
        if (!quiet)
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Error opening file \"%s\" in mode \"%s\"",
                   GetName(), gzMode.GetString());
        return false;
    }
    mpGzFile = stream;
    mIsOpen = true;
    mFileSize = 0;
    return true;
}

bool MFileBasegz::Open(EnumFileOpenMode mode, bool quiet)
{
    return Open(mode.ToBaseOpenMode(), quiet);
}

bool MFileBasegz::Close(bool quiet)
{
    if (!mIsOpen)
        return true;
    TraceClose(quiet);
    // gzclose must precede pclose: it writes out pending data and closes the duplicated
    // descriptor. While that is open, a command reading to the end of its input would not finish,
    // and pclose would keep waiting.
    int result = ::gzclose(Stream(mpGzFile));
    mpGzFile = nullptr;
    mIsOpen = false;
    if (mpPipe != nullptr)
    {
        // A command that ends with a non-zero status makes the close fail, unless zlib has already
        // given an error of its own.
        if (::pclose(mpPipe) != 0 && result == Z_OK)
            result = Z_ERRNO;
        mpPipe = nullptr;
    }
    if (result != Z_OK)
    {
        if (!quiet)
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                   "Error closing file \"%s\" which was opened in mode \"%s\"", GetName(),
                   EnumFileBaseOpenMode(mOpenMode).GetString());
        // The file counts as closed even now, so a second Close returns true.
        return false;
    }
    return true;
}

bool MFileBasegz::Flush()
{
    if (!CheckIfOpened())
        return false;
    // A sync flush makes everything written so far decodable without ending the stream, at some
    // cost in compression.
    return ::gzflush(Stream(mpGzFile), Z_SYNC_FLUSH) == Z_OK;
}

bool MFileBasegz::IsError() const
{
    if (mpGzFile == nullptr)
        return false;
    int error = Z_OK;
    ::gzerror(Stream(mpGzFile), &error);
    return error != Z_OK && error != Z_STREAM_END;
}

int64_t MFileBasegz::ReadRaw(char* destination, uint64_t length)
{
    if (mpGzFile == nullptr)
        return 0;
    // The count may be smaller than requested. An error also comes back as 0, so only IsError
    // tells it from the end of the data.
    const int count = ::gzread(Stream(mpGzFile), destination, ClampCount(length));
    return count < 0 ? 0 : count;
}

bool MFileBasegz::WriteRaw(const char* source, uint64_t length)
{
    if (!CheckIfOpened())
        return false;
    // gzwrite reports failure as 0, which is why an empty write is sorted out before the call.
    if (length != 0 && ::gzwrite(Stream(mpGzFile), source, ClampCount(length)) == 0)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Error writing to file \"%s\"", GetName());
        return false;
    }
    mEof = false;
    return true;
}

bool MFileBasegz::WriteString(const char* text)
{
    return WriteRaw(text, std::strlen(text));
}

bool MFileBasegz::CheckWrittenLen(int64_t count) const
{
    // Only a negative count is a failure; 0 passes.
    if (count >= 0)
        return true;
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Error writing to file \"%s\"", GetName());
    return false;
}

bool MFileBasegz::Read(char* destination, uint64_t maxLength)
{
    uint64_t length = 0;
    if (const char* line = ReadLine(length))
    {
        // A longer line is cut, no NUL is added, and the caller is not told the length.
        std::memcpy(destination, line, length < maxLength ? length : maxLength);
        return true;
    }
    // In retry mode a missing line is not reported, whatever the cause; the state is cleared so
    // that the next call can find data added since.
    if (mRetryAtEof)
    {
        ClearEof();
        return false;
    }
    // Separates the normal end of the data, which is silent, from a read error.
    if (mpGzFile != nullptr && ::gzeof(Stream(mpGzFile)))
    {
        mEof = true;
        return false;
    }
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Error reading from file \"%s\"", GetName());
    return false;
}

void MFileBasegz::ClearEof()
{
    mEof = false;
    // Resets zlib's own end and error flags; clearing mEof alone would leave the stream refusing
    // to read on.
    if (mpGzFile != nullptr && mIsOpen)
        ::gzclearerr(Stream(mpGzFile));
}
