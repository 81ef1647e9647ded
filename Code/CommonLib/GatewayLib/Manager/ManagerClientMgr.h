#pragma once
// The gateway's frame around its manager connection: the manager's host and service lists with
// their options -v and -w, the set-up during the gateway's start-up and the requests other parts
// of the gateway make of the manager.

#include "MSettingTraits.h"
#include "MSocketAddress.h"

#include <string>

class BaseGateway;
class MMapMessage;

class ManagerClientMgr
{
public:
    // Registers the options -v and -w.
    ManagerClientMgr();
    ManagerClientMgr(const ManagerClientMgr&) = delete;
    ManagerClientMgr& operator=(const ManagerClientMgr&) = delete;
    virtual ~ManagerClientMgr();

    // Reads the lists; false (with a critical record) when the gateway requires a manager and
    // either list is empty.
    bool InitManagerClientMgr(BaseGateway& gateway);
    void RequestToBeMaster();
    void SetFailoverInfo(bool failover);

    const MVectorArg<std::string>& GetManagerHosts() const { return mManagerHosts; }
    const MVectorArg<MIpService>& GetManagerServices() const { return mManagerServices; }

private:
    MVectorArg<std::string> mManagerHosts;
    MVectorArg<MIpService> mManagerServices;
    // The manager connection and its handler; none until a connection is configured.
    void* mManagerConnection = nullptr;
    MMapMessage* mManagerHandler = nullptr;
};
