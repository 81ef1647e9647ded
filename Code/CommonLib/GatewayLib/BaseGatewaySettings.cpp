// The settings every gateway reads: base settings, event mediator and event log.

#include "BaseGateway.h"

#include "EventLogFactory.h"
#include "GatewaySettingTypes.h"
#include "MError.h"
#include "MGlobalTime.h"
#include "MMasterSlaveLinkMgr.h"
#include "MSourcePath.h"
#include "MStringInt.h"
#include "SisciMgr.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>

namespace
{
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

// Event-mediator texts: empty leaves the field; a flag is true from a leading 't' or 'T'; a
// number takes an optional sign and digits (anything else gives 0).
void ApplyFlag(const std::string& text, bool& field)
{
    if (!text.empty())
        field = text[0] == 't' || text[0] == 'T';
}

bool ApplyNumber(const std::string& text, int64_t& value)
{
    if (text.empty())
        return false;
    value = 0;
    size_t i = 0;
    const bool negative = text[0] == '-';
    if (text[0] == '-' || text[0] == '+')
        i = 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        value = value * 10 + (text[i] - '0');
        if (value > INT32_MAX)
            value = int64_t{INT32_MAX} + 1;
    }
    if (negative)
        value = -value;
    return true;
}
} // namespace

void BaseGateway::RetreiveBaseGatewaySettings()
{
    MMasterSlaveLinkMgr& link = *mMasterSlaveLinkMgr;
    GetSetting(*this, "Suspend Time", mSuspendTime, "", true, true);
    GetSetting(*this, "InitTechState", mInitialStateLetter, "A", true, true);
    GetSettingAttribute(*this, "InitTechState", "StandAlone", mForcedStandAlone, "False", true, true);
    // Whether "Master Addr Service" is given at all, empty or blank included: on the command line,
    // in its environment variable or as an XML element ("DEFAULT" asks for the default, none).
    const bool addressOption = !mMasterAddressList.empty();
    GetSetting(*this, "Master Addr Service", mMasterAddressList, "", true, true);
    const char* addressVariable = std::getenv((GetApplicationName() + "_MASTER_ADDR_SERVICE").c_str());
    const bool addressGiven =
        addressOption ||
        (addressVariable != nullptr ? std::strcmp(addressVariable, "DEFAULT") != 0
                                    : mXmlCfgFile.HasTag("MASTER_ADDR_SERVICE") &&
                                          mXmlCfgFile.FindTagStringValue("MASTER_ADDR_SERVICE") != "DEFAULT");
    GetSetting(*this, "TimeOut For MasterSlaveLink", mMasterSlaveTimeOut, "22", true, true);
    RequirePositive(*this, "TIMEOUT_FOR_MASTERSLAVELINK", mMasterSlaveTimeOut.mValue, true);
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

    if (referenceYear.mValue != 0)
        MGlobalTime::msDateReferenceYear = static_cast<int32_t>(referenceYear.mValue);
    if (mSuspendTime.GetValue() == 0)
        mSuspendTime = MDateTime::msMaxDate;
    else
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Suspend time = %s",
               mSuspendTime.GetText('/', ':').c_str());
    mInitialTechnicalState.Set(mInitialStateLetter.Get());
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
    ApplyFlag(output, mEventMediatorSettings.mLogOutgoing);
    ApplyFlag(input, mEventMediatorSettings.mLogIncoming);
    ApplyFlag(nextOnFull, mEventMediatorSettings.mNextEventOnBufferFull);
    int64_t number = 0;
    if (ApplyNumber(entries, number))
    {
        RequirePositive(*this, "EVENT_LOG_BUFFER_ENTRIES", number, false);
        mEventMediatorSettings.mMaxEntries = static_cast<uint32_t>(number);
    }
    if (ApplyNumber(bytes, number))
    {
        RequirePositive(*this, "EVENT_LOG_BUFFER_BYTES", number, false);
        mEventMediatorSettings.mMaxBytes = static_cast<uint32_t>(number);
    }
    RequirePositive(*this, "EVENT_LOG_BUFFER_ENTRIES", mEventMediatorSettings.mMaxEntries, false);
    RequirePositive(*this, "EVENT_LOG_BUFFER_BYTES", mEventMediatorSettings.mMaxBytes, false);
    mEventMediator.Init(mEventMediatorSettings);
}

void BaseGateway::InitialiseEventLogging()
{
    GetSetting(*this, "Log File Prefix", mLogFileNameList, GetDefaultLogFileName(), true, true);
    MIntX<uint32_t, 4294967295u, 0u, 0u> retries;
    GetSetting(*this, "Log File Nb Write Retry", retries, "0", true, true);
    const std::string list = mLogFileNameList.c_str();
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
    mDailyEventLog = mEventLogSettings.mDaily;
    if (mEventLogSettings.mDaily)
    {
        const MDateTime now(MRealDateTimeClock::Now(), true);
        const std::string nowText =
            MGlobalTime::msMFEmptyDateTime && now.GetValue() == 0 ? std::string() : now.GetText('/', ':');
        GetSetting(*this, "Start Daily Log Date", mStartDailyLogDate, nowText, true, true);
        mEventLogSettings.mStartDate = mStartDailyLogDate;
    }
    std::unique_ptr<MEventLog> log(GetEventLoggingObject(mEventLogSettings));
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
