#pragma once
// An event of the loop that exchanges messages with one peer process over a shared-memory
// cluster interconnect: it creates its own segment, connects to the peer's segment of the
// same id, reports link up and down as technical messages ('C', 'D'), delivers incoming
// messages as entries and sends the outgoing queue as blocks.

#include "MEvent.h"
#include "MEventTimePart.h"
#include "Sisci.h"

#include <atomic>
#include <cstdint>
#include <string>

class MComVectorMessageBase;
class MEventSocketSelect;
class MSocketBufferingOut;
class SisciBufferingIn;
class SisciMgr;
struct SisciMsgSide;

// The link's configuration: five fixed-width decimal texts (a non-digit counts 0).
struct SisciConfig
{
    char mAdapterNo[4];
    char mSegmentId[8];
    char mRemoteNodeId[4];
    char mSizeKb[8];
    char mInterruptNo[8];

    // Fills the fields from numbers (zero-padded).
    static SisciConfig Make(uint32_t adapterNo, uint32_t segmentId, uint32_t remoteNodeId, uint32_t sizeKb,
                            uint32_t interruptNo);
    static uint32_t Value4(const char* text);
    static uint32_t Value8(const char* text);
};

// Callback events the interconnect leaves for the poll step: the library writes, the poll
// step reads; an entry is stored before the write count moves.
struct SisciLocalRing
{
    struct Entry
    {
        int32_t mReason;
        uint32_t mNodeId;
    };
    Entry mEntries[128];
    std::atomic<uint64_t> mRead;
    std::atomic<uint64_t> mWrite;
};
struct SisciRemoteRing
{
    int32_t mEntries[128];
    std::atomic<uint64_t> mRead;
    std::atomic<uint64_t> mWrite;
};

struct SisciHandles
{
    sci_desc_t mDesc = nullptr;
    sci_local_segment_t mLocalSegment = nullptr;
    sci_remote_segment_t mRemoteSegment = nullptr;
    sci_map_t mLocalMap = nullptr;
    sci_map_t mRemoteMap = nullptr;
    sci_local_interrupt_t mLocalInterrupt = nullptr;
    sci_remote_interrupt_t mRemoteInterrupt = nullptr;
    volatile SisciMsgSide* mRemoteSide = nullptr;
    volatile SisciMsgSide* mLocalSide = nullptr;
    SisciBufferingIn* mIn = nullptr;
    MSocketBufferingOut* mOut = nullptr;
    SisciLocalRing mLocalRing{};
    SisciRemoteRing mRemoteRing{};
};

class SisciEvent : public MEvent
{
public:
    enum LocalState : int32_t
    {
        LocalNotOpen = 0,
        LocalOpen = 1,
        LocalCreated = 2,
        LocalPrepared = 3,
        LocalMapped = 4,
        LocalAvailable = 5,
        LocalClientConnected = 6,
        LocalClientLost = 7,
        LocalFatal = 8,
    };
    enum RemoteState : int32_t
    {
        RemoteNotOpen = 0,
        RemoteDisconnected = 1,
        RemoteConnecting = 2,
        RemoteConnected = 3,
        RemoteNotOperational = 4,
        RemoteFatal = 8,
    };

    SisciEvent(int32_t id, MEventMediator* mediator, MEventSocketSelect* selector,
               MComVectorMessageBase* queue, SisciMgr& manager, const SisciConfig& config, bool output,
               bool input);
    ~SisciEvent() override;

    // 7 a technical entry, 3 an incoming message, 0 nothing.
    int PrepareInfo(bool) override;
    // 2 when messages went out, else 0.
    int SendInfo(MEventLog* log) override;
    const char* GetActiveInfo(uint64_t& size) override;
    bool Disconnect() override;
    void set_Actif(bool on) override;

    virtual MSocketBufferingOut* get_MSocketBufferingOut(volatile SisciMsgSide* own,
                                                         volatile SisciMsgSide* peer, uint64_t peerSize,
                                                         sci_map_t peerMap, MComVectorMessageBase* queue,
                                                         unsigned long long batch);

    void SetLocalState(LocalState state) { mLocalState = state; }
    void SetRemoteState(RemoteState state) { mRemoteState = state; }
    LocalState GetLocalState() const { return mLocalState; }
    RemoteState GetRemoteState() const { return mRemoteState; }
    void UpdateConfigFields();
    bool ProcessLocal();
    bool ProcessRemote();
    bool CheckConnectionChange();
    bool MapRemoteSegment();
    void DisconnectLocalSegment();
    void DisconnectRemoteSegment();
    void ProcessIrq();
    void TriggerIrq();

    MSocketBufferingOut* GetBufferingOut() const { return mHandles->mOut; }
    bool IsLinkUp() const { return mConnected; }
    const std::string& GetLocalName() const { return mLocalName; }
    const std::string& GetRemoteName() const { return mRemoteName; }
    uint32_t GetLocalSize() const { return mLocalSize; }
    const char* GetTechMsg() const { return mTechMsg; }
    SisciConfig& Config() { return mConfig; }

    static sci_callback_action_t LocalSegmentCallback(void* arg, sci_local_segment_t segment,
                                                      sci_segment_cb_reason_t reason, uint32_t nodeId,
                                                      uint32_t adapterNo, sci_error_t status);
    static sci_callback_action_t RemoteSegmentCallback(void* arg, sci_remote_segment_t segment,
                                                       sci_segment_cb_reason_t reason, sci_error_t status);
    static sci_callback_action_t InterruptCallback(void* arg, sci_local_interrupt_t interrupt,
                                                   sci_error_t status);

private:
    void Report(int level, const char* format, const std::string& name, sci_error_t error) const;
    void SetTechnical(int32_t reason, uint32_t nodeId);
    // The configured size gives a segment with room for a frame after its header.
    bool SizeUsable() const;

    SisciConfig mConfig;
    SisciHandles* mHandles;
    MEventSocketSelect* mSelector;
    MComVectorMessageBase* mQueue;
    SisciMgr& mManager;
    LocalState mLocalState = LocalNotOpen;
    RemoteState mRemoteState = RemoteNotOpen;
    uint32_t mAdapterNo = 0;
    uint32_t mRemoteNodeId = 0;
    uint32_t mSegmentId = 0;
    uint32_t mLocalSize = 0;
    uint64_t mSizeBytes = 0;
    uint64_t mRemoteSize = 0;
    unsigned long long mActiveSize = 0;
    const char* mActiveMessage = nullptr;
    std::string mLocalName;
    std::string mRemoteName;
    char mTechMsg[9];
    MEventTimePart mTimePart;
    bool mLocalInterrupt = false;
    bool mRemoteInterrupt = false;
    int32_t mIrqFd = -1;
    int32_t mInterruptWord = -1;
    bool mConnected = false;
    // A link change left by a receive or send failure, delivered at the next poll.
    bool mPendingChange = false;
};
