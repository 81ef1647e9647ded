#pragma once

#include "MDescFormat.h"
#include "MTTimePoint.h"

#include <cstdint>
#include <string>
#include <vector>

// The client activity log: while switched on, one line per piece of client activity (messages
// received and sent, decoded records, logins, errors), each "[hh:mm:ss.mmm] - " and a body
// ending with ")". The file is the user's own (mode 0600); every line is written at once.
// Password digests of login requests are masked in raw message lines.
class LoggerBase
{
public:
    LoggerBase();
    ~LoggerBase();
    LoggerBase(const LoggerBase&) = delete;
    LoggerBase& operator=(const LoggerBase&) = delete;

    // The log file's full name: the directory, "/" unless it ends with a separator already,
    // "VLR_Log_", the date as YYYYMMDD, "_" and the time as hhmmss.
    static std::string MakeFileName(const std::string& directory, const std::string& date,
                                    const std::string& time);
    // The same with the local date and time of the process clock now.
    static std::string MakeFileName(const std::string& directory);

    // Opens (replacing) the file, writes the header line and switches the log on. The log is
    // on even when the file could not be opened; its lines are then dropped.
    void StartLogging(const std::string& fileName);
    void StopLogging();
    bool IsActive() const { return mActive; }
    const std::string& GetFileName() const { return mFileName; }

    // A record's description for the log: "name [value]" per field, joined by ",", enumerations
    // by their keys.
    template <class T> static std::string GetDataStream(T& record)
    {
        std::string text;
        MDescFormat format(",", 0, false);
        format.set_Stream(text);
        format.Initialise("", true);
        record.ObjectIterator(format);
        return text;
    }
    // A record sent or received, under the name of its type; not even described while the log
    // is off.
    template <class T> void LogServerMsg(T& record, bool sent, const std::string& typeName)
    {
        if (mActive)
            LogRecordData(typeName, GetDataStream(record), sent);
    }

    // Line operations; each does nothing while the log is off.
    void LogRecordData(const std::string& typeName, const std::string& data, bool sent);
    void LogServerMsg(const char* data, std::size_t length, bool sent);
    void LogClientLogin(const std::string& userId, bool login);
    void LogError(const std::string& text);
    void LogError(int32_t number, const std::string& name, const std::string& text);
    void LogResponseMsgBase(int32_t eventId, const std::string& action);
    void LogResponseMsgBase(const std::string& name, int32_t number, const std::string& action);
    void LogClientSendOptions(const std::string& name, int32_t number,
                              const std::vector<std::string>& options);
    void LogClientRegisterMsg(const std::string& name, int32_t number, bool registering);
    void LogClientRequestBase(const std::string& name, int32_t number, const std::string& action,
                              int32_t sequenceNumber);
    void LogRecordData(const std::string& name, int32_t number, int32_t sequenceNumber,
                       const std::string& first, const std::string& second, bool empty, bool isFirst,
                       bool isLast);

private:
    // Stamps and writes one line; the caller has checked that the log is on.
    void WriteLine(const std::string& body);
    void CloseFile();

    int mFile;        // descriptor of the open log file, or -1
    MDateTime mStamp; // time of the last line
    std::string mFileName;
    bool mActive;
};
