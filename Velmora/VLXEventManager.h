#pragma once

#include "BaseKey.h"
#include "BlockArena.h"
#include "ClearingMessages.h"
#include "CommandHistory.h"
#include "CommandHistoryTypes.h"
#include "EventManager.h"
#include "Firm.h"
#include "IniLookup.h"
#include "LoggerBase.h"
#include "MIntX.h"
#include "MMsgFormat.h"
#include "MTTimePoint.h"
#include "SAgreement.h"
#include "SAllocationKey.h"
#include "SBroadcastTradeAllocation.h"
#include "ScheduleData.h"
#include "StartupProgress.h"
#include "TypeFirmIdentification.h"
#include "VLXClientData.h"
#include "WindowMessages.h"

#include <cstdint>
#include <map>
#include <memory>
#include <memory_resource>
#include <string>
#include <vector>

class AllocationKey;
class MEventClientClearing;
class MEventProcessWinMsg;

// Message number of a business message.
using TypeMsgNumber = MIntX<int32_t, 99999, 0, 0>;

// The client's one session with the VLX server: the live and historical connections, the
// login, the store of firms, agreements, allocation keys and trade allocations, the feed of
// the data windows, the command tracking and the user's report settings. Owned by the main
// window; everything runs on the GUI thread.
class VLXEventManager : public EventManager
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

    // Session object and pump.
    bool InitEvents() override;
    void RemoveAllEvents() override;
    void Process() override;
    void PublishErrors() override;
    void ClearAllData();
    MEventClientClearing* GetCurrentAppEvent() const;
    LoggerBase& GetLogger() { return mLogger; }
    void StartLogging(const std::string& fileName) { mLogger.StartLogging(fileName); }
    void StopLogging() { mLogger.StopLogging(); }
    IniLookup* GetIniLookup() const { return mIniLookup.get(); }

    // Reads a record from a business message and hands it to the activity log as received.
    template <class T> void DecodeObject(T& record, MMsgFormat& reader, const char* typeName)
    {
        record.ObjectIterator(reader);
        if (mLogger.IsActive()) // no name built while the log is off
            mLogger.LogServerMsg(record, false, typeName);
    }

    // Connections, login and logout.
    void Connect(bool live);
    void CancelConnect();
    void Login(const std::string& userId, const std::string& password, const MDate& date, bool live);
    void Login();
    void ProcessLoginResponse(const char* data, uint64_t size, bool& continueLoop);
    void Logout();
    bool IsConnected() const;
    bool IsConnected(bool live) const;
    bool IsLoggedIn() const { return mLoggedIn; }
    bool AreLiveData() const { return mLive; }
    bool IsReady() const;
    // A command may go out: the active connection is up and a user is logged in.
    bool CanSendCommand() const;
    bool CanMakeLogin() const;
    bool CanMakeHistoricalLogin() const;
    const std::string& GetUserId() const { return mUserId; }
    const TypeFirmIdentification& GetUserFirm() const { return mUserFirm; }
    void SetUserFirm(const TypeFirmIdentification& firm) { mUserFirm = firm; }
    char GetUserAccess() const { return mAccessMode; }
    bool CanModify() const;
    bool IsSuperUser() const;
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
    TypeFirmIdentification GetFirmSymbol(const BaseKey& key) const;
    BaseKey GetFirmBaseKey(const std::string& symbol) const;
    BaseKey GetUserFirmBaseKey() const;
    void GetFirmList(std::vector<TypeFirmIdentification>& list) const;
    void GetAgreementFirmList(std::vector<TypeFirmIdentification>& list) const;
    bool IsAgreementUnique(const SAgreement& agreement) const;
    std::string GetQuickId(const BaseKey& key) const;
    BaseKey GetAllocationKeyBaseKey(const std::string& quickId) const;
    bool GetAllocationKey(AllocationKey& key, const std::string& quickId) const;
    void GetQuickIdList(std::vector<std::string>& list) const;
    bool HasAllocationKeys() const;
    bool IsAllocationKeyUnique(const AllocationKey& key) const;
    void FindAllocationHistory(const BroadcastTradeAllocation& trade,
                               std::vector<SBroadcastTradeAllocation>& list) const;
    bool IsGiveUpReceived(const BroadcastTradeAllocation& row, BroadcastTradeAllocation& giveUp) const;
    void FindRelatedRecordsForGroupPriceMsg(const BaseKey& key, bool deleting,
                                            std::vector<SBroadcastTradeAllocation>& list) const;
    void ClearUserData(SBroadcastTradeAllocation& row) const;
    std::vector<SBroadcastTradeAllocation>& GetTradesToUpdate();
    std::vector<SAgreement>& GetAgreementsToUpdate();
    std::vector<SAgreement>& GetAgreementsToDelete();
    std::vector<SAllocationKey>& GetAllocationKeysToUpdate();
    std::vector<SAllocationKey>& GetAllocationKeysToDelete();

    // Window feed and command tracking.
    void InitClientEvents(HWND window) override;
    void RemoveClientEvents(HWND window) override;
    void RegisterClientData(HWND window, InterfaceView* view, ChildType type);
    bool NeedToUpdateClient(ChildType type) const;
    void UpdateClientData();
    void RemoveSelection() { mRemoveSelection = true; }
    void RegisterClientSequence(HWND window, int32_t sequenceNumber);
    void SendData(const ClearingSS& envelope);
    void RegisterResponse(const char* data, uint64_t size);
    bool GetResponse(ClearingXR& response) const;
    void SetVLXCommandHistory(const CommandHistory& row);
    static EnumActionType GetActionType(EditBOMode mode);

    // Report schedule and user report settings.
    void InitUserReportSettings();
    void ResetUserReportSettings();
    ScheduleData& GetSchedule();
    void SaveSchedule();
    void InitNextSchedule();
    void UpdateNextSchedule();
    void AdjustLastReportDate();
    int16_t GetRequiredDecimals() const;
    const std::string& GetUserReportSection() const { return mUserReportSection; }
    // "hhnnss" of the next report due today, empty when none is.
    const std::string& GetNextSchedule() const { return mNextSchedule; }
    // "yyyymmdd" of the last report and the sequence of its last file (-1: none that day).
    const std::string& GetLastReportDate() const { return mLastReportDate; }
    int32_t GetLastReportSequence() const { return mLastReportSequence; }
    void GenerateScheduledReports();

private:
    // The connection in use: the live one on live data, else the historical one.
    MEventClientClearing* ActiveConnection() const;
    // Empties the stores, the pending lists, the command history and the command map.
    void ClearStores();
    // A login that ends refused: the text is kept, shown and recorded, the main window told.
    void RefuseLogin(const std::string& text);
    void ProcessBusinessMessage(const char* data, uint64_t size, bool& continueLoop);
    void ProcessServerText(const char* data, uint64_t size);
    void DispatchBusinessMessage(uint32_t msgNumber, MMsgFormat& reader);
    // Hands every stored item of the window's kind to its data source.
    void FullLoad(VLXClientData& record) const;
    // Stores the row under its key, replacing a stored one, and queues a copy unless loading.
    void StoreTradeAllocation(SBroadcastTradeAllocation&& row);
    // Applies an update message to the row stored under its key, if any.
    template <class Message> void UpdateTradeAllocation(MMsgFormat& reader, const char* typeName);
    // Queues a copy of a changed row for the windows, unless a download is under way.
    void QueueTradeForWindows(const SBroadcastTradeAllocation& row);

    HWND mMainWindow;
    StartupProgressFactory mStartupFactory;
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
    std::map<HWND, VLXClientData> mClientData;
    std::vector<ClearingXR> mResponses;
    std::map<BaseKey, Firm> mFirms;
    std::map<BaseKey, SAgreement> mAgreements;
    std::map<BaseKey, SAllocationKey> mAllocationKeys;
    // Trade-allocation rows are never erased one by one: their nodes come from an arena of
    // pre-mapped blocks that is released when the store is emptied.
    BlockArena mTradeArena;
    std::pmr::map<BaseKey, SBroadcastTradeAllocation> mTradeAllocations{&mTradeArena};
    std::vector<SBroadcastTradeAllocation> mTradesToUpdate;
    std::vector<SAgreement> mAgreementsToUpdate;
    std::vector<SAgreement> mAgreementsToDelete;
    std::vector<SAllocationKey> mAllocationKeysToUpdate;
    std::vector<SAllocationKey> mAllocationKeysToDelete;
    int32_t mTargetSequenceNumber;
    std::map<int32_t, HWND> mCommandMap;
    std::map<int32_t, CommandHistory> mCommandHistory;
    ScheduleData mSchedule;
    std::string mNextSchedule;
    std::string mLastReportDate;
    std::string mUserReportSection;
    int32_t mLastReportSequence;
    bool mLive;
    bool mLoading;
    bool mLoggedIn;
    bool mRemoveSelection;
    LoggerBase mLogger;
    std::unique_ptr<IniLookup> mIniLookup;
};
