#pragma once

#include "MError.h"

#include <cstdint>
#include <string>
#include <vector>

// Counts the occurrences of one repeated error and decides which are logged, at which level and
// with which extra text. Every filter registers itself in MError2's list on construction.
class MErrorFilterAlgo
{
public:
    MErrorFilterAlgo();
    MErrorFilterAlgo(const MErrorFilterAlgo&) = delete;
    MErrorFilterAlgo& operator=(const MErrorFilterAlgo&) = delete;
    virtual ~MErrorFilterAlgo();

    // Whether this occurrence is logged; may change the level and ask for the extra text.
    virtual bool ReportError(bool& wantExtra, ERROR_LEVEL& level) = 0;
    // Clears the first occurrence and the count.
    virtual void Reset();
    virtual const char* GetExtraMessage(uint64_t& length) const = 0;
    // Logs the reason as a record with the given source, line and level.
    virtual void ProcessError(const char* source, uint32_t line, ERROR_LEVEL level, const char* reason);

    int32_t mIndex;      // position in MError2's list, -1 once removed
    std::string mSource; // source of the first occurrence since the last reset
    int32_t mLine;
    ERROR_LEVEL mLevel;
    int32_t mCount; // occurrences since the last reset; stops at its largest value
};

// An error record that passes through a filter first (report and forget):
//     MError2(filter, M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Invalid size %d", size);
class MError2
{
public:
    static constexpr size_t kReasonSize = 8000;

    MError2(MErrorFilterAlgo& filter, const char* source, uint32_t line, ERROR_LEVEL level,
            const char* format, ...) __attribute__((format(printf, 6, 7)));

    // Resets every registered filter in list order.
    static void Reset();
    static void AddAlgo(MErrorFilterAlgo& filter);
    static void RemoveAlgo(MErrorFilterAlgo& filter);

    // The registered filters; a removed one leaves an empty slot. The list is never destroyed,
    // so filters that are statics can unregister at exit.
    static std::vector<MErrorFilterAlgo*>& Errors();

    static char mReason[kReasonSize];
};

// Logs the occurrences up to a limit, each with its number; the rest is silent until the summary.
class MErrorFilterLimitedCount : public MErrorFilterAlgo
{
public:
    MErrorFilterLimitedCount(const char* name, uint32_t limit, ERROR_LEVEL firstLevel);

    bool ReportError(bool& wantExtra, ERROR_LEVEL& level) override;
    const char* GetExtraMessage(uint64_t& length) const override;
    // Logs "<name> Total <count> occurrences" when there was any occurrence, then resets.
    void ReportSummary();

    uint32_t mLimit;
    std::string mName;
    std::string mExtra;
    ERROR_LEVEL mFirstLevel;
};

// Logs nothing when the error occurs; the reset logs the first occurrence with the count.
class MErrorFilterOccurrencesOnReset : public MErrorFilterAlgo
{
public:
    bool ReportError(bool& wantExtra, ERROR_LEVEL& level) override;
    const char* GetExtraMessage(uint64_t& length) const override;
    void ProcessError(const char* source, uint32_t line, ERROR_LEVEL level, const char* reason) override;
    void Reset() override;

    std::string mReason;
};
