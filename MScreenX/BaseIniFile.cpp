#include "BaseIniFile.h"

#include "MError.h"
#include "MemIniFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

namespace
{
constexpr int kDefaultLineCount = 20;
// A key line holds at most this many characters: name, "=" and value.
constexpr std::size_t kMaxKeyLine = 1024;

// Characters to remove after an item whose separator starts at index: the item and the
// separator (one character, or two for a two-character separator).
std::size_t ItemEnd(std::size_t separatorIndex, const std::string& separator)
{
    return separatorIndex + (separator.size() >= 2 ? 2 : 1);
}

std::string Between(const std::string& text, std::size_t openIndex, std::size_t openLength,
                    std::size_t closeIndex)
{
    const std::size_t from = openIndex + openLength;
    return closeIndex > from ? text.substr(from, closeIndex - from) : std::string();
}

// Finds the separator ending the first item of rest and the item's brackets; false when one
// is missing (or the separator is empty), which ends the list.
bool FindItem(const std::string& rest, const std::string& separator, const std::string& open,
              const std::string& close, std::size_t& s, std::size_t& o, std::size_t& c)
{
    s = rest.find(separator);
    o = rest.find(open);
    c = rest.find(close);
    return s != std::string::npos && o != std::string::npos && c != std::string::npos && !separator.empty();
}

tm LocalNow(long& milliseconds)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    ::localtime_r(&now.tv_sec, &local);
    milliseconds = now.tv_nsec / 1000000;
    return local;
}
} // namespace

BaseIniFile::BaseIniFile(const std::string& fileName)
    : mIni(std::make_unique<MemIniFile>(fileName)), mFileName(fileName), mChanged(false)
{
    const int error = mIni->GetReadError();
    if (error == EFBIG)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "The ini file %s is larger than %zu MiB: it is not read and not written", mFileName.c_str(),
               MemIniFile::kMaxFileSize >> 20);
    else if (error != 0)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Cannot read the ini file %s: %s", mFileName.c_str(),
               std::strerror(error));
}

BaseIniFile::~BaseIniFile()
{
    if (mChanged && !mFileName.empty() && !mIni->UpdateFile())
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Cannot write the ini file %s: %s", mFileName.c_str(),
               std::strerror(errno));
}

bool BaseIniFile::Flush()
{
    if (!mChanged || mFileName.empty())
        return true;
    mChanged = false;
    if (mIni->UpdateFile())
        return true;
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Cannot write the ini file %s: %s", mFileName.c_str(),
           std::strerror(errno));
    return false;
}

bool BaseIniFile::SectionExists(const std::string& section) const
{
    return mIni->SectionExists(section);
}

std::string BaseIniFile::GetNewSectionName() const
{
    // Date and time of day come from two readings of the clock, as the name always did.
    long unusedMs = 0;
    const tm date = LocalNow(unusedMs);
    long ms = 0;
    const tm time = LocalNow(ms);
    return std::to_string(date.tm_year + 1900) + std::to_string(date.tm_mon + 1) +
           std::to_string(date.tm_mday) + std::to_string(time.tm_hour) + std::to_string(time.tm_min) +
           std::to_string(time.tm_sec) + std::to_string(ms);
}

std::string BaseIniFile::GetNewSectionName(const std::string& prefix) const
{
    return prefix + GetNewSectionName();
}

void BaseIniFile::GetAllSections(std::vector<std::string>& sections) const
{
    mIni->ReadSections(sections);
}

void BaseIniFile::GetSection(const std::string& section, std::vector<std::string>& keys) const
{
    mIni->ReadSection(section, keys);
}

void BaseIniFile::GetSectionValues(const std::string& section, std::vector<std::string>& lines) const
{
    mIni->ReadSectionValues(section, lines);
}

void BaseIniFile::RemoveChildSection(const std::string& section)
{
    mIni->EraseSection(section);
    mChanged = true;
}

void BaseIniFile::DeleteKey(const std::string& section, const std::string& key)
{
    mIni->DeleteKey(section, key);
    mChanged = true;
}

std::string BaseIniFile::GetKeyValue(const std::string& section, const std::string& key,
                                     const std::string& defaultValue) const
{
    return mIni->ReadString(section, key, defaultValue);
}

void BaseIniFile::SetKeyValue(const std::string& section, const std::string& key, const std::string& value)
{
    mIni->WriteString(section, key, value);
    mChanged = true;
}

int BaseIniFile::ReadInteger(const std::string& section, const std::string& key, int defaultValue) const
{
    return mIni->ReadInteger(section, key, defaultValue);
}

void BaseIniFile::WriteInteger(const std::string& section, const std::string& key, int value)
{
    mIni->WriteInteger(section, key, value);
    mChanged = true;
}

bool BaseIniFile::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const
{
    return mIni->ReadBool(section, key, defaultValue);
}

void BaseIniFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    mIni->WriteBool(section, key, value);
    mChanged = true;
}

bool BaseIniFile::GetBoolData(const std::string& section, const std::string& key) const
{
    // A value that is not a number counts as false instead of ending the process.
    const std::string value = mIni->ReadString(section, key, std::string());
    int number = 0;
    if (!value.empty() && !MemIniFile::ToInteger(value, number))
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING, "Ini key %s of section %s is not a number: %s",
               key.c_str(), section.c_str(), value.c_str());
    return number != 0;
}

int BaseIniFile::GetConfigLineCount(const std::string& section, const std::string& countKey) const
{
    const std::string value = mIni->ReadString(section, countKey, std::string());
    if (value.empty())
        return kDefaultLineCount;
    int count = 0;
    if (!MemIniFile::ToInteger(value, count))
    {
        // Not a number: read the list as if the count were absent instead of ending the process.
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING, "Ini key %s of section %s is not a number: %s",
               countKey.c_str(), section.c_str(), value.c_str());
        return kDefaultLineCount;
    }
    return count;
}

int BaseIniFile::GetListKeyCount(const std::string& section, const std::string& firstKey,
                                 const std::string& countKey) const
{
    const int count = GetConfigLineCount(section, countKey);
    // One more than the highest continuation number present (1 for the first key alone).
    std::vector<std::string> keys;
    mIni->ReadSection(section, keys);
    int present = 0;
    for (const std::string& key : keys)
    {
        if (key.size() < firstKey.size() || strncasecmp(key.c_str(), firstKey.c_str(), firstKey.size()) != 0)
            continue;
        const std::string number = key.substr(firstKey.size());
        if (number.empty())
        {
            present = std::max(present, 1);
            continue;
        }
        if (number.size() > 5 || number[0] == '0' ||
            number.find_first_not_of("0123456789") != std::string::npos)
            continue;
        present = std::max(present, std::stoi(number) + 1);
    }
    const int bound = std::min(present, kMaxListKeys);
    if (count <= bound)
        return count;
    if (!mIni->ReadString(section, countKey, std::string()).empty())
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING,
               "Ini key %s of section %s counts %d keys %s, %d present: only these are read",
               countKey.c_str(), section.c_str(), count, firstKey.c_str(), bound);
    return bound;
}

void BaseIniFile::GetKeyData(const std::string& section, const std::string& key, const std::string& separator,
                             std::vector<KeyData>& items) const
{
    const std::string value = GetKeyValue(section, key, std::string());
    items.clear();
    if (separator.empty())
    {
        if (!value.empty())
            items.emplace_back(value);
        return;
    }
    std::size_t pos = 0;
    while (pos < value.size())
    {
        const std::size_t s = value.find(separator, pos);
        if (s == std::string::npos)
        {
            items.emplace_back(value.substr(pos));
            break;
        }
        items.emplace_back(value.substr(pos, s - pos));
        pos = ItemEnd(s, separator);
    }
}

void BaseIniFile::GetKey1ValueData(const std::string& section, const std::string& key,
                                   const std::string& separator, const std::string& open,
                                   const std::string& close, std::vector<Key1ValueData>& items) const
{
    std::string rest = GetKeyValue(section, key, std::string());
    items.clear();
    while (!rest.empty())
    {
        std::size_t s, o, c;
        if (!FindItem(rest, separator, open, close, s, o, c))
            break;
        items.emplace_back(rest.substr(0, o), Between(rest, o, open.size(), c));
        rest.erase(0, std::min(rest.size(), ItemEnd(s, separator)));
    }
}

void BaseIniFile::GetKey2ValueData(const std::string& section, const std::string& key,
                                   const std::string& separator, const std::string& valueSeparator,
                                   const std::string& open, const std::string& close,
                                   std::vector<Key2ValueData>& items) const
{
    std::string rest = GetKeyValue(section, key, std::string());
    items.clear();
    while (!rest.empty())
    {
        std::size_t s, o, c;
        if (!FindItem(rest, separator, open, close, s, o, c))
            break;
        const std::string inside = Between(rest, o, open.size(), c);
        const std::size_t v = valueSeparator.empty() ? std::string::npos : inside.find(valueSeparator);
        if (v == std::string::npos)
            break;
        items.emplace_back(rest.substr(0, o), inside.substr(0, v), inside.substr(v + valueSeparator.size()));
        rest.erase(0, std::min(rest.size(), ItemEnd(s, separator)));
    }
}

void BaseIniFile::GetVectorData(const std::string& section, const std::string& key,
                                const std::string& separator, const std::string& innerSeparator,
                                const std::string& open, const std::string& close,
                                std::vector<std::vector<std::string>>& rows, int columns) const
{
    std::string rest = GetKeyValue(section, key, std::string());
    rows.clear();
    while (!rest.empty())
    {
        std::size_t s, o, c;
        if (!FindItem(rest, separator, open, close, s, o, c))
            break;
        // The row's text is taken as if the row began with its opening bracket.
        const std::string rowText =
            c >= 1 && o + 1 <= rest.size() ? rest.substr(o + 1, c - 1) : std::string();
        std::vector<std::string> values;
        std::size_t pos = 0;
        while (pos < rowText.size())
        {
            const std::size_t i =
                innerSeparator.empty() ? std::string::npos : rowText.find(innerSeparator, pos);
            if (i == std::string::npos)
            {
                values.push_back(rowText.substr(pos));
                break;
            }
            values.push_back(rowText.substr(pos, i - pos));
            pos = i + innerSeparator.size();
        }
        if (!values.empty())
            rows.push_back(std::move(values));
        rest.erase(0, s + 1);
    }
    std::erase_if(rows, [columns](const std::vector<std::string>& row)
                  { return static_cast<int>(row.size()) != columns; });
}

void BaseIniFile::GetASVData(std::vector<std::string>& items, const std::string& section,
                             const std::string& firstKey, const std::string& countKey) const
{
    const int count = GetListKeyCount(section, firstKey, countKey);
    items.clear();
    std::vector<KeyData> keyItems;
    for (int i = 0; i < count; ++i)
    {
        GetKeyData(section, i == 0 ? firstKey : firstKey + std::to_string(i), ";", keyItems);
        for (KeyData& item : keyItems)
            items.push_back(std::move(item.Key));
    }
}

void BaseIniFile::SetASVData(const std::vector<std::string>& items, const std::string& section,
                             const std::string& firstKey, const std::string& countKey)
{
    std::string currentKey = firstKey;
    std::string gathered;
    int n = 0;
    for (const std::string& text : items)
    {
        const std::size_t itemLength = text.size() + 1; // the item and its ";"
        if (currentKey.size() + gathered.size() + itemLength + 1 <= kMaxKeyLine)
        {
            gathered += text;
            gathered += ';';
            continue;
        }
        mIni->WriteString(section, currentKey, gathered);
        ++n;
        currentKey = firstKey + std::to_string(n);
        gathered = text + ';';
    }
    mIni->WriteString(section, currentKey, gathered);
    mIni->WriteString(section, countKey, std::to_string(n + 1));
    mChanged = true;
}

void BaseIniFile::Reset()
{
    if (mFileName.empty())
        return;
    if (::truncate(mFileName.c_str(), 0) != 0 && errno != ENOENT)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Cannot empty the ini file %s: %s", mFileName.c_str(),
               std::strerror(errno));
}
