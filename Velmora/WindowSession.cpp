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
    while (end > 0 && id[end - 1] == ' ')
        --end;
    return std::string_view(id.data(), end);
}
