#pragma once

#include <cstdint>
#include <ctime>

// Conversion of a local broken-down time to seconds since 1970 (mktime: fields
// out of range are normalised, tm_isdst -1 means unknown).
struct FunctionLocalTime
{
    int64_t operator()(const std::tm& tm) const;
    // Local breakdown of s seconds into out (MLocaltime); null when there is none.
    static std::tm* Breakdown(int64_t s, std::tm& out);
};

// Conversion of a UTC broken-down time to seconds since 1970, the inverse of
// the UTC breakdown.
struct FunctionUTCTime
{
    int64_t operator()(const std::tm& tm) const;
    static std::tm* Breakdown(int64_t s, std::tm& out);
};

// Local breakdown of t seconds; copes with instants just before local 1970.
// Returns a process-wide buffer valid until the next call, or null.
std::tm* MLocaltime(const long long* t);

// Local time minus UTC, in seconds, at an instant given in nanoseconds; 0 past
// 2038-01-19 03:14:07 UTC or when there is no local form.
int64_t ComputeUTCOffset(long long nanoseconds);

// Breakdown cache of counts of seconds: one record per UTC day holding the
// calendar date and UTC offset, so that a breakdown outside daylight-saving
// days costs a few divisions. Process-wide, unlocked, one thread. The type is
// trivial so that its zero-initialised static instances need no constructor.
template <class F> class BufferTime
{
public:
    static constexpr int64_t kDays = 76800; // whole UTC days since 1970, up to 2180

    // A UTC day: state 24 when the UTC offset is the same at its start and at
    // the start of the next day, 25 when it changes, 0 just computed, -1 failed.
    struct DayRecord
    {
        int32_t mState;
        int32_t mHour;        // local hour at the first second
        int64_t mFirstSecond; // d x 86,400
        int64_t mOffset;      // local time minus UTC at the first second
        std::tm mTm;          // breakdown at the first second; h/m/s rewritten by each use
    };

    // Breakdown of s seconds, reusing the last result within the same local hour.
    std::tm* Get(int64_t s)
    {
        if (s >= mHourStart && s < mHourEnd && mCurrent != nullptr)
        {
            const int64_t second = s - mHourStart;
            mCurrent->tm_min = static_cast<int>(second / 60);
            mCurrent->tm_sec = static_cast<int>(second % 60);
            return mCurrent;
        }
        return FindDayBuffer(s);
    }

    // Breakdown of s seconds through its day record.
    std::tm* FindDayBuffer(int64_t s);

    // Forgets every record (they are computed again for the current time zone).
    void Clear();

private:
    DayRecord* Record(int64_t day);
    void Compute(DayRecord& record, int64_t day);

    std::tm* mCurrent;
    std::tm mGeneral;
    int64_t mHourStart;
    int64_t mHourEnd; // exclusive end of the range where mCurrent may be patched
    DayRecord* mDays[kDays];
    DayRecord mSpare[2];
    bool mSpareUsed[2];
};

// Conversion cache of broken-down times to seconds: one cell per hour of the
// years 1900-2099 holding the seconds of the hour's first second (0: not yet
// computed); the first daylight-saving flag used for an hour decides its cell.
template <class F> class BufferTM
{
public:
    int64_t operator()(const std::tm& tm);
    void Clear();

private:
    int64_t Convert(const std::tm& tm);

    F mFunction;
    bool mHasLast;
    std::tm mLast; // last converted time, seconds and minutes 0
    int64_t mLastResult;
    bool mUsed; // some cell may be non-zero
    int64_t mCells[200][12][32][24];
};

extern BufferTime<FunctionLocalTime> gsLocalTime;
extern BufferTime<FunctionUTCTime> gsUTCTime;
extern BufferTM<FunctionLocalTime> gsMkLocalTime;
extern BufferTM<FunctionUTCTime> gsMkUTCTime;

// Clears the four caches and primes the breakdown caches with the day of
// instant 0; run at set-up and whenever the time zone changes.
void InitLocalTimeCaches();
