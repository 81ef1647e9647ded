#pragma once

#include "MError.h"

#include <mutex>
#include <string>
#include <vector>

// One collected record: its level and the display line.
class GUIErrorDetails
{
public:
    GUIErrorDetails(ERROR_LEVEL level, const char* text) : mLevel(level), mText(text != nullptr ? text : "")
    {
    }

    ERROR_LEVEL GetLevel() const { return mLevel; }
    const char* GetError() const { return mText.c_str(); }

private:
    ERROR_LEVEL mLevel;
    std::string mText;
};

// The publisher of a windowed program: keeps each record as a dated line
// with a severity word until the windows fetch it. Records may come from any
// thread; the windows fetch them on theirs.
class MGUIPublishError : public MPublishErrorBase
{
public:
    MGUIPublishError() = default;
    ~MGUIPublishError() override = default;

    // Appends "<date-time> - [<severity>]<message>".
    void Publish(ERROR_LEVEL level, const char* message) override;

    // "CRITICAL", "ERROR", "WARNING", "INFO", or empty.
    static const char* GetSeverity(ERROR_LEVEL level);
    // Appends the collected entries to errors, oldest first, and empties the collection.
    void GetErrors(std::vector<GUIErrorDetails>& errors);
    void Clear();

private:
    std::mutex mMutex; // guards mErrors
    std::vector<GUIErrorDetails> mErrors;
};
