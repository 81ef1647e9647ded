#include "ReportSettings.h"

#include "IniLookup.h"
#include "LoggerBase.h"
#include "MError.h"
#include "MSourcePath.h"
#include "MTTimePoint.h"
#include "MemIniFile.h"
#include "Prompt.h"
#include "ReportBookkeeping.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
constexpr int16_t kDefaultDecimals = 4;
constexpr int16_t kMinDecimals = 2;
constexpr int16_t kMaxDecimals = 7;

// The current local time of day of the process clock as "hhnnss".
std::string LocalTimeText()
{
    return MDateTime().GetTimeString(0, false);
}

// Today's local date of the process clock as "yyyymmdd".
std::string LocalDateText()
{
    return MDateTime().GetDateString(0);
}

// The first time of the schedule, in list order, later than the given text; empty when none is.
std::string FirstTimeAfter(const std::vector<std::string>& schedule, const std::string& after)
{
    // The times are ascending: found by bisection, as each report of a catch-up asks again.
    const auto found = std::upper_bound(schedule.begin(), schedule.end(), after);
    return found != schedule.end() ? *found : std::string();
}
} // namespace

void ReportSettings::InitUserReportConfiguration(IniLookup& lookup, const std::string& section)
{
    if (section.empty() || !lookup.HasUserIni())
        return;
    BaseIniFile* ini = lookup.ReturnIni("Reporting");
    // An ini that could not be read may hold the section: it is not given one that would differ.
    if (ini->GetReadError() != 0 || ini->SectionExists(section))
        return;
    ini->SetKeyValue(section, "ReportType", "1");
    ini->SetKeyValue(section, "ReportGeneration", "0");
    for (const char* key :
         {"ReportPath", "LastTradeBaseKey", "LastSequence", "LastReportDate", "NumberOfDecimals", "Schedule"})
        ini->SetKeyValue(section, key, "");
    // The report bookkeeping is written only by the reports, under its lock: empty, these keys
    // read as absent, and a later write-back must not put them over another session's reports.
    ini->ForgetChanges(section, {"LastTradeBaseKey", "LastSequence", "LastReportDate"});
}

void ReportSettings::InitUserReportSettings(IniLookup& lookup, const std::string& section, LoggerBase& logger,
                                            HWND ownerWindow)
{
    InitUserReportConfiguration(lookup, section);
    mUserReportSection = section;
    BaseIniFile* ini = lookup.ReturnIni("Reporting");
    mSchedule.SetScheduleData(*ini, mUserReportSection);
    InitNextSchedule();
    mLastReportDate = ini->GetKeyValue(mUserReportSection, "LastReportDate", std::string());
    const std::string sequence = ini->GetKeyValue(mUserReportSection, "LastSequence", std::string());
    int value = -1;
    if (!sequence.empty() && !MemIniFile::ToInteger(sequence, value))
    {
        // The files of that date start again from the first sequence: the user is warned
        // that earlier reports may be overwritten.
        value = -1;
        const std::string text =
            "The last report sequence: '" + sequence +
            "' is not a valid number.\nThe application has to restart this sequence from "
            "0.\nPlease verify your report directory for any previously generated reports "
            "that could be overwritten.";
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "%s", text.c_str());
        logger.LogError(text);
        Prompt::MessageBox(text, "Report Sequence Error", MB_OK | MB_ICONERROR, ownerWindow);
    }
    mLastReportSequence = value;
}

void ReportSettings::ResetUserReportSettings()
{
    mDayToStore = false;
    mDayRetryAfter = {};
    mDayNotStoredSaid = false;
    mSchedule.Reset();
    mNextSchedule.clear();
    mLastReportDate.clear();
    mUserReportSection.clear();
    mLastReportSequence = -1;
}

void ReportSettings::SaveSchedule(IniLookup& lookup)
{
    mSchedule.SaveScheduleData(*lookup.ReturnIni("Reporting"), mUserReportSection);
    InitNextSchedule();
}

void ReportSettings::InitNextSchedule()
{
    mNextSchedule = FirstTimeAfter(mSchedule.Schedule, LocalTimeText());
}

void ReportSettings::UpdateNextSchedule()
{
    mNextSchedule = FirstTimeAfter(mSchedule.Schedule, mNextSchedule);
}

void ReportSettings::AdjustLastReportDate(IniLookup& lookup)
{
    const std::string today = LocalDateText();
    if (today != mLastReportDate)
    {
        // A new day: the report files' sequence starts again and the day's schedule is taken up
        // from the current time.
        mLastReportSequence = -1;
        mLastReportDate = today;
        InitNextSchedule();
        mDayToStore = true;
        mDayNotStoredSaid = false;
    }
    if (mDayToStore && std::chrono::steady_clock::now() >= mDayRetryAfter)
        StoreNewDay(lookup);
}

void ReportSettings::StoreNewDay(IniLookup& lookup)
{
    // Stored under the lock of the bookkeeping, from the file: another session of the user may
    // have reported today already, and a reset left to a later write-back would go over that. The
    // lock is not waited for: a session that holds it is tried again on the next pass, so that
    // the window never stalls on it.
    BaseIniFile* ini = lookup.ReturnIni("LastReportDate");
    ReportBookkeeping bookkeeping(*ini, mUserReportSection);
    std::string why;
    if (bookkeeping.Begin(why, 0))
    {
        int stored = -1;
        if (ini->GetKeyValue(mUserReportSection, ReportBookkeeping::kLastReportDate, std::string()) !=
            mLastReportDate)
        {
            ini->SetKeyValue(mUserReportSection, ReportBookkeeping::kLastSequence, "-1");
            ini->SetKeyValue(mUserReportSection, ReportBookkeeping::kLastReportDate, mLastReportDate);
            if (!bookkeeping.Write(why))
            {
                NewDayNotStored(ini->GetFileName(), why, false);
                return;
            }
        }
        else if (MemIniFile::ToInteger(
                     ini->GetKeyValue(mUserReportSection, ReportBookkeeping::kLastSequence, std::string()),
                     stored))
            mLastReportSequence = std::max(mLastReportSequence, stored);
        mDayToStore = false;
        if (mDayNotStoredSaid)
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "The start of the report day %s is stored in %s now",
                   mLastReportDate.c_str(), ini->GetFileName().c_str());
        return;
    }
    // Not stored now: the copy holds the reset as the file would, and the next report of the
    // user takes the bookkeeping from the file again.
    const std::vector<std::string> keys{ReportBookkeeping::kLastSequence, ReportBookkeeping::kLastReportDate};
    ini->SetKeyValue(mUserReportSection, keys[0], "-1");
    ini->SetKeyValue(mUserReportSection, keys[1], mLastReportDate);
    ini->ForgetChanges(mUserReportSection, keys);
    if (bookkeeping.LockWasHeld())
        why = "another session of the user is making a report (the lock of the report bookkeeping " +
              ReportBookkeeping::LockFileName(ini->GetFileName()) + " is held)";
    NewDayNotStored(ini->GetFileName(), why, bookkeeping.LockWasHeld());
}

void ReportSettings::NewDayNotStored(const std::string& file, const std::string& why, bool lockWasHeld)
{
    // Tried again on the next pass of the window feed while another session of the user holds the
    // lock, which costs no wait; after a failure of the file itself (a lock of another program is
    // waited for) a minute later.
    mDayRetryAfter = lockWasHeld ? std::chrono::steady_clock::time_point()
                                 : std::chrono::steady_clock::now() + std::chrono::minutes(1);
    if (!mDayNotStoredSaid)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING,
               "The start of the report day %s (report numbers from 000 again) cannot be stored in %s now: "
               "%s. It is stored as soon as it can be; reports of this session are numbered from 000 "
               "meanwhile",
               mLastReportDate.c_str(), file.c_str(), why.c_str());
    mDayNotStoredSaid = true;
}

void ReportSettings::StoreLastReportSequence(IniLookup& lookup)
{
    mLastReportDate = LocalDateText();
    BaseIniFile* ini = lookup.ReturnIni("Reporting");
    ini->SetKeyValue(mUserReportSection, "LastSequence", std::to_string(mLastReportSequence));
    ini->SetKeyValue(mUserReportSection, "LastReportDate", mLastReportDate);
}

int16_t ReportSettings::GetRequiredDecimals(const IniLookup& lookup) const
{
    const BaseIniFile* ini = lookup.ReturnIni("NumberOfDecimals");
    // Absent, empty or not a number reads as the default, and so does 0.
    const int value = ini->ReadInteger(mUserReportSection, "NumberOfDecimals", kDefaultDecimals);
    if (value == 0)
        return kDefaultDecimals;
    return static_cast<int16_t>(std::clamp<int>(value, kMinDecimals, kMaxDecimals));
}
