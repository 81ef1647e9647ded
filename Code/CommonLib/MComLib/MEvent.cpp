/*
 * Keeps the state an event shows to its mediator: whether it is active, which logs it writes to,
 * its output priority and one pending technical message. The setters store a value and then
 * refresh what depends on it, so the cached log pointers and the mediator's output order follow
 * each change. A technical message is put in by one of the SetTechnicalInfo calls and taken out by
 * GetTechnicalActiveInfo, and a new one replaces the last.
 */
#include "MEvent.h"

#include "MError.h"
#include "MEventMediator.h"

#include <cstdio>
#include <cstring>

MEvent::MEvent(int32_t id, MEventMediator* mediator) : mMediator(mediator), mEventId(id), mEntryId(id)
{
    // The id is printed as at least three hex digits, so id 26 gives the title "Event_01A".
    char title[32];
    std::snprintf(title, sizeof title, "Event_%03X", static_cast<unsigned>(id));
    SetTitle(title);
    mTechnical[0] = '?';
    mTechnical[1] = '\0';
    RefreshEventLog();
}

MEvent::~MEvent()
{
    if (mMediator)
        mMediator->ForgetEvent(this);
}

// An external pointer is handed out once and then dropped, so a second call returns the internal
// buffer, while the size stays that of the last message set.
const char* MEvent::GetTechnicalActiveInfo(uint64_t& size)
{
    size = mTechnicalLength;
    if (mExternalTechnical)
    {
        const char* data = mExternalTechnical;
        mExternalTechnical = nullptr;
        return data;
    }
    return mTechnical;
}

void MEvent::RefreshStatus(const char*)
{
    // The technical state is an index into a string of letters, one per state. A state past the
    // end of the string counts as 'c', so a short or empty string means closed.
    const uint64_t technical = MTechnicalState::mState;
    const char letter = technical < mStatus.mTechnical.size() ? mStatus.mTechnical[technical] : 'c';
    bool active = false;
    switch (letter)
    {
    case 'A':
        active = true;
        break;
    case 'c':
        active = false;
        break;
    case 'o':
        // With 'o' the business state decides too. If no business states are defined the event is
        // active, otherwise its business letter must be 'o', and a state past the end of that
        // string gives inactive.
        if (MBusinessState::mStateDef.empty())
            active = true;
        else
        {
            const uint64_t business = MBusinessState::mState;
            active = business < mStatus.mBusiness.size() && mStatus.mBusiness[business] == 'o';
        }
        break;
    default:
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_CRITICAL, "Invalid Status for State");
        active = false;
        break;
    }
    set_Actif(active);
}

void MEvent::RefreshEventLog()
{
    MEventLog* log = mMediator ? mMediator->GetEventLog() : nullptr;
    const MEventMediatorSettings* settings = mMediator ? &mMediator->GetSettings() : nullptr;
    // A log is kept only when both the event's own switch and the mediator's setting allow it. The
    // settings pointer is read only after log is known to be set, which implies a mediator, so an
    // event without one ends with two null logs.
    mInputLog = (log && mLogIncoming && settings->mLogIncoming) ? log : nullptr;
    mOutputLog = (log && mLogOutgoing && settings->mLogOutgoing) ? log : nullptr;
}

void MEvent::set_DoLogEvent(bool on)
{
    mLogIncoming = on;
    mLogOutgoing = on;
    RefreshEventLog();
}

void MEvent::set_DoLogEventIn(bool on)
{
    mLogIncoming = on;
    RefreshEventLog();
}

void MEvent::set_DoLogEventOut(bool on)
{
    mLogOutgoing = on;
    RefreshEventLog();
}

void MEvent::SetPriorityOut(int32_t priority)
{
    // An unchanged priority returns early and spares the mediator a refresh of its output list.
    if (priority == mPriorityOut)
        return;
    mPriorityOut = priority;
    if (mMediator)
        mMediator->RefreshEventOut();
}

void MEvent::SetTechnicalInfo(EnumTechnicalMsgType type)
{
    mTechnical[0] = static_cast<char>(type);
    mTechnicalLength = 1;
    mExternalTechnical = nullptr;
}

void MEvent::SetTechnicalInfo(EnumTechnicalMsgType type, const char* text, uint64_t length)
{
    // One byte of the buffer is taken by the type letter, so at most 2003 bytes of text fit and a
    // longer text is cut after an error record.
    if (length > kTechnicalBufferSize - 1)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Technical message of %llu bytes cut to %llu bytes",
               static_cast<unsigned long long>(length),
               static_cast<unsigned long long>(kTechnicalBufferSize - 1));
        length = kTechnicalBufferSize - 1;
    }
    mTechnical[0] = static_cast<char>(type);
    if (length)
        std::memcpy(mTechnical + 1, text, length);
    mTechnicalLength = length + 1;
    mExternalTechnical = nullptr;
}

void MEvent::SetTechnicalInfoData(const char* data, uint64_t length)
{
    // The data here already holds its type byte, so the whole 2004 bytes can be used.
    if (length > kTechnicalBufferSize)
    {
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "Technical message of %llu bytes cut to %llu bytes",
               static_cast<unsigned long long>(length),
               static_cast<unsigned long long>(kTechnicalBufferSize));
        length = kTechnicalBufferSize;
    }
    if (length)
        std::memcpy(mTechnical, data, length);
    mTechnicalLength = length;
    mExternalTechnical = nullptr;
}

// Only the pointer is stored and no length limit applies. The data must stay valid until
// GetTechnicalActiveInfo has handed it out and the receiver is done with it.
void MEvent::SetTechnicalInfoPtr(const char* data, uint64_t length)
{
    mExternalTechnical = data;
    mTechnicalLength = length;
}
