#pragma once
// The gateway's TCP connection to its manager: logs on at every connection, answers presence
// checks, keeps the link with heartbeats, reports business-state changes and the fail-over
// status, asks to become master, and carries the monitor notices once logged on.

#include "MControlFunction.h"
#include "MEventActiveTcpSocketWithTime.h"
#include "ManagerBaseObject.h"

#include <cstdint>
#include <memory>
#include <string>

class BaseGateway;
class MMsgData;
class MSchedulerTimeOut;
class ManagerVirtualObjects;

class MEventClientManager : public MEventActiveTcpSocketWithTime
{
public:
    static constexpr int32_t kEventId = 3807;

    MEventClientManager(int32_t id, BaseGateway& gateway, const MSocketAddressList& addresses);
    ~MEventClientManager() override;

    void KeepAlive() override { mUnansweredHeartbeats = 0; }
    int PrepareInfo(bool wait) override;
    void TryToReconnect(bool wait) override;

    void SendLogon();
    void LogonAck(const ManagerLogonAck& answer);
    void HeartbeatAck() { mUnansweredHeartbeats = 0; }
    void AreYouThere(const ManagerAreYouThere& question);
    bool RequestToBeMasterAck(const ManagerRequestToBeMasterAck& answer);
    void AddHeartBeatSchedule();
    void DelHeartBeatSchedule();
    bool SendHeartBeat(const char* text);
    void TimeOut();
    void SendRefresh();
    bool RefreshStatusManager(const char* text);
    void SendFailoverStatus();
    void SetFailoverInfo(bool enabled);
    void RequestToBeMaster() { SendRequestToBeMaster(); }
    void SendRequestToBeMaster();
    // The slave heard its master again: a pending request no longer stands, and its answer, when
    // it comes, is ignored.
    void WithdrawRequestToBeMaster();
    template <class T> void PushBack(const T& message);

    bool SetStartKillApplication(const std::string& value, MDescFormat& request);
    bool SetStopKillApplication(const std::string& value, MDescFormat& request);

    int32_t GetUnansweredHeartbeats() const { return mUnansweredHeartbeats; }
    char GetFailoverStatus() const { return mFailoverStatus; }
    MSchedulerTimeOut* GetHeartbeatRule() const { return mHeartbeatRule; }
    ManagerVirtualObjects& GetMessageTable() { return *mTable; }

private:
    // A console view "Kill" whose commands reply with the text of their operation.
    class KillView : public MControlView
    {
    public:
        explicit KillView(MEventClientManager& owner);
        ~KillView() override;

    private:
        class Trigger;
        Trigger* mStart;
        Trigger* mStop;
    };

    BaseGateway& mGateway;
    std::unique_ptr<MMsgData> mSource;
    std::unique_ptr<ManagerVirtualObjects> mTable;
    MSchedulerTimeOut* mHeartbeatRule = nullptr;
    int32_t mUnansweredHeartbeats = 0;
    char mFailoverStatus = ' ';
    // A request to become master went out on this connection and is not answered yet.
    bool mMasterRequestPending = false;
    // The pending request was withdrawn because the master was heard again.
    bool mMasterRequestWithdrawn = false;
    std::unique_ptr<KillView> mKillView;
};

// The kill handler of the application time-out: ends the process.
void SignalKillAlarm(int signal);
