/*
 * Hands out a mediator's input entries one per call, running output, input and select passes as
 * needed. The returned pointer holds only until a later call starts the next input pass.
 */
#include "MEventMediatorLegacy.h"

#include "MEventSocketSelect.h"

namespace
{
MEventMediatorSettings LegacySettings()
{
    MEventMediatorSettings settings;
    settings.mLogOutgoing = false;
    settings.mLogIncoming = true;
    settings.mMaxEntries = 10000;
    settings.mMaxBytes = 262144;
    settings.mFlushInput = nullptr;
    settings.mNextEventOnBufferFull = false;
    return settings;
}
} // namespace

MEventMediatorLegacy::MEventMediatorLegacy()
{
    Init(LegacySettings());
    mOwnSelector = std::make_unique<MEventSocketSelect>(this, false, 0, 1000);
}

MEventMediatorLegacy::~MEventMediatorLegacy()
{
    // The selector was given this mediator, so it is destroyed while the mediator still exists.
    mOwnSelector.reset();
    SetSelector(nullptr);
}

const char* MEventMediatorLegacy::GetNextInfo(uint64_t& size, int32_t& eventId, EVENT_DIRECTION& direction)
{
    if (GetStop())
        return nullptr;
    for (;;)
    {
        GetNextInfoOut();
        const std::vector<EventEntry>& entries = GetEntries();
        if (mReadCursor < entries.size())
        {
            const EventEntry& entry = entries[mReadCursor++];
            size = entry.mSize;
            eventId = entry.mId;
            direction = entry.mDirection;
            return entry.mData;
        }
        // Reached only once every entry of the last pass is handed out, since a new pass clears
        // them.
        if (GetNextInfoIn())
            mReadCursor = 0;
        else
        {
            Select();
            mReadCursor = kReadNone;
        }
        // Checked again so that a stop raised during Select ends the call.
        if (GetStop())
            return nullptr;
    }
}
