#pragma once
// The gateway's frame around its manager connection: the manager's host and service lists with
// their options -v and -w, the connection and its handler built during the gateway's start-up,
// and the requests other parts of the gateway make of the manager.

#include "MMapMessage.h"
#include "MSettingTraits.h"
#include "MSocketAddress.h"

#include <string>

class BaseGateway;
class MEventClientManager;

// Handler of the manager connection's entries: tells the watcher link when the gateway has
// become master and when the manager is gone.
class MMapFromManager : public MMapMessage
{
public:
    explicit MMapFromManager(BaseGateway& gateway) : MMapMessage(""), mGateway(gateway) {}
    void Execute(const char* data, uint32_t length) override;
    void ExecuteTechnical(const TechnicalInfoData* data, uint32_t length) override;

private:
    BaseGateway& mGateway;
};

class ManagerClientMgr
{
public:
    // Registers the options -v and -w.
    ManagerClientMgr();
    ManagerClientMgr(const ManagerClientMgr&) = delete;
    ManagerClientMgr& operator=(const ManagerClientMgr&) = delete;
    virtual ~ManagerClientMgr();

    // Reads the lists and builds the connection; false (with a critical record) when the
    // gateway requires a manager and either list is empty, or when a host does not resolve or a
    // service is not a port or a known name while the gateway requires a manager or starts as a
    // slave. A gateway that does not require one gets its connection from whatever the lists
    // hold, or none (with an error record) when they name a host or a service it cannot use.
    bool InitManagerClientMgr(BaseGateway& gateway);
    // Deletes the connection and its handler while the gateway's event loop still exists.
    void EndManagerClientMgr();
    void RequestToBeMaster();
    // A slave that hears its master again after asking takes its request back.
    void WithdrawRequestToBeMaster();
    void SetFailoverInfo(bool failover);

    const MVectorArg<std::string>& GetManagerHosts() const { return mManagerHosts; }
    const MVectorArg<MIpService>& GetManagerServices() const { return mManagerServices; }
    MEventClientManager* GetManagerConnection() const { return mManagerConnection; }
    MMapFromManager* GetManagerHandler() const { return mManagerHandler; }

private:
    MVectorArg<std::string> mManagerHosts;
    MVectorArg<MIpService> mManagerServices;
    MEventClientManager* mManagerConnection = nullptr;
    MMapFromManager* mManagerHandler = nullptr;
};
