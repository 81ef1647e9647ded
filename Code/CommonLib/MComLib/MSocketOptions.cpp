/*
 * Parses a text such as KEEPALIVE=true into socket options and walks the same fields through a
 * description format. Set checks the items one by one into a local value and stores it only after
 * the last one passed, so a rejected text changes nothing. GetDescFormat and SetDescFormat share
 * one field walk and differ only in the flag given to Initialise.
 */
#include "MSocketOptions.h"

#include "MError.h"

#include <strings.h>

namespace
{
// 't' or 'f' in either case, or "true" or "false" in any case.
bool IsBooleanText(const std::string& value)
{
    // A one-character value is decided here; longer ones must match a whole word, so "tr" or "yes"
    // is refused.
    if (value.size() == 1)
        return value[0] == 't' || value[0] == 'T' || value[0] == 'f' || value[0] == 'F';
    return strcasecmp(value.c_str(), "true") == 0 || strcasecmp(value.c_str(), "false") == 0;
}
} // namespace

uint64_t MSocketOptions::GetAttributeLength(uint64_t i)
{
    // Lengths of the field names in the order of MSOCKET_OPTIONS_FIELDS: KeepAlive has 9
    // characters, KeepAliveInterval 17. A field added, renamed or moved there needs the same
    // change here, and i must be below 4.
    static const uint64_t lengths[] = {9, 14, 13, 17};
    return lengths[i];
}

void MSocketOptions::GetDescFormat(MDescFormat& format, const std::string& root)
{
    format.Initialise(root, true);
    ObjectIterator(format);
}

void MSocketOptions::SetDescFormat(MDescFormat& format, const std::string& root)
{
    format.Initialise(root, false);
    ObjectIterator(format);
}

bool MSocketOptions::Set(const std::string& text)
{
    MCanBeEmpty<MBool> keepAlive;
    size_t start = 0;
    // A trailing ';' gives one more, empty item, which is skipped: "KEEPALIVE=t;" has size 12, so
    // the second round starts at 12 and finds nothing.
    while (start <= text.size())
    {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string item = text.substr(start, end - start);
        start = end + 1;
        if (item.empty())
            continue;
        const size_t assign = item.find('=');
        if (assign == std::string::npos)
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Missing assign(=) operator in item %s",
                   item.c_str());
            return false;
        }
        const std::string name = item.substr(0, assign);
        const std::string value = item.substr(assign + 1);
        if (name.empty())
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Empty option name in item %s", item.c_str());
            return false;
        }
        if (value.empty())
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Empty value in item %s", item.c_str());
            return false;
        }
        if (name == "KEEPALIVE")
        {
            if (!IsBooleanText(value))
            {
                MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                       "Invalid value(%s) for option (%s), details(%s)", value.c_str(), name.c_str(),
                       "Invalid value!");
                return false;
            }
            // The first letter is enough, as IsBooleanText has already limited what the value can
            // be.
            keepAlive.Set(MBool(value[0] == 't' || value[0] == 'T'));
        }
        else if (name == "KEEPCNT" || name == "KEEPIDLE" || name == "KEEPINTVL")
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Invalid value(%s) for option (%s), details(%s)",
                   value.c_str(), name.c_str(), "Only available on Linux");
            return false;
        }
        else
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Unknown option %s", name.c_str());
            return false;
        }
    }
    // The text replaces the whole set rather than adding to it: an empty text succeeds and leaves
    // the options empty.
    KeepAlive = keepAlive;
    KeepAliveCount.Clear();
    KeepAliveIdle.Clear();
    KeepAliveInterval.Clear();
    return true;
}

M_RECORD_DEFINE_WALKS(MSocketOptions, MSOCKET_OPTIONS_FIELDS)
