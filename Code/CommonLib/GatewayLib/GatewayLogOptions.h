#pragma once
// The event-log choices a gateway reads from its log file name list: the file name from the
// first item, then one option word per further item.

#include <cstdint>
#include <string>

struct EventLogSettings;

struct GatewayLogOptions
{
    std::string mFileName;
    bool mNoLog = false;
    bool mAsIs = true;
    bool mGzip = false;
    int32_t mSizeMeg = 256;
    std::string mBinaryHeader;
    std::string mPipe;
    bool mInMemory = false;

    // The first item, the suffix and ".log" (first 260 characters) name the file; each further
    // item, without the blanks around it, is a word compared in upper case ("NUL", "NOLOG", "RAM", "GZIP",
    // "SETASIS", "NO_SETASIS", "SIZE_MEG:", "RAM_MEG:", "PIPE:", "BIN:"), its value kept as written.
    void Apply(const std::string& list, const std::string& suffix);

    // The file name alone: first item, suffix, ".log", first 260 characters.
    static std::string FileName(const std::string& list, const std::string& suffix);
    // The option words applied onto event-log settings; fields no word names keep their value.
    static void ApplyWords(const std::string& list, EventLogSettings& settings);
    // Why a "SIZE_MEG:" or "RAM_MEG:" item cannot size the log, or null: its number must be digits
    // from 1 to 2147483647 as written (0 would switch files at every entry or leave the memory log
    // no room; a longer number would be read as another).
    static const char* SizeProblem(const std::string& list);
    // The first item after the file name that is none of the option words (blanks around an item
    // do not count, an empty item is nothing), or empty: a word written wrong ("GZIPP") would
    // otherwise change nothing without a word.
    static std::string UnknownWord(const std::string& list);
};
