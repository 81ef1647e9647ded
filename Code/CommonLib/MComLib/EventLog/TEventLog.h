#pragma once
// An event log assembled at compile time from four layers: the file handler that names the files,
// the IO layer that writes bytes (plain or gzip file, directly or through a memory buffer), the
// header layer and the payload layer. Replay reads the recorded files back.

#include "EventLogFormat.h"
#include "EventLogIOReplay.h"
#include "EventLogSettings.h"
#include "MDateTimeTextMicro.h"
#include "MError.h"
#include "MEventLog.h"
#include "MHexCode.h"
#include "MTTimePoint.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace EventLogIO
{
inline constexpr const char* kEventLogSource = "Code/CommonLib/MComLib/EventLog/TEventLog";

// Logs "Log file opened [full path]" when the full path can be had.
void LogFileOpened(const char* path);
} // namespace EventLogIO

template <class FileHandler, class IOLayer, class HeaderLayer, class PayloadLayer>
class TEventLog final : public MEventLog
{
public:
    TEventLog() : mIO(mFileHandler), mHeader(mIO), mPayload(mIO) {}
    TEventLog(const TEventLog&) = delete;
    TEventLog& operator=(const TEventLog&) = delete;
    ~TEventLog() override = default;

    void Init(const EventLogSettings& settings)
    {
        mFileHandler.Init(settings);
        if constexpr (IOLayer::kRamLog)
            mIO.Init(settings.mSizeMeg);
        mReplay.Init(settings);
        if (!settings.mBinaryId.empty())
        {
            if (settings.mBinaryId.size() > EventLogFormat::kMaxBinaryId)
            {
                MError(EventLogIO::kEventLogSource, __LINE__, ERROR_LEVEL_CRITICAL,
                       "Binary log identifier of %d characters, at most %d",
                       static_cast<int>(settings.mBinaryId.size()),
                       static_cast<int>(EventLogFormat::kMaxBinaryId));
                std::exit(1);
            }
            mFileHeader = EventLogFormat::FileHeader(settings.mBinaryId);
        }
    }

    bool ReadInfo(EventEntry& entry) override
    {
        for (;;)
        {
            if (!mReplay.IsOpen())
            {
                const std::string& name = mFileHandler.GetReplayName();
                if (name.empty())
                    return false;
                mReplay.OpenFile(name.c_str());
                EventLogIO::LogFileOpened(name.c_str());
                if (!mFileHeader.empty())
                    mReplay.ValidateFileHeader(mFileHeader);
            }
            entry.mSize = 0;
            uint64_t length = 0;
            while (char* line = mReplay.ReadLine(length))
            {
                ++mReplayLineCount;
                if (length < HeaderLayer::kSize)
                    continue;
                const char direction = line[3];
                if (direction != 'I' && direction != 'T')
                    continue;
                entry.mDirection = static_cast<EVENT_DIRECTION>(direction);
                entry.mId = HToI::Get(line);
                entry.mTime.mValue =
                    mStampDecoder.Decode(line + EventLogFormat::kStampOffset, entry.mTime.mValid);
                entry.mData =
                    mPayload.Decode(line + HeaderLayer::kSize, length - HeaderLayer::kSize, entry.mSize);
                return true;
            }
            mReplay.FinishFile();
            mReplayLineCount = 0;
            if (!mFileHandler.FindNextReplayFile())
                return false;
        }
    }

    void WriteInfo(const EventEntry& entry) override
    {
        if (!mIO.IsOpen())
            return;
        if (entry.mId < 0 || entry.mId > EventLogFormat::kMaxEventId)
        {
            MError(EventLogIO::kEventLogSource, __LINE__, ERROR_LEVEL_CRITICAL,
                   "Cannot write to log file [%s] Id[%d] Len[%llu]: event id outside 0 to 4095",
                   mIO.GetName(), static_cast<int>(entry.mId), static_cast<unsigned long long>(entry.mSize));
            std::exit(1);
        }
        // Nothing is written that replay could not read back: a binary length field holds at most
        // 9999, and a whole line must fit the replay buffer.
        constexpr uint64_t maxStored = HeaderLayer::kBinary
                                           ? EventLogFormat::kMaxBinaryPayload
                                           : EventLogFormat::kMaxLine - HeaderLayer::kSize - 1;
        uint64_t storedLength = entry.mSize;
        const char* stored = nullptr;
        if (entry.mSize <= maxStored)
            stored = mPayload.Prepare(entry.mData, entry.mSize, storedLength);
        if (storedLength > maxStored)
        {
            MError(EventLogIO::kEventLogSource, __LINE__, ERROR_LEVEL_CRITICAL,
                   "Cannot write to log file [%s] Id[%d] Len[%llu]: entry too long for replay, at most %llu "
                   "stored "
                   "bytes",
                   mIO.GetName(), static_cast<int>(entry.mId), static_cast<unsigned long long>(storedLength),
                   static_cast<unsigned long long>(maxStored));
            std::exit(1);
        }
        mHeader.Write(entry, storedLength);
        mPayload.Write(stored, storedLength);
        mIO.Write(&mLineFeed, 1);
    }

    void Flush(EVENT_DIRECTION) override
    {
        mIO.Flush();
        if (mFileHandler.mByteCount >= mFileHandler.GetSizeLimit())
        {
            mFileHandler.mByteCount = 0;
            mFileHandler.NextSuffix();
            mIO.Close();
            OpenOrEnd();
        }
    }

    void InitRecord() override
    {
        if (mReplayLineCount != 0)
        {
            mReplay.CloseFile();
            mReplayLineCount = 0;
            mFileHandler.mByteCount = 0;
            mFileHandler.NextSuffix();
        }
        // A dated log whose last file is of an earlier day records straight into today's file:
        // the days the process did not run get no file.
        if (mFileHandler.CatchUp(MDate()))
            mFileHandler.mByteCount = 0;
        OpenOrEnd();
    }

    void InitSuspend() override
    {
        mFileHandler.AppendToBaseName("-Suspend");
        InitRecord();
    }

    void ChangeDayLog() override
    {
        mFileHandler.mByteCount = 0;
        if constexpr (FileHandler::kDated)
        {
            mFileHandler.NextDay(MDate());
            mIO.Close();
        }
        else
        {
            mFileHandler.NextSuffix();
            mIO.Close();
        }
        OpenOrEnd();
    }

    void ChangeLog() override
    {
        mIO.Close();
        mFileHandler.mByteCount = 0;
        mFileHandler.NextSuffix();
        OpenOrEnd();
    }

    // Opens the file of the log date and the current letter. A name that exists already, plain
    // or with ".gz", is never overwritten: recording moves on to the next free letter.
    bool OpenFile()
    {
        for (;;)
        {
            const char* name = mFileHandler.BuildFileName();
            if (name == nullptr)
                return false;
            if (!FileHandler::ExistsInAnyForm(name))
                break;
            if (mFileHandler.GetSuffix().IsLast())
            {
                MError(EventLogIO::kEventLogSource, __LINE__, ERROR_LEVEL_ERROR,
                       "Log file [%s] exists and no later letter is free: the log stays closed", name);
                return false;
            }
            MError(EventLogIO::kEventLogSource, __LINE__, ERROR_LEVEL_INFO,
                   "Log file [%s] exists: recording moves on to the next letter", name);
            mFileHandler.NextSuffix();
        }
        const std::string name = mFileHandler.GetCurrentName();
        if (!mIO.OpenFile(name.c_str()))
            return false;
        EventLogIO::LogFileOpened(name.c_str());
        if (!mFileHeader.empty())
        {
            mIO.Write(mFileHeader.data(), mFileHeader.size());
            // On disk at once: replay refuses a binary file without its header.
            mIO.Flush();
        }
        return true;
    }

    // Opens the next file to record into; when none can be opened the entries that follow would
    // be lost without a word (the gateway serving on, its log closed), so the process ends, as on a
    // failed write.
    void OpenOrEnd()
    {
        if (OpenFile())
            return;
        MError(EventLogIO::kEventLogSource, __LINE__, ERROR_LEVEL_CRITICAL,
               "Cannot open log file [%s]: the entries that follow would be lost",
               mFileHandler.GetCurrentName().c_str());
        std::exit(1);
    }

    FileHandler& GetFileHandler() { return mFileHandler; }
    IOLayer& GetIO() { return mIO; }
    PayloadLayer& GetPayload() { return mPayload; }
    const std::string& GetFileHeader() const { return mFileHeader; }
    uint64_t GetReplayLineCount() const { return mReplayLineCount; }

private:
    FileHandler mFileHandler;
    EventLogIOReplay mReplay;
    IOLayer mIO;
    HeaderLayer mHeader;
    PayloadLayer mPayload;
    std::string mFileHeader;
    uint64_t mReplayLineCount = 0;
    const char mLineFeed = '\n';
    MDateTimeTextMicroDecoder mStampDecoder;
};
