#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// The path of a file object: at most 260 characters, zero-terminated. A longer path is
// refused with an error record (the path is left empty), never cut.
class MFilePath
{
public:
    static constexpr size_t kMaxLength = 260;

    MFilePath() : mPath{} {}
    explicit MFilePath(const char* path) : mPath{} { Assign(path); }

    const char* GetPath() const { return mPath; }
    bool IsEmpty() const { return mPath[0] == '\0'; }
    // Returns false (and leaves the path unchanged) when the path is too long.
    bool Assign(const char* path);

    static bool Fits(const char* path);

private:
    char mPath[kMaxLength + 1];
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
} // namespace MFileSystem
