#pragma once
// Owner of every piece of a gateway's master/slave replication link: the queue of forwarded
// entries, the link events and their handlers, the table of event ids that are not forwarded
// and the link settings that the gateway's base settings fill.

#include "MSettingTraits.h"
#include "MSocketAddress.h"
#include "MTimeDuration.h"
#include "MVal.h"
#include "MZString.h"
#include "SisciEvent.h"

#include <array>
#include <cstdint>
#include <string>

class BaseGateway;
class MComVectorMessageBase;
class MMapMessage;
class MMapMasterLink;
class MMapMasterLinkSisci;
class MMapSlaveLink;
class MMapSlaveLinkSisci;
class MMasterLinkEventServer;
class MMasterLinkEventSisci;
class MSchedulerTimeOut;
class MSlaveLinkEventClient;
class MSlaveLinkEventClientSisci;
class SisciMgr;
struct EventEntry;

class MMasterSlaveLinkMgr
{
public:
    static constexpr int32_t kExcludedIds = 4096;

    MMasterSlaveLinkMgr(BaseGateway& gateway, unsigned long long bufferSizeKb,
                        unsigned long long messageCount);
    MMasterSlaveLinkMgr(const MMasterSlaveLinkMgr&) = delete;
    MMasterSlaveLinkMgr& operator=(const MMasterSlaveLinkMgr&) = delete;
    ~MMasterSlaveLinkMgr();

    // Registers the placeholder handler for the link's ids; without master information the
    // gateway runs with no link and no forwarding.
    void InitialiseMasterSlaveLink(BaseGateway& gateway);
    void AfterRecovery();
    void PurgeMasterSlave();
    // Marks first to last, both included, as not forwarded; nothing when first > last.
    void ExcludeEventIdFromForward(int32_t first, int32_t last);
    void SetGatewayNeedConfirmation();
    // Replaces the slave link event by the caller's, which the link manager then owns.
    void OverrideSlaveClient(BaseGateway& gateway, MSlaveLinkEventClient* event);

    // Master side, called by the master's handler.
    void TerminateClient(int32_t id);
    void ActivateMasterSisci(bool sisci, int32_t id);
    void OnTcpMasterDisconnection(int32_t id);
    void OnSisciMasterDisconnection();

    // Slave side: the master was heard; the slave's link event was polled, or closed; the time-out
    // rule; its firing.
    void SlaveKeepAlive(int32_t id);
    void SlaveLinkPolled(int32_t id);
    void SlaveLinkClosed(int32_t id);
    void SlaveAddTimeOutSchedule();
    void ActivateSlaveSisci(bool sisci);
    bool SlaveTimeOut(const char* text);
    bool SlaveSisciTimeOut(const char* text);
    MSchedulerTimeOut* GetSisciTimeOutRule() const { return mSisciTimeOutRule; }
    // The segment id a master service gives: leading blanks and '0' skipped, the characters up
    // to the first '.' or the end, the first 8 of them or right-aligned with '0'.
    static void SegmentIdFromService(const std::string& service, char segmentId[8]);
    int64_t GetKeepAliveNs() const { return mTcpSilence.mKeepAliveNs; }
    MSchedulerTimeOut* GetTimeOutRule() const { return mTimeOutRule; }
    // Monotonic clock reading used for keep-alive, silence and retry delays, replaceable by tests.
    static int64_t (*msNowNs)();
    // Ids outside the table (a slave replays ids from -9999 to 9999) are forwarded.
    bool IsExcluded(int32_t id) const
    {
        return id >= 0 && id < kExcludedIds && mExcluded[static_cast<size_t>(id)];
    }
    // The replication queue; none while the link is not built.
    MComVectorMessageBase* GetQueue() const { return mQueue; }
    // Appends one forwarded entry to the queue as a data packet.
    void Forward(const EventEntry& entry);

    int32_t GetOffset() const { return mOffset; }
    MMapMessage* GetPlaceholderHandler() const { return mPlaceholder; }
    MMapMasterLink* GetMasterHandler() const { return mMasterHandler; }
    MMapSlaveLink* GetSlaveHandler() const { return mSlaveHandler; }
    MMasterLinkEventServer* GetLinkServer() const { return mServer; }
    MSlaveLinkEventClient* GetSlaveEvent() const { return mSlaveEvent; }
    MMasterLinkEventSisci* GetMasterSisciEvent() const { return mMasterSisciEvent; }
    MMapMasterLinkSisci* GetMasterSisciHandler() const { return mMasterSisciHandler; }
    MSlaveLinkEventClientSisci* GetSlaveSisciEvent() const { return mSlaveSisciEvent; }
    MMapSlaveLinkSisci* GetSlaveSisciHandler() const { return mSlaveSisciHandler; }
    int32_t GetSisciClient() const { return mSisciClient; }
    // The adapter, segment, peer node, size and interrupt of the shared-memory channel.
    SisciConfig& GetSisciConfig() { return mSisciConfig; }
    // The interconnect library state: the gateway's unless one was set before the link is built.
    SisciMgr* GetSisciMgr() const { return mSisciMgr; }
    void SetSisciMgr(SisciMgr* manager) { mSisciMgr = manager; }
    // This node's id on the configured adapter, 0 when the library is not there.
    uint32_t GetLocalNodeId() const;
    const char* GetDataHeader() const { return mHeader; }

    // Settings handed over by the gateway's base settings.
    MIpService mMasterService;
    MVectorArg<MIpHostService> mClientAddressList;
    // The text of "Master Addr Service" itself ("host,port"), and whether the setting was given at
    // all (an empty or blank text included): one given empty gives no link.
    std::string mMasterAddressText;
    bool mMasterAddressGiven = false;
    MTimeDuration mConnectionTimeOut;
    MTimeDuration mSisciConnectionTimeOut;
    bool mSlaveServerAlwaysOpen = false;
    MZString<260, MValAccept> mSwapFileName;
    MIntX<uint32_t, 4294967295u, 0u, 0u> mMessageCount;
    MIntX<uint32_t, 4294967295u, 0u, 0u> mBufferSizeKb;
    // "Master Sisci": run the shared-memory channel beside the TCP link.
    bool mSisci = false;
    // Address the link server binds to, and the peers it serves.
    std::string mMasterLinkHost = "127.0.0.1";
    MVectorArg<std::string> mSlaveAllowedHosts;
    // The settings the master service, the client addresses and the connection time-out came
    // from, named in the records that refuse them.
    std::string mMasterServiceSetting = "MASTER_ADDR_SERVICE";
    std::string mClientAddressSetting = "MASTER_ADDR_SERVICE";
    std::string mConnectionTimeOutSetting = "TIMEOUT_FOR_MASTERSLAVELINK";

    // A master sends a HeartBeat after this long without sending; a slave's connection time-out
    // must let at least three of them pass, or an idle master looks silent.
    static constexpr int64_t kHeartBeatSeconds = 2;
    static constexpr int64_t kMinTimeOutSeconds = 3 * kHeartBeatSeconds;
    // The range of "Buffer Size Kb": a block of the ring queue holds the longest message it takes
    // (65535 bytes) and is allocated whole.
    static constexpr uint32_t kMinBufferSizeKb = 64;
    static constexpr uint32_t kMaxBufferSizeKb = 1048576;
    // The longest pass of a running slave's loop beyond its selector's wait: of a longer gap
    // between two polls of its link, the rest is time it did not run.
    static constexpr int64_t kRunningPassNs = 1000000000ll;
    // How soon a slave that has not read its link lately decides again, once it has.
    static constexpr int64_t kReadFirstNs = 100000000ll;
    // The range of "Nb Message", the messages the ring queue holds before it reuses its blocks: a
    // restarted slave reads back up to 100 messages before its last one, and until the ring holds
    // that many its memory grows with every message (16777216 index entries alone take 384 MiB).
    static constexpr uint32_t kMinMessageCount = 100;
    static constexpr uint32_t kMaxMessageCount = 16777216;

private:
    // Refuses, with a critical record and exit code 1, a link setting the link cannot work with.
    void CheckLinkSettings(BaseGateway& gateway) const;
    // What a slave knows of its master's silence on one link (monotonic readings): when it last
    // heard the master, when it last polled the link, and since when it puts its decision off
    // to read the link first (0: it does not).
    struct Silence
    {
        int64_t mKeepAliveNs = 0;
        int64_t mLastPollNs = 0;
        int64_t mPutOffSinceNs = 0;
    };
    // Whether the master is silent on the link for the time-out: false while the deadline lies
    // ahead (the rule then fires at it) or while the slave first reads its link.
    bool IsSilent(MSchedulerTimeOut* rule, Silence& silence, const MTimeDuration& timeOut);
    void DueIn(MSchedulerTimeOut* rule, int64_t nanoseconds);

    BaseGateway& mGateway;
    MMapMessage* mPlaceholder = nullptr;
    MComVectorMessageBase* mQueue = nullptr;
    MMapMasterLink* mMasterHandler = nullptr;
    MMapSlaveLink* mSlaveHandler = nullptr;
    MMasterLinkEventServer* mServer = nullptr;
    MSlaveLinkEventClient* mSlaveEvent = nullptr;
    MSchedulerTimeOut* mTimeOutRule = nullptr;
    Silence mTcpSilence;
    Silence mSisciSilence;
    // The longest pass of the running loop: the selector's wait and kRunningPassNs.
    int64_t mRunningPassNs = kRunningPassNs;
    // This slave asked the manager to become master and has not heard its master since.
    bool mAskedToBeMaster = false;
    MMapMasterLinkSisci* mMasterSisciHandler = nullptr;
    MMapSlaveLinkSisci* mSlaveSisciHandler = nullptr;
    MMasterLinkEventSisci* mMasterSisciEvent = nullptr;
    MSlaveLinkEventClientSisci* mSlaveSisciEvent = nullptr;
    MSchedulerTimeOut* mSisciTimeOutRule = nullptr;
    SisciConfig mSisciConfig = SisciConfig::Make(0, 0, 0, 0, 0);
    SisciMgr* mSisciMgr = nullptr;
    int32_t mSisciClient = 0;
    char mHeader[16] = {'D', ' '};
    int32_t mOffset = 0;
    std::array<bool, kExcludedIds> mExcluded{};
};
