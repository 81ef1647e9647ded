/*
 * Runs the input and output passes of an event loop over events it does not own. An input pass
 * polls from mCursor, and the code each event returns from PrepareInfo decides whether its data is
 * buffered, logged, or both, and whether the cursor moves on. Entries point into mData or into
 * memory held elsewhere, and are good only until the next input pass starts writing from the
 * beginning again. Init must come first, since it allocates mData. An output pass walks the active
 * output events from the highest priority down.
 */
#include "MEventMediator.h"

#include "MDescFormat.h"
#include "MEvent.h"
#include "MEventLog.h"
#include "MGlobalTime.h"
#include "MStates.h"
#include "MTimeTraits.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

MEventMediator::MEventMediator()
{
    RefreshClock();
}

MEventMediator::~MEventMediator()
{
    delete mSettings.mFlushInput;
    // Events outliving their mediator must not reach back into it.
    for (MEvent* event : mEventsIn)
        if (event)
            event->mMediator = nullptr;
    for (MEvent* event : mEventsOut)
        if (event)
            event->mMediator = nullptr;
}

EventTime MEventMediator::CurrentTime()
{
    EventTime time;
    time.mValue = MGlobalDateTimeClock::Now();
    time.mValid = MDateTimeTraits::InRange(time.mValue);
    return time;
}

// The hold flag is read first because the end of this method may clear it. If the clock was not
// held, the event time is the date-time just refreshed; if it was, the real clock is read instead.
void MEventMediator::RefreshClock()
{
    // The event time is always a fresh reading, also while the process clock is held (a slave
    // runs on the times of its master's entries): the events' delays run on it.
    const bool held = MGlobalTime::msSet;
    MGlobalTime::Refresh();
    MGlobalTime::msEventTimeNow = held ? MRealDateTimeClock::Now() : MGlobalTime::msDateTime;
    MGlobalTime::msEventMonotonicNow = MMonotonicClock::Now();
    // The next time stamp reads the system clock again.
    if (mRefreshClockEachPass)
        MGlobalTime::msSet = false;
}

void MEventMediator::Init(const MEventMediatorSettings& settings)
{
    // The former source is deleted unless the same pointer is given again, which would leave the
    // new settings with a deleted object.
    if (mSettings.mFlushInput && mSettings.mFlushInput != settings.mFlushInput)
        delete mSettings.mFlushInput;
    mSettings = settings;
    if (mEntries.capacity() < mSettings.mMaxEntries)
        mEntries.reserve(mSettings.mMaxEntries);
    // The byte limit is checked only after an entry is buffered, so the slack lets the last one
    // pass it. With the default 16384 the buffer has 147456 bytes: after 16000 bytes, an entry of
    // 100000 still fits. The cast makes the sum 64-bit, so it cannot wrap.
    mDataSize = static_cast<uint64_t>(mSettings.mMaxBytes) + kBufferSlack;
    // Frees the previous buffer, while mEntries is not cleared: entries copied earlier must no
    // longer be read after Init.
    mData.reset(new char[mDataSize]);
    mWrite = 0;
}

void MEventMediator::SetEventLog(MEventLog* log)
{
    mEventLog = log;
    for (MEvent* event : mEventsIn)
        if (event)
            event->RefreshEventLog();
    for (MEvent* event : mEventsOut)
        if (event)
            event->RefreshEventLog();
}

void MEventMediator::AddEventIn(MEvent* event)
{
    if (!event)
        return;
    // Events are polled in the order they were added. Duplicates are not refused: an event added
    // twice is polled twice.
    mEventsIn.push_back(event);
    event->RefreshEventLog();
}

void MEventMediator::RemoveEventIn(MEvent* event)
{
    auto it = std::find(mEventsIn.begin(), mEventsIn.end(), event);
    if (it == mEventsIn.end())
        return;
    const uint64_t index = static_cast<uint64_t>(it - mEventsIn.begin());
    mEventsIn.erase(it);
    // The event that followed the removed one stays the next one polled.
    if (mCursor > index && mCursor != kCursorNone)
        --mCursor;
}

void MEventMediator::AddEventOut(MEvent* event)
{
    if (!event)
        return;
    // Keeps the list in falling priority, with equals in order of arrival: a new 3 added to 5, 3,
    // 3, 1 goes just before the 1.
    auto it = std::find_if(mEventsOut.begin(), mEventsOut.end(),
                           [event](const MEvent* other)
                           { return other->GetPriorityOut() < event->GetPriorityOut(); });
    mEventsOut.insert(it, event);
    event->RefreshEventLog();
}

void MEventMediator::RemoveEventOut(MEvent* event)
{
    auto it = std::find(mEventsOut.begin(), mEventsOut.end(), event);
    if (it != mEventsOut.end())
        mEventsOut.erase(it);
}

// Needed after a priority changes, since AddEventOut relies on the list being sorted. The sort is
// not stable, so events of equal priority may change places.
void MEventMediator::RefreshEventOut()
{
    std::sort(mEventsOut.begin(), mEventsOut.end(),
              [](const MEvent* a, const MEvent* b) { return a->GetPriorityOut() > b->GetPriorityOut(); });
}

// Each removal takes out one occurrence, hence the loops: no pointer to the event may remain in
// either list.
void MEventMediator::ForgetEvent(MEvent* event)
{
    while (std::find(mEventsIn.begin(), mEventsIn.end(), event) != mEventsIn.end())
        RemoveEventIn(event);
    while (std::find(mEventsOut.begin(), mEventsOut.end(), event) != mEventsOut.end())
        RemoveEventOut(event);
}

MEvent* MEventMediator::GetEventIn(const int32_t& id) const
{
    for (MEvent* event : mEventsIn)
        if (event && event->GetEventId() == id)
            return event;
    return nullptr;
}

MEvent* MEventMediator::GetEventOut(const int32_t& id) const
{
    for (MEvent* event : mEventsOut)
        if (event && event->GetEventId() == id)
            return event;
    return nullptr;
}

void MEventMediator::ForAllEventIn(MEventMediatorOperator& op)
{
    // Indexes are used and the size is read again at each step, so the operation may add events.
    // If it removes the current one, the event after it is skipped.
    for (size_t i = 0; i < mEventsIn.size(); ++i)
        op.Execute(mEventsIn[i]);
}

void MEventMediator::ForAllEventOut(MEventMediatorOperator& op)
{
    for (size_t i = 0; i < mEventsOut.size(); ++i)
        op.Execute(mEventsOut[i]);
}

void MEventMediator::RefreshAllStatus(const char* text)
{
    for (size_t i = 0; i < mEventsIn.size(); ++i)
        mEventsIn[i]->RefreshStatus(text);
    for (size_t i = 0; i < mEventsOut.size(); ++i)
        mEventsOut[i]->RefreshStatus(text);
}

MEvent* MEventMediator::GetCurrentEventIn()
{
    // Also null for kCursorNone, which lies beyond the end of the list.
    return mCursor < mEventsIn.size() ? mEventsIn[mCursor] : nullptr;
}

bool MEventMediator::CopyData(EventEntry& entry)
{
    // Written as a subtraction so that a huge size cannot wrap; mWrite never exceeds mDataSize.
    // With 456 bytes left, an entry of 456 is taken and one of 457 refused, its data pointer
    // unchanged.
    if (entry.mSize > mDataSize - mWrite)
        return false;
    // An empty entry may have a null pointer, which memcpy must not be given.
    if (entry.mSize)
        std::memcpy(mData.get() + mWrite, entry.mData, entry.mSize);
    entry.mData = mData.get() + mWrite;
    mWrite += entry.mSize;
    return true;
}

// The caller's own entry is redirected to the copy. If the copy does not fit, the entry is
// buffered all the same with the caller's pointer, so that memory must last until the next input
// pass.
void MEventMediator::BufferEntry(EventEntry& entry, bool copy)
{
    mBytesBuffered += entry.mSize;
    if (copy)
        CopyData(entry);
    mEntries.push_back(entry);
}

// Buffers one entry and logs it. False means only that the copy did not fit: the entry has still
// been added and counted.
bool MEventMediator::LogActiveInfo(MEvent* event)
{
    EventEntry entry;
    entry.mTime = CurrentTime();
    entry.mData = event->GetActiveInfo(entry.mSize);
    entry.mId = event->GetEntryId();
    entry.mDirection = EVENT_DIRECTION::IN;
    mBytesBuffered += entry.mSize;
    // An entry that does not fit the data buffer stays in the event's memory, which holds
    // until the next input pass as long as the event is not asked again in this pass.
    bool fits = true;
    if (!event->GetEntryDataNotCopied())
        fits = CopyData(entry);
    mEntries.push_back(entry);
    if (MEventLog* log = event->GetInputLog())
        log->WriteInfo(entry);
    return fits;
}

// True tells GetNextInfoIn to move to the next event, false to leave the cursor where it is. An
// inactive event is simply passed over.
bool MEventMediator::FillTheBuffer(MEvent* event)
{
    if (!event->IsActive())
        return true;
    for (;;)
    {
        const int result = event->PrepareInfo(false);
        // 0 has nothing more, 1 removes the event, 2 and 5 give a last entry, 3 gives an entry and
        // is asked again, 4 is logged but not buffered, 6 gives an entry and keeps its turn, and 7
        // does so with technical data.
        switch (result)
        {
        case 0:
            return true;
        case 1:
            // The cursor now designates the event that followed: stay on it.
            RemoveEventIn(event);
            return false;
        case 2:
        case 5:
            LogActiveInfo(event);
            return true;
        case 3:
            // Asking again could overwrite the event's memory that the entry still points to, so
            // the pass stops here and the event keeps its turn.
            if (!LogActiveInfo(event))
                return false;
            break;
        case 4:
        {
            EventEntry entry;
            entry.mTime = CurrentTime();
            entry.mData = event->GetActiveInfo(entry.mSize);
            entry.mId = event->GetEntryId();
            entry.mDirection = EVENT_DIRECTION::IN_LOG_ONLY;
            if (MEventLog* log = event->GetInputLog())
                log->WriteInfo(entry);
            break;
        }
        case 6:
            LogActiveInfo(event);
            return false;
        case 7:
        {
            EventEntry entry;
            entry.mTime = CurrentTime();
            entry.mData = event->GetTechnicalActiveInfo(entry.mSize);
            entry.mId = event->GetEntryId();
            entry.mDirection = EVENT_DIRECTION::TECHNIC;
            mBytesBuffered += entry.mSize;
            CopyData(entry);
            mEntries.push_back(entry);
            if (MEventLog* log = event->GetInputLog())
                log->WriteInfo(entry);
            return false;
        }
        default:
            break;
        }
        // With a limit of 200, the 200th entry ends the loop. The setting then chooses between
        // giving the next event its turn and resuming with this one in the next pass.
        if (mEntries.size() >= mSettings.mMaxEntries || mBytesBuffered >= mSettings.mMaxBytes)
            return mSettings.mNextEventOnBufferFull;
    }
}

// The cursor is not rewound here: a pass carries on where the last one stopped, and returns false
// once the cursor is past the last event.
bool MEventMediator::GetNextInfoIn()
{
    RefreshClock();
    mWrite = 0;
    mBytesBuffered = 0;
    mEntries.clear();
    while (mCursor < mEventsIn.size())
    {
        MEvent* event = mEventsIn[mCursor];
        if (!event || mStop)
            return false;
        if (FillTheBuffer(event))
            ++mCursor;
        // The pass ends with the first event that yields entries; events that yield none are
        // passed in the same call.
        if (!mEntries.empty())
            break;
    }
    // The flush source is therefore asked only after an event has given something, and for one
    // entry per pass.
    if (mEntries.empty())
        return false;
    if (mSettings.mFlushInput)
    {
        EventEntry* pending = nullptr;
        mSettings.mFlushInput->GetNextEntry(pending);
        if (pending)
        {
            mBytesBuffered += pending->mSize;
            mEntries.push_back(*pending);
            if (mEventLog && mSettings.mLogIncoming)
            {
                // Only the logged copy gets the new time and direction; the buffered entry stays
                // as the source gave it.
                EventEntry copy = *pending;
                copy.mTime = CurrentTime();
                copy.mDirection = EVENT_DIRECTION::IN;
                mEventLog->WriteInfo(copy);
            }
        }
    }
    if (mEventLog)
        mEventLog->Flush(EVENT_DIRECTION::IN);
    return true;
}

bool MEventMediator::GetNextInfoOut()
{
    RefreshClock();
    bool waiting = false;
    for (size_t i = 0; i < mEventsOut.size(); ++i)
    {
        MEvent* event = mEventsOut[i];
        if (!event->IsActive())
            continue;
        const int result = event->SendInfo(event->GetOutputLog());
        if (result == 2)
            waiting = true;
        else if (result == 1)
        {
            // The removal shifts the list, so the pass ends here and lower priorities wait for the
            // next one. A result of 2 does not stop the others from sending.
            RemoveEventOut(event);
            return true;
        }
    }
    return waiting;
}

bool MEventMediator::KeepAlive()
{
    RefreshClock();
    for (size_t i = 0; i < mEventsIn.size(); ++i)
        if (mEventsIn[i]->IsActive())
            mEventsIn[i]->KeepAlive();
    const bool saved = mRefreshClockEachPass;
    // GetNextInfoOut refreshes the clock too; with the flag off, that refresh leaves the hold on
    // the process clock as it finds it. The caller's value is put back afterwards.
    mRefreshClockEachPass = false;
    const bool result = GetNextInfoOut();
    mRefreshClockEachPass = saved;
    return result;
}

const EventEntry* MEventMediator::GetFlushInputEntry() const
{
    if (!mSettings.mFlushInput)
        return nullptr;
    // Starts as null because the source leaves it untouched when nothing is pending.
    EventEntry* entry = nullptr;
    mSettings.mFlushInput->GetNextEntry(entry);
    return entry;
}

void MEventMediator::PrintEventDesc(std::string& out, const MEvent& event, char direction) const
{
    char row[64];
    // The widths match the titles in GetDescFormat. Id 26 as input begins the row with " 01AI"; a
    // title is cut to 20 characters.
    std::snprintf(row, sizeof row, " %03X%c | %-20.20s | %-6s |", static_cast<unsigned>(event.GetEventId()),
                  direction, event.GetTitle().c_str(), event.GetStatus());
    out = row;
}

void MEventMediator::PrintEventInfoTec(char direction, MDescFormat& out, const MEvent& event) const
{
    std::string row;
    PrintEventDesc(row, event, direction);
    event.GetStatusByStates().mTechnical.GetFormatStatus(out, row);
}

void MEventMediator::PrintEventInfoBus(char direction, MDescFormat& out, const MEvent& event) const
{
    std::string row;
    PrintEventDesc(row, event, direction);
    event.GetStatusByStates().mBusiness.GetFormatStatus(out, row);
}

void MEventMediator::GetDescFormat(MDescFormat& out, const std::string&)
{
    if (mEventsIn.empty() && mEventsOut.empty())
        return;
    static const char* const kHead = " Id   | Name                 | Status |";
    MTechnicalState::mStateDef.GetTitles(out, kHead, MTechnicalState::mState);
    for (MEvent* event : mEventsIn)
        PrintEventInfoTec('I', out, *event);
    for (MEvent* event : mEventsOut)
        PrintEventInfoTec('O', out, *event);
    // The second table appears only if business states are defined.
    if (MBusinessState::mStateDef.empty())
        return;
    out.Add("", "");
    MBusinessState::mStateDef.GetTitles(out, kHead, MBusinessState::mState);
    for (MEvent* event : mEventsIn)
        PrintEventInfoBus('I', out, *event);
    for (MEvent* event : mEventsOut)
        PrintEventInfoBus('O', out, *event);
}
