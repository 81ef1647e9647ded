// The session's window feed, command tracking and report settings: each forwards to its part,
// adding what belongs to the session (the loading flag, the connection, the activity log).

#include "VLXEventManager.h"

#include "CommandRules.h"

#include "MError.h"
#include "MEventClientClearing.h"
#include "MSourcePath.h"
#include "Prompt.h"

#include <algorithm>
#include <cstdio>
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

namespace
{
// The row of a command that could not go out for want of a connection, and why, for the user.
constexpr const char* kNotConnected = "Not connected";
constexpr const char* kNotConnectedReason = "Not connected to the server: the command is not sent";
// Said with commands not sent for want of a connection while the session is not ready.
constexpr const char* kHistoryWhenBack =
    "The Command History button stays greyed until the connection is back and the login is complete; the "
    "command history keeps the commands not sent until then.";

// What a command names for the activity log: its record kind and key, none for a new record.
std::string RecordText(CommandNames::Item item, const BaseKey& record)
{
    if (record == BaseKey())
        return std::string();
    switch (item)
    {
    case CommandNames::Item::Allocation:
        return "trade " + record.GetString();
    case CommandNames::Item::Agreement:
        return "agreement " + record.GetString();
    case CommandNames::Item::AllocationKey:
        return "allocation key " + record.GetString();
    case CommandNames::Item::TextMessage:
        break;
    }
    return std::string();
}
} // namespace

bool VLXEventManager::SendCommandText(HWND window, int32_t sequence, std::string_view text,
                                      CommandHistory&& row, const CommandNames& names,
                                      const char* messageType)
{
    if (mBatchDepth > 0)
        ++mBatchCommands;
    else
        ++mCommandAction; // a command alone is a user action of its own
    SetVLXCommandHistory(std::move(row));
    RegisterClientSequence(window, sequence);
    const std::string record = RecordText(names.item, names.recordKey);
    // Never shown as sent when it cannot go out; counted and said as every refusal is.
    if (!CanSendCommand())
    {
        RefuseCommand(window, sequence, kNotConnectedReason, record, kNotConnected);
        return false;
    }
    // Checked now, not when the window's action was enabled: the rights, the data and the
    // stored firms may have changed under an open dialog (a new login after a reconnection).
    if (const std::string refusal = CommandRules::Refusal(*this, names); !refusal.empty())
    {
        RefuseCommand(window, sequence, refusal, record);
        return false;
    }
    // A trade (or an allocation) whose command from an earlier user action still awaits its
    // answer gets no second one: the server would refuse it, or do the same twice.
    const bool tracked = names.item == CommandNames::Item::Allocation && !(names.recordKey == BaseKey());
    if (tracked)
        if (const int32_t awaited = mTracker.AwaitingAnswer(names.recordKey, mCommandAction); awaited != 0)
        {
            RefuseCommand(window, sequence, AwaitingAnswerReason(awaited), record);
            return false;
        }
    ClearingSS envelope(messageType);
    envelope.Header().SetSeqNumber(static_cast<uint32_t>(sequence));
    envelope.SetBody(text);
    if (!SendData(envelope))
    {
        RefuseCommand(window, sequence, kNotConnectedReason, record, kNotConnected);
        return false;
    }
    if (tracked)
        mTracker.MarkAwaiting(sequence, names.recordKey, mCommandAction);
    return true;
}

std::string VLXEventManager::AwaitingAnswerReason(int32_t sequence)
{
    char number[16];
    std::snprintf(number, sizeof number, "%09d", static_cast<int>(sequence));
    return std::string("The command ") + number +
           " sent earlier for the trade still awaits the server's answer: the command is not sent";
}

int32_t VLXEventManager::AwaitingAnswer(const BaseKey& record) const
{
    return mTracker.AwaitingAnswer(record, 0);
}

void VLXEventManager::RefuseCommand(HWND window, int32_t sequence, const std::string& reason,
                                    const std::string& record, const char* historyText)
{
    mTracker.MarkNotSent(sequence, historyText != nullptr ? std::string_view(historyText) : reason);
    mFeed.QueueHistoryLine(sequence);
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Command %09d not sent: %s", static_cast<int>(sequence),
           reason.c_str());
    if (mLogger.IsActive())
    {
        // The number and what the command was for, as the command history shows them.
        char number[16];
        std::snprintf(number, sizeof number, "%09d", static_cast<int>(sequence));
        std::string subject;
        if (const CommandHistory* line = mTracker.History().Find(sequence))
            subject = line->Description.GetString();
        if (!record.empty())
            subject += (subject.empty() ? "" : ", ") + record;
        mLogger.LogError(std::string("Command ") + number + " not sent" +
                         (subject.empty() ? std::string() : " (" + subject + ")") + ": " + reason);
    }
    const bool notConnected = historyText != nullptr;
    // Within a batch the refusals are summed up at its end: no box opens between its commands.
    if (mBatchDepth > 0)
    {
        mBatchNotConnected = mBatchNotConnected || notConnected;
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
    Prompt::MessageBox(notConnected && !IsReady() ? reason + ".\n" + kHistoryWhenBack : reason,
                       "Command Refused", MB_OK | MB_ICONERROR, window);
    mFirmRefusalShown = true; // the pump may have run under the box
}

void VLXEventManager::BeginCommandBatch()
{
    if (mBatchDepth++ == 0)
    {
        ++mCommandAction;
        mBatchCommands = 0;
        mBatchRefusals.clear();
        mBatchNotConnected = false;
    }
}

std::size_t VLXEventManager::EndCommandBatch(HWND window, bool show)
{
    if (mBatchDepth == 0 || --mBatchDepth > 0)
        return 0;
    std::size_t refused = 0;
    for (const auto& counted : mBatchRefusals)
        refused += counted.second;
    std::string summary = CommandRules::RefusalSummary(mBatchCommands, mBatchRefusals);
    if (mBatchNotConnected && !IsReady())
        summary += (refused == 1 && mBatchCommands <= 1 ? ".\n" : "\n") + std::string(kHistoryWhenBack);
    mBatchRefusals.clear();
    mBatchCommands = 0;
    mBatchNotConnected = false;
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

int32_t VLXEventManager::RecordRefusedCommand(HWND window, CommandHistory row, const std::string& reason,
                                              const BaseKey& trade)
{
    if (mBatchDepth > 0)
        ++mBatchCommands;
    else
        ++mCommandAction;
    const int32_t sequence = GetNextClientSequenceNumber();
    row.SequenceNumber = sequence;
    SetVLXCommandHistory(std::move(row));
    RegisterClientSequence(window, sequence);
    RefuseCommand(window, sequence, reason, RecordText(CommandNames::Item::Allocation, trade));
    return sequence;
}

bool VLXEventManager::SendData(const ClearingSS& envelope)
{
    if (!CanSendCommand())
        return false;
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
    if (!ReadResponse(data, size, response))
        return;
    const auto outcome = mTracker.RegisterResponse(response);
    if (outcome == CommandTracker::ResponseOutcome::Marked)
        mFeed.QueueHistoryLine(static_cast<int32_t>(response.Header().GetSeqNumber()));
    if (outcome == CommandTracker::ResponseOutcome::Unregistered)
    {
        // The server's text as it came; a flood of such answers is limited as every fault of the
        // server is, so that it pushes no earlier record out.
        mServerRecords.Record("unknown command", response.GetErrorMessage(), ServerRecordLimiter::Now(),
                              ERROR_LEVEL_INFO);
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
