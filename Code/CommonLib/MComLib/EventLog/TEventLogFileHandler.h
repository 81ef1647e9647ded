#pragma once
// Names the files of an event log: base name, the log date (dated variant) and a letter suffix;
// counts the bytes written into the current file against the size limit and finds the files
// that replay reads one after the other.

#include "EventLogSettings.h"
#include "MError.h"
#include "MFileBase.h"
#include "MFilePath.h"
#include "MTFileSuffixMultiple.h"
#include "MTTimePoint.h"

#include <cstdint>
#include <string>

template <bool Dated> class TEventLogFileHandler
{
public:
    static constexpr bool kDated = Dated;
    static constexpr uint64_t kMiB = 1048576;
    static constexpr uint64_t kDefaultSizeLimit = 256 * kMiB;

    TEventLogFileHandler() = default;

    // Base name, date and size limit from the settings; looks for the first replay file.
    void Init(const EventLogSettings& settings)
    {
        mBaseName = settings.mFileName;
        mLogDate.SetValue(settings.mStartDate.GetValue());
        if (settings.mSizeMeg != 0)
            mSizeLimit = static_cast<uint64_t>(settings.mSizeMeg) * kMiB;
        mReplayName.clear();
        if (const char* name = BuildFileName(mLogDate, mSuffix))
            FindExisting(name, mReplayName);
        // Days on which the process did not run have no file: replay starts at the first day
        // that has one.
        if constexpr (Dated)
            if (mReplayName.empty())
                FindLaterDay();
    }

    // The name for a date (ignored by undated logs) and a suffix, kept as the current name; null
    // (with an error record) when it would be longer than a path may be.
    const char* BuildFileName(const MDate& date, const MTFileSuffixMultiple<false>& suffix)
    {
        mCurrentName = mBaseName;
        if constexpr (Dated)
            mCurrentName += date.GetText(0, 0);
        mCurrentName += suffix.GetString();
        if (!MFilePath::Fits(mCurrentName.c_str()))
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Log file name longer than %d characters [%.300s]",
                   static_cast<int>(MFilePath::kMaxLength), mCurrentName.c_str());
            return nullptr;
        }
        return mCurrentName.c_str();
    }
    // The name of the log date and the current suffix.
    const char* BuildFileName() { return BuildFileName(mLogDate, mSuffix); }

    // Moves to the next file to replay: the next letter of the log date, else (dated) letter A
    // of the next day that has one, days without files skipped. False, with an empty replay
    // name, when there is none.
    bool FindNextReplayFile()
    {
        mSuffix.Next();
        if (const char* name = BuildFileName(mLogDate, mSuffix); name && FindExisting(name, mReplayName))
            return true;
        if constexpr (Dated)
            if (FindLaterDay())
                return true;
        mReplayName.clear();
        return false;
    }

    // The next day's first file (dated; today's when the next day is already past) or the next
    // letter (undated).
    void NextDay(const MDate& today)
    {
        if constexpr (Dated)
        {
            mLogDate.AddDays(1);
            if (mLogDate < today)
                mLogDate = today;
            mSuffix.Reset();
        }
        else
            mSuffix.Next();
    }

    // Dated: a log date before today moves to today's first letter; true when it moved.
    bool CatchUp(const MDate& today)
    {
        if constexpr (Dated)
            if (mLogDate < today)
            {
                mLogDate = today;
                mSuffix.Reset();
                return true;
            }
        return false;
    }

    void NextSuffix() { mSuffix.Next(); }
    void AppendToBaseName(const char* text) { mBaseName += text; }

    // Whether a file of the name, or of the name followed by ".gz", exists.
    static bool ExistsInAnyForm(const std::string& name)
    {
        return MFileBase::Exist(name.c_str()) || MFileBase::Exist((name + ".gz").c_str());
    }

    const std::string& GetBaseName() const { return mBaseName; }
    const std::string& GetCurrentName() const { return mCurrentName; }
    const std::string& GetReplayName() const { return mReplayName; }
    const MDate& GetLogDate() const { return mLogDate; }
    const MTFileSuffixMultiple<false>& GetSuffix() const { return mSuffix; }
    MTFileSuffixMultiple<false>& GetSuffix() { return mSuffix; }
    uint64_t GetSizeLimit() const { return mSizeLimit; }

    // Bytes written into the current file since the last switch.
    uint64_t mByteCount = 0;

private:
    // Letter A of the first day after the log date that has a file, up to today by the process
    // clock or by the real one, whichever is later: the log date becomes that day and the replay
    // name that file. False, with nothing changed, when no such day has one.
    bool FindLaterDay()
    {
        MDate last;
        MDate realToday(MDate::NoInit);
        realToday.SetValue(MRealDateTime().GetValue());
        if (last < realToday)
            last = realToday;
        MTFileSuffixMultiple<false> first;
        for (MDate day = mLogDate; day < last;)
        {
            day.AddDays(1);
            // Every day's name has the same length: one too long means all are.
            const char* name = BuildFileName(day, first);
            if (name == nullptr)
                return false;
            if (FindExisting(name, mReplayName))
            {
                mLogDate = day;
                mSuffix = first;
                return true;
            }
        }
        return false;
    }

    // Sets found to the name, or the name with ".gz", that exists; false when neither does.
    static bool FindExisting(const std::string& name, std::string& found)
    {
        if (MFileBase::Exist(name.c_str()))
        {
            found = name;
            return true;
        }
        const std::string gz = name + ".gz";
        if (MFilePath::Fits(gz.c_str()) && MFileBase::Exist(gz.c_str()))
        {
            found = gz;
            return true;
        }
        return false;
    }

    std::string mBaseName;
    std::string mCurrentName;
    std::string mReplayName;
    uint64_t mSizeLimit = kDefaultSizeLimit;
    MTFileSuffixMultiple<false> mSuffix;
    MDate mLogDate; // today at construction
};
