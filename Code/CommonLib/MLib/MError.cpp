/*
 * Turns printf-style calls into one-line log records and sends each one on at once. MErrorInit
 * fills the identity texts and has a prefix written into three static buffers; the MError
 * constructor picks a buffer by level, appends source, line and message behind that prefix and
 * hands it to Dispatch. Dispatch normally passes it to the system-log hook and then either to the
 * installed publisher or, with a time stamp, to the trace and standard error. One recursive mutex
 * covers both building and sending, because records share the buffers and the stamp. The prefix is
 * a copy, so a changed identity text shows only after UpdateSystemInfo.
 */
#include "MError.h"

#include "MIToA.h"
#include "MTTimePoint.h"
#include "MTrace.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <mutex>
#include <ostream>
#include <sys/stat.h>

namespace
{
// Source text and lines of the records that this module writes itself.
const char* const kErrorSource = "Code/CommonLib/MLib/MError";
constexpr uint32_t kSignalLine = 190;
constexpr uint32_t kLoggingEnabledLine = 352;
constexpr uint32_t kLoggingDisabledLine = 359;

const char kLevelLetters[] = "XACEWNID";

// Room that the prefix always leaves for "[", the line digits, "] " and the
// terminator, so that the rest of a record can never run past the buffer.
constexpr size_t kTailReserve = 16;

// Size of each part of a setting line.
constexpr size_t kSettingPartSize = 65535;

// Records come from any thread: one at a time builds its buffer and goes to the trace or the
// publisher. Recursive, since a publisher or a pending signal text may record again.
std::recursive_mutex& RecordMutex()
{
    // Built at the first call, so a record made by another static's initialiser already finds a
    // working mutex.
    static std::recursive_mutex mutex;
    return mutex;
}

const char* TextOrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

char LevelLetter(ERROR_LEVEL level)
{
    return level >= 0 && level < 8 ? kLevelLetters[level] : '?';
}

// Levels 0 and 1 take the default branch and so share a buffer with levels 5, 6 and 7.
MErrorBuffer& BufferOf(ERROR_LEVEL level)
{
    switch (level)
    {
    case ERROR_LEVEL_CRITICAL:
    case ERROR_LEVEL_ERROR:
        return MError::mLastError;
    case ERROR_LEVEL_WARNING:
        return MError::mLastWarning;
    default:
        return MError::mLastInfo;
    }
}

// Writes the prefix "<user> ?[<system>]<application> - " into one buffer.
void PreparePrefix(MErrorBuffer& buffer, const char* user, const char* system, const char* application)
{
    // With user "bob", system "SYS" and application "app" the letter lands at offset 4 and the
    // source path starts at offset 16. The bound is 7983, which is also the highest offset mSource
    // can get, so at least 16 of the 7999 characters stay free.
    const size_t bound = MError::kMaxTextLength - kTailReserve;
    int first = std::snprintf(buffer.mText, bound, "%s ", user);
    // snprintf returns the length the whole text would have needed, so a cut text is counted as
    // the bound - 1 characters really stored.
    size_t firstLength = first < 0 ? 0 : std::min(static_cast<size_t>(first), bound - 1);
    buffer.mLetter = buffer.mText + firstLength;
    *buffer.mLetter = ' ';
    size_t secondBound = bound - firstLength - 1;
    size_t secondLength = 0;
    // A user name that fills the bound leaves 0 here; system and application are then dropped, and
    // secondBound - 1 would wrap around.
    if (secondBound > 0)
    {
        int second = std::snprintf(buffer.mLetter + 1, secondBound, "[%s]%s - ", system, application);
        secondLength = second < 0 ? 0 : std::min(static_cast<size_t>(second), secondBound - 1);
    }
    buffer.mSource = buffer.mLetter + 1 + secondLength;
    *buffer.mSource = '\0';
}

// Writes the last n digits (n = 2, 3 or 4) of value at out.
void WriteDigits(char* out, uint32_t value, int n)
{
    // A table entry is four characters wide: value 7 with n = 2 copies the last two, "07". No
    // terminator is written, so the characters after the field survive.
    std::memcpy(out, MIToA::msDigitGroup[value % 10000].data() + 4 - n, static_cast<size_t>(n));
}
} // namespace

// These have constant initial values, so even a record made during static initialisation sees
// mSource as null and gets an empty prefix.
MErrorBuffer MError::mLastError;
MErrorBuffer MError::mLastWarning;
MErrorBuffer MError::mLastInfo;
bool MError::mSyslog = true;
MPublishErrorBase* MError::pPublishError = nullptr;
bool MError::mTrace = false;
const char* MError::mpSignalMsg = nullptr;
// The slashes at offsets 4 and 7 remain as the date separators, since the updater writes only the
// digits around them. There is no terminator: write the stamp with an explicit length.
char MError::msTimestamp[MError::kTimestampLength] = {'/', '/', '/', '/', '/', '/', '/', '/', '/',
                                                      '/', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                                      ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
// Remembers which digits the stamp already shows, so it must serve this one stamp only, and
// nothing else may overwrite the digits.
MTimestampUpdater MError::msTimestampUpdater;
bool MError::msAllowUpdateTimestamp = false;
bool MError::msStampRealTime = false;
int MError::msStandardErrorLevel = -1;

// The identity texts are usable from other statics' initialisers: constant-initialised where
// the compiler can do so for std::string, else initialised ahead of every other static.
#if defined(__clang__) && __clang_major__ < 15
#define M_IDENTITY_TEXT __attribute__((init_priority(101)))
#else
#define M_IDENTITY_TEXT constinit
#endif
M_IDENTITY_TEXT std::string MErrorInit::mSystem;
M_IDENTITY_TEXT std::string MErrorInit::mApplication;
// Constant initialisation cannot keep heap memory, so this literal must stay short enough for the
// string's inline storage.
M_IDENTITY_TEXT std::string MErrorInit::mApplicationVersion = "0.0.0";
M_IDENTITY_TEXT std::string MErrorInit::mHostName;
M_IDENTITY_TEXT std::string MErrorInit::mUserName;
M_IDENTITY_TEXT std::string MErrorInit::mPlatform;
M_IDENTITY_TEXT std::string MErrorInit::mSubSystemCode;
M_IDENTITY_TEXT std::string MErrorInit::mGatewaySymbol;
M_IDENTITY_TEXT std::string MErrorInit::mVersionSystem;
#undef M_IDENTITY_TEXT

// Computed by the compiler, so messages logged before MErrorInit exists are cleaned as well.
constinit std::array<bool, 256> MErrorUtil::mIsBinaryChar = []
{
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = c < 32 || c > 126;
    return table;
}();

MError::MError(const char* source, uint32_t line, ERROR_LEVEL level, const char* format, ...)
{
    // Held until Dispatch returns. A record made by the publisher on the same thread gets through
    // and may reuse this very buffer.
    const std::lock_guard lock(RecordMutex());
    MErrorBuffer& buffer = BufferOf(level);
    // A record built before the identity exists gets an empty one.
    if (buffer.mSource == nullptr)
        PreparePrefix(buffer, "", "", "");
    buffer.mLevel = level;
    buffer.mLine = line;
    *buffer.mLetter = LevelLetter(level);

    char* out = buffer.mSource;
    size_t room = kMaxTextLength - static_cast<size_t>(out - buffer.mText);
    uint64_t lineDigits = 4;
    const char* lineText = MIToA::Get0Format(line, lineDigits);

    // The source path is copied whole unless it would leave no room for the
    // line number and the message's terminator.
    size_t sourceLength = source != nullptr ? ::strnlen(source, room - 3 - lineDigits) : 0;
    // A null source also gives length 0, and memcpy must not be given a null pointer.
    if (sourceLength != 0)
        std::memcpy(out, source, sourceLength);
    buffer.mSourceLength = sourceLength;
    out += sourceLength;
    room -= sourceLength;

    *out++ = '[';
    std::memcpy(out, lineText, lineDigits);
    out += lineDigits;
    *out++ = ']';
    *out++ = ' ';
    // The "[", "]" and " " are taken off as the 3 below. With a prefix of 16, a source of 20 and
    // four line digits, the message starts at offset 43 and size is 7956, which together make
    // 7999.
    room -= lineDigits;

    // size of the message including its terminator
    const size_t size = room - 3;
    buffer.mMessage = out;
    size_t messageLength = 0;
    if (format != nullptr && size != 0)
    {
        va_list args;
        va_start(args, format);
        // The result is the untruncated length. When it reaches size, the formatter has put its
        // terminator at size - 1; counting that byte as text lets the cleaning turn it into a
        // visible '.'.
        int written = std::vsnprintf(out, size, format, args);
        va_end(args);
        if (written < 0)
            messageLength = 0;
        else
            // A message cut by the formatter keeps its terminator's place,
            // which becomes '.' below.
            messageLength = std::min(static_cast<size_t>(written), size);
        // Line feeds become '.' too, which keeps a record on one line; a two-byte UTF-8 character
        // shows as two dots.
        MErrorUtil::ReplaceBinCharacter(out, static_cast<int64_t>(messageLength));
    }
    // messageLength is at most size, so this is at the latest offset 7999, the last byte of mText.
    out[messageLength] = '\0';
    buffer.mMessageLength = messageLength;
    buffer.mLength = static_cast<uint64_t>(out + messageLength - buffer.mText);

    Dispatch(buffer);
}

namespace
{
// Whether a trace line already reaches the place standard error writes to.
bool TraceReachesStandardError()
{
    if (MTrace::mTraceLevel <= 0)
        return false;
    if (tttt == &std::cerr || tttt == &std::clog)
        return true;
    // A stream other than these three counts as separate, even if it writes to the same file.
    if (tttt != &std::cout)
        return false;
    struct stat out
    {
    };
    struct stat error
    {
    };
    // Equal device and inode mean one target, as after "2>&1" or on a shared terminal. If fstat
    // fails the answer is no, so a record may appear twice rather than be missing.
    return ::fstat(1, &out) == 0 && ::fstat(2, &error) == 0 && out.st_dev == error.st_dev &&
           out.st_ino == error.st_ino;
}
} // namespace

void MError::Dispatch(MErrorBuffer& buffer)
{
    // The one-shot trace replaces the hook, the publisher and the stamped outputs for this record;
    // clearing the flag returns the next one to the normal route.
    if (mTrace)
    {
        std::printf("[TRACE] %s\n", buffer.mText);
        std::fflush(stdout);
        mTrace = false;
    }
    else
    {
        if (mSyslog)
            MErrorInit::Msyslog(buffer.mLevel, buffer.mText, buffer.mLength, MErrorInit::mSystem.c_str(),
                                MErrorInit::mApplication.c_str());
        if (pPublishError != nullptr)
        {
            // The publisher gets a pointer into the static buffer, so it must copy the message if
            // it needs it after returning or after making a record itself.
            pPublishError->Publish(buffer.mLevel, buffer.mMessage);
        }
        else
        {
            // The stamp is refreshed once, before both outputs, so they show the same time. With
            // neither flag set it keeps the time last given to UpdateTimestamp.
            if (msStampRealTime)
                UpdateTimestamp(MRealDateTimeClock::Now());
            else if (msAllowUpdateTimestamp)
                RefreshTimestamp();
            if (MTrace::mTraceLevel > 0)
            {
                tttt->write(msTimestamp, 10);
                tttt->write(msTimestamp + 10, 16);
                tttt->put(' ');
                tttt->write(buffer.mText, static_cast<std::streamsize>(buffer.mLength));
                tttt->put('\n');
                tttt->flush();
            }
            // Lower numbers are more severe: a setting of 3 lets levels 0 to 3 through, and -1
            // lets none.
            if (static_cast<int>(buffer.mLevel) <= msStandardErrorLevel && !TraceReachesStandardError())
            {
                std::fwrite(msTimestamp, 1, kTimestampLength, stderr);
                std::fputc(' ', stderr);
                std::fwrite(buffer.mText, 1, buffer.mLength, stderr);
                std::fputc('\n', stderr);
                std::fflush(stderr);
            }
        }
    }
    if (mpSignalMsg != nullptr)
    {
        const char* signalMsg = mpSignalMsg;
        // Cleared before the nested record, whose own Dispatch would otherwise find the text again
        // and recurse without end. That record may overwrite buffer, so buffer must not be read
        // after it.
        mpSignalMsg = nullptr;
        MError(kErrorSource, kSignalLine, ERROR_LEVEL_INFO, "%s", signalMsg);
    }
}

// Call this after changing the user, system or application text. It writes over the start of all
// three buffers, so the last records can no longer be read back whole. The lock keeps a prefix
// from moving while another thread appends to it.
void MError::UpdateSystemInfo()
{
    const std::lock_guard lock(RecordMutex());
    for (MErrorBuffer* buffer : {&mLastError, &mLastWarning, &mLastInfo})
        PreparePrefix(*buffer, MErrorInit::mUserName.c_str(), MErrorInit::mSystem.c_str(),
                      MErrorInit::mApplication.c_str());
}

void MError::InitTimestamp()
{
    msTimestamp[10] = '-';
    msTimestamp[13] = ':';
    msTimestamp[16] = ':';
    msTimestamp[19] = '.';
    // the null date-time
    UpdateTimestamp(0);
}

void MError::UpdateTimestamp(int64_t nanoseconds)
{
    msTimestampUpdater.Update(msTimestamp, nanoseconds);
}

// The one place where the trace stamp reads the clock: the process clock's
// current date-time (held, with its offset and speed), written only when valid.
void MError::RefreshTimestamp()
{
    const MDateTime now;
    if (now.IsValid())
        UpdateTimestamp(now.GetValue());
}

// Splits the time into seconds, milliseconds and microseconds and rewrites only the fields that
// changed. For 1234567890 ns that is second 1, milli 234 and micro 567; the last 890 ns are
// dropped.
void MTimestampUpdater::Update(char* stamp, int64_t nanoseconds)
{
    int64_t second = nanoseconds / 1000000000;
    int64_t rest = nanoseconds % 1000000000;
    // Division rounds towards zero, so times before 1970 need a borrow: -1 ns becomes second -1
    // with rest 999999999, shown as .999999.
    if (rest < 0)
    {
        rest += 1000000000;
        --second;
    }
    const uint16_t milli = static_cast<uint16_t>(rest / 1000000);
    const uint16_t micro = static_cast<uint16_t>(rest / 1000 % 1000);
    // The local-time conversion and the six date and time fields are skipped while the second
    // stays the same.
    if (second != mLastSecond)
    {
        mLastSecond = second;
        time_t seconds = static_cast<time_t>(second);
        tm fields{};
        localtime_r(&seconds, &fields);
        auto field = [stamp](uint16_t& last, int value, int offset, int digits)
        {
            uint16_t v = static_cast<uint16_t>(value);
            if (v != last)
            {
                last = v;
                WriteDigits(stamp + offset, v, digits);
            }
        };
        // The remainder keeps the year to four digits and below the unset mark 0xFFFF. tm_year
        // counts from 1900 and tm_mon from 0.
        field(mYear, (fields.tm_year + 1900) % 10000, 0, 4);
        field(mMonth, fields.tm_mon + 1, 5, 2);
        field(mDay, fields.tm_mday, 8, 2);
        field(mHour, fields.tm_hour, 11, 2);
        field(mMinute, fields.tm_min, 14, 2);
        field(mSecond, fields.tm_sec, 17, 2);
    }
    if (milli != mMilli)
    {
        mMilli = milli;
        WriteDigits(stamp + 20, milli, 3);
    }
    if (micro != mMicro)
    {
        mMicro = micro;
        WriteDigits(stamp + 23, micro, 3);
    }
}

void MError::ShowSetting(const char* origin, const char* key, const char* envName, const char* value,
                         const char* defaultValue)
{
    static char sources[kSettingPartSize];
    static char name[kSettingPartSize];
    envName = TextOrEmpty(envName);
    key = TextOrEmpty(key);
    value = TextOrEmpty(value);
    // Gives the blanks that line up the columns: a key of 4 characters in a 45-wide column gets
    // 41, and a longer one gets none. "%*s" with an empty string prints just that many.
    auto pad = [](const char* text, int width)
    {
        int length = static_cast<int>(std::strlen(text));
        return length < width ? width - length : 0;
    };
    std::snprintf(sources, sizeof(sources), " -> EnvVar [%s],%*s BD [%s],%*s Def. [%s]", envName,
                  pad(envName, 45), "", key, pad(key, 45), "", TextOrEmpty(defaultValue));
    // Never show a password: any letter case of the word in the names or the
    // default blanks the value.
    if (strcasestr(sources, "password") != nullptr)
        std::snprintf(name, sizeof(name), " %-9s [%s]%*s", TextOrEmpty(origin), "", 35, "");
    else
        std::snprintf(name, sizeof(name), " %-9s [%s]%*s", TextOrEmpty(origin), value, pad(value, 35), "");
    // Despite its name, name holds the origin and the value. The record has far less room than the
    // two parts can hold, so a very long setting is cut at its end.
    MError("", 0, ERROR_LEVEL_INFO, "%s%s", name, sources);
}

void MErrorUtil::InitBinaryChar()
{
    for (int c = 0; c < 256; ++c)
        mIsBinaryChar[c] = c < 32 || c > 126;
}

void MErrorUtil::ReplaceBinCharacter(char* text, int64_t length)
{
    for (int64_t i = 0; i < length; ++i)
    {
        // Plain char may be signed; without the cast a byte above 127 could give a negative index.
        if (mIsBinaryChar[static_cast<unsigned char>(text[i])])
            text[i] = '.';
    }
}

// The order matters: the identity texts are set before UpdateSystemInfo copies them into the
// prefixes, and the first record comes last so that it already carries prefix and stamp
// separators. Null arguments and an unset USERNAME become empty texts.
MErrorInit::MErrorInit(const char* system, const char* application, const char* unused, const char* version,
                       const char* hostName)
{
    mSystem = TextOrEmpty(system);
    mApplication = TextOrEmpty(application);
    mApplicationVersion = TextOrEmpty(version);
    mHostName = TextOrEmpty(hostName);
    MError::InitTimestamp();
    mPlatform = "64-bit";
    MErrorUtil::InitBinaryChar();
    mUserName = TextOrEmpty(std::getenv("USERNAME"));
    MError::UpdateSystemInfo();
    MSystemLog::openlog(mSystem.c_str(), 3, 4, mApplication.c_str(), mUserName.c_str());
    MError(kErrorSource, kLoggingEnabledLine, ERROR_LEVEL_INFO, "Logging enabled in %s, %s on Host %s",
           mSystem.c_str(), mApplication.c_str(), mHostName.c_str());
}

// The closing record takes the normal route, so a publisher still installed at this point must
// still exist.
MErrorInit::~MErrorInit()
{
    MError(kErrorSource, kLoggingDisabledLine, ERROR_LEVEL_INFO, "Logging disabled in %s, %s on Host %s",
           mSystem.c_str(), mApplication.c_str(), mHostName.c_str());
    MSystemLog::closelog();
}

void MErrorInit::SetApplication(const char* application)
{
    mApplication = TextOrEmpty(application);
    MSystemLog::CheckEventSourceRegistered(mSystem.c_str(), mApplication.c_str());
    MError::UpdateSystemInfo();
}

void MErrorInit::Msyslog(ERROR_LEVEL level, const char* text, uint64_t length, const char* system,
                         const char* application)
{
    // A long text reaches the hook cut, in a buffer of its own.
    if (length > MError::kMaxSyslogLength)
    {
        // One static buffer is enough because Dispatch calls this with the record mutex held; any
        // other caller would have to hold it too.
        static char syslogText[MError::kMaxSyslogLength + 1];
        std::memcpy(syslogText, text, MError::kMaxSyslogLength);
        syslogText[MError::kMaxSyslogLength] = '\0';
        MSystemLog::syslog(level, syslogText, MError::kMaxSyslogLength + 1, system, application);
        return;
    }
    MSystemLog::syslog(level, text, length, system, application);
}

void MErrorInit::Mopenlog(const char* system, int32_t option, int32_t facility, const char* application,
                          const char* userName)
{
    MSystemLog::openlog(system, option, facility, application, userName);
}

void MErrorInit::Mcloselog()
{
    MSystemLog::closelog();
}

namespace MSystemLog
{
void syslog(int32_t, const char*, uint64_t, const char*, const char*) {}
void syslog(int32_t, const char*, uint64_t) {}
void openlog(const char*, int32_t, int32_t, const char*, const char*) {}
void closelog() {}
void CheckEventSourceRegistered(const char*, const char*) {}
} // namespace MSystemLog
