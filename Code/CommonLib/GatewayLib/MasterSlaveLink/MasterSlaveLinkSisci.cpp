/*
 * Runs the master/slave link over a shared-memory channel, for both ends. On the master, a
 * technical 'C' makes the handler offer its first available position, offset, node and segment;
 * the slave's Acknowledge then sets the send position and opens the data stream. The flag
 * mSendQueueEnabled ties these steps together: it is cleared when the master's send side is
 * created, at each technical event and when a stream fails, and set again once an Acknowledge is
 * accepted. The slave's classes pass control messages to the send side of their channel.
 */
#include "MasterSlaveLinkSisci.h"

#include "LinkBulking.h"

#include "BaseGateway.h"
#include "MComVectorMessageBase.h"
#include "MError.h"
#include "MMasterSlaveLinkMgr.h"
#include "MSourcePath.h"
#include "MasterSlaveLinkMessages.h"
#include "SisciMgr.h"

#include <string>

namespace ML = MasterSlaveLink;

MLinkSocketBufferOutSisci::MLinkSocketBufferOutSisci(SisciMgr& manager, volatile SisciMsgSide* own,
                                                     volatile SisciMsgSide* peer, uint64_t peerSize,
                                                     sci_map_t peerMap, MComVectorMessageBase* queue)
    : SisciBufferingOut(manager, own, peer, peerSize, peerMap, queue, 0)
{
    mHeartbeatOn = true;
    mHeartbeatIntervalNs = 2000000000ll;
}

void MLinkSocketBufferOutSisci::PushBackHeartBeat(MComVectorMessageBase* controlQueue)
{
    // Built on the first call and reused, since the number is always 0: "H000000000".
    static const std::string heartBeat = ML::MakeCommon(ML::kHeartBeat, 0);
    if (controlQueue != nullptr)
        controlQueue->push_back(heartBeat.data(), heartBeat.size());
}

void MLinkSocketBufferOutSisci::FailStream()
{
    // A stream that is already stopped returns here, so repeated failures queue a single Error
    // until the stream is enabled again.
    if (!mSendQueueEnabled)
        return;
    mSendQueueEnabled = false;
    const std::string error = ML::MakeError('2');
    PushBackControl(error.data(), error.size());
}

int MLinkSisciDataBulker::BulkMessages(MComVectorMessageBase* queue, MSocketBufferingOut& out, MEventLog* log,
                                       int32_t id)
{
    // The type argument fits because this bulker is installed only on a MLinkSocketBufferOutSisci,
    // in the master's get_MSocketBufferingOut.
    return BulkLinkMessages<MLinkSocketBufferOutSisci>(queue, out, log, id);
}

MMasterLinkEventSisci::MMasterLinkEventSisci(MEventMediator* mediator, MEventSocketSelect* selector,
                                             MComVectorMessageBase* queue, SisciMgr& manager,
                                             const SisciConfig& config)
    : SisciEvent(kEventId, mediator, selector, queue, manager, config, true, true), mSisci(manager)
{
}

int MMasterLinkEventSisci::PrepareInfo(bool wait)
{
    int result = SisciEvent::PrepareInfo(wait);
    // HeartBeats are dropped by asking the base class for the next entry, so a run of them is used
    // up within one call. Another type, an empty entry or a different result ends the loop and
    // goes to the caller. Each further request uses the caller's wait again.
    while (result == 2 || result == 3)
    {
        uint64_t size = 0;
        const char* data = GetActiveInfo(size);
        if (size == 0 || data == nullptr || data[0] != ML::kHeartBeat)
            break;
        result = SisciEvent::PrepareInfo(wait);
    }
    return result;
}

MSocketBufferingOut* MMasterLinkEventSisci::get_MSocketBufferingOut(volatile SisciMsgSide* own,
                                                                    volatile SisciMsgSide* peer,
                                                                    uint64_t peerSize, sci_map_t peerMap,
                                                                    MComVectorMessageBase* queue,
                                                                    unsigned long long)
{
    auto* out = new MLinkSocketBufferOutSisci(mSisci, own, peer, peerSize, peerMap, queue);
    out->GetControlQueue().SetNonRegressionIdentifier(GetEventId());
    // Replaces the bulker so that queued messages leave as link frames. The slave's counterpart
    // keeps the one it was built with, as its channel carries control messages only.
    out->OverrideBulker(new MLinkSisciDataBulker);
    // Nothing flows before the master accepts the slave's request.
    out->mSendQueueEnabled = false;
    return out;
}

MMapMasterLinkSisci::MMapMasterLinkSisci(MMasterLinkEventSisci* event, MComVectorMessageBase* queue,
                                         MMasterSlaveLinkMgr& manager)
    : MMapMasterLinkBase("MasterLinkSisci", queue, manager), mEvent(event)
{
}

MSocketBufferOut* MMapMasterLinkSisci::GetOutputBuffer(bool) const
{
    // The result is null without an event and may be null while the event has no send side, so
    // callers test it before use.
    return mEvent != nullptr ? static_cast<MSocketBufferOut*>(mEvent->GetBufferingOut()) : nullptr;
}

void MMapMasterLinkSisci::ExecuteTechnical(const TechnicalInfoData* data, uint32_t length)
{
    // Comes before the letter is looked at, so every technical event stops the data, even an empty
    // one. After a 'C' the stream stays stopped until the slave's Acknowledge arrives in Execute.
    if (MSocketBufferOut* out = GetOutputBuffer(false))
        out->mSendQueueEnabled = false;
    if (length == 0 || data == nullptr)
        return;
    if (data[0] == 'D')
    {
        mManager.OnSisciMasterDisconnection();
        return;
    }
    if (data[0] != 'C')
        return;
    // Tested after the 'D' case, so a disconnection still reaches the manager when mSisci is not
    // set.
    if (!mManager.mSisci)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Ignoring SISCI Connect");
        return;
    }
    // Without a queue the offer still goes out, with position and offset 0.
    const int64_t first = mQueue != nullptr ? static_cast<int64_t>(mQueue->GetFirstAvailableMsgSeqNo()) : 0;
    const int64_t offset = mQueue != nullptr ? mManager.GetOffset() : 0;
    const SisciConfig& config = mManager.GetSisciConfig();
    const uint32_t nodeId = mManager.GetLocalNodeId();
    // With first 120, offset 5 and node 4 the offer reads "A000000120000000005" followed by "0004"
    // and the 8 segment characters, 31 bytes in all.
    const std::string offer = ML::AddSisciFields(ML::MakeConnect(first, offset), nodeId, config.mSegmentId);
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Master SISCI MinSeq=%d Offset=%d NodeId=%u SegmentId=%u",
           static_cast<int>(first), static_cast<int>(offset), nodeId, ML::ReadSegmentId(config.mSegmentId));
    SendMsgToSlave(offer.data(), static_cast<unsigned>(offer.size()));
}

void MMapMasterLinkSisci::Execute(const char* data, uint32_t length)
{
    // From here on a type letter and nine digits are certain to be present, so the cases below can
    // read the number at data + 1 without their own test.
    if (length <= ML::kCommonLength - 1)
    {
        MError2(mInvalidSize, M_SOURCE, __LINE__, ERROR_LEVEL_WARNING, "Reception of invalid message size");
        return;
    }
    const char type = data[0];
    switch (type)
    {
    case ML::kAcknowledge:
    {
        // An Acknowledge must also contain its offset, 19 bytes in total, although only the
        // position is read here.
        if (length < ML::kConnectLength)
        {
            MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING,
                   "Message of type %c too short (%u bytes), ignored", type, length);
            return;
        }
        // The slave's requested position. If it is refused, the handler returns before touching
        // the send side, so a closed stream stays closed.
        const int32_t requested = ML::ReadNumber9(data + 1);
        if (!ValidateConnectSequence(requested))
            return;
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Connection accept from SISCI Master at %d/%d",
               requested, static_cast<int>(mQueue->GetNbElement()));
        if (MSocketBufferOut* out = GetOutputBuffer(false))
        {
            // The position must be set before the stream is enabled; otherwise sending could
            // resume from the old position.
            if (out->GetQueue() != nullptr)
                out->GetQueue()->SetPos(static_cast<size_t>(requested));
            out->mSendQueueEnabled = true;
        }
        return;
    }
    // ReadNumber9 gives 0 to 999999999, so the conversion to unsigned cannot turn a negative
    // number into a huge one.
    case ML::kConfirm:
        if (mQueue != nullptr)
            mQueue->ConfirmationFromSlave(static_cast<unsigned long long>(ML::ReadNumber9(data + 1)));
        return;
    case ML::kError:
        // The error code is the eleventh byte. A message of only 10 bytes has none and is logged
        // with the text of code '1'.
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Connection to slave terminated on error: %s",
               ML::LinkMsgErrorName(length > ML::kCommonLength ? data[10] : '1'));
        // An Error disconnects this channel directly, whereas a Terminate below is left to the
        // manager, which is given this handler's identifier.
        if (mEvent != nullptr)
            mEvent->Disconnect();
        return;
    case ML::kTerminate:
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_INFO, "Connection to slave terminated");
        mManager.TerminateClient(GetIdentifier());
        return;
    // HeartBeats need no case because MMasterLinkEventSisci::PrepareInfo drops them. One that did
    // arrive here would be logged and ignored, as would a Data message, which the master does not
    // expect from its slave.
    default:
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING,
               "Message of unknown type received (%c) with len of %d. Message ignored.", type,
               static_cast<int>(length));
    }
}

// The null pointer stands where the master's channel passes its message queue: the slave sends no
// data stream.
MSlaveLinkEventClientSisciIoClient::MSlaveLinkEventClientSisciIoClient(MEventMediator* mediator,
                                                                       MEventSocketSelect* selector,
                                                                       SisciMgr& manager,
                                                                       const SisciConfig& config)
    : SisciEvent(kEventId, mediator, selector, nullptr, manager, config, true, true), mSisci(manager)
{
}

MSocketBufferingOut* MSlaveLinkEventClientSisciIoClient::get_MSocketBufferingOut(
    volatile SisciMsgSide* own, volatile SisciMsgSide* peer, uint64_t peerSize, sci_map_t peerMap,
    MComVectorMessageBase* queue, unsigned long long)
{
    auto* out = new MLinkSocketBufferOutSisci(mSisci, own, peer, peerSize, peerMap, queue);
    out->GetControlQueue().SetNonRegressionIdentifier(GetEventId());
    return out;
}

MSlaveLinkEventClientSisci::MSlaveLinkEventClientSisci(MSlaveLinkEventClientSisciIoClient* channel,
                                                       BaseGateway& gateway)
    : MSlaveLinkEventClient(MSlaveLinkEventClientSisciIoClient::kEventId, channel, gateway)
{
}

void MSlaveLinkEventClientSisci::PushBackControl(const void* data, unsigned long long length)
{
    // The downcast relies on the constructor, which hands the base class a channel derived from
    // SisciEvent; a connection of another type would make it invalid.
    auto* channel = static_cast<SisciEvent*>(GetConnection());
    if (channel != nullptr && channel->GetBufferingOut() != nullptr)
        channel->GetBufferingOut()->PushBackControl(data, length);
}

MMapSlaveLinkSisci::MMapSlaveLinkSisci(MMasterSlaveLinkMgr& manager, MSlaveLinkEventClientSisci* event,
                                       MSlaveLinkEventClientSisciIoClient* channel,
                                       MComVectorMessageBase& queue)
    : MMapSlaveLink(manager, event, queue), mChannel(channel)
{
}

// Goes straight to the channel rather than through the event's PushBackControl. Without a send
// side the message is dropped, and the caller is not told.
void MMapSlaveLinkSisci::SendMsgToMaster(const void* data, unsigned long long length)
{
    if (mChannel != nullptr && mChannel->GetBufferingOut() != nullptr)
        mChannel->GetBufferingOut()->PushBackControl(data, length);
}
