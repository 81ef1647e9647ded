/*
 * Puts itself in the global publisher pointer on construction and restores the earlier target on
 * destruction, so overlapping captures must end in reverse order of creation. Messages are kept
 * with their level in order of arrival, and the queries search them by substring.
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
    // A copy would not be the installed publisher, yet its destructor would still reset the global
    // pointer and could cut off the capture in use.
    RecordCapture(const RecordCapture&) = delete;
    RecordCapture& operator=(const RecordCapture&) = delete;

    void Publish(ERROR_LEVEL level, const char* message) override { mRecords.emplace_back(level, message); }

    bool Contains(const std::string& text) const { return Count(text) > 0; }
    // Records whose text contains part.
    int Count(const std::string& part) const
    {
        int count = 0;
        for (const auto& record : mRecords)
            if (record.second.find(part) != std::string::npos)
                ++count;
        return count;
    }
    // Level of the first record containing part, or -1.
    int LevelOf(const std::string& part) const
    {
        for (const auto& record : mRecords)
            if (record.second.find(part) != std::string::npos)
                return record.first;
        return -1;
    }
    const std::vector<std::pair<ERROR_LEVEL, std::string>>& Records() const { return mRecords; }

    std::vector<std::pair<ERROR_LEVEL, std::string>> mRecords;

private:
    MPublishErrorBase* mPrevious;
};
