#pragma once

#include "MError.h"
#include "MTrace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

// Shared by the file-layer tests: a fresh temporary directory, the records the code under test
// logs and the trace lines it writes.
class RecordCatcher : public MPublishErrorBase
{
public:
    void Publish(ERROR_LEVEL level, const char* message) override
    {
        mLevels.push_back(level);
        mMessages.emplace_back(message);
    }
    bool Has(const std::string& text) const
    {
        for (const std::string& message : mMessages)
        {
            if (message == text)
                return true;
        }
        return false;
    }
    void Clear()
    {
        mLevels.clear();
        mMessages.clear();
    }
    std::vector<ERROR_LEVEL> mLevels;
    std::vector<std::string> mMessages;
};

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
    static void WriteBytes(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string ReadBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    std::string mDir;
    RecordCatcher mRecords;
    std::ostringstream mTrace;
};
