#include "ServerRecordLimiter.h"

#include "MError.h"
#include "MGlobalTime.h"
#include "MSourcePath.h"

int64_t ServerRecordLimiter::Now()
{
    return MRealDateTimeClock::Now();
}

void ServerRecordLimiter::Publish(const std::string& text, uint64_t more)
{
    if (more == 0)
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "%s", text.c_str());
    else
        MError(M_SOURCE, __LINE__, ERROR_LEVEL_ERROR, "%s (%llu more since)", text.c_str(),
               static_cast<unsigned long long>(more));
}

void ServerRecordLimiter::Record(const std::string& kind, const std::string& text, int64_t nowNs)
{
    auto [it, first] = mKinds.try_emplace(kind);
    Kind& state = it->second;
    // A clock set back counts as a second gone by.
    if (first || nowNs - state.shownNs >= kIntervalNs || nowNs < state.shownNs)
    {
        Publish(text, state.held);
        mHeld -= state.held;
        state.held = 0;
        state.lastHeld.clear();
        state.shownNs = nowNs;
        return;
    }
    ++state.held;
    ++mHeld;
    state.lastHeld = text;
}

void ServerRecordLimiter::Flush(int64_t nowNs)
{
    if (mHeld == 0)
        return;
    for (auto& [kind, state] : mKinds)
    {
        if (state.held == 0 || (nowNs - state.shownNs < kIntervalNs && nowNs >= state.shownNs))
            continue;
        Publish(state.lastHeld, state.held - 1);
        mHeld -= state.held;
        state.held = 0;
        state.lastHeld.clear();
        state.shownNs = nowNs;
    }
}
