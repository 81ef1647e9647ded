#include "VLXEventManager.h"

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
