/*
 * Installs itself as the process-wide error publisher and puts the previous one back on
 * destruction, so nested captures must end in the reverse order of their start.
 */
#pragma once
// Collects the log records raised while it is alive.

#include "MError.h"

#include <string>
#include <utility>
#include <vector>

class RecordCapture : public MPublishErrorBase
{
public:
    RecordCapture() : mPrevious(MError::pPublishError) { MError::pPublishError = this; }
    ~RecordCapture() override { MError::pPublishError = mPrevious; }

    // The text is copied, so a record outlives the caller's buffer.
    void Publish(ERROR_LEVEL level, const char* message) override { mRecords.emplace_back(level, message); }

    bool Contains(const std::string& text) const
    {
        for (const auto& record : mRecords)
            if (record.second.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::pair<ERROR_LEVEL, std::string>> mRecords;

private:
    MPublishErrorBase* mPrevious;
};
