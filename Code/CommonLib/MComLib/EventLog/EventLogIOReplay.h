#pragma once
// Replay reader of an event log: opens the recorded files one after the other (plain, gzip or
// through a pipe command), checks the file header of binary logs and yields their lines.

#include "MEventLogBinaryFileLineSplitter.h"
#include "MFileBase.h"

#include <cstdint>
#include <memory>
#include <string>

struct EventLogSettings;

class EventLogIOReplay
{
public:
    EventLogIOReplay();
    virtual ~EventLogIOReplay();
    EventLogIOReplay(const EventLogIOReplay&) = delete;
    EventLogIOReplay& operator=(const EventLogIOReplay&) = delete;

    // Pipe command, file class and, for binary logs, the binary line splitter.
    void Init(const EventLogSettings& settings);

    // Opens a replay file for reading; a file that cannot be opened ends the process.
    bool OpenFile(const char* path);
    // The next line (zero-terminated in the file buffer) and its length; null at the end of the
    // file or after a read error.
    char* ReadLine(uint64_t& length);
    void CloseFile();
    // Closes a file read to its end; a pipe command that failed ends the process: what it gave
    // is not the log whole, and a gateway that replayed part of its log would go on without the rest.
    void FinishFile();
    // Checks that the file begins with the expected text; a mismatch ends the process.
    bool ValidateFileHeader(const std::string& expected);

    bool IsOpen() const { return mFile != nullptr; }
    const char* GetName() const;

private:
    std::unique_ptr<MFileBase> mFile;
    std::unique_ptr<MEventLogBinaryFileLineSplitter> mSplitter;
    std::string mPipe;
    bool mGzip = false;
    // Text lines end at a line feed; a 0x1A byte that ends a read is data, not an end mark.
    MFileLineSplitter mTextSplitter{false};
};
