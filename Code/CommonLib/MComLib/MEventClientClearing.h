#pragma once
// The client's TCP connection to the clearing server: 0x02/0x03 framing both ways, its own send
// queue, reconnection over its address list, and a flag raised at every (re)connection.
//
// Fail-over: the hosts are tried in list order, one after the other at once; a host that refuses
// fails at once, one that does not answer after kConnectBoundMs, and the window is never held
// meanwhile (the connect is finished on later polls). A round over the whole list begins no
// sooner than the delay (2 seconds by default) after the round before it began.
//
// Host names are looked up at every round, each on a thread of its own (MHostLookup), so that a
// name that gave no address at first (a name server not up yet at a desktop login, a name added
// later) is connected to once it gives one, and no resolver holds the window. A host whose
// lookup has not answered within kLookUpBoundMs of the round's start is left for that round (its
// address of an earlier lookup is used when the name server gave no answer). Records say when a
// name gives no address and when it gives one again, once each.

#include "MComVectorMessageMaster.h"
#include "MEventActiveTcpSocketWithTime.h"
#include "MHostLookup.h"
#include "MSocketRecordSink.h"

#include <vector>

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
    // How long after its start a host name's lookup is waited for before its host is left.
    static constexpr int64_t kLookUpBoundMs = 2000;

    void TryToReconnect(bool wait) override;
    bool Disconnect() override;
    void set_Actif(bool on) override;

    // The host being tried (or to be tried next) while down, the one connected to while up: its
    // address and its position (from 1) in the list; null for an empty list.
    const MSocketAddress* GetTriedAddress(size_t& position) const;
    bool IsConnecting() const { return mConnecting; }
    // Whether the host tried is a name whose lookup is awaited.
    bool IsLookingUp() const { return mLookingUp; }
    // The records of each connection's life (connected, closed, failed) go to the sink, which
    // limits them: a server that accepts and drops every connection would make two a round.
    void SetRecordSink(MSocketRecordSink* sink);

    // Queues one message; it is sent framed once connected. Messages that went out are purged
    // from the queue once it has none left to send.
    void push_back(const void* data, size_t length) { mSendQueue.push_back(data, length); }
    MComVectorMessageMaster& GetSendQueue() { return mSendQueue; }

    // Set whenever a connection attempt succeeds; only the owner clears it.
    bool mReconnected = false;

private:
    // What the records last said of a host name.
    enum class NameState
    {
        NotSaid,
        GivesNoAddress,
        GivesAddress,
    };

    // Ends a connect (or a wait for a lookup) still waiting for its answer, quietly.
    void AbandonConnect();
    // One connection attempt to an address that has one.
    void Attempt(MSocketAddress* address, int64_t nowNs);
    // Starts a lookup of every host name of the list that has none running.
    void StartLookUps(int64_t nowNs);
    // Whether the lookup of the host at index is decided: its answer taken into the address, or
    // no answer within the bound. False while it is still awaited.
    bool LookUpDecided(size_t index, int64_t nowNs);
    void TakeAnswer(size_t index, const MHostLookup::Answer& answer);

    MSocketBufferingIn* mBufferingIn;
    MSocketBufferingOut* mBufferingOut;
    bool mConnecting = false;
    MSocketAddress* mConnectingAddress = nullptr;
    int64_t mConnectStartNs = 0;
    // When the current round over the list began (steady clock); none before the first.
    bool mRoundStarted = false;
    int64_t mRoundStartNs = 0;
    // One lookup and one record state per address of the list (used for host names only).
    std::vector<MHostLookup> mLookUps;
    std::vector<NameState> mNameStates;
    bool mLookingUp = false;
    size_t mLookUpIndex = 0;
};
