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
    // of the next day. False, with an empty replay name, when there is none.
    bool FindNextReplayFile()
    {
        mSuffix.Next();
        if (const char* name = BuildFileName(mLogDate, mSuffix); name && FindExisting(name, mReplayName))
            return true;
        if constexpr (Dated)
        {
            MDate next = mLogDate;
            next.AddDays(1);
            MTFileSuffixMultiple<false> first;
            if (const char* name = BuildFileName(next, first); name && FindExisting(name, mReplayName))
            {
                mLogDate = next;
                mSuffix = first;
                return true;
            }
        }
        mReplayName.clear();
        return false;
    }

    // The next day's first file (dated) or the next letter (undated).
    void NextDay()
    {
        if constexpr (Dated)
        {
            mLogDate.AddDays(1);
            mSuffix.Reset();
        }
        else
            mSuffix.Next();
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
