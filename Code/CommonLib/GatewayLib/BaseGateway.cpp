/*
 * Builds, starts and ends the one gateway a process may hold. The constructor records the
 * instance; Initialise then reads options and configuration, sets the log identity, builds the
 * managers, settles whether the gateway stands alone or has a master/slave link, registers actions
 * and handles the replay mode before it reports ready. Signals do no more than leave a text and
 * ask the event mediator to stop, so the orderly end happens outside the handler. Much of the
 * state is static, which is why the destructor puts values back and clears the configuration.
 */
#include "BaseGateway.h"

#include "GatewayAddressCheck.h"
#include "MArgument.h"
#include "MBaseArgument.h"
#include "MError.h"
#include "MError2.h"
#include "MEventLog.h"
#include "MGlobalTime.h"
#include "MMasterSlaveLinkMgr.h"
#include "MSchedulerXRule.h"
#include "MSocket.h"
#include "MSourcePath.h"
#include "MStringUtil.h"
#include "MTimeZoneInfo.h"
#include "MTraceDescFormat.h"
#include "SisciMgr.h"
#include "WatcherLinkMgr.h"

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

BaseGateway* BaseGateway::mspInstance = nullptr;
// Holds a pointer to a string literal, so a signal handler can leave a text without allocating or
// locking. A second signal replaces a text not yet taken.
std::atomic<const char*> BaseGateway::msPendingSignalText{nullptr};

// Set turns the index found here into an EVENT_MODE::Value, so the order must match the enum.
const char* const EVENT_MODE::msNames[3] = {"RECORD", "REPLAY", "REPLAY_AND_CONTINUE"};

const char* MArgumentTraits<EVENT_MODE>::Set(EVENT_MODE& mode, const char* text)
{
    // A null text becomes an empty one, which matches no name and is refused. The match is exact,
    // so "record" is refused too.
    const std::string value = text != nullptr ? text : "";
    for (unsigned char i = 0; i < 3; ++i)
    {
        if (value == EVENT_MODE::msNames[i])
        {
            mode.mValue = static_cast<EVENT_MODE::Value>(i);
            return nullptr;
        }
    }
    // Static because the caller receives a pointer into it; the text holds until the next invalid
    // value overwrites it.
    static std::string error;
    error = "Invalid enum [" + value.substr(0, 4096) + "]";
    return error.c_str();
}

namespace
{
// The console events of the signals that ask for an orderly end.
void OnSignal(int signal)
{
    // SignalHandler takes 0 to 2 as a request to end; 99 lies outside that range and just leaves a
    // text.
    switch (signal)
    {
    case SIGINT:
        BaseGateway::SignalHandler(0);
        break;
    case SIGTERM:
        BaseGateway::SignalHandler(1);
        break;
    case SIGHUP:
        BaseGateway::SignalHandler(2);
        break;
    default:
        BaseGateway::SignalHandler(99);
        break;
    }
}

// The gateway's handler of the end signals, or what they do once it is gone: nothing when its end
// was asked for (a second Ctrl+C does not cut the process short while it ends), the default
// action otherwise.
enum class EndSignals
{
    Handled,
    Ignored,
    Default
};

void InstallSignalHandler(EndSignals what)
{
    struct sigaction action;
    // Zeroed flags mean no SA_RESTART, so a blocking system call interrupted by OnSignal may fail
    // with EINTR. The handler stays installed after the first signal.
    std::memset(&action, 0, sizeof action);
    action.sa_handler = what == EndSignals::Handled   ? OnSignal
                        : what == EndSignals::Ignored ? SIG_IGN
                                                      : SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}
} // namespace

// Returns its argument so that the check can stand in the constructor's initialiser list. The
// string is a member not yet constructed at that moment, so it is passed on by reference and must
// not be read here.
std::string& BaseGateway::OnlyGatewayOfTheProcess(std::string& applicationName)
{
    // The process holds one gateway: its states, console titles, options, configuration and
    // signal handler are process-wide, so a second one alive beside it would take them over.
    // Checked before the bases that register options.
    if (mspInstance != nullptr)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL,
               "A second gateway cannot be built while one exists in the process");
        std::exit(1);
    }
    return applicationName;
}

BaseGateway::BaseGateway(bool withoutMidnightProcess, bool standAlone, unsigned long long bufferSizeKb,
                         unsigned long long messageCount)
    : ArgumentMgr(OnlyGatewayOfTheProcess(mApplicationName)),
      SchedulerMgr(mMapAction, mEventMediator, standAlone), mMasterSlaveLinkMgr(nullptr),
      mWithoutMidnightProcess(withoutMidnightProcess)
{
    // Set in the constructor's body, when bases and members exist, so a signal that finds the
    // instance can use its kill state and mediator.
    mspInstance = this;
    mMasterService = MIpService("0");
    mMasterSlaveLinkMgr = new MMasterSlaveLinkMgr(*this, bufferSizeKb, messageCount);
    SetTitle("GW");
    mKillControl =
        new MTControlTriggerCall<BaseGateway>(*this, "Kill", &BaseGateway::OnManualKillRequestCallBack);
}

BaseGateway::~BaseGateway()
{
    // The managers go first, while the gateway they were built on still exists.
    delete mWatcherLinkMgr;
    mWatcherLinkMgr = nullptr;
    EndManagerClientMgr();
    delete mMasterSlaveLinkMgr;
    mMasterSlaveLinkMgr = nullptr;
    delete mSisciMgr;
    mSisciMgr = nullptr;
    delete mKillControl;
    mKillControl = nullptr;
    EndWatchMonitor();
    mspInstance = nullptr;
    // The mediator must let go of the log before the log is deleted, or it would keep a dangling
    // pointer.
    mEventMediator.SetEventLog(nullptr);
    delete mEventLog;
    mEventLog = nullptr;
    MBaseArgument::ClearParameters();
    // The configuration was this gateway's: a gateway built after it starts without it.
    mXmlCfgFile.Clear();
    mXmlCfgFile.SetRequiredRoot("");
    // These settings are static and outlive the gateway. Initialise overwrites msStampRealTime and
    // msStandardErrorLevel, for instance, so the earlier values are written back.
    MGlobalTime::msDateReferenceYear = mDateReferenceYearBefore;
    MError::msAllowUpdateTimestamp = mAllowUpdateTimestampBefore;
    MError::msStampRealTime = mStampRealTimeBefore;
    MError::msStandardErrorLevel = mStandardErrorLevelBefore;
    // Only now, with the log closed: a signal meanwhile found no gateway and changed nothing.
    InstallSignalHandler(mKillState.load() != 0 ? EndSignals::Ignored : EndSignals::Default);
}

bool BaseGateway::SignalHandler(uint32_t event)
{
    // One read into a local, so that the null test and the later use see the same pointer.
    BaseGateway* gateway = mspInstance;
    if (event <= 2 && gateway != nullptr)
    {
        msPendingSignalText.store("Receive Signal to kill application");
        int32_t none = 0;
        // Just the change from 0 to 1 stops the mediator; a repeated signal finds 1 and does
        // nothing more. A failed exchange writes the current state into its first argument, hence
        // the throwaway local.
        if (gateway->mKillState.compare_exchange_strong(none, 1))
            gateway->mEventMediator.SetStop(true);
        return true;
    }
    if (event == 6)
    {
        msPendingSignalText.store("Receive Signal CTRL_SHUTDOWN_EVENT");
        // Ends the process at once, without running destructors or exit handlers.
        _exit(1);
    }
    msPendingSignalText.store("Receive unhandled Signal ");
    return true;
}

void BaseGateway::TakePendingSignalText()
{
    // The exchange reads and empties the slot in one step, so a stored text is passed on at most
    // once and one that arrives just afterwards waits for the next call.
    if (const char* text = msPendingSignalText.exchange(nullptr))
        MError::mpSignalMsg = text;
}

bool BaseGateway::Initialise(int argc, char** argv)
{
    // Start-up lines happen now, and why a start fails (or what a setting may fail to do later)
    // reaches standard error even when the trace is off or written elsewhere.
    MError::msStampRealTime = true;
    MError::msStandardErrorLevel = ERROR_LEVEL_WARNING;
    // Installed before options and files are read, so Ctrl+C during a long start already asks for
    // an orderly end.
    InstallSignalHandler(EndSignals::Handled);
    if (argc > 0 && argv[0] != nullptr)
    {
        // strncpy adds no terminator when the path has 256 characters or more, so the end is set
        // by hand; mProgramPath needs at least 257 elements.
        std::strncpy(mProgramPath, argv[0], 256);
        mProgramPath[256] = '\0';
    }
    ExtractArguments(argc, argv);
    // Must follow ExtractArguments, which fills the symbol. A gateway name "GW" with symbol "A1"
    // gives "GWA1", and with default loading on and no -C, the file "GWA1.xml".
    mApplicationName = GetGatewayName() + mGatewaySymbol.c_str();

    std::string configFile = mConfigFileName.c_str();
    if (configFile.empty() && mLoadDefaultConfigFile)
        configFile = mApplicationName + ".xml";
    if (!configFile.empty() && !LoadXmlConfig(configFile.c_str()))
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "**** XML Error ****");
        std::exit(1);
    }
    MErrorInit::SetApplication(mApplicationName.c_str());
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Starting %s on Host [%s]",
           MBaseArgument::GetHelpDescriptionHeader().c_str(), MErrorInit::mHostName.c_str());

    if (MGlobalTime::mGlobal.mOverflow)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL,
               "Error: Invalid MGlobalTime DeltaTime settings [%s].", MGlobalTime::mGlobal.GetTxt().c_str());
        return false;
    }
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "MGlobalTime : %s", MGlobalTime::mGlobal.GetTxt().c_str());
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Time Zone setting : %s", GetTimeZoneInfo().c_str());
    const MDateTime& maxDate = MDateTime::msMaxDate;
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Max Date : %s",
           MGlobalTime::msMFEmptyDateTime && maxDate.GetValue() == 0 ? ""
                                                                     : maxDate.GetText('/', ':').c_str());

    std::string noMessageAddress;
    GetSetting(*this, "No Message Address", noMessageAddress, "", true, true);
    MSocket::mNoMessageAddress = noMessageAddress;

    SchedulerMgr::InitialiseTechnicalState();
    InitialiseBusinessState();
    if (!InitialiseGateway())
        return false;

    // Help mode passes through the configuration load and InitialiseGateway first, so a failure
    // there ends the start before this point.
    if (MBaseArgument::mHelpRequired)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "**** Help mode, press any key to exit ****");
        char key = 0;
        // One byte, or the end of the input.
        while (read(0, &key, 1) < 0)
        {
        }
        std::exit(1);
    }

    // Stand-alone rules.
    if (mForcedStandAlone.mValue && !IsStandAlone())
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO,
               "Master/slave gateway will be forced to stand alone initial technical state");
        if (mInitialTechnicalState != 'M')
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                   "Only a master initial technical state can be forced to stand alone");
            return false;
        }
        // Letter and flag change together, because the checks that follow demand that they agree.
        mInitialTechnicalState.Set('A');
        SetStandAlone(true);
    }
    // 'A' and IsStandAlone() must go together: 'A' on a master/slave gateway and any other letter
    // on a stand-alone one both end the start. What remains, such as an unforced 'M' on a
    // master/slave gateway, sets up the link.
    if (mInitialTechnicalState == 'A')
    {
        if (!IsStandAlone())
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                   "This gateway is defined to be master/slave and cannot accept a stand alone initial "
                   "technical "
                   "state");
            return false;
        }
    }
    else if (IsStandAlone())
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "This gateway is defined to be stand alone and cannot accept a different initial technical "
               "state");
        return false;
    }
    else
        InitialiseMasterSlaveLink(*this);

    if (!InitialiseAction())
        return false;
    // BaseGateway::InitialiseAction sets this flag, so an override that returns true must also
    // call the base version, or the process ends here.
    if (!mActionsInitialised)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "BaseGateway::InitialiseAction not called");
        std::exit(1);
    }
    if (MTrace::mTraceLevel >= 2)
        mMapAction.GetDescFormat(TraceDescFormat, "MapAction");
    // Runs once the actions are in the map and any master/slave link is set up, and before the
    // gateway is reported ready.
    DoReplayMode("GatewayInitialization");
    mEventMediator.RefreshEventOut();
    EnableTraceControls();
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "%s Gateway is now ready to process messages",
           mApplicationName.c_str());
    // From now on only critical records go to standard error as well.
    MError::msStandardErrorLevel = ERROR_LEVEL_CRITICAL;
    return true;
}

void BaseGateway::ExtractArguments(int argc, char** argv)
{
    GatewayArguments();
    new MArgument<MZString<20, MValAccept>>('s', "Gateway Symbol", false, true, &mGatewaySymbol);
    // The help's template is a configuration file this gateway accepts.
    MBaseArgument::mTemplateRoot = kConfigRoot;
    (new MArgument<MZString<260, MValAccept>>('l', "LogFileName", false, true, &mLogFileNameList))->mSetting =
        "LOG_FILE_PREFIX";
    new MArgument<MZString<260, MValAccept>>('C', "Config File Name", false, true, &mConfigFileName);
    new MArgument<EVENT_MODE>('e', "LogState (def=RECORD, REPLAY, REPLAY_AND_CONTINUE)", false, true,
                              &mLogState);
    new MArgument<MZString<255, MValAccept>>('t', "Trace level", false, true, &mTraceText);
    new MArgument<MDateTime>('R', "Suspend Time", false, true, &mSuspendTime);
    new MArgument<InitialStateText>('-', "InitTechState", false, true, &mInitialStateLetter);
    new MArgument<MVectorArg<std::string>>('_', "Master Addr Service", false, true, &mMasterAddressList);
    // The last chance for a derived class to add options: those created after ParseAllArguments
    // would miss the command line.
    ExtractArgumentsDerived(argc, argv);

    // Cleared before parsing, so tracing is off unless -t yields a non-zero mask.
    MTrace::mTraceLevel = 0;
    MTrace::mTraceLevelBitTrace = 0;
    MBaseArgument::ParseAllArguments(argc, argv);
    const int32_t mask = MTrace::ParseTraceLevel(mTraceText.c_str(), mTraceParameters);
    ReadTraceSwitchPeriod(mTraceText.c_str(), mTraceParameters);
    if (mask != 0)
    {
        // The bits selected by mTraceBit[0] form the level, while the whole mask is kept for tests
        // of single bits.
        MTrace::mTraceLevel = mask & static_cast<int32_t>(MTrace::mTraceBit[0]);
        MTrace::mTraceLevelBitTrace = mask;
        if (MTrace::mTraceLevel > 0)
            MTrace::SetParameters(mTraceParameters);
    }
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Command-line arguments:%s",
           MBaseArgument::mArguments.c_str());
}

// Finds the SWITCH: items in the comma-separated trace text. BaseFileGateway calls it too, so an
// unreadable period ends either kind of gateway. With several such items, the last one wins.
void BaseGateway::ReadTraceSwitchPeriod(const std::string& traceText, MTrace::Parameters& parameters)
{
    std::vector<std::string> items;
    Split(items, traceText, ',');
    for (const std::string& item : items)
    {
        // The prefix is compared without regard to case: "switch:30" gives the word "SWITCH:" and
        // passes "30" on. A bare "switch:" has 7 characters and is skipped, leaving the period
        // unchanged.
        std::string word = item.substr(0, 7);
        for (char& c : word)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (word != "SWITCH:" || item.size() < 8)
            continue;
        int64_t nanoseconds = 0;
        // A null result means the period was read; otherwise the pointer is the reason shown in
        // the report.
        if (const char* problem = MSettingTraits<MTimeDuration>::Read(item.substr(7), nanoseconds))
        {
            GatewayAddressCheck::Report(ERROR_LEVEL_CRITICAL, "-t", traceText,
                                        ("its SWITCH: period: " + std::string(problem)).c_str(),
                                        GatewayAddressCheck::kCannotStart);
            std::exit(1);
        }
        parameters.mSwitchDelay.Set(nanoseconds, TimeUnitNanoSecond);
    }
}

bool BaseGateway::LoadXmlConfig(const char* fileName)
{
    mXmlCfgFile.Clear();
    // A gateway's configuration is one <CONFIG> element: an empty, cut or foreign file does not
    // start the gateway on its defaults.
    mXmlCfgFile.SetRequiredRoot(kConfigRoot);
    // A null name is treated as empty, and a longer one is cut to 260 characters.
    const std::string name = std::string(fileName != nullptr ? fileName : "").substr(0, 260);
    return mXmlCfgFile.ParseFile(name.c_str());
}

// The order matters: the settings are read before the sockets, scheduler and links are built.
bool BaseGateway::InitialiseGateway()
{
    mSisciMgr = new SisciMgr;
    RetreiveBaseGatewaySettings();
    InitSocketSelect(mEventMediator, *this);
    InitSchedulerMgr(mEventMediator, mMapContainer);
    MTechnicalState::mCallBacks.Add(
        new MTCallBack<BaseGateway, const char*>(this, &BaseGateway::SwitchTechnicalState));
    // A failure here skips the watcher link, event log and watch monitor, and makes Initialise
    // fail as well.
    if (!InitManagerClientMgr(*this))
        return false;
    mWatcherLinkMgr = new WatcherLinkMgr(*this);
    mWatcherLinkMgr->Initialize();
    InitialiseEventMediator();
    InitialiseEventLogging();
    InitWatchMonitor(mEventMediator, mMapContainer, GetSocketSelect(), *this, mApplicationName);
    return true;
}

bool BaseGateway::InitialiseAction()
{
    mActionsInitialised = true;
    // Registers the action under 'L', the letter that InitialiseScheduler uses for its midnight
    // entry. Both test the same flag, so the entry is not scheduled without its action.
    if (!mWithoutMidnightProcess)
        mMapAction.AddAction('L', "MPR", "MidnightProcess",
                             new MTCallBack<BaseGateway, const char*>(this, &BaseGateway::MidnightProcess),
                             true);
    return true;
}

bool BaseGateway::InitialiseScheduler()
{
    mSchedulerInitialised = true;
    if (!mWithoutMidnightProcess)
    {
        MTime midnight(MTime::NoInit);
        midnight = "00:00:00";
        MSchedulerOnceADay* rule = new MSchedulerOnceADay("MidnightProcess", midnight, false, "");
        rule->Reschedule();
        // Turns each 'o' into 'A' and keeps other letters, so "oxo" would become "AxA". This is
        // done before the rule is handed to the scheduler.
        for (char& letter : rule->mStatusByStates.mTechnical)
        {
            if (letter == 'o')
                letter = 'A';
        }
        AddSchedulerEntry(rule, 'L', true);
    }
    return true;
}

void BaseGateway::InitialiseMasterSlaveLink(BaseGateway& gateway)
{
    // The link manager lives from the constructor to the destructor, so neither this call nor
    // AfterRecovery tests for null.
    mMasterSlaveLinkMgr->InitialiseMasterSlaveLink(gateway);
}

void BaseGateway::AfterRecovery()
{
    mMasterSlaveLinkMgr->AfterRecovery();
}

void BaseGateway::DoMidnightProcess()
{
    MError2::Reset();
}

void BaseGateway::ShowMsg(const char* data, uint64_t length, int64_t id, const EVENT_DIRECTION&)
{
    // The id is narrowed to 32 bits, so 4294967297 is shown as 1. The direction is ignored:
    // messages are shown as incoming either way.
    MTrace::GetTraceMsg().ShowMsgIn(static_cast<int32_t>(id), data, length, nullptr, 0);
}

void BaseGateway::ChangeTechnicalState(uint64_t state, const char* reason)
{
    SetTechnicalState(state, reason);
}

MScheduler* BaseGateway::GetGatewayScheduler()
{
    return GetScheduler();
}
