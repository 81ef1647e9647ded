/*
 * Supplies small helpers of the session: the action type, the trimmed user id and the sending of
 * text messages.
 */
#include "WindowSession.h"

#include "CommandTracker.h"

EnumActionType WindowSession::GetActionType(EditBOMode mode)
{
    return CommandTracker::GetActionType(mode);
}

std::string_view WindowSession::TrimmedUserId() const
{
    const std::string& id = GetUserId();
    std::size_t end = id.size();
    // Only blanks at the end go: "AB  " gives "AB", and blanks alone give an empty view.
    while (end > 0 && id[end - 1] == ' ')
        --end;
    return std::string_view(id.data(), end);
}

bool WindowSession::SendTextMessage(HWND window, int32_t sequence, std::string_view text, CommandHistory row)
{
    CommandNames names;
    names.item = CommandNames::Item::TextMessage;
    row.SequenceNumber = sequence;
    return SendCommandText(window, sequence, text, std::move(row), names, "MS");
}
