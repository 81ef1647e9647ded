// The user's report schedule and report settings held by the session.

#include "VLXEventManager.h"

void VLXEventManager::InitUserReportSettings() {}
void VLXEventManager::ResetUserReportSettings()
{
    mNextSchedule.clear();
    mLastReportDate.clear();
    mUserReportSection.clear();
    mLastReportSequence = -1;
}
void VLXEventManager::SaveSchedule() {}
void VLXEventManager::InitNextSchedule() {}
void VLXEventManager::UpdateNextSchedule() {}
void VLXEventManager::AdjustLastReportDate() {}
int16_t VLXEventManager::GetRequiredDecimals() const { return 4; }
void VLXEventManager::GenerateScheduledReports() {}
