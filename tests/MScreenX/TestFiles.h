/*
 * Gives a test its scratch directory and a recorder of published errors, both bound to a scope:
 * the constructor takes hold and the destructor puts things back.
 */
#pragma once

#include "MError.h"
#include "TempFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A directory of its own for one test, removed afterwards.
class TempDir
{
public:
    TempDir()
    {
        // mkdtemp writes the chosen name over the X characters, so the pattern must be a writable
        // array.
        char pattern[] = "/tmp/velmora-mscreenx-XXXXXX";
        mPath = ::mkdtemp(pattern);
    }
    ~TempDir() { std::filesystem::remove_all(mPath); }
    const std::string& Path() const { return mPath; }
    std::string operator/(const std::string& name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};

// Collects the error records published while it lives.
class RecordCollector : public MPublishErrorBase
{
public:
    // The previous publisher comes back on destruction, so nested collectors must end in reverse
    // order.
    RecordCollector() : mPrevious(MError::pPublishError) { MError::pPublishError = this; }
    ~RecordCollector() override { MError::pPublishError = mPrevious; }
    void Publish(ERROR_LEVEL level, const char* message) override { mRecords.emplace_back(level, message); }
    const std::vector<std::pair<ERROR_LEVEL, std::string>>& Records() const { return mRecords; }

private:
    MPublishErrorBase* mPrevious;
    std::vector<std::pair<ERROR_LEVEL, std::string>> mRecords;
};
