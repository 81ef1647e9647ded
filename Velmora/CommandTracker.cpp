#include "CommandTracker.h"

#include <string>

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
    mCommandMap.insert_or_assign(sequenceNumber, window);
}

const HWND* CommandTracker::SenderOf(int32_t sequenceNumber) const
{
    const auto sender = mCommandMap.find(sequenceNumber);
    return sender == mCommandMap.end() ? nullptr : &sender->second;
}

void CommandTracker::SetVLXCommandHistory(const CommandHistory& row)
{
    mCommandHistory.insert_or_assign(row.SequenceNumber.Get(), row);
}

void CommandTracker::MarkNotConnected(int32_t sequenceNumber)
{
    const auto row = mCommandHistory.find(sequenceNumber);
    if (row == mCommandHistory.end())
        return;
    row->second.ExecutionTime.SetNow();
    row->second.CommandStatus = TypeActionStatusType(ActionStatusFailed);
    row->second.ErrorMessage = "Not connected";
}

CommandTracker::ResponseOutcome CommandTracker::RegisterResponse(const ClearingXR& response,
                                                                 const std::function<bool(HWND)>& windowOpen)
{
    // A server that keeps answering must not grow the client without bound.
    if (mResponses.size() >= kMaxKeptResponses)
    {
        mResponses.pop_front();
        ++mDroppedResponses;
    }
    mResponses.push_back(response);
    const int32_t sequence = ClientSequenceOf(response.Header());
    const HWND* sender = SenderOf(sequence);
    if (sender == nullptr)
        return ResponseOutcome::Unregistered;
    if (!windowOpen(*sender))
        return ResponseOutcome::Dropped;
    const auto row = mCommandHistory.find(sequence);
    if (row == mCommandHistory.end())
        return ResponseOutcome::Dropped;
    CommandHistory& history = row->second;
    history.ExecutionTime.SetNow();
    if (response.IsSuccess())
        history.CommandStatus = TypeActionStatusType(ActionStatusDone);
    else
    {
        history.CommandStatus = TypeActionStatusType(ActionStatusFailed);
        history.ErrorMessage = response.GetErrorMessage();
        history.ErrorCode = std::string(response.GetErrorNumber());
    }
    return ResponseOutcome::Marked;
}

bool CommandTracker::GetResponse(ClearingXR& response) const
{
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
    mCommandMap.clear();
    mCommandHistory.clear();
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
