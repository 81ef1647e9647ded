// The settings every gateway reads: base settings, event mediator and event log.

#include "BaseGateway.h"

#include "EventLogFactory.h"
#include "GatewayAddressCheck.h"
#include "GatewaySettingTypes.h"
#include "MBaseArgument.h"
#include "MError.h"
#include "MFilePath.h"
#include "MGlobalTime.h"
#include "MMasterSlaveLinkMgr.h"
#include "MSourcePath.h"
#include "MStringInt.h"
#include "SisciMgr.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <ostream>
#include <unistd.h>

namespace
{
std::string TrimmedBlanks(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Whether the command line gave the option, with any text, an empty one included.
bool OptionGiven(char letter)
{
    const std::string prefix = std::string(1, letter) + "[";
    for (const std::string& parameter : MBaseArgument::mParameters)
    {
        if (parameter.rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

// A number that sizes or times something must be above (or, with allowZero, at) zero: else the
// critical record of a bad setting, and the process ends at start-up.
void RequirePositive(const ArgumentMgr& reader, const char* tag, int64_t value, bool allowZero)
{
    if (value > 0 || (allowZero && value == 0))
        return;
    ReportBadSetting(118, reader, tag, value == 0 ? "Invalid null value!" : "Negative value!",
                     std::to_string(value));
    std::exit(1);
}

// Event-mediator texts: empty leaves the field. A flag is "true" or "false" (any case, or 't'
// or 'f'); a number is an optional sign and digits, blanks around them aside. Any other text is
// refused: "yes" or "12abc" would be read as something the operator did not write.
void ApplyFlag(const ArgumentMgr& reader, const char* tag, const std::string& text, bool& field)
{
    if (text.empty())
        return;
    if (const char* error = MSettingTraits<MBoolArg>::Validate(text))
    {
        ReportBadSetting(118, reader, tag, error, text);
        std::exit(1);
    }
    field = text[0] == 't' || text[0] == 'T';
}

// A count of the event mediator's buffer fill: from 1 to the bound, or the process ends naming
// the setting and the bound.
bool ApplyBoundedNumber(const ArgumentMgr& reader, const char* tag, const std::string& text, int64_t bound,
                        uint32_t& field)
{
    if (text.empty())
        return false;
    const std::string number = TrimmedBlanks(text);
    size_t i = number.empty() || (number[0] != '-' && number[0] != '+') ? 0 : 1;
    if (i == number.size() || number.find_first_not_of("0123456789", i) != std::string::npos)
    {
        ReportBadSetting(118, reader, tag, "Invalid numeric value!", text);
        std::exit(1);
    }
    int64_t value = 0;
    for (; i < number.size() && value <= bound; ++i)
        value = value * 10 + (number[i] - '0');
    if (number[0] == '-')
        value = -value;
    if (value <= 0)
    {
        ReportBadSetting(118, reader, tag, value == 0 ? "Invalid null value!" : "Negative value!", text);
        std::exit(1);
    }
    if (value > bound)
    {
        const std::string error = "Value outside of the range! (1 to " + std::to_string(bound) + ")";
        ReportBadSetting(118, reader, tag, error.c_str(), text);
        std::exit(1);
    }
    field = static_cast<uint32_t>(value);
    return true;
}

// Values a concrete gateway set itself are held to the same range.
void RequireWithin(const ArgumentMgr& reader, const char* tag, int64_t value, int64_t bound)
{
    RequirePositive(reader, tag, value, false);
    if (value <= bound)
        return;
    const std::string error = "Value outside of the range! (1 to " + std::to_string(bound) + ")";
    ReportBadSetting(118, reader, tag, error.c_str(), std::to_string(value));
    std::exit(1);
}

// Why the event log's files cannot be made under the names the list gives, or empty.
std::string EventLogFileProblem(const EventLogSettings& settings, const std::string& list,
                                const std::string& suffix)
{
    const std::string first = list.substr(0, list.find(','));
    if (TrimmedBlanks(first).empty())
        return "no file name: the first item of the list is empty";
    // The longest name a file gets: its date, eight letters and ".gz".
    const size_t longest =
        (first + suffix + ".log").size() + (settings.mDaily ? 8 : 0) + 8 + (settings.mGzip ? 3 : 0);
    if (longest > MFilePath::kMaxLength)
        return "its files' names, with their date and letters, would be longer than " +
               std::to_string(MFilePath::kMaxLength) + " characters";
    return GatewayAddressCheck::FileFolderProblem(settings.mFileName);
}
} // namespace

char InitialStateText::Letter() const
{
    const std::string letter = TrimmedBlanks(mText);
    return letter.size() == 1 ? letter[0] : 'A';
}

const char* MSettingTraits<InitialStateText>::Validate(const std::string& text)
{
    const std::string letter = TrimmedBlanks(text);
    if (letter.size() == 1 && std::strchr("AMSL", letter[0]) != nullptr)
        return nullptr;
    return "Invalid value! One of A (StandAlone), M (Master), S (Slave), L (LinkedSlave)";
}

void BaseGateway::RetreiveBaseGatewaySettings()
{
    MMasterSlaveLinkMgr& link = *mMasterSlaveLinkMgr;
    GetSetting(*this, "Suspend Time", mSuspendTime, "", true, true);
    GetSetting(*this, "InitTechState", mInitialStateLetter, "A", true, true);
    GetSettingAttribute(*this, "InitTechState", "StandAlone", mForcedStandAlone, "False", true, true);
    // Whether "Master Addr Service" is given at all, empty or blank included: on the command line,
    // in its environment variable or as an XML element ("DEFAULT" asks for the default, none).
    // An empty option is given as much as an empty element: it is not passed over for the
    // environment and the file.
    const bool addressOption = !mMasterAddressList.empty() || OptionGiven('_');
    if (!addressOption || !mMasterAddressList.empty())
        GetSetting(*this, "Master Addr Service", mMasterAddressList, "", true, true);
    const char* addressVariable = std::getenv((GetApplicationName() + "_MASTER_ADDR_SERVICE").c_str());
    const bool addressGiven =
        addressOption ||
        (addressVariable != nullptr ? std::strcmp(addressVariable, "DEFAULT") != 0
                                    : mXmlCfgFile.HasTag("MASTER_ADDR_SERVICE") &&
                                          mXmlCfgFile.FindTagStringValue("MASTER_ADDR_SERVICE") != "DEFAULT");
    GetSetting(*this, "TimeOut For MasterSlaveLink", mMasterSlaveTimeOut, "22", true, true);
    RequirePositive(*this, "TIMEOUT_FOR_MASTERSLAVELINK", mMasterSlaveTimeOut.mValue, true);
    // It gives the connection time-out as a duration text of hours within a day: a day or more
    // would be read as its remainder ("03:14:07" for 2147483647 seconds).
    if (mMasterSlaveTimeOut.mValue > kMaxLinkTimeOutSeconds)
    {
        const std::string error =
            "Value outside of the range! (6 to " + std::to_string(kMaxLinkTimeOutSeconds) + ")";
        ReportBadSetting(118, *this, "TIMEOUT_FOR_MASTERSLAVELINK", error.c_str(),
                         std::to_string(mMasterSlaveTimeOut.mValue));
        std::exit(1);
    }
    GetSettingAttribute(*this, "Master Addr Service", "Service", mMasterService, "", true, true);
    // A service given, usable or not, is the link's: one it cannot use is refused when the link
    // is built, never replaced by the port of the address list.
    const bool serviceGiven = mMasterService.str().find_first_not_of(" \t") != std::string::npos;
    GetSettingAttribute(*this, "Master Addr Service", "Client Address List", mClientAddressList, "", true,
                        true);
    const bool clientListGiven = !mClientAddressList.empty();
    MTimeDuration linkTimeOut;
    linkTimeOut.Set(mMasterSlaveTimeOut.mValue, TimeUnitSecond);
    GetSettingAttribute(*this, "Master Addr Service", "Connection TimeOut", mConnectionTimeOut,
                        linkTimeOut.GetString(':', true), true, true);
    GetSettingAttribute(*this, "Master Addr Service", "Slave Server Always Open", mSlaveServerAlwaysOpen,
                        "False", true, true);
    GetSettingAttribute(*this, "Master Addr Service", "Swap File Name", link.mSwapFileName,
                        link.mSwapFileName.c_str(), true, true);
    GetSettingAttribute(*this, "Master Addr Service", "Nb Message", link.mMessageCount,
                        std::to_string(link.mMessageCount.mValue), true, true);
    GetSettingAttribute(*this, "Master Addr Service", "Buffer Size Kb", link.mBufferSizeKb,
                        std::to_string(link.mBufferSizeKb.mValue), true, true);
    ReadSisciSettings();
    MIntX<uint32_t, 4294967295u, 0u, 0u> referenceYear;
    GetSetting(*this, "Date Reference Year", referenceYear, std::to_string(MGlobalTime::msDateReferenceYear),
               true, true);

    // A year of a date text: one past 9999 has no date, and past 2^31 it would wrap.
    if (referenceYear.mValue > 9999)
    {
        ReportBadSetting(118, *this, "DATE_REFERENCE_YEAR", "Value outside of the range! (0 to 9999)",
                         std::to_string(referenceYear.mValue));
        std::exit(1);
    }
    if (referenceYear.mValue != 0)
        MGlobalTime::msDateReferenceYear = static_cast<int32_t>(referenceYear.mValue);
    if (mSuspendTime.GetValue() == 0)
        mSuspendTime = MDateTime::msMaxDate;
    else
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Suspend time = %s",
               mSuspendTime.GetText('/', ':').c_str());
    mInitialTechnicalState.Set(mInitialStateLetter.Letter());
    if (MTrace::mTraceLevel >= 2 && tttt != nullptr)
    {
        // A letter outside "AMSL" reads as StandAlone.
        const char* name = mInitialTechnicalState.Name();
        *tttt << "===>>> Gateway starting in " << name << " mode\n";
        tttt->flush();
    }
    if (!serviceGiven && mMasterAddressList.size() == 2)
        mMasterService = MIpService(mMasterAddressList[1]);
    if (mClientAddressList.empty() && mMasterAddressList.size() == 2)
    {
        mClientAddressList.push_back(
            MIpHostService(mMasterAddressList[0], MIpService(mMasterAddressList[1])));
        if (mClientAddressList.mText.empty())
            mClientAddressList.mText = mMasterAddressList[0] + ";" + mMasterAddressList[1];
    }
    // Which setting each link value came from, for the records that refuse one.
    link.mMasterServiceSetting = serviceGiven ? "MASTER_ADDR_SERVICE/SERVICE" : "MASTER_ADDR_SERVICE";
    link.mClientAddressSetting =
        clientListGiven ? "MASTER_ADDR_SERVICE/CLIENT_ADDRESS_LIST" : "MASTER_ADDR_SERVICE";
    link.mConnectionTimeOutSetting =
        mXmlCfgFile.FindTagAttrStringValue("MASTER_ADDR_SERVICE", "CONNECTION_TIMEOUT").empty()
            ? "TIMEOUT_FOR_MASTERSLAVELINK"
            : "MASTER_ADDR_SERVICE/CONNECTION_TIMEOUT";
    link.mConnectionTimeOut = mConnectionTimeOut;
    if (!IsStandAlone())
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Master/slave link time-out %s (%s)",
               MSettingTraits<MTimeDuration>::Text(mConnectionTimeOut.GetCount()).c_str(),
               link.mConnectionTimeOutSetting.c_str());
    link.mMasterService = mMasterService;
    link.mMasterAddressText = mMasterAddressList.mText;
    link.mMasterAddressGiven = addressGiven;
    if (link.mMasterAddressText.empty() && !mMasterAddressList.empty())
    {
        // Given on the command line: the items as they were cut.
        for (size_t i = 0; i < mMasterAddressList.size(); ++i)
            link.mMasterAddressText += (i == 0 ? "" : ",") + mMasterAddressList[i];
    }
    link.mClientAddressList = mClientAddressList;
    link.mSlaveServerAlwaysOpen = mSlaveServerAlwaysOpen.mValue;
    // Read from empty: a host already held would count as given on the command line and hide
    // the environment and the file.
    link.mMasterLinkHost.clear();
    GetSetting(*this, "Master Link Host", link.mMasterLinkHost, "127.0.0.1", true, true);
    GetSetting(*this, "Slave Allowed Hosts", link.mSlaveAllowedHosts, "", true, true);
    GetSetting(*this, "Kill Delay", mKillDelay, "0", true, true);
    RequirePositive(*this, "KILL_DELAY", mKillDelay.mValue, true);
    // It times a scheduler rule: past the longest duration (28 days) a kill request would never end
    // the gateway.
    if (mKillDelay.mValue > kMaxKillDelaySeconds)
    {
        const std::string error =
            "Value outside of the range! (0 to " + std::to_string(kMaxKillDelaySeconds) + ")";
        ReportBadSetting(118, *this, "KILL_DELAY", error.c_str(), std::to_string(mKillDelay.mValue));
        std::exit(1);
    }
}

void BaseGateway::ReadSisciSettings()
{
    MMasterSlaveLinkMgr& link = *mMasterSlaveLinkMgr;
    // The flag is read in any case: a gateway configured for the shared-memory channel must stop
    // at start-up (the link finds the library uninitialised), never run without it.
    MBoolArg sisci;
    GetSetting(*this, "Master Sisci", sisci, "False", true, true);
    // The channel's own settings count only where they are used: while the interconnect library
    // takes settings, or for a gateway configured for the channel. Elsewhere they are not read
    // and the link keeps its defaults.
    const bool takesSettings = mSisciMgr != nullptr && !mSisciMgr->mStub;
    if (!takesSettings && !sisci.mValue)
        return;
    link.mSisci = sisci.mValue;
    MStringInt<4, '0', false, MBase10> adapterNo;
    MStringInt<8, '0', false, MBase10> segmentId, interruptNo, sizeKb;
    GetSettingAttribute(*this, "Master Sisci", "Adaptor No", adapterNo, "0", true, true);
    GetSettingAttribute(*this, "Master Sisci", "Segment Id", segmentId, "", true, true);
    GetSettingAttribute(*this, "Master Sisci", "Irq", interruptNo, "", true, true);
    GetSettingAttribute(*this, "Master Sisci", "Size Kb", sizeKb, "64", true, true);
    GetSettingAttribute(*this, "Master Sisci", "Connection TimeOut", link.mSisciConnectionTimeOut,
                        link.mSisciConnectionTimeOut.GetString(':', true), true, true);
    SisciConfig& config = link.GetSisciConfig();
    std::memcpy(config.mAdapterNo, adapterNo.GetBuffer(), sizeof config.mAdapterNo);
    std::memcpy(config.mSegmentId, segmentId.GetBuffer(), sizeof config.mSegmentId);
    std::memcpy(config.mInterruptNo, interruptNo.GetBuffer(), sizeof config.mInterruptNo);
    std::memcpy(config.mSizeKb, sizeKb.GetBuffer(), sizeof config.mSizeKb);
}

void BaseGateway::InitialiseEventMediator()
{
    InitialiseEventMediatorSettings(mEventMediatorSettings);
    std::string output, input, entries, bytes, nextOnFull;
    GetSetting(*this, "Event Log Output", output, "", false, true);
    GetSetting(*this, "Event Log Input", input, "", false, true);
    GetSetting(*this, "Event Log Buffer Entries", entries, "", false, true);
    GetSetting(*this, "Event Log Buffer Bytes", bytes, "", false, true);
    GetSetting(*this, "Next Event On Buffer Full", nextOnFull, "", false, true);
    ApplyFlag(*this, "EVENT_LOG_OUTPUT", output, mEventMediatorSettings.mLogOutgoing);
    ApplyFlag(*this, "EVENT_LOG_INPUT", input, mEventMediatorSettings.mLogIncoming);
    ApplyFlag(*this, "NEXT_EVENT_ON_BUFFER_FULL", nextOnFull, mEventMediatorSettings.mNextEventOnBufferFull);
    ApplyBoundedNumber(*this, "EVENT_LOG_BUFFER_ENTRIES", entries, kMaxEventLogBufferEntries,
                       mEventMediatorSettings.mMaxEntries);
    ApplyBoundedNumber(*this, "EVENT_LOG_BUFFER_BYTES", bytes, kMaxEventLogBufferBytes,
                       mEventMediatorSettings.mMaxBytes);
    RequireWithin(*this, "EVENT_LOG_BUFFER_ENTRIES", mEventMediatorSettings.mMaxEntries,
                  kMaxEventLogBufferEntries);
    RequireWithin(*this, "EVENT_LOG_BUFFER_BYTES", mEventMediatorSettings.mMaxBytes, kMaxEventLogBufferBytes);
    try
    {
        mEventMediator.Init(mEventMediatorSettings);
    }
    catch (const std::bad_alloc&)
    {
        // Within the bounds, yet more than this process may have.
        const std::string values = std::to_string(mEventMediatorSettings.mMaxEntries) + " entries, " +
                                   std::to_string(mEventMediatorSettings.mMaxBytes) + " bytes";
        GatewayAddressCheck::Report(ERROR_LEVEL_CRITICAL, "EVENT_LOG_BUFFER_ENTRIES/EVENT_LOG_BUFFER_BYTES",
                                    values, "the event loop's buffers cannot be allocated",
                                    GatewayAddressCheck::kCannotStart);
        std::exit(1);
    }
}

void BaseGateway::InitialiseEventLogging()
{
    // An option given empty is not passed over for the environment and the file: it names no
    // file, as an empty environment variable does.
    const bool option = OptionGiven('l');
    if (!option || !mLogFileNameList.IsEmpty())
        GetSetting(*this, "Log File Prefix", mLogFileNameList, GetDefaultLogFileName(), true, true);
    MIntX<uint32_t, 4294967295u, 0u, 0u> retries;
    GetSetting(*this, "Log File Nb Write Retry", retries, "0", true, true);
    const std::string list = mLogFileNameList.c_str();
    const char* const setting = option ? "-l" : "LOG_FILE_PREFIX";
    mEventLogSettings.mWriteRetry = retries.mValue;
    mEventLogSettings.mFileName = GatewayLogOptions::FileName(list, GetLogFileSuffix());
    InitialiseEventLogSettings(mEventLogSettings);
    mLogOptions = GatewayLogOptions();
    mLogOptions.Apply(list, GetLogFileSuffix());
    GatewayLogOptions::ApplyWords(list, mEventLogSettings);
    // A size sizes the memory log's buffer: a negative one is refused, never wrapped.
    if (mLogOptions.mSizeMeg < 0)
    {
        ReportBadSetting(118, *this, "LOG_FILE_PREFIX", "Negative value!",
                         std::to_string(mLogOptions.mSizeMeg));
        std::exit(1);
    }
    // A size of 0 would switch files at every entry (or fill the memory log at once), and one
    // past 32 bits would be read as another: refused as written.
    if (const char* problem = GatewayLogOptions::SizeProblem(list))
    {
        GatewayAddressCheck::Report(ERROR_LEVEL_CRITICAL, setting, list, problem,
                                    GatewayAddressCheck::kCannotStart);
        std::exit(1);
    }
    // A memory log is allocated whole at start and written to its file only at the end: one larger
    // than this machine's memory would be ended by the system while it records, its log lost.
    if (mEventLogSettings.mRamLog && !mEventLogSettings.mNoLog)
    {
        const long pages = ::sysconf(_SC_PHYS_PAGES);
        const long pageSize = ::sysconf(_SC_PAGE_SIZE);
        const uint64_t machineMeg = pages > 0 && pageSize > 0
                                        ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) >> 20
                                        : 0;
        if (machineMeg != 0 && mEventLogSettings.mSizeMeg > machineMeg)
        {
            const std::string problem = "an in-memory log of " + std::to_string(mEventLogSettings.mSizeMeg) +
                                        " MB is more than this machine's memory (" +
                                        std::to_string(machineMeg) + " MB)";
            GatewayAddressCheck::Report(ERROR_LEVEL_CRITICAL, setting, list, problem.c_str(),
                                        GatewayAddressCheck::kCannotStart);
            std::exit(1);
        }
    }
    const std::string unknown = GatewayLogOptions::UnknownWord(list);
    if (!unknown.empty())
    {
        const std::string problem = "its item [" + unknown +
                                    "] is no option word (NUL, NOLOG, RAM, GZIP, SETASIS, NO_SETASIS, "
                                    "SIZE_MEG:n, RAM_MEG:n, PIPE:command, BIN:text)";
        GatewayAddressCheck::Report(ERROR_LEVEL_CRITICAL, setting, list, problem.c_str(),
                                    GatewayAddressCheck::kCannotStart);
        std::exit(1);
    }
    // The log is what a restart replays: a gateway that cannot create its files does not start.
    if (!mEventLogSettings.mNoLog)
    {
        const std::string problem = EventLogFileProblem(mEventLogSettings, list, GetLogFileSuffix());
        if (!problem.empty())
        {
            GatewayAddressCheck::Report(ERROR_LEVEL_CRITICAL, setting, list, problem.c_str(),
                                        GatewayAddressCheck::kCannotStart);
            std::exit(1);
        }
    }
    mDailyEventLog = mEventLogSettings.mDaily;
    if (mEventLogSettings.mDaily)
    {
        const MDateTime now(MRealDateTimeClock::Now(), true);
        const std::string nowText =
            MGlobalTime::msMFEmptyDateTime && now.GetValue() == 0 ? std::string() : now.GetText('/', ':');
        GetSetting(*this, "Start Daily Log Date", mStartDailyLogDate, nowText, true, true);
        mEventLogSettings.mStartDate = mStartDailyLogDate;
    }
    std::unique_ptr<MEventLog> log;
    try
    {
        log.reset(GetEventLoggingObject(mEventLogSettings));
    }
    catch (const std::bad_alloc&)
    {
        const std::string problem = "the in-memory event log of " +
                                    std::to_string(mEventLogSettings.mSizeMeg) + " MB cannot be allocated";
        GatewayAddressCheck::Report(ERROR_LEVEL_CRITICAL, setting, list, problem.c_str(),
                                    GatewayAddressCheck::kCannotStart);
        std::exit(1);
    }
    mEventLog = log.release();
    if (mEventLog != nullptr)
        mEventMediator.SetEventLog(mEventLog);
    else
    {
        // Without an event log the gateway neither replays nor switches files.
        mLogState.mValue = EVENT_MODE::RECORD;
        mDailyEventLog = false;
        mEventLogSettings.mDaily = false;
    }
}

MEventLog* BaseGateway::GetEventLoggingObject(const EventLogSettings& settings)
{
    if (settings.mNoLog)
        return nullptr;
    if (settings.mDaily)
        return EventLogFactory::DetectIoLayer<TEventLogFileHandler<true>>(settings).release();
    return EventLogFactory::DetectIoLayer<TEventLogFileHandler<false>>(settings).release();
}
