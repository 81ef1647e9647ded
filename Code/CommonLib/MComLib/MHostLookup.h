#pragma once
// One host name looked up on a thread of its own, so that a resolver that does not answer (a
// name server not up yet, a network still down) holds no caller: the caller starts a lookup and
// polls for its answer, and gives up waiting when it chooses. A lookup that never ends holds only
// its own thread; no second one is started for the name while it runs.

#include "PlatformSocket.h"

#include <cstdint>
#include <memory>
#include <string>

class MHostLookup
{
public:
    struct Answer
    {
        bool found = false;
        sockaddr_storage address{};
        // Why no address was given (the resolver's reason), and whether a later lookup may give
        // one (the name server did not answer) rather than the name having none.
        std::string reason;
        bool transient = false;
    };

    MHostLookup() = default;
    MHostLookup(const MHostLookup&) = delete;
    MHostLookup& operator=(const MHostLookup&) = delete;
    MHostLookup(MHostLookup&&) = default;
    MHostLookup& operator=(MHostLookup&&) = default;
    // A lookup still running goes on to its end and is forgotten.
    ~MHostLookup() = default;

    // Starts looking the host up, at nowNs of the caller's clock; false (and nothing started)
    // while the lookup started before is still running. An answer not yet taken is dropped.
    bool Start(const std::string& host, unsigned char transport, int64_t nowNs);
    bool IsRunning() const;
    // When the running (or last) lookup started, on the caller's clock.
    int64_t GetStartNs() const { return mStartNs; }
    // The answer of the last lookup once it has ended, given once; false while it runs and when
    // no answer is waiting.
    bool Take(Answer& answer);

private:
    struct State;
    std::shared_ptr<State> mState;
    int64_t mStartNs = 0;
};
