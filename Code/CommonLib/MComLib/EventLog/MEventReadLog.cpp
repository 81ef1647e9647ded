/*
 * Feeds recorded entries to the mediator one poll at a time. PrepareInfo stores the entry that
 * GetActiveInfo then hands out, so they run in that order. Without a log, the first poll
 * deactivates the event.
 */
#include "MEventReadLog.h"

#include "EventLogFactory.h"
#include "MError.h"

MEventReadLog::MEventReadLog(int32_t id, const EventLogSettings& settings, MEventMediator* mediator,
                             int32_t passModulo)
    : MEvent(id, mediator), mPassModulo(passModulo)
{
    if (mPassModulo < 1)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_WARNING, "Replay event %d: pass modulo %d below 1, 1 is used",
               id, passModulo);
        mPassModulo = 1;
    }
    if (settings.mNoLog)
        return;
    if (settings.mDaily)
        mLog = EventLogFactory::DetectIoLayer<TEventLogFileHandler<true>>(settings);
    else
        mLog = EventLogFactory::DetectIoLayer<TEventLogFileHandler<false>>(settings);
}

MEventReadLog::~MEventReadLog()
{
    mLog.reset();
}

int MEventReadLog::PrepareInfo(bool)
{
    EventEntry entry;
    while (mLog && mLog->ReadInfo(entry))
    {
        if (entry.mDirection != EVENT_DIRECTION::IN && entry.mDirection != EVENT_DIRECTION::TECHNIC)
            continue;
        // Only the pointer is kept: the next ReadInfo may reuse these bytes.
        mData = entry.mData;
        mLength = entry.mSize;
        // The counter is shared by all replay events; with modulo 3, passes 0, 1, 2, 3 return 2,
        // 3, 3, 2.
        const uint64_t pass = iPass++;
        return pass % static_cast<uint64_t>(mPassModulo) == 0 ? 2 : 3;
    }
    set_Actif(false);
    return 0;
}

const char* MEventReadLog::GetActiveInfo(uint64_t& size)
{
    size = mLength;
    return mData;
}
