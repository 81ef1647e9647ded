#pragma once

#include "ScheduleData.h"
#include "WindowMessages.h"

#include <chrono>
#include <cstdint>
#include <string>

class IniLookup;
class LoggerBase;

// The logged-in user's report settings: the schedule of the user's report section, the next
// report time due today, the date and sequence of the last report file. The ini files come
// through the lookup, by the names "Reporting", "LastReportDate" and "NumberOfDecimals".
class ReportSettings
{
public:
    // Writes the report settings of a user who has none into the user's ini: "ReportType" 1
    // (Trex), "ReportGeneration" 0 and the other keys empty. Nothing is written while no user's
    // ini is open, into an ini that could not be read, or when the section exists. The one
    // place these defaults come from: the session writes them before it reads its settings, so
    // that its first report is in the layout its file names.
    static void InitUserReportConfiguration(IniLookup& lookup, const std::string& section);
    // Loads the settings of the section, once InitUserReportConfiguration has given a new user
    // the defaults; a last sequence that is no number restarts at -1 with a warning: an error
    // record, an activity-log error and a message box over the owner.
    void InitUserReportSettings(IniLookup& ini, const std::string& section, LoggerBase& logger,
                                HWND ownerWindow);
    void ResetUserReportSettings();
    ScheduleData& GetSchedule() { return mSchedule; }
    void SaveSchedule(IniLookup& ini);
    void InitNextSchedule();
    void UpdateNextSchedule();
    // On a new day the sequence starts again and the day's schedule from now; the start of the
    // day is stored in the user's bookkeeping, now or, when that cannot be done now (said once),
    // on a later call.
    void AdjustLastReportDate(IniLookup& ini);
    int16_t GetRequiredDecimals(const IniLookup& ini) const;

    const std::string& GetUserReportSection() const { return mUserReportSection; }
    // "hhnnss" of the next report due today, empty when none is.
    const std::string& GetNextSchedule() const { return mNextSchedule; }
    // "yyyymmdd" of the last report and the sequence of its last file (-1: none that day).
    const std::string& GetLastReportDate() const { return mLastReportDate; }
    int32_t GetLastReportSequence() const { return mLastReportSequence; }
    // The sequence of the last report file created today.
    void SetLastReportSequence(int32_t sequence) { mLastReportSequence = sequence; }
    // Stores the last sequence and today's date in the user's report section.
    void StoreLastReportSequence(IniLookup& ini);

private:
    // Stores the start of the day, unless its bookkeeping cannot be taken or written now.
    void StoreNewDay(IniLookup& ini);
    void NewDayNotStored(const std::string& file, const std::string& why, bool lockWasHeld);

    ScheduleData mSchedule;
    std::string mNextSchedule;
    std::string mLastReportDate;
    std::string mUserReportSection;
    int32_t mLastReportSequence = -1;
    // The start of the day is still to be stored, from this time of the steady clock on; its
    // failure has been said.
    bool mDayToStore = false;
    std::chrono::steady_clock::time_point mDayRetryAfter;
    bool mDayNotStoredSaid = false;
};
