#include "MEventClientClearing.h"

#include "MError.h"
#include "MSocketBufferingIn.h"
#include "MSocketBufferingOut.h"

namespace
{
MSocketBufferingIn* MakeBufferingIn()
{
    return new MSocketBufferingIn(nullptr, 8192, 0x03, 0, 1);
}

MSocketBufferingOut* MakeBufferingOut(MComVectorMessageBase* queue)
{
    return new MSocketBufferingOut(queue, nullptr, 0x02, 0x03, false, 5, 65536, false);
}

bool FirstAddressPolls(const MSocketAddressList& addresses)
{
    const MSocketAddress* first = addresses.GetAddress(1, nullptr);
    if (!first)
        return false;
    size_t length = 0;
    first->GetService().get_local(length);
    return first->GetService().IsNumeric() || length != 0;
}
} // namespace

MEventClientClearing::MEventClientClearing(int32_t id, MEventMediator* mediator, MEventSocketSelect* selector,
                                           const MSocketAddressList& addresses, MTimeDuration* delay)
    : MEventActiveTcpSocketWithTime(id, mediator, MakeBufferingIn(), MakeBufferingOut(&mSendQueue), selector,
                                    addresses, delay, true, true),
      mBufferingIn(GetBufferingIn()), mBufferingOut(GetBufferingOut())
{
    mReconnected = false;
    // A client sends for a whole session: what went out is let go, the queue keeps its first block.
    mSendQueue.RemoveSentMessages();
    if (!FirstAddressPolls(addresses))
        MError("Code/CommonLib/MComLib/MEventClientClearing", 21, ERROR_LEVEL_INFO,
               "A problem occured while initializing ClearingClient address/service.");
}

// The base disconnects and deletes the bufferings; the queue they send from goes last.
MEventClientClearing::~MEventClientClearing() = default;

void MEventClientClearing::TryToReconnect(bool wait)
{
    MEventActiveTcpSocketWithTime::TryToReconnect(wait);
    if (mUserConnect)
        mReconnected = true;
}
