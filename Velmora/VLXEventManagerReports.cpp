#include "VLXEventManager.h"

#include "MError.h"
#include "MSourcePath.h"
#include "Prompt.h"
#include "ReportBookkeeping.h"

// The session's clearing reports: the report writer works on the session's rows and settings.

void VLXEventManager::GenerateScheduledReports()
{
    if (!mLive || IsSuperUser() || !mIniLookup)
        return;
    mReports.GenerateScheduledReports(
        {mStore, mReport, *mIniLookup, mUserFirm, mLive, mMainWindow, [this] { PublishErrors(); }});
}

bool VLXEventManager::GenerateReport(int32_t generation, bool scheduled, bool forced, int32_t reportType)
{
    if (!mIniLookup)
        return false;
    return mReports.GenerateReport(
        {mStore, mReport, *mIniLookup, mUserFirm, mLive, mMainWindow, [this] { PublishErrors(); }},
        generation, scheduled, forced, reportType);
}

void VLXEventManager::SettlePendingReport()
{
    if (!mIniLookup)
        return;
    const std::string& section = mReport.GetUserReportSection();
    if (mIniLookup->ReturnIni("Reporting")
            ->GetKeyValue(section, ReportBookkeeping::kPendingReport, std::string())
            .empty())
        return;
    // Under the bookkeeping's lock and from the file as it is then, so that the next delta report
    // neither skips the records of that report nor repeats them when what became of it is seen.
    std::string said;
    const Reports2B::Settlement settled = Reports2B::SettlePendingReport(*mIniLookup, section, said);
    if (settled == Reports2B::Settlement::Settled)
        return;
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "%s", said.c_str());
    // A bookkeeping that cannot be taken now (another session of the user reports, or the user's
    // ini could not be read, which its own box says) is settled before the next report.
    if (settled == Reports2B::Settlement::NotLooked)
        return;
    MessageBoxRequest request;
    request.owner = mMainWindow;
    request.text = said;
    request.caption = "Report generation";
    request.flags = MB_OK | (settled == Reports2B::Settlement::Untold ? MB_ICONWARNING : MB_ICONERROR);
    request.fileSystemText = true;
    Prompt::MessageBox(request);
}
