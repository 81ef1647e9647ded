#pragma once
// Shared by the event-log tests: a fresh temporary directory, the records logged, entries and
// times, and file contents.

#include "EventEntry.h"
#include "EventLogFactory.h"
#include "EventLogSettings.h"
#include "MError.h"
#include "MGlobalTime.h"
#include "ProcessStateGuard.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Collects the records published while installed.
class EventLogRecords : public MPublishErrorBase
{
public:
    void Publish(ERROR_LEVEL level, const char* message) override { mRecords.emplace_back(level, message); }
    int Count(ERROR_LEVEL level, const std::string& part) const
    {
        int count = 0;
        for (const auto& [recordLevel, text] : mRecords)
            if (recordLevel == level && text.find(part) != std::string::npos)
                ++count;
        return count;
    }
    std::vector<std::pair<ERROR_LEVEL, std::string>> mRecords;
};

// Prints every record to standard error, where death tests look for it.
class StderrRecords : public MPublishErrorBase
{
public:
    void Publish(ERROR_LEVEL level, const char* message) override
    {
        std::fprintf(stderr, "[%d] %s\n", static_cast<int>(level), message);
    }
};

inline StderrRecords gStderrRecords;

// Statement run in a death test with its records on standard error.
#define EVENTLOG_EXPECT_EXIT1(statement, regex)                                                              \
    EXPECT_EXIT(                                                                                             \
        {                                                                                                    \
            MError::pPublishError = &gStderrRecords;                                                         \
            statement;                                                                                       \
        },                                                                                                   \
        ::testing::ExitedWithCode(1), regex)

// Nanoseconds since 1970 of a UTC date and time (the tests run under TZ=UTC).
inline int64_t UtcNs(int year, int month, int day, int hour, int minute, int second, int micro = 0)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return static_cast<int64_t>(timegm(&tm)) * 1000000000LL + static_cast<int64_t>(micro) * 1000;
}

// An entry over a payload that the caller keeps alive.
inline EventEntry MakeEntry(int32_t id, char direction, int64_t time, const std::string& payload)
{
    EventEntry entry;
    entry.mId = id;
    entry.mDirection = static_cast<EVENT_DIRECTION>(direction);
    entry.mTime.mValue = time;
    entry.mTime.mValid = true;
    entry.mSize = payload.size();
    entry.mData = payload.data();
    return entry;
}

inline std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The uncompressed content of a gzip (or plain) file.
inline std::string ReadGzBytes(const std::string& path)
{
    std::string out;
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr)
        return out;
    char buffer[65536];
    int count = 0;
    while ((count = gzread(file, buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<size_t>(count));
    gzclose(file);
    return out;
}

inline std::unique_ptr<MEventLog> MakeLog(const EventLogSettings& settings)
{
    if (settings.mNoLog)
        return nullptr;
    if (settings.mDaily)
        return EventLogFactory::DetectIoLayer<TEventLogFileHandler<true>>(settings);
    return EventLogFactory::DetectIoLayer<TEventLogFileHandler<false>>(settings);
}

// An undated plain log with micro headers and payloads as stored, built without the factory.
using PlainIO = TEventLogIOFileBase<TEventLogFileHandler<false>, MFileBaseText>;
using PlainMicroLog = TEventLog<TEventLogFileHandler<false>, PlainIO,
                                TEventLogHeader<PlainIO, EventLogHeaderMicro>, TEventLogPayloadAsIs<PlainIO>>;

// 15 March 2024, the day of most tests.
inline const int64_t kDay = UtcNs(2024, 3, 15, 0, 0, 0);
inline const int64_t kStamp = UtcNs(2024, 3, 15, 9, 30, 5, 123456);

// Holds the process clock at t (nanoseconds) until the test ends.
inline void HoldClockAt(int64_t t)
{
    MGlobalTime::SetTimeNow(t);
    MGlobalTime::msSet = true;
}

class EventLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/velmora_eventlog_XXXXXX";
        mDir = mkdtemp(pattern);
        MError::pPublishError = &mRecords;
        MGlobalTime::msDateReferenceYear = 2000;
        // Today is the day of the tests' files, unless a test moves the clock.
        HoldClockAt(kStamp);
    }
    void TearDown() override
    {
        MGlobalTime::msSet = false;
        std::filesystem::remove_all(mDir);
    }

    std::string PathOf(const std::string& name) const { return mDir + "/" + name; }

    // Settings of a log named <dir>/gw.log starting on 15 March 2024.
    EventLogSettings Settings() const
    {
        EventLogSettings settings;
        settings.mFileName = PathOf("gw.log");
        settings.mStartDate.SetValue(kDay + 3600LL * 1000000000LL);
        return settings;
    }

    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& file : std::filesystem::directory_iterator(mDir))
            names.push_back(file.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The record sink and the date reference go back to what the test found.
    RestoreValue<MPublishErrorBase*> mPublishGuard{MError::pPublishError};
    RestoreValue<int32_t> mYearGuard{MGlobalTime::msDateReferenceYear};
    std::string mDir;
    EventLogRecords mRecords;
};
