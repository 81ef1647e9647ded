/*
 * Serves slave gateways over TCP: accepts connections, agrees on a start position in the shared
 * replication queue and streams the queue from there. On connection the handler offers the first
 * available sequence number and the offset; the slave's Acknowledge is validated, positions that
 * connection's own cursor and switches its data stream on. The server's factory methods choose the
 * concrete buffer, bulker, cursor and event classes, and the casts to MLinkSocketBufferOut
 * elsewhere rely on that choice. A stream that fails queues an Error, and the connection event
 * disconnects once it has gone out.
 */
#include "MasterLink.h"

#include "GatewayAddressCheck.h"
#include "LinkBulking.h"

#include "MComVectorMessagePos.h"
#include "MError.h"
#include "MMasterSlaveLinkMgr.h"
#include "MSocket.h"
#include "MSocketBufferIn.h"
#include "MSourcePath.h"
#include "MasterSlaveLinkMessages.h"
#include "SisciEvent.h"

#include <cstring>
#include <string>

namespace ML = MasterSlaveLink;

MLinkSocketBufferOut::MLinkSocketBufferOut(MComVectorMessageBase* queue, MSocket* socket,
                                           unsigned long long bufferSize)
    : MSocketBufferOut(queue, socket, 0, bufferSize, false)
{
    mHeartbeatOn = true;
    // The interval is in nanoseconds: 2 seconds become 2000000000. A slave's minimum time-out is
    // derived from the same constant, so the two change together.
    mHeartbeatIntervalNs = MMasterSlaveLinkMgr::kHeartBeatSeconds * 1000000000ll;
}

// Adds nothing once a close is pending: IsDrained needs an empty control queue, and a fresh
// HeartBeat would put off the disconnection that waits for it.
void MLinkSocketBufferOut::PushBackHeartBeat(MComVectorMessageBase* controlQueue)
{
    static const std::string heartBeat = ML::MakeCommon(ML::kHeartBeat, 0);
    if (controlQueue != nullptr && !mClosePending)
        controlQueue->push_back(heartBeat.data(), heartBeat.size());
}

// Works once per connection: the flag set on the first call makes later calls return, so the slave
// gets a single Error. The actual disconnection is left to MMasterLinkEventClient::SendInfo, which
// polls this flag after each send.
void MLinkSocketBufferOut::FailStream()
{
    if (mClosePending)
        return;
    mClosePending = true;
    // The data stream stops before the Error is queued; the Error itself travels through the
    // control queue, which this switch leaves usable.
    mSendQueueEnabled = false;
    const std::string error = ML::MakeError('2');
    PushBackControl(error.data(), error.size());
}

int MLinkDataBulker::BulkMessages(MComVectorMessageBase* queue, MSocketBufferingOut& out, MEventLog* log,
                                  int32_t id)
{
    return BulkLinkMessages<MLinkSocketBufferOut>(queue, out, log, id);
}

MMasterLinkEventClient::MMasterLinkEventClient(int32_t id, MEventMediator* mediator, MSocketBufferingIn* in,
                                               MSocketBufferingOut* out, MEventSocketSelect* selector)
    : MEventActiveTcpSocketWithTime(id, mediator, in, out, selector, nullptr, nullptr, 0, true, true)
{
}

// Swallows HeartBeats by fetching again until something else turns up. With HeartBeat, HeartBeat,
// Terminate waiting, the base method runs three times and the caller sees only the Terminate's
// result.
int MMasterLinkEventClient::PrepareInfo(bool wait)
{
    int result = MEventActiveTcpSocketWithTime::PrepareInfo(wait);
    while (result == 2 || result == 3)
    {
        uint64_t size = 0;
        const char* data = GetActiveInfo(size);
        // The size and pointer tests come first so that data[0] is read only when there is a byte.
        // An empty entry is passed on, and the handler reports it.
        if (size == 0 || data == nullptr || data[0] != ML::kHeartBeat)
            break;
        result = MEventActiveTcpSocketWithTime::PrepareInfo(wait);
    }
    return result;
}

// Sends first, then looks whether a failed stream can be closed. The base call may empty the
// buffer or lose the connection, so the state is tested after it; closing earlier could cut off
// the Error still waiting to go out. The result returned is that of the send, even when the
// connection was closed here.
int MMasterLinkEventClient::SendInfo(MEventLog* log)
{
    const int result = MEventActiveTcpSocketWithTime::SendInfo(log);
    auto* out = static_cast<MLinkSocketBufferOut*>(mOut);
    if (out != nullptr && IsConnected() && out->IsClosePending() && out->IsDrained())
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "Closing slave connection %X: its next message cannot be sent",
               static_cast<unsigned>(mEventId));
        Disconnect();
    }
    return result;
}

MMasterLinkEventServer::MMasterLinkEventServer(MEventMediator* mediator, const MSocketAddress& address,
                                               MEventSocketSelect* selector, MComVectorMessageBase* queue,
                                               bool listenNow)
    : MEventServer(kServerId, mediator, address, selector, kFirstClientId, queue, true, 7, 7, false,
                   listenNow)
{
    mCanSendDefault = false;
    // get_MSocketBufferingIn ignores the size passed to it and states 65536 itself, so a change of
    // the input buffer size has to be made in both places.
    mInputBufferSize = 65536;
    mMessagesPerBatch = 0;
    mEndDelimiter = 0x03;
    mStartBytesSkipped = 0;
    mStartDelimiter = 0;
    // A served slave is never dropped for a newcomer: the eighth connection is refused.
    mReplaceSameHost = false;
    mEvictWhenFull = false;
    mLogClientsOut = false;
    mClientSendPriority = -10000;
    SetPriorityOut(-10005);
    SetTitle("SrvMasterSlave");
}

// Limits attempts after a failure and reports only changes of state: one critical record when
// listening first fails, one information record when it works again.
bool MMasterLinkEventServer::Connect()
{
    const int64_t now = MMasterSlaveLinkMgr::msNowNs();
    // Before the first failure there is no delay. After a failure at 10.0 s, a call at 11.5 s
    // returns here without touching the socket and one at 12.0 s tries again. Calls turned away do
    // not move the stored time, so frequent polling cannot postpone the next attempt.
    if (mListenFailed && now - mLastFailedListenNs < 2000000000ll)
        return false;
    if (MEventServer::Connect())
    {
        if (mListenFailed)
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Master link server listens on %s",
                   GetConfiguredAddress().GetDescription().c_str());
        mListenFailed = false;
        GetServiceSocket()->SetReportErrors(true);
        return true;
    }
    if (!mListenFailed)
    {
        // An address of "Master Link Host" that is not (yet) on this host, as a floating address
        // before it moves here: the setting is named.
        const std::string& host = GetConfiguredAddress().GetHost();
        const char* problem = GatewayAddressCheck::LocalHostProblem(host);
        // Only the "not of this host" answer gets the record naming the setting; another problem,
        // or none found, falls to the general record below.
        if (problem != nullptr && std::strcmp(problem, GatewayAddressCheck::kNotOfThisHost) == 0)
        {
            const std::string consequence = "master link server cannot listen on " +
                                            GetConfiguredAddress().GetDescription() +
                                            ": no slave can follow this master until the address is on this "
                                            "host (tried again every 2 seconds)";
            GatewayAddressCheck::Report(ERROR_LEVEL_CRITICAL, "MASTER_LINK_HOST", host, problem,
                                        consequence.c_str());
        }
        else
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL,
                   "Master link server cannot listen on %s: no slave can follow this master until it can",
                   GetConfiguredAddress().GetDescription().c_str());
    }
    // Said once: the attempts every 2 seconds until it listens write nothing more (the full
    // communication trace shows them), then one record when it listens.
    GetServiceSocket()->SetReportErrors(false);
    mListenFailed = true;
    // Holds the time read on entry, so the two seconds run from the start of the attempt, not from
    // its end.
    mLastFailedListenNs = now;
    return false;
}

bool MMasterLinkEventServer::AddNewClient(MSocket& socket)
{
    const bool accepted = MEventServer::AddNewClient(socket);
    if (accepted)
    {
        // Client ids follow the slots: slot 0 is 3817 and slot 6 is 3823. The slot is only
        // meaningful here after a successful accept.
        if (MEventActiveTcpSocket* client = get_EventTcpSocket(GetCurrentSlot() + kFirstClientId))
            client->set_DoLogEventOut(false);
    }
    return accepted;
}

// Gives a connection its own cursor over the shared queue, so that slaves can read at different
// positions. RemoveComVectorMessage is its counterpart and must free whatever is created here.
MComVectorMessageBase* MMasterLinkEventServer::GetComVectorMessage(MComVectorMessageBase* queue)
{
    return queue != nullptr ? new MComVectorMessagePos(*queue) : nullptr;
}

// Frees a connection's cursor, not the shared queue. The server's destructor deletes its clients
// itself because, once the base destructor runs, a virtual call no longer reaches this override.
void MMasterLinkEventServer::RemoveComVectorMessage(MComVectorMessageBase* queue)
{
    delete queue;
}

MSocketBufferingIn* MMasterLinkEventServer::get_MSocketBufferingIn(MSocket* socket, unsigned long long,
                                                                   unsigned char, unsigned long long,
                                                                   unsigned long long)
{
    return new MSocketBufferIn(socket, 65536);
}

// Must return an MLinkSocketBufferOut: SendInfo and GetOutputBuffer cast to it without a check.
// The delimiters, check flag and batch limit passed in are ignored, and the link's own bulker
// replaces the default one.
MSocketBufferingOut* MMasterLinkEventServer::get_MSocketBufferingOut(MComVectorMessageBase* queue,
                                                                     MSocket* socket, unsigned char,
                                                                     unsigned char, bool, unsigned long long)
{
    auto* out = new MLinkSocketBufferOut(queue, socket, 131072);
    out->OverrideBulker(new MLinkDataBulker);
    return out;
}

MEventActiveTcpSocket* MMasterLinkEventServer::get_MEventActiveTcpSocket(int32_t id, MEventMediator* mediator,
                                                                         MSocketBufferingIn* in,
                                                                         MSocketBufferingOut* out,
                                                                         MEventSocketSelect* selector, bool)
{
    return new MMasterLinkEventClient(id, mediator, in, out, selector);
}

MMapMasterLinkBase::MMapMasterLinkBase(const char* name, MComVectorMessageBase* queue,
                                       MMasterSlaveLinkMgr& manager)
    : MMapMessage(name), mQueue(queue), mManager(manager)
{
}

MMapMasterLink::MMapMasterLink(MComVectorMessageBase* queue, MMasterSlaveLinkMgr& manager,
                               MEventServer* server)
    : MMapMasterLinkBase("MasterLink", queue, manager), mServer(server)
{
}

// Finds the connection through the identifier of the message being handled, so it is meaningful
// only during Execute or ExecuteTechnical. It returns null when there is no server, client or
// buffer, and callers must test for that.
MLinkSocketBufferOut* MMapMasterLink::GetOutputBuffer(bool report) const
{
    MEventActiveTcpSocket* client =
        mServer != nullptr ? mServer->get_EventTcpSocket(GetIdentifier()) : nullptr;
    if (client == nullptr || client->GetBufferingOut() == nullptr)
    {
        if (report)
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Could not find output buffer for identifier: %X",
                   static_cast<unsigned>(GetIdentifier()));
        return nullptr;
    }
    return static_cast<MLinkSocketBufferOut*>(client->GetBufferingOut());
}

// Uses the control queue, so offers and errors can be sent while the data stream is still switched
// off. Without an output buffer the message is dropped after an error record.
void MMapMasterLinkBase::SendMsgToSlave(const void* data, unsigned int length)
{
    ML::TraceMessage(static_cast<const char*>(data), length, false);
    if (MSocketBufferOut* out = GetOutputBuffer(true))
        out->PushBackControl(data, length);
}

// Accepts positions from the first available one up to the element count, both included. With
// first 100 and count 250, 99 is refused with '2', 100 to 250 pass and 251 is refused with '3'. A
// request equal to the count is a slave that is up to date.
bool MMapMasterLinkBase::ValidateConnectSequence(int32_t requested)
{
    if (mQueue == nullptr)
    {
        const std::string error = ML::MakeError('2');
        SendMsgToSlave(error.data(), static_cast<unsigned>(error.size()));
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Slave connect no MasterComVector");
        return false;
    }
    const uint64_t first = mQueue->GetFirstAvailableMsgSeqNo();
    char code = 0;
    // A negative request becomes a huge unsigned value here and passes this test, which is why the
    // next one checks the sign explicitly and answers '3'.
    if (static_cast<uint64_t>(static_cast<int64_t>(requested)) < first)
        code = '2';
    // A request above the count would make the slave skip the next message.
    else if (requested < 0 || static_cast<uint64_t>(requested) > mQueue->GetNbElement())
        code = '3';
    if (code == 0)
        return true;
    const std::string error = ML::MakeError(code);
    SendMsgToSlave(error.data(), static_cast<unsigned>(error.size()));
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "%s Ask %d/%d", ML::LinkMsgErrorName(code), requested,
           static_cast<int>(first));
    return false;
}

// Reacts to the connection's own events: 'D' tells the manager of the disconnection, 'C' sends the
// opening offer, and other codes are ignored. No data flows yet; that waits for the slave's
// Acknowledge in Execute.
void MMapMasterLink::ExecuteTechnical(const TechnicalInfoData* data, uint32_t length)
{
    if (length == 0 || data == nullptr)
        return;
    if (data[0] == 'D')
    {
        mManager.OnTcpMasterDisconnection(GetIdentifier());
        return;
    }
    if (data[0] != 'C')
        return;
    // Without a queue the offer still goes out with zeros, and the slave's answer is then refused
    // by ValidateConnectSequence.
    const int64_t first = mQueue != nullptr ? static_cast<int64_t>(mQueue->GetFirstAvailableMsgSeqNo()) : 0;
    const int64_t offset = mQueue != nullptr ? mManager.GetOffset() : 0;
    std::string offer = ML::MakeConnect(first, offset);
    if (mManager.mSisci)
    {
        const SisciConfig& config = mManager.GetSisciConfig();
        const uint32_t nodeId = mManager.GetLocalNodeId();
        offer = ML::AddSisciFields(offer, nodeId, config.mSegmentId);
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO,
               "Master MinSeq=%d Offset=%d SISCI(NodeId=%u SegmentId=%u)", static_cast<int>(first),
               static_cast<int>(offset), nodeId, ML::ReadSegmentId(config.mSegmentId));
    }
    else
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Master MinSeq=%d Offset=%d", static_cast<int>(first),
               static_cast<int>(offset));
    SendMsgToSlave(offer.data(), static_cast<unsigned>(offer.size()));
}

void MMapMasterLink::Execute(const char* data, uint32_t length)
{
    ML::TraceMessage(data, length, true);
    if (length == 0)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING, "Reception of message with no content (size is 0)");
        return;
    }
    const char type = data[0];
    // Minimum lengths protect the fixed-offset reads below, such as the number after the type byte
    // and data[10] of an Error. Types that carry no fields need 0, so Terminate and unknown types
    // go straight to the switch.
    const uint32_t needed = type == ML::kAcknowledge ? ML::kConnectLength
                            : type == ML::kConfirm   ? ML::kCommonLength
                            : type == ML::kError     ? ML::kErrorLength
                                                     : 0;
    if (length < needed)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING, "Message of type %c too short (%u bytes), ignored",
               type, length);
        return;
    }
    switch (type)
    {
    case ML::kAcknowledge:
    {
        const int32_t requested = ML::ReadNumber9(data + 1);
        if (!ValidateConnectSequence(requested))
            return;
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Connection accept from Master at %d/%d", requested,
               static_cast<int>(mQueue->GetNbElement()));
        bool sisci = false;
        // Only this exact length carries the shared-memory fields: the node id in bytes 19 to 22
        // and the segment id in bytes 23 to 30. Another accepted length means plain TCP, as does a
        // segment id that differs from this master's.
        if (length == ML::kConnectSisciLength)
        {
            // Only a master that runs the shared-memory channel can hand the stream to it.
            SisciConfig& config = mManager.GetSisciConfig();
            const bool same = std::memcmp(data + 23, config.mSegmentId, 8) == 0;
            if (same && mManager.mSisci)
            {
                MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Using SISCI for master slave");
                std::memcpy(config.mRemoteNodeId, data + 19, 4);
                sisci = true;
            }
            else if (!same)
                MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO,
                       "SISCI Master SegmentId mismatch (%u/%u), ignoring Master SISCI",
                       ML::ReadSegmentId(data + 23), ML::ReadSegmentId(config.mSegmentId));
        }
        mManager.ActivateMasterSisci(sisci, GetIdentifier());
        // The data go through the shared-memory channel.
        if (sisci)
            return;
        if (MLinkSocketBufferOut* out = GetOutputBuffer(true))
        {
            // The cursor is placed before the stream is enabled, otherwise sending could begin at
            // the wrong message. The cast is sound because validation has already refused negative
            // requests.
            if (out->GetQueue() != nullptr)
                out->GetQueue()->SetPos(static_cast<size_t>(requested));
            out->mSendQueueEnabled = true;
        }
        return;
    }
    case ML::kConfirm:
        // The confirmation goes to the shared queue itself, not to this connection's cursor.
        if (mQueue != nullptr)
            mQueue->ConfirmationFromSlave(static_cast<unsigned long long>(ML::ReadNumber9(data + 1)));
        return;
    case ML::kError:
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Connection to slave terminated on error: %s",
               ML::LinkMsgErrorName(data[10]));
        mManager.TerminateClient(GetIdentifier());
        return;
    case ML::kTerminate:
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Connection to slave terminated");
        mManager.TerminateClient(GetIdentifier());
        return;
    default:
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING,
               "Message of unknown type received (%c) with len of %d. Message ignored.", type,
               static_cast<int>(length));
    }
}
