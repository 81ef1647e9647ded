/*
 * Passes blocks of frames through shared memory, using sequence numbers for the handshake. The
 * sender copies data into the peer's segment and then publishes the length and the next block
 * number. The receiver waits in its own segment for the number it expects, copies the block to its
 * private buffer and writes that number back as the acknowledgement. The sender starts another
 * block only when the acknowledgement equals its last number.
 */
#include "SisciBuffering.h"

#include "MError.h"
#include "MEventSocketSelect.h"
#include "MSourcePath.h"
#include "MTrace.h"
#include "SisciMgr.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>

void SisciTraceBlock(const char* prefix, const char* data, uint64_t length)
{
    if (tttt == nullptr)
        return;
    std::string line = std::string(prefix) + "Len[" + std::to_string(length) + "]: ";
    for (uint64_t i = 0; i < length; ++i)
    {
        const unsigned char byte = static_cast<unsigned char>(data[i]);
        if (std::isprint(byte))
            line += char(byte);
        else
        {
            char hex[8];
            std::snprintf(hex, sizeof(hex), "[%x]", byte);
            line += hex;
        }
    }
    *tttt << line << std::endl;
}

SisciBufferingIn::SisciBufferingIn(SisciMgr& manager, volatile SisciMsgSide* own, volatile SisciMsgSide* peer,
                                   uint64_t ownSize, sci_map_t ownMap)
    : MSocketBufferIn(nullptr, std::max<uint64_t>(ownSize, 65536)), mManager(manager), mOwn(own), mPeer(peer),
      mOwnSize(ownSize), mOwnMap(ownMap)
{
}

const char* SisciBufferingIn::GetComMessage(unsigned long long& size, bool& tookBlock)
{
    tookBlock = false;
    size = 0;
    // Frames left from the last block are handed out first, because taking a new block overwrites
    // mBuffer from its start.
    if (mStart < mEnd)
    {
        const char* message = GetBufferMessage(size);
        if (message != nullptr || size == msBroken)
            return message;
    }
    // Acquire pairs with the sender's release store, so length and data are read only after the
    // block number is seen.
    if (mOwn->mBlockSeq.load(std::memory_order_acquire) != mExpectedSeq)
    {
        size = 0;
        return nullptr;
    }
    const uint64_t length = mOwn->mBlockLen.load(std::memory_order_acquire);
    // A block longer than the data area or the receive buffer is not one a peer can write.
    if (length > mOwnSize - SisciMsgSide::kHeaderSize || length > mBufSize)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "SISCI block of %llu bytes exceeds the segment, disconnect",
               static_cast<unsigned long long>(length));
        size = msBroken;
        return nullptr;
    }
    sci_error_t error = SCI_ERR_OK;
    mManager.Interface().MemCpy(mBuffer, mOwn->mData, size_t(length), 0, &error);
    if (error != SCI_ERR_OK)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "SCIMemCpy failed: %x", unsigned(error));
        size = msBroken;
        return nullptr;
    }
    // Acknowledge only after the copy: from here on the peer may overwrite the data area. The
    // first block is answered with 1, and 2 is expected next.
    mPeer->mAckSeq.store(mExpectedSeq, std::memory_order_release);
    ++mExpectedSeq;
    mManager.Interface().Flush(0);
    tookBlock = true;
    if (MTrace::mTraceLevel >= 6)
        SisciTraceBlock("SISCI RECV ", mBuffer, length);
    mStart = 0;
    mEnd = length;
    return GetBufferMessage(size);
}

SisciBufferingOut::SisciBufferingOut(SisciMgr& manager, volatile SisciMsgSide* own,
                                     volatile SisciMsgSide* peer, uint64_t peerSize, sci_map_t peerMap,
                                     MComVectorMessageBase* queue, unsigned long long messagesPerBatch)
    : MSocketBufferOut(queue, nullptr, messagesPerBatch, peerSize - SisciMsgSide::kHeaderSize, false),
      mManager(manager), mOwn(own), mPeer(peer), mPeerSize(peerSize), mPeerMap(peerMap)
{
    // With block number 0 the peer's receiver, which first expects 1, finds nothing to take until
    // the first Send.
    mPeer->mAckSeq.store(0, std::memory_order_relaxed);
    mPeer->mBlockSeq.store(0, std::memory_order_relaxed);
    mPeer->mBlockLen.store(0, std::memory_order_release);
    mManager.Interface().Flush(0);
}

int SisciBufferingOut::Send(const char* data, size_t length)
{
    // The data area holds a single block, so writing before the peer has echoed the last number
    // would destroy unread data. Before the first block both numbers are 0 and the test passes.
    if (mOwn->mAckSeq.load(std::memory_order_acquire) != mLastSeq)
    {
        MEventSocketSelect::mDontWaitNextTime = true;
        if (MTrace::mTraceLevel >= 5 && tttt != nullptr)
            *tttt << "SisciBufferingOut::Send Full" << std::endl;
        return 0;
    }
    sci_error_t error = SCI_ERR_OK;
    mManager.Interface().MemCpy(const_cast<char*>(mPeer->mData), data, length, 0, &error);
    if (error != SCI_ERR_OK)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "SCIMemCpy failed: %x", unsigned(error));
        return -1;
    }
    // Data and length first, then the block number.
    mPeer->mBlockLen.store(length, std::memory_order_release);
    mManager.Interface().Flush(0);
    // The number grows only after a successful copy, so a failed one leaves mLastSeq equal to the
    // acknowledgement.
    ++mLastSeq;
    mPeer->mBlockSeq.store(mLastSeq, std::memory_order_release);
    mManager.Interface().Flush(0);
    if (MTrace::mTraceLevel >= 6)
        SisciTraceBlock("SISCI SEND ", data, length);
    return int(length);
}
