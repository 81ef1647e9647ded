#pragma once

#include "MError.h"

#include <cstdint>
#include <map>
#include <string>

// Records about what the server sent, at most one a second of each kind, so that a flood of one
// fault neither buries the other records nor grows the client: the records of a kind held back
// meanwhile are counted, and the next record of that kind says how many ("(N more since)").
// A kind that keeps coming (no minute without it) is said ever more seldom: after its first ten
// seconds at most once in a tenth of the time it has been coming, and at least once in ten
// minutes, so that a flood that lasts all night leaves a few hundred records, not one a second.
// Times are readings of a clock that never steps, in nanoseconds.
class ServerRecordLimiter
{
public:
    static constexpr int64_t kIntervalNs = 1'000'000'000;
    // A kind not seen for this long starts again at one record a second.
    static constexpr int64_t kQuietNs = 60 * kIntervalNs;
    static constexpr int64_t kLongestIntervalNs = 600 * kIntervalNs;

    // Publishes the text at the level now (as data, never as a format), or holds it back when a
    // record of the same kind went out less than a second ago.
    void Record(const std::string& kind, const std::string& text, int64_t nowNs,
                ERROR_LEVEL level = ERROR_LEVEL_ERROR);
    // Publishes, for each kind with records held back whose second is over, the last one held
    // with the count of the others; a flood that stops still gets its count said.
    void Flush(int64_t nowNs);
    // Publishes every kind's records held back, their second over or not: the session ends, and
    // no count is left unsaid.
    void FlushAll();
    // Records held back and not yet said.
    uint64_t HeldCount() const { return mHeld; }

    // A fresh reading of the clock.
    static int64_t Now();

private:
    struct Kind
    {
        int64_t shownNs = 0;
        uint64_t held = 0;
        std::string lastHeld;
        ERROR_LEVEL lastHeldLevel = ERROR_LEVEL_ERROR;
        // Since when the kind keeps coming, and when it came last.
        int64_t runStartNs = 0;
        int64_t lastNs = 0;
    };
    // The time a record of the kind waits for after the one said before it.
    static int64_t IntervalOf(const Kind& state);
    static void Publish(ERROR_LEVEL level, const std::string& text, uint64_t more);
    // Says the last record held of the kind with the count of the others.
    void SayHeld(Kind& state, int64_t nowNs);

    std::map<std::string, Kind> mKinds;
    uint64_t mHeld = 0;
};
