/*
 * Runs the gateway's side of the connection to the manager server. Each new connection sends a
 * logon while the ordinary send queue is held shut; incoming messages are decoded through the
 * table and dispatched by type in PrepareInfo. An accepted logon starts the heartbeat rule,
 * reports failover status and controls, and only then opens the queue. Two unanswered heartbeats
 * close the connection. The pending and withdrawn flags decide whether an answer about becoming
 * master may change the gateway's state. Separately, a configured delay arms a time-out that ends
 * a silent process.
 */
#include "MEventClientManager.h"

#include "BaseGateway.h"
#include "GatewayAddressCheck.h"
#include "GatewayIdentity.h"
#include "GatewayStatus.h"
#include "MError.h"
#include "MMsgData.h"
#include "MSchedulerTimeOut.h"
#include "MSocketBufferingIn.h"
#include "MSocketBufferingOut.h"
#include "MSourcePath.h"
#include "MTimeZoneInfo.h"
#include "MTrace.h"
#include "MTraceDescFormat.h"
#include "ManagerVirtualObjects.h"
#include "MonitorControl.h"
#include "MonitorMsgSender.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// A duration setting as written (MSettingTraits<MTimeDuration>), in whole seconds: the seconds,
// or -1 for any other text ("30", "30s", "1d", "5 0", "700:00:00", a fraction of a second).
int64_t KillDelaySeconds(const std::string& text)
{
    // "00:00:30" reads as 30000000000 nanoseconds and gives 30. A zero duration gives 0, which the
    // caller must tell apart from the -1 of a bad text.
    int64_t nanoseconds = 0;
    if (MSettingTraits<MTimeDuration>::Read(text, nanoseconds) != nullptr || nanoseconds % 1000000000 != 0)
        return -1;
    return nanoseconds / 1000000000;
}
} // namespace

void SignalKillAlarm(int)
{
    // Given to the application time-out as its handler; the line is logged first because exit does
    // not come back.
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "Kill application, not responding to Alarm");
    std::exit(1);
}

// One class serves both commands, with mStart choosing the direction. The reply text depends on
// that choice alone, not on the result of the owner's method.
class MEventClientManager::KillView::Trigger : public MControlTrigger
{
public:
    Trigger(MEventClientManager& owner, bool start) : mOwner(owner), mStart(start) {}
    std::string Call(const std::string& value, MControlDescFormat& request) override
    {
        if (mStart)
            mOwner.SetStartKillApplication(value, request);
        else
            mOwner.SetStopKillApplication(value, request);
        return mStart ? "Success to Start Kill" : "Success to Stop Kill";
    }

private:
    MEventClientManager& mOwner;
    bool mStart;
};

MEventClientManager::KillView::KillView(MEventClientManager& owner)
    : mStart(new Trigger(owner, true)), mStop(new Trigger(owner, false))
{
    SetTitle("Kill");
    AddControl(new MControlFunction("StartKill", mStart));
    AddControl(new MControlFunction("StopKill", mStop));
}

MEventClientManager::KillView::~KillView()
{
    // The view keeps the trigger pointers itself and deletes them here, besides handing them to
    // its controls.
    delete mStart;
    delete mStop;
}

// The table is built on *mSource, so the class must declare mSource before mTable: members are
// initialised in declaration order, whatever the order written here.
MEventClientManager::MEventClientManager(int32_t id, BaseGateway& gateway,
                                         const MSocketAddressList& addresses)
    : MEventActiveTcpSocketWithTime(id, &gateway.GetEventMediator(),
                                    new MSocketBufferingIn(nullptr, 8192, 0x03, 0, 1),
                                    new MSocketBufferingOut(&MonitorMsgSender::GetMonitorVector(), nullptr,
                                                            0x02, 0x03, false, 5, 65536, false),
                                    gateway.GetSocketSelect(), addresses, nullptr, true, true),
      mGateway(gateway), mSource(new MMsgData), mTable(new ManagerVirtualObjects(*mSource))
{
    SetTitle("Manager");
    MSocketBufferingOut* out = GetBufferingOut();
    out->GetQueue()->SetNonRegressionIdentifier(kEventId);
    out->GetControlQueue().SetNonRegressionIdentifier(kEventId);
    out->OverrideBulker(new MTSocketBufferingOutBulker<MonitorVector, MSocketBufferingOut>);

    // Kill on silence: a delay of whole seconds arms the application time-out.
    const std::string delayText = ArgumentMgr::GetEnvXml<std::string>("KILL_APPLICATION_DELAY", "", true);
    // No setting, or an empty one, leaves the time-out unarmed and is not an error.
    if (!delayText.empty())
    {
        // Only the form the README gives: any other text would leave the service off, or arm it
        // with another delay, without a word.
        const int64_t seconds = KillDelaySeconds(delayText);
        if (seconds < 0)
        {
            GatewayAddressCheck::Report(
                ERROR_LEVEL_CRITICAL, "KILL_APPLICATION_DELAY", delayText,
                "not a duration H:MM:SS of whole seconds (for example 00:00:30) of at "
                "most 672:00:00",
                GatewayAddressCheck::kCannotStart);
            std::exit(1);
        }
        MTimeDuration delay;
        delay.Set(seconds, TimeUnitSecond);
        // A delay of zero is accepted as a valid text but arms nothing.
        if (seconds >= 1)
        {
            // Heartbeats go out every 2 seconds, so two of them take 4. A delay of 1 to 3 seconds
            // draws this error but is armed all the same.
            if (seconds <= 3)
                MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
                       "Kill application Delay too small, should be 2*HB Manager( > %d)", 4);
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO,
                   "Activation if Kill application service when not responding for %d seconds",
                   static_cast<int>(seconds));
            MTimeOutApplication::ActivateTimeOutApplication(delay, SignalKillAlarm);
        }
    }
    // The view is created whether or not a delay was configured.
    mKillView = std::make_unique<KillView>(*this);
}

MEventClientManager::~MEventClientManager() = default;

void MEventClientManager::TryToReconnect(bool wait)
{
    if (!CanDoEvent(wait))
        return;
    // Until a logon is accepted only control messages leave.
    GetBufferingOut()->mSendQueueEnabled = false;
    // A request made on an earlier connection is answered on none.
    mMasterRequestPending = false;
    mMasterRequestWithdrawn = false;
    // The queue is shut and the request flags are cleared before the attempt, so a new connection
    // starts from a known state. The attempt may end without a connection, hence the test before
    // the logon.
    MEventActiveTcpSocket::TryToReconnect(wait);
    if (IsConnected())
        SendLogon();
}

int MEventClientManager::PrepareInfo(bool wait)
{
    // Only results 2 and 3 go on to be decoded here; any other is handed back unchanged to the
    // caller.
    const int result = MEventActiveTcpSocket::PrepareInfo(wait);
    if (result != 2 && result != 3)
        return result;
    uint64_t size = 0;
    const char* data = GetActiveInfo(size);
    // Assign points the table's typed objects at the received bytes and returns the message type,
    // on which the switch below chooses. Each Get gives null if the message is too short for its
    // type.
    const int32_t key = mTable->Assign(data, size);
    // A message shorter than its type was reported by the table and is not acted on.
    switch (key)
    {
    case 'A':
        if (const ManagerAreYouThere* question = voAreYouThere.Get())
        {
            AreYouThere(*question);
            return 4;
        }
        return 0;
    case 'h':
        if (voHeartbeatAck.Get() != nullptr)
            HeartbeatAck();
        return 0;
    case 'l':
        if (const ManagerLogonAck* answer = voLogonAck.Get())
        {
            LogonAck(*answer);
            return 5;
        }
        return 0;
    case 'm':
        // 5 is returned only when the gateway was really made master; an ignored or refusing
        // answer gives 4.
        if (const ManagerRequestToBeMasterAck* answer = voRequestToBeMasterAck.Get())
            return RequestToBeMasterAck(*answer) ? 5 : 4;
        return 0;
    default:
        return 0;
    }
}

template <class T> void MEventClientManager::PushBack(const T& message)
{
    // The record goes out as its raw bytes, so T must be a flat structure without pointers. It
    // takes the control path, which also works while the send queue is shut.
    PushBackControl(&message, sizeof(T));
    // Both bits of 0x180 must be set: a trace level with only 0x100 or only 0x080 writes nothing.
    if (MTrace::mTraceLevel > 0 && (MTrace::mTraceLevelBitTrace & 0x180) == 0x180)
    {
        // The walk runs over a copy: it takes the record as writable.
        T traced = message;
        TraceDescFormat.Initialise(std::string("O.") + EnumManagerMsgType.Name(message.MsgType), true);
        traced.ObjectIterator(TraceDescFormat);
    }
}

// The template's body is in this source file, so a message type sent from another one needs its
// own line here or it will not link.
template void MEventClientManager::PushBack<ManagerLogon>(const ManagerLogon&);
template void MEventClientManager::PushBack<ManagerAreYouThereAck>(const ManagerAreYouThereAck&);
template void MEventClientManager::PushBack<ManagerRefresh>(const ManagerRefresh&);
template void MEventClientManager::PushBack<ManagerHeartbeat>(const ManagerHeartbeat&);
template void MEventClientManager::PushBack<ManagerRequestToBeMaster>(const ManagerRequestToBeMaster&);
template void MEventClientManager::PushBack<ManagerFailoverInfo>(const ManagerFailoverInfo&);

void MEventClientManager::SendLogon()
{
    // The record is built once and reused, so whatever can change between connections, such as the
    // technical and business state, must be filled in again on each call.
    static ManagerLogon Logon = NewManagerMessage<ManagerLogon>('L');
    Logon.MsgType = 'L';
    SetManagerText(Logon.GatewayId, 40, mGateway.GetApplicationName());
    ManagerInfo& info = Logon.Info;
    SetManagerText(info.Host, 50, MErrorInit::mHostName);
    info.TechnicalState = GatewayIdentity::TechnicalLetter();
    SetManagerText(info.BusinessState, 20, GatewayIdentity::BusinessStateName());
    SetManagerText(info.CompileDate, 20, GatewayIdentity::CompileDate(20));
    SetManagerText(info.WatchMonitorService, 20, mGateway.GetMonitorServiceSetting().str());
    SetManagerText(info.GatewayVersion, 10, MErrorInit::mApplicationVersion);
    SetManagerText(info.Application, 40, MErrorInit::mApplication);
    SetManagerText(info.GatewayName, 40, mGateway.GetGatewayName());
    SetManagerText(info.Filler, 10, "");
    PushBack(Logon);
}

void MEventClientManager::LogonAck(const ManagerLogonAck& answer)
{
    // Removes the rule left from an earlier logon first; otherwise a second answer would leave two
    // heartbeat rules running.
    DelHeartBeatSchedule();
    // Only 'R' refuses, and it ends the process. Any other letter is taken as acceptance.
    if (answer.Response == 'R')
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "Not authorized to Start by OrboMgr !");
        std::exit(1);
    }
    AddHeartBeatSchedule();
    SendFailoverStatus();
    MonitorControl::SendAllUpdatedControls(true);
    MSocketBufferingOut* out = GetBufferingOut();
    // The queue opens last, after the heartbeat, failover status and controls have been dealt
    // with. Its position is then set to the first sequence number still available, so sending
    // starts from there.
    out->mSendQueueEnabled = true;
    if (MComVectorMessageBase* queue = out->GetQueue())
        queue->SetPos(queue->GetFirstAvailableMsgSeqNo());
}

void MEventClientManager::AreYouThere(const ManagerAreYouThere& question)
{
    static ManagerAreYouThereAck AreYouThereAck = NewManagerMessage<ManagerAreYouThereAck>('a');
    AreYouThereAck.MsgType = 'a';
    // The identifiers are echoed from the question so that the answer can be matched to it. The
    // sizes are those of the answer, so the question's fields must be at least as long.
    std::memcpy(AreYouThereAck.GatewayId, question.GatewayId, sizeof AreYouThereAck.GatewayId);
    std::memcpy(AreYouThereAck.ReqId, question.ReqId, sizeof AreYouThereAck.ReqId);
    PushBack(AreYouThereAck);
}

bool MEventClientManager::RequestToBeMasterAck(const ManagerRequestToBeMasterAck& answer)
{
    // Only the answer to this slave's own request counts: an Accept nobody asked for would make
    // a second master beside the running one.
    const char* ignored = nullptr;
    // The first test that holds gives the logged reason. Withdrawal is tested before the missing
    // request because withdrawing also clears the pending flag, and the log would otherwise say
    // that nothing had been asked.
    if (!SchedulerMgr::IsSlave(MTechnicalState::mState))
        ignored = "this gateway is not a slave";
    else if (mMasterRequestWithdrawn)
        ignored = "this slave heard its master again after asking, and stays slave";
    else if (!mMasterRequestPending)
        ignored = "this slave has not asked to become master";
    if (ignored != nullptr)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "Answer '%c' of the manager to a request to become master ignored: %s", answer.Response,
               ignored);
        return false;
    }
    // Cleared before acting on the answer, so one request accepts one answer and a repeated one is
    // ignored.
    mMasterRequestPending = false;
    if (answer.Response == 'A')
    {
        mGateway.ChangeTechnicalState(TechMaster, "Change To Master Authorized by Manager server");
        return true;
    }
    // Unlike a refused logon, this refusal does not end the process: the gateway carries on as
    // slave and may ask again.
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "Not authorized to be Master by OrboMgr !");
    return false;
}

void MEventClientManager::AddHeartBeatSchedule()
{
    MTimeDuration period;
    period.Set(2, TimeUnitSecond);
    // The rule calls SendHeartBeat every period; the pointer is kept so that the rule can be
    // removed by a new logon or a time-out.
    mHeartbeatRule = new MSchedulerTimeOut(
        "MgrClientHB", period,
        new MTCallBack<MEventClientManager, const char*>(this, &MEventClientManager::SendHeartBeat), "");
    MStatusByStates& status = mHeartbeatRule->mStatusByStates;
    // SetTechnicalStatus widens the text to at least 7 letters, filling with 'c'. After the four
    // states are set to 'A', the loop below also turns every 'o' into 'A' and leaves other letters
    // alone.
    for (uint64_t state : {TechMaster, TechSlave, TechStandAlone, TechLinkedSlave})
        SetTechnicalStatus(status, state, 'A');
    for (char& letter : status.mTechnical)
    {
        if (letter == 'o')
            letter = 'A';
    }
    if (MScheduler* scheduler = mGateway.GetGatewayScheduler())
    {
        scheduler->Add(mHeartbeatRule);
        scheduler->RefreshAllStatus("Add Manager Heartbeat");
    }
    // Starts from zero so that heartbeats left unanswered on an earlier connection do not count
    // against this one.
    mUnansweredHeartbeats = 0;
}

void MEventClientManager::DelHeartBeatSchedule()
{
    if (mHeartbeatRule == nullptr)
        return;
    if (MScheduler* scheduler = mGateway.GetGatewayScheduler())
        scheduler->Del(mHeartbeatRule);
    // Cleared so that neither a later call nor TimeOut touches a rule already taken out.
    mHeartbeatRule = nullptr;
}

bool MEventClientManager::SendHeartBeat(const char*)
{
    // The lambda runs on the first call only, so the application name sent is the one in force at
    // the first heartbeat.
    static ManagerHeartbeat mHeartbeat = [this]
    {
        ManagerHeartbeat heartbeat = NewManagerMessage<ManagerHeartbeat>('H');
        SetManagerText(heartbeat.GatewayId, 40, mGateway.GetApplicationName());
        return heartbeat;
    }();
    static uint32_t Toggle = 0;
    // With no answers, the first turn raises the count to 1 and the second to 2; the third finds 2
    // and closes the connection instead of sending.
    if (mUnansweredHeartbeats == 2)
    {
        TimeOut();
        return true;
    }
    ++mUnansweredHeartbeats;
    PushBack(mHeartbeat);
    // Changed controls go out with every other heartbeat, starting with the first, which is about
    // every 4 seconds. The counter is static and runs on across reconnections.
    if (++Toggle % 2 == 1)
        MonitorControl::SendAllUpdatedControls(false);
    return true;
}

void MEventClientManager::TimeOut()
{
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "HBAck TimeOut reached !");
    Disconnect();
    // This runs inside the rule's own callback, called by the scheduler, so the rule is only
    // marked here and not deleted through Del.
    if (mHeartbeatRule != nullptr)
    {
        // The scheduler drops the rule at its next turn.
        mHeartbeatRule->MarkForRemoval();
        mHeartbeatRule = nullptr;
    }
}

void MEventClientManager::SendRefresh()
{
    static ManagerRefresh Refresh = NewManagerMessage<ManagerRefresh>('R');
    Refresh.MsgType = 'R';
    SetManagerText(Refresh.GatewayId, 40, mGateway.GetApplicationName());
    Refresh.TechnicalState = GatewayIdentity::TechnicalLetter();
    SetManagerText(Refresh.BusinessState, 20, GatewayIdentity::BusinessStateName());
    PushBack(Refresh);
}

// SendRefresh in the form of a callback; the text argument is not used.
bool MEventClientManager::RefreshStatusManager(const char*)
{
    SendRefresh();
    return true;
}

void MEventClientManager::SendFailoverStatus()
{
    // A blank means that no failover status has been set yet, so there is nothing to report.
    if (mFailoverStatus == ' ')
        return;
    ManagerFailoverInfo info = NewManagerMessage<ManagerFailoverInfo>('F');
    SetManagerText(info.GatewayId, 40, mGateway.GetApplicationName());
    info.Status = mFailoverStatus;
    PushBack(info);
}

void MEventClientManager::SetFailoverInfo(bool enabled)
{
    // The letter is stored before sending because LogonAck sends it again on each accepted logon,
    // so the manager also learns of a status set while the connection was down.
    mFailoverStatus = enabled ? 'E' : 'D';
    SendFailoverStatus();
}

void MEventClientManager::SendRequestToBeMaster()
{
    static ManagerRequestToBeMaster mRequestToBeMaster = NewManagerMessage<ManagerRequestToBeMaster>('M');
    SetManagerText(mRequestToBeMaster.GatewayId, 40, mGateway.GetApplicationName());
    SetManagerText(mRequestToBeMaster.Info.Host, 50, MErrorInit::mHostName);
    mRequestToBeMaster.Info.TechnicalState = GatewayIdentity::TechnicalLetter();
    SetManagerText(mRequestToBeMaster.Info.BusinessState, 20, GatewayIdentity::BusinessStateName());
    PushBack(mRequestToBeMaster);
    // From here one answer is awaited. A new request also clears an earlier withdrawal, or
    // RequestToBeMasterAck would go on ignoring the answers.
    mMasterRequestPending = true;
    mMasterRequestWithdrawn = false;
}

void MEventClientManager::WithdrawRequestToBeMaster()
{
    // With no request open there is nothing to withdraw, so repeated calls do not repeat the log
    // line.
    if (!mMasterRequestPending)
        return;
    // The manager protocol has no message that takes a request back: the answer still comes,
    // and is recorded and ignored.
    mMasterRequestPending = false;
    mMasterRequestWithdrawn = true;
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
           "The master is heard again: this slave withdraws its request to become master and stays slave; "
           "an answer of the manager that comes later is recorded and ignored");
}

bool MEventClientManager::SetStartKillApplication(const std::string&, MDescFormat&)
{
    // Only the process-wide flag is set; the delay comes from the constructor and is not changed.
    // Both arguments are ignored.
    MTimeOutApplication::msbUsed = true;
    return true;
}

bool MEventClientManager::SetStopKillApplication(const std::string&, MDescFormat&)
{
    // Clears the same flag and leaves the configured delay as it is.
    MTimeOutApplication::msbUsed = false;
    return true;
}
