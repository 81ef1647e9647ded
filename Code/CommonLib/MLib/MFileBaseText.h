#pragma once

#include "MFileBase.h"

#include <cstdio>

// Buffered file over a plain stdio stream: a file, or a pipe to or from a command.
class MFileBaseText : public MFileBase
{
public:
    MFileBaseText(const char* path, uint64_t bufferSize, bool isPipe = false);
    explicit MFileBaseText(uint64_t bufferSize);
    ~MFileBaseText() override;

    // Closes an open file, then takes the path and pipe flag; mode and pipe template stay.
    void Initialise(const char* path, bool isPipe);
    // Adopts an already open stream (standard output, for instance) as the open file.
    void Set(FILE* stream);

    bool Open(EnumFileBaseOpenMode mode, bool quiet = false) override;
    bool Open(EnumFileOpenMode mode, bool quiet = false) override;
    bool Close(bool quiet = false) override;
    bool Flush() override;
    bool IsError() const override;
    void SavePosition() override;
    int RecallPosition() override;
    int64_t ReadRaw(char* destination, uint64_t length) override;
    bool WriteRaw(const char* source, uint64_t length) override;

    // Renames the file; on failure the object keeps its path and the file its content.
    // An open file is reopened under its new name without truncation.
    bool Rename(const char* newPath);
    bool Erase();
    bool Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    FILE* mpFile;
    char mStdioBuffer[4096];
};
