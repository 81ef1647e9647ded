/*
 * Decides on each pass of the event loop whether the wait for sockets may block. The mediator's
 * Select hands over to Poll, which picks a zero time-out or the configured one from the idle count
 * and from a flag that all selectors share.
 */
#include "MEventSocketSelect.h"

#include "MEventMediator.h"
#include "MSocket.h"

#include <climits>
#include <sys/time.h>

bool MEventSocketSelect::mDontWaitNextTime = false;

// The time-out is split because timeval wants its microseconds below one million: 1500000 becomes
// 1 s and 500000 us.
MEventSocketSelect::MEventSocketSelect(MEventMediator* mediator, bool nonBlocking, int32_t idleThreshold,
                                       int32_t timeoutMicroseconds)
    : mNonBlocking(nonBlocking), mIdleThreshold(idleThreshold),
      mTimeoutSeconds(timeoutMicroseconds / 1000000), mTimeoutMicroseconds(timeoutMicroseconds % 1000000),
      mReadSet(*this, true), mWriteSet(*this, false)
{
    if (mediator)
        mediator->SetSelector(this);
}

int MEventSocketSelect::Select()
{
    // Built anew for each call, since select may overwrite the timeval it is given.
    timeval timeout{mTimeoutSeconds, mTimeoutMicroseconds};
    return MSocket::Select(&mReadSet, &mWriteSet, &timeout);
}

int MEventSocketSelect::SelectNonBlock()
{
    timeval timeout{0, 0};
    return MSocket::Select(&mReadSet, &mWriteSet, &timeout);
}

bool MEventSocketSelect::Poll()
{
    int result;
    // With a threshold of 3, polls that start at idle counts 0, 1 and 2 return at once and the
    // next one waits.
    if (mDontWaitNextTime || mNonBlocking || mIdleCount < mIdleThreshold)
    {
        result = SelectNonBlock();
        mDontWaitNextTime = false;
    }
    else
        result = Select();
    if (result > 0)
    {
        mIdleCount = 0;
        return true;
    }
    // Saturates: a long idle spell must not turn the count negative and stop the waits.
    if (mIdleCount < INT32_MAX)
        ++mIdleCount;
    return false;
}

// The mediator's wait lives here, beside the selector it drives.
bool MEventMediator::Select()
{
    if (mStop)
        return false;
    mCursor = 0;
    return mSelector ? mSelector->Poll() : false;
}
