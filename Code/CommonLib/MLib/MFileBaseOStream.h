#pragma once

#include "MFileBase.h"

#include <ios>
#include <ostream>
#include <streambuf>

// A stream buffer without a buffer of its own: every character goes through the raw write of a
// buffered file.
class MFileBaseOutbuf : public std::streambuf
{
public:
    explicit MFileBaseOutbuf(MFileBase& file) : mFile(file) {}

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize count) override;

private:
    bool Write(const char* data, uint64_t length);

    MFileBase& mFile;
    bool mWriting = false; // a failed write logs a record, which may come back here
};

// An output stream writing to a buffered file.
class MFileBaseOStream : public std::ostream
{
public:
    explicit MFileBaseOStream(MFileBase& file);

    // Opens the file under name quietly in mode "w" (through its pipe when its pipe mode is on);
    // the open mode is ignored. Sets the fail state when the file cannot be opened.
    void open(const char* name, std::ios_base::openmode mode = std::ios_base::out);
    MFileBase& GetFile() { return mFile; }

private:
    MFileBase& mFile;
    MFileBaseOutbuf mBuffer;
};
