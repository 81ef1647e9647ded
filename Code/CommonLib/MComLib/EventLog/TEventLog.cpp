/*
 * Resolves a log's path with realpath, which needs an existing file, so callers open it first.
 */
#include "TEventLog.h"

#include <climits>
#include <cstdlib>

namespace EventLogIO
{
void LogFileOpened(const char* path)
{
    char full[PATH_MAX];
    if (::realpath(path, full) != nullptr)
        MError(kEventLogSource, 190, ERROR_LEVEL_INFO, "Log file opened [%s]", full);
}
} // namespace EventLogIO
