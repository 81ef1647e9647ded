#pragma once

#include <string>

// The login name of the process's user (the system's GetUserName): the password database entry
// of the effective user, else the environment variable USER.
std::string GetUserName();
// The user's home directory: $HOME, else the password database entry.
std::string GetHomeDirectory();
