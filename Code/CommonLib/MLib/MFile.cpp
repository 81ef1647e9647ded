/*
 * Keeps one stdio stream, to a file or a pipe, together with its path, mode key and end-of-file
 * flag. Open gets the stream and Close gives it up; mIsOpen and mpFile change with them. Raw
 * reads, counted writes and renaming run through MFileSystem, while line reads use stdio directly.
 * Copy relies on mEof to tell the end of the source from a failed read.
 */
#include "MFile.h"

#include "MFileBase.h"
#include "MSourcePath.h"

#include <cstdarg>
#include <cstring>
#include <sys/stat.h>

MFile::MFile() : MFile("", false) {}

MFile::MFile(const char* path, bool isPipe)
    : MFilePath(path), mpFile(nullptr), mIsOpen(false), mIsPipe(isPipe), mOpenMode{}, mEof(false),
      mFileSize(0), mStdioBuffer{}
{
    SetOpenMode("r");
}

MFile::~MFile()
{
    // Virtual calls in a destructor stop at this class, so this Close runs even when a derived
    // class overrides it.
    if (mIsOpen)
        Close(false);
}

void MFile::SetOpenMode(const char* key)
{
    CopyModeKey(mOpenMode, key);
}

void MFile::Initialise(const char* path, bool isPipe)
{
    if (mIsOpen)
        Close(false);
    SetName(path);
    SetOpenMode("r");
    mIsOpen = false;
    mIsPipe = isPipe;
    mEof = false;
    mPipeCommand.clear();
}

void MFile::SetName(const char* path)
{
    Assign(path);
}

void MFile::SetIsPipe(bool isPipe, const char* commandTemplate)
{
    // Close hands mIsPipe on with the stream, so the flag must keep the value the stream was
    // opened with.
    if (mIsOpen)
        return;
    mIsPipe = isPipe;
    mPipeCommand = commandTemplate != nullptr ? commandTemplate : "";
}

std::string MFile::GetPipeName() const
{
    return MFileSystem::BuildPipeCommand(mPipeCommand, GetName());
}

void MFile::Set(FILE* stream)
{
    // Adopts a stream opened elsewhere, which Close and the destructor will then end; null marks
    // the object closed.
    mpFile = stream;
    mIsOpen = stream != nullptr;
    mEof = false;
}

bool MFile::Open(EnumFileOpenMode mode, bool quiet, ERROR_LEVEL level)
{
    // An open file reports success whatever mode is asked for, and keeps its present stream and
    // mode.
    if (mIsOpen)
        return true;
    if (GetName()[0] == '\0')
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "File has no name");
        return false;
    }
    mEof = false;
    SetOpenMode(mode.GetKey());
    MFileSystem::TraceOpen(GetName(), mOpenMode, quiet);
    mpFile = MFileSystem::OpenFileOrPipe(GetName(), mOpenMode, mIsPipe, mPipeCommand);
    if (mpFile == nullptr)
    {
        if (!quiet)
            MError(M_SOURCE, __LINE__, level, "Error opening file \"%s\" in mode \"%s\"", GetName(),
                   mOpenMode);
        return false;
    }
    // Measured after opening, so a mode that truncates starts at 0 and one that appends starts at
    // the existing length.
    struct stat info;
    if (::fstat(fileno(mpFile), &info) == 0)
        mFileSize = static_cast<int64_t>(info.st_size);
    mIsOpen = true;
    // setvbuf must precede the first read or write, and the buffer must outlive the stream, so the
    // object has to stay alive until the stream is closed.
    std::setvbuf(mpFile, mStdioBuffer, _IOFBF, sizeof mStdioBuffer);
    return true;
}

bool MFile::Close(bool quiet)
{
    if (!mIsOpen)
        return true;
    MFileSystem::TraceClose(GetName(), quiet);
    // Cleared before the result is known: a stdio stream can't be used again after a close, even a
    // failed one.
    mIsOpen = false;
    FILE* stream = mpFile;
    mpFile = nullptr;
    if (MFileSystem::CloseFileOrPipe(stream, mIsPipe) != 0)
    {
        if (!quiet)
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                   "Error closing file \"%s\" which was opened in mode \"%s\"", GetName(), mOpenMode);
        return false;
    }
    return true;
}

int64_t MFile::ReadRaw(char* destination, uint64_t length)
{
    return MFileSystem::ReadStream(mpFile, destination, length, mEof, GetName());
}

bool MFile::ReadLine(char* destination, uint64_t size)
{
    if (!CheckIfOpened())
        return false;
    if (mEof)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO,
               "Error reading from file \"%s\" since end of file already reached", GetName());
        return false;
    }
    if (size == 0)
        return false;
    destination[0] = '\0';
    // fgets takes an int bound and stores at most one byte less: with size 8, "abcdefghij" comes
    // back as "abcdefg" and then "hij".
    const int bound = size > static_cast<uint64_t>(INT32_MAX) ? INT32_MAX : static_cast<int>(size);
    if (std::fgets(destination, bound, mpFile) == nullptr)
    {
        // A last line without a line feed is still returned; only the call after it gets null and
        // raises mEof.
        if (std::feof(mpFile))
            mEof = true;
        else
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Error reading from file \"%s\"", GetName());
        return false;
    }
    const size_t length = std::strlen(destination);
    // "ab\r\n" has length 4: index 2 becomes the line feed and index 3 the terminator, leaving
    // "ab\n".
    if (length >= 2 && destination[length - 2] == '\r' && destination[length - 1] == '\n')
    {
        destination[length - 2] = '\n';
        destination[length - 1] = '\0';
    }
    return true;
}

bool MFile::WriteRaw(const char* source, uint64_t length)
{
    return MFileSystem::WriteCounted(*this, source, length);
}

bool MFile::Printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const bool written = MFileSystem::PrintfCounted(*this, format, args);
    va_end(args);
    return written;
}

bool MFile::WriteRawLine(const char* data, uint64_t length)
{
    if (!WriteRaw(data, length))
        return false;
    return WriteRaw("\n", 1);
}

bool MFile::WriteLine(const char* text)
{
    return WriteRawLine(text, std::strlen(text));
}

void MFile::Flush()
{
    if (mpFile != nullptr)
        std::fflush(mpFile);
}

bool MFile::CheckIfOpened() const
{
    if (mIsOpen)
        return true;
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "File is not opened");
    return false;
}

bool MFile::Exist() const
{
    if (mIsOpen)
        return true;
    if (GetName()[0] == '\0')
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "File has no name");
        return false;
    }
    return Exist(GetName());
}

int64_t MFile::GetSize() const
{
    // Asks the system, so bytes still in the stdio buffer are missing until Flush, whereas
    // mFileSize is a running count.
    struct stat info;
    if (mpFile == nullptr || !mIsOpen || ::fstat(fileno(mpFile), &info) != 0)
        return 0;
    return static_cast<int64_t>(info.st_size);
}

bool MFile::Seek(int64_t offset, int whence)
{
    if (mpFile == nullptr || !mIsOpen)
        return false;
    return ::fseeko(mpFile, static_cast<off_t>(offset), whence) == 0;
}

bool MFile::Exist(const char* path)
{
    return MFileBase::Exist(path);
}
bool MFile::Erase(const char* path)
{
    return MFileBase::Erase(path);
}
bool MFile::HaveWriteAccess(const char* path)
{
    return MFileBase::HaveWriteAccess(path);
}
bool MFile::HaveReadAccess(const char* path)
{
    return MFileBase::HaveReadAccess(path);
}
bool MFile::HaveReadWriteAccess(const char* path)
{
    return MFileBase::HaveReadWriteAccess(path);
}

bool MFile::Erase()
{
    if (!Close(false))
        return false;
    if (GetName()[0] == '\0')
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "File has no name");
        return false;
    }
    if (!Exist(GetName()))
        return false;
    if (!Erase(GetName()))
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Can't erase the file %s", GetName());
        return false;
    }
    return true;
}

bool MFile::Rename(const char* newPath)
{
    return MFileSystem::RenameAndReopen(
        *this, newPath, [this](const char* path) { SetName(path); },
        [this](const char* key) { return Open(EnumFileOpenMode(key), false, ERROR_LEVEL_ERROR); });
}

bool MFile::Copy(const char* destination)
{
    MFileSystem::TraceTransfer("Copy", GetName(), destination);
    // Closing first writes out buffered data and makes the copy start at the first byte.
    if (mIsOpen && !Close(false))
        return false;
    if (!Open(EnumFileOpenMode("r"), false, ERROR_LEVEL_ERROR))
        return false;
    MFile target(destination, false);
    if (!target.Open(EnumFileOpenMode("w"), false, ERROR_LEVEL_ERROR))
        return false; // the source stays open
    char piece[1024];
    bool ok = true;
    for (;;)
    {
        // A file of 2,500 bytes arrives as 1,024, 1,024 and 452; the third count is short and ends
        // the loop.
        const int64_t count = ReadRaw(piece, sizeof piece);
        if (count > 0 && !target.WriteRaw(piece, static_cast<uint64_t>(count)))
        {
            ok = false;
            break;
        }
        if (count < static_cast<int64_t>(sizeof piece))
        {
            // A short read is the end of the file or a reported read error.
            ok = ok && mEof;
            break;
        }
    }
    // Both closes run before the results are combined, so a failed one can't skip the other.
    // Buffered bytes may leave the target only here, so its close decides success too.
    const bool sourceClosed = Close(false);
    const bool targetClosed = target.Close(false);
    SetOpenMode("r");
    return ok && sourceClosed && targetClosed;
}
