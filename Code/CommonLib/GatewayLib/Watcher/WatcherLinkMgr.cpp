#include "WatcherLinkMgr.h"

#include "BaseGateway.h"
#include "GatewaySettingTypes.h"
#include "MError.h"
#include "MSourcePath.h"

#include <cstdlib>

void WatcherLinkMgr::MMapReference::ExecuteTechnical(const TechnicalInfoData* data, uint32_t length)
{
    mLink.HandleRefTechnicalMessage(data, length);
}

WatcherLinkMgr::WatcherLinkMgr(BaseGateway& gateway) : mGateway(gateway) {}

WatcherLinkMgr::~WatcherLinkMgr()
{
    delete mReferenceHandler;
}

bool WatcherLinkMgr::Initialize()
{
    const ArgumentMgr& reader = mGateway;
    GetSetting(reader, "Watcher Address", mWatcherHosts, "", true, true);
    GetSetting(reader, "Watcher Service", mWatcherServices, "", true, true);
    GetSetting(reader, "Virtual Address List", mVirtualAddresses, "", true, true);
    GetSetting(reader, "Virtual Service List", mVirtualServices, "", true, true);
    GetSetting(reader, "Virtual Slave Unmount", mVirtualSlaveUnmount, "False", true, true);
    mReferenceHandler = new MMapReference(*this);
    // Without a watcher address nothing is ever sent.
    if (!mWatcherHosts.empty() && !mWatcherServices.empty() &&
        mVirtualAddresses.size() != mVirtualServices.size())
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL,
               "Virtual address and port arguments must have the same number of entries");
        std::exit(1);
    }
    mRunning = false;
    mLoggedOn = false;
    return true;
}

void WatcherLinkMgr::DoRunningMode()
{
    mRunning = true;
    mLoggedOn = false;
    mAcceptedAsMaster = false;
    mReferenceConnected = false;
}

void WatcherLinkMgr::HandleRefTechnicalMessage(const TechnicalInfoData* data, uint32_t length)
{
    if (data == nullptr || length == 0)
        return;
    if (data[0] == 'C')
        ReferenceConnected();
    else if (data[0] == 'D')
        ReferenceDisconnected();
}
