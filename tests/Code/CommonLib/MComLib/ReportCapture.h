/*
 * Takes the place of the process-wide error publisher and hands it back on destruction, which
 * makes nested captures end in reverse order.
 */
#pragma once
// Collects the log records published while it lives.

#include "MError.h"

#include <string>
#include <utility>
#include <vector>

class ReportCapture : public MPublishErrorBase
{
public:
    ReportCapture() : mPrevious(MError::pPublishError) { MError::pPublishError = this; }
    ~ReportCapture() override { MError::pPublishError = mPrevious; }
    // A copy would also put mPrevious back when destroyed, ending the capture while the first
    // object is still alive.
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    void Publish(ERROR_LEVEL level, const char* message) override { mRecords.emplace_back(level, message); }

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
        // The first match decides, so a later record with the same text and another level goes
        // unnoticed; use Count to rule that out.
        for (const auto& record : mRecords)
            if (record.second.find(part) != std::string::npos)
                return record.first;
        return -1;
    }
    const std::vector<std::pair<ERROR_LEVEL, std::string>>& Records() const { return mRecords; }

private:
    MPublishErrorBase* mPrevious;
    std::vector<std::pair<ERROR_LEVEL, std::string>> mRecords;
};
