#pragma once

// Small helpers of the platform tests for files: a private folder, and a file's bytes read and
// written whole.

#include <gtest/gtest.h>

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
