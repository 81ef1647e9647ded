#pragma once

#include "BaseKey.h"
#include "ClearingMessages.h"
#include "CommandHistory.h"
#include "CommandHistoryStore.h"
#include "CommandHistoryTypes.h"
#include "VLXClientData.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

// The tracking of the commands the windows send: which window sent which client sequence
// number, the command-history rows by number, and the server's responses, which mark the
// rows Done or Failed.
class CommandTracker
{
public:
    // What became of a response.
    enum class ResponseOutcome
    {
        Unregistered, // no window sent its number
        Dropped,      // its number has no history row
        Marked        // its history row now says Done or Failed
    };

    // Ties the number to the window, replacing an earlier tie of that number.
    void RegisterClientSequence(HWND window, int32_t sequenceNumber);
    // The window that sent the number; null when none did. Valid until the next tie.
    const HWND* SenderOf(int32_t sequenceNumber) const;
    // Stores the row under its number, replacing a stored row.
    void SetVLXCommandHistory(CommandHistory&& row);
    void SetVLXCommandHistory(const CommandHistory& row) { mCommandHistory.Set(row); }
    const CommandHistoryStore& History() const { return mCommandHistory; }
    // A command that could not go out: its row, if any, is Failed "Not connected", never Sent.
    void MarkNotConnected(int32_t sequenceNumber) { MarkNotSent(sequenceNumber, "Not connected"); }
    // A command kept back: its row, if any, is Failed with the reason, never Sent.
    void MarkNotSent(int32_t sequenceNumber, std::string_view reason);

    // A command on the record (a trade, or the allocation cancelled) went out under the number,
    // as part of the user action numbered action: the record awaits its answer until the answer
    // comes, the command's row is marked not sent (a lost connection) or the tracker is cleared.
    void MarkAwaiting(int32_t sequenceNumber, const BaseKey& record, uint64_t action);
    // The number of the last command on the record that awaits its answer, sent by another user
    // action than action; 0 when there is none.
    int32_t AwaitingAnswer(const BaseKey& record, uint64_t action) const;
    std::size_t AwaitingCount() const { return mAwaitingBySequence.size(); }

    // The rows still Sent or Waiting when the connection went: no answer will come for them on
    // it, so each is Failed with the reason, and no record awaits an answer any more. Returns
    // their numbers.
    std::vector<int32_t> MarkUnanswered(std::string_view reason);

    // Keeps the response, and marks the history row of its number when a window sent it: the
    // history is the session's, so the row is marked also when that window has closed.
    ResponseOutcome RegisterResponse(const ClearingXR& response);
    // Copies the first kept response with the same header sequence number into response.
    bool GetResponse(ClearingXR& response) const;
    // The last kMaxKeptResponses responses are kept; the count of older ones let go.
    static constexpr std::size_t kMaxKeptResponses = 10000;
    std::size_t KeptResponseCount() const { return mResponses.size(); }
    uint64_t GetDroppedResponseCount() const { return mDroppedResponses; }

    // Forgets the rows, the ties and the responses.
    void Clear();
    void ClearResponses() { mResponses.clear(); }

    static EnumActionType GetActionType(EditBOMode mode);

private:
    // The record of the number no longer awaits the number's answer.
    void EndAwaiting(int32_t sequenceNumber);

    struct Awaiting
    {
        std::size_t commands = 0;
        int32_t lastSequence = 0;
        uint64_t lastAction = 0;
    };
    std::map<int32_t, BaseKey> mAwaitingBySequence;
    std::map<BaseKey, Awaiting> mAwaitingByRecord;
    SequenceIndex<HWND> mCommandMap;
    CommandHistoryStore mCommandHistory;
    std::deque<ClearingXR> mResponses;
    uint64_t mDroppedResponses = 0;
};
