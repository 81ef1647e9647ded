#pragma once
// Base of every gateway process: a console server process with one event loop. A concrete
// gateway names its type, adds its settings, handlers, actions and states through the virtual
// operations, constructs exactly one instance, calls Initialise with its command line and Run.

#include "ArgumentMgr.h"
#include "EventEntry.h"
#include "EventLogSettings.h"
#include "GatewayLogOptions.h"
#include "InitialTechnicalState.h"
#include "MArgument.h"
#include "MControlFunction.h"
#include "MControlView.h"
#include "MError.h"
#include "MEventMediator.h"
#include "MGlobalTime.h"
#include "MMapAction.h"
#include "MMapMessage.h"
#include "MSettingTraits.h"
#include "MSocketAddress.h"
#include "MTrace.h"
#include "ManagerClientMgr.h"
#include "SchedulerMgr.h"
#include "SocketSelect.h"
#include "WatchMonitor.h"

#include <atomic>
#include <cstdint>
#include <string>

class MEventLog;
class MMasterSlaveLinkMgr;
class SisciMgr;
class WatcherLinkMgr;

// The run mode chosen by option 'e'.
struct EVENT_MODE
{
    enum Value : unsigned char
    {
        RECORD = 0,
        REPLAY = 1,
        REPLAY_AND_CONTINUE = 2,
    };
    static const char* const msNames[3];
    Value mValue = REPLAY_AND_CONTINUE;
};

template <> struct MArgumentTraits<EVENT_MODE>
{
    // Exactly one of the three names, letter case included.
    static const char* Set(EVENT_MODE& mode, const char* text);
};

class BaseGateway : public MControlView,
                    public ArgumentMgr,
                    public SocketSelect,
                    public WatchMonitor,
                    public SchedulerMgr,
                    public ManagerClientMgr
{
public:
    static constexpr int32_t kStartUpLinesId = 4094;
    // The root element of a gateway's configuration file.
    static constexpr const char* kConfigRoot = "CONFIG";
    // The largest "Event Log Buffer Entries" and "Event Log Buffer Bytes" a gateway takes: the
    // event loop reserves room for that many entries and bytes at start.
    static constexpr int64_t kMaxEventLogBufferEntries = 1000000;
    static constexpr int64_t kMaxEventLogBufferBytes = 1073741824;
    // The longest "TimeOut For MasterSlaveLink": within a day.
    static constexpr int32_t kMaxLinkTimeOutSeconds = 86399;
    // The longest "Kill Delay": the longest duration, 28 days.
    static constexpr int32_t kMaxKillDelaySeconds = 28 * 24 * 3600;

    BaseGateway(bool withoutMidnightProcess, bool standAlone, unsigned long long bufferSizeKb,
                unsigned long long messageCount);
    ~BaseGateway() override;

    bool Initialise(int argc, char** argv);
    void ExtractArguments(int argc, char** argv);
    // Reads the "SWITCH:" period of the trace option as a duration setting is read, into the
    // parameters; one that does not read ends the start naming the option.
    static void ReadTraceSwitchPeriod(const std::string& traceText, MTrace::Parameters& parameters);
    // A console event: 0 to 2 ask for an orderly end. Only async-signal-safe stores.
    static bool SignalHandler(uint32_t event);

    // Extension points of a concrete gateway.
    virtual std::string GetGatewayName() const = 0;
    virtual std::string GetDefaultLogFileName() const { return mApplicationName; }
    virtual std::string GetLogFileSuffix() const { return ""; }
    virtual bool InitialiseGateway();
    virtual bool InitialiseAction();
    virtual bool InitialiseScheduler();
    virtual void InitialiseBusinessState() {}
    virtual void InitialiseMasterSlaveLink(BaseGateway& gateway);
    virtual void InitialiseEventMediatorSettings(MEventMediatorSettings&) {}
    virtual void InitialiseEventLogSettings(EventLogSettings&) {}
    virtual MEventLog* GetEventLoggingObject(const EventLogSettings& settings);
    virtual void GatewayArguments() {}
    virtual void ExtractArgumentsDerived(int, char**) {}
    virtual bool LoadXmlConfig(const char* fileName);
    virtual void Run();
    virtual void AfterRecovery();
    virtual void OnKillRequest() {}
    virtual void DoReplayMode(const char* reason);
    virtual bool DoRunningMode(const char* reason);
    virtual void DoSuspendMode(const char* reason);
    virtual void DoMidnightProcess();
    virtual void Replay();
    virtual void Record();
    virtual void EnableTraceControls() {}
    virtual void DoFirstTimeResync();
    virtual void SwitchToMaster() {}
    virtual void OnSlaveConnection() {}
    virtual void OnSlaveDisconnection() {}
    virtual void ShowMsg(const char* data, uint64_t length, int64_t id, const EVENT_DIRECTION& direction);

    // Run modes and the kill flow.
    template <bool Forward, bool Trace> void TRecord();
    template <bool Forward, bool Trace> void TReplay();
    template <bool Forward, bool Trace> void ProcessMessage(const EventEntry& entry);
    bool MidnightProcess(const char* reason);
    void ChangeLog();
    bool ProcessNoMessages();
    void ProcessKillRequest();
    bool KillApplication(const char* reason);
    bool OnManualKillRequestCallBack(const std::string& command, MDescFormat& request);
    bool SwitchTechnicalState(const char* reason);
    static bool IsTechnicalStateRunning();
    void LogVersionAndParameters();

    // Reached by the manager, watcher and master/slave links through the virtual table.
    virtual void ChangeTechnicalState(uint64_t state, const char* reason);
    virtual MScheduler* GetGatewayScheduler();

    // Settings (base settings, event mediator and event log).
    void RetreiveBaseGatewaySettings();
    // The shared-memory link's settings, read into the link manager.
    void ReadSisciSettings();
    void InitialiseEventMediator();
    void InitialiseEventLogging();

    // What the gateway's components read.
    const std::string& GetApplicationName() const { return mApplicationName; }
    MEventMediator& GetEventMediator() { return mEventMediator; }
    MMapContainer& GetMapContainer() { return mMapContainer; }
    MMapAction& GetMapAction() { return mMapAction; }
    MMasterSlaveLinkMgr& GetMasterSlaveLinkMgr() { return *mMasterSlaveLinkMgr; }
    WatcherLinkMgr* GetWatcherLinkMgr() const { return mWatcherLinkMgr; }
    SisciMgr* GetSisciMgr() const { return mSisciMgr; }
    MEventLog* GetEventLog() const { return mEventLog; }
    const MIpService& GetMonitorServiceSetting() const { return GetMonitorService(); }
    bool IsManagerRequired() const { return mManagerRequired; }
    void SetManagerRequired(bool required) { mManagerRequired = required; }
    void SetLoadDefaultConfigFile(bool load) { mLoadDefaultConfigFile = load; }
    int32_t GetKillState() const { return mKillState.load(); }
    int32_t GetKillDelay() const { return mKillDelay.mValue; }
    char GetInitialTechnicalState() const { return mInitialTechnicalState.Get(); }
    EVENT_MODE::Value GetLogState() const { return mLogState.mValue; }
    void SetLogState(EVENT_MODE::Value state) { mLogState.mValue = state; }
    const MDateTime& GetSuspendTime() const { return mSuspendTime; }
    const GatewayLogOptions& GetLogOptions() const { return mLogOptions; }
    const EventLogSettings& GetEventLogSettings() const { return mEventLogSettings; }
    const MBoolArg& GetForcedStandAlone() const { return mForcedStandAlone; }
    int32_t GetMasterSlaveTimeOut() const { return mMasterSlaveTimeOut.mValue; }
    const MVectorArg<std::string>& GetMasterAddressList() const { return mMasterAddressList; }
    void SetReportUnknownIdentifiers(bool report) { mReportUnknownIdentifiers = report; }

    static BaseGateway* mspInstance;
    // Text the console signal handler leaves for the log; the loop hands it over once per pass.
    static std::atomic<const char*> msPendingSignalText;

protected:
    using Long = MIntX<int32_t, 2147483647, -2147483647 - 1, 0>;

    // Ends the process when a gateway exists already; else gives the name back.
    static std::string& OnlyGatewayOfTheProcess(std::string& applicationName);
    // Hands a pending signal text to the log.
    static void TakePendingSignalText();
    // The process clock: unless held, the adjusted real time; released and set to it.
    static void RefreshClock();
    static void ResetClockToRealTime();

    MVectorArg<std::string> mMasterAddressList;
    InitialTechnicalState mInitialTechnicalState{'A'};
    char mProgramPath[257] = {};
    MZString<260, MValAccept> mLogFileNameList;
    EVENT_MODE mLogState;
    MDateTime mSuspendTime{MDateTime::NoInit};
    InitialStateText mInitialStateLetter;
    MZString<260, MValAccept> mConfigFileName;
    bool mFirstTimeResyncPending = true;
    bool mReportUnknownIdentifiers = true;
    Long mKillDelay;
    std::string mApplicationName;
    MZString<20, MValAccept> mGatewaySymbol;
    MTControlTriggerCall<BaseGateway>* mKillControl = nullptr;
    MEventMediator mEventMediator;
    MMasterSlaveLinkMgr* mMasterSlaveLinkMgr;
    MMapContainer mMapContainer;
    MMapAction mMapAction;
    WatcherLinkMgr* mWatcherLinkMgr = nullptr;
    SisciMgr* mSisciMgr = nullptr;
    MTrace::Parameters mTraceParameters;
    MZString<255, MValAccept> mTraceText;
    bool mManagerRequired = true;
    bool mLoadDefaultConfigFile = true;
    Long mMasterSlaveTimeOut;
    bool mActionsInitialised = false;
    bool mSchedulerInitialised = false;
    MIpService mMasterService;
    MVectorArg<MIpHostService> mClientAddressList;
    MTimeDuration mConnectionTimeOut;
    MBoolArg mSlaveServerAlwaysOpen;
    MBoolArg mForcedStandAlone;
    MEventLog* mEventLog = nullptr;
    bool mWithoutMidnightProcess;
    // Process-wide values a gateway sets from its settings, given back when it is destroyed.
    int32_t mDateReferenceYearBefore = MGlobalTime::msDateReferenceYear;
    bool mAllowUpdateTimestampBefore = MError::msAllowUpdateTimestamp;
    bool mStampRealTimeBefore = MError::msStampRealTime;
    int mStandardErrorLevelBefore = MError::msStandardErrorLevel;
    std::atomic<int32_t> mKillState{0};
    bool mDailyEventLog = false;
    MDateTime mStartDailyLogDate{MDateTime::NoInit};
    // The day of the event log's file since recording began or the last day change.
    MDate mEventLogDay{MDate::NoInit};
    MEventMediatorSettings mEventMediatorSettings;
    GatewayLogOptions mLogOptions;
    EventLogSettings mEventLogSettings;
};
