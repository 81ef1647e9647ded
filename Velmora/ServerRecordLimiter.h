#pragma once

#include <cstdint>
#include <map>
#include <string>

// Error records about what the server sent, at most one a second of each kind, so that a flood
// of one fault neither buries the other records nor grows the client: the records of a kind held
// back meanwhile are counted, and the next record of that kind says how many ("(N more since)").
// Times are readings of the process clock in nanoseconds, the clock that dates the records.
class ServerRecordLimiter
{
public:
    static constexpr int64_t kIntervalNs = 1'000'000'000;

    // Publishes the text at level error now, or holds it back when a record of the same kind
    // went out less than a second ago.
    void Record(const std::string& kind, const std::string& text, int64_t nowNs);
    // Publishes, for each kind with records held back whose second is over, the last one held
    // with the count of the others; a flood that stops still gets its count said.
    void Flush(int64_t nowNs);
    // Records held back and not yet said.
    uint64_t HeldCount() const { return mHeld; }

    // A fresh reading of the process clock.
    static int64_t Now();

private:
    struct Kind
    {
        int64_t shownNs = 0;
        uint64_t held = 0;
        std::string lastHeld;
    };
    static void Publish(const std::string& text, uint64_t more);

    std::map<std::string, Kind> mKinds;
    uint64_t mHeld = 0;
};
