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
    int BulkMessages(MComVectorMessageBase* queue, MSocketBufferingOut& out, MEventLog* log, int32_t id) override;
};

// Reads a queue of a known type directly, writing through the send side's virtual framing.
template <class Queue> class MTSocketBufferingOutControlBulker : public MSocketBufferingOutBulkerBase
{
public:
    MSocketBufferingOutBulkerBase* Clone() const override { return new MTSocketBufferingOutControlBulker<Queue>; }
    int BulkMessages(MComVectorMessageBase* queue, MSocketBufferingOut& out, MEventLog* log, int32_t id) override;
};

// Reads a queue of a known type directly and frames with a known send side's framing.
template <class Queue, class Out> class MTSocketBufferingOutBulker : public MSocketBufferingOutBulkerBase
{
public:
    MSocketBufferingOutBulkerBase* Clone() const override { return new MTSocketBufferingOutBulker<Queue, Out>; }
    int BulkMessages(MComVectorMessageBase* queue, MSocketBufferingOut& out, MEventLog* log, int32_t id) override;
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
    size_t FrameSize(size_t length) const { return length + mMarkerBytes; }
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

    template <class Queue> friend class MTSocketBufferingOutControlBulker;
    template <class Queue, class Out> friend class MTSocketBufferingOutBulker;
    friend class MSocketBufferingOutBulkerGeneric;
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

template <class Queue>
int MTSocketBufferingOutControlBulker<Queue>::BulkMessages(MComVectorMessageBase* base, MSocketBufferingOut& out,
                                                           MEventLog* log, int32_t id)
{
    Queue* queue = static_cast<Queue*>(base);
    int count = 0;
    for (;;)
    {
        size_t length = 0;
        const char* data = queue->Queue::GetMsg(length, queue->Queue::GetPos());
        if (!data)
            break;
        const size_t frame = out.FrameSize(length);
        if (out.FreeSpace() < out.SpaceNeeded(frame))
        {
            if (out.RefuseOversized(frame))
            {
                queue->Queue::SetNextPos();
                continue;
            }
            MSocketBufferingOutDontWait();
            break;
        }
        out.WriteMessage(data, length);
        queue->Queue::SetNextPos();
        if (log)
            MSocketBufferingOutLog(log, id, data, length);
        ++count;
        if (out.mMaxMessageToSendPerBatch != 0 && uint64_t(count) >= out.mMaxMessageToSendPerBatch)
        {
            MSocketBufferingOutDontWait();
            break;
        }
    }
    MSocketBufferingOutCountSent(out, count);
    return count;
}

template <class Queue, class Out>
int MTSocketBufferingOutBulker<Queue, Out>::BulkMessages(MComVectorMessageBase* base, MSocketBufferingOut& out,
                                                         MEventLog* log, int32_t id)
{
    Queue* queue = static_cast<Queue*>(base);
    Out& typed = static_cast<Out&>(out);
    if (!queue->Queue::StillMessageToSend() || !queue->Queue::SetIdentifier(id))
        return 0;
    int count = 0;
    do
    {
        size_t length = 0;
        const char* data = queue->Queue::GetMsg(length, queue->Queue::GetPos());
        if (!data)
            break;
        const size_t frame = typed.FrameSize(length);
        if (typed.FreeSpace() < typed.SpaceNeeded(frame))
        {
            if (typed.RefuseOversized(frame))
            {
                queue->Queue::SetNextPos();
                continue;
            }
            MSocketBufferingOutDontWait();
            break;
        }
        typed.Out::WriteMessage(data, length);
        queue->Queue::SetNextPos();
        if (log)
            MSocketBufferingOutLog(log, id, data, length);
        ++count;
        if (typed.mMaxMessageToSendPerBatch != 0 && uint64_t(count) >= typed.mMaxMessageToSendPerBatch)
        {
            MSocketBufferingOutDontWait();
            break;
        }
    } while (queue->Queue::StillMessageToSend());
    MSocketBufferingOutCountSent(out, count);
    return count;
}
