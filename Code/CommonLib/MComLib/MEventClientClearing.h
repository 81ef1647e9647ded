#pragma once
// The client's TCP connection to the clearing server: 0x02/0x03 framing both ways, its own send
// queue, reconnection over its address list, and a flag raised at every (re)connection.
//
// Fail-over: the hosts are tried in list order, one after the other at once; a host that refuses
// fails at once, one that does not answer after kConnectBoundMs, and the window is never held
// meanwhile (the connect is finished on later polls). A round over the whole list begins no
// sooner than the delay (2 seconds by default) after the round before it began.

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

    // How long a connect waits for the server's answer before the next host is tried.
    static constexpr int64_t kConnectBoundMs = 1500;

    void TryToReconnect(bool wait) override;
    bool Disconnect() override;
    void set_Actif(bool on) override;

    // The host being tried (or to be tried next) while down, the one connected to while up: its
    // address and its position (from 1) in the list; null for an empty list.
    const MSocketAddress* GetTriedAddress(size_t& position) const;
    bool IsConnecting() const { return mConnecting; }

    // Queues one message; it is sent framed once connected. Messages that went out are purged
    // from the queue once it has none left to send.
    void push_back(const void* data, size_t length) { mSendQueue.push_back(data, length); }
    MComVectorMessageMaster& GetSendQueue() { return mSendQueue; }

    // Set whenever a connection attempt succeeds; only the owner clears it.
    bool mReconnected = false;

private:
    // Ends a connect still waiting for its answer, quietly.
    void AbandonConnect();

    MSocketBufferingIn* mBufferingIn;
    MSocketBufferingOut* mBufferingOut;
    bool mConnecting = false;
    MSocketAddress* mConnectingAddress = nullptr;
    int64_t mConnectStartNs = 0;
    // When the current round over the list began (steady clock); none before the first.
    bool mRoundStarted = false;
    int64_t mRoundStartNs = 0;
};
