/*
 * Cuts a stream that derived classes supply through ReadRaw into lines held in one fixed buffer.
 * ReadLine searches the unread bytes between mBufferPos and mBufferLen and calls ReadBuffer for
 * more when no line end is found. InitialiseOnOpen has to run for each new stream, or bytes left
 * from the last one would be read first. The static helpers work on paths alone and touch no
 * object.
 */
#include "MFileBase.h"

#include "MError.h"
#include "MSourcePath.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// Shared by every file that installs no splitter of its own; FindLine is const and keeps no state
// between calls.
MFileLineSplitter MFileBase::msFileLineSplitter(true);

bool MFileLineSplitter::FindLine(char* data, int32_t endChar, uint64_t length, uint64_t& lineLength,
                                 uint64_t& consumed) const
{
    char* end = static_cast<char*>(std::memchr(data, endChar, length));
    if (end == nullptr)
        return false;
    // For "ab\r\ncd" the line feed is at 3, so 4 bytes are consumed; dropping the CR leaves length
    // 2, and the terminator overwrites the CR.
    lineLength = static_cast<uint64_t>(end - data);
    consumed = lineLength + 1;
    if (endChar == '\n' && lineLength != 0 && data[lineLength - 1] == '\r')
        --lineLength;
    data[lineLength] = '\0';
    return true;
}

MFileBase::MFileBase(const char* path, uint64_t bufferSize, bool isPipe)
    : mpBuffer(nullptr), mBufferPos(0), mBufferLen(0), mBufferSize(0), mLineCount(0), mLineEndChar('\n'),
      mpLineSplitter(&msFileLineSplitter), mIsOpen(false), mIsPipe(false), mOpenMode{}, mEof(false),
      mFileSize(0), mSavedPosition(0)
{
    Initialise(path, isPipe);
    // One spare byte so that a line filling the whole buffer can still be zero-terminated.
    mpBuffer = new char[bufferSize + 1];
    mBufferSize = bufferSize;
}

MFileBase::~MFileBase()
{
    // Close is pure virtual and can't reach a derived class from here, so the derived class must
    // end its own stream.
    delete[] mpBuffer;
}

void MFileBase::Initialise(const char* path, bool isPipe)
{
    Assign(path);
    mIsOpen = false;
    SetOpenMode("r");
    mIsPipe = isPipe;
    mEof = false;
    mFileSize = 0;
    mPipeCommand.clear();
}

void MFileBase::InitialiseOnOpen()
{
    mLineCount = 0;
    mBufferLen = 0;
    mBufferPos = 0;
}

void MFileBase::SetOpenMode(const char* key)
{
    CopyModeKey(mOpenMode, key);
}

void MFileBase::SetIsPipe(bool isPipe, const char* commandTemplate)
{
    if (mIsOpen)
        return;
    mIsPipe = isPipe;
    mPipeCommand = commandTemplate != nullptr ? commandTemplate : "";
}

std::string MFileBase::GetPipeName() const
{
    return MFileSystem::BuildPipeCommand(mPipeCommand, GetName());
}

void MFileBase::TraceOpen(const char* mode, bool quiet) const
{
    MFileSystem::TraceOpen(GetName(), mode, quiet);
}

void MFileBase::TraceClose(bool quiet) const
{
    MFileSystem::TraceClose(GetName(), quiet);
}

bool MFileBase::ReadBuffer()
{
    // With position 90 and length 100 in a 100-byte buffer, 10 unread bytes move to the front and
    // up to 90 new ones follow. The move overwrites lines that ReadLine returned earlier, so their
    // pointers are good only until the next call.
    const uint64_t kept = mBufferLen - mBufferPos;
    if (mBufferPos != 0 && kept != 0)
        std::memmove(mpBuffer, mpBuffer + mBufferPos, kept);
    mBufferPos = 0;
    int64_t count = ReadRaw(mpBuffer + kept, mBufferSize - kept);
    if (count < 0)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Function ReadRaw() returned: %d",
               static_cast<int>(count));
        count = 0;
    }
    if (IsError() || count == 0)
    {
        mBufferLen = kept;
        return false;
    }
    mBufferLen = kept + static_cast<uint64_t>(count);
    if (mpLineSplitter->mDropEofMark && mpBuffer[mBufferLen - 1] == 0x1A)
        --mBufferLen;
    return true;
}

char* MFileBase::ReadLine(uint64_t& length)
{
    length = 0;
    if (mBufferLen == mBufferPos && !ReadBuffer())
        return nullptr;
    for (;;)
    {
        uint64_t lineLength = 0;
        uint64_t consumed = 0;
        char* start = mpBuffer + mBufferPos;
        if (mpLineSplitter->FindLine(start, mLineEndChar, mBufferLen - mBufferPos, lineLength, consumed))
        {
            mBufferPos += consumed;
            ++mLineCount;
            length = lineLength;
            return start;
        }
        // One unfinished line fills the buffer and no refill can add to it. When mBufferPos is
        // above 0, ReadBuffer can still make room by moving the rest down.
        if (mBufferPos == 0 && mBufferLen == mBufferSize)
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "LineFeed not found in full buffer %d",
                   static_cast<int>(mBufferLen));
            return nullptr;
        }
        // A last line without its end character gives null; its bytes stay buffered and can be
        // completed by a later call.
        if (!ReadBuffer())
            return nullptr;
    }
}

bool MFileBase::WriteRawLine(const char* data, uint64_t length)
{
    if (!WriteRaw(data, length))
        return false;
    ++mLineCount;
    return WriteRaw("\n", 1);
}

bool MFileBase::WriteLine(const char* text)
{
    return WriteRawLine(text, std::strlen(text));
}

bool MFileBase::CheckIfOpened() const
{
    if (mIsOpen)
        return true;
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "File is not opened");
    return false;
}

bool MFileBase::Exist() const
{
    if (mIsOpen)
        return true;
    if (IsEmpty())
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "File has no name");
        return false;
    }
    return Exist(GetName());
}

int64_t MFileBase::GetSize() const
{
    return MFileSystem::SizeOf(GetName());
}

bool MFileBase::Exist(const char* path)
{
    return ::access(path, F_OK) == 0;
}

bool MFileBase::Erase(const char* path)
{
    return ::remove(path) == 0;
}

bool MFileBase::Rename(const char* from, const char* to)
{
    // Replaces an existing target file, and fails when the two paths are on different file
    // systems.
    return ::rename(from, to) == 0;
}

bool MFileBase::HaveWriteAccess(const char* path)
{
    return ::access(path, W_OK) == 0;
}

bool MFileBase::HaveReadAccess(const char* path)
{
    return ::access(path, R_OK) == 0;
}

bool MFileBase::HaveReadWriteAccess(const char* path)
{
    return ::access(path, R_OK | W_OK) == 0;
}

int64_t MFileBase::GetLastWriteTime(const char* path)
{
    struct stat info;
    if (path == nullptr || ::stat(path, &info) != 0)
        return 0;
    return static_cast<int64_t>(info.st_mtime);
}

// Tries the deepest directory first and climbs until one exists or can be made, then comes back
// down creating the rest. For "/a/b/c/f.txt" with only "/a" present, "/a/b/c" fails, "/a/b" is
// made, then "/a/b/c". The part after the last separator is taken as a file name and is not
// created.
const char* MFileBase::CreateFolder(const char* path)
{
    if (path == nullptr)
        return nullptr;
    if (!MFilePath::Fits(path))
        return std::strerror(ENAMETOOLONG);
    std::string work(path);
    const size_t directoryEnd = work.find_last_of("/\\");
    // A bare file name needs no directory, which counts as success.
    if (directoryEnd == std::string::npos)
        return nullptr;
    size_t end = directoryEnd;
    bool parentExists = false; // a failure below an existing level is final
    for (;;)
    {
        // An empty prefix is the root of an absolute path: it always exists.
        const bool created = end == 0 || ::mkdir(work.substr(0, end).c_str(), 0777) == 0 || errno == EEXIST;
        if (created)
        {
            parentExists = true;
            if (end == directoryEnd)
                return nullptr;
            // Down one level: the next separator ends the next prefix, and directoryEnd is the
            // last stop.
            end = work.find_first_of("/\\", end + 1);
            if (end == std::string::npos || end > directoryEnd)
                end = directoryEnd;
            continue;
        }
        const int error = errno;
        if (error == EACCES || parentExists)
            return std::strerror(error);
        const size_t previous = work.find_last_of("/\\", end - 1);
        if (previous == std::string::npos)
            return std::strerror(error);
        end = previous;
    }
}
