#pragma once

#include "MExtendedTm.h"

#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <string>

class MDescFormat;
class MMsgFormat;
class MTitleFormat;

// A signed span of nanoseconds with a validity flag (magnitude at most 28
// days) and a lazily computed broken-down form: days, hours, minutes,
// seconds, milli-, micro- and nanoseconds (months and years only when built
// from them). Its text form HH:MM:SS.mmm shows no days.
class MTimeDuration
{
public:
    static constexpr int64_t kBound = 28 * kNanoPerDay;

    static MTimeDuration msNull;        // minus one second: recognised by the count alone
    static MTimeDuration msMinDuration; // 0
    static MTimeDuration msMaxDuration; // largest count, not valid

    // Count 0, not valid until set.
    constexpr MTimeDuration() : mCount(0), mTm(), mStale(true), mValid(false) {}

    // count x nanoseconds per unit.
    template <std::integral I> void Set(I count, EnumTimeUnit unit)
    {
        SetCount(static_cast<int64_t>(count), unit);
    }
    // count x nanoseconds per unit, truncated; beyond the bound a fraction of
    // a month counts 28 days and one of a year 365.25 days.
    void Set(double count, EnumTimeUnit unit);
    // Exactly one component.
    void Set(int value, EnumDateTimeComponent component);

    MTimeDuration& operator=(const MDurationTm& tm);
    // Parses HH:MM:SS[.mmm] or HHMMSS[mmm]; a text that does not parse gives the null duration.
    MTimeDuration& operator=(const char* text);
    void SetCharArray(const char* text, uint64_t length, bool zeroTerminated);
    // "Invalid duration!" for a text that parses to a negative count (or not at all).
    static const char* Validate(const char* text);

    int64_t GetCount() const { return mCount; }
    bool IsValid() const { return mValid; }
    bool IsNull() const { return mCount == msNull.mCount; }

    std::string GetString(char separator, bool milliseconds) const;
    int32_t GetPart(EnumDateTimeComponent component) const;
    // The fixed-width form HHMMSSmmm in a process-wide buffer; "-" (or empty)
    // for the null duration.
    const char* GetCharArray(uint64_t& length, bool& constantText) const;

    // Broken-down form, brought up to date first.
    const MDurationTm& GetTm() const
    {
        if (mStale)
            RecomputeDurationTm();
        return mTm;
    }
    int64_t RecomputeDuration() const { return Recompute(mTm); }
    void RecomputeDurationTm() const;
    static void AssignToParts(int64_t count, EnumTimeUnit unit, MDurationTm& target);

    MTimeDuration operator+(const MTimeDuration& other) const;
    MTimeDuration operator-(const MTimeDuration& other) const;
    MTimeDuration& operator+=(const MTimeDuration& other);
    MTimeDuration& operator-=(const MTimeDuration& other);
    MTimeDuration operator+(int64_t seconds) const;
    MTimeDuration operator-(int64_t seconds) const;
    MTimeDuration& operator+=(int64_t seconds);
    MTimeDuration& operator-=(int64_t seconds);

    void RoundTo(uint32_t n, EnumTimeUnit unit, EnumTimeRoundingBehavior behavior);

    // Suspend the calling thread for the count in whole milliseconds; a count
    // of zero or below returns at once.
    void Sleep() const;
    void Wait() const { Sleep(); }

    // The null duration.
    void Clear() { *this = msNull; }
    // Counts only.
    bool operator==(const MTimeDuration& other) const { return mCount == other.mCount; }

    // Description entry: the text of GetString(':', true); read back by parsing.
    void GetDescFormat(MDescFormat& format, const std::string& name) const;
    void SetDescFormat(MDescFormat& format, const std::string& name);
    // The attribute name as a column title.
    static void GetTitleFormat(MTitleFormat& format, const std::string& name);

    // Wire form of a time of day: "-" for the null duration, else seconds and
    // milliseconds each followed by the delimiter.
    void GetMsgFormat(MMsgFormat& format) const;
    void SetMsgFormat(MMsgFormat& format);

    // Bound test on a count.
    static constexpr bool InBound(int64_t count) { return count >= -kBound && count <= kBound; }
    // Floor-carry of the fields into their ranges (days unbounded).
    static void Normalize(MDurationTm& tm);
    static int64_t Recompute(const MDurationTm& tm);

private:
    constexpr MTimeDuration(int64_t count, bool valid) : mCount(count), mTm(), mStale(true), mValid(valid) {}

    void SetCount(int64_t count, EnumTimeUnit unit);
    // A count of nanoseconds within the bound: valid, breakdown stale.
    void SetNanoseconds(int64_t count);
    void Combine(const MTimeDuration& other, int sign);

    int64_t mCount;
    mutable MDurationTm mTm;
    mutable bool mStale;
    bool mValid;
};

std::ostream& operator<<(std::ostream& out, const MTimeDuration& duration);
std::istream& operator>>(std::istream& in, MTimeDuration& duration);

// Grid column of a duration.
#include "MTimeDurationInterface.h"
