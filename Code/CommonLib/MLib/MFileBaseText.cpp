/*
 * Implements a buffered file on a stdio stream, leaving most of the stream work to the MFileSystem
 * helpers. Open sets mpFile and mIsOpen, reads and writes go through mpFile, and Close resets
 * both. Writes made through WriteRaw and Printf also advance mFileSize, which SavePosition later
 * takes as the position to return to. Rename closes and reopens an open file, so mpFile may be a
 * different stream afterwards.
 */
#include "MFileBaseText.h"

#include "MError.h"
#include "MSourcePath.h"

#include <cstdarg>
#include <cstring>

MFileBaseText::MFileBaseText(const char* path, uint64_t bufferSize, bool isPipe)
    : MFileBase(path, bufferSize, isPipe), mpFile(nullptr), mStdioBuffer{}
{
}

MFileBaseText::MFileBaseText(uint64_t bufferSize) : MFileBaseText("", bufferSize, false) {}

MFileBaseText::~MFileBaseText()
{
    // The stream buffers in mStdioBuffer, a member of this object, so it has to be closed before
    // the object's memory goes away.
    if (mIsOpen)
        Close(false);
}

void MFileBaseText::Initialise(const char* path, bool isPipe)
{
    if (mIsOpen)
        Close(false);
    Assign(path);
    mIsPipe = isPipe;
    mIsOpen = false;
    mEof = false;
    std::memset(mStdioBuffer, 0, sizeof mStdioBuffer);
}

// Close leaves an adopted standard input or output open, because CloseFileOrPipe skips those two;
// another adopted stream is closed like one opened here.
void MFileBaseText::Set(FILE* stream)
{
    mEof = false;
    mpFile = stream;
    mIsOpen = true;
}

bool MFileBaseText::Open(EnumFileBaseOpenMode mode, bool quiet)
{
    // An open file counts as success and keeps its present mode; the requested mode is ignored.
    if (mIsOpen)
        return true;
    if (IsEmpty())
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "File has no name");
        return false;
    }
    InitialiseOnOpen();
    mEof = false;
    SetOpenMode(mode.GetKey());
    TraceOpen(mOpenMode, quiet);
    mpFile = MFileSystem::OpenFileOrPipe(GetName(), mOpenMode, mIsPipe, mPipeCommand);
    if (mpFile == nullptr)
    {
        if (!quiet)
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Error opening file \"%s\" in mode \"%s\"",
                   GetName(), mOpenMode);
        return false;
    }
    mFileSize = GetSize();
    mIsOpen = true;
    // setvbuf has to come before the first read or write on the stream.
    std::setvbuf(mpFile, mStdioBuffer, _IOFBF, sizeof mStdioBuffer);
    return true;
}

bool MFileBaseText::Open(EnumFileOpenMode mode, bool quiet)
{
    return Open(mode.ToBaseOpenMode(), quiet);
}

bool MFileBaseText::Close(bool quiet)
{
    if (!mIsOpen)
        return true;
    TraceClose(quiet);
    // The state is reset before the close call, so a failed close also leaves the object closed; a
    // stream must not be used again after fclose, even one that failed.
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

bool MFileBaseText::Flush()
{
    if (mpFile == nullptr)
        return false;
    std::fflush(mpFile);
    return true;
}

bool MFileBaseText::IsError() const
{
    return mpFile != nullptr && std::ferror(mpFile) != 0;
}

// The position is the counted size, not the stream's own offset: with a size of 100 saved and 40
// bytes written since, RecallPosition seeks back to 100.
void MFileBaseText::SavePosition()
{
    mSavedPosition = mFileSize;
}

int MFileBaseText::RecallPosition()
{
    if (mpFile == nullptr)
        return -1;
    return ::fseeko(mpFile, static_cast<off_t>(mSavedPosition), SEEK_SET);
}

// mEof is passed by reference and is set when the read comes up short at the end of the file.
int64_t MFileBaseText::ReadRaw(char* destination, uint64_t length)
{
    return MFileSystem::ReadStream(mpFile, destination, length, mEof, GetName());
}

bool MFileBaseText::WriteRaw(const char* source, uint64_t length)
{
    return MFileSystem::WriteCounted(*this, source, length);
}

bool MFileBaseText::Printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const bool written = MFileSystem::PrintfCounted(*this, format, args);
    va_end(args);
    return written;
}

bool MFileBaseText::Erase()
{
    // Close returns true for a file that is not open, so a closed file can be erased by its name
    // too.
    if (!Close(false))
        return false;
    if (!MFileBase::Exist(GetName()))
        return false;
    if (!MFileBase::Erase(GetName()))
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Can't erase the file %s", GetName());
        return false;
    }
    return true;
}

bool MFileBaseText::Rename(const char* newPath)
{
    // The reopen key comes from NonTruncatingMode: a file open in "wb" comes back in "ab" and
    // keeps its content, whereas "wb" would empty it.
    return MFileSystem::RenameAndReopen(
        *this, newPath, [this](const char* path) { Assign(path); },
        [this](const char* key) { return Open(EnumFileBaseOpenMode(key), false); });
}
