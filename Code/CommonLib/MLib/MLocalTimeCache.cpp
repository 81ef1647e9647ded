/*
 * Converts between seconds since 1970 and broken-down times, local and UTC, caching both
 * directions. A breakdown goes through a record of its UTC day: while the offset holds, the fields
 * come from adding it and dividing; otherwise the library converts the instant itself. The way
 * back keeps the seconds of each hour's start in a table and adds minutes and seconds.
 * ComputeUTCOffset joins both directions by reading local fields back as UTC.
 */
#include "MLocalTimeCache.h"

#include "MExtendedTm.h"

#include <cstring>
#include <ctime>

BufferTime<FunctionLocalTime> gsLocalTime;
BufferTime<FunctionUTCTime> gsUTCTime;
BufferTM<FunctionLocalTime> gsMkLocalTime;
BufferTM<FunctionUTCTime> gsMkUTCTime;

int64_t FunctionLocalTime::operator()(const std::tm& tm) const
{
    // mktime normalises its argument in place, so it gets a copy.
    std::tm copy = tm;
    return static_cast<int64_t>(mktime(&copy));
}

std::tm* FunctionLocalTime::Breakdown(int64_t s, std::tm& out)
{
    long long t = s;
    std::tm* local = MLocaltime(&t);
    if (local == nullptr)
        return nullptr;
    // Copied out because the next MLocaltime call overwrites its buffer.
    out = *local;
    return &out;
}

int64_t FunctionUTCTime::operator()(const std::tm& tm) const
{
    std::tm copy = tm;
    return static_cast<int64_t>(timegm(&copy));
}

std::tm* FunctionUTCTime::Breakdown(int64_t s, std::tm& out)
{
    time_t t = static_cast<time_t>(s);
    return gmtime_r(&t, &out);
}

std::tm* MLocaltime(const long long* t)
{
    static std::tm sBuffer;
    time_t value = static_cast<time_t>(*t);
    if (localtime_r(&value, &sBuffer) != nullptr)
        return &sBuffer;
    // A run-time that refuses instants before 1970: the first local day of
    // 1970 is broken down one day later and dated 1969-12-31.
    if (*t < static_cast<long long>(timezone))
    {
        // timezone is UTC minus local time, so the test above picks instants before local 1970.
        // One hour east it is -3600: t = -7200 is local 23:00 on 31 December, and a day later the
        // clock also reads 23:00, so only the date fields need replacing.
        value = static_cast<time_t>(*t + kSecondsPerDay);
        if (localtime_r(&value, &sBuffer) != nullptr)
        {
            sBuffer.tm_mday = 31;
            sBuffer.tm_mon = 11;
            sBuffer.tm_year = 69;
            sBuffer.tm_wday = 3;
            sBuffer.tm_yday = 364;
            return &sBuffer;
        }
    }
    return nullptr;
}

int64_t ComputeUTCOffset(long long nanoseconds)
{
    long long s = nanoseconds / kNanoPerSecond;
    if (s > 2147483647LL)
        return 0;
    std::tm* local = s <= 0 ? MLocaltime(&s) : gsLocalTime.Get(s);
    if (local == nullptr)
        return 0;
    // Local fields read as UTC exceed s by the offset: two hours east, s = 36000 breaks down to
    // 12:00, which reads back as 43200 and gives 7200.
    return gsMkUTCTime(*local) - s;
}

// ---------------------------------------------------------------------------
// BufferTime

template <class F> void BufferTime<F>::Compute(DayRecord& record, int64_t day)
{
    record.mFirstSecond = day * kSecondsPerDay;
    if (F::Breakdown(record.mFirstSecond, record.mTm) == nullptr)
    {
        // A failed record sends FindDayBuffer to the direct conversion.
        record.mState = -1;
        return;
    }
    record.mState = 0;
    record.mHour = record.mTm.tm_hour;
    // Local time minus UTC from the fields themselves, which also holds for a
    // breakdown patched to 1969-12-31.
    std::tm asUtc = record.mTm;
    record.mOffset = static_cast<int64_t>(timegm(&asUtc)) - record.mFirstSecond;
}

template <class F> typename BufferTime<F>::DayRecord* BufferTime<F>::Record(int64_t day)
{
    if (day >= 0 && day < kDays)
    {
        DayRecord*& slot = mDays[day];
        if (slot == nullptr)
        {
            slot = new DayRecord();
            Compute(*slot, day);
        }
        return slot;
    }
    // Days outside the table share two spare records, recomputed on each use.
    const int parity = static_cast<int>(FloorMod(day, 2));
    // Neighbouring days differ in parity, so FindDayBuffer can hold a day and its successor at
    // once without one overwriting the other. FloorMod keeps the index at 0 or 1 for negative days
    // as well.
    DayRecord& spare = mSpare[parity];
    if (!mSpareUsed[parity] || spare.mFirstSecond != day * kSecondsPerDay || spare.mState < 0)
    {
        Compute(spare, day);
        mSpareUsed[parity] = true;
    }
    return &spare;
}

template <class F> std::tm* BufferTime<F>::FindDayBuffer(int64_t s)
{
    // Rounds down, so that s = -1 falls in day -1 and not in day 0.
    const int64_t day = FloorDiv(s, kSecondsPerDay);
    DayRecord* record = Record(day);
    DayRecord* next = nullptr;
    if (record->mState < 2)
    {
        // A new record can be classified only against the start of the next day; a failed one
        // keeps its state of -1.
        next = Record(day + 1);
        if (record->mState == 0)
            record->mState = (next->mState >= 0 && next->mOffset == record->mOffset) ? 24 : 25;
    }
    if (record->mState == 24)
    {
        // The offset holds all day: local fields come from the local seconds,
        // the date from this record or, past local midnight, from the next one.
        const int64_t local = s + record->mOffset;
        const int64_t localDay = FloorDiv(local, kSecondsPerDay);
        const int64_t firstLocalDay = FloorDiv(record->mFirstSecond + record->mOffset, kSecondsPerDay);
        // Two hours east, s = 82800 gives local 90000: local day 1 against first local day 0, so
        // the date comes from the next record and the time is 01:00.
        if (localDay != firstLocalDay)
        {
            if (next == nullptr)
                next = Record(day + 1);
            record = next;
        }
        const int64_t secondOfDay = local - localDay * kSecondsPerDay;
        const int64_t secondOfHour = secondOfDay % 3600;
        std::tm& tm = record->mTm;
        tm.tm_hour = static_cast<int>(secondOfDay / 3600);
        tm.tm_min = static_cast<int>(secondOfHour / 60);
        tm.tm_sec = static_cast<int>(secondOfHour % 60);
        mCurrent = &tm;
        mHourStart = s - secondOfHour;
        const int64_t dayEnd = (day + 1) * kSecondsPerDay;
        // Cut at the end of the UTC day, since the next day may have another offset. With an
        // offset of 19800, s = 84600 starts a local hour that would run to 88200 but is cut to
        // 86400.
        mHourEnd = mHourStart + 3600 < dayEnd ? mHourStart + 3600 : dayEnd;
        return mCurrent;
    }
    // A day with a change of offset (or a failed record): convert s itself and
    // reuse nothing, so both sides of the change are right.
    mCurrent = nullptr;
    // An empty range makes the next Get come back here instead of patching a stale result.
    mHourStart = 0;
    mHourEnd = 0;
    if (F::Breakdown(s, mGeneral) == nullptr)
        return nullptr;
    return &mGeneral;
}

template <class F> void BufferTime<F>::Clear()
{
    for (DayRecord*& slot : mDays)
        if (slot != nullptr)
        {
            delete slot;
            slot = nullptr;
        }
    mSpareUsed[0] = mSpareUsed[1] = false;
    // mCurrent may point into a record just deleted; breakdowns handed out earlier from those
    // records are invalid too.
    mCurrent = nullptr;
    mHourStart = 0;
    mHourEnd = 0;
}

// ---------------------------------------------------------------------------
// BufferTM

template <class F> int64_t BufferTM<F>::Convert(const std::tm& tm)
{
    // Minutes and seconds are left out of the comparison, so times within one hour share a result.
    // The daylight-saving flag is included because it can select a different instant for the same
    // clock hour.
    if (mHasLast && tm.tm_hour == mLast.tm_hour && tm.tm_mday == mLast.tm_mday && tm.tm_mon == mLast.tm_mon &&
        tm.tm_year == mLast.tm_year && tm.tm_isdst == mLast.tm_isdst)
        return mLastResult;
    mLast = tm;
    mLast.tm_sec = 0;
    mLast.tm_min = 0;
    mLastResult = mFunction(mLast);
    mHasLast = true;
    return mLastResult;
}

template <class F> int64_t BufferTM<F>::operator()(const std::tm& tm)
{
    const int64_t extra = static_cast<int64_t>(tm.tm_sec) + 60 * static_cast<int64_t>(tm.tm_min);
    if (tm.tm_year >= 0 && tm.tm_year < 200 && tm.tm_mon >= 0 && tm.tm_mon < 12 && tm.tm_mday >= 0 &&
        tm.tm_mday < 32 && tm.tm_hour >= 0 && tm.tm_hour < 24)
    {
        int64_t& cell = mCells[tm.tm_year][tm.tm_mon][tm.tm_mday][tm.tm_hour];
        // An hour that really starts at second 0 looks uncomputed and is converted on each use,
        // with the same result.
        if (cell == 0)
        {
            cell = Convert(tm);
            mUsed = true;
        }
        // -1 stands for a failed conversion and must not have minutes added; it stays in the cell
        // until Clear.
        return cell == -1 ? -1 : cell + extra;
    }
    if (tm.tm_year < 0)
        return -1;
    const int64_t result = Convert(tm);
    return result == -1 ? -1 : result + extra;
}

template <class F> void BufferTM<F>::Clear()
{
    // The table takes 200 x 12 x 32 x 24 x 8 bytes, about 14.7 million, so it is wiped only after
    // use.
    if (mUsed)
        std::memset(mCells, 0, sizeof mCells);
    mUsed = false;
    mHasLast = false;
    mLastResult = -1;
}

template class BufferTime<FunctionLocalTime>;
template class BufferTime<FunctionUTCTime>;
template class BufferTM<FunctionLocalTime>;
template class BufferTM<FunctionUTCTime>;

void InitLocalTimeCaches()
{
    gsLocalTime.Clear();
    gsUTCTime.Clear();
    gsMkLocalTime.Clear();
    gsMkUTCTime.Clear();
    // Priming must follow the clearing, which deletes day records.
    gsLocalTime.FindDayBuffer(0);
    gsUTCTime.FindDayBuffer(0);
}
