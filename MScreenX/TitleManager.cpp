/*
 * Keeps a title and two colours for each column, keyed by default title, and moves them to and
 * from one ini section. Reset fills the map with defaults, Set lays the stored entries over them,
 * and Save writes just the entries that differ, so an untouched column leaves no trace in the
 * file. Both lists are spread over numbered keys with a count beside them. Stored items look like
 * key(title); or key(background,foreground); and so titles must pass IsStorableTitle before they
 * are saved.
 */
#include "TitleManager.h"

#include "BaseIniFile.h"
#include "MError.h"
#include "MSourcePath.h"
#include "MemIniFile.h"

#include <algorithm>
#include <cstdio>

namespace
{
// Longest "key=value" line SaveList builds by joining items; a single item above the limit is
// still written whole on a line of its own.
constexpr size_t kLineLimit = 1024;

struct ListKeys
{
    const char* first;
    const char* count;
};
constexpr ListKeys kTitles = {"Titles", "TitlesCount"};
constexpr ListKeys kColors = {"TitlesColors", "TitlesColorsCount"};

// Key 0 has no number: the titles run Titles, Titles1, Titles2 and so on.
std::string KeyName(const ListKeys& list, int n)
{
    return n == 0 ? std::string(list.first) : list.first + std::to_string(n);
}

// One past the highest numbered key of the list present in the section: a count key above it
// names keys that are not there and is capped to it.
int PresentKeys(const BaseIniFile& ini, const std::string& section, const ListKeys& list)
{
    std::vector<std::string> keys;
    ini.GetSection(section, keys);
    const std::string first = list.first;
    int present = 0;
    for (const std::string& key : keys)
    {
        // The prefix alone is not enough: TitlesCount, TitlesColors and TitlesColors1 also begin
        // with Titles. Their rest is not purely digits, so the checks below pass over them.
        if (key.compare(0, first.size(), first) != 0)
            continue;
        // Nine digits at most keep std::stoi and the added one inside an int. For Titles12 the
        // rest is "12" and the result becomes 13.
        const std::string rest = key.substr(first.size());
        if (rest.empty())
            present = std::max(present, 1);
        else if (rest.size() <= 9 &&
                 std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
            present = std::max(present, std::stoi(rest) + 1);
    }
    return present;
}

int ListCount(const BaseIniFile& ini, const std::string& section, const ListKeys& list)
{
    return std::min(ini.GetConfigLineCount(section, list.count), PresentKeys(ini, section, list));
}

std::string ColorText(TColor color)
{
    char text[16];
    std::snprintf(text, sizeof text, "%i", static_cast<int>(color));
    return text;
}

// Writes the items over the first key and its continuation keys, the count, and removes the
// stale continuation keys.
void SaveList(BaseIniFile& ini, const std::string& section, const ListKeys& list,
              const std::vector<std::string>& items)
{
    // Taken before the count key is overwritten below. The cap keeps a wildly high stored count
    // from driving the delete loop: a count of 1000000 with 3 keys present becomes 20.
    const int oldCount =
        std::min(ini.GetConfigLineCount(section, list.count), std::max(PresentKeys(ini, section, list), 20));
    int n = 0;
    std::string key = KeyName(list, 0);
    std::string value;
    for (const std::string& item : items)
    {
        // The 1 stands for the "=" between key and value. Items are not split across keys, so each
        // key can be parsed without its neighbours.
        if (key.size() + 1 + value.size() + item.size() <= kLineLimit)
            value += item;
        else
        {
            ini.SetKeyValue(section, key, value);
            key = KeyName(list, ++n);
            value = item;
        }
    }
    // Written even when there are no items: the first key is then empty and the count is 1, which
    // replaces what an earlier save left.
    ini.SetKeyValue(section, key, value);
    ini.SetKeyValue(section, list.count, std::to_string(n + 1));
    // With an old count of 25 and n at 2, keys 3 to 24 go; with a small old count, keys up to 19
    // are still removed.
    for (int stale = n + 1; stale <= std::max(oldCount - 1, 19); ++stale)
        ini.DeleteKey(section, KeyName(list, stale));
}
} // namespace

TitleManager::TitleManager(const std::vector<std::string>& defaultTitles, const std::string& section)
    : mDefaultTitles(defaultTitles), mSection(section)
{
    Reset();
}

void TitleManager::Reset()
{
    for (const std::string& title : mDefaultTitles)
        mProperties[title] = TitleProperty{title, clWindow, clWindowText};
}

std::string TitleManager::GetTitle(const std::string& defaultTitle) const
{
    const auto found = mProperties.find(defaultTitle);
    return found == mProperties.end() ? std::string() : found->second.Title;
}

std::string TitleManager::GetDefaultTitle(const std::string& title) const
{
    // The map is sorted by default title, so when two columns share a title the first in that
    // order wins. ValidateTitles refuses such duplicates.
    for (const auto& [key, property] : mProperties)
        if (property.Title == title)
            return key;
    return std::string();
}

TColor TitleManager::GetBkgColor(const std::string& defaultTitle, TColor fallback) const
{
    const auto found = mProperties.find(defaultTitle);
    // clWindow counts as "not set", so a column given exactly that colour also yields the
    // fallback.
    return found != mProperties.end() && found->second.Background != clWindow ? found->second.Background
                                                                              : fallback;
}

TColor TitleManager::GetFgColor(const std::string& defaultTitle, TColor fallback) const
{
    const auto found = mProperties.find(defaultTitle);
    return found != mProperties.end() && found->second.Foreground != clWindowText ? found->second.Foreground
                                                                                  : fallback;
}

void TitleManager::Set(BaseIniFile* ini)
{
    if (ini == nullptr)
        return;
    const int titleCount = ListCount(*ini, mSection, kTitles);
    // Defaults come first because the file names just the columns that differ; without this, a
    // column missing from the section would keep its previous settings.
    Reset();
    std::vector<Key1ValueData> titles;
    for (int i = 0; i < titleCount; ++i)
    {
        ini->GetKey1ValueData(mSection, KeyName(kTitles, i), ";", "(", ")", titles);
        // Entries for unknown columns are ignored, so a file cannot add columns to the map.
        for (const Key1ValueData& item : titles)
            if (const auto found = mProperties.find(item.Key); found != mProperties.end())
                found->second.Title = item.Value;
    }
    const int colorCount = ListCount(*ini, mSection, kColors);
    std::vector<Key2ValueData> colors;
    for (int i = 0; i < colorCount; ++i)
    {
        ini->GetKey2ValueData(mSection, KeyName(kColors, i), ";", ",", "(", ")", colors);
        for (const Key2ValueData& item : colors)
        {
            const auto found = mProperties.find(item.Key);
            if (found == mProperties.end())
                continue;
            int background = 0;
            int foreground = 0;
            // Both numbers are parsed into locals first, so a bad pair leaves both colours of the
            // column as they were.
            if (!MemIniFile::ToInteger(item.Value, background) ||
                !MemIniFile::ToInteger(item.Value2, foreground))
            {
                MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                       "Colours of column %s in section %s are not numbers: %s,%s", item.Key.c_str(),
                       mSection.c_str(), item.Value.c_str(), item.Value2.c_str());
                continue;
            }
            found->second.Background = background;
            found->second.Foreground = foreground;
        }
    }
}

void TitleManager::Save(BaseIniFile* ini) const
{
    if (ini == nullptr)
        return;
    std::vector<std::string> titles;
    std::vector<std::string> colors;
    for (const auto& [key, property] : mProperties)
    {
        if (property.Title != key)
            titles.push_back(key + "(" + property.Title + ");");
        // The two colours are stored as a pair: when one differs from its default, the other is
        // written with it.
        if (property.Background != clWindow || property.Foreground != clWindowText)
            colors.push_back(key + "(" + ColorText(property.Background) + "," +
                             ColorText(property.Foreground) + ");");
    }
    SaveList(*ini, mSection, kTitles, titles);
    SaveList(*ini, mSection, kColors, colors);
}

bool TitleManager::IsStorableTitle(const std::string& title)
{
    // These characters delimit items in the stored list; a title holding one would be cut at the
    // wrong place on reading.
    return title.find_first_of("();") == std::string::npos;
}

std::string TitleManager::ValidateTitles(const TitlePropertyMap& properties, std::string& faultyColumn)
{
    for (auto entry = properties.begin(); entry != properties.end(); ++entry)
    {
        // Set before the checks so that each early return already names the entry at fault; it is
        // cleared once every entry has passed.
        faultyColumn = entry->first;
        const std::string& title = entry->second.Title;
        // A title of blanks alone shows as an empty header.
        if (title.find_first_not_of(" \t") == std::string::npos)
            return "The title you have provided cannot be empty.";
        if (!IsStorableTitle(title))
            return "The title you have provided cannot contain \"(\", \")\" or \";\".";
        // Comparing with later entries is enough, since earlier pairs were compared in earlier
        // rounds. The faulty column is the earlier one and the message names the later.
        for (auto later = std::next(entry); later != properties.end(); ++later)
            if (later->second.Title == title)
                return "The title you have provided is already defined for: " + later->first;
    }
    faultyColumn.clear();
    return std::string();
}
