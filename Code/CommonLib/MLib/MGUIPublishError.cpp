#include "MGUIPublishError.h"

#include "MTTimePoint.h"

#include <iterator>

void MGUIPublishError::Publish(ERROR_LEVEL level, const char* message)
{
    const MDateTime now;
    std::string line;
    if (!(MGlobalTime::msMFEmptyDateTime && now.GetValue() == 0))
        line = now.GetText('/', ':');
    line += " - [";
    line += GetSeverity(level);
    line += ']';
    if (message != nullptr)
        line += message;
    const std::lock_guard lock(mMutex);
    mErrors.emplace_back(level, line.c_str());
}

const char* MGUIPublishError::GetSeverity(ERROR_LEVEL level)
{
    switch (level)
    {
    case ERROR_LEVEL_CRITICAL:
        return "CRITICAL";
    case ERROR_LEVEL_ERROR:
        return "ERROR";
    case ERROR_LEVEL_WARNING:
        return "WARNING";
    case ERROR_LEVEL_INFO:
        return "INFO";
    default:
        return "";
    }
}

void MGUIPublishError::GetErrors(std::vector<GUIErrorDetails>& errors)
{
    const std::lock_guard lock(mMutex);
    errors.insert(errors.end(), std::make_move_iterator(mErrors.begin()),
                  std::make_move_iterator(mErrors.end()));
    mErrors.clear();
}

void MGUIPublishError::Clear()
{
    const std::lock_guard lock(mMutex);
    mErrors.clear();
}
