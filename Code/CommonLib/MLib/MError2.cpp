/*
 * Lets a filter decide what becomes of an error that may repeat many times. The MError2
 * constructor counts the occurrence in the filter, asks ReportError whether it passes, formats the
 * text into one shared buffer and gives it to the filter's ProcessError, which logs it through
 * MError or keeps it for later. Filters enter a common list when constructed, and MError2::Reset
 * walks that list, which is when filters that hold back their report write it.
 */
#include "MError2.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// Overwritten by each occurrence that passes its filter, so ProcessError must copy what it wants
// to keep.
char MError2::mReason[MError2::kReasonSize];

std::vector<MErrorFilterAlgo*>& MError2::Errors()
{
    static auto* errors = new std::vector<MErrorFilterAlgo*>();
    return *errors;
}

// mIndex is the filter's position. Removal empties the slot instead of erasing it, so the other
// positions stay valid; slots are not reused.
void MError2::AddAlgo(MErrorFilterAlgo& filter)
{
    std::vector<MErrorFilterAlgo*>& errors = Errors();
    filter.mIndex = static_cast<int32_t>(errors.size());
    errors.push_back(&filter);
}

void MError2::RemoveAlgo(MErrorFilterAlgo& filter)
{
    std::vector<MErrorFilterAlgo*>& errors = Errors();
    // The index is -1 after the first removal, which makes a second one do nothing.
    if (filter.mIndex >= 0 && static_cast<size_t>(filter.mIndex) < errors.size())
    {
        errors[static_cast<size_t>(filter.mIndex)] = nullptr;
        filter.mIndex = -1;
    }
}

void MError2::Reset()
{
    // By index: a filter may register another while being reset.
    std::vector<MErrorFilterAlgo*>& errors = Errors();
    for (size_t i = 0; i < errors.size(); ++i)
    {
        if (errors[i] != nullptr)
            errors[i]->Reset();
    }
}

MError2::MError2(MErrorFilterAlgo& filter, const char* source, uint32_t line, ERROR_LEVEL level,
                 const char* format, ...)
{
    // Stops at the maximum, as signed overflow would be undefined.
    if (filter.mCount < INT32_MAX)
        ++filter.mCount;
    if (filter.mSource.empty())
    {
        filter.mSource = source != nullptr ? source : "";
        filter.mLine = static_cast<int32_t>(line);
        filter.mLevel = level;
    }
    // ReportError may change the local level; filter.mLevel above keeps the one the caller gave.
    bool wantExtra = false;
    if (!filter.ReportError(wantExtra, level))
        return;

    size_t length = 0;
    mReason[0] = '\0';
    if (format != nullptr)
    {
        va_list args;
        va_start(args, format);
        const int written = std::vsnprintf(mReason, kReasonSize - 1, format, args);
        va_end(args);
        if (written < 0)
            mReason[0] = '\0';
        // Measured anew because written can exceed what was stored when the text was cut.
        length = std::strlen(mReason);
    }
    if (wantExtra)
    {
        uint64_t extraLength = 0;
        const char* extra = filter.GetExtraMessage(extraLength);
        // The 3 stands for " (" and ")". An extra text of 28 characters fits behind a reason of up
        // to 7967; if it does not fit it is left out whole.
        if (extra != nullptr && length + extraLength + 3 <= kReasonSize - 2)
        {
            char* out = mReason + length;
            *out++ = ' ';
            *out++ = '(';
            std::memcpy(out, extra, extraLength);
            out += extraLength;
            *out++ = ')';
            *out = '\0';
        }
    }
    filter.ProcessError(source, line, level, mReason);
}

MErrorFilterAlgo::MErrorFilterAlgo() : mIndex(-1), mLine(0), mLevel(ERROR_LEVEL_INFO), mCount(0)
{
    MError2::AddAlgo(*this);
}

// Logs nothing: call Reset or ReportSummary first if a pending count must be reported.
MErrorFilterAlgo::~MErrorFilterAlgo()
{
    MError2::RemoveAlgo(*this);
}

void MErrorFilterAlgo::Reset()
{
    mSource.clear();
    mLine = 0;
    mLevel = ERROR_LEVEL_INFO;
    mCount = 0;
}

void MErrorFilterAlgo::ProcessError(const char* source, uint32_t line, ERROR_LEVEL level, const char* reason)
{
    // The reason is finished text, so it goes through "%s" and its percent signs stay literal.
    MError(source, line, level, "%s", reason);
}

MErrorFilterLimitedCount::MErrorFilterLimitedCount(const char* name, uint32_t limit, ERROR_LEVEL firstLevel)
    : mLimit(limit), mName(name != nullptr ? name : ""), mFirstLevel(firstLevel)
{
}

bool MErrorFilterLimitedCount::ReportError(bool& wantExtra, ERROR_LEVEL& level)
{
    if (mCount == 1)
        level = mFirstLevel;
    // The count already includes this occurrence: with limit 3 the first three pass and the fourth
    // is silent. Limit 0 leaves only the summary.
    if (static_cast<uint32_t>(mCount) > mLimit)
        return false;
    mExtra = std::to_string(mCount);
    mExtra += " occurrences of this error.";
    wantExtra = true;
    return true;
}

const char* MErrorFilterLimitedCount::GetExtraMessage(uint64_t& length) const
{
    length = mExtra.size();
    return mExtra.c_str();
}

// Only this method logs the total; a plain Reset, also through MError2::Reset, drops the count
// silently.
void MErrorFilterLimitedCount::ReportSummary()
{
    if (mCount >= 1)
        MError("Code/CommonLib/MLib/MError2", 135, ERROR_LEVEL_ERROR, "%s Total %d occurrences",
               mName.c_str(), static_cast<int>(mCount));
    Reset();
}

bool MErrorFilterOccurrencesOnReset::ReportError(bool& wantExtra, ERROR_LEVEL&)
{
    wantExtra = false;
    return mCount == 1;
}

const char* MErrorFilterOccurrencesOnReset::GetExtraMessage(uint64_t& length) const
{
    length = 0;
    return nullptr;
}

void MErrorFilterOccurrencesOnReset::ProcessError(const char*, uint32_t, ERROR_LEVEL, const char* reason)
{
    mReason = reason;
}

void MErrorFilterOccurrencesOnReset::Reset()
{
    // Must come before the base Reset, which clears the source, line, level and count used here. A
    // count of 0 logs nothing, so repeated resets stay silent.
    if (mCount != 0)
        MError(mSource.c_str(), static_cast<uint32_t>(mLine), mLevel,
               "%s (Found %d occurrences of this error. Showing only first.)", mReason.c_str(),
               static_cast<int>(mCount));
    MErrorFilterAlgo::Reset();
}
