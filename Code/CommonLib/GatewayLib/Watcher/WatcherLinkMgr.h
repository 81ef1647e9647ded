#pragma once
// The gateway's link to its watcher, which brings the gateway's virtual addresses up when it
// becomes master and its reference connection is up, and takes them down when both the
// reference and the manager's acceptance are lost.

#include "MCallBack.h"
#include "MEventActiveTcpSocketWithTime.h"
#include "MMapMessage.h"
#include "MSettingTraits.h"
#include "MSocketAddress.h"
#include "WatcherMessages.h"

#include <cstdint>
#include <string>

class BaseGateway;
class MComVectorMessageBase;
class MComVectorMessageMaster;
class MEvent;
class MMsgVector;
class WatcherLinkMgr;

// TCP client to the watcher; its keep-alive sends a heartbeat.
class MEventClientWatcher : public MEventActiveTcpSocketWithTime
{
public:
    static constexpr int32_t kEventId = 3814;

    MEventClientWatcher(int32_t id, MEventMediator* mediator, MSocketBufferingIn* in,
                        MSocketBufferingOut* out, MEventSocketSelect* selector,
                        const MSocketAddressList& addresses, const uint32_t& userSequence,
                        const uint32_t& processId);
    void KeepAlive() override;

private:
    const uint32_t& mUserSequence;
    const uint32_t& mProcessId;
};

// Handler of the watcher connection's entries.
class MMapFromWatcher : public MMapMessage
{
public:
    MMapFromWatcher(BaseGateway& gateway, WatcherLinkMgr& link, MComVectorMessageBase* queue)
        : MMapMessage(""), mGateway(gateway), mLink(link), mQueue(queue)
    {
    }
    void Execute(const char* data, uint32_t length) override;
    void ExecuteTechnical(const TechnicalInfoData* data, uint32_t length) override;

    // Each returns a report format for the message, or none.
    const char* ProcessNAck(const Watcher_ER_ErrorNotice& notice, uint32_t length);
    const char* ProcessAck(const Watcher_KO_StandardAcknowledgment& ack, uint32_t length);
    const char* ProcessHeartBeat(const Watcher_HB_Heartbeat& heartbeat, uint32_t length);

private:
    BaseGateway& mGateway;
    WatcherLinkMgr& mLink;
    MComVectorMessageBase* mQueue;
};

class WatcherLinkMgr
{
public:
    // Handler of the reference event's technical entries.
    class MMapReference : public MMapMessage
    {
    public:
        explicit MMapReference(WatcherLinkMgr& link) : MMapMessage(""), mLink(link) {}
        void ExecuteTechnical(const TechnicalInfoData* data, uint32_t length) override;

    private:
        WatcherLinkMgr& mLink;
    };

    explicit WatcherLinkMgr(BaseGateway& gateway);
    WatcherLinkMgr(const WatcherLinkMgr&) = delete;
    WatcherLinkMgr& operator=(const WatcherLinkMgr&) = delete;
    ~WatcherLinkMgr();

    // Reads the settings; without "Watcher Address" or "Watcher Service" there is no connection.
    bool Initialize();
    void DoRunningMode();
    void SetControledEvent(MEvent* reference, MEvent* controlled);
    bool RemoveControledEvent(MCallBack<void*>* callback);
    void SendLogon();
    void SendLogout();
    void LoggedOn();
    void LoggedOut();
    void Disconnected();
    void EnableIPs();
    void DisableIPs();
    void ShutdownIPs();
    void ReferenceConnected();
    void ReferenceDisconnected();
    void AcceptedAsMaster();
    void ManagerDisconnected();
    void HandleRefTechnicalMessage(const TechnicalInfoData* data, uint32_t length);
    // Numbers the message and queues it while running.
    void PushBack(WatcherHeader& header, size_t length);
    template <class T> void PushBack(T& record);

    bool HasConnection() const { return mConnection != nullptr; }
    bool IsRunning() const { return mRunning; }
    bool IsLoggedOn() const { return mLoggedOn; }
    bool IsAcceptedAsMaster() const { return mAcceptedAsMaster; }
    bool IsReferenceConnected() const { return mReferenceConnected; }
    uint32_t GetProcessId() const { return mProcessId; }
    MMapReference* GetReferenceHandler() const { return mReferenceHandler; }
    MEventClientWatcher* GetConnection() const { return mConnection; }
    MComVectorMessageBase* GetQueue() const;
    void ClearQueue();

private:
    void CloseReference(const char* reason);

    BaseGateway& mGateway;
    MVectorArg<std::string> mWatcherHosts;
    MVectorArg<MIpService> mWatcherServices;
    MVectorArg<std::string> mVirtualAddresses;
    MVectorArg<MIpService> mVirtualServices;
    MBoolArg mVirtualSlaveUnmount;
    MComVectorMessageMaster* mQueue = nullptr;
    MEventClientWatcher* mConnection = nullptr;
    MMapFromWatcher* mWatcherHandler = nullptr;
    bool mAcceptedAsMaster = false;
    bool mReferenceConnected = false;
    MEvent* mReference = nullptr;
    MEvent* mControlled = nullptr;
    MMapReference* mReferenceHandler = nullptr;
    Watcher_LI_Login mLogin;
    Watcher_LO_Logout mLogout;
    Watcher_AN_AddVirtualIP mAdd;
    Watcher_AD_RemoveVirtualIP mRemove;
    bool mRunning = false;
    bool mLoggedOn = false;
    uint32_t mUserSequence = 0;
    uint32_t mProcessId = 0;
    MCallBack<void*>* mLogoutCallBack = nullptr;
};
