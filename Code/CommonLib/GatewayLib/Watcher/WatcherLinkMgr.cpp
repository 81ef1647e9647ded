/*
 * Keeps the gateway logged on to a watcher process and asks it to add or remove virtual IP
 * addresses as the gateway's connections come and go. Initialize builds the queue, connection and
 * handler when the watcher settings are usable; DoRunningMode must follow, since PushBack queues
 * nothing before it. A new connection sends a login, and its acknowledgment sets mLoggedOn,
 * without which no address request leaves. Two more flags, for the reference connection and for
 * acceptance as master, decide when the controlled pair of events is closed: losing one of them is
 * tolerated, losing both is not.
 */
#include "WatcherLinkMgr.h"

#include "BaseGateway.h"
#include "GatewayAddressCheck.h"
#include "GatewayIdentity.h"
#include "GatewaySettingTypes.h"
#include "GatewayStatus.h"
#include "MComVectorMessageMaster.h"
#include "MError.h"
#include "MSocketBufferIn.h"
#include "MSocketBufferOut.h"
#include "MSourcePath.h"
#include "MTrace.h"
#include "MTraceDescFormat.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
// Both bits of 0x180 must be set, so a mask holding just 0x100 or just 0x080 does not count.
bool TraceOut3()
{
    return MTrace::mTraceLevel > 0 && (MTrace::mTraceLevelBitTrace & 0x180) == 0x180;
}

// The first 18 bytes of a message (fewer when it is shorter), as data for a record.
std::string HeaderText(const char* data, uint32_t length)
{
    return std::string(data, std::min<uint32_t>(length, 18));
}

void SetStatus(MEvent* event, std::initializer_list<uint64_t> states, char letter)
{
    for (uint64_t state : states)
        SetTechnicalStatus(event->GetStatusByStates(), state, letter);
}
} // namespace

MEventClientWatcher::MEventClientWatcher(int32_t id, MEventMediator* mediator, MSocketBufferingIn* in,
                                         MSocketBufferingOut* out, MEventSocketSelect* selector,
                                         const MSocketAddressList& addresses, const uint32_t& userSequence,
                                         const uint32_t& processId)
    : MEventActiveTcpSocketWithTime(id, mediator, in, out, selector, addresses, nullptr, true, true),
      mUserSequence(userSequence), mProcessId(processId)
{
}

// Sends the current sequence number without raising it; only records that go through
// WatcherLinkMgr::PushBack advance it.
void MEventClientWatcher::KeepAlive()
{
    // The constant parts are filled in once, on the first call. The two numbers change over time
    // and are written again for each heartbeat.
    static Watcher_HB_Heartbeat heartbeat = []
    {
        Watcher_HB_Heartbeat built;
        std::memcpy(built.Header.MsgType, "HB", 2);
        std::memset(built.Header.ProcessID, '0', 16);
        return built;
    }();
    SetWatcherNumber(heartbeat.Header.ProcessID, mProcessId);
    SetWatcherNumber(heartbeat.Header.UserSequenceID, mUserSequence);
    PushBackControl(&heartbeat, sizeof heartbeat);
}

// Checks size, then process ID, then type, and stops at the first failure. Each failure text holds
// one %s, which receives the start of the message; a handler returns such a text, or null when
// nothing is left to report.
void MMapFromWatcher::Execute(const char* data, uint32_t length)
{
    const char* report = nullptr;
    // The size test must come first, because the process ID behind the two type letters and the
    // type itself are read from the header. The ID is compared only in running mode, so a message
    // handled earlier is accepted whatever ID it carries.
    if (data == nullptr || length < sizeof(WatcherHeader))
        report = "Message sent by watcher is too short (%s)";
    else if (mLink.IsRunning() && ReadProcessID(data + 2) != mLink.GetProcessId())
        report = "Message sent by watcher does not hold our PID (%s)";
    else
    {
        // The handled types are ER at 1, KO at 2 and HB at 4; index 3 and whatever else the lookup
        // gives are reported as not expected.
        switch (EnumWatcherMsgType.Index(data))
        {
        case 1:
            report = ProcessNAck(*reinterpret_cast<const Watcher_ER_ErrorNotice*>(data), length);
            break;
        case 2:
            report = ProcessAck(*reinterpret_cast<const Watcher_KO_StandardAcknowledgment*>(data), length);
            break;
        case 4:
            report = ProcessHeartBeat(*reinterpret_cast<const Watcher_HB_Heartbeat*>(data), length);
            break;
        default:
            report = "Message sent by watcher not expected (%s)";
            break;
        }
    }
    if (report != nullptr)
    {
        // The watcher's bytes go in as data, never as a format.
        const std::string header = data != nullptr ? HeaderText(data, length) : std::string();
        // Large enough for the longest report text with its 18 header bytes; snprintf would cut
        // anything longer.
        char text[128];
        std::snprintf(text, sizeof text, report, header.c_str());
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "%s", text);
    }
}

// 'C' reports the connection to the watcher as made, which starts the login, and 'D' as lost.
// Other letters are ignored.
void MMapFromWatcher::ExecuteTechnical(const TechnicalInfoData* data, uint32_t length)
{
    if (data == nullptr || length == 0)
        return;
    if (data[0] == 'D')
        mLink.Disconnected();
    else if (data[0] == 'C')
        mLink.SendLogon();
}

// A rejected login ends the process, while a rejection of another message is only recorded. The
// notice is logged here, so null is returned to keep Execute from reporting it a second time.
const char* MMapFromWatcher::ProcessNAck(const Watcher_ER_ErrorNotice& notice, uint32_t length)
{
    if (length < sizeof(Watcher_ER_ErrorNotice))
        return "Message sent by watcher is too short (%s)";
    // The fields have a fixed width and no terminator, hence the counted copies of 2 and 4 bytes.
    const std::string rejected(notice.RejectedMsgType, 2);
    const std::string code(notice.ErrorCode, 4);
    const std::string text = WatcherErrorText(notice);
    const bool login = rejected == "LI";
    MError(M_SOURCE, __LINE__, login ? ERROR_LEVEL_CRITICAL : ERROR_LEVEL_INFO,
           "Received error from Watcher on %s-%s: %-s%s", rejected.c_str(),
           EnumWatcherMsgType.Name(notice.RejectedMsgType), code.c_str(), text.c_str());
    if (login)
        std::exit(1);
    return nullptr;
}

// Only the acknowledgments of login and logout change the link's state. One for another type, such
// as an address request, is accepted without action or report.
const char* MMapFromWatcher::ProcessAck(const Watcher_KO_StandardAcknowledgment& ack, uint32_t length)
{
    if (length < sizeof(Watcher_KO_StandardAcknowledgment))
        return "Message sent by watcher is too short (%s)";
    if (std::memcmp(ack.AckMsgType, "LO", 2) == 0)
        mLink.LoggedOut();
    else if (std::memcmp(ack.AckMsgType, "LI", 2) == 0)
        mLink.LoggedOn();
    return nullptr;
}

const char* MMapFromWatcher::ProcessHeartBeat(const Watcher_HB_Heartbeat& heartbeat, uint32_t length)
{
    // Echoed as received, running or not.
    if (mQueue != nullptr)
        mQueue->push_back(reinterpret_cast<const char*>(&heartbeat), length);
    if (TraceOut3())
        DescribeWatcherMessage(TraceDescFormat, "O.Watcher_HB_Heartbeat",
                               reinterpret_cast<const char*>(&heartbeat), length);
    return nullptr;
}

void WatcherLinkMgr::MMapReference::ExecuteTechnical(const TechnicalInfoData* data, uint32_t length)
{
    mLink.HandleRefTechnicalMessage(data, length);
}

WatcherLinkMgr::WatcherLinkMgr(BaseGateway& gateway) : mGateway(gateway)
{
    // Runs when the constructor body does, so the process ID must already have its value. The zero
    // sequence number is a placeholder that PushBack replaces at each sending.
    auto header = [this](WatcherHeader& h, const char* type)
    {
        std::memcpy(h.MsgType, type, 2);
        SetWatcherNumber(h.ProcessID, mProcessId);
        SetWatcherNumber(h.UserSequenceID, 0);
    };
    // The records are fixed-width text, so unused positions hold blanks. The fill must come before
    // the header is written, or it would wipe the type and numbers.
    std::memset(&mLogin, ' ', sizeof mLogin);
    header(mLogin.Header, "LI");
    // This letter and the version below are starting values; SendLogon overwrites both before the
    // login is sent.
    mLogin.TechnicalState = 'I';
    std::memcpy(mLogin.ProtcolVersion, "??", 2);
    std::memset(&mLogout, ' ', sizeof mLogout);
    header(mLogout.Header, "LO");
    // Add and remove requests are filled through the same record type; the message type set after
    // the loop, "AN" or "AD", tells them apart.
    for (Watcher_AN_AddVirtualIP* record :
         {static_cast<Watcher_AN_AddVirtualIP*>(&mAdd), static_cast<Watcher_AN_AddVirtualIP*>(&mRemove)})
    {
        std::memset(record, ' ', sizeof *record);
        SetWatcherNumber(record->VirtualPort, 0);
    }
    header(mAdd.Header, "AN");
    header(mRemove.Header, "AD");
}

WatcherLinkMgr::~WatcherLinkMgr()
{
    // The handler and the connection's output buffer both hold mQueue, so the queue is deleted
    // after them.
    delete mWatcherHandler;
    delete mConnection;
    delete mQueue;
    delete mReferenceHandler;
    delete mLogoutCallBack;
}

// Returns true whenever it returns. Unusable virtual services end the process, but only when a
// watcher is configured; an unusable watcher host or service just leaves mQueue and mConnection
// null, which the other methods allow for.
bool WatcherLinkMgr::Initialize()
{
    const ArgumentMgr& reader = mGateway;
    GetSetting(reader, "Watcher Address", mWatcherHosts, "", true, true);
    GetSetting(reader, "Watcher Service", mWatcherServices, "", true, true);
    GetSetting(reader, "Virtual Address List", mVirtualAddresses, "", true, true);
    GetSetting(reader, "Virtual Service List", mVirtualServices, "", true, true);
    GetSetting(reader, "Virtual Slave Unmount", mVirtualSlaveUnmount, "False", true, true);
    // Created before the early returns, so the reference event has its handler even when there is
    // no watcher link.
    mReferenceHandler = new MMapReference(*this);
    // Without a watcher address nothing is ever sent.
    if (mWatcherHosts.empty() || mWatcherServices.empty())
        return true;
    // Addresses and services are paired by position: two addresses with one service would leave
    // the second without a port.
    if (mVirtualAddresses.size() != mVirtualServices.size())
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL,
               "Virtual address and port arguments must have the same number of entries");
        std::exit(1);
    }
    // The watcher is told each port as 8 digits: a text that is no port would reach it as another.
    for (const MIpService& service : mVirtualServices)
    {
        if (const char* problem = GatewayAddressCheck::PortProblem(service))
        {
            GatewayAddressCheck::Report(ERROR_LEVEL_CRITICAL, "VIRTUAL_SERVICE_LIST", service.str(), problem,
                                        GatewayAddressCheck::kCannotStart);
            std::exit(1);
        }
    }
    // The watcher is optional: a watcher host or service that can never be reached leaves the
    // gateway without the link, and the record says which and why.
    constexpr const char* kOff = "no watcher link";
    // Hosts and services pair up in the same way, but a mismatch here costs only the link, not the
    // start of the gateway.
    if (mWatcherHosts.size() != mWatcherServices.size())
    {
        const std::string problem = "hosts: " + std::to_string(mWatcherHosts.size()) +
                                    ", services: " + std::to_string(mWatcherServices.size()) +
                                    ": each host needs the service in its place";
        GatewayAddressCheck::Report(ERROR_LEVEL_ERROR, "WATCHER_ADDRESS/WATCHER_SERVICE",
                                    mWatcherHosts.mText + "/" + mWatcherServices.mText, problem.c_str(),
                                    kOff);
        return true;
    }
    for (const std::string& host : mWatcherHosts)
    {
        if (const char* problem = GatewayAddressCheck::HostProblem(host))
        {
            GatewayAddressCheck::Report(ERROR_LEVEL_ERROR, "WATCHER_ADDRESS", host, problem, kOff);
            return true;
        }
    }
    for (const MIpService& service : mWatcherServices)
    {
        if (const char* problem = GatewayAddressCheck::ConnectServiceProblem(service))
        {
            GatewayAddressCheck::Report(ERROR_LEVEL_ERROR, "WATCHER_SERVICE", service.str(), problem, kOff);
            return true;
        }
    }
    mQueue = new MComVectorMessageMaster(100, 100, 1000);
    mQueue->SetNonRegressionIdentifier(MEventClientWatcher::kEventId);
    mQueue->RemoveSentMessages();
    std::vector<std::string> hosts(mWatcherHosts.begin(), mWatcherHosts.end());
    std::vector<MIpService> services(mWatcherServices.begin(), mWatcherServices.end());
    // The output buffer is built on mQueue, so what PushBack appends is what this connection
    // sends. No socket exists yet, so both buffers start with a null one.
    mConnection = new MEventClientWatcher(
        MEventClientWatcher::kEventId, &mGateway.GetEventMediator(), new MSocketBufferIn(nullptr, 1048576),
        new MSocketBufferOut(mQueue, nullptr, 0, 1048576, false), mGateway.GetSocketSelect(),
        MSocketAddressList(hosts, services, nullptr), mUserSequence, mProcessId);
    mWatcherHandler = new MMapFromWatcher(mGateway, *this, mQueue);
    mGateway.GetMapContainer().AddMap(MEventClientWatcher::kEventId, mWatcherHandler);
    mConnection->SetTitle("WatcherClient");
    mConnection->set_DoLogEventIn(true);
    mConnection->set_DoLogEventOut(false);
    // LoggedOut sets the same three states to 'c'; a state added here has to be added there too.
    SetStatus(mConnection, {TechMaster, TechSlave, TechStandAlone}, 'A');
    mRunning = false;
    mLoggedOn = false;
    return true;
}

MComVectorMessageBase* WatcherLinkMgr::GetQueue() const
{
    return mQueue;
}

void WatcherLinkMgr::ClearQueue()
{
    if (mQueue != nullptr)
        mQueue->clear();
}

// Starts running mode from a clean slate: whatever replay left in the queue or the flags is
// dropped, so the login, the reference and the acceptance as master must all be reported anew.
void WatcherLinkMgr::DoRunningMode()
{
    mRunning = true;
    mLoggedOn = false;
    ClearQueue();
    mAcceptedAsMaster = false;
    mReferenceConnected = false;
}

void WatcherLinkMgr::PushBack(WatcherHeader& header, size_t length)
{
    // The number rises even when the record is not queued, so records built before running mode
    // still count: with mUserSequence at 7 the next record carries 8 either way.
    ++mUserSequence;
    SetWatcherNumber(header.UserSequenceID, mUserSequence);
    if (mRunning && mQueue != nullptr)
        mQueue->push_back(reinterpret_cast<const char*>(&header), length);
}

template <class T> void WatcherLinkMgr::PushBack(T& record)
{
    PushBack(record.Header, sizeof(T));
    // Traced whether or not the record was queued.
    if (TraceOut3())
        DescribeWatcherMessage(TraceDescFormat, std::string("O.") + WatcherClassName(record.Header.MsgType),
                               reinterpret_cast<const char*>(&record), sizeof(T));
}

// Empties the queue first, so that the login is not preceded by requests meant for an earlier
// connection. Without a reference event there is nothing to control, and a logout is sent instead.
void WatcherLinkMgr::SendLogon()
{
    ClearQueue();
    mLoggedOn = false;
    if (mReference == nullptr)
    {
        SendLogout();
        return;
    }
    // The fields are filled at each login, not once, because the technical and business states may
    // have changed since the last one.
    SetWatcherText(mLogin.GatewayName, 40, mGateway.GetApplicationName());
    SetWatcherText(mLogin.Host, 50, MErrorInit::mHostName);
    mLogin.TechnicalState = GatewayIdentity::TechnicalLetter();
    SetWatcherText(mLogin.BusinessState, 20, GatewayIdentity::BusinessStateName());
    SetWatcherText(mLogin.CompileDate, 20, GatewayIdentity::CompileDate(20));
    SetWatcherText(mLogin.WatchMonitorService, 20, mGateway.GetMonitorServiceSetting().str());
    SetWatcherText(mLogin.GatewayVersion, 10, MErrorInit::mApplicationVersion);
    SetWatcherText(mLogin.Application, 40, MErrorInit::mApplication);
    std::memcpy(mLogin.ProtcolVersion, "A0", 2);
    PushBack(mLogin);
}

// Requests still waiting are dropped, so the logout is the next message to go out.
void WatcherLinkMgr::SendLogout()
{
    ClearQueue();
    SetWatcherText(mLogout.GatewayName, 40, mGateway.GetApplicationName());
    PushBack(mLogout);
}

void WatcherLinkMgr::LoggedOn()
{
    // Must be set before the calls below, since EnableIPs and DisableIPs return at once while it
    // is false.
    mLoggedOn = true;
    // Makes up for what could not be sent before the login: a reference that connected earlier
    // gets its addresses now. Otherwise a slave asks for their removal, if "Virtual Slave Unmount"
    // is set; in the remaining cases nothing is sent.
    if (mReferenceConnected)
        EnableIPs();
    else if (MTechnicalState::mState == TechSlave && mVirtualSlaveUnmount.mValue)
        DisableIPs();
}

void WatcherLinkMgr::LoggedOut()
{
    // Tells whoever waits after RemoveControledEvent that the logout is acknowledged. The callback
    // stays owned here and is not deleted after the call.
    if (mLogoutCallBack != nullptr)
        (*mLogoutCallBack)(nullptr);
    mLoggedOn = false;
    if (mConnection != nullptr)
    {
        SetStatus(mConnection, {TechMaster, TechSlave, TechStandAlone}, 'c');
        mConnection->RefreshStatus("Completed Watcher Logout");
    }
}

// Drops unsent requests, as they must not reach the watcher ahead of the next login.
// mReferenceConnected is kept, so the next LoggedOn asks for the addresses again.
void WatcherLinkMgr::Disconnected()
{
    mLoggedOn = false;
    ClearQueue();
}

void WatcherLinkMgr::EnableIPs()
{
    if (!mLoggedOn)
        return;
    // Sends one request per address and port, refilling the same record: two pairs give two
    // messages with consecutive sequence numbers. Initialize compares the sizes only when a
    // watcher is configured, so the loop checks both.
    for (size_t i = 0; i < mVirtualAddresses.size() && i < mVirtualServices.size(); ++i)
    {
        SetWatcherText(mAdd.VirtualIP, 200, mVirtualAddresses[i]);
        SetVirtualPort(mAdd.VirtualPort, mVirtualServices[i].str());
        PushBack(mAdd);
    }
}

// Walks the same pairs as EnableIPs, with the remove record.
void WatcherLinkMgr::DisableIPs()
{
    if (!mLoggedOn)
        return;
    for (size_t i = 0; i < mVirtualAddresses.size() && i < mVirtualServices.size(); ++i)
    {
        SetWatcherText(mRemove.VirtualIP, 200, mVirtualAddresses[i]);
        SetVirtualPort(mRemove.VirtualPort, mVirtualServices[i].str());
        PushBack(mRemove);
    }
}

// Both events start switched off. AcceptedAsMaster later gives the reference 'A' in Master and
// Suspend. If either pointer is null, the pair is stored but no event is touched.
void WatcherLinkMgr::SetControledEvent(MEvent* reference, MEvent* controlled)
{
    mReference = reference;
    mControlled = controlled;
    if (mReference == nullptr || mControlled == nullptr)
        return;
    mReference->set_Actif(false);
    mControlled->set_Actif(false);
    SetStatus(mReference, {TechInitializing, TechReplay, TechMaster, TechSlave, TechStandAlone, TechSuspend},
              'c');
}

// Returns true only when a logout was sent, so that the callback can be expected on its
// acknowledgment; on false the caller has nothing to wait for.
bool WatcherLinkMgr::RemoveControledEvent(MCallBack<void*>* callback)
{
    // This object takes ownership of the callback and deletes the one it replaces. Passing the
    // same pointer again must not delete it, hence the comparison.
    if (callback != mLogoutCallBack)
    {
        delete mLogoutCallBack;
        mLogoutCallBack = callback;
    }
    if (mReference == nullptr || mControlled == nullptr)
        return false;
    SetStatus(mReference, {TechMaster, TechSuspend}, 'c');
    mReference->RefreshStatus("Removed controlled event");
    // Forgotten before the logout goes out. If the watcher reconnects later, SendLogon finds no
    // reference and repeats the logout instead of logging in.
    mReference = nullptr;
    mControlled = nullptr;
    if (!mLoggedOn)
        return false;
    SendLogout();
    return true;
}

// Callers must have checked that both events are set, because they are used here without a test.
// The removal of the addresses is sent only if the link is logged on.
void WatcherLinkMgr::CloseReference(const char*)
{
    SetStatus(mReference, {TechMaster, TechSuspend}, 'c');
    mReference->set_Actif(false);
    mControlled->set_Actif(false);
    DisableIPs();
}

void WatcherLinkMgr::ShutdownIPs()
{
    if (mReference == nullptr || mControlled == nullptr)
        return;
    CloseReference("");
}

void WatcherLinkMgr::ReferenceConnected()
{
    if (mReferenceConnected)
        return;
    // Recorded even when there is no controlled event. If the watcher login is still pending,
    // EnableIPs below sends nothing and LoggedOn uses this flag to do it later. Repeated notices
    // end at the test above.
    mReferenceConnected = true;
    if (mControlled == nullptr)
        return;
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO,
           "Reference connected, enabling controled event %s, bringing up IPs",
           mControlled->GetTitle().c_str());
    mControlled->RefreshStatus("Reference connected");
    EnableIPs();
}

void WatcherLinkMgr::ReferenceDisconnected()
{
    if (!mReferenceConnected)
        return;
    mReferenceConnected = false;
    if (mControlled == nullptr)
        return;
    // While the manager still accepts this gateway as master, losing the reference alone closes
    // nothing. If the manager is lost afterwards, ManagerDisconnected finds the flag false and
    // closes the pair.
    if (mAcceptedAsMaster)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Reference lost, still connected to Manager");
        return;
    }
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Reference lost, closing event %s and %s, shuting down IPs",
           mReference != nullptr ? mReference->GetTitle().c_str() : "", mControlled->GetTitle().c_str());
    if (mReference != nullptr)
        CloseReference("");
}

// Acts on the first acceptance only, until ManagerDisconnected clears the flag. It opens the
// reference event in Master and Suspend, the two states that CloseReference sets back to 'c'.
void WatcherLinkMgr::AcceptedAsMaster()
{
    if (mAcceptedAsMaster)
        return;
    mAcceptedAsMaster = true;
    if (mReference == nullptr)
        return;
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Accepted as Master, enabling reference event %s",
           mReference->GetTitle().c_str());
    SetStatus(mReference, {TechMaster, TechSuspend}, 'A');
    mReference->RefreshStatus("Accepted as Master");
}

// The mirror of ReferenceDisconnected: whichever of the two losses comes second closes the events
// and removes the addresses. Without a previous acceptance the call does nothing.
void WatcherLinkMgr::ManagerDisconnected()
{
    if (!mAcceptedAsMaster)
        return;
    mAcceptedAsMaster = false;
    if (mControlled == nullptr)
        return;
    // The reference connection alone is enough to keep the events and addresses as they are.
    if (mReferenceConnected)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Manager lost, still connected to Reference %s",
               mReference != nullptr ? mReference->GetTitle().c_str() : "");
        return;
    }
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Manager lost, closing event %s and %s, shuting down IPs",
           mReference != nullptr ? mReference->GetTitle().c_str() : "", mControlled->GetTitle().c_str());
    if (mReference != nullptr)
        CloseReference("");
}

// 'C' and 'D' report the reference event's connection as made or lost; empty data and other
// letters are ignored. Duplicates are harmless because both methods compare with
// mReferenceConnected first.
void WatcherLinkMgr::HandleRefTechnicalMessage(const TechnicalInfoData* data, uint32_t length)
{
    if (data == nullptr || length == 0)
        return;
    if (data[0] == 'C')
        ReferenceConnected();
    else if (data[0] == 'D')
        ReferenceDisconnected();
}
