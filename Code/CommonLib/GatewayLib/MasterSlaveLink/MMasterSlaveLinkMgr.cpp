#include "MMasterSlaveLinkMgr.h"

#include "BaseGateway.h"
#include "EventEntry.h"
#include "MComVectorMessageBase.h"
#include "MError.h"
#include "MMapMessage.h"
#include "MSourcePath.h"

MMasterSlaveLinkMgr::MMasterSlaveLinkMgr(BaseGateway& gateway, unsigned long long bufferSizeKb,
                                         unsigned long long messageCount)
    : mMessageCount(static_cast<uint32_t>(messageCount)), mBufferSizeKb(static_cast<uint32_t>(bufferSizeKb)),
      mGateway(gateway)
{
    mConnectionTimeOut = "00:00:22";
    mSisciConnectionTimeOut = "00:00:10";
    // Never forwarded: the console, the manager connection and the link's own events.
    ExcludeEventIdFromForward(2560, 2561);
    ExcludeEventIdFromForward(3807, 3807);
    ExcludeEventIdFromForward(3811, 3823);
}

MMasterSlaveLinkMgr::~MMasterSlaveLinkMgr()
{
    delete mPlaceholder;
    delete mQueue;
}

void MMasterSlaveLinkMgr::ExcludeEventIdFromForward(int32_t first, int32_t last)
{
    for (int32_t id = first < 0 ? 0 : first; id <= last && id < kExcludedIds; ++id)
        mExcluded[static_cast<size_t>(id)] = true;
}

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
    const bool usableService = mMasterService.IsNumeric() || (localLength > 0 && local[0] == '#');
    if (mClientAddressList.empty() || !usableService || mClientAddressList.front().GetHost() == "none")
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL,
               "Starting master/slave gateway but master information not provided, discarding Forwarding");
        return;
    }
    // The link itself (queue, server, slave connection) is built by the link's own module.
}

void MMasterSlaveLinkMgr::AfterRecovery() {}

void MMasterSlaveLinkMgr::PurgeMasterSlave()
{
    mOffset = mQueue != nullptr ? static_cast<int32_t>(mQueue->GetNbElement()) : 0;
}

void MMasterSlaveLinkMgr::Forward(const EventEntry&) {}
