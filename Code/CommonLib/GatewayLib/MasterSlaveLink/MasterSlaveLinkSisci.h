#pragma once
// The link's shared-memory variants: the send side with the link's HeartBeat, the master's
// channel (event 3812) and its handler "MasterLinkSisci", the slave's channel and its event
// (3811) and handler "SlaveLink". The link manager builds them only for a gateway configured
// with "Master Sisci" on a node whose interconnect library runs.

#include "MError2.h"
#include "MasterLink.h"
#include "SisciBuffering.h"
#include "SisciEvent.h"
#include "SlaveLink.h"

#include <cstdint>

class MComVectorMessageBase;
class MMasterSlaveLinkMgr;
class SisciMgr;

// Send side over the shared-memory channel; a HeartBeat after 2 seconds without sending. A
// stream that cannot go on (its next message lost or too long for a frame) gets Error code 2.
class MLinkSocketBufferOutSisci : public SisciBufferingOut
{
public:
    MLinkSocketBufferOutSisci(SisciMgr& manager, volatile SisciMsgSide* own, volatile SisciMsgSide* peer,
                              uint64_t peerSize, sci_map_t peerMap, MComVectorMessageBase* queue);
    void PushBackHeartBeat(MComVectorMessageBase* controlQueue) override;
    // Stops the data stream and queues Error code 2.
    void FailStream();
};

// Moves the queue's messages, from its own send position, into the channel as link frames.
class MLinkSisciDataBulker : public MSocketBufferingOutBulkerBase
{
public:
    MSocketBufferingOutBulkerBase* Clone() const override { return new MLinkSisciDataBulker; }
    int BulkMessages(MComVectorMessageBase* queue, MSocketBufferingOut& out, MEventLog* log,
                     int32_t id) override;
};

// The master's shared-memory channel; the link manager activates and deactivates it.
class MMasterLinkEventSisci : public SisciEvent
{
public:
    static constexpr int32_t kEventId = 3812;

    MMasterLinkEventSisci(MEventMediator* mediator, MEventSocketSelect* selector,
                          MComVectorMessageBase* queue, SisciMgr& manager, const SisciConfig& config);
    // HeartBeats never become entries.
    int PrepareInfo(bool wait) override;
    void RefreshStatus(const char*) override {}
    MSocketBufferingOut* get_MSocketBufferingOut(volatile SisciMsgSide* own, volatile SisciMsgSide* peer,
                                                 uint64_t peerSize, sci_map_t peerMap,
                                                 MComVectorMessageBase* queue,
                                                 unsigned long long batch) override;

private:
    SisciMgr& mSisci;
};

// Handler "MasterLinkSisci" of the master's shared-memory channel.
class MMapMasterLinkSisci : public MMapMasterLinkBase
{
public:
    MMapMasterLinkSisci(MMasterLinkEventSisci* event, MComVectorMessageBase* queue,
                        MMasterSlaveLinkMgr& manager);

    void Execute(const char* data, uint32_t length) override;
    void ExecuteTechnical(const TechnicalInfoData* data, uint32_t length) override;
    MSocketBufferOut* GetOutputBuffer(bool report) const override;

private:
    MMasterLinkEventSisci* mEvent;
    // Shows the first invalid size; the filters' reset tells how many there were.
    MErrorFilterOccurrencesOnReset mInvalidSize;
};

// The slave's shared-memory channel: it carries control messages only.
class MSlaveLinkEventClientSisciIoClient : public SisciEvent
{
public:
    static constexpr int32_t kEventId = 3811;

    MSlaveLinkEventClientSisciIoClient(MEventMediator* mediator, MEventSocketSelect* selector,
                                       SisciMgr& manager, const SisciConfig& config);
    MSocketBufferingOut* get_MSocketBufferingOut(volatile SisciMsgSide* own, volatile SisciMsgSide* peer,
                                                 uint64_t peerSize, sci_map_t peerMap,
                                                 MComVectorMessageBase* queue,
                                                 unsigned long long batch) override;

private:
    SisciMgr& mSisci;
};

// The slave's event over the shared-memory channel; control messages go to the channel's send
// side, or nowhere while the channel has none.
class MSlaveLinkEventClientSisci : public MSlaveLinkEventClient
{
public:
    MSlaveLinkEventClientSisci(MSlaveLinkEventClientSisciIoClient* channel, BaseGateway& gateway);
    void PushBackControl(const void* data, unsigned long long length) override;
};

// Handler "SlaveLink" of the slave's shared-memory channel.
class MMapSlaveLinkSisci : public MMapSlaveLink
{
public:
    MMapSlaveLinkSisci(MMasterSlaveLinkMgr& manager, MSlaveLinkEventClientSisci* event,
                       MSlaveLinkEventClientSisciIoClient* channel, MComVectorMessageBase& queue);

    void ExecuteTechnical(const TechnicalInfoData*, uint32_t) override {}
    void SendMsgToMaster(const void* data, unsigned long long length) override;
    void OnAcceptedConnect(bool) const override {}

private:
    MSlaveLinkEventClientSisciIoClient* mChannel;
};
