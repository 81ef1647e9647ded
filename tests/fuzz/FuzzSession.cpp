// The session's pump fed scripted entries of its live connection: login replies, downloads,
// broadcasts, responses, server texts and technical entries, in any order and of any bytes.
// Each entry is one piece of the input; a piece that starts with 'T' is a technical entry.

#include "FuzzInput.h"
#include "MError.h"
#include "MEvent.h"
#include "MEventMediatorLegacy.h"
#include "VLXEventManager.h"

#include <deque>
#include <string>

namespace
{
// The live connection as the pump sees it: one entry per pass, then the loop is stopped.
class ScriptedConnection : public MEvent
{
public:
    ScriptedConnection(MEventMediator* mediator, std::deque<std::string> entries)
        : MEvent(VLXEventManager::kLiveConnectionId, mediator), mEntries(std::move(entries))
    {
        mediator->AddEventIn(this);
    }
    int PrepareInfo(bool) override
    {
        if (mEntries.empty())
        {
            mMediator->SetStop(true);
            return 0;
        }
        mCurrent = std::move(mEntries.front());
        mEntries.pop_front();
        if (!mCurrent.empty() && mCurrent[0] == 'T')
        {
            SetTechnicalInfoData(mCurrent.data() + 1, mCurrent.size() - 1);
            return 7;
        }
        return 6;
    }
    const char* GetActiveInfo(uint64_t& size) override
    {
        size = mCurrent.size();
        return mCurrent.data();
    }
    bool Done() const { return mEntries.empty(); }

private:
    std::deque<std::string> mEntries;
    std::string mCurrent;
};

class FuzzedSession : public VLXEventManager
{
public:
    void Ready() { SetEventsReady(true); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MError::mSyslog = false;
    FuzzInput input(data, size);
    std::deque<std::string> entries;
    while (!input.Empty() && entries.size() < 256)
        entries.push_back(input.Piece());

    FuzzedSession session;
    ScriptedConnection connection(&session.GetMediator(), std::move(entries));
    session.Ready();
    for (int pass = 0; pass < 1024 && !session.GetMediator().GetStop(); ++pass)
        session.Process();
    session.UpdateClientData();
    session.RemoveAllEvents();
    return 0;
}
