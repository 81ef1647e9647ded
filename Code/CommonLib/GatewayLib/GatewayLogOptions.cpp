#include "GatewayLogOptions.h"

#include "MStringUtil.h"

#include <cctype>
#include <cstdlib>
#include <vector>

void GatewayLogOptions::Apply(const std::string& list, const std::string& suffix)
{
    std::vector<std::string> items;
    Split(items, list, ',');
    mFileName = ((items.empty() ? std::string() : items[0]) + suffix + ".log").substr(0, 260);
    for (size_t i = 1; i < items.size(); ++i)
    {
        const std::string& item = items[i];
        if (item.size() < 3)
            continue;
        std::string word = item.substr(0, 20);
        for (char& c : word)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        auto startsWith = [&word](const char* prefix) { return word.rfind(prefix, 0) == 0; };
        if (word == "NUL" || word == "NOLOG")
            mNoLog = true;
        else if (word == "RAM")
            mInMemory = true;
        else if (word == "GZIP")
            mGzip = true;
        else if (word == "SETASIS")
            mAsIs = true;
        else if (word == "NO_SETASIS")
            mAsIs = false;
        else if (startsWith("SIZE_MEG:"))
            mSizeMeg = static_cast<int32_t>(std::atol(item.c_str() + 9));
        else if (startsWith("RAM_MEG:"))
        {
            mInMemory = true;
            mSizeMeg = static_cast<int32_t>(std::atol(item.c_str() + 8));
        }
        else if (startsWith("PIPE:"))
            mPipe = item.substr(5);
        else if (startsWith("BIN:"))
            mBinaryHeader = item.substr(4);
    }
}
