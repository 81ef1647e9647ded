#pragma once

#include "MFileOpenMode.h"
#include "MFilePath.h"

#include <cstdint>
#include <string>

// Cuts the unread bytes of a buffered file into lines.
class MFileLineSplitter
{
public:
    explicit MFileLineSplitter(bool dropEofMark = true) : mDropEofMark(dropEofMark) {}
    virtual ~MFileLineSplitter() = default;

    // Finds the first line ending with endChar within length bytes of data; sets the line's length
    // and the bytes it consumes, and zero-terminates the line in place. False when none is complete.
    virtual bool FindLine(char* data, int32_t endChar, uint64_t length, uint64_t& lineLength,
                          uint64_t& consumed) const;

    bool mDropEofMark; // drop a 0x1A byte that ends a buffer fill
};

// The framework's buffered file: a path, one of twelve stdio open modes, an optional pipe command,
// a read buffer cut into lines by a replaceable splitter, a line counter and a running file size.
// Opening, closing and the raw reads and writes are supplied by the derived classes.
class MFileBase : public MFilePath
{
public:
    MFileBase(const char* path, uint64_t bufferSize, bool isPipe);
    MFileBase(const MFileBase&) = delete;
    MFileBase& operator=(const MFileBase&) = delete;
    virtual ~MFileBase();

    virtual bool Open(EnumFileBaseOpenMode mode, bool quiet = false) = 0;
    virtual bool Open(EnumFileOpenMode mode, bool quiet = false) = 0;
    virtual bool Close(bool quiet = false) = 0;
    virtual bool Flush() = 0;
    virtual bool IsError() const = 0;
    virtual void SavePosition() = 0;
    virtual int RecallPosition() = 0;
    virtual int64_t ReadRaw(char* destination, uint64_t length) = 0;
    virtual bool WriteRaw(const char* source, uint64_t length) = 0;
    virtual void ClearEof() { mEof = false; }

    const char* GetName() const { return GetPath(); }
    void Initialise(const char* path, bool isPipe);
    void InitialiseOnOpen();
    void SetIsPipe(bool isPipe, const char* commandTemplate);
    std::string GetPipeName() const;

    bool ReadBuffer();
    // The next line inside the read buffer, zero-terminated, and its length; null when no
    // complete line can be had.
    char* ReadLine(uint64_t& length);
    bool WriteRawLine(const char* data, uint64_t length);
    bool WriteLine(const char* text);

    bool CheckIfOpened() const;
    bool Exist() const;
    bool Erase() const { return Erase(GetName()); }
    bool HaveWriteAccess() const { return HaveWriteAccess(GetName()); }
    bool HaveReadAccess() const { return HaveReadAccess(GetName()); }
    bool HaveReadWriteAccess() const { return HaveReadWriteAccess(GetName()); }
    const char* CreateFolder() const { return CreateFolder(GetName()); }
    int64_t GetSize() const;
    int64_t GetLastWriteTime() const { return GetLastWriteTime(GetName()); }

    static bool Exist(const char* path);
    static bool Erase(const char* path);
    static bool Rename(const char* from, const char* to);
    static bool HaveWriteAccess(const char* path);
    static bool HaveReadAccess(const char* path);
    static bool HaveReadWriteAccess(const char* path);
    // Creates the directory part of a path, outer levels first; null on success, else the
    // system's error text.
    static const char* CreateFolder(const char* path);
    static const char* CreateFolder(const std::string& path) { return CreateFolder(path.c_str()); }
    static int64_t GetLastWriteTime(const char* path);

    bool IsOpen() const { return mIsOpen; }
    bool IsEof() const { return mEof; }
    bool IsPipe() const { return mIsPipe; }
    const char* GetOpenMode() const { return mOpenMode; }
    int64_t GetFileSize() const { return mFileSize; }
    uint64_t GetLineCount() const { return mLineCount; }

    static MFileLineSplitter msFileLineSplitter;

    char* mpBuffer;
    uint64_t mBufferPos;
    uint64_t mBufferLen;
    uint64_t mBufferSize;
    uint64_t mLineCount;
    int32_t mLineEndChar;
    const MFileLineSplitter* mpLineSplitter;
    bool mIsOpen;
    bool mIsPipe;
    char mOpenMode[4];
    bool mEof;
    int64_t mFileSize;      // size at open plus every byte written since
    int64_t mSavedPosition; // mFileSize at the last SavePosition
    std::string mPipeCommand;

protected:
    void SetOpenMode(const char* key);
    // Writes "Open file [path] in mode [mode]" to the trace when the level is 2 or more.
    void TraceOpen(const char* mode, bool quiet) const;
    void TraceClose(bool quiet) const;
};
