/*
 * A record either goes out at once or replaces the one held for its kind, and what is held is said
 * later by Flush or FlushAll, or counted into the next record that goes out. Record and Flush both
 * measure the wait from shownNs with IntervalOf, while mHeld stays the sum of the held counts over
 * the kinds. FlushAll reads Now itself, so the times passed to Record and Flush must come from
 * that same clock.
 */
#include "ServerRecordLimiter.h"

#include "MSourcePath.h"

#include <chrono>

int64_t ServerRecordLimiter::Now()
{
    // An interval: neither a step of the wall clock nor the process clock's test settings (a
    // faster clock) may let a flood through.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void ServerRecordLimiter::Publish(ERROR_LEVEL level, const std::string& text, uint64_t more)
{
    if (more == 0)
        MError(M_SOURCE, __LINE__, level, "%s", text.c_str());
    else
        MError(M_SOURCE, __LINE__, level, "%s (%llu more since)", text.c_str(),
               static_cast<unsigned long long>(more));
}

int64_t ServerRecordLimiter::IntervalOf(const Kind& state)
{
    // A run of 300 seconds gives an interval of 30 seconds; the one-second floor holds below a run
    // of 10 seconds and the ceiling from 6000 seconds on.
    const int64_t grown = (state.lastNs - state.runStartNs) / 10;
    return grown < kIntervalNs ? kIntervalNs : grown > kLongestIntervalNs ? kLongestIntervalNs : grown;
}

void ServerRecordLimiter::Record(const std::string& kind, const std::string& text, int64_t nowNs,
                                 ERROR_LEVEL level)
{
    auto [it, first] = mKinds.try_emplace(kind);
    Kind& state = it->second;
    if (first || nowNs - state.lastNs >= kQuietNs || nowNs < state.lastNs)
        state.runStartNs = nowNs;
    state.lastNs = nowNs;
    // A clock set back counts as a second gone by.
    if (first || nowNs - state.shownNs >= IntervalOf(state) || nowNs < state.shownNs)
    {
        Publish(level, text, state.held);
        mHeld -= state.held;
        state.held = 0;
        state.lastHeld.clear();
        state.shownNs = nowNs;
        return;
    }
    ++state.held;
    ++mHeld;
    state.lastHeld = text;
    state.lastHeldLevel = level;
}

void ServerRecordLimiter::Flush(int64_t nowNs)
{
    if (mHeld == 0)
        return;
    for (auto& [kind, state] : mKinds)
        if (state.held != 0 && (nowNs - state.shownNs >= IntervalOf(state) || nowNs < state.shownNs))
            SayHeld(state, nowNs);
}

void ServerRecordLimiter::FlushAll()
{
    if (mHeld == 0)
        return;
    const int64_t now = Now();
    for (auto& [kind, state] : mKinds)
        if (state.held != 0)
            SayHeld(state, now);
}

void ServerRecordLimiter::SayHeld(Kind& state, int64_t nowNs)
{
    // The text said is itself one of those held, so five held read "(4 more since)" and a single
    // one has no suffix.
    Publish(state.lastHeldLevel, state.lastHeld, state.held - 1);
    mHeld -= state.held;
    state.held = 0;
    state.lastHeld.clear();
    state.shownNs = nowNs;
}
