/*
 * Reads from a round-robin store whose old messages can be overwritten, and adds flow control on
 * both sides. The throttled queue asks the producer to pause or resume from the room left and the
 * share already sent, and holds the reader back once the bytes of a time window are used up.
 * Windows are measured against mNow, so UpdateTime has to be called as time passes.
 */
#include "MComVectorMessageRndRobbin.h"

#include "MError.h"
#include "MEventSocketSelect.h"

MComVectorMessageRndRobbin::MComVectorMessageRndRobbin(size_t blockKB, size_t maxMessages, size_t sliceBits)
    : MComVectorMessageMasterBase<MMsgVectorRndRobin>(&mVector), mVector(blockKB, maxMessages, sliceBits)
{
}

const char* MComVectorMessageRndRobbin::LookUp(size_t& length, size_t sequence)
{
    length = 0;
    if (mVector.Count() == 0 || sequence >= mVector.Count())
        return nullptr;
    if (mVector.IsLost(sequence))
    {
        // The flag is cleared before the call, so one run of lost messages gives one report; the
        // next successful read sets it again.
        if (mVector.mInfo.mReportOverflow)
        {
            mVector.mInfo.mReportOverflow = false;
            ReportOverflow(sequence);
        }
        return nullptr;
    }
    const MsgInfoRobin& entry = mVector[sequence];
    length = entry.mLength;
    return entry.mData;
}

const char* MComVectorMessageRndRobbin::GetMsg(size_t& length, size_t sequence)
{
    const char* data = LookUp(length, sequence);
    if (data)
        mVector.mInfo.mReportOverflow = true;
    return data;
}

void MComVectorMessageRndRobbin::Remove(size_t count)
{
    if (count != 0 && GetNbElement() != 0)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR,
               "Removing %zu messages from a round-robin queue is not supported", count);
    SetPos(mPosition);
}

// With 1000 messages the margins start at 100 and 500; fractions are cut, so 15 messages give 1
// and 7.
MComVectorMessageRndRobbinThrottled::MComVectorMessageRndRobbinThrottled(size_t blockKB, size_t maxMessages,
                                                                         size_t sliceBits)
    : MComVectorMessageRndRobbin(blockKB, maxMessages, sliceBits),
      mPauseMargin(static_cast<size_t>(static_cast<double>(maxMessages) * 0.1)),
      mResumeMargin(static_cast<size_t>(static_cast<double>(maxMessages) * 0.5)), mMaxMessages(maxMessages)
{
}

void MComVectorMessageRndRobbinThrottled::push_back(const void* data, size_t length)
{
    MComVectorMessageRndRobbin::push_back(data, length);
    if (HasToPause())
        OnPause();
}

void MComVectorMessageRndRobbinThrottled::SetThrottling(int32_t byteLimit, int32_t window)
{
    mByteLimit = byteLimit;
    mWindow = window;
    mBytesInWindow = 0;
    mWindowEnd = 0;
    mThrottling = mByteLimit > 0 && mWindow > 0;
}

bool MComVectorMessageRndRobbinThrottled::HasToPause()
{
    const size_t count = GetNbElement();
    const size_t first = GetFirstAvailableMsgSeqNo();
    // A reader behind the first available message counts as 0 sent, where a plain subtraction
    // would wrap to a huge number.
    const size_t sent = mPosition > first ? mPosition - first : 0;
    // With 1000 messages and a margin of 100, a count of 900 pauses while fewer than 100 of the
    // held messages are sent.
    return count + mPauseMargin >= mMaxMessages && sent < mPauseMargin;
}

bool MComVectorMessageRndRobbinThrottled::HasToResume()
{
    const size_t count = GetNbElement();
    const size_t first = GetFirstAvailableMsgSeqNo();
    const size_t sent = mPosition > first ? mPosition - first : 0;
    // GetMsg asks this before the position moves past the message it hands out, hence the + 1:
    // with a margin of 500, 499 sent is enough.
    return count + mPauseMargin < mMaxMessages || sent + 1 >= mResumeMargin;
}

bool MComVectorMessageRndRobbinThrottled::StillMessageToSend()
{
    if (mThrottling && mWindowEnd > mNow && mBytesInWindow > mByteLimit)
        return false;
    return MComVectorMessageRndRobbin::StillMessageToSend();
}

const char* MComVectorMessageRndRobbinThrottled::GetMsg(size_t& length, size_t sequence)
{
    const char* data = LookUp(length, sequence);
    if (!data)
        return nullptr;
    mVector.mInfo.mReportOverflow = true;
    if (mWindowEnd > mNow)
    {
        mBytesInWindow += static_cast<int64_t>(length);
        // With a limit of 1000, two messages of 600 bytes in one window make 1200: the second is
        // held back but stays counted, so StillMessageToSend answers false until the window ends.
        if (mBytesInWindow > mByteLimit)
        {
            // Held back until the window ends; the loop comes back without waiting.
            MEventSocketSelect::mDontWaitNextTime = true;
            length = 0;
            return nullptr;
        }
    }
    else
    {
        // The first message of a window passes whatever its size, so one longer than the limit
        // cannot block the queue.
        mBytesInWindow = static_cast<int64_t>(length);
        mWindowEnd = mNow + mWindow;
    }
    if (HasToResume())
        OnResume();
    return data;
}
