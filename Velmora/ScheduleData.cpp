#include "ScheduleData.h"

#include "BaseIniFile.h"
#include "ExecutablePath.h"
#include "MError.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace
{
const char* const kScheduleKey = "Schedule";
const char* const kScheduleCountKey = "ScheduleCount";
// Numbered time keys a save looks at for stale ones at least up to.
constexpr int kDefaultScheduleKeys = 20;

// The two digits at text[at], or -1 when they are not both digits.
int TwoDigits(const std::string& text, std::size_t at)
{
    const char a = text[at];
    const char b = text[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9')
        return -1;
    return (a - '0') * 10 + (b - '0');
}

// Whether a text starts with a time of day written "hhnnss"; the text may go on.
bool IsScheduleTime(const std::string& text)
{
    if (text.size() < 6)
        return false;
    const int hours = TwoDigits(text, 0);
    const int minutes = TwoDigits(text, 2);
    const int seconds = TwoDigits(text, 4);
    return hours >= 0 && hours <= 23 && minutes >= 0 && minutes <= 59 && seconds >= 0 && seconds <= 59;
}
} // namespace

void ScheduleData::Reset()
{
    Schedule.clear();
    ReportPath.clear();
    ReportType = 0;
    ReportGeneration = 0;
    ClassModel = 0;
}

void ScheduleData::SetScheduleData(BaseIniFile& ini, const std::string& section)
{
    Reset();
    ReportPath = ini.GetKeyValue(section, "ReportPath", std::string());

    std::vector<std::string> items;
    ini.GetASVData(items, section, kScheduleKey, kScheduleCountKey);
    for (std::string& item : items)
        if (IsScheduleTime(item))
            Schedule.push_back(std::move(item));
    // Sorted, each time once: in time linear-logarithmic in the list's length.
    std::sort(Schedule.begin(), Schedule.end());
    Schedule.erase(std::unique(Schedule.begin(), Schedule.end()), Schedule.end());

    std::error_code error;
    if (ReportPath.empty() || !std::filesystem::is_directory(ReportPath, error))
    {
        MError("ScheduleData", 95, ERROR_LEVEL_WARNING,
               "The report directory: '%s' does not exist. The application working directory has been used.",
               ReportPath.c_str());
        ReportPath = ExecutablePath::Directory();
    }

    // Empty texts and texts that are no numbers read as 0.
    ClassModel = ini.ReadInteger(section, "ClassModel", 0);
    ReportType = ini.ReadInteger(section, "ReportType", 0);
    ReportGeneration = ini.ReadInteger(section, "ReportGeneration", 0);
    Symbology = ini.ReadInteger(section, "Symbology", 0);
}

void ScheduleData::SaveScheduleData(BaseIniFile& ini, const std::string& section) const
{
    const int previousCount = ini.GetListKeyCount(section, kScheduleKey, kScheduleCountKey);
    ini.SetKeyValue(section, "ReportPath", ReportPath);
    ini.SetKeyValue(section, "ReportType", std::to_string(ReportType));
    ini.SetKeyValue(section, "ReportGeneration", std::to_string(ReportGeneration));
    ini.SetKeyValue(section, "ClassModel", std::to_string(ClassModel));
    ini.SetKeyValue(section, "Symbology", std::to_string(Symbology));

    ini.SetASVData(Schedule, section, kScheduleKey, kScheduleCountKey);
    const int count = ini.GetConfigLineCount(section, kScheduleCountKey);
    const int bound = std::max(previousCount, kDefaultScheduleKeys);
    for (int n = count; n < bound; ++n)
        ini.DeleteKey(section, kScheduleKey + std::to_string(n));
}
