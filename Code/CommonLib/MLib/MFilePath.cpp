/*
 * Checks and stores file paths, and supplies the system-level steps that the file classes share:
 * opening, closing, transferring, renaming and tracing. Opening runs from OpenFileOrPipe either to
 * OpenStream and OpenDescriptor or to popen with a built command. The stream must go back through
 * CloseFileOrPipe with the same pipe flag, since pipes and files are closed by different calls.
 * The helpers keep no state of their own; callers pass in the stream, path and flags.
 */
#include "MFilePath.h"

#include "MError.h"
#include "MSourcePath.h"
#include "MStringUtil.h"
#include "MTrace.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

bool MFilePath::Fits(const char* path)
{
    // Null fits because Assign takes it as clearing the path. 260 characters fit, 261 do not.
    return path == nullptr || std::strlen(path) <= kMaxLength;
}

bool MFilePath::Assign(const char* path)
{
    if (path == nullptr)
    {
        Clear();
        return true;
    }
    const size_t length = std::strlen(path);
    if (length > kMaxLength)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "File name \"%.60s...\" is longer than %d characters",
               path, static_cast<int>(kMaxLength));
        return false;
    }
    // The qualified name is needed: Assign of this class hides the base's version.
    MZString::Assign(path, length);
    return true;
}

namespace MFileSystem
{
int OpenDescriptor(const char* path, const char* mode)
{
    int flags = 0;
    // Only the first letter and the '+' count, so "r+b" gives O_RDWR; the 'b' has no effect on
    // POSIX systems.
    const bool update = std::strchr(mode, '+') != nullptr;
    switch (mode[0])
    {
    case 'r':
        flags = update ? O_RDWR : O_RDONLY;
        break;
    case 'w':
        flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
        break;
    case 'a':
        flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        break;
    default:
        // Sets errno as a failed open would, so callers can treat both failures alike.
        errno = EINVAL;
        return -1;
    }
    // O_CLOEXEC keeps the descriptor from being inherited by programs started later, such as pipe
    // commands.
    return ::open(path, flags | O_CLOEXEC, 0600);
}

FILE* OpenStream(const char* path, const char* mode)
{
    const int fd = OpenDescriptor(path, mode);
    if (fd < 0)
        return nullptr;
    // fdopen neither creates nor truncates, so that has already been done through the open flags.
    FILE* stream = ::fdopen(fd, mode);
    if (stream == nullptr)
    {
        // The descriptor still belongs to this function when fdopen fails, and closing it may
        // overwrite the errno the caller needs.
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return stream;
}

std::string ShellQuote(const char* path)
{
    std::string quoted("'");
    for (const char* p = path; *p != '\0'; ++p)
    {
        // Nothing can be escaped inside single quotes, so the quoting is ended, an escaped quote
        // added and the quoting resumed: it's becomes 'it'\''s'.
        if (*p == '\'')
            quoted.append("'\\''");
        else
            quoted.push_back(*p);
    }
    quoted.push_back('\'');
    return quoted;
}

std::string BuildPipeCommand(const std::string& commandTemplate, const char* path)
{
    if (commandTemplate.empty())
        return path;
    std::string command(commandTemplate);
    Replace(command, "%FILE%", ShellQuote(path), 1, 32767);
    return command;
}

const char* NonTruncatingMode(const char* key)
{
    static const struct
    {
        const char* from;
        const char* to;
    } kMap[] = {{"w", "a"}, {"wb", "ab"}, {"w+", "a+"}, {"w+b", "a+b"}};
    for (const auto& entry : kMap)
    {
        if (std::strcmp(key, entry.from) == 0)
            return entry.to;
    }
    // An unmatched key is returned as the caller's own pointer, so RenameAndReopen copies the
    // result before closing and reopening can change the mode text.
    return key;
}

const char* RenameErrorFormat(int error)
{
    // RenameLogged uses the result as a format with the old and new path, so each text needs
    // exactly two %s in that order.
    switch (error)
    {
    case ENOENT:
        return "Error renaming file from \"%s\" to \"%s\", file or path specified by oldname not found";
    case EINVAL:
        return "Error renaming file from \"%s\" to \"%s\", name contains invalid characters";
    case EACCES:
        return "Error renaming file from \"%s\" to \"%s\", file or directory specified by newname already "
               "exists or "
               "could not be created (invalid path); or oldname is a directory and newname specifies a "
               "different "
               "path";
    default:
        return "Error renaming file from \"%s\" to \"%s\", disk system returned an error";
    }
}

long long SizeOf(const char* path)
{
    struct stat info;
    // An empty file gives 0 as well, so 0 does not prove that the file is missing.
    if (path == nullptr || ::stat(path, &info) != 0)
        return 0;
    return static_cast<long long>(info.st_size);
}

FILE* OpenFileOrPipe(const char* path, const char* mode, bool isPipe, const std::string& pipeCommand)
{
    if (!isPipe)
        return OpenStream(path, mode);
    const bool write = std::strcmp(mode, "w") == 0 || std::strcmp(mode, "wb") == 0;
    // popen takes a plain direction, so "wb" is reduced to "w".
    return ::popen(BuildPipeCommand(pipeCommand, path).c_str(), write ? "w" : "r");
}

int CloseFileOrPipe(FILE* stream, bool isPipe)
{
    if (stream == stdin || stream == stdout)
        return 0;
    // pclose returns the command's exit status, so a command that ends with a non-zero status
    // makes the close count as failed.
    return isPipe ? ::pclose(stream) : std::fclose(stream);
}

int64_t ReadStream(FILE* stream, char* destination, uint64_t length, bool& eof, const char* path)
{
    if (stream == nullptr)
        return 0;
    // An object belongs to one thread: the stream's lock is not needed.
    const size_t count = ::fread_unlocked(destination, 1, length, stream);
    // A read that ends exactly at the end of the file does not set eof. With 10 bytes read 5 at a
    // time, the third read returns 0 and sets it.
    if (count == length)
        return static_cast<int64_t>(count);
    if (std::feof(stream))
    {
        eof = true;
        return static_cast<int64_t>(count);
    }
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Error reading from file \"%s\"", path);
    // Bytes that arrived before the error are not reported. The result is 0 with eof untouched,
    // which tells it apart from the end of the file.
    return 0;
}

bool WriteStream(FILE* stream, const char* source, uint64_t length, const char* path)
{
    // Success means stdio accepted the bytes; a device error may show only at a later flush or
    // close.
    if (::fwrite_unlocked(source, 1, length, stream) == length)
        return true;
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Error writing to file \"%s\"", path);
    return false;
}

int PrintfStream(FILE* stream, const char* path, const char* format, va_list args)
{
    const int count = std::vfprintf(stream, format, args);
    if (count < 0)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Error writing to file \"%s\"", path);
    return count;
}

bool RenameLogged(const char* from, const char* to)
{
    // On POSIX an existing file at the new path is replaced.
    if (::rename(from, to) == 0)
        return true;
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, RenameErrorFormat(errno), from, to);
    return false;
}

void TraceOpen(const char* path, const char* mode, bool quiet)
{
    if (MTrace::mTraceLevel >= 2 && !quiet && tttt != nullptr)
        *tttt << "Open file [" << path << "] in mode [" << mode << "]" << std::endl;
}

void TraceClose(const char* path, bool quiet)
{
    if (MTrace::mTraceLevel >= 2 && !quiet && tttt != nullptr)
        *tttt << "Close file [" << path << "]" << std::endl;
}

void TraceTransfer(const char* what, const char* from, const char* to)
{
    if (MTrace::mTraceLevel >= 2 && tttt != nullptr)
        *tttt << what << " file [" << from << " to " << to << "]" << std::endl;
}
} // namespace MFileSystem
