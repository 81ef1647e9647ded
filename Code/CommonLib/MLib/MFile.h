#pragma once

#include "MError.h"
#include "MFileOpenMode.h"
#include "MFilePath.h"

#include <cstdint>
#include <cstdio>
#include <string>

// Plain stdio file or pipe with raw and line reads, formatted writes, rename, copy and erase.
// stdio does the buffering, in a 4096-byte buffer owned by the object.
class MFile : public MFilePath
{
public:
    MFile();
    MFile(const char* path, bool isPipe);
    MFile(const MFile&) = delete;
    MFile& operator=(const MFile&) = delete;
    virtual ~MFile();

    virtual bool Open(EnumFileOpenMode mode, bool quiet = false, ERROR_LEVEL level = ERROR_LEVEL_ERROR);
    virtual bool Close(bool quiet = false);
    virtual int64_t ReadRaw(char* destination, uint64_t length);
    // Reads one line, keeping its line feed (CR LF becomes LF), into a buffer of size bytes.
    virtual bool ReadLine(char* destination, uint64_t size);
    virtual bool Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    virtual bool WriteLine(const char* text);
    virtual bool WriteRaw(const char* source, uint64_t length);
    virtual void Flush();
    virtual void SetName(const char* path);
    virtual const char* GetName() const { return GetPath(); }

    void Initialise(const char* path, bool isPipe);
    void SetIsPipe(bool isPipe, const char* commandTemplate);
    std::string GetPipeName() const;
    void Set(FILE* stream);

    bool Exist() const;
    bool CheckIfOpened() const;
    bool HaveWriteAccess() const { return HaveWriteAccess(GetName()); }
    bool HaveReadAccess() const { return HaveReadAccess(GetName()); }
    bool HaveReadWriteAccess() const { return HaveReadWriteAccess(GetName()); }
    int64_t GetSize() const;
    // Moves the stream position (fseeko: any 64-bit offset); false when closed or on failure.
    bool Seek(int64_t offset, int whence = SEEK_SET);

    // Renames the file; on failure the object keeps its path and the file its content.
    bool Rename(const char* newPath);
    // Copies the file to destination; stops at the first failure and returns false.
    bool Copy(const char* destination);
    bool Erase();
    bool WriteRawLine(const char* data, uint64_t length);

    static bool Exist(const char* path);
    static bool Erase(const char* path);
    static bool HaveWriteAccess(const char* path);
    static bool HaveReadAccess(const char* path);
    static bool HaveReadWriteAccess(const char* path);

    bool IsOpen() const { return mIsOpen; }
    bool IsEof() const { return mEof; }
    const char* GetOpenMode() const { return mOpenMode; }
    int64_t GetFileSize() const { return mFileSize; }

    FILE* mpFile;
    bool mIsOpen;
    bool mIsPipe;
    char mOpenMode[4];
    bool mEof;
    int64_t mFileSize; // size at open plus every byte written since
    std::string mPipeCommand;
    char mStdioBuffer[4096];

private:
    void SetOpenMode(const char* key);
};
