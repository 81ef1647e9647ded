/*
 * Answers the program's path from one process-wide override while that is set, otherwise from
 * Linux's /proc/self/exe, read afresh on each call.
 */
#include "ExecutablePath.h"

#include <climits>
#include <unistd.h>

namespace
{
std::string& OverridePath()
{
    static std::string path;
    return path;
}
} // namespace

std::string ExecutablePath::Get()
{
    if (!OverridePath().empty())
        return OverridePath();
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so n sets the string's length; a failure gives an empty
    // path.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

std::string ExecutablePath::Directory()
{
    const std::string path = Get();
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

void ExecutablePath::Override(const std::string& path)
{
    OverridePath() = path;
}
