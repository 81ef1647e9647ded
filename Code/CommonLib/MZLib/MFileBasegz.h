#pragma once

#include "MFileBase.h"

#include <cstdint>
#include <cstdio>

// The six gzip stream modes, index-coded; code characters "rwaRWA".
class EnumFileBasegzOpenMode
{
public:
    static constexpr size_t kCount = 6;
    static const char* const ListFileBasegzOpenMode[kCount];
    static constexpr char kCodes[kCount + 1] = "rwaRWA";

    explicit EnumFileBasegzOpenMode(uint8_t index = 0) : mIndex(index < kCount ? index : 0) {}
    // The gzip mode of one of the twelve stdio open modes.
    static EnumFileBasegzOpenMode FromOpenMode(const EnumFileBaseOpenMode& mode);

    const char* GetString() const { return ListFileBasegzOpenMode[mIndex]; }
    char GetChar() const { return kCodes[mIndex]; }
    uint8_t GetIndex() const { return mIndex; }
    // Modes opened for reading refuse a file of 9 bytes or less.
    bool NeedsSizeCheck() const { return mIndex == 0 || mIndex == 3; }

private:
    uint8_t mIndex;
};

// Buffered file over a gzip stream (zlib). Update modes are refused by zlib.
class MFileBasegz : public MFileBase
{
public:
    MFileBasegz(const char* path, uint64_t bufferSize, bool retryAtEof);
    MFileBasegz(uint64_t bufferSize, bool retryAtEof);
    ~MFileBasegz() override;

    void Initialise(const char* path);

    bool Open(EnumFileBaseOpenMode mode, bool quiet = false) override;
    bool Open(EnumFileOpenMode mode, bool quiet = false) override;
    bool Close(bool quiet = false) override;
    bool Flush() override;
    bool IsError() const override;
    void SavePosition() override {}
    int RecallPosition() override { return 0; }
    int64_t ReadRaw(char* destination, uint64_t length) override;
    bool WriteRaw(const char* source, uint64_t length) override;
    void ClearEof() override;

    // Copies the next line (without terminator) into destination, at most maxLength bytes.
    bool Read(char* destination, uint64_t maxLength);
    bool WriteString(const char* text);
    bool CheckWrittenLen(int64_t count) const;

    void* mpGzFile; // gzFile
    bool mRetryAtEof;

private:
    FILE* mpPipe; // the command's stream while a pipe is open
};
