#pragma once
// The gateway's link to its watcher, which brings the gateway's virtual addresses up when it
// becomes master: its settings, its connection and the reference and controlled events.

#include "MMapMessage.h"
#include "MSettingTraits.h"
#include "MSocketAddress.h"

#include <string>

class BaseGateway;
class MEvent;

class WatcherLinkMgr
{
public:
    // Handler of the reference event's technical entries.
    class MMapReference : public MMapMessage
    {
    public:
        explicit MMapReference(WatcherLinkMgr& link) : mLink(link) {}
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
    void HandleRefTechnicalMessage(const TechnicalInfoData* data, uint32_t length);
    void ReferenceConnected() { mReferenceConnected = true; }
    void ReferenceDisconnected() { mReferenceConnected = false; }

    bool HasConnection() const { return mConnection != nullptr; }
    bool IsRunning() const { return mRunning; }
    MMapReference* GetReferenceHandler() const { return mReferenceHandler; }

private:
    BaseGateway& mGateway;
    MVectorArg<std::string> mWatcherHosts;
    MVectorArg<MIpService> mWatcherServices;
    MVectorArg<std::string> mVirtualAddresses;
    MVectorArg<MIpService> mVirtualServices;
    MBoolArg mVirtualSlaveUnmount;
    // The watcher connection; none until a watcher is configured.
    void* mConnection = nullptr;
    bool mAcceptedAsMaster = false;
    bool mReferenceConnected = false;
    MMapReference* mReferenceHandler = nullptr;
    bool mRunning = false;
    bool mLoggedOn = false;
};
