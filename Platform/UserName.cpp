/*
 * Finds the name and home directory of the process's user. Both getters share one password
 * database lookup, and give an empty text when neither source has an answer.
 */
#include "UserName.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace
{
bool LookUpUser(std::string& name, std::string& home)
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no limit.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    // A user without an entry gives 0 with a null result, so both are tested.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || result == nullptr)
        return false;
    // The entry's strings point into buffer, so they are copied before it goes.
    name = result->pw_name ? result->pw_name : "";
    home = result->pw_dir ? result->pw_dir : "";
    return true;
}
} // namespace

std::string GetUserName()
{
    std::string name;
    std::string home;
    if (LookUpUser(name, home) && !name.empty())
        return name;
    const char* user = std::getenv("USER");
    return user ? user : "";
}

std::string GetHomeDirectory()
{
    const char* env = std::getenv("HOME");
    if (env != nullptr && env[0] != '\0')
        return env;
    std::string name;
    std::string home;
    LookUpUser(name, home);
    return home;
}
