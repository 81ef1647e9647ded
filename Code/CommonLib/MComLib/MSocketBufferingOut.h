#pragma once
// Send side of a framed stream connection: frames queued messages (start byte, payload, end
// byte, optional check byte) into one send buffer, a bounded batch per call, control messages
// first, and hands the buffer to the socket in one send.

#include "MComVectorMessageMaster.h"

#include <cstddef>
#include <cstdint>

class MComVectorMessageBase;
class MEventLog;
class MSocket;
class MSocketAddress;
class MSocketBufferingOut;

// Packs the messages of one queue into a send side's buffer.
class MSocketBufferingOutBulkerBase
{
public:
    virtual ~MSocketBufferingOutBulkerBase() = default;
    virtual MSocketBufferingOutBulkerBase* Clone() const = 0;
    // The number of messages packed.
    virtual int BulkMessages(MComVectorMessageBase* queue, MSocketBufferingOut& out, MEventLog* log,
                             int32_t id) = 0;
};

// Reaches the queue through its virtual operations.
class MSocketBufferingOutBulkerGeneric : public MSocketBufferingOutBulkerBase
{
public:
    MSocketBufferingOutBulkerBase* Clone() const override { return new MSocketBufferingOutBulkerGeneric; }
    int BulkMessages(MComVectorMessageBase* queue, MSocketBufferingOut& out, MEventLog* log,
                     int32_t id) override;
};

// Reads a queue of a known type directly, writing through the send side's virtual framing.
template <class Queue> class MTSocketBufferingOutControlBulker : public MSocketBufferingOutBulkerBase
{
public:
    MSocketBufferingOutBulkerBase* Clone() const override
    {
        return new MTSocketBufferingOutControlBulker<Queue>;
    }
    int BulkMessages(MComVectorMessageBase* queue, MSocketBufferingOut& out, MEventLog* log,
                     int32_t id) override;
};

// Reads a queue of a known type directly and frames with a known send side's framing.
template <class Queue, class Out> class MTSocketBufferingOutBulker : public MSocketBufferingOutBulkerBase
{
public:
    MSocketBufferingOutBulkerBase* Clone() const override
    {
        return new MTSocketBufferingOutBulker<Queue, Out>;
    }
    int BulkMessages(MComVectorMessageBase* queue, MSocketBufferingOut& out, MEventLog* log,
                     int32_t id) override;
};

class MSocketBufferingOut
{
public:
    static constexpr uint64_t msMinFreeSpace = 16384;

    MSocketBufferingOut(MComVectorMessageBase* queue, MSocket* socket, unsigned char startByte,
                        unsigned char endByte, bool checkByte, unsigned long long messagesPerBatch,
                        unsigned long long bufferSize, bool exactFit);
    MSocketBufferingOut(const MSocketBufferingOut&) = delete;
    MSocketBufferingOut& operator=(const MSocketBufferingOut&) = delete;

    // Appends one frame at the write position; the caller made sure it fits.
    virtual void WriteMessage(const char* payload, size_t length);
    // Bytes the socket took, 0 when it would block, negative on failure.
    virtual int Send(const char* data, size_t length);
    virtual ~MSocketBufferingOut();
    virtual bool CreatePassive(MSocketAddress* local, int backlog, MSocketAddress* remote);
    virtual bool CreateActive(MSocketAddress* remote, MSocketAddress* local);
    // Negative when the link failed, 0 when nothing more can be done now, positive when bytes
    // were handed over or remain.
    virtual int SendMessages(MEventLog* log, int32_t id);
    virtual bool SendCommMessage(const void* data, unsigned long long length);
    virtual void PushBackHeartBeat(MComVectorMessageBase* controlQueue);
    virtual void PushBackControl(const void* data, unsigned long long length);
    virtual void PushBackControl2(const void* first, unsigned long long firstLength, const void* second,
                                  unsigned long long secondLength);
    virtual void ControlClear();

    // Empties the send buffer.
    void Init();
    unsigned char ComputeBCC(const char* payload, uint32_t length) const;
    // 0 nothing pending, 1 part sent, 2 failure, 3 nothing taken, 4 all sent.
    int FlushBulkBuffer();
    void OverrideBulker(MSocketBufferingOutBulkerBase* bulker);

    // Frame size of a payload and the free space it needs under the space rule.
    // Length-prefixed frames: 4 length bytes, the payload, 0x03 and blanks to a multiple of 4;
    // a payload they cannot carry (65536 bytes or more) has no frame size (SIZE_MAX).
    size_t FrameSize(size_t length) const
    {
        if (!mLengthPrefixed)
            return length + mMarkerBytes;
        return length < kMaxPrefixedPayload + 1 ? 4 + ((length + 4) & ~size_t(3)) : SIZE_MAX;
    }
    size_t SpaceNeeded(size_t frame) const
    {
        return mExactFit || frame > mMinFreeSpace ? frame : size_t(mMinFreeSpace);
    }
    size_t FreeSpace() const { return size_t(mBulkEnd - mBulkWrite); }
    bool IsEmptyBuffer() const { return mBulkWrite == mBulkBegin; }
    size_t PendingBytes() const { return size_t(mBulkWrite - mBulkSent); }
    // A frame too large for the whole buffer is dropped with an error record instead of
    // holding back every message behind it.
    bool RefuseOversized(size_t frame);

    unsigned char GetStartMarker() const { return mStartMarker; }
    unsigned char GetEndMarker() const { return mEndMarker; }
    bool GetWithBCC() const { return mWithBCC; }
    unsigned long long GetMaxMessageToSendPerBatch() const { return mMaxMessageToSendPerBatch; }
    MComVectorMessageBase* GetQueue() const { return mQueue; }
    void SetQueue(MComVectorMessageBase* queue) { mQueue = queue; }
    MComVectorMessageMaster& GetControlQueue() { return mControlQueue; }
    const char* GetDescription() const { return mDescription; }

    MSocket* mSocket;
    bool mSendQueueEnabled = true;
    bool mLogControl = false;
    bool mHeartbeatOn = false;
    int64_t mHeartbeatIntervalNs = 0;
    int64_t mLastHeartbeatNs;
    bool mAllowReconnect = true;

protected:
    unsigned char mStartMarker;
    unsigned char mEndMarker;
    bool mWithBCC;
    char* mBulkBegin;
    char* mBulkEnd;
    char* mBulkWrite;
    char* mBulkSent;
    uint64_t mBulkSize;
    uint64_t mMinFreeSpace = msMinFreeSpace;
    MComVectorMessageBase* mQueue;
    MSocketBufferingOutBulkerBase* mBulker;
    MSocketBufferingOutBulkerBase* mControlBulker;
    unsigned long long mMaxMessageToSendPerBatch;
    char mDescription[101];
    MComVectorMessageMaster mControlQueue;
    bool mExactFit;
    uint64_t mMarkerBytes;
    // Set by the length-prefixed send side.
    bool mLengthPrefixed = false;
    static constexpr size_t kMaxPrefixedPayload = 65535;
};

// Variant that sends each message by itself, unframed, straight to the socket.
class MSocketBufferingMsgOut : public MSocketBufferingOut
{
public:
    using MSocketBufferingOut::MSocketBufferingOut;
    int SendMessages(MEventLog* log, int32_t id) override;

private:
    int WriteMessages(MComVectorMessageBase* queue, MEventLog* log, int32_t id);
    uint64_t mSentCount = 0;
};

// Shared by the bulkers: logs one packed message as an 'O' entry.
void MSocketBufferingOutLog(MEventLog* log, int32_t id, const char* payload, size_t length);
// Tells the selector that more work is pending, so its next wait does not block.
void MSocketBufferingOutDontWait();
// Adds packed messages to the socket's count of sent messages.
void MSocketBufferingOutCountSent(MSocketBufferingOut& out, int count);

// Queue side of the packing loop through the queue's virtual operations.
struct MSocketBufferingOutVirtualQueue
{
    MComVectorMessageBase* mQueue;
    const char* GetMsg(size_t& length) const { return mQueue->GetMsg(length, mQueue->GetPos()); }
    void SetNextPos() const { mQueue->SetNextPos(); }
    bool StillMessageToSend() const { return mQueue->StillMessageToSend(); }
};

// Queue side of the packing loop called directly on a queue of a known type. With UntilEmpty
// the loop goes on until the queue gives no message, without asking whether any is left.
template <class Queue, bool UntilEmpty> struct MSocketBufferingOutDirectQueue
{
    Queue* mQueue;
    const char* GetMsg(size_t& length) const
    {
        return mQueue->Queue::GetMsg(length, mQueue->Queue::GetPos());
    }
    void SetNextPos() const { mQueue->Queue::SetNextPos(); }
    bool StillMessageToSend() const
    {
        if constexpr (UntilEmpty)
            return true;
        else
            return mQueue->Queue::StillMessageToSend();
    }
};

// The packing loop of the bulkers: frames messages from the queue's position into the send
// buffer until the queue has none, the buffer is full or the batch limit is reached (the last
// two tell the selector not to wait). A frame too large for the whole buffer is dropped.
// DirectWrite frames with Out's own WriteMessage instead of the virtual one. The number packed.
template <bool DirectWrite, class Out, class QueueCalls>
int MSocketBufferingOutPack(Out& out, QueueCalls queue, MEventLog* log, int32_t id)
{
    int count = 0;
    do
    {
        size_t length = 0;
        const char* data = queue.GetMsg(length);
        if (!data)
            break;
        const size_t frame = out.FrameSize(length);
        if (out.FreeSpace() < out.SpaceNeeded(frame))
        {
            if (out.RefuseOversized(frame))
            {
                queue.SetNextPos();
                continue;
            }
            MSocketBufferingOutDontWait();
            break;
        }
        if constexpr (DirectWrite)
            out.Out::WriteMessage(data, length);
        else
            out.WriteMessage(data, length);
        queue.SetNextPos();
        if (log)
            MSocketBufferingOutLog(log, id, data, length);
        ++count;
        const unsigned long long batch = out.GetMaxMessageToSendPerBatch();
        if (batch != 0 && uint64_t(count) >= batch)
        {
            MSocketBufferingOutDontWait();
            break;
        }
    } while (queue.StillMessageToSend());
    MSocketBufferingOutCountSent(out, count);
    return count;
}

template <class Queue>
int MTSocketBufferingOutControlBulker<Queue>::BulkMessages(MComVectorMessageBase* base,
                                                           MSocketBufferingOut& out, MEventLog* log,
                                                           int32_t id)
{
    return MSocketBufferingOutPack<false>(
        out, MSocketBufferingOutDirectQueue<Queue, true>{static_cast<Queue*>(base)}, log, id);
}

template <class Queue, class Out>
int MTSocketBufferingOutBulker<Queue, Out>::BulkMessages(MComVectorMessageBase* base,
                                                         MSocketBufferingOut& out, MEventLog* log, int32_t id)
{
    Queue* queue = static_cast<Queue*>(base);
    if (!queue->Queue::StillMessageToSend() || !queue->Queue::SetIdentifier(id))
        return 0;
    return MSocketBufferingOutPack<true>(static_cast<Out&>(out),
                                         MSocketBufferingOutDirectQueue<Queue, false>{queue}, log, id);
}
