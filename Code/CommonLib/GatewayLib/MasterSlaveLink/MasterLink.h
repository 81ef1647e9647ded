#pragma once
// The master's side of the link: the link server that accepts slaves, the send buffer with its
// HeartBeat, the bulker that streams a slave's cursor as link frames, the connection event of
// one slave and the handler "MasterLink" of every slave connection.

#include "MEventActiveTcpSocketWithTime.h"
#include "MEventServer.h"
#include "MMapMessage.h"
#include "MSocketBufferOut.h"

#include <cstdint>
#include <string>

class MComVectorMessageBase;
class MMasterSlaveLinkMgr;

// Send buffer of a link connection: sends a HeartBeat after 2 seconds without sending. A
// connection that cannot be served any more (its next message lost or too long for a frame)
// gets an Error with code 2 and is closed once that error went out.
class MLinkSocketBufferOut : public MSocketBufferOut
{
public:
    MLinkSocketBufferOut(MComVectorMessageBase* queue, MSocket* socket, unsigned long long bufferSize);
    void PushBackHeartBeat(MComVectorMessageBase* controlQueue) override;
    // Stops the data stream, queues Error code 2 and asks for the connection to be closed.
    void FailStream();
    bool IsClosePending() const { return mClosePending; }
    bool IsDrained() { return IsEmptyBuffer() && GetControlQueue().GetNbElement() == 0; }

private:
    bool mClosePending = false;
};

// Moves a slave's queued messages from its cursor into its send buffer as link frames.
class MLinkDataBulker : public MSocketBufferingOutBulkerBase
{
public:
    MSocketBufferingOutBulkerBase* Clone() const override { return new MLinkDataBulker; }
    int BulkMessages(MComVectorMessageBase* queue, MSocketBufferingOut& out, MEventLog* log,
                     int32_t id) override;
};

// The master's end of one slave connection; HeartBeats from the slave never become entries,
// and a connection whose stream failed is closed once the error went out.
class MMasterLinkEventClient : public MEventActiveTcpSocketWithTime
{
public:
    MMasterLinkEventClient(int32_t id, MEventMediator* mediator, MSocketBufferingIn* in,
                           MSocketBufferingOut* out, MEventSocketSelect* selector);
    int PrepareInfo(bool wait) override;
    int SendInfo(MEventLog* log) override;
};

class MMasterLinkEventServer : public MEventServer
{
public:
    static constexpr int32_t kServerId = 3816;
    static constexpr int32_t kFirstClientId = 3817;

    // Listens at once only with listenNow (the gateway starts in a state where it is open);
    // otherwise the first opening finds out whether the address can be listened on.
    MMasterLinkEventServer(MEventMediator* mediator, const MSocketAddress& address,
                           MEventSocketSelect* selector, MComVectorMessageBase* queue, bool listenNow);
    // Deletes the clients here, so that their cursors go through this server's removal.
    ~MMasterLinkEventServer() override { DeleteAllClient(); }

    // Tries to listen at most every two seconds, and says once that slaves cannot follow
    // this gateway while it cannot.
    bool Connect() override;
    bool AddNewClient(MSocket& socket) override;
    MComVectorMessageBase* GetComVectorMessage(MComVectorMessageBase* queue) override;
    void RemoveComVectorMessage(MComVectorMessageBase* queue) override;
    MSocketBufferingIn* get_MSocketBufferingIn(MSocket* socket, unsigned long long size, unsigned char end,
                                               unsigned long long checkBytes,
                                               unsigned long long startBytes) override;
    MSocketBufferingOut* get_MSocketBufferingOut(MComVectorMessageBase* queue, MSocket* socket,
                                                 unsigned char start, unsigned char end, bool check,
                                                 unsigned long long perBatch) override;
    MEventActiveTcpSocket* get_MEventActiveTcpSocket(int32_t id, MEventMediator* mediator,
                                                     MSocketBufferingIn* in, MSocketBufferingOut* out,
                                                     MEventSocketSelect* selector, bool sending) override;

private:
    int64_t mLastFailedListenNs = 0;
    bool mListenFailed = false;
};

// What the master's handlers share: the queue, the link manager, the sending of control
// messages to the current connection and the validation of a slave's request.
class MMapMasterLinkBase : public MMapMessage
{
public:
    MMapMasterLinkBase(const char* name, MComVectorMessageBase* queue, MMasterSlaveLinkMgr& manager);

    // True when the requested position can be served; otherwise sends an Error.
    bool ValidateConnectSequence(int32_t requested);
    void SendMsgToSlave(const void* data, unsigned int length);
    // The send buffer of the connection being handled, or none.
    virtual MSocketBufferOut* GetOutputBuffer(bool report) const = 0;

protected:
    MComVectorMessageBase* mQueue;
    MMasterSlaveLinkMgr& mManager;
};

// Handler "MasterLink" of every slave connection of the master.
class MMapMasterLink : public MMapMasterLinkBase
{
public:
    MMapMasterLink(MComVectorMessageBase* queue, MMasterSlaveLinkMgr& manager, MEventServer* server);

    void Execute(const char* data, uint32_t length) override;
    void ExecuteTechnical(const TechnicalInfoData* data, uint32_t length) override;
    MLinkSocketBufferOut* GetOutputBuffer(bool report) const override;

private:
    MEventServer* mServer;
};
