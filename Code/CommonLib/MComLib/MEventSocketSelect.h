#pragma once
// Waiting point of the event loop: the read and write socket sets of one mediator and the
// wait on them, with a time-out or without waiting while work is pending.

#include "MSocketSet.h"

#include <cstdint>

class MEventMediator;

class MEventSocketSelect
{
public:
    MEventSocketSelect(MEventMediator* mediator, bool nonBlocking, int32_t idleThreshold,
                       int32_t timeoutMicroseconds);
    virtual int Select();
    virtual int SelectNonBlock();
    virtual ~MEventSocketSelect() = default;
    virtual MSocketSet* GetSocketReadSet() { return &mReadSet; }
    virtual MSocketSet* GetSocketWriteSet() { return &mWriteSet; }
    virtual void Register(bool, int) {}
    virtual void Unregister(bool, int) {}

    // One wait; true when a socket showed activity.
    bool Poll();

    int32_t GetIdleCount() const { return mIdleCount; }
    void SetIdleCount(int32_t count) { mIdleCount = count; }
    int32_t GetTimeoutSeconds() const { return mTimeoutSeconds; }
    int32_t GetTimeoutMicroseconds() const { return mTimeoutMicroseconds; }
    bool GetNonBlocking() const { return mNonBlocking; }
    int32_t GetIdleThreshold() const { return mIdleThreshold; }

    // Set by any part of the loop that knows more work is pending: the next poll does not wait.
    static bool mDontWaitNextTime;

private:
    bool mNonBlocking;
    int32_t mIdleThreshold;
    int32_t mIdleCount = 0;
    int32_t mTimeoutSeconds;
    int32_t mTimeoutMicroseconds;
    MSocketSet mReadSet;
    MSocketSet mWriteSet;
};
