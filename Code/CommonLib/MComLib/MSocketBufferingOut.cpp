/*
 * Moves queued messages to a socket, either framed together in one send buffer or one by one. In
 * the framed path SendMessages first flushes what an earlier call left, then lets the bulkers pack
 * the control queue and after it the data queue, and flushes again. The buffer keeps mBulkBegin <=
 * mBulkSent <= mBulkWrite <= mBulkEnd, with the unsent bytes between mBulkSent and mBulkWrite. The
 * unframed variant keeps the same queue order but leaves a message in its queue until the socket
 * takes it. Both ask the selector not to block when work may remain.
 */
#include "MSocketBufferingOut.h"

#include "MComReport.h"
#include "MError.h"
#include "MEventLog.h"
#include "MEventMediator.h"
#include "MEventSocketSelect.h"
#include "MGlobalTime.h"
#include "MSocket.h"

#include <chrono>
#include <cstdio>
#include <cstring>

namespace
{

// Heartbeat periods run on the monotonic clock: a step of the wall clock (or, on a slave, the held
// time of its master's entries) neither silences the link for the length of the step nor sends
// heartbeats in a burst.
int64_t HeartbeatNowNs()
{
    return MMonotonicClock::Now();
}

void TraceFull(const char* text)
{
    if (MComTraceLevel() >= 5)
        MComTrace(text);
}
} // namespace

void MSocketBufferingOutLog(MEventLog* log, int32_t id, const char* payload, size_t length)
{
    EventEntry entry;
    entry.mId = id;
    entry.mTime = MEventMediator::CurrentTime();
    entry.mDirection = EVENT_DIRECTION::OUT;
    entry.mSize = length;
    entry.mData = payload;
    log->WriteInfo(entry);
}

// The flag is a static member, so it concerns the selector's next wait as a whole and not a single
// connection.
void MSocketBufferingOutDontWait()
{
    MEventSocketSelect::mDontWaitNextTime = true;
}

// Counts messages when they are packed, which can be before their bytes leave the buffer.
void MSocketBufferingOutCountSent(MSocketBufferingOut& out, int count)
{
    if (out.mSocket && count > 0)
        out.mSocket->GetStat().NbSentMsg += uint32_t(count);
}

int MSocketBufferingOutBulkerGeneric::BulkMessages(MComVectorMessageBase* queue, MSocketBufferingOut& out,
                                                   MEventLog* log, int32_t id)
{
    // The identifier has to be set before the first message is read; if the queue refuses it,
    // nothing is packed.
    if (!queue->StillMessageToSend() || !queue->SetIdentifier(id))
        return 0;
    return MSocketBufferingOutPack<false>(out, MSocketBufferingOutVirtualQueue{queue}, log, id);
}

// The queue and the socket are borrowed, while the buffer and both bulkers belong to this object.
// A zero start or end byte means that marker is absent: with both markers and the check byte
// mMarkerBytes is 3, so a payload of 10 makes a frame of 13.
MSocketBufferingOut::MSocketBufferingOut(MComVectorMessageBase* queue, MSocket* socket,
                                         unsigned char startByte, unsigned char endByte, bool checkByte,
                                         unsigned long long messagesPerBatch, unsigned long long bufferSize,
                                         bool exactFit)
    : mSocket(socket), mLastHeartbeatNs(HeartbeatNowNs()), mStartMarker(startByte), mEndMarker(endByte),
      mWithBCC(checkByte), mBulkSize(bufferSize), mQueue(queue),
      mBulker(new MSocketBufferingOutBulkerGeneric),
      mControlBulker(new MTSocketBufferingOutControlBulker<MComVectorMessageMaster>),
      mMaxMessageToSendPerBatch(messagesPerBatch), mControlQueue(100, 100, 1000), mExactFit(exactFit),
      mMarkerBytes((startByte ? 1 : 0) + (endByte ? 1 : 0) + (checkByte ? 1 : 0))
{
    // A size of 0 still gets a real allocation, but mBulkEnd then equals mBulkBegin and FreeSpace
    // is 0.
    mBulkBegin = new char[mBulkSize ? mBulkSize : 1];
    mBulkEnd = mBulkBegin + mBulkSize;
    mBulkWrite = mBulkSent = mBulkBegin;
    mControlQueue.RemoveSentMessages();
    if (queue)
        mControlQueue.SetTracePushes(queue->GetTracePushes());
    std::snprintf(mDescription, sizeof(mDescription),
                  "StartMarker=%2x EndMarker=%2x BCC=%c mMaxMessageToSendPerBatch=%lu", startByte, endByte,
                  checkByte ? 'Y' : 'N', static_cast<unsigned long>(uint32_t(messagesPerBatch)));
}

// Closes the socket without deleting it, so the socket must outlive this object. Bytes still in
// the buffer are discarded, not flushed.
MSocketBufferingOut::~MSocketBufferingOut()
{
    if (mSocket)
        mSocket->Close();
    delete[] mBulkBegin;
    delete mBulker;
    delete mControlBulker;
}

// Does not test for space: callers compare FreeSpace with SpaceNeeded first. The bytes written
// must add up to FrameSize, or that test no longer protects the end of the buffer.
void MSocketBufferingOut::WriteMessage(const char* payload, size_t length)
{
    char* write = mBulkWrite;
    if (mStartMarker)
        *write++ = char(mStartMarker);
    std::memcpy(write, payload, length);
    write += length;
    if (mEndMarker)
        *write++ = char(mEndMarker);
    // The check byte follows the end marker, so a receiver has to expect one more byte after it.
    if (mWithBCC)
        *write++ = char(ComputeBCC(payload, uint32_t(length)));
    mBulkWrite = write;
}

// XOR of the payload and the end marker; the start marker is left out. For the payload "AB" and
// end marker 0x03: 0x41 ^ 0x42 = 0x03, and 0x03 ^ 0x03 = 0x00.
unsigned char MSocketBufferingOut::ComputeBCC(const char* payload, uint32_t length) const
{
    unsigned char bcc = 0;
    for (uint32_t i = 0; i < length; ++i)
        bcc ^= static_cast<unsigned char>(payload[i]);
    return static_cast<unsigned char>(bcc ^ mEndMarker);
}

bool MSocketBufferingOut::RefuseOversized(size_t frame)
{
    // The frame fits an empty buffer, so it is only short of space now; the caller keeps it queued
    // and tries again after a flush.
    if (frame <= mBulkSize)
        return false;
    // SIZE_MAX is FrameSize's answer for a payload the length prefix cannot carry, so it gets its
    // own message instead of a meaningless byte count.
    if (mLengthPrefixed && frame == SIZE_MAX)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL,
               "MSocketBufferOut Try to write message len greater then 64K, refused");
        return true;
    }
    MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL,
           "Message of %u bytes exceeds the send buffer (size %u), dropped", uint32_t(frame),
           uint32_t(mBulkSize));
    return true;
}

int MSocketBufferingOut::Send(const char* data, size_t length)
{
    if (!mSocket)
        return -1;
    return mSocket->Send(data, length, nullptr);
}

bool MSocketBufferingOut::CreatePassive(MSocketAddress* local, int backlog, MSocketAddress* remote)
{
    return mSocket && mSocket->CreatePassive(local, backlog, remote);
}

bool MSocketBufferingOut::CreateActive(MSocketAddress* remote, MSocketAddress* local)
{
    return mSocket && mSocket->CreateActive(remote, local);
}

bool MSocketBufferingOut::SendCommMessage(const void* data, unsigned long long length)
{
    if (!mSocket)
        return false;
    return mSocket->Send(data, uint32_t(length), nullptr) > 0;
}

void MSocketBufferingOut::PushBackHeartBeat(MComVectorMessageBase*) {}

// Only queues the message; it goes out with a later SendMessages, ahead of the data queue.
void MSocketBufferingOut::PushBackControl(const void* data, unsigned long long length)
{
    mControlQueue.push_back(data, size_t(length));
}

void MSocketBufferingOut::PushBackControl2(const void* first, unsigned long long firstLength,
                                           const void* second, unsigned long long secondLength)
{
    mControlQueue.push_back2(first, size_t(firstLength), second, size_t(secondLength));
}

// Frames already packed into the send buffer are not affected and still go out.
void MSocketBufferingOut::ControlClear()
{
    mControlQueue.clear();
}

// Drops unsent bytes as well, including the rest of a partly sent frame, so it suits a new
// connection and not one in use.
void MSocketBufferingOut::Init()
{
    mBulkWrite = mBulkSent = mBulkBegin;
}

// Takes ownership: the bulker must come from new, must not be null and must not be the one already
// set, which is deleted first. A bulker for known types casts the queue and the send side
// unchecked, so its types must match both.
void MSocketBufferingOut::OverrideBulker(MSocketBufferingOutBulkerBase* bulker)
{
    delete mBulker;
    mBulker = bulker;
}

int MSocketBufferingOut::FlushBulkBuffer()
{
    const size_t pending = PendingBytes();
    if (pending == 0)
        return 0;
    const int taken = Send(mBulkSent, pending);
    if (taken < 0)
    {
        TraceFull("\nErro sur le OUT");
        return 2;
    }
    if (taken == 0)
    {
        if (MComTraceLevel() >= 5)
            MComTrace("\nBuffer is full [msg Sent] " + MComEventTimeText());
        return 3;
    }
    if (size_t(taken) == pending)
    {
        mBulkWrite = mBulkSent = mBulkBegin;
        return 4;
    }
    // Only the sent position moves. With 1000 bytes pending and 600 taken, the next call offers
    // the remaining 400, so the stream continues in the middle of a frame if need be.
    mBulkSent += taken;
    TraceFull("\nBuffer is full and send partial");
    return 1;
}

int MSocketBufferingOut::SendMessages(MEventLog* log, int32_t id)
{
    // The clock is read only for heartbeats, which the client never switches on.
    const int64_t now = mHeartbeatOn ? HeartbeatNowNs() : 0;
    // Leftovers go first to keep the byte order. Unless the buffer is emptied, nothing new is
    // packed in this call.
    switch (FlushBulkBuffer())
    {
    case 1:
        return 1;
    case 2:
        return -1;
    case 3:
        return 0;
    default:
        break;
    }
    // Compact: everything pending went out, so packing restarts at the front.
    mBulkWrite = mBulkSent = mBulkBegin;

    if (mHeartbeatOn && now - mLastHeartbeatNs >= mHeartbeatIntervalNs)
    {
        // Restarted even if PushBackHeartBeat adds nothing, as in this class, so the hook runs at
        // most once per interval.
        mLastHeartbeatNs = now;
        PushBackHeartBeat(&mControlQueue);
    }
    if (mControlQueue.GetNbElement() > mControlQueue.GetPos())
    {
        const int packed =
            mControlBulker->BulkMessages(&mControlQueue, *this, mLogControl ? log : nullptr, id);
        if (packed < 0)
            return packed;
        // Packed messages count as traffic and restart the interval, so heartbeats appear only on
        // a link that is otherwise idle.
        if (packed > 0 && mHeartbeatOn)
            mLastHeartbeatNs = now;
        // Control messages remain because the batch limit or the buffer stopped the packing. Data
        // must not overtake them, so the call ends here; the frames packed so far go out with the
        // flush that opens the next call.
        if (mControlQueue.GetNbElement() > mControlQueue.GetPos())
            return packed;
    }
    // Each control message has been copied into the send buffer or dropped as oversized, so the
    // queue can be emptied.
    if (mControlQueue.GetNbElement() > 0)
        mControlQueue.clear();

    // While sending is disabled the data messages stay queued; control messages and heartbeats
    // still go out. The batch limit applies to each queue separately here.
    if (mSendQueueEnabled && mQueue)
    {
        const int packed = mBulker->BulkMessages(mQueue, *this, log, id);
        if (packed < 0)
            return packed;
        if (packed > 0 && mHeartbeatOn)
            mLastHeartbeatNs = now;
    }
    switch (FlushBulkBuffer())
    {
    case 1:
        MSocketBufferingOutDontWait();
        return 1;
    case 2:
        return -1;
    case 3:
        MSocketBufferingOutDontWait();
        return 0;
    // Even after a complete send the selector is asked to return at once, since the batch limit
    // may have left messages queued.
    case 4:
        MSocketBufferingOutDontWait();
        return 1;
    default:
        return 0;
    }
}

// Returns 0 when the queue is done, 2 on failure and 3 when the socket takes nothing or the batch
// limit is reached.
int MSocketBufferingMsgOut::WriteMessages(MComVectorMessageBase* queue, MEventLog* log, int32_t id)
{
    if (!queue->StillMessageToSend())
        return 0;
    do
    {
        size_t length = 0;
        const char* data = queue->GetMsg(length, queue->GetPos());
        if (!data)
            return 0;
        const int taken = Send(data, length);
        if (taken == 0)
        {
            if (MComTraceLevel() >= 5)
                MComTrace("Buffer is full [msg Sent] " + MComEventTimeText());
            return 3;
        }
        if (taken < 0)
        {
            TraceFull("Send error");
            return 2;
        }
        // Advances only after the socket took the message, so one that was refused is offered
        // again next time.
        queue->SetNextPos();
        if (log)
            MSocketBufferingOutLog(log, id, data, length);
        // The count runs on across the control and data queues of one SendMessages call, so both
        // share a single batch limit: with a limit of 10 and 4 control messages, at most 6 data
        // messages follow.
        ++mSentCount;
        if (mMaxMessageToSendPerBatch != 0 && mSentCount >= mMaxMessageToSendPerBatch)
            return 3;
    } while (queue->StillMessageToSend());
    return 0;
}

int MSocketBufferingMsgOut::SendMessages(MEventLog* log, int32_t id)
{
    mSentCount = 0;
    int result = WriteMessages(&mControlQueue, mLogControl ? log : nullptr, id);
    // A control queue that was stopped or failed keeps the data queue from being touched, which
    // preserves the priority of control messages.
    if (result == 0 && mQueue)
    {
        mQueue->SetIdentifier(id);
        result = WriteMessages(mQueue, log, id);
    }
    // Reached only when both queues ended normally. Any message sent in this call restarts the
    // interval; otherwise a due heartbeat is queued and written at once instead of waiting for the
    // next call.
    if (result == 0 && mHeartbeatOn)
    {
        const int64_t now = HeartbeatNowNs();
        if (mSentCount != 0)
            mLastHeartbeatNs = now;
        else if (now - mLastHeartbeatNs >= mHeartbeatIntervalNs)
        {
            mLastHeartbeatNs = now;
            PushBackHeartBeat(&mControlQueue);
            result = WriteMessages(&mControlQueue, mLogControl ? log : nullptr, id);
        }
    }
    // Done before the result is examined, so messages that went out ahead of a failure are counted
    // too.
    if (mSocket)
        mSocket->GetStat().NbSentMsg += uint32_t(mSentCount);
    if (result == 2)
        return -1;
    // The socket was full or the limit was reached. The return value is still the number sent,
    // which is 0 if the first message was refused.
    if (result == 3)
    {
        MSocketBufferingOutDontWait();
        return int(mSentCount);
    }
    return int(mSentCount);
}
