#pragma once

#include <cstdint>
#include <string>
#include <vector>

class BaseIniFile;

// One user's report settings: the times of day of the scheduled clearing report, the report
// directory, the layout, the generation of scheduled reports, the class-model filter and the
// symbology. Kept in the user's report section of the per-user ini.
class ScheduleData
{
public:
    // Times of day as "hhnnss", ascending, no repeats after a load.
    std::vector<std::string> Schedule;
    std::string ReportPath;
    // 0 the BSI layout, any other value the Trex layout.
    int32_t ReportType = 0;
    // Scheduled reports: 0 delta, 1 global.
    int32_t ReportGeneration = 0;
    // 1 equity options only, 2 all but equity options, any other value all rows.
    int32_t ClassModel = 0;
    int32_t Symbology = 0;

    // Empties the times and the path and sets layout, generation and class model to 0.
    void Reset();
    // Replaces the content by the section's; a report path that names no directory becomes
    // the executable's directory, with a warning.
    void SetScheduleData(BaseIniFile& ini, const std::string& section);
    // Writes the content into the section, the times over as many keys as lines of at most
    // 1024 characters need, and deletes the stale numbered time keys.
    void SaveScheduleData(BaseIniFile& ini, const std::string& section) const;
};
