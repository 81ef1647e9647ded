/*
 * Holds the stdio mode keys and their descriptions, which the open mode types look up by index.
 * The two tables run in parallel, and ToBaseOpenMode converts by index, so entries must keep the
 * same order in both.
 */
#include "MFileOpenMode.h"

#include <cstring>

// "r" has to stay first, because index 0 is the fallback for an unknown key. The binary form of a
// mode stands six places later: "w" is 1, "wb" is 7.
const char* const ListFileBaseTextOpenModeNo[12] = {"r",  "w",  "a",  "r+",  "w+",  "a+",
                                                    "rb", "wb", "ab", "r+b", "w+b", "a+b"};

const char* const ListFileBaseTextOpenModeString[12] = {
    "Open file for reading",
    "Truncate to  zero  length or create file for writing",
    "Append; open or create file for writing at EOF",
    "Open file for update (reading and writing)",
    "Truncate to zero length or create file for update",
    "Append; open or create file for update, writing  at EOF",
    "Open file for reading in binary mode",
    "Truncate to  zero  length or create file for writing in binary mode",
    "Append; open or create file for writing at EOF in binary mode",
    "Open file for update (reading and writing) in binary mode",
    "Truncate to zero length or create file for update in binary mode",
    "Append; open or create file for update, writing  at EOF in binary mode",
};

// Both enumerations have the same keys and texts.
const char* const (&ListFileOpenModeNo)[12] = ListFileBaseTextOpenModeNo;
const char* const (&ListFileOpenModeString)[12] = ListFileBaseTextOpenModeString;
