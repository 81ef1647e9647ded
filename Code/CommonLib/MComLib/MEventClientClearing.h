#pragma once
// The client's TCP connection to the clearing server: 0x02/0x03 framing both ways, its own send
// queue, spaced reconnection over its address list, and a flag raised at every (re)connection.

#include "MComVectorMessageMaster.h"
#include "MEventActiveTcpSocketWithTime.h"

// Holds the send queue so that it is built before, and destroyed after, the connection that
// sends from it.
struct MEventClientClearingQueue
{
    MComVectorMessageMaster mSendQueue{100, 100, 1000};
};

class MEventClientClearing : private MEventClientClearingQueue, public MEventActiveTcpSocketWithTime
{
public:
    MEventClientClearing(int32_t id, MEventMediator* mediator, MEventSocketSelect* selector,
                         const MSocketAddressList& addresses, MTimeDuration* delay);
    ~MEventClientClearing() override;

    void TryToReconnect(bool wait) override;

    // Queues one message; it is sent framed once connected. Messages that went out are purged
    // from the queue once it has none left to send.
    void push_back(const void* data, size_t length) { mSendQueue.push_back(data, length); }
    MComVectorMessageMaster& GetSendQueue() { return mSendQueue; }

    // Set whenever a connection attempt succeeds; only the owner clears it.
    bool mReconnected = false;

private:
    MSocketBufferingIn* mBufferingIn;
    MSocketBufferingOut* mBufferingOut;
};
