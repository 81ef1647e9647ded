/*
 * Publish appends to two parallel vectors, so entry i of mLevels belongs to entry i of mMessages.
 */
#pragma once
// Catches the log records the code under test publishes, in order.

#include "MError.h"

#include <string>
#include <vector>

class RecordCatcher : public MPublishErrorBase
{
public:
    void Publish(ERROR_LEVEL level, const char* message) override
    {
        mLevels.push_back(level);
        mMessages.emplace_back(message);
    }
    // Compares whole messages; a part of one does not match.
    bool Has(const std::string& text) const
    {
        for (const std::string& message : mMessages)
        {
            if (message == text)
                return true;
        }
        return false;
    }
    // Empties both vectors together to keep their entries paired.
    void Clear()
    {
        mLevels.clear();
        mMessages.clear();
    }
    std::vector<ERROR_LEVEL> mLevels;
    std::vector<std::string> mMessages;
};
