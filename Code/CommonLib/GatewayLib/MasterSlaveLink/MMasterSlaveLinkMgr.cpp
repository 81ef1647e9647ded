#include "MMasterSlaveLinkMgr.h"

#include "BaseGateway.h"
#include "EventEntry.h"
#include "GatewayStatus.h"
#include "MCallBack.h"
#include "MComVectorMessageBase.h"
#include "MError.h"
#include "MEventActiveTcpSocketWithTime.h"
#include "MMapMessage.h"
#include "MScheduler.h"
#include "MSchedulerTimeOut.h"
#include "MSocketBufferIn.h"
#include "MSourcePath.h"
#include "MStates.h"
#include "MTrace.h"
#include "ManagerClientMgr.h"
#include "MasterLink.h"
#include "MasterSlaveLinkMessages.h"
#include "MasterSlaveQueues.h"
#include "SlaveLink.h"

#include <cstdlib>
#include <ctime>
#include <vector>

namespace
{
int64_t RealNowNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000ll + now.tv_nsec;
}
} // namespace

int64_t (*MMasterSlaveLinkMgr::msNowNs)() = &RealNowNs;

MMasterSlaveLinkMgr::MMasterSlaveLinkMgr(BaseGateway& gateway, unsigned long long bufferSizeKb,
                                         unsigned long long messageCount)
    : mMessageCount(static_cast<uint32_t>(messageCount)), mBufferSizeKb(static_cast<uint32_t>(bufferSizeKb)),
      mGateway(gateway)
{
    mConnectionTimeOut = "00:00:22";
    mSisciConnectionTimeOut = "00:00:10";
    // Never forwarded: the console, the manager connection and the link's own events.
    ExcludeEventIdFromForward(2560, 2561);
    ExcludeEventIdFromForward(3807, 3807);
    ExcludeEventIdFromForward(3811, 3823);
}

MMasterSlaveLinkMgr::~MMasterSlaveLinkMgr()
{
    delete mPlaceholder;
    delete mSlaveEvent;
    delete mServer;
    delete mMasterHandler;
    delete mSlaveHandler;
    delete mQueue;
}

void MMasterSlaveLinkMgr::ExcludeEventIdFromForward(int32_t first, int32_t last)
{
    for (int32_t id = first < 0 ? 0 : first; id <= last && id < kExcludedIds; ++id)
        mExcluded[static_cast<size_t>(id)] = true;
}

void MMasterSlaveLinkMgr::InitialiseMasterSlaveLink(BaseGateway& gateway)
{
    MMapContainer& handlers = gateway.GetMapContainer();
    mPlaceholder = new MMapMessage();
    handlers.AddMultiMap(3817, mPlaceholder, 3824);
    handlers.AddMap(3813, mPlaceholder);
    handlers.AddMap(3812, mPlaceholder);
    handlers.AddMap(3811, mPlaceholder);
    size_t localLength = 0;
    const char* local = mMasterService.get_local(localLength);
    const bool usableService = mMasterService.IsNumeric() || (localLength > 0 && local[0] == '#');
    if (mClientAddressList.empty() || !usableService || mClientAddressList.front().GetHost() == "none")
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL,
               "Starting master/slave gateway but master information not provided, discarding Forwarding");
        return;
    }
    const MSocketAddressList slaveAddresses(
        std::vector<MIpHostService>(mClientAddressList.begin(), mClientAddressList.end()));
    if (!mSwapFileName.IsEmpty())
        mQueue = new MasterSlaveVector(mSwapFileName.c_str());
    else
        mQueue = new MasterSlaveRndRobinVector(mBufferSizeKb.mValue, mMessageCount.mValue);
    mQueue->SetTracePushes(MTrace::mTraceLevel >= 1 &&
                           (MTrace::mTraceBit[3] & MTrace::mTraceLevelBitTrace) > 0x17F);

    // The link server: on 127.0.0.1 unless "Master Link Host" names another address, serving
    // only the allowed hosts (by default 127.0.0.1 and the hosts of the client address list).
    const MSocketAddress address(mMasterService, EnumTransport::tcp, &mMasterLinkHost);
    mServer = new MMasterLinkEventServer(&gateway.GetEventMediator(), address, gateway.GetSocketSelect(),
                                         mQueue, mSlaveServerAlwaysOpen);
    std::vector<std::string> allowed(mSlaveAllowedHosts.begin(), mSlaveAllowedHosts.end());
    if (allowed.empty())
    {
        allowed.push_back("127.0.0.1");
        for (const MIpHostService& host : mClientAddressList)
            allowed.push_back(host.GetHost());
    }
    mServer->SetAllowedPeers(allowed);
    MStatusByStates& serverStatus = mServer->GetStatusByStates();
    SetTechnicalStatus(serverStatus, TechMaster, 'A');
    SetTechnicalStatus(serverStatus, TechSuspend, 'A');
    if (mSlaveServerAlwaysOpen)
    {
        SetTechnicalStatus(serverStatus, TechSlave, 'A');
        SetTechnicalStatus(serverStatus, TechLinkedSlave, 'A');
    }
    mMasterHandler = new MMapMasterLink(mQueue, *this, mServer);
    // The interconnect library never runs in this build: a link configured for it cannot start.
    if (mSisci)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "SISCI not initialized - Required for MasterSlave");
        std::exit(1);
    }

    // The slave's connection to the master, reconnecting 1 second apart.
    static MTimeDuration reconnect;
    reconnect.Set(1, TimeUnitSecond);
    auto* out = new MLinkSocketBufferOut(nullptr, nullptr, 131072);
    out->GetControlQueue().SetNonRegressionIdentifier(MSlaveLinkEventClient::kEventId);
    auto* connection = new MEventActiveTcpSocketWithTime(
        MSlaveLinkEventClient::kEventId, &gateway.GetEventMediator(), new MSocketBufferIn(nullptr, 1048576),
        out, gateway.GetSocketSelect(), slaveAddresses, &reconnect, false, false);
    mSlaveEvent = new MSlaveLinkEventClient(MSlaveLinkEventClient::kEventId, connection, gateway);
    mSlaveHandler = new MMapSlaveLink(*this, mSlaveEvent, *mQueue);
}

void MMasterSlaveLinkMgr::AfterRecovery()
{
    MMapContainer& handlers = mGateway.GetMapContainer();
    if (mMasterHandler != nullptr)
        handlers.AddMultiMap(3817, mMasterHandler, 3824);
    if (mSlaveHandler != nullptr)
        handlers.AddMap(3813, mSlaveHandler);
}

void MMasterSlaveLinkMgr::PurgeMasterSlave()
{
    mOffset = mQueue != nullptr ? static_cast<int32_t>(mQueue->GetNbElement()) : 0;
}

void MMasterSlaveLinkMgr::Forward(const EventEntry& entry)
{
    const auto sequence = static_cast<uint32_t>(mQueue->GetNbElement() + 1);
    MasterSlaveLink::WriteDataHeader(mHeader, static_cast<char>(entry.mDirection), entry.mId, sequence,
                                     entry.mTime.mValue);
    mQueue->push_back2(mHeader, sizeof mHeader, entry.mData, entry.mSize);
}

void MMasterSlaveLinkMgr::SetGatewayNeedConfirmation()
{
    if (mSlaveEvent != nullptr)
        mSlaveEvent->SetNeedConfirmation(true);
}

void MMasterSlaveLinkMgr::OverrideSlaveClient(BaseGateway& gateway, MSlaveLinkEventClient* event)
{
    if (mSlaveEvent == nullptr)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO,
               "Master/Slave not configured, ignoring slave client override");
        delete event;
        return;
    }
    gateway.GetEventMediator().RemoveEventIn(mSlaveEvent);
    gateway.GetEventMediator().RemoveEventOut(mSlaveEvent);
    delete mSlaveEvent;
    mSlaveEvent = event;
    if (mSlaveHandler != nullptr)
        mSlaveHandler->SetEvent(event);
}

void MMasterSlaveLinkMgr::TerminateClient(int32_t id)
{
    if (mServer != nullptr)
        mServer->DeleteClient(id);
}

void MMasterSlaveLinkMgr::ActivateMasterSisci(bool, int32_t) {}

void MMasterSlaveLinkMgr::OnTcpMasterDisconnection(int32_t) {}

void MMasterSlaveLinkMgr::OnSisciMasterDisconnection() {}

void MMasterSlaveLinkMgr::ActivateSlaveSisci(bool) {}

void MMasterSlaveLinkMgr::SlaveKeepAlive(int32_t id)
{
    if (id != 3811)
        mKeepAliveNs = msNowNs();
}

void MMasterSlaveLinkMgr::SlaveAddTimeOutSchedule()
{
    if (mTimeOutRule != nullptr)
        return;
    mTimeOutRule = new MSchedulerTimeOut(
        "MasterSlaveLink", mConnectionTimeOut,
        new MTCallBack<const char*, MMasterSlaveLinkMgr>(this, &MMasterSlaveLinkMgr::SlaveTimeOut),
        "MasterSlaveLink");
    MStatusByStates& status = mTimeOutRule->mStatusByStates;
    status.mTechnical.assign(7, 'c');
    for (uint64_t state : {TechSlave, TechStandAlone, TechLinkedSlave})
        SetTechnicalStatus(status, state, 'A');
    if (MScheduler* scheduler = mGateway.GetGatewayScheduler())
    {
        scheduler->Add(mTimeOutRule);
        scheduler->RefreshAllStatus("Add Slave TimeOut");
    }
}

bool MMasterSlaveLinkMgr::SlaveTimeOut(const char*)
{
    const int64_t now = msNowNs();
    const int64_t deadline = mKeepAliveNs + mConnectionTimeOut.GetCount();
    if (now < deadline)
    {
        // The master is alive: the next check is due at the new deadline.
        MTimeDuration left;
        left.Set(deadline - now, TimeUnitNanoSecond);
        mTimeOutRule->mNextTime = mTimeOutRule->GetTime();
        mTimeOutRule->mNextTime += left;
        if (MScheduler* scheduler = mGateway.GetGatewayScheduler())
            scheduler->RefreshStatus(mTimeOutRule);
        return true;
    }
    if (MTechnicalState::mState == TechLinkedSlave)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO,
               "LinkedSlave client connection timeout. Force disconnection.");
        mTimeOutRule->MarkForRemoval();
        mTimeOutRule = nullptr;
        if (mSlaveEvent != nullptr)
            mSlaveEvent->Disconnect();
        return true;
    }
    mGateway.RequestToBeMaster();
    return true;
}
