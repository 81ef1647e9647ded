#include "GatewayLogOptions.h"

#include "EventLogSettings.h"
#include "MStringUtil.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace
{
constexpr const char* kBlanks = " \t\r\n";

// An item without the blanks before it ("TGW, GZIP" names gzip files); a value after a prefix is
// kept as written from there, the blank that ends "BIN:QORABinEventLog 1.0 " included.
std::string ItemFrom(const std::string& item)
{
    const size_t first = item.find_first_not_of(kBlanks);
    return first == std::string::npos ? std::string() : item.substr(first);
}

// The word an item is compared as: its first 20 characters in upper case, blanks after a whole
// word ("GZIP ") aside.
std::string WordOf(const std::string& item)
{
    std::string word = item.substr(0, 20);
    for (char& c : word)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const size_t last = word.find_last_not_of(kBlanks);
    const std::string whole = last == std::string::npos ? std::string() : word.substr(0, last + 1);
    return whole.find(':') == std::string::npos ? whole : word;
}

// Calls visit(item, word) for every item after the log's name, blank ones aside, until it
// returns false.
template <typename Visit> void ForEachWord(const std::string& list, Visit visit)
{
    std::vector<std::string> items;
    Split(items, list, ',');
    for (size_t i = 1; i < items.size(); ++i)
    {
        const std::string item = ItemFrom(items[i]);
        if (!item.empty() && !visit(item, WordOf(item)))
            return;
    }
}

// Every word's effect on the settings; the size also lands in sizeMeg as the signed number read.
void ApplyWordsTo(const std::string& list, EventLogSettings& settings, int32_t& sizeMeg)
{
    ForEachWord(list,
                [&settings, &sizeMeg](const std::string& item, const std::string& word)
                {
                    auto startsWith = [&word](const char* prefix) { return word.rfind(prefix, 0) == 0; };
                    if (word == "NUL" || word == "NOLOG")
                        settings.mNoLog = true;
                    else if (word == "RAM")
                        settings.mRamLog = true;
                    else if (word == "GZIP")
                        settings.mGzip = true;
                    else if (word == "SETASIS")
                        settings.mSetAsIs = true;
                    else if (word == "NO_SETASIS")
                        settings.mSetAsIs = false;
                    else if (startsWith("SIZE_MEG:"))
                        sizeMeg = static_cast<int32_t>(std::atol(item.c_str() + 9));
                    else if (startsWith("RAM_MEG:"))
                    {
                        settings.mRamLog = true;
                        sizeMeg = static_cast<int32_t>(std::atol(item.c_str() + 8));
                    }
                    else if (startsWith("PIPE:"))
                        settings.mPipe = item.substr(5);
                    else if (startsWith("BIN:"))
                        settings.mBinaryId = item.substr(4);
                    else
                        return true;
                    settings.mSizeMeg = static_cast<uint32_t>(sizeMeg);
                    return true;
                });
}
} // namespace

const char* GatewayLogOptions::SizeProblem(const std::string& list)
{
    const char* problem = nullptr;
    ForEachWord(list,
                [&problem](const std::string& item, const std::string& word)
                {
                    size_t prefix = 0;
                    if (word.rfind("SIZE_MEG:", 0) == 0)
                        prefix = 9;
                    else if (word.rfind("RAM_MEG:", 0) == 0)
                        prefix = 8;
                    else
                        return true;
                    std::string number = item.substr(prefix);
                    number.erase(number.find_last_not_of(kBlanks) + 1);
                    // A leading '-' is the negative size refused on its own.
                    if (!number.empty() && number[0] == '-')
                        return true;
                    const size_t first = number.find_first_not_of('0');
                    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
                        problem = "a size in MB of the log is not a number";
                    else if (first == std::string::npos)
                        problem = "a size in MB of the log is 0";
                    else if (number.size() - first > 10 || std::stoll(number.substr(first)) > 2147483647)
                        problem = "a size in MB of the log is above 2147483647";
                    return problem == nullptr;
                });
    return problem;
}

std::string GatewayLogOptions::UnknownWord(const std::string& list)
{
    std::string unknown;
    ForEachWord(list,
                [&unknown](const std::string& item, const std::string& word)
                {
                    bool known = false;
                    for (const char* whole : {"NUL", "NOLOG", "RAM", "GZIP", "SETASIS", "NO_SETASIS"})
                        known = known || word == whole;
                    for (const char* prefix : {"SIZE_MEG:", "RAM_MEG:", "PIPE:", "BIN:"})
                        known = known || word.rfind(prefix, 0) == 0;
                    if (!known)
                        unknown = item.substr(0, item.find_last_not_of(kBlanks) + 1);
                    return known;
                });
    return unknown;
}

std::string GatewayLogOptions::FileName(const std::string& list, const std::string& suffix)
{
    const size_t comma = list.find(',');
    return (list.substr(0, comma) + suffix + ".log").substr(0, 260);
}

void GatewayLogOptions::ApplyWords(const std::string& list, EventLogSettings& settings)
{
    int32_t sizeMeg = static_cast<int32_t>(settings.mSizeMeg);
    ApplyWordsTo(list, settings, sizeMeg);
}

void GatewayLogOptions::Apply(const std::string& list, const std::string& suffix)
{
    EventLogSettings settings;
    settings.mNoLog = mNoLog;
    settings.mSetAsIs = mAsIs;
    settings.mGzip = mGzip;
    settings.mBinaryId = mBinaryHeader;
    settings.mPipe = mPipe;
    settings.mRamLog = mInMemory;
    int32_t sizeMeg = mSizeMeg;
    ApplyWordsTo(list, settings, sizeMeg);
    mFileName = FileName(list, suffix);
    mNoLog = settings.mNoLog;
    mAsIs = settings.mSetAsIs;
    mGzip = settings.mGzip;
    mSizeMeg = sizeMeg;
    mBinaryHeader = settings.mBinaryId;
    mPipe = settings.mPipe;
    mInMemory = settings.mRamLog;
}
