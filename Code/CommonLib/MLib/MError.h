#pragma once

#include "MSourcePath.h"

#include <array>
#include <cstdint>
#include <string>

// The syslog priorities of a log record; shown by the letters "XACEWNID".
enum ERROR_LEVEL : int32_t
{
    ERROR_LEVEL_EMERGENCY = 0,
    ERROR_LEVEL_ALERT = 1,
    ERROR_LEVEL_CRITICAL = 2,
    ERROR_LEVEL_ERROR = 3,
    ERROR_LEVEL_WARNING = 4,
    ERROR_LEVEL_NOTICE = 5,
    ERROR_LEVEL_INFO = 6,
    ERROR_LEVEL_DEBUG = 7
};

// Receives the level and the cleaned message of every record in place of the
// trace. One may be installed in MError::pPublishError; clear the pointer
// before destroying it.
class MPublishErrorBase
{
public:
    virtual void Publish(ERROR_LEVEL level, const char* message) = 0;
    virtual ~MPublishErrorBase() {}
};

// One of the three record buffers: the last record built for a level group,
// with the positions of its parts inside the text.
struct MErrorBuffer
{
    static constexpr size_t kTextSize = 8000;

    ERROR_LEVEL mLevel = ERROR_LEVEL_INFO;
    uint64_t mLine = 0;
    char mText[kTextSize] = {};
    uint64_t mLength = 0;
    char* mLetter = nullptr; // where the level letter goes
    char* mSource = nullptr; // end of the prepared prefix: the source path starts here
    uint64_t mSourceLength = 0;
    char* mMessage = nullptr; // the formatted message
    uint64_t mMessageLength = 0;
};

// Rewrites the trace stamp YYYY/MM/DD-HH:MM:SS.mmmuuu field by field: within
// the same second only the millisecond and microsecond digits.
class MTimestampUpdater
{
public:
    void Update(char* stamp, int64_t nanoseconds);

private:
    static constexpr uint16_t kUnset = 0xFFFF; // differs from every field value

    int64_t mLastSecond = INT64_MIN;
    uint16_t mYear = kUnset;
    uint16_t mMonth = kUnset;
    uint16_t mDay = kUnset;
    uint16_t mHour = kUnset;
    uint16_t mMinute = kUnset;
    uint16_t mSecond = kUnset;
    uint16_t mMilli = kUnset;
    uint16_t mMicro = kUnset;
};

// A log or error record: built and dispatched by its constructor (report and
// forget). Use M_SOURCE as the source path:
//     MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING, "Cannot read %s", name);
class MError
{
public:
    // Longest record text.
    static constexpr size_t kMaxTextLength = MErrorBuffer::kTextSize - 1;
    // Longest text handed to the system-log hook.
    static constexpr size_t kMaxSyslogLength = 4095;
    // Length of the trace stamp.
    static constexpr size_t kTimestampLength = 26;

    MError(const char* source, uint32_t line, ERROR_LEVEL level, const char* format, ...)
        __attribute__((format(printf, 5, 6)));

    // Prepares the prefix of the three record buffers from the log identity.
    static void UpdateSystemInfo();
    // Writes the stamp separators and fills the stamp from the null date-time.
    static void InitTimestamp();
    // Rewrites the stamp from a time in nanoseconds since 1970.
    static void UpdateTimestamp(int64_t nanoseconds);
    // Refreshes the stamp from the process clock's current date-time.
    static void RefreshTimestamp();
    // Logs one configuration setting at info level: where its value came
    // from, key, environment variable, value and default.
    static void ShowSetting(const char* origin, const char* key, const char* envName, const char* value,
                            const char* defaultValue);

    static MErrorBuffer mLastError;   // levels 2 and 3
    static MErrorBuffer mLastWarning; // level 4
    static MErrorBuffer mLastInfo;    // every other level

    static bool mSyslog;                       // records go to the system-log hook
    static MPublishErrorBase* pPublishError;   // installed publisher, or none
    static bool mTrace;                        // one-shot: print the next record to standard output
    static const char* mpSignalMsg;            // pending text, logged after the next record
    static char msTimestamp[kTimestampLength]; // trace stamp, no terminator
    static MTimestampUpdater msTimestampUpdater;
    static bool msAllowUpdateTimestamp; // records refresh the stamp from the clock
    // While set, records are stamped with a fresh real-clock reading, not the process clock's
    // time (the time of the entry being handled), whatever msAllowUpdateTimestamp says.
    static bool msStampRealTime;
    // Records of this level or a more severe one are also written, stamped, to standard error,
    // unless the trace output already goes where standard error goes; -1: none.
    static int msStandardErrorLevel;

private:
    static void Dispatch(MErrorBuffer& buffer);
};

// Table of the bytes that a message shows as '.'.
class MErrorUtil
{
public:
    // true for bytes below 32 and above 126.
    static std::array<bool, 256> mIsBinaryChar;

    static void InitBinaryChar();
    // Replaces the non-printable bytes among the first length bytes by '.'.
    static void ReplaceBinCharacter(char* text, int64_t length);
};

// The process log identity that prefixes every record; built once at start-up
// and kept until the end, which it logs.
class MErrorInit
{
public:
    MErrorInit(const char* system, const char* application, const char* unused, const char* version,
               const char* hostName);
    ~MErrorInit();
    MErrorInit(const MErrorInit&) = delete;
    MErrorInit& operator=(const MErrorInit&) = delete;

    static void SetApplication(const char* application);

    // Pass a text to the system-log hooks (nothing calls them).
    static void Msyslog(ERROR_LEVEL level, const char* text, uint64_t length, const char* system,
                        const char* application);
    static void Mopenlog(const char* system, int32_t option, int32_t facility, const char* application,
                         const char* userName);
    static void Mcloselog();

    static std::string mSystem;
    static std::string mApplication;
    static std::string mApplicationVersion;
    static std::string mHostName;
    static std::string mUserName;
    static std::string mPlatform;
    static std::string mSubSystemCode;
    static std::string mGatewaySymbol;
    static std::string mVersionSystem;
};

// The operating-system log hooks. Nothing is ever written to a system log:
// they are empty. Kept apart from the C library's functions of the same names.
namespace MSystemLog
{
void syslog(int32_t level, const char* text, uint64_t length, const char* system, const char* application);
void syslog(int32_t level, const char* text, uint64_t length);
void openlog(const char* system, int32_t option, int32_t facility, const char* application,
             const char* userName);
void closelog();
void CheckEventSourceRegistered(const char* system, const char* application);
} // namespace MSystemLog
