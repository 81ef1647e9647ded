/*
 * Turns a Windows socket error number into an English text. The numbers have gaps, so the texts
 * are kept as runs of consecutive numbers; a lookup scans the runs and indexes the matching one by
 * the distance from its first number. A number outside the runs gets a formatted text in a shared
 * static buffer.
 */
#include "MEGetStrError.h"

#include <cstdio>
#include <iterator>

namespace
{
// One run of consecutive error numbers and their texts in number order.
struct ErrorRun
{
    // Both ends are inclusive, so texts must hold last - first + 1 entries.
    int first;
    int last;
    const char* const* texts;
};

const char* const sRun10004[] = {"Interrupted system call"};
const char* const sRun10009[] = {"Bad file descriptor"};
// The place in the array decides the number: 10013 is "Permission denied" and 10014 is "Bad
// address".
const char* const sRun10013[] = {"Permission denied", "Bad address"};
const char* const sRun10022[] = {"Invalid argument"};
const char* const sRun10024[] = {"Too many open files"};
// Covers 10035 to 10071 with 37 texts; leaving one out or inserting one would shift the number of
// every text after it.
const char* const sRun10035[] = {"Resource temporarily unavailable",
                                 "Operation now in progress",
                                 "Operation already in progress",
                                 "Socket operation on non-socket",
                                 "Destination address required",
                                 "Message too long",
                                 "Protocol wrong type for socket",
                                 "Protocol not available",
                                 "Protocol not supported",
                                 "Socket type not supported",
                                 "Operation not supported on socket",
                                 "Protocol family not supported",
                                 "Address family not supported by protocol",
                                 "Address already in use",
                                 "Can't assign requested address",
                                 "Network is down",
                                 "Network is unreachable",
                                 "Network connection dropped on reset",
                                 "Software caused connection abort",
                                 "Connection reset by peer",
                                 "No buffer space available",
                                 "Socket is already connected",
                                 "Socket is not connected",
                                 "Can't send after socket shutdown",
                                 "Too many references: can't splice",
                                 "Connection timed out",
                                 "Connection refused",
                                 "Too many levels of symbolic links",
                                 "File name too long",
                                 "Host is down",
                                 "No route to host",
                                 "Directory not empty",
                                 "Too many processes",
                                 "Too many users",
                                 "Disc quota exceeded",
                                 "Stale NFS file handle",
                                 "Object is remote"};
const char* const sRun10091[] = {"Network subsystem unavailable", "Requested WinSock version not supported",
                                 "WinSock was not initialized"};
const char* const sRun10101[] = {"Graceful shutdown in progress"};
const char* const sRun11001[] = {"Unknown host", "Host name lookup failure", "Unknown server error",
                                 "No address associated with name"};

// Derives last from the array size, so the two cannot drift apart: 4 texts from 11001 give 11004.
// std::size needs the array itself; a plain pointer would not compile.
#define MCOM_RUN(first, texts)                                                                               \
    {                                                                                                        \
        first, first + int(std::size(texts)) - 1, texts                                                      \
    }
// The runs do not overlap, so their order does not change the result of a lookup.
const ErrorRun sRuns[] = {
    MCOM_RUN(10004, sRun10004), MCOM_RUN(10009, sRun10009), MCOM_RUN(10013, sRun10013),
    MCOM_RUN(10022, sRun10022), MCOM_RUN(10024, sRun10024), MCOM_RUN(10035, sRun10035),
    MCOM_RUN(10091, sRun10091), MCOM_RUN(10101, sRun10101), MCOM_RUN(11001, sRun11001),
};
#undef MCOM_RUN

// Holds the 22 characters of the fixed text, up to 11 for a 32-bit number with its sign, and the
// closing null.
char sUnknown[64];
} // namespace

// The caller must not free the result. A listed number gives a constant text; the text for an
// unknown one lasts only until the next unknown number overwrites it.
const char* MEGetStrError(int error)
{
    // For example, 10054 falls in the run from 10035, and 10054 - 10035 = 19 selects "Connection
    // reset by peer".
    for (const ErrorRun& run : sRuns)
        if (error >= run.first && error <= run.last)
            return run.texts[error - run.first];
    std::snprintf(sUnknown, sizeof(sUnknown), "Unknown socket error: %d", error);
    return sUnknown;
}
