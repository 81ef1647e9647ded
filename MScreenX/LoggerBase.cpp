/*
 * Appends client activity to a text file, one timestamped line per call. StartLogging opens the
 * file and sets mActive. Each Log operation tests that flag before it builds a body, then hands
 * the body to WriteLine, which adds the time and writes it to the descriptor. mActive and mFile
 * are separate states, so the log can be on with no file behind it. StopLogging resets both.
 */
#include "LoggerBase.h"

#include "MGlobalTime.h"
#include "VersionResource.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// A login request carries the password digest at offset 21, 12 characters.
constexpr std::size_t kDigestOffset = 21;
constexpr std::size_t kDigestLength = 12;
// Options of LogClientSendOptions hold at most this many characters.
constexpr std::size_t kMaxOptionLength = 30;

void RefreshClock()
{
    MGlobalTime::msSet = false;
    MGlobalTime::Refresh();
}

const char* YesNo(bool value)
{
    return value ? "Yes" : "No";
}
} // namespace

LoggerBase::LoggerBase() : mFile(-1), mActive(false)
{
    MGlobalTime::Refresh();
    mStamp = MDateTime();
}

LoggerBase::~LoggerBase()
{
    CloseFile();
}

// For "/tmp", "20240131" and "093005" the result is "/tmp/VLR_Log_20240131_093005". Names differ
// only by the second, so two starts within one second share a name and the later one truncates the
// file.
std::string LoggerBase::MakeFileName(const std::string& directory, const std::string& date,
                                     const std::string& time)
{
    std::string name = directory;
    // The empty test must come first, because back() on an empty string is undefined. An empty
    // directory therefore gives a name in the root folder.
    if (name.empty() || (name.back() != '/' && name.back() != '\\'))
        name += '/';
    return name + "VLR_Log_" + date + "_" + time;
}

std::string LoggerBase::MakeFileName(const std::string& directory)
{
    RefreshClock();
    // One MDateTime serves both parts, so the date and time cannot fall on different sides of
    // midnight.
    const MDateTime now;
    return MakeFileName(directory, now.GetDateString(0), now.GetTimeString(0, false));
}

void LoggerBase::StartLogging(const std::string& fileName)
{
    // A start while the log is on begins the new file; the old one is closed first.
    CloseFile();
    const std::string header = "Application: " + VersionResource::GetValue("InternalName") +
                               " --- Version: " + VersionResource::GetValue("FileVersion") + "\n";
    mFileName = fileName;
    mActive = true;
    // The mode given here applies only when the file is created. O_CLOEXEC keeps programs started
    // by this process from inheriting the descriptor.
    mFile = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (mFile < 0)
        return;
    // A file replaced from an earlier run keeps no wider mode than a new one.
    ::fchmod(mFile, 0600);
    [[maybe_unused]] const ssize_t written = ::write(mFile, header.data(), header.size());
}

void LoggerBase::StopLogging()
{
    // GetFileName returns a reference to this string, so a caller still holding one sees it become
    // empty here.
    mFileName.clear();
    mActive = false;
    CloseFile();
}

void LoggerBase::CloseFile()
{
    if (mFile >= 0)
        ::close(mFile);
    // Resetting to -1 makes a repeated call harmless, such as the destructor after StopLogging.
    // Otherwise the second close could hit a descriptor number reused elsewhere.
    mFile = -1;
}

void LoggerBase::WriteLine(const std::string& body)
{
    RefreshClock();
    mStamp = MDateTime();
    std::string line;
    // The additions take 18 characters: "[", 12 for hh:mm:ss.mmm, "] - " and the newline, so the
    // line is built without reallocating.
    line.reserve(body.size() + 20);
    line += '[';
    line += mStamp.GetTimeString(':', true);
    line += "] - ";
    line += body;
    line += '\n';
    if (mFile >= 0)
    {
        // One write per line, unbuffered: the file is complete up to the last activity.
        [[maybe_unused]] const ssize_t written = ::write(mFile, line.data(), line.size());
    }
}

void LoggerBase::LogRecordData(const std::string& typeName, const std::string& data, bool sent)
{
    if (!mActive)
        return;
    WriteLine(typeName + (sent ? " sent (" : " received (") + data + ")");
}

void LoggerBase::LogServerMsg(const char* data, std::size_t length, bool sent)
{
    if (!mActive)
        return;
    std::string body = sent ? "Message sent (" : "Message received (";
    // The mask offset counts from the message, not the body. "Message sent (" has 14 characters,
    // so a sent digest starts at 14 + 21 = 35; a received one starts at 18 + 21 = 39.
    const std::size_t start = body.size();
    if (data != nullptr)
        body.append(data, length);
    // The password digest of a login request never reaches the log.
    if (length >= kDigestOffset + kDigestLength && data[0] == 'R' && data[1] == 'S')
        body.replace(start + kDigestOffset, kDigestLength, kDigestLength, '*');
    body += ')';
    WriteLine(body);
}

void LoggerBase::LogClientLogin(const std::string& userId, bool login)
{
    if (!mActive)
        return;
    WriteLine((login ? "Login(" : "Logout(") + userId + ")");
}

void LoggerBase::LogError(const std::string& text)
{
    if (!mActive)
        return;
    WriteLine("Error(" + text + ")");
}

void LoggerBase::LogError(int32_t number, const std::string& name, const std::string& text)
{
    if (!mActive)
        return;
    WriteLine(name + "(" + std::to_string(number) + ") - Error(" + text + ")");
}

void LoggerBase::LogResponseMsgBase(int32_t eventId, const std::string& action)
{
    if (!mActive)
        return;
    WriteLine("EventId(" + std::to_string(eventId) + ") - Action(" + action + ")");
}

void LoggerBase::LogResponseMsgBase(const std::string& name, int32_t number, const std::string& action)
{
    if (!mActive)
        return;
    WriteLine(name + "(" + std::to_string(number) + ") - Action(" + action + ")");
}

void LoggerBase::LogClientSendOptions(const std::string& name, int32_t number,
                                      const std::vector<std::string>& options)
{
    if (!mActive)
        return;
    std::string body = name + "(" + std::to_string(number) + ") - Options(";
    // Options "ab" and "cd" give "Options(ab,cd)", and an empty list gives "Options()". Cutting
    // applies to each option separately, not to the whole list.
    for (std::size_t i = 0; i < options.size(); ++i)
    {
        if (i != 0)
            body += ',';
        body.append(options[i], 0, kMaxOptionLength);
    }
    WriteLine(body + ")");
}

void LoggerBase::LogClientRegisterMsg(const std::string& name, int32_t number, bool registering)
{
    if (!mActive)
        return;
    WriteLine(name + "(" + std::to_string(number) + ") - Action(" +
              (registering ? "Send Register" : "Send Unregister") + ")");
}

void LoggerBase::LogClientRequestBase(const std::string& name, int32_t number, const std::string& action,
                                      int32_t sequenceNumber)
{
    if (!mActive)
        return;
    WriteLine(name + "(" + std::to_string(number) + ") - Action(" + action + ") - Sequence Number(" +
              std::to_string(sequenceNumber) + ")");
}

void LoggerBase::LogRecordData(const std::string& name, int32_t number, int32_t sequenceNumber,
                               const std::string& first, const std::string& second, bool empty, bool isFirst,
                               bool isLast)
{
    if (!mActive)
        return;
    // A typical body is "name(3) - Sequence Number(7) - Details: Empty(No) - First(Yes) - Last(No)
    // - Reception of first (second)".
    WriteLine(name + "(" + std::to_string(number) + ") - Sequence Number(" + std::to_string(sequenceNumber) +
              ") - Details: Empty(" + YesNo(empty) + ") - First(" + YesNo(isFirst) + ") - Last(" +
              YesNo(isLast) + ") - Reception of " + first + " (" + second + ")");
}
