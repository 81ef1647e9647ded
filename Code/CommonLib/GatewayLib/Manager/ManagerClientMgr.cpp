#include "ManagerClientMgr.h"

#include "BaseGateway.h"
#include "GatewaySettingTypes.h"
#include "MArgument.h"
#include "MError.h"
#include "MMapMessage.h"
#include "MSourcePath.h"

ManagerClientMgr::ManagerClientMgr()
{
    new MArgument<MVectorArg<std::string>>('v', "Manager Host List", false, true, &mManagerHosts);
    new MArgument<MVectorArg<MIpService>>('w', "Manager Service List", false, true, &mManagerServices);
}

ManagerClientMgr::~ManagerClientMgr()
{
    delete mManagerHandler;
}

bool ManagerClientMgr::InitManagerClientMgr(BaseGateway& gateway)
{
    const ArgumentMgr& reader = gateway;
    GetSetting(reader, "Manager Host List", mManagerHosts, "", true, true);
    GetSetting(reader, "Manager Service List", mManagerServices, "", true, true);
    if (gateway.IsManagerRequired() && (mManagerHosts.empty() || mManagerServices.empty()))
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL,
               "Unable to initialize Manager client.  Mandatory XML variable '%s' and '%s' are not set.",
               "MANAGER HOST LIST", "MANAGER SERVICE LIST");
        return false;
    }
    return true;
}

void ManagerClientMgr::RequestToBeMaster()
{
    if (mManagerConnection == nullptr)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "Request To be Master and no Manager Server Service has been defined");
}

void ManagerClientMgr::SetFailoverInfo(bool) {}
