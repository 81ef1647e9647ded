#pragma once

#include "BaseKey.h"
#include "ClearingMessages.h"
#include "ClientStore.h"
#include "CommandHistory.h"
#include "CommandTracker.h"
#include "EventManager.h"
#include "IniLookup.h"
#include "LoggerBase.h"
#include "MException.h"
#include "MIntX.h"
#include "MMsgFormat.h"
#include "MSocketRecordSink.h"
#include "MTTimePoint.h"
#include "ReportSettings.h"
#include "Reports2B.h"
#include "ServerRecordLimiter.h"
#include "StartupProgress.h"
#include "TypeFirmIdentification.h"
#include "VLXClientData.h"
#include "WindowFeed.h"
#include "WindowMessages.h"
#include "WindowSession.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AllocationKey;
class BroadcastTradeAllocationGroupPriceUpdate;
class BroadcastTradeAllocationPriceUpdate;
class MEventClientClearing;
class MEventProcessWinMsg;

// Message number of a business message.
using TypeMsgNumber = MIntX<int32_t, 99999, 0, 0>;

// The client's one session with the VLX server: the live and historical connections, the
// login and the pump. What it keeps lives in its parts: the client store (ClientStore), the
// window feed (WindowFeed), the command tracking (CommandTracker) and the user's report
// settings (ReportSettings); the members below forward to them. Owned by the main window;
// everything runs on the GUI thread. Windows and dialogs see it as a WindowSession.
class VLXEventManager : public EventManager, public WindowSession, private MSocketRecordSink
{
public:
    static constexpr int32_t kWinMsgEventId = 2;
    static constexpr int32_t kLiveConnectionId = 3;
    static constexpr int32_t kHistoricalConnectionId = 4;
    static constexpr std::size_t kUserIdWidth = 10;
    static constexpr std::size_t kPasswordWidth = 40;

    // The main window receives the login messages.
    explicit VLXEventManager(HWND mainWindow = 0);
    ~VLXEventManager() override;

    void SetMainWindow(HWND mainWindow) { mMainWindow = mainWindow; }
    HWND GetMainWindow() const { return mMainWindow; }
    void SetStartupProgressFactory(StartupProgressFactory factory) { mStartupFactory = std::move(factory); }

    // Session object and pump. Process and UpdateClientData are the entry points of the main
    // window's timer: nothing thrown below them leaves them (an error record is published).
    bool InitEvents() override;
    void RemoveAllEvents() override;
    void Process() override;
    void PublishErrors() override;
    void ClearAllData();
    MEventClientClearing* GetCurrentAppEvent() const;
    LoggerBase& GetLogger() override { return mLogger; }
    void StartLogging(const std::string& fileName) { mLogger.StartLogging(fileName); }
    void StopLogging() { mLogger.StopLogging(); }
    IniLookup* GetIniLookup() const { return mIniLookup.get(); }
    // Why the session could not make its connections at start, for the user: the application
    // ini and what its host lists lack; empty when they were read.
    std::string GetStartupProblem() const;

    // Reads a record from a business message and hands it to the activity log as received.
    // A body that cannot be read, or a record under the null key (an empty body reads as one),
    // is recorded as an error under the record's class name and the message dropped: false.
    template <class T> bool DecodeObject(T& record, MMsgFormat& reader, const char* typeName)
    {
        try
        {
            record.ObjectIterator(reader);
        }
        catch (const MException&)
        {
            ReportDecodeFailure(typeName);
            return false;
        }
        if (mLogger.IsActive()) // no name built while the log is off
            mLogger.LogServerMsg(record, false, typeName);
        if (const char* fault = RowKeyFault(record))
        {
            ReportNullKey(typeName, fault);
            return false;
        }
        return true;
    }
    // Why a record names no row by the key it stores or changes a row under (the null key names
    // none), or null. Price updates name their row by ParentTrade, group price updates by the
    // keys of their trade list.
    template <class T> static const char* RowKeyFault(const T& record)
    {
        return static_cast<const ::BaseKey&>(record.BaseKey) == ::BaseKey() ? "its key is the null key 0:0"
                                                                            : nullptr;
    }
    static const char* RowKeyFault(const BroadcastTradeAllocationPriceUpdate& message);
    static const char* RowKeyFault(const BroadcastTradeAllocationGroupPriceUpdate& message);

    // Connections, login and logout.
    void Connect(bool live);
    void CancelConnect();
    void Login(const std::string& userId, const std::string& password, const MDate& date, bool live);
    void Login();
    void ProcessLoginResponse(const char* data, uint64_t size, bool& continueLoop);
    void Logout();
    bool IsConnected() const override;
    bool IsConnected(bool live) const;
    // The host the connection of a kind tries (or tries next) while down, or is connected to:
    // false when there is no such connection or its list is empty.
    struct ConnectionTarget
    {
        std::string host;
        std::string service; // the port as the list gives it: a number or a service name
        uint16_t port = 0;   // 0 when the service gives no port
        std::size_t position = 0;
        std::size_t count = 0;
        bool connected = false;
    };
    bool GetConnectionTarget(bool live, ConnectionTarget& target) const;
    bool IsLoggedIn() const { return mLoggedIn; }
    bool AreLiveData() const override { return mLive; }
    bool IsReady() const override;
    // A command may go out: the active connection is up and a user is logged in.
    bool CanSendCommand() const;
    bool CanMakeLogin() const;
    bool CanMakeHistoricalLogin() const;
    const std::string& GetUserId() const override { return mUserId; }
    const TypeFirmIdentification& GetUserFirm() const override { return mUserFirm; }
    void SetUserFirm(const TypeFirmIdentification& firm) { mUserFirm = firm; }
    char GetUserAccess() const override { return mAccessMode; }
    bool CanModify() const override;
    bool IsSuperUser() const override;
    bool ValidateUserPassword(const std::string& text) const override;
    const std::string& GetLoginErrorMsg() const { return mLoginErrorMsg; }
    std::string GetDataType() const;

    // Store and broadcast handlers.
    void ProcessFirmMessage(MMsgFormat& reader, const TypeMsgNumber& number);
    void ProcessAgreementMessage(MMsgFormat& reader, const TypeMsgNumber& number);
    void ProcessDeleteAgreement(MMsgFormat& reader, const TypeMsgNumber& number);
    void ProcessAllocationKey(MMsgFormat& reader, const TypeMsgNumber& number);
    void ProcessDeleteAllocationKey(MMsgFormat& reader, const TypeMsgNumber& number);
    void ProcessCreateBTAMessage(MMsgFormat& reader);
    void ProcessCreateBTASubMessage(MMsgFormat& reader);
    void ProcessUpdateBTAMessage(MMsgFormat& reader);
    void ProcessUpdateBTAClearingMessage(MMsgFormat& reader);
    void ProcessUpdateBTAKillMessage(MMsgFormat& reader);
    void ProcessBTAPriceUpdateMessage(MMsgFormat& reader);
    void ProcessBTAGroupPriceMessage(MMsgFormat& reader);

    // Store lookups.
    TypeFirmIdentification GetFirmSymbol(const BaseKey& key) const override;
    BaseKey GetFirmBaseKey(const std::string& symbol) const override;
    BaseKey GetFirmBaseKey(const TypeFirmIdentification& symbol) const override;
    BaseKey GetUserFirmBaseKey() const override;
    void GetFirmList(std::vector<TypeFirmIdentification>& list) const override;
    bool IsFirmStored(const BaseKey& key) const override;
    bool IsStoredExchangeRecord(CommandNames::Item item, const BaseKey& key) const override;
    void GetAgreementFirmList(std::vector<TypeFirmIdentification>& list) const override;
    bool IsAgreementUnique(const SAgreement& agreement) const override;
    std::string GetQuickId(const BaseKey& key) const override;
    BaseKey GetAllocationKeyBaseKey(const std::string& quickId) const override;
    bool GetAllocationKey(AllocationKey& key, const std::string& quickId) const override;
    void GetQuickIdList(std::vector<std::string>& list) const override;
    bool HasAllocationKeys() const override;
    bool IsAllocationKeyUnique(const AllocationKey& key) const override;
    void FindAllocationHistory(const BroadcastTradeAllocation& trade,
                               std::vector<SBroadcastTradeAllocation>& list) const override;
    bool IsGiveUpReceived(const BroadcastTradeAllocation& row,
                          BroadcastTradeAllocation& giveUp) const override;
    void FindRelatedRecordsForGroupPriceMsg(const BaseKey& key, bool deleting,
                                            std::vector<SBroadcastTradeAllocation>& list) const override;
    const SBroadcastTradeAllocation* FindTradeAllocation(const BaseKey& key) const override;
    void ClearUserData(SBroadcastTradeAllocation& row) const;
    PendingRows<SBroadcastTradeAllocation>& GetTradesToUpdate() override;
    PendingRows<SAgreement>& GetAgreementsToUpdate() override;
    PendingRows<SAgreement>& GetAgreementsToDelete() override;
    PendingRows<SAllocationKey>& GetAllocationKeysToUpdate() override;
    PendingRows<SAllocationKey>& GetAllocationKeysToDelete() override;

    // Window feed and command tracking.
    void RegisterClient(HWND window) override { EventManager::RegisterClient(window); }
    void RemoveClient(HWND window) override { EventManager::RemoveClient(window); }
    void InitClientEvents(HWND window) override;
    void RemoveClientEvents(HWND window) override;
    void RegisterClientData(HWND window, InterfaceView* view, ChildType type) override;
    bool NeedToUpdateClient(ChildType type) const;
    void UpdateClientData();
    // While the session is not ready: the command-history windows alone get their changed
    // lines, so a command refused for want of a connection shows at once.
    void UpdateCommandHistory();
    void RemoveSelection() override { mFeed.RemoveSelection(); }
    const std::vector<const CommandHistory*>& GetCommandHistoryToUpdate() override;
    int32_t GetNextClientSequenceNumber() override { return EventManager::GetNextClientSequenceNumber(); }
    void RegisterClientSequence(HWND window, int32_t sequenceNumber);
    int32_t RecordRefusedCommand(HWND window, CommandHistory row, const std::string& reason,
                                 const BaseKey& trade) override;
    int32_t AwaitingAnswer(const BaseKey& record) const override;
    // The reason a command is not sent while the command numbered sequence for the same trade
    // awaits its answer.
    static std::string AwaitingAnswerReason(int32_t sequence);
    void RegisterResponse(const char* data, uint64_t size);
    bool GetResponse(ClearingXR& response) const;
    void SetVLXCommandHistory(CommandHistory&& row);
    void SetVLXCommandHistory(const CommandHistory& row) { SetVLXCommandHistory(CommandHistory(row)); }

    // Report schedule and user report settings.
    void InitUserReportSettings();
    void ResetUserReportSettings();
    ScheduleData& GetSchedule() override;
    void SaveSchedule() override;
    void InitNextSchedule();
    void UpdateNextSchedule();
    void AdjustLastReportDate();
    int16_t GetRequiredDecimals() const override;
    const std::string& GetUserReportSection() const override { return mReport.GetUserReportSection(); }
    // "hhnnss" of the next report due today, empty when none is.
    const std::string& GetNextSchedule() const { return mReport.GetNextSchedule(); }
    // "yyyymmdd" of the last report and the sequence of its last file (-1: none that day).
    const std::string& GetLastReportDate() const { return mReport.GetLastReportDate(); }
    int32_t GetLastReportSequence() const { return mReport.GetLastReportSequence(); }
    void GenerateScheduledReports();
    // Settles, at login, a report that a killed client of the user left half recorded; what
    // cannot be told of it is said in a box.
    void SettlePendingReport();
    // Writes one clearing report (generation 0 delta, 1 global) in the given layout, the
    // settings' one by default; true when the file was written.
    bool GenerateReport(int32_t generation, bool scheduled, bool forced,
                        int32_t reportType = Reports2B::kSettingsReportType) override;
    // Bytes the report writer keeps between the reports of a session; none after logout.
    std::size_t KeptReportBytes() const { return mReports.KeptScratchBytes(); }

protected:
    bool SendCommandText(HWND window, int32_t sequence, std::string_view text, CommandHistory&& row,
                         const CommandNames& names, const char* messageType) override;
    void BeginCommandBatch() override;
    std::size_t EndCommandBatch(HWND window, bool show) override;

private:
    // True when the envelope went out on the active connection. Only the command path
    // (SendCommandText) calls it, after the gate.
    bool SendData(const ClearingSS& envelope);
    // Writes the user's ini back now, while a box can still say so when that fails: with the
    // file's name and the reason.
    void WriteBackUserIni();
    // The connection in use: the live one on live data, else the historical one.
    MEventClientClearing* ActiveConnection() const;
    // Runs one entry point of the main window's timer; whatever it throws is published as an
    // error record and the session goes on.
    void RunGuarded(const char* entryPoint, void (VLXEventManager::*step)());
    // The pump proper and the feed proper, behind their guards.
    void PumpEntries();
    void FeedWindows();
    void FeedHistory();
    // A connection that came back while a user was logged in: empty the stores (the command
    // history stays, so no command disappears), log in again.
    void ResumeAfterReconnection();
    // The active connection went away during a login, a download or a session: the pass ends,
    // the user sees it, and nothing is sent until the new login's download is complete.
    void OnConnectionLost(const char* reason);
    // A download that has not moved for the time-out: recorded, and the connection dropped so
    // that it reconnects and downloads afresh.
    void CheckDownloadStalled();
    // The download reached its target: commands may go out; the user's firm is checked.
    void DownloadComplete();
    // A command the gate refuses: its row Failed with the reason (or the history text when
    // given: a command not sent for want of a connection), an error record, an activity-log line
    // with the number, the command's description and its record, and the user told (once per
    // user action, or in the batch's summary).
    void RefuseCommand(HWND window, int32_t sequence, const std::string& reason, const std::string& record,
                       const char* historyText = nullptr);
    // The rows still waiting for an answer when the connection went: Failed, saying so.
    void MarkUnansweredCommands();
    // A login that ends refused: the text is kept, shown and recorded, the main window told.
    void RefuseLogin(const std::string& text);
    void ProcessBusinessMessage(const char* data, uint64_t size, bool& continueLoop);
    void ReportDecodeFailure(const char* typeName);
    void ReportNullKey(const char* typeName, const char* fault);
    // A server message that is dropped: an error record, at most one a second of each kind.
    void ReportDroppedMessage(const std::string& kind, const std::string& text);
    // A response that arrives while nobody is logged in and no login awaits its answer.
    void DropUnawaitedResponse(const char* data, uint64_t size);
    // Reads a response for the three above, logged when the log is on; false (said as a dropped
    // message) when it is shorter than its fixed fields.
    bool ReadResponse(const char* data, uint64_t size, ClearingXR& response);
    // The records of the connections' life, limited as the server's faults are.
    void Record(const std::string& kind, ERROR_LEVEL level, const std::string& text) override;
    void ProcessServerText(const char* data, uint64_t size);
    void DispatchBusinessMessage(uint32_t msgNumber, MMsgFormat& reader);
    // Counts a message of the initial download; the download ends at its target sequence number.
    void AdvanceDownload(const OrboMsgHeader& header);
    // Template of the four update handlers: applies the message to its stored row, if any.
    template <class Message> void UpdateTradeAllocation(MMsgFormat& reader, const char* typeName);
    // Queues a copy of a changed row for the windows, unless a download is under way.
    void QueueTradeForWindows(const SBroadcastTradeAllocation& row);

    HWND mMainWindow;
    StartupProgressFactory mStartupFactory;
    // Before the connections, whose records it limits to their end.
    ServerRecordLimiter mServerRecords;
    std::unique_ptr<MEventProcessWinMsg> mWinMsgEvent;
    std::unique_ptr<MEventClientClearing> mLiveConnection;
    std::unique_ptr<MEventClientClearing> mHistoricalConnection;
    TypeFirmIdentification mUserFirm;
    std::string mUserId;
    std::string mPassword;
    char mAccessMode;
    MDate mLoginDate;
    std::string mLoginErrorMsg;
    std::unique_ptr<StartupProgress> mStartupForm;
    ClientStore mStore;
    WindowFeed mFeed;
    CommandTracker mTracker;
    ReportSettings mReport;
    Reports2B mReports;
    int32_t mTargetSequenceNumber;
    bool mLive;
    bool mLoading;
    bool mLoggedIn;
    // From the loss of a connection until the new login's download is complete.
    bool mResuming = false;
    // A command refusal was shown since the pump last ran.
    bool mFirmRefusalShown = false;
    // The open command batches, the commands of the outermost one and its refusals (each
    // reason with its count, in the order first met).
    int mBatchDepth = 0;
    std::size_t mBatchCommands = 0;
    std::vector<std::pair<std::string, std::size_t>> mBatchRefusals;
    // A command of the batch was not sent for want of a connection.
    bool mBatchNotConnected = false;
    // The number of the current user action: a batch, or a command alone. A trade's command
    // awaiting its answer holds back the commands of later actions only.
    uint64_t mCommandAction = 0;
    // Steady-clock time of the last message of the download (or of the login request).
    int64_t mLastDownloadNs = 0;
    int64_t mDownloadTimeOutNs = 60'000'000'000;
    LoggerBase mLogger;
    std::unique_ptr<IniLookup> mIniLookup;
    // What the host lists lack, when the connections could not be made; the ini they were read from.
    HostListProblems mHostListProblems;
    std::string mHostListIniPath;
    bool mHostListIniFound = false;
};
