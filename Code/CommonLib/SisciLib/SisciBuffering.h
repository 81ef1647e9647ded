#pragma once
// The two sides of the shared-memory link: blocks of length-prefixed frames written into the
// peer's segment and taken out of the own one, one block in flight per direction.

#include "MSocketBufferIn.h"
#include "MSocketBufferOut.h"
#include "Sisci.h"

#include <atomic>
#include <cstdint>

class SisciMgr;

// Header at the start of each shared segment, followed by the data area. Each word has one
// writer: the block words the peer's send side, the acknowledgement the peer's receive side.
struct SisciMsgSide
{
    std::atomic<uint64_t> mAckSeq;
    std::atomic<uint64_t> mBlockSeq;
    std::atomic<uint64_t> mBlockLen;
    char mData[8];

    static constexpr uint64_t kHeaderSize = 24;
};
static_assert(offsetof(SisciMsgSide, mData) == SisciMsgSide::kHeaderSize);
static_assert(std::atomic<uint64_t>::is_always_lock_free);

// Appends the trace dump "<prefix>Len[n]: " and the bytes (non-printable ones as [hex]).
void SisciTraceBlock(const char* prefix, const char* data, uint64_t length);

class SisciBufferingIn : public MSocketBufferIn
{
public:
    SisciBufferingIn(SisciMgr& manager, volatile SisciMsgSide* own, volatile SisciMsgSide* peer,
                     uint64_t ownSize, sci_map_t ownMap);

    // The next incoming message, or null with size 0 (nothing) or msBroken (the link must go
    // down); tookBlock tells whether this call took a new block out of the own segment.
    const char* GetComMessage(unsigned long long& size, bool& tookBlock);

private:
    SisciMgr& mManager;
    volatile SisciMsgSide* mOwn;
    volatile SisciMsgSide* mPeer;
    uint64_t mOwnSize;
    sci_map_t mOwnMap;
    uint64_t mExpectedSeq = 1;
};

class SisciBufferingOut : public MSocketBufferOut
{
public:
    // Clears the peer's header words.
    SisciBufferingOut(SisciMgr& manager, volatile SisciMsgSide* own, volatile SisciMsgSide* peer,
                      uint64_t peerSize, sci_map_t peerMap, MComVectorMessageBase* queue,
                      unsigned long long messagesPerBatch);

    // Writes the frames as one block: the length, 0 while the peer has not taken the last
    // block, -1 on failure.
    int Send(const char* data, size_t length) override;

private:
    SisciMgr& mManager;
    volatile SisciMsgSide* mOwn;
    volatile SisciMsgSide* mPeer;
    uint64_t mPeerSize;
    sci_map_t mPeerMap;
    uint64_t mLastSeq = 0;
};
