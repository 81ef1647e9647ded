#include "MFileBaseText.h"

#include "MError.h"
#include "MSourcePath.h"
#include "MTrace.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <ostream>

MFileBaseText::MFileBaseText(const char* path, uint64_t bufferSize, bool isPipe)
    : MFileBase(path, bufferSize, isPipe), mpFile(nullptr), mStdioBuffer{}
{
}

MFileBaseText::MFileBaseText(uint64_t bufferSize) : MFileBaseText("", bufferSize, false) {}

MFileBaseText::~MFileBaseText()
{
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

void MFileBaseText::Set(FILE* stream)
{
    mEof = false;
    mpFile = stream;
    mIsOpen = true;
}

bool MFileBaseText::Open(EnumFileBaseOpenMode mode, bool quiet)
{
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
    if (mIsPipe)
    {
        const bool write = std::strcmp(mOpenMode, "w") == 0 || std::strcmp(mOpenMode, "wb") == 0;
        mpFile = ::popen(GetPipeName().c_str(), write ? "w" : "r");
    }
    else
        mpFile = MFileSystem::OpenStream(GetName(), mOpenMode);
    if (mpFile == nullptr)
    {
        if (!quiet)
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Error opening file \"%s\" in mode \"%s\"", GetName(),
                   mOpenMode);
        return false;
    }
    mFileSize = GetSize();
    mIsOpen = true;
    std::setvbuf(mpFile, mStdioBuffer, _IOFBF, sizeof mStdioBuffer);
    return true;
}

bool MFileBaseText::Open(EnumFileOpenMode mode, bool quiet) { return Open(mode.ToBaseOpenMode(), quiet); }

bool MFileBaseText::Close(bool quiet)
{
    if (!mIsOpen)
        return true;
    TraceClose(quiet);
    mIsOpen = false;
    FILE* stream = mpFile;
    mpFile = nullptr;
    if (stream == stdin || stream == stdout)
        return true;
    const int result = mIsPipe ? ::pclose(stream) : std::fclose(stream);
    if (result != 0)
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

bool MFileBaseText::IsError() const { return mpFile != nullptr && std::ferror(mpFile) != 0; }

void MFileBaseText::SavePosition() { mSavedPosition = mFileSize; }

int MFileBaseText::RecallPosition()
{
    if (mpFile == nullptr)
        return -1;
    return ::fseeko(mpFile, static_cast<off_t>(mSavedPosition), SEEK_SET);
}

int64_t MFileBaseText::ReadRaw(char* destination, uint64_t length)
{
    if (mpFile == nullptr)
        return 0;
    const size_t count = ::fread_unlocked(destination, 1, length, mpFile);
    if (count == length)
        return static_cast<int64_t>(count);
    if (std::feof(mpFile))
    {
        mEof = true;
        return static_cast<int64_t>(count);
    }
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Error reading from file \"%s\"", GetName());
    return 0;
}

bool MFileBaseText::WriteRaw(const char* source, uint64_t length)
{
    if (!CheckIfOpened())
        return false;
    // An object belongs to one thread: the stream's lock is not needed.
    if (::fwrite_unlocked(source, 1, length, mpFile) == length)
    {
        mFileSize += static_cast<int64_t>(length);
        mEof = false;
        return true;
    }
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Error writing to file \"%s\"", GetName());
    return false;
}

bool MFileBaseText::Printf(const char* format, ...)
{
    if (!CheckIfOpened())
        return false;
    va_list args;
    va_start(args, format);
    const int count = std::vfprintf(mpFile, format, args);
    va_end(args);
    if (count < 0)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Error writing to file \"%s\"", GetName());
        return false;
    }
    mFileSize += count;
    mEof = false;
    return true;
}

bool MFileBaseText::Erase()
{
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

bool MFileBaseText::Reopen(const char* key)
{
    return Open(EnumFileBaseOpenMode(MFileSystem::NonTruncatingMode(key)), false);
}

bool MFileBaseText::Rename(const char* newPath)
{
    if (MTrace::mTraceLevel >= 2 && tttt != nullptr)
        *tttt << "Rename file [" << GetName() << " to " << newPath << "]" << std::endl;
    if (!MFilePath::Fits(newPath))
        return Assign(newPath); // refused with its error record
    const bool wasOpen = mIsOpen;
    const std::string key(mOpenMode);
    if (wasOpen && !Close(false))
        return false;
    if (!MFileBase::Rename(GetName(), newPath))
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, MFileSystem::RenameErrorFormat(errno), GetName(), newPath);
        if (wasOpen)
            Reopen(key.c_str());
        return false;
    }
    Assign(newPath);
    return wasOpen ? Reopen(key.c_str()) : true;
}
