/*
 * Splits a received block into messages and points the view object of the matching type at each.
 * Assign remembers the block and handles its first message; GetNextMsg then steps on from the
 * current message until the source has no more. Both go through GetMsgFromData, which checks the
 * minimum length, has AssignVirtualObject pick the table entry and reports messages that are too
 * short through counting filters. The statistics base works on the same entry table, and Assign
 * feeds it blocks only while tracing is on.
 */
#include "MVirtualObjects.h"

#include "MDescFormat.h"
#include "MGlobalTime.h"
#include "MMsgData.h"
#include "MSourcePath.h"
#include "MTrace.h"
#include "MTraceDescFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

MErrorFilterCount::MErrorFilterCount(uint32_t limit)
    : mLimit(limit), mExtra(std::to_string(limit) +
                            " occurrences of this error have been seen since the last logged occurrence.")
{
}

bool MErrorFilterCount::ReportError(bool& wantExtra, ERROR_LEVEL&)
{
    if (mCount < 2)
        return true;
    // With a limit of 5000, 4999 calls in a row are held back, then the 5000th is reported with
    // the extra text and the count starts again.
    if (++mSkip < mLimit)
        return false;
    mSkip = 0;
    wantExtra = true;
    return true;
}

void MErrorFilterCount::Reset()
{
    MErrorFilterAlgo::Reset();
    mSkip = 0;
}

const char* MErrorFilterCount::GetExtraMessage(uint64_t& length) const
{
    length = mExtra.size();
    return mExtra.c_str();
}

namespace
{
constexpr int64_t kSecond = 1000000000LL;

std::string TimeText(const MDateTime& time)
{
    // A zero time means that nothing was recorded yet; it shows as blank only if the global
    // setting asks for that.
    if (time.GetValue() == 0 && MGlobalTime::msMFEmptyDateTime)
        return "";
    return time.GetText('/', ':');
}
} // namespace

MVirtualObjectsStatistic::MVirtualObjectsStatistic(std::vector<ObjectList>& entries)
    : mSecondStart(), mPeakBytesTime(), mPeakBlocksTime(), mPeakMessagesTime(), mEntriesRef(entries)
{
}

void MVirtualObjectsStatistic::SetStat(uint64_t blockLength)
{
    const MDateTime now;
    if (mSecondStart.GetValue() == 0)
        mSecondStart = now;
    // Compares whole seconds of the clock, not elapsed time: blocks at 10.9 s and 11.1 s fall into
    // different windows. A window is closed only by the first block of a later second, and that
    // block is counted below, in the new window.
    if (now.GetValue() / kSecond != mSecondStart.GetValue() / kSecond)
    {
        // The totals keep running, so a window is the difference from its start: 7 blocks now and
        // 4 at the start give 3.
        mLastBytes = mTotalBytes - mBytesAtStart;
        mLastBlocks = mTotalBlocks - mBlocksAtStart;
        mLastMessages = mTotalMessages - mMessagesAtStart;
        auto peak = [this](uint32_t value, uint32_t& top, MDateTime& time)
        {
            // A tie keeps the time of the earlier peak.
            if (value > top)
            {
                top = value;
                time = mSecondStart;
            }
        };
        peak(mLastBytes, mPeakBytes, mPeakBytesTime);
        peak(mLastBlocks, mPeakBlocks, mPeakBlocksTime);
        peak(mLastMessages, mPeakMessages, mPeakMessagesTime);
        mSecondStart = now;
        mBytesAtStart = mTotalBytes;
        mBlocksAtStart = mTotalBlocks;
        mMessagesAtStart = mTotalMessages;
    }
    ++mTotalBlocks;
    mTotalBytes += static_cast<uint32_t>(blockLength);
}

void MVirtualObjectsStatistic::ResetStat()
{
    // Zero makes the next SetStat open a fresh window, in step with the cleared start values.
    mSecondStart.SetValue(0);
    mBytesAtStart = mBlocksAtStart = mMessagesAtStart = 0;
    mLastBytes = mLastBlocks = mLastMessages = 0;
    mTotalBytes = mTotalBlocks = mTotalMessages = 0;
    mPeakBytes = mPeakBlocks = mPeakMessages = 0;
    for (ObjectList& entry : mEntriesRef)
        entry.mCount = 0;
}

bool MVirtualObjectsStatistic::Statistic(const std::string&, MDescFormat& out)
{
    const float mega = 1048576.0f;
    char text[1024];
    // Rates are shown in units of 1048576 bits: 131072 bytes in a window print as 1.000. Before
    // the first block the average divides by 1 instead of 0.
    std::snprintf(text, sizeof text,
                  "   %12u MByte\n   %12u Block\n   %12u Message\n   %12.2f Message/Block (Average)\n"
                  "   Max:     MBit/Sec   : %6.3f @ %s\n            Block/Sec  : %6u @ %s\n"
                  "            Message/Sec: %6u @ %s\n   Last:    @ %s\n            MBit/Sec   : %6.3f\n"
                  "            Block/Sec  : %6u\n            Message/Sec: %6u\n",
                  mTotalBytes / 1048576u, mTotalBlocks, mTotalMessages,
                  static_cast<double>(static_cast<float>(mTotalMessages) /
                                      static_cast<float>(mTotalBlocks == 0 ? 1u : mTotalBlocks)),
                  static_cast<double>(static_cast<float>(mPeakBytes) * 8.0f / mega),
                  TimeText(mPeakBytesTime).c_str(), mPeakBlocks, TimeText(mPeakBlocksTime).c_str(),
                  mPeakMessages, TimeText(mPeakMessagesTime).c_str(), TimeText(mSecondStart).c_str(),
                  static_cast<double>(static_cast<float>(mLastBytes) * 8.0f / mega), mLastBlocks,
                  mLastMessages);
    out.Add(text, "");
    for (const ObjectList& entry : mEntriesRef)
        out.Add(entry.mObject->GetTitle(), std::to_string(entry.mCount));
    return true;
}

// The statistics base receives a reference to mEntries before that member is constructed. It only
// stores it, and ResetStat uses it after the table is filled.
MVirtualObjects::MVirtualObjects(const char* tableName, MMsgData& source, const std::vector<Pair>& pairs)
    : MVirtualObjectsStatistic(mEntries), mTableName(tableName), mSource(source)
{
    for (const Pair& pair : pairs)
    {
        if (pair.mKey == 0)
            break;
        // Each type has its own filter, so frequent errors of one type do not hold back the first
        // report of another.
        mEntries.push_back(
            {pair.mKey, 0, pair.mObject->GetMsgType(), pair.mObject, new MErrorFilterCount(5000)});
    }
    ResetStat();
    SetTitle("Data");
    mStatisticTrigger = new MTControlTriggerCall<MVirtualObjects>(
        *this, std::string("MessageStatistic") + mTableName, &MVirtualObjects::StatisticControl);
}

MVirtualObjects::~MVirtualObjects()
{
    // The trigger refers to this object, so it goes before the table that its statistics call
    // reads.
    delete mStatisticTrigger;
    for (ObjectList& entry : mEntries)
        delete entry.mFilter;
    mEntries.clear();
}

MErrorFilterCount& MVirtualObjects::ShortKeyFilter()
{
    // Created on first use and never deleted, so it stays usable for splitters destroyed at exit.
    static MErrorFilterCount* filter = new MErrorFilterCount(5000);
    return *filter;
}

int32_t MVirtualObjects::Assign(const char* block, uint64_t length)
{
    if (MTrace::mTraceLevel > 0)
        SetStat(length);
    mBlock = block;
    mBlockLength = length;
    return GetMsgFromData(block, length);
}

int32_t MVirtualObjects::GetNextMsg()
{
    if (mBlock == nullptr || mMessage == nullptr)
        return -2;
    // Measured from the start of the block, so a header skipped by the source is included: in a
    // block of 100 bytes, a body of 36 at offset 4 gives 40 used and 60 left.
    const uint64_t used = static_cast<uint64_t>(mMessage - mBlock) + mMessageLength;
    // The source is still asked at the end of the block, with length 0, and decides itself what
    // that means.
    if (used >= mBlockLength)
        return GetMsgFromData(mBlock + mBlockLength, 0);
    return GetMsgFromData(mBlock + used, mBlockLength - used);
}

int32_t MVirtualObjects::GetMsgFromData(const char* data, uint64_t length)
{
    int32_t messageLength = 0;
    // The source takes a signed 32-bit length, so a larger block is capped rather than wrapped to
    // a negative number.
    const int32_t blockLength = static_cast<int32_t>(std::min<uint64_t>(length, INT32_MAX));
    const char* message = mSource.GetMsg(data, blockLength, messageLength);
    if (message == nullptr)
        return -2;
    // The plain source gives the whole block; a source with a header gives the body after it.
    mMessage = message;
    mMessageLength = static_cast<uint64_t>(messageLength);
    ++mTotalMessages;
    // Must come before the key comparison, which reads mKeyLength bytes at mKeyOffset without a
    // check of its own.
    if (mMessageLength < GetMinimumLen())
    {
        std::snprintf(mReport, sizeof mReport,
                      "Length of msg[%s] is incorrect (Actual: %u, Minimum expected: %u)", GetTitle(),
                      static_cast<unsigned>(mMessageLength), static_cast<unsigned>(GetMinimumLen()));
        MError2(ShortKeyFilter(), M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "%s", mReport);
        return -3;
    }
    const int32_t key = AssignVirtualObject();
    // No entry matched and mCurrent is null, so it must not be dereferenced below.
    if (key == -1)
        return -1;
    MVirtualObject& object = *mCurrent->mObject;
    bool traced = false;
    if (MTrace::mTraceLevel != 0 && CanTraceObject())
    {
        object.GetDescFormat(TraceDescFormat, std::string(GetTitle()) + object.GetTitle());
        traced = true;
    }
    const uint64_t expected = object.GetSize(mMessageLength);
    // A short message is reported but its key is still returned, so a caller cannot take a valid
    // key as proof of full length. Longer messages pass without a report.
    if (mMessageLength < expected)
    {
        // Dumps the faulty message even where CanTraceObject declined, but not a second time if it
        // was traced above.
        if (MTrace::mTraceLevel > 0 && !traced)
            object.GetDescFormat(TraceDescFormat, object.GetTitle());
        std::snprintf(mReport, sizeof mReport, "Length of msg[%s] %s is too short (Actual: %u, Expected: %u)",
                      mCurrent->mKeyText, object.GetTitle(), static_cast<unsigned>(mMessageLength),
                      static_cast<unsigned>(expected));
        MError2(*mCurrent->mFilter, M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "%s", mReport);
    }
    return key;
}

int32_t MVirtualObjects::AssignVirtualObject()
{
    for (ObjectList& entry : mEntries)
    {
        // The length test keeps memcmp inside the key text. Only the first mKeyLength characters
        // count: with a length of 2, "ABC" matches on "AB". The first matching entry wins, so
        // table order matters.
        if (std::strlen(entry.mKeyText) >= mKeyLength &&
            std::memcmp(entry.mKeyText, mMessage + mKeyOffset, mKeyLength) == 0)
        {
            mCurrent = &entry;
            ++entry.mCount;
            entry.mObject->Assign(mMessage, mMessageLength);
            return entry.mKey;
        }
    }
    mCurrent = nullptr;
    return -1;
}

bool MVirtualObjects::CanTraceObject() const
{
    return MTrace::mTraceLevel > 0 && (MTrace::mTraceLevelBitTrace & 0x40) != 0;
}

bool MVirtualObjects::ChangeVirtualObject(int32_t key, MVirtualObject* object)
{
    for (ObjectList& entry : mEntries)
    {
        if (entry.mKey == key)
        {
            // The key text must change along with the object, since recognition compares the
            // stored text. The entry keeps its count and filter, and the former object is left to
            // its owner.
            entry.mObject = object;
            entry.mKeyText = object->GetMsgType();
            return true;
        }
    }
    return false;
}
