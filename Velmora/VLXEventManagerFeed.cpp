// The session's window feed, command tracking and report settings: each forwards to its part,
// adding what belongs to the session (the loading flag, the connection, the activity log).

#include "VLXEventManager.h"

#include "MError.h"
#include "MEventClientClearing.h"
#include "MSourcePath.h"
#include "Prompt.h"

#include <string>
#include <utility>

// ---- Window feed ------------------------------------------------------------------------

void VLXEventManager::InitClientEvents(HWND window)
{
    mFeed.AddWindow(window);
}

void VLXEventManager::RemoveClientEvents(HWND window)
{
    mFeed.RemoveWindow(window);
}

void VLXEventManager::RegisterClientData(HWND window, InterfaceView* view, ChildType type)
{
    mFeed.RegisterClientData(window, view, type);
}

bool VLXEventManager::NeedToUpdateClient(ChildType type) const
{
    return mFeed.NeedToUpdateClient(type);
}

void VLXEventManager::UpdateClientData()
{
    if (mLoading || IsStopped())
        return;
    RunGuarded("UpdateClientData", &VLXEventManager::FeedWindows);
    PublishErrors();
}

void VLXEventManager::UpdateCommandHistory()
{
    if (IsStopped())
        return;
    RunGuarded("UpdateCommandHistory", &VLXEventManager::FeedHistory);
}

void VLXEventManager::FeedHistory()
{
    mFeed.FeedHistory(mTracker.History());
}

void VLXEventManager::FeedWindows()
{
    mFeed.Feed(mStore, mTracker.History());
    if (mLive && !IsSuperUser())
    {
        AdjustLastReportDate();
        GenerateScheduledReports();
    }
}

PendingRows<SBroadcastTradeAllocation>& VLXEventManager::GetTradesToUpdate()
{
    return mFeed.GetTradesToUpdate();
}
PendingRows<SAgreement>& VLXEventManager::GetAgreementsToUpdate()
{
    return mFeed.GetAgreementsToUpdate();
}
PendingRows<SAgreement>& VLXEventManager::GetAgreementsToDelete()
{
    return mFeed.GetAgreementsToDelete();
}
PendingRows<SAllocationKey>& VLXEventManager::GetAllocationKeysToUpdate()
{
    return mFeed.GetAllocationKeysToUpdate();
}
PendingRows<SAllocationKey>& VLXEventManager::GetAllocationKeysToDelete()
{
    return mFeed.GetAllocationKeysToDelete();
}

// ---- Commands ---------------------------------------------------------------------------

void VLXEventManager::RegisterClientSequence(HWND window, int32_t sequenceNumber)
{
    mTracker.RegisterClientSequence(window, sequenceNumber);
}

void VLXEventManager::SetVLXCommandHistory(CommandHistory&& row)
{
    const int32_t sequence = row.SequenceNumber.Get();
    mTracker.SetVLXCommandHistory(std::move(row));
    mFeed.QueueHistoryLine(sequence);
}

const std::vector<const CommandHistory*>& VLXEventManager::GetCommandHistoryToUpdate()
{
    return mFeed.GetCommandHistoryToUpdate();
}

bool VLXEventManager::SendCommandText(HWND window, int32_t sequence, std::string_view text,
                                      CommandHistory&& row, const CommandFirm& firm)
{
    SetVLXCommandHistory(std::move(row));
    RegisterClientSequence(window, sequence);
    // A command carries the user's firm or the firm chosen for it: neither may be 0:0. A
    // SuperUser's delete carries neither.
    const bool firmKnown =
        firm.kind == CommandFirm::None ||
        (firm.kind == CommandFirm::Chosen ? !(firm.key == BaseKey(0, 0)) : IsUserFirmKnown());
    if (CanSendCommand() && !firmKnown)
    {
        RefuseCommandWithoutFirm(window, sequence, firm.kind == CommandFirm::Chosen);
        return false;
    }
    ClearingSS envelope;
    envelope.Header().SetSeqNumber(static_cast<uint32_t>(sequence));
    envelope.SetBody(text);
    return SendData(envelope);
}

bool VLXEventManager::IsUserFirmKnown() const
{
    const BaseKey key = GetUserFirmBaseKey();
    return key.Session.Get() != 0 || key.Identifier.Get() != 0;
}

void VLXEventManager::RefuseCommandWithoutFirm(HWND window, int32_t sequence, bool chosenFirm)
{
    const std::string text =
        chosenFirm ? std::string("The record names no firm: the command is not sent")
        : mUserFirm.IsEmpty()
            ? std::string("The login reply named no firm for the user: the command is not sent")
            : std::string("The user's firm ") + mUserFirm.GetString() +
                  " is not among the firms received from the server: the command is not sent";
    mTracker.MarkNotSent(sequence, text);
    mFeed.QueueHistoryLine(sequence);
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Command %09d not sent: %s", static_cast<int>(sequence),
           text.c_str());
    // One box per user action: the commands of a multiple operation that follow are refused
    // silently, each with its history line. The pump clears the mark.
    if (mFirmRefusalShown)
        return;
    mFirmRefusalShown = true;
    Prompt::MessageBox(text, "Command Refused", MB_OK | MB_ICONERROR, window);
    mFirmRefusalShown = true; // the pump may have run under the box
}

bool VLXEventManager::SendServerText(HWND window, int32_t sequence, std::string_view text,
                                     const CommandHistory& row)
{
    ClearingSS envelope("MS");
    envelope.Header().SetSeqNumber(static_cast<uint32_t>(sequence));
    envelope.SetBody(text);
    SetVLXCommandHistory(row);
    RegisterClientSequence(window, sequence);
    return SendData(envelope);
}

bool VLXEventManager::SendData(const ClearingSS& envelope)
{
    if (!CanSendCommand())
    {
        // Never shown as sent when it cannot go out.
        mTracker.MarkNotConnected(static_cast<int32_t>(envelope.Header().GetSeqNumber()));
        mFeed.QueueHistoryLine(static_cast<int32_t>(envelope.Header().GetSeqNumber()));
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Command %.9s not sent: not connected",
               envelope.Header().Raw() + 2);
        return false;
    }
    const std::string_view bytes = envelope.Bytes();
    ActiveConnection()->push_back(bytes.data(), bytes.size());
    if (mLogger.IsActive())
    {
        ClearingSS logged = envelope; // the description walk takes a record it may change
        mLogger.LogServerMsg(logged, true, "ClearingSS");
    }
    return true;
}

void VLXEventManager::RegisterResponse(const char* data, uint64_t size)
{
    ClearingXR response;
    if (!response.Read(std::string_view(data, size)))
        return;
    if (mLogger.IsActive())
        mLogger.LogServerMsg(response, false, "ClearingXR");
    const auto outcome =
        mTracker.RegisterResponse(response, [this](HWND window) { return mFeed.HasWindow(window); });
    if (outcome == CommandTracker::ResponseOutcome::Marked)
        mFeed.QueueHistoryLine(static_cast<int32_t>(response.Header().GetSeqNumber()));
    if (outcome == CommandTracker::ResponseOutcome::Unregistered)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "%s", response.GetErrorMessage());
        mLogger.LogError(response.GetErrorMessage());
    }
}

bool VLXEventManager::GetResponse(ClearingXR& response) const
{
    return mTracker.GetResponse(response);
}

// ---- Report settings --------------------------------------------------------------------

void VLXEventManager::InitUserReportSettings()
{
    mReport.InitUserReportSettings(*mIniLookup, mReport.GetUserReportSection(), mLogger, mMainWindow);
}

void VLXEventManager::ResetUserReportSettings()
{
    mReport.ResetUserReportSettings();
}

ScheduleData& VLXEventManager::GetSchedule()
{
    return mReport.GetSchedule();
}

void VLXEventManager::SaveSchedule()
{
    mReport.SaveSchedule(*mIniLookup);
}

void VLXEventManager::InitNextSchedule()
{
    mReport.InitNextSchedule();
}

void VLXEventManager::UpdateNextSchedule()
{
    mReport.UpdateNextSchedule();
}

void VLXEventManager::AdjustLastReportDate()
{
    mReport.AdjustLastReportDate(*mIniLookup);
}

int16_t VLXEventManager::GetRequiredDecimals() const
{
    return mReport.GetRequiredDecimals(*mIniLookup);
}
