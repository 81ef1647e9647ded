#pragma once
// Outgoing queues of bounded memory over the round-robin store; a reader that asks for an
// overwritten message gets nothing, and each run of lost messages is reported once.

#include "MComVectorMessageMasterBase.h"
#include "MMsgVectorRndRobin.h"

class MComVectorMessageRndRobbin : public MComVectorMessageMasterBase<MMsgVectorRndRobin>
{
public:
    // Block size in KB, messages queued before blocks are reused, index slice bits.
    MComVectorMessageRndRobbin(size_t blockKB, size_t maxMessages, size_t sliceBits);

    const char* GetMsg(size_t& length, size_t sequence) override;
    size_t GetFirstAvailableMsgSeqNo() override { return mVector.FirstAvailable(); }
    // Removing queued messages is not supported; only the position is re-applied.
    void Remove(size_t count) override;
    // Called once per run of lost messages, with the first lost sequence number.
    virtual void ReportOverflow(size_t sequence) = 0;

    MMsgVectorRndRobin& GetVector() { return mVector; }

protected:
    // Steps shared with the throttled reader: null for an absent or lost message.
    const char* LookUp(size_t& length, size_t sequence);

    MMsgVectorRndRobin mVector;
};

// Round-robin queue with pause and resume margins for the producer and a byte budget per
// time window for the reader.
class MComVectorMessageRndRobbinThrottled : public MComVectorMessageRndRobbin
{
public:
    MComVectorMessageRndRobbinThrottled(size_t blockKB, size_t maxMessages, size_t sliceBits);

    void push_back(const void* data, size_t length) override;
    using MComVectorMessageRndRobbin::push_back;
    bool StillMessageToSend() override;
    const char* GetMsg(size_t& length, size_t sequence) override;
    virtual void OnPause() = 0;
    virtual void OnResume() = 0;

    void SetPauseDelta(size_t delta) { mPauseMargin = delta; }
    void SetResumeDelta(size_t delta) { mResumeMargin = delta; }
    void SetThrottling(int32_t byteLimit, int32_t window);
    void UpdateTime(long long now) { mNow = now; }
    bool HasToPause();
    bool HasToResume();
    bool IsThrottling() const { return mThrottling; }

private:
    size_t mPauseMargin;
    size_t mResumeMargin;
    size_t mMaxMessages;
    int64_t mByteLimit = 0;
    int64_t mWindow = 0;
    int64_t mBytesInWindow = 0;
    int64_t mWindowEnd = 0;
    bool mThrottling = false;
    int64_t mNow = 0;
};
