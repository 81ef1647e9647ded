#pragma once
// Settings of one event log, filled by the gateway from its configuration.

#include "MTTimePoint.h"

#include <cstdint>
#include <string>

struct EventLogSettings
{
    std::string mFileName;   // base name of the files (at most 260 characters with date and letters)
    bool mNoLog = false;     // no event log at all
    bool mSetAsIs = true;    // payload as stored; false: escaped
    bool mGzip = false;      // gzip-compressed files
    bool mDaily = false;     // names carry the date
    uint32_t mSizeMeg = 256; // file size limit and memory-buffer capacity, in MiB
    std::string mBinaryId;   // non-empty: binary header and file header with this identifier
    std::string mPipe;       // command through which replay reads ("%FILE%": the path)
    MDateTime mStartDate{MDateTime::msNull}; // its date is the date of the first file
    uint32_t mWriteRetry = 0;                // kept for the gateway; not read by the logs
    bool mRamLog = false;                    // kept in memory, written to the file when the log is destroyed
};
