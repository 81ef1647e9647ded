#include "WindowSession.h"

#include "CommandTracker.h"

EnumActionType WindowSession::GetActionType(EditBOMode mode)
{
    return CommandTracker::GetActionType(mode);
}

std::string WindowSession::TrimmedUserId() const
{
    const std::string& id = GetUserId();
    std::size_t end = id.size();
    while (end > 0 && id[end - 1] == ' ')
        --end;
    return id.substr(0, end);
}
