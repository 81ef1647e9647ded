// The session's window feed, command tracking and report settings: each forwards to its part,
// adding what belongs to the session (the loading flag, the connection, the activity log).

#include "VLXEventManager.h"

#include "CommandRules.h"

#include "MError.h"
#include "MEventClientClearing.h"
#include "MSourcePath.h"
#include "Prompt.h"

#include <algorithm>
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
                                      CommandHistory&& row, const CommandNames& names,
                                      const char* messageType)
{
    if (mBatchDepth > 0)
        ++mBatchCommands;
    SetVLXCommandHistory(std::move(row));
    RegisterClientSequence(window, sequence);
    // Checked now, not when the window's action was enabled: the rights, the data and the
    // stored firms may have changed under an open dialog (a new login after a reconnection).
    if (CanSendCommand())
        if (const std::string refusal = CommandRules::Refusal(*this, names); !refusal.empty())
        {
            RefuseCommand(window, sequence, refusal);
            return false;
        }
    ClearingSS envelope(messageType);
    envelope.Header().SetSeqNumber(static_cast<uint32_t>(sequence));
    envelope.SetBody(text);
    return SendData(envelope);
}

void VLXEventManager::RefuseCommand(HWND window, int32_t sequence, const std::string& reason)
{
    mTracker.MarkNotSent(sequence, reason);
    mFeed.QueueHistoryLine(sequence);
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Command %09d not sent: %s", static_cast<int>(sequence),
           reason.c_str());
    if (mLogger.IsActive())
        mLogger.LogError("Command not sent: " + reason);
    // Within a batch the refusals are summed up at its end: no box opens between its commands.
    if (mBatchDepth > 0)
    {
        const auto same = std::find_if(mBatchRefusals.begin(), mBatchRefusals.end(),
                                       [&reason](const auto& counted) { return counted.first == reason; });
        if (same != mBatchRefusals.end())
            ++same->second;
        else
            mBatchRefusals.emplace_back(reason, 1);
        return;
    }
    // Outside a batch, one box per user action: the commands that follow it before the pump
    // runs are refused silently, each with its history line. The pump clears the mark.
    if (mFirmRefusalShown)
        return;
    mFirmRefusalShown = true;
    Prompt::MessageBox(reason, "Command Refused", MB_OK | MB_ICONERROR, window);
    mFirmRefusalShown = true; // the pump may have run under the box
}

void VLXEventManager::BeginCommandBatch()
{
    if (mBatchDepth++ == 0)
    {
        mBatchCommands = 0;
        mBatchRefusals.clear();
    }
}

std::size_t VLXEventManager::EndCommandBatch(HWND window, bool show)
{
    if (mBatchDepth == 0 || --mBatchDepth > 0)
        return 0;
    std::size_t refused = 0;
    for (const auto& counted : mBatchRefusals)
        refused += counted.second;
    const std::string summary = CommandRules::RefusalSummary(mBatchCommands, mBatchRefusals);
    mBatchRefusals.clear();
    mBatchCommands = 0;
    if (show && refused > 0)
        Prompt::MessageBox(summary, "Command Refused", MB_OK | MB_ICONERROR, window);
    return refused;
}

void VLXEventManager::MarkUnansweredCommands()
{
    static constexpr const char* kUnanswered =
        "No answer: the connection was lost before it came; the rows of the new download show what "
        "the server did";
    const std::vector<int32_t> marked = mTracker.MarkUnanswered(kUnanswered);
    for (const int32_t sequence : marked)
        mFeed.QueueHistoryLine(sequence);
    if (!marked.empty())
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING,
               "%d command(s) left without an answer by the lost connection",
               static_cast<int>(marked.size()));
}

int32_t VLXEventManager::RecordRefusedCommand(HWND window, CommandHistory row, const std::string& reason)
{
    if (mBatchDepth > 0)
        ++mBatchCommands;
    const int32_t sequence = GetNextClientSequenceNumber();
    row.SequenceNumber = sequence;
    SetVLXCommandHistory(std::move(row));
    RegisterClientSequence(window, sequence);
    RefuseCommand(window, sequence, reason);
    return sequence;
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
    std::string fault;
    if (!response.Read(std::string_view(data, size), &fault))
    {
        ReportDroppedMessage("short XR", fault);
        return;
    }
    if (mLogger.IsActive())
        mLogger.LogServerMsg(response, false, "ClearingXR");
    const auto outcome = mTracker.RegisterResponse(response);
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
