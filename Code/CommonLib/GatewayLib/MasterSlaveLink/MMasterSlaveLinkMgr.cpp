/*
 * Sets up the link over which a master forwards its events to slaves, and by which a slave notices
 * that its master has gone silent. Start-up checks the settings, then builds one queue shared by a
 * server for the master role and a client for the slave role, plus an optional shared-memory pair
 * (SISCI); AfterRecovery then registers their handlers. Forward fills the queue. On a slave, polls
 * and keep-alives update a silence record per channel, which the time-out rules read before asking
 * for the master role or falling back to TCP. Unusable settings end the process during start-up.
 */
#include "MMasterSlaveLinkMgr.h"

#include "BaseGateway.h"
#include "EventEntry.h"
#include "GatewayAddressCheck.h"
#include "GatewayStatus.h"
#include "InitialTechnicalState.h"
#include "MCallBack.h"
#include "MComVectorMessageBase.h"
#include "MError.h"
#include "MEventActiveTcpSocketWithTime.h"
#include "MEventSocketSelect.h"
#include "MGlobalTime.h"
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
#include "MasterSlaveLinkSisci.h"
#include "MasterSlaveQueues.h"
#include "SisciMgr.h"
#include "SlaveLink.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

// Silences and delays are measured on the monotonic clock: a step of the wall clock neither
// shortens nor stretches them.
int64_t (*MMasterSlaveLinkMgr::msNowNs)() = &MMonotonicClock::Now;

namespace
{
// An empty text counts as blank as well, since the search finds nothing in it.
bool IsBlankText(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

// Strips spaces and tabs at both ends and keeps those inside; a blank text gives an empty one. For
// " a b " the first kept position is 1 and the last 3, so three characters are taken.
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}
} // namespace

namespace
{
// Builds the initial-state table before the program runs.
const bool kInitialStateTableBuilt = (InitialTechnicalState::Initialise(), true);
} // namespace

MMasterSlaveLinkMgr::MMasterSlaveLinkMgr(BaseGateway& gateway, unsigned long long bufferSizeKb,
                                         unsigned long long messageCount)
    : mMessageCount(static_cast<uint32_t>(messageCount)), mBufferSizeKb(static_cast<uint32_t>(bufferSizeKb)),
      mGateway(gateway)
{
    // These time-outs are defaults. The first is compared with the minimum in CheckLinkSettings,
    // so a changed value must be in place before the link is initialised.
    mConnectionTimeOut = "00:00:22";
    mSisciConnectionTimeOut = "00:00:10";
    // Never forwarded: the console, the manager connection and the link's own events.
    ExcludeEventIdFromForward(2560, 2561);
    ExcludeEventIdFromForward(3807, 3807);
    ExcludeEventIdFromForward(3811, 3823);
}

// A gateway without a link leaves most of these pointers null, which delete accepts. The queue
// goes last because the server and the handlers were built with a pointer or reference to it.
MMasterSlaveLinkMgr::~MMasterSlaveLinkMgr()
{
    delete mPlaceholder;
    delete mSlaveEvent;
    delete mMasterSisciEvent;
    delete mSlaveSisciEvent;
    delete mSlaveSisciHandler;
    delete mMasterSisciHandler;
    delete mServer;
    delete mMasterHandler;
    delete mSlaveHandler;
    delete mQueue;
}

// Both ends belong to the range: 3811 to 3823 marks thirteen ids. A negative start is raised to 0
// and ids from kExcludedIds on are ignored, so the table is not written outside its bounds.
// Repeated or overlapping ranges do no harm.
void MMasterSlaveLinkMgr::ExcludeEventIdFromForward(int32_t first, int32_t last)
{
    for (int32_t id = first < 0 ? 0 : first; id <= last && id < kExcludedIds; ++id)
        mExcluded[static_cast<size_t>(id)] = true;
}

// Builds both roles whatever the gateway starts as, so that a slave can take over without building
// anything new. It returns early, with the queue, server and events not built, when no link is
// configured; the methods that can run in that state test their pointers. The order matters:
// settings are checked first, then the queue is made, because the server, the handlers and the
// channels all receive it.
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
    // Needed only further down, where a shared-memory segment id may have to be derived from the
    // service; other kinds of service are refused there.
    const bool usableService = mMasterService.IsNumeric() || (localLength > 0 && local[0] == '#');
    // Information not given at all (or a first host "none") leaves the gateway without a link;
    // information given that the link cannot work with is refused.
    const bool serviceGiven = mMasterService.str().find_first_not_of(" \t") != std::string::npos;
    // Given with nothing in it, where the attributes do not give the link either: refused, never
    // taken for no information (a master/slave gateway with no link, a slave that can never take
    // over).
    if ((!serviceGiven || mClientAddressList.empty()) && mMasterAddressGiven &&
        IsBlankText(mMasterAddressText))
    {
        GatewayAddressCheck::Report(ERROR_LEVEL_CRITICAL, "MASTER_ADDR_SERVICE", mMasterAddressText,
                                    "empty, not a host and a port separated by a comma",
                                    GatewayAddressCheck::kCannotStart);
        std::exit(1);
    }
    // A host and a port given in part ("127.0.0.1," or ",7100") where they are needed would leave
    // the gateway with no link at all.
    if ((!serviceGiven || mClientAddressList.empty()) && !IsBlankText(mMasterAddressText))
    {
        // Without a comma the host is the whole text and the port is empty. So "7100" is refused,
        // and so is "a,1,2", whose port part "1,2" still holds a comma. A host of "none" is let
        // through here and leads to the gateway without a link below.
        const size_t comma = mMasterAddressText.find(',');
        const std::string host = mMasterAddressText.substr(0, comma);
        const std::string port = comma == std::string::npos ? "" : mMasterAddressText.substr(comma + 1);
        if (Trimmed(host) != "none" && (comma == std::string::npos || IsBlankText(host) ||
                                        IsBlankText(port) || port.find(',') != std::string::npos))
        {
            GatewayAddressCheck::Report(ERROR_LEVEL_CRITICAL, "MASTER_ADDR_SERVICE", mMasterAddressText,
                                        "not a host and a port separated by a comma",
                                        GatewayAddressCheck::kCannotStart);
            std::exit(1);
        }
    }
    // The emptiness test comes first because front() must not be called on an empty list.
    if (mClientAddressList.empty() || !serviceGiven || mClientAddressList.front().GetHost() == "none")
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL,
               "Starting master/slave gateway but master information not provided, discarding Forwarding");
        return;
    }
    // Runs before any socket, queue or channel exists, so a refused setting ends the process with
    // nothing half built.
    CheckLinkSettings(gateway);
    // The loop of a running slave polls its link at least once per wait of its selector.
    if (const MEventSocketSelect* select = gateway.GetSocketSelect())
        mRunningPassNs = kRunningPassNs + static_cast<int64_t>(select->GetTimeoutSeconds()) * 1000000000ll +
                         static_cast<int64_t>(select->GetTimeoutMicroseconds()) * 1000ll;
    const MSocketAddressList slaveAddresses(
        std::vector<MIpHostService>(mClientAddressList.begin(), mClientAddressList.end()));
    // A swap file name chooses the file-backed queue, and then the block size and message count
    // are not used. Otherwise the ring queue is built from those two values.
    if (!mSwapFileName.IsEmpty())
        mQueue = new MasterSlaveVector(mSwapFileName.c_str());
    else
    {
        try
        {
            mQueue = new MasterSlaveRndRobinVector(mBufferSizeKb.mValue, mMessageCount.mValue);
        }
        catch (const std::bad_alloc&)
        {
            // A block size within the allowed range can still be more than the host can give.
            // Catching the failure here names the setting in the record instead of ending on an
            // unhandled exception.
            GatewayAddressCheck::Report(ERROR_LEVEL_CRITICAL, "MASTER_ADDR_SERVICE/BUFFER_SIZE_KB",
                                        std::to_string(mBufferSizeKb.mValue),
                                        "the ring queue's first block cannot be allocated",
                                        GatewayAddressCheck::kCannotStart);
            std::exit(1);
        }
    }
    mQueue->SetTracePushes(MTrace::mTraceLevel >= 1 &&
                           (MTrace::mTraceBit[3] & MTrace::mTraceLevelBitTrace) > 0x17F);

    // The link server: on 127.0.0.1 unless "Master Link Host" names another address, serving
    // only the allowed hosts (by default 127.0.0.1 and the hosts of the client address list).
    const MSocketAddress address(mMasterService, EnumTransport::tcp, &mMasterLinkHost);
    // It listens only where it is open: a slave beside its master on one host may name the same
    // link port, which it takes over when it becomes master.
    const bool listenNow = gateway.GetInitialTechnicalState() == 'M' || mSlaveServerAlwaysOpen;
    mServer = new MMasterLinkEventServer(&gateway.GetEventMediator(), address, gateway.GetSocketSelect(),
                                         mQueue, listenNow);
    std::vector<std::string> allowed(mSlaveAllowedHosts.begin(), mSlaveAllowedHosts.end());
    if (allowed.empty())
    {
        // A peer given by name is allowed by each of its addresses, resolved now.
        allowed.push_back("127.0.0.1");
        for (const MIpHostService& host : mClientAddressList)
        {
            // PeerAddresses appends to the list, so this position marks where the present host's
            // addresses begin. The record below then shows only those, not the ones of earlier
            // hosts.
            const size_t before = allowed.size();
            if (const char* problem = GatewayAddressCheck::PeerAddresses(host.GetHost(), allowed))
            {
                GatewayAddressCheck::Report(ERROR_LEVEL_CRITICAL, mClientAddressSetting, host.GetText(),
                                            problem, GatewayAddressCheck::kCannotStart);
                std::exit(1);
            }
            // A host that PeerProblem objects to as written was allowed through the addresses it
            // resolved to, so the record says which ones were taken. A host it accepts as it
            // stands needs no record.
            if (GatewayAddressCheck::PeerProblem(host.GetHost()) != nullptr)
            {
                std::string addresses;
                for (size_t i = before; i < allowed.size(); ++i)
                    addresses += (i == before ? "" : ", ") + allowed[i];
                MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Slave host \"%s\" of %s allowed as %s",
                       host.GetHost().c_str(), mClientAddressSetting.c_str(), addresses.c_str());
            }
        }
    }
    mServer->SetAllowedPeers(allowed);
    MStatusByStates& serverStatus = mServer->GetStatusByStates();
    // The server is open as master and in suspension. The slave states are added only when the
    // server is to stay open throughout, in agreement with listenNow above.
    SetTechnicalStatus(serverStatus, TechMaster, 'A');
    SetTechnicalStatus(serverStatus, TechSuspend, 'A');
    if (mSlaveServerAlwaysOpen)
    {
        SetTechnicalStatus(serverStatus, TechSlave, 'A');
        SetTechnicalStatus(serverStatus, TechLinkedSlave, 'A');
    }
    mMasterHandler = new MMapMasterLink(mQueue, *this, mServer);
    // A manager that is already set is kept; the gateway's own is only the fallback.
    if (mSisciMgr == nullptr)
        mSisciMgr = gateway.GetSisciMgr();
    if (mSisci)
    {
        // The shared-memory channel needs a running interconnect library and a segment id.
        if (mSisciMgr == nullptr || !mSisciMgr->mInitialized)
        {
            GatewayAddressCheck::Report(ERROR_LEVEL_CRITICAL, "MASTER_SISCI", "True",
                                        "SISCI not initialized - Required for MasterSlave",
                                        GatewayAddressCheck::kCannotStart);
            std::exit(1);
        }
        // Eight '0' characters stand for no segment id given, which is also what
        // SegmentIdFromService starts from. The field is compared as exactly eight bytes, without
        // relying on a terminator.
        if (std::memcmp(mSisciConfig.mSegmentId, "00000000", 8) == 0)
        {
            if (!usableService)
            {
                MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL,
                       "MasterSlave SISCI Segment no specified: no server service configured");
                std::exit(1);
            }
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO,
                   "MasterSlave SISCI Segment no specified: using server service");
            SegmentIdFromService(mMasterService.str(), mSisciConfig.mSegmentId);
        }
        mMasterSisciEvent = new MMasterLinkEventSisci(&gateway.GetEventMediator(), gateway.GetSocketSelect(),
                                                      mQueue, *mSisciMgr, mSisciConfig);
        // The channel stays inactive until ActivateMasterSisci switches it on for one particular
        // client.
        mMasterSisciEvent->set_Actif(false);
        mMasterSisciEvent->set_DoLogEventOut(false);
        mMasterSisciHandler = new MMapMasterLinkSisci(mMasterSisciEvent, mQueue, *this);
    }

    // The slave's connection to the master, reconnecting 1 second apart.
    static MTimeDuration reconnect;
    // The connection receives the address of this duration, so it is static: a plain local would
    // be gone once this method returns, while the connection lives on.
    reconnect.Set(1, TimeUnitSecond);
    auto* out = new MLinkSocketBufferOut(nullptr, nullptr, 131072);
    out->GetControlQueue().SetNonRegressionIdentifier(MSlaveLinkEventClient::kEventId);
    auto* connection = new MEventActiveTcpSocketWithTime(
        MSlaveLinkEventClient::kEventId, &gateway.GetEventMediator(), new MSocketBufferIn(nullptr, 1048576),
        out, gateway.GetSocketSelect(), slaveAddresses, &reconnect, false, false);
    mSlaveEvent = new MSlaveLinkEventClient(MSlaveLinkEventClient::kEventId, connection, gateway);
    mSlaveHandler = new MMapSlaveLink(*this, mSlaveEvent, *mQueue);
    if (mSisci)
    {
        // The same channel object goes to the event, which uses it as its connection, and to the
        // handler below.
        auto* channel = new MSlaveLinkEventClientSisciIoClient(
            &gateway.GetEventMediator(), gateway.GetSocketSelect(), *mSisciMgr, mSisciConfig);
        mSlaveSisciEvent = new MSlaveLinkEventClientSisci(channel, gateway);
        // Stays disabled until ActivateSlaveSisci(true); until then the slave is served over TCP.
        mSlaveSisciEvent->SetEnable(false);
        mSlaveSisciHandler = new MMapSlaveLinkSisci(*this, mSlaveSisciEvent, channel, *mQueue);
    }
}

// Goes through the settings one by one and ends the process at the first that cannot work, so
// later ones are not reported in the same run. The one softer case is a link host address not
// present on this host, which a slave may start with.
void MMasterSlaveLinkMgr::CheckLinkSettings(BaseGateway& gateway) const
{
    // Does not return. The code after a call to it can therefore rely on the setting having
    // passed.
    auto refuse = [](const std::string& what, const std::string& value, const char* problem)
    {
        GatewayAddressCheck::Report(ERROR_LEVEL_CRITICAL, what, value, problem,
                                    GatewayAddressCheck::kCannotStart);
        std::exit(1);
    };
    if (const char* problem = GatewayAddressCheck::ListenServiceProblem(mMasterService))
        refuse(mMasterServiceSetting, mMasterService.str(), problem);
    for (const MIpHostService& address : mClientAddressList)
    {
        if (const char* problem = GatewayAddressCheck::HostProblem(address.GetHost()))
            refuse(mClientAddressSetting, address.GetText(), problem);
        if (const char* problem = GatewayAddressCheck::ConnectServiceProblem(address.GetService()))
            refuse(mClientAddressSetting, address.GetText(), problem);
    }
    // The link server binds it, on a master now and on a slave once it takes over. A slave's may
    // be an address that comes to its host with the master role (a floating address): said now,
    // refused at take-over while it is not there.
    if (const char* problem = GatewayAddressCheck::LocalHostProblem(mMasterLinkHost))
    {
        const char state = gateway.GetInitialTechnicalState();
        // The problem is recognised by its text. Any other problem with the address is refused in
        // every state, because waiting for a take-over would not cure it.
        const bool elsewhere = std::strcmp(problem, GatewayAddressCheck::kNotOfThisHost) == 0;
        // With the address missing from this host, a master or an always-open server must bind it
        // now and is refused. A slave whose server opens later gets past this line to the warning.
        if (!elsewhere || state == 'M' || mSlaveServerAlwaysOpen)
            refuse("MASTER_LINK_HOST", mMasterLinkHost, problem);
        GatewayAddressCheck::Report(
            ERROR_LEVEL_WARNING, "MASTER_LINK_HOST", mMasterLinkHost, problem,
            "this slave can serve slaves as master only once the address is on this host: its link server "
            "is refused at take-over until then");
    }
    // The swap files are made when the queue first needs them, long after the start.
    if (!mSwapFileName.IsEmpty())
    {
        const std::string problem = GatewayAddressCheck::FileFolderProblem(mSwapFileName.c_str());
        if (!problem.empty())
            refuse("MASTER_ADDR_SERVICE/SWAP_FILE_NAME", mSwapFileName.c_str(), problem.c_str());
    }
    // A block of the ring queue holds the longest message the queue takes (65535 bytes).
    if (mSwapFileName.IsEmpty() &&
        (mBufferSizeKb.mValue < kMinBufferSizeKb || mBufferSizeKb.mValue > kMaxBufferSizeKb))
    {
        static const std::string problem = "not a size from " + std::to_string(kMinBufferSizeKb) + " to " +
                                           std::to_string(kMaxBufferSizeKb) +
                                           " KB: a block of the ring queue holds the longest message "
                                           "(64 KB) and is allocated whole";
        refuse("MASTER_ADDR_SERVICE/BUFFER_SIZE_KB", std::to_string(mBufferSizeKb.mValue), problem.c_str());
    }
    static_assert(kMinMessageCount == MMapSlaveLink::kCheckWindow,
                  "the ring queue keeps at least what a restarted slave compares");
    if (mSwapFileName.IsEmpty() &&
        (mMessageCount.mValue < kMinMessageCount || mMessageCount.mValue > kMaxMessageCount))
    {
        static const std::string problem =
            "not a count from " + std::to_string(kMinMessageCount) + " to " +
            std::to_string(kMaxMessageCount) +
            ": the ring queue keeps at least the last 100 messages for a restarted slave, and grows with "
            "every message until it holds this many (a swap-file queue keeps more)";
        refuse("MASTER_ADDR_SERVICE/NB_MESSAGE", std::to_string(mMessageCount.mValue), problem.c_str());
    }
    for (const std::string& peer : mSlaveAllowedHosts)
    {
        if (const char* problem = GatewayAddressCheck::PeerProblem(peer))
            refuse("SLAVE_ALLOWED_HOSTS", peer, problem);
    }
    // The count is in nanoseconds, so the minimum in seconds is scaled up: the default of 00:00:22
    // counts as 22000000000.
    if (mConnectionTimeOut.GetCount() < kMinTimeOutSeconds * 1000000000ll)
    {
        static const std::string problem = "shorter than " + std::to_string(kMinTimeOutSeconds) +
                                           " seconds, three periods of the link's " +
                                           std::to_string(kHeartBeatSeconds) + "-second heartbeat";
        // The value is reported under the setting it came from: for the gateway-wide time-out the
        // gateway's own number is shown, otherwise the duration as text.
        refuse(mConnectionTimeOutSetting,
               mConnectionTimeOutSetting == "TIMEOUT_FOR_MASTERSLAVELINK"
                   ? std::to_string(gateway.GetMasterSlaveTimeOut())
                   : mConnectionTimeOut.GetString(':', true),
               problem.c_str());
    }
}

// Makes an eight-character id, padded with '0' on the left, from the part of the service before
// the first dot. Leading spaces and zeros are skipped first: "7100.x" gives "00007100" and "0071"
// gives "00000071". Longer texts keep their first eight characters, so two services that agree in
// those share an id. A text with nothing left gives eight '0' characters. The result has no
// terminator.
void MMasterSlaveLinkMgr::SegmentIdFromService(const std::string& service, char segmentId[8])
{
    std::memcpy(segmentId, "00000000", 8);
    size_t start = 0;
    while (start < service.size() && (service[start] == ' ' || service[start] == '0'))
        ++start;
    size_t end = service.find('.', start);
    if (end == std::string::npos)
        end = service.size();
    const size_t length = end - start;
    if (length == 0)
        return;
    if (length >= 8)
        std::memcpy(segmentId, service.data() + start, 8);
    else
        std::memcpy(segmentId + 8 - length, service.data() + start, length);
}

// Returns 0 when the interconnect library is absent or not initialised, so callers can ask without
// knowing whether shared memory is in use.
uint32_t MMasterSlaveLinkMgr::GetLocalNodeId() const
{
    if (mSisciMgr == nullptr || !mSisciMgr->mInitialized)
        return 0;
    return mSisciMgr->GetLocalNodeId(SisciConfig::Value4(mSisciConfig.mAdapterNo));
}

// Registers the real handlers, for 3817 and 3813 under the ids the start-up gave to the
// placeholder. Each is tested because a gateway without a link has none, and one without shared
// memory lacks the two SISCI handlers.
void MMasterSlaveLinkMgr::AfterRecovery()
{
    MMapContainer& handlers = mGateway.GetMapContainer();
    if (mMasterHandler != nullptr)
        handlers.AddMultiMap(3817, mMasterHandler, 3824);
    if (mMasterSisciHandler != nullptr)
        handlers.AddMap(MMasterLinkEventSisci::kEventId, mMasterSisciHandler);
    if (mSlaveHandler != nullptr)
        handlers.AddMap(3813, mSlaveHandler);
    if (mSlaveSisciHandler != nullptr)
        handlers.AddMap(MSlaveLinkEventClientSisciIoClient::kEventId, mSlaveSisciHandler);
}

// Removes nothing from the queue: it notes the present number of messages as the offset, or 0 when
// there is no queue.
void MMasterSlaveLinkMgr::PurgeMasterSlave()
{
    mOffset = mQueue != nullptr ? static_cast<int32_t>(mQueue->GetNbElement()) : 0;
}

// Needs the queue, so it may be called only after a link was really set up. The excluded ids are
// not looked at here.
void MMasterSlaveLinkMgr::Forward(const EventEntry& entry)
{
    // The number is the position the message is about to take, counted from 1: with 41 messages
    // queued this one is 42. Nothing may be pushed between this line and the push below, or the
    // number in the header would no longer match the position.
    const auto sequence = static_cast<uint32_t>(mQueue->GetNbElement() + 1);
    MasterSlaveLink::WriteDataHeader(mHeader, static_cast<char>(entry.mDirection), entry.mId, sequence,
                                     entry.mTime.mValue);
    mQueue->push_back2(mHeader, sizeof mHeader, entry.mData, entry.mSize);
}

// The flag is set on the present slave event. OverrideSlaveClient does not carry it over to a
// replacement, so a needed confirmation has to be set after the override.
void MMasterSlaveLinkMgr::SetGatewayNeedConfirmation()
{
    if (mSlaveEvent != nullptr)
        mSlaveEvent->SetNeedConfirmation(true);
}

// Takes ownership of the given event on every path: it either becomes the slave event or is
// deleted. A caller must not touch it afterwards without knowing which happened.
void MMasterSlaveLinkMgr::OverrideSlaveClient(BaseGateway& gateway, MSlaveLinkEventClient* event)
{
    if (mSlaveEvent == nullptr)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO,
               "Master/Slave not configured, ignoring slave client override");
        delete event;
        return;
    }
    if (mSisci)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL,
               "Overriding slave client with SISCI is not supported");
        delete event;
        return;
    }
    // The old event leaves the mediator in both directions before it is deleted, so that the
    // mediator is not left pointing at a destroyed object.
    gateway.GetEventMediator().RemoveEventIn(mSlaveEvent);
    gateway.GetEventMediator().RemoveEventOut(mSlaveEvent);
    delete mSlaveEvent;
    mSlaveEvent = event;
    // The handler keeps its own pointer to the event, which would otherwise still name the deleted
    // one.
    if (mSlaveHandler != nullptr)
        mSlaveHandler->SetEvent(event);
}

// A slave on shared memory has two ids, the channel's event id and that of its TCP client, and
// either one ends both. If client 5 uses the channel, calling this with 5 or with the channel's id
// deletes client 5 and closes the channel. Any other id touches only that TCP client.
void MMasterSlaveLinkMgr::TerminateClient(int32_t id)
{
    // Zero in mSisciClient means that no client uses the channel, so it is excluded before the
    // comparison.
    const bool sisciLink = id == MMasterLinkEventSisci::kEventId || (mSisciClient != 0 && id == mSisciClient);
    if (mServer != nullptr)
    {
        if (!sisciLink)
            mServer->DeleteClient(id);
        else if (mSisciClient != 0)
            mServer->DeleteClient(mSisciClient);
    }
    if (sisciLink && mMasterSisciEvent != nullptr)
    {
        // Cleared only now because the deletion above still needed to know which client to remove.
        mSisciClient = 0;
        mMasterSisciEvent->Disconnect();
        mMasterSisciEvent->set_Actif(false);
    }
}

// Switches the master's channel on for the given client, or off. The id matters only when
// switching on, and a later activation replaces the client recorded before.
void MMasterSlaveLinkMgr::ActivateMasterSisci(bool sisci, int32_t id)
{
    if (mMasterSisciEvent == nullptr)
        return;
    if (sisci)
    {
        mSisciClient = id;
        // The remote node id is taken from the manager's configuration at this moment, and the
        // update after it makes the channel's fields follow the new value.
        std::memcpy(mMasterSisciEvent->Config().mRemoteNodeId, mSisciConfig.mRemoteNodeId, 4);
        mMasterSisciEvent->UpdateConfigFields();
    }
    else
        mSisciClient = 0;
    // Disconnecting also when switching on makes the channel start afresh, with nothing left of an
    // earlier client's connection.
    mMasterSisciEvent->Disconnect();
    mMasterSisciEvent->set_Actif(sisci);
}

// Closes the channel only if the lost TCP client is the one recorded as using it; the loss of
// another slave leaves it running.
void MMasterSlaveLinkMgr::OnTcpMasterDisconnection(int32_t id)
{
    if (mMasterSisciEvent != nullptr && mSisciClient != 0 && id == mSisciClient &&
        mMasterSisciEvent->IsActive())
    {
        mSisciClient = 0;
        mMasterSisciEvent->Disconnect();
        mMasterSisciEvent->set_Actif(false);
    }
}

// Acts only when no client is recorded. While one still is, the channel stays active.
void MMasterSlaveLinkMgr::OnSisciMasterDisconnection()
{
    if (mSisciClient == 0 && mMasterSisciEvent != nullptr)
    {
        mMasterSisciEvent->Disconnect();
        mMasterSisciEvent->set_Actif(false);
    }
}

namespace
{
// A time-out rule with the statuses of the slave's rules: open in Slave, StandAlone and
// LinkedSlave only.
MSchedulerTimeOut* NewSlaveRule(const char* name, const MTimeDuration& period,
                                MCallBack<const char*>* callback)
{
    // The name serves both as the rule's name and as the argument handed to its callback.
    auto* rule = new MSchedulerTimeOut(name, period, callback, name);
    MStatusByStates& status = rule->mStatusByStates;
    // All seven states are first set to 'c' and three are then opened. In the reverse order the
    // assignment would wipe out the openings.
    status.mTechnical.assign(7, 'c');
    for (uint64_t state : {TechSlave, TechStandAlone, TechLinkedSlave})
        SetTechnicalStatus(status, state, 'A');
    return rule;
}
} // namespace

// Switches the slave's channel and its time-out rule on or off together, so that silence on a
// channel not in use is not judged. Repeated calls are harmless: switching on again keeps the rule
// that exists, and switching off finds null pointers.
void MMasterSlaveLinkMgr::ActivateSlaveSisci(bool sisci)
{
    if (!sisci)
    {
        if (mSlaveSisciEvent != nullptr)
            mSlaveSisciEvent->SetEnable(false);
        if (mSisciTimeOutRule != nullptr)
        {
            // The scheduler has to let go of the rule before it is deleted, or it would keep a
            // pointer to freed memory.
            if (MScheduler* scheduler = mGateway.GetGatewayScheduler())
                scheduler->Remove(mSisciTimeOutRule);
            delete mSisciTimeOutRule;
            mSisciTimeOutRule = nullptr;
        }
        return;
    }
    // Without a channel no rule is made either, since nothing could ever report a keep-alive for
    // it.
    if (mSlaveSisciEvent == nullptr)
        return;
    mSlaveSisciEvent->SetEnable(true);
    if (auto* channel = static_cast<SisciEvent*>(mSlaveSisciEvent->GetConnection()))
    {
        std::memcpy(channel->Config().mRemoteNodeId, mSisciConfig.mRemoteNodeId, 4);
        channel->UpdateConfigFields();
    }
    if (mSisciTimeOutRule != nullptr)
        return;
    mSisciTimeOutRule = NewSlaveRule(
        "MasterSlaveSisciLink", mSisciConnectionTimeOut,
        new MTCallBack<MMasterSlaveLinkMgr, const char*>(this, &MMasterSlaveLinkMgr::SlaveSisciTimeOut));
    if (MScheduler* scheduler = mGateway.GetGatewayScheduler())
    {
        scheduler->Add(mSisciTimeOutRule);
        scheduler->RefreshAllStatus("Add Slave TimeOut");
    }
}

// Called when the master was heard on a channel. Each channel has its own record, so traffic over
// TCP does not hide a silent shared-memory channel, and any id other than that channel's counts as
// TCP.
void MMasterSlaveLinkMgr::SlaveKeepAlive(int32_t id)
{
    Silence& silence = id == MSlaveLinkEventClientSisciIoClient::kEventId ? mSisciSilence : mTcpSilence;
    silence.mKeepAliveNs = msNowNs();
    // A master heard again after this slave asked to take over is alive: the request no longer
    // stands, or a late Accept would make a second master.
    if (mAskedToBeMaster)
    {
        // Clearing the flag limits the withdrawal to the first sign of life after a request; later
        // keep-alives do not repeat it.
        mAskedToBeMaster = false;
        mGateway.WithdrawRequestToBeMaster();
    }
}

void MMasterSlaveLinkMgr::SlaveLinkPolled(int32_t id)
{
    Silence& silence = id == MSlaveLinkEventClientSisciIoClient::kEventId ? mSisciSilence : mTcpSilence;
    const int64_t now = msNowNs();
    // A gap between two polls longer than a pass of a running loop: for the rest of it the slave
    // did not run (it was stopped, its host paused or swapping) and could not hear its master.
    // That time is no silence of the master.
    const int64_t gap = now - silence.mLastPollNs;
    if (silence.mLastPollNs != 0 && gap > mRunningPassNs)
    {
        // Moves the last sign of life forward by the time the slave stood still, less one normal
        // pass. With a pass of 2 s and a gap of 10 s, 8 s are taken off the silence.
        silence.mKeepAliveNs += gap - mRunningPassNs;
        if (id == MSlaveLinkEventClient::kEventId && mTimeOutRule != nullptr)
            MError(
                M_SOURCE, __LINE__, ERROR_LEVEL_WARNING,
                "This slave did not run for %lld.%03lld s: that time does not count as silence of its master",
                static_cast<long long>(gap / 1000000000), static_cast<long long>(gap / 1000000 % 1000));
    }
    silence.mLastPollNs = now;
}

// Zero means no earlier poll, so the first poll after a reconnection sees no gap. The time the
// link was closed is thus not excused and goes on counting as silence.
void MMasterSlaveLinkMgr::SlaveLinkClosed(int32_t id)
{
    Silence& silence = id == MSlaveLinkEventClientSisciIoClient::kEventId ? mSisciSilence : mTcpSilence;
    silence.mLastPollNs = 0;
}

void MMasterSlaveLinkMgr::SlaveAddTimeOutSchedule()
{
    // One rule at a time: a further call changes nothing while it exists. After a LinkedSlave
    // time-out the pointer is null again, and the next call makes a new rule.
    if (mTimeOutRule != nullptr)
        return;
    mTimeOutRule = NewSlaveRule(
        "MasterSlaveLink", mConnectionTimeOut,
        new MTCallBack<MMasterSlaveLinkMgr, const char*>(this, &MMasterSlaveLinkMgr::SlaveTimeOut));
    if (MScheduler* scheduler = mGateway.GetGatewayScheduler())
    {
        scheduler->Add(mTimeOutRule);
        scheduler->RefreshAllStatus("Add Slave TimeOut");
    }
}

// Decides whether the time-out has really run out, and otherwise sets when to look again. With a
// time-out of 22 s and a last sign of life at 100 s, a check at 115 s returns false and comes back
// in 7 s; one at 122 s or later goes on to the test for a stalled slave.
bool MMasterSlaveLinkMgr::IsSilent(MSchedulerTimeOut* rule, Silence& silence, const MTimeDuration& timeOut)
{
    const int64_t now = msNowNs();
    const int64_t deadline = silence.mKeepAliveNs + timeOut.GetCount();
    if (now < deadline)
    {
        // The master was heard: the next check is due at the new deadline.
        silence.mPutOffSinceNs = 0;
        DueIn(rule, deadline - now);
        return false;
    }
    // Not polled for longer than a pass of a running loop: the slave was stopped or stalled and
    // has not read what its master sent meanwhile. It reads its link before it decides, putting
    // the decision off for at most one time-out.
    if (silence.mLastPollNs != 0 && now - silence.mLastPollNs > mRunningPassNs &&
        (silence.mPutOffSinceNs == 0 || now - silence.mPutOffSinceNs < timeOut.GetCount()))
    {
        // Only the first postponement is stamped, so the limit runs from there and is not renewed
        // by each retry. A decision first put off at 130 s with a 22 s time-out is no longer put
        // off from 152 s on.
        if (silence.mPutOffSinceNs == 0)
            silence.mPutOffSinceNs = now;
        // A short wait gives the loop a chance to poll the link. That poll can move the deadline
        // through SlaveLinkPolled, and a message read can do so through SlaveKeepAlive.
        DueIn(rule, kReadFirstNs);
        return false;
    }
    // Cleared once a decision is reached, so that a later stall gets its own full allowance.
    silence.mPutOffSinceNs = 0;
    return true;
}

void MMasterSlaveLinkMgr::DueIn(MSchedulerTimeOut* rule, int64_t nanoseconds)
{
    // The due time is set before the refresh, so that the scheduler takes up the new one.
    rule->SetDueIn(nanoseconds);
    if (MScheduler* scheduler = mGateway.GetGatewayScheduler())
        scheduler->RefreshStatus(rule);
}

// Run by the TCP rule when it falls due. A LinkedSlave only drops its connections, while the other
// states ask for the master role. In that second case the rule stays in place, so the request can
// be made again while the silence lasts.
bool MMasterSlaveLinkMgr::SlaveTimeOut(const char*)
{
    // Heard within the time-out, or the link not read since a stop: no decision yet.
    if (!IsSilent(mTimeOutRule, mTcpSilence, mConnectionTimeOut))
        return true;
    if (MTechnicalState::mState == TechLinkedSlave)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO,
               "LinkedSlave client connection timeout. Force disconnection.");
        // This code runs inside the rule's own callback, so the rule is marked for removal rather
        // than deleted under its feet. The pointer is cleared at once, which lets
        // SlaveAddTimeOutSchedule create a fresh rule.
        mTimeOutRule->MarkForRemoval();
        mTimeOutRule = nullptr;
        if (mSlaveSisciEvent != nullptr)
            mSlaveSisciEvent->Disconnect();
        if (mSlaveEvent != nullptr)
            mSlaveEvent->Disconnect();
        return true;
    }
    // Says why the slave takes over, at each request.
    const int64_t silentMs = (msNowNs() - mTcpSilence.mKeepAliveNs) / 1000000;
    // The silence is split into seconds and milliseconds: 23456 ms is written as 23.456 s.
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
           "Nothing heard from the master for %lld.%03lld s (connection time-out %s): asking the manager to "
           "become master",
           static_cast<long long>(silentMs / 1000), static_cast<long long>(silentMs % 1000),
           mConnectionTimeOut.GetString(':', true).c_str());
    mGateway.RequestToBeMaster();
    // Remembered so that SlaveKeepAlive can take the request back if the master is heard after
    // all.
    mAskedToBeMaster = true;
    return true;
}

// Silence on the shared-memory channel alone does not lead to a take-over. It only moves the slave
// back to TCP, whose own silence is judged by SlaveTimeOut.
bool MMasterSlaveLinkMgr::SlaveSisciTimeOut(const char*)
{
    if (!IsSilent(mSisciTimeOutRule, mSisciSilence, mSisciConnectionTimeOut))
        return true;
    // The channel fell silent: the master resumes this slave over TCP from its count.
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "SISCI Slave timeout, reverting to TCP");
    mSisci = false;
    // Marked rather than deleted, since this too runs from the rule's callback. With the pointer
    // cleared, ActivateSlaveSisci can set up a new rule later.
    mSisciTimeOutRule->MarkForRemoval();
    mSisciTimeOutRule = nullptr;
    if (mSlaveSisciEvent != nullptr)
    {
        mSlaveSisciEvent->Disconnect();
        mSlaveSisciEvent->SetEnable(false);
    }
    // The request goes out through the TCP event, as the channel has just been shut. It carries
    // the number of messages this slave holds, so it needs the queue as well as the event.
    if (mSlaveEvent != nullptr && mQueue != nullptr)
    {
        const std::string request =
            MasterSlaveLink::MakeConnect(static_cast<int64_t>(mQueue->GetNbElement()), 0);
        mSlaveEvent->PushBackControl(request.data(), request.size());
    }
    return true;
}
