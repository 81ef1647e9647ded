#pragma once

// Small helpers of the tests for files: a private folder, a file's bytes read and written whole,
// and a file made older.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// A new folder under /tmp named after the test program's part; /tmp when none could be made.
inline std::string MakeTempDir(const std::string& part)
{
    std::string pattern = "/tmp/velmora-" + part + "-XXXXXX";
    const char* dir = ::mkdtemp(pattern.data());
    EXPECT_NE(dir, nullptr);
    return dir ? dir : "/tmp";
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Moves a file's times back by the seconds given, those of a link itself rather than its target.
inline bool AgeFile(const std::string& path, int seconds)
{
    struct stat info
    {
    };
    if (::lstat(path.c_str(), &info) != 0)
        return false;
    timespec times[2] = {info.st_atim, info.st_mtim};
    times[0].tv_sec -= seconds;
    times[1].tv_sec -= seconds;
    return ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}
