/*
 * Follows a command from sending to answer by its client sequence number, which ties together the
 * sender window, the history row and the record awaiting a reply. Awaiting is held in two maps
 * that must change together: one from number to record, one from record to its count of open
 * commands. A response, a failed send or a lost connection ends the wait and settles the row.
 */
#include "CommandTracker.h"

#include <string>
#include <utility>

namespace
{
// The client sequence number an envelope's header carries.
int32_t ClientSequenceOf(const OrboMsgHeader& header)
{
    return static_cast<int32_t>(header.GetSeqNumber()); // nine digits: always in range
}
} // namespace

void CommandTracker::RegisterClientSequence(HWND window, int32_t sequenceNumber)
{
    *mCommandMap.TryEmplace(sequenceNumber, window).first = window;
}

const HWND* CommandTracker::SenderOf(int32_t sequenceNumber) const
{
    return mCommandMap.Find(sequenceNumber);
}

void CommandTracker::SetVLXCommandHistory(CommandHistory&& row)
{
    mCommandHistory.Set(std::move(row));
}

void CommandTracker::MarkAwaiting(int32_t sequenceNumber, const BaseKey& record, uint64_t action)
{
    // A number already awaiting is left alone, so marking it twice cannot raise the record's count
    // twice.
    if (!mAwaitingBySequence.emplace(sequenceNumber, record).second)
        return;
    Awaiting& awaiting = mAwaitingByRecord[record];
    ++awaiting.commands;
    awaiting.lastSequence = sequenceNumber;
    awaiting.lastAction = action;
}

int32_t CommandTracker::AwaitingAnswer(const BaseKey& record, uint64_t action) const
{
    const auto found = mAwaitingByRecord.find(record);
    // Commands of one user action do not block each other: if action 7 sent the last command,
    // asking with 7 gives 0, and asking with 8 gives that command's number.
    if (found == mAwaitingByRecord.end() || found->second.lastAction == action)
        return 0;
    return found->second.lastSequence;
}

void CommandTracker::EndAwaiting(int32_t sequenceNumber)
{
    const auto found = mAwaitingBySequence.find(sequenceNumber);
    if (found == mAwaitingBySequence.end())
        return;
    const auto record = mAwaitingByRecord.find(found->second);
    // The record's entry goes with its last open command; with two open, the first answer only
    // lowers the count to 1.
    if (record != mAwaitingByRecord.end() && --record->second.commands == 0)
        mAwaitingByRecord.erase(record);
    mAwaitingBySequence.erase(found);
}

void CommandTracker::MarkNotSent(int32_t sequenceNumber, std::string_view reason)
{
    // Done before the row is looked up, so the wait ends even for a number without a row.
    EndAwaiting(sequenceNumber);
    CommandHistory* row = mCommandHistory.Change(sequenceNumber);
    if (row == nullptr)
        return;
    row->ExecutionTime.SetNow();
    row->CommandStatus = TypeActionStatusType(ActionStatusFailed);
    row->ErrorMessage.Assign(reason.data(), reason.size());
}

std::vector<int32_t> CommandTracker::MarkUnanswered(std::string_view reason)
{
    // The numbers are gathered first because the walk hands out const rows; the changes follow
    // once it is over.
    std::vector<int32_t> marked;
    mCommandHistory.ForEach(
        [&](const CommandHistory& row)
        {
            const auto status = row.CommandStatus.Get();
            if (status == ActionStatusSent || status == ActionStatusWaiting)
                marked.push_back(row.SequenceNumber.Get());
        });
    for (const int32_t sequence : marked)
        MarkNotSent(sequence, reason);
    // Also drops waits whose number had no Sent or Waiting row, which the loop did not reach.
    mAwaitingBySequence.clear();
    mAwaitingByRecord.clear();
    return marked;
}

CommandTracker::ResponseOutcome CommandTracker::RegisterResponse(const ClearingXR& response)
{
    // A server that keeps answering must not grow the client without bound.
    if (mResponses.size() >= kMaxKeptResponses)
    {
        mResponses.pop_front();
        ++mDroppedResponses;
    }
    // Kept before any check, so GetResponse can find it whatever the outcome.
    mResponses.push_back(response);
    const int32_t sequence = ClientSequenceOf(response.Header());
    EndAwaiting(sequence);
    if (SenderOf(sequence) == nullptr)
        return ResponseOutcome::Unregistered;
    CommandHistory* row = mCommandHistory.Change(sequence);
    if (row == nullptr)
        return ResponseOutcome::Dropped;
    CommandHistory& history = *row;
    history.ExecutionTime.SetNow();
    if (response.IsSuccess())
        history.CommandStatus = TypeActionStatusType(ActionStatusDone);
    else
    {
        history.CommandStatus = TypeActionStatusType(ActionStatusFailed);
        // The server's error number is not copied: ErrorCode stays empty.
        history.ErrorMessage = response.GetErrorMessage();
    }
    return ResponseOutcome::Marked;
}

bool CommandTracker::GetResponse(ClearingXR& response) const
{
    // Taken before the copy below overwrites the header it comes from.
    const int32_t wanted = ClientSequenceOf(response.Header());
    for (const ClearingXR& received : mResponses)
        if (ClientSequenceOf(received.Header()) == wanted)
        {
            response = received;
            return true;
        }
    return false;
}

void CommandTracker::Clear()
{
    // The ties go too, so a late response to an earlier number is Unregistered. The count of
    // dropped responses runs on.
    mCommandMap.clear();
    mCommandHistory.clear();
    mAwaitingBySequence.clear();
    mAwaitingByRecord.clear();
    mResponses.clear();
}

EnumActionType CommandTracker::GetActionType(EditBOMode mode)
{
    switch (mode)
    {
    case EditBOCreate:
    case EditBOCopy:
        return ActionAdd;
    case EditBOModify:
        return ActionUpdate;
    case EditBODelete:
        return ActionDelete;
    default:
        return ActionUnknown;
    }
}
