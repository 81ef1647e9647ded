#pragma once

#include "MVal.h"
#include "MZString.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// The path of a file object: a text of at most 260 characters, zero-terminated. A longer path
// is refused with an error record (the path is left unchanged), never cut.
class MFilePath : public MZString<260, MValAccept>
{
public:
    static constexpr size_t kMaxLength = 260;

    MFilePath() = default;
    explicit MFilePath(const char* path) { Assign(path); }

    const char* GetPath() const { return GetString(); }
    // Returns false (and leaves the path unchanged) when the path is too long.
    bool Assign(const char* path);

    static bool Fits(const char* path);
};

// Helpers the file classes share.
namespace MFileSystem
{
// Opens a stdio stream on a path with a stdio mode key; files it creates get mode 0600.
FILE* OpenStream(const char* path, const char* mode);
// Opens a descriptor as the stdio mode would; created files get mode 0600. -1 on failure.
int OpenDescriptor(const char* path, const char* mode);
// The command of a pipe: the template with every "%FILE%" replaced by the shell-quoted path,
// or the path itself for an empty template.
std::string BuildPipeCommand(const std::string& commandTemplate, const char* path);
// The path quoted for the shell.
std::string ShellQuote(const char* path);
// The key to reopen a file with after a rename: truncating keys become appending ones.
const char* NonTruncatingMode(const char* key);
// The format of the rename error record for a system error number (two %s: old and new path).
const char* RenameErrorFormat(int error);
// Size of the file at a path (0 when it cannot be had).
long long SizeOf(const char* path);

// The stdio side shared by the plain file classes; failures are logged with the path.
// Opens the file, or starts the pipe command: writing for "w" and "wb", reading for other keys.
FILE* OpenFileOrPipe(const char* path, const char* mode, bool isPipe, const std::string& pipeCommand);
// Closes the stream (pipe-close for a pipe); standard input and output are never closed.
// The close call's result: 0 on success.
int CloseFileOrPipe(FILE* stream, bool isPipe);
// Reads up to length bytes; a short read at the end sets eof, any other gives a record and 0.
int64_t ReadStream(FILE* stream, char* destination, uint64_t length, bool& eof, const char* path);
// Writes all bytes, or logs the write error and returns false.
bool WriteStream(FILE* stream, const char* source, uint64_t length, const char* path);
// Formatted output; the count written, or -1 after the write error record.
int PrintfStream(FILE* stream, const char* path, const char* format, va_list args);
// Renames a file, logging the failure with the text chosen by the system error.
bool RenameLogged(const char* from, const char* to);
// Trace lines of the file classes, written at trace level 2 or more.
void TraceOpen(const char* path, const char* mode, bool quiet);
void TraceClose(const char* path, bool quiet);
void TraceTransfer(const char* what, const char* from, const char* to);

// Writes all bytes to an open file object's stream, adds them to its size and clears its end
// of file; false (with the error record) for a closed file or a failed write.
template <class File> bool WriteCounted(File& file, const char* source, uint64_t length)
{
    if (!file.CheckIfOpened() || !WriteStream(file.mpFile, source, length, file.GetName()))
        return false;
    file.mFileSize += static_cast<int64_t>(length);
    file.mEof = false;
    return true;
}

// Formatted output to an open file object's stream, counted like WriteCounted.
template <class File> bool PrintfCounted(File& file, const char* format, va_list args)
{
    if (!file.CheckIfOpened())
        return false;
    const int count = PrintfStream(file.mpFile, file.GetName(), format, args);
    if (count < 0)
        return false;
    file.mFileSize += count;
    file.mEof = false;
    return true;
}

// Renames the file of a file object: an open file is closed, renamed and reopened under its new
// name with a mode that does not truncate. A failed rename keeps the old path (reopened likewise)
// and returns false. setPath takes the new path; reopen opens with a given mode key.
template <class File, class SetPath, class Reopen>
bool RenameAndReopen(File& file, const char* newPath, SetPath setPath, Reopen reopen)
{
    TraceTransfer("Rename", file.GetName(), newPath);
    if (!MFilePath::Fits(newPath))
        return file.Assign(newPath); // refused with its error record
    const bool wasOpen = file.IsOpen();
    const std::string mode(NonTruncatingMode(file.GetOpenMode()));
    const char* key = mode.c_str();
    if (wasOpen && !file.Close(false))
        return false;
    if (!RenameLogged(file.GetName(), newPath))
    {
        if (wasOpen)
            reopen(key);
        return false;
    }
    setPath(newPath);
    return wasOpen ? reopen(key) : true;
}
} // namespace MFileSystem
