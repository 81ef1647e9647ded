#pragma once

#include <string>

// The path of the running program (the toolkit's application executable name).
class ExecutablePath
{
public:
    // Full path of the executable.
    static std::string Get();
    // Its directory, ending with '/'.
    static std::string Directory();
    // Makes the layer answer another path; an empty path returns to the real one. Tests use it
    // to give the program a directory of its own.
    static void Override(const std::string& path);
};
