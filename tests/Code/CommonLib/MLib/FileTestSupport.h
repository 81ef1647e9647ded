#pragma once

#include "MTrace.h"
#include "RecordCatcher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The whole content of a file (empty when it cannot be read).
inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Shared by the file-layer tests: a fresh temporary directory, the records the code under test
// logs and the trace lines it writes.
class FileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/velmora_file_XXXXXX";
        mDir = mkdtemp(pattern);
        MError::pPublishError = &mRecords;
        tttt = &mTrace;
    }
    void TearDown() override
    {
        MError::pPublishError = nullptr;
        MTrace::mTraceLevel = 0;
        tttt = &std::cout;
        std::filesystem::remove_all(mDir);
    }
    std::string PathOf(const std::string& name) const { return mDir + "/" + name; }

    std::string mDir;
    RecordCatcher mRecords;
    std::ostringstream mTrace;
};
