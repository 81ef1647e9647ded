/*
 * Reads and checks the manager hosts and services, builds the connection to the manager from them
 * and acts on the manager's answers. InitManagerClientMgr creates the connection and an
 * MMapFromManager handler under one event id. When the manager accepts a request, the handler
 * switches the gateway to master and tells the watcher link, if there is one. Until the connection
 * exists, RequestToBeMaster logs an error, while withdrawing a request or setting the failover
 * information does nothing. EndManagerClientMgr deletes both objects.
 */
#include "ManagerClientMgr.h"

#include "BaseGateway.h"
#include "GatewayAddressCheck.h"
#include "GatewaySettingTypes.h"
#include "GatewayStatus.h"
#include "MArgument.h"
#include "MError.h"
#include "MEventClientManager.h"
#include "MSocketAddressList.h"
#include "MSourcePath.h"
#include "MTrace.h"
#include "MonitorMsgSender.h"
#include "WatcherLinkMgr.h"

void MMapFromManager::Execute(const char* data, uint32_t length)
{
    // The Response sits at offset 41: shorter entries (a replayed log may hold them) say nothing.
    if (data == nullptr || length < 42)
        return;
    // Can be null, so each use below tests it; the switch to master does not depend on a watcher.
    WatcherLinkMgr* watcher = mGateway.GetWatcherLinkMgr();
    if (data[0] == 'm' && data[41] == 'A')
    {
        // The switch comes before the watcher is told, so AcceptedAsMaster runs after
        // SwitchToMaster has returned.
        mGateway.SwitchToMaster();
        if (watcher != nullptr)
            watcher->AcceptedAsMaster();
    }
    else if (data[0] == 'l' && data[41] == 'A' && MTechnicalState::mState == TechMaster)
    {
        // An accepted logon while this gateway is already master needs no switch, only the word to
        // the watcher. In other technical states an accepted logon changes nothing here.
        if (watcher != nullptr)
            watcher->AcceptedAsMaster();
    }
}

void MMapFromManager::ExecuteTechnical(const TechnicalInfoData* data, uint32_t length)
{
    if (data == nullptr || length == 0)
        return;
    // Only the first byte decides; other letters are ignored.
    if (data[0] == 'D' || data[0] == 'H')
    {
        if (WatcherLinkMgr* watcher = mGateway.GetWatcherLinkMgr())
            watcher->ManagerDisconnected();
    }
}

ManagerClientMgr::ManagerClientMgr()
{
    // The argument gets the address of the member list, as does the one below, so this object must
    // stay in place while the arguments are in use.
    new MArgument<MVectorArg<std::string>>('v', "Manager Host List", false, true, &mManagerHosts);
    new MArgument<MVectorArg<MIpService>>('w', "Manager Service List", false, true, &mManagerServices);
}

ManagerClientMgr::~ManagerClientMgr()
{
    EndManagerClientMgr();
}

void ManagerClientMgr::EndManagerClientMgr()
{
    // The pointers are cleared because the destructor calls this again after an explicit call, and
    // because the request methods below take null as no connection.
    delete mManagerConnection;
    mManagerConnection = nullptr;
    delete mManagerHandler;
    mManagerHandler = nullptr;
}

bool ManagerClientMgr::InitManagerClientMgr(BaseGateway& gateway)
{
    const ArgumentMgr& reader = gateway;
    GetSetting(reader, "Manager Host List", mManagerHosts, "", true, true);
    GetSetting(reader, "Manager Service List", mManagerServices, "", true, true);
    // Only a required manager makes empty lists fatal at this point; a slave without them gets an
    // error further down and still starts.
    if (gateway.IsManagerRequired() && (mManagerHosts.empty() || mManagerServices.empty()))
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL,
               "Unable to initialize Manager client.  Mandatory XML variable '%s' and '%s' are not set.",
               "MANAGER HOST LIST", "MANAGER SERVICE LIST");
        return false;
    }
    // A slave needs its manager to take over from a master that falls silent.
    const bool slave = gateway.GetInitialTechnicalState() == 'S';
    // Decides what a bad address means: with needed true the start is refused, otherwise the
    // gateway runs without a manager connection.
    const bool needed = gateway.IsManagerRequired() || slave;
    // Every host and service is checked here: a connection that can never be made is refused
    // at start, not found out when the master fails.
    auto unusable = [&](const char* what, const std::string& value, const char* problem)
    {
        if (needed)
            GatewayAddressCheck::Report(ERROR_LEVEL_CRITICAL, what, value, problem,
                                        GatewayAddressCheck::kCannotStart);
        else
            GatewayAddressCheck::Report(ERROR_LEVEL_ERROR, what, value, problem, "no manager connection");
        // The value becomes the result of InitManagerClientMgr. A bad host on a gateway that is
        // neither slave nor bound to have a manager returns true, and mManagerConnection stays
        // null.
        return !needed;
    };
    // The first unusable entry ends the set-up, so one run reports at most one of them.
    for (const std::string& host : mManagerHosts)
    {
        if (const char* problem = GatewayAddressCheck::HostProblem(host))
            return unusable("MANAGER_HOST_LIST", host, problem);
    }
    for (const MIpService& service : mManagerServices)
    {
        if (const char* problem = GatewayAddressCheck::ConnectServiceProblem(service))
            return unusable("MANAGER_SERVICE_LIST", service.str(), problem);
    }
    // Each host is paired with the service in its place: lists of different lengths would leave
    // a host, a backup manager, never tried.
    if (mManagerHosts.size() != mManagerServices.size() &&
        !(mManagerHosts.empty() && mManagerServices.empty()))
    {
        // Builds the lists for the message: hosts a and b with the single service 5000 show as
        // "a,b/5000". Going through c_str() lets one lambda serve both element types.
        auto join = [](const auto& list)
        {
            std::string text;
            for (const auto& item : list)
                text += (text.empty() ? "" : ",") + std::string(item.c_str());
            return text;
        };
        const std::string problem = "hosts: " + std::to_string(mManagerHosts.size()) +
                                    ", services: " + std::to_string(mManagerServices.size()) +
                                    ": each host needs the service in its place";
        return unusable("MANAGER_HOST_LIST/MANAGER_SERVICE_LIST",
                        join(mManagerHosts) + "/" + join(mManagerServices), problem.c_str());
    }
    // Reached with empty lists only when the manager is not required, as that case has returned
    // above. The set-up goes on and creates the connection with no addresses.
    if (slave && (mManagerHosts.empty() || mManagerServices.empty()))
        MError(
            M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
            "A slave without a manager connection cannot ask to become master when its master falls silent");
    // Both bits of 0x180 must be set: a mask of 0x100 alone gives 0x100, which is not 0x180, and
    // leaves the tracing of pushes off.
    MonitorMsgSender::GetMonitorVector().SetTracePushes(MTrace::mTraceLevel > 0 &&
                                                        (MTrace::mTraceLevelBitTrace & 0x180) == 0x180);
    std::vector<std::string> hosts(mManagerHosts.begin(), mManagerHosts.end());
    std::vector<MIpService> services(mManagerServices.begin(), mManagerServices.end());
    mManagerConnection = new MEventClientManager(MEventClientManager::kEventId, gateway,
                                                 MSocketAddressList(hosts, services, nullptr));
    mManagerHandler = new MMapFromManager(gateway);
    mManagerHandler->SetName("FromManager");
    // The handler must be added under the id the connection was created with, since that id is
    // what ties the two together.
    gateway.GetMapContainer().AddMap(MEventClientManager::kEventId, mManagerHandler);
    mManagerConnection->SetPriorityOut(-100000);
    mManagerConnection->set_DoLogEventIn(true);
    mManagerConnection->set_DoLogEventOut(false);
    MStatusByStates& status = mManagerConnection->GetStatusByStates();
    // The states not in this list, such as a replay or resync, keep the status the connection
    // already has for them.
    for (uint64_t state : {TechMaster, TechSlave, TechLinkedSlave, TechStandAlone})
        SetTechnicalStatus(status, state, 'A');
    // Added only here, past all the early returns, because the callback needs an existing
    // connection to call.
    MBusinessState::mCallBacks.Add(new MTCallBack<MEventClientManager, const char*>(
        mManagerConnection, &MEventClientManager::RefreshStatusManager));
    return true;
}

void ManagerClientMgr::RequestToBeMaster()
{
    // A missing connection is logged here, as the gateway then has nobody to ask and stays in its
    // present state.
    if (mManagerConnection == nullptr)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "Request To be Master and no Manager Server Service has been defined");
        return;
    }
    mManagerConnection->RequestToBeMaster();
}

void ManagerClientMgr::WithdrawRequestToBeMaster()
{
    // Silent without a connection: no request can have gone out, so there is nothing to withdraw.
    if (mManagerConnection != nullptr)
        mManagerConnection->WithdrawRequestToBeMaster();
}

void ManagerClientMgr::SetFailoverInfo(bool failover)
{
    // The value is not kept here, so a call made before the connection exists has no later effect.
    if (mManagerConnection != nullptr)
        mManagerConnection->SetFailoverInfo(failover);
}
