/*
 * Runs a blocking name lookup on a detached thread and lets the owner poll for the result. Start
 * creates a fresh shared state, the thread fills it in and marks it done, and Take hands the
 * answer out once. The mutex guards the fields of the state but not mState itself, so calls on one
 * object must not overlap with Start.
 */
#include "MHostLookup.h"

#include "MSocketAddress.h"

#include <mutex>
#include <system_error>
#include <thread>

// Shared by the owner and the thread that looks up: whichever ends last frees it.
struct MHostLookup::State
{
    std::mutex mutex; // guards the fields below
    bool done = false;
    bool taken = false;
    Answer answer;
};

bool MHostLookup::Start(const std::string& host, unsigned char transport, int64_t nowNs)
{
    if (IsRunning())
        return false;
    auto state = std::make_shared<State>();
    mState = state;
    mStartNs = nowNs;
    try
    {
        // The thread holds its own reference to the state and never touches this, so the owner may
        // be moved or destroyed meanwhile.
        std::thread(
            [state, host, transport]
            {
                Answer answer;
                answer.found =
                    MSocketAddress::LookUp(host, transport, answer.address, answer.reason, answer.transient);
                // Locked only after the lookup has ended, so IsRunning and Take never wait for the
                // resolver.
                const std::lock_guard<std::mutex> lock(state->mutex);
                state->answer = std::move(answer);
                state->done = true;
            })
            .detach();
    }
    catch (const std::system_error& error)
    {
        // A thread that cannot be created still yields an answer, marked transient, so the caller
        // sees it through Take like any failed lookup.
        const std::lock_guard<std::mutex> lock(state->mutex);
        state->answer.reason = std::string("the lookup could not start: ") + error.what();
        state->answer.transient = true;
        state->done = true;
    }
    return true;
}

bool MHostLookup::IsRunning() const
{
    if (!mState)
        return false;
    const std::lock_guard<std::mutex> lock(mState->mutex);
    return !mState->done;
}

bool MHostLookup::Take(Answer& answer)
{
    if (!mState)
        return false;
    const std::lock_guard<std::mutex> lock(mState->mutex);
    if (!mState->done || mState->taken)
        return false;
    mState->taken = true;
    answer = mState->answer;
    return true;
}
