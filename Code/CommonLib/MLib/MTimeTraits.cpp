/*
 * Turns nanosecond counts into broken-down fields, text, digit arrays and rounded counts, and
 * fields back into counts, for times of day, dates, and date-times in local time or UTC. A count
 * is split through the local or UTC lookup; the way back goes through the matching mktime-like
 * function, and seconds are scaled with saturation. Times of day need no calendar and use plain
 * arithmetic once a count has been reduced to one day. The digit arrays live in static buffers, so
 * a returned pointer shows the new digits after the next call for the same kind.
 */
#include "MTimeTraits.h"

#include "MDateText.h"
#include "MDateTimeStaticInfo.h"
#include "MDateTimeUtil.h"
#include "MLocalTimeCache.h"

#include <climits>

const char* const gMsgFormatDashEmpty = "-";
const char* const gMsgFormatEmpty = "";

// Sizes are the digits plus a terminating zero: HHMMSSmmm takes 9 + 1, YYYYMMDD 8 + 1, and the two
// together without milliseconds 14 + 1.
char MTimeTraits::sTextAdapterBuffer[10];
char MDateTraits::sTextAdapterBuffer[9];
char MDateTimeTraits::sTextAdapterBuffer[15];
char MUTCDateTimeTraits::sTextAdapterBuffer[15];

namespace
{
// Seconds to nanoseconds, saturating instead of overflowing.
int64_t SecondsToNs(int64_t seconds)
{
    // The quotient is 9223372036: that many seconds still multiply without overflow, one more
    // gives LLONG_MAX.
    if (seconds > LLONG_MAX / kNanoPerSecond)
        return LLONG_MAX;
    if (seconds < LLONG_MIN / kNanoPerSecond)
        return LLONG_MIN;
    return seconds * kNanoPerSecond;
}

int64_t SubSeconds(const MExtendedTm& tm)
{
    // 12 ms, 345 us and 6 ns give 12345006.
    return static_cast<int64_t>(tm.mMilliSeconds) * kNanoPerMilli +
           static_cast<int64_t>(tm.mMicroSeconds) * kNanoPerMicro + tm.mNanoSeconds;
}

// Seconds and the sub-seconds of tm in nanoseconds; a sum that does not fit
// saturates, outside the range of every kind.
int64_t CheckedValue(int64_t seconds, const MExtendedTm& tm)
{
    int64_t sum;
    // A saturated LLONG_MAX plus positive sub-seconds would overflow here, so the sign of the
    // seconds picks the limit to return.
    if (__builtin_add_overflow(SecondsToNs(seconds), SubSeconds(tm), &sum))
        return seconds < 0 ? LLONG_MIN : LLONG_MAX;
    return sum;
}

// Rounding to n units of at most a day: nearest adds half a step (away from
// zero), up adds a step less one for positive values, then the value is cut
// to a multiple of the step.
int64_t RoundToStep(uint32_t n, EnumTimeUnit unit, EnumTimeRoundingBehavior behavior, int64_t value)
{
    // Nearest 15 minutes for 10:08:00: the step is 900 s, 36480 + 450 = 36930, and cutting the
    // remainder 30 leaves 36900 s, which is 10:15:00.
    const int64_t step = static_cast<int64_t>(n) * gTimeUnitInfo[unit].mNanoSeconds;
    // Zero units would make the remainder below divide by zero; the value is returned unrounded
    // instead.
    if (step <= 0)
        return value;
    int64_t adjusted = value;
    if (behavior == TimeRoundingNearest)
        __builtin_add_overflow(value, value > 0 ? step / 2 : -(step / 2), &adjusted);
    else if (behavior == TimeRoundingUp && value > 0)
        __builtin_add_overflow(value, step - 1, &adjusted);
    // The remainder takes the sign of the dividend, so the cut goes toward zero. For a negative
    // value that is already upward, which is why rounding up adds nothing there.
    return adjusted - adjusted % step;
}

// Local (or UTC) midnight of the day of tm, in nanoseconds, 0 when not positive.
template <class Cache> int64_t MidnightOf(Cache& cache, const MExtendedTm& tm, int32_t day)
{
    // Copying into a plain std::tm drops the sub-seconds. The day comes from the caller and may
    // lie outside the month, since mktime rules carry it into the neighbouring one.
    std::tm midnight = tm;
    midnight.tm_mday = day;
    midnight.tm_hour = 0;
    midnight.tm_min = 0;
    midnight.tm_sec = 0;
    // Daylight saving may differ between midnight and the time held in tm, so the flag is left for
    // the conversion to decide.
    midnight.tm_isdst = -1;
    const int64_t seconds = cache(midnight);
    return seconds <= 0 ? 0 : SecondsToNs(seconds);
}

// When the lookup gave null, the calendar fields keep their defaults, but the sub-seconds are
// still taken from the count.
void BreakDown(std::tm* found, int64_t count, MExtendedTm& tm)
{
    tm = MExtendedTm();
    if (found != nullptr)
        tm.SetTm(*found);
    MDateTimeUtil::SetSubsecondsInfo(count, tm);
}
} // namespace

// ---------------------------------------------------------------------------
// MTimeTraits

int64_t MTimeTraits::Update(int64_t count)
{
    // A count up to one day is already a time of day and stays, 24:00:00 included. A larger one is
    // read as a point in time and reduced to its local time of day: one hour ahead of UTC, 90000 s
    // becomes 02:00, or 7200 s.
    if (count <= kNanoPerDay)
        return count;
    const std::tm* local = gsLocalTime.Get(count / kNanoPerSecond);
    if (local == nullptr)
        return kNullValue;
    // The broken-down form has whole seconds, so the fraction is added back from the count.
    return (static_cast<int64_t>(local->tm_hour) * 3600 + local->tm_min * 60 + local->tm_sec) *
               kNanoPerSecond +
           count % kNanoPerSecond;
}

void MTimeTraits::Convert(int64_t count, MExtendedTm& tm)
{
    tm = MExtendedTm(MExtendedTm::InitAllZero);
    // Hours are not wrapped at 24: a full day gives 24:00:00. No time zone is applied.
    tm.tm_hour = static_cast<int>(count / kNanoPerHour);
    tm.tm_min = static_cast<int>((count % kNanoPerHour) / kNanoPerMinute);
    tm.tm_sec = static_cast<int>((count % kNanoPerMinute) / kNanoPerSecond);
    MDateTimeUtil::SetSubsecondsInfo(count, tm);
}

int64_t MTimeTraits::MakeValue(const MExtendedTm& tm)
{
    // Fields are summed without a range check, so 1 hour and 90 minutes give 9000 s, the same as
    // 02:30.
    const int64_t seconds =
        static_cast<int64_t>(tm.tm_hour) * 3600 + static_cast<int64_t>(tm.tm_min) * 60 + tm.tm_sec;
    return CheckedValue(seconds, tm);
}

// Returns the position after the last character and writes no terminating zero, so that callers
// can append. Separator 0 also drops the point before the milliseconds: 09:05:07.042 becomes
// 090507042.
char* MTimeTraits::WriteText(char* out, const MExtendedTm& tm, char separator, bool milliseconds)
{
    out = MDateTimeUtil::Put2(out, tm.tm_hour);
    if (separator != 0)
        *out++ = separator;
    out = MDateTimeUtil::Put2(out, tm.tm_min);
    if (separator != 0)
        *out++ = separator;
    out = MDateTimeUtil::Put2(out, tm.tm_sec);
    if (milliseconds)
    {
        if (separator != 0)
            *out++ = '.';
        out = MDateTimeUtil::PutNumber(out, tm.mMilliSeconds % 1000, 3);
    }
    return out;
}

std::string MTimeTraits::GetText(const MExtendedTm& tm, char separator, char)
{
    char buffer[64];
    return std::string(buffer, WriteText(buffer, tm, separator, true));
}

std::string MTimeTraits::GetTextWithoutMilliseconds(const MExtendedTm& tm, char separator)
{
    char buffer[64];
    return std::string(buffer, WriteText(buffer, tm, separator, false));
}

const char* MTimeTraits::GetCharArray(const MExtendedTm& tm, uint64_t& length)
{
    MTimeTextMs text;
    text.SetTime(tm);
    char* out = sTextAdapterBuffer;
    for (int i = 0; i < 6; ++i)
        *out++ = text.mText[i];
    out = MDateTimeUtil::PutFixed(out, tm.mMilliSeconds % 1000, 3);
    *out = '\0';
    // Taken from the end position, so the terminating zero is not counted.
    length = static_cast<uint64_t>(out - sTextAdapterBuffer);
    return sTextAdapterBuffer;
}

int64_t MTimeTraits::RoundTo(uint32_t n, EnumTimeUnit unit, EnumTimeRoundingBehavior behavior, int64_t value,
                             const MExtendedTm&)
{
    // A time of day has no steps of a day or longer, so such units give the null value. Rounding
    // by hours can still reach a full day: 23:59 rounded up gives 24:00:00.
    if (unit > TimeUnitHour || unit < TimeUnitNanoSecond)
        return kNullValue;
    return RoundToStep(n, unit, behavior, value);
}

// ---------------------------------------------------------------------------
// MDateTraits

int64_t MDateTraits::Normalize(int64_t count)
{
    // Counts at or below zero collapse to 0, except the one that equals mZeroT in seconds, which
    // is kept.
    if (count <= 0)
        return count == SecondsToNs(MDateTimeStaticInfo::mZeroT) ? count : 0;
    const std::tm* local = gsLocalTime.Get(count / kNanoPerSecond);
    if (local == nullptr)
        return 0;
    // The lookup result is const, so the time is cleared in a copy.
    std::tm midnight = *local;
    midnight.tm_hour = 0;
    midnight.tm_min = 0;
    midnight.tm_sec = 0;
    midnight.tm_isdst = -1;
    const int64_t seconds = gsMkLocalTime(midnight);
    // Local midnight of the first day can fall before the epoch: one hour ahead of UTC, a count of
    // 3600 s has its midnight at -3600 s and gives 0.
    return seconds < 0 ? 0 : SecondsToNs(seconds);
}

void MDateTraits::Convert(int64_t count, MExtendedTm& tm)
{
    // The sub-seconds of the count are not carried over; a date keeps the defaults set here.
    tm = MExtendedTm();
    if (const std::tm* local = gsLocalTime.Get(count / kNanoPerSecond))
        tm.SetTm(*local);
    tm.tm_hour = 0;
    tm.tm_min = 0;
    tm.tm_sec = 0;
}

int64_t MDateTraits::MakeValue(const MExtendedTm& tm)
{
    std::tm midnight = tm;
    midnight.tm_hour = 0;
    midnight.tm_min = 0;
    midnight.tm_sec = 0;
    midnight.tm_isdst = -1;
    const int64_t seconds = gsMkLocalTime(midnight);
    // -1 is mktime's failure result. This test comes before Normalize, which would let mZeroT
    // through unchanged.
    if (seconds == -1 || seconds == MDateTimeStaticInfo::mZeroT)
        return 0;
    return Normalize(SecondsToNs(seconds));
}

char* MDateTraits::WriteText(char* out, const MExtendedTm& tm, char separator)
{
    // The remainders keep each field at its fixed width, 4 + 2 + 2 digits.
    if (separator != 0)
    {
        out = MDateTimeUtil::PutNumber(out, (tm.tm_year + 1900) % 10000, 4);
        *out++ = separator;
        out = MDateTimeUtil::PutNumber(out, (tm.tm_mon + 1) % 100, 2);
        *out++ = separator;
        return MDateTimeUtil::PutNumber(out, tm.tm_mday % 100, 2);
    }
    *out++ = tm.tm_year < 100 ? '1' : '2';
    *out++ = tm.tm_year < 100 ? '9' : '0';
    out = MDateTimeUtil::Put2(out, tm.tm_year % 100);
    out = MDateTimeUtil::Put2(out, tm.tm_mon + 1);
    return MDateTimeUtil::Put2(out, tm.tm_mday);
}

std::string MDateTraits::GetText(const MExtendedTm& tm, char separator, char)
{
    char buffer[64];
    return std::string(buffer, WriteText(buffer, tm, separator));
}

const char* MDateTraits::GetCharArray(const MExtendedTm& tm, uint64_t& length)
{
    MDateText text;
    text.SetDate(tm);
    for (int i = 0; i < 8; ++i)
        sTextAdapterBuffer[i] = text.mText[i];
    sTextAdapterBuffer[8] = '\0';
    length = 8;
    return sTextAdapterBuffer;
}

// ---------------------------------------------------------------------------
// MDateTimeTraits

void MDateTimeTraits::Convert(int64_t count, MExtendedTm& tm)
{
    BreakDown(gsLocalTime.Get(count / kNanoPerSecond), count, tm);
}

int64_t MDateTimeTraits::MakeValue(const MExtendedTm& tm)
{
    std::tm fields = tm;
    fields.tm_isdst = -1;
    int64_t seconds = gsMkLocalTime(fields);
    // Failure and times before the epoch become zero seconds; the sub-seconds of tm are still
    // added below.
    if (seconds <= 0)
        seconds = 0;
    return CheckedValue(seconds, tm);
}

std::string MDateTimeTraits::GetText(const MExtendedTm& tm, char dateSeparator, char timeSeparator)
{
    char buffer[96];
    // The date writer returns its end position, where the space and the time then continue.
    char* out = MDateTraits::WriteText(buffer, tm, dateSeparator);
    *out++ = ' ';
    out = MTimeTraits::WriteText(out, tm, timeSeparator, true);
    return std::string(buffer, out);
}

std::string MDateTimeTraits::GetTimestampString(const MExtendedTm& tm)
{
    char buffer[96];
    // Without separators the result is 17 digits, such as 20240307090507042.
    char* out = MDateTraits::WriteText(buffer, tm, 0);
    out = MTimeTraits::WriteText(out, tm, 0, true);
    return std::string(buffer, out);
}

// The buffer needs room for 15 characters. The caller passes its own, so local and UTC texts do
// not overwrite each other; milliseconds are left out.
const char* MDateTimeTraits::WriteCharArray(char* buffer, const MExtendedTm& tm, uint64_t& length)
{
    MDateTimeText text;
    text.mDate.SetDate(tm);
    text.mTime.SetTime(tm);
    for (int i = 0; i < 8; ++i)
        buffer[i] = text.mDate.mText[i];
    for (int i = 0; i < 6; ++i)
        buffer[8 + i] = text.mTime.mText[i];
    buffer[14] = '\0';
    length = 14;
    return buffer;
}

const char* MDateTimeTraits::GetCharArray(const MExtendedTm& tm, uint64_t& length)
{
    return WriteCharArray(sTextAdapterBuffer, tm, length);
}

int64_t MDateTimeTraits::RoundTo(uint32_t n, EnumTimeUnit unit, EnumTimeRoundingBehavior behavior,
                                 int64_t value, const MExtendedTm& tm)
{
    if (unit <= TimeUnitHour)
        return RoundToStep(n, unit, behavior, value);
    if (unit == TimeUnitDay && n > 0)
    {
        // The day of month is rounded as a number: day 0 is the last day of
        // the previous month.
        int32_t day = tm.tm_mday;
        // With n = 5, day 13 goes up to 17 and is cut to 15, nearest also gives 15, and otherwise
        // it is cut to 10. 31 March rounded up becomes day 35, carried to 4 April. The time of day
        // plays no part, so n = 1 keeps the day.
        if (behavior == TimeRoundingUp)
            day += static_cast<int32_t>(n) - 1;
        else if (behavior == TimeRoundingNearest)
            day += static_cast<int32_t>(n / 2);
        day -= day % static_cast<int32_t>(n);
        return MidnightOf(gsMkLocalTime, tm, day);
    }
    // Units longer than a day, and zero days, give midnight of the same day whatever the behavior.
    return MidnightOf(gsMkLocalTime, tm, tm.tm_mday);
}

// ---------------------------------------------------------------------------
// MUTCDateTimeTraits

void MUTCDateTimeTraits::Convert(int64_t count, MExtendedTm& tm)
{
    const int64_t seconds = count / kNanoPerSecond;
    std::tm utc;
    // Seconds at or below zero bypass the cache and are broken down into the local utc, which must
    // therefore live until BreakDown has copied the fields.
    BreakDown(seconds <= 0 ? FunctionUTCTime::Breakdown(seconds, utc) : gsUTCTime.Get(seconds), count, tm);
}

int64_t MUTCDateTimeTraits::MakeValue(const MExtendedTm& tm)
{
    int64_t seconds = gsMkUTCTime(tm);
    if (seconds <= 0)
        seconds = 0;
    return CheckedValue(seconds, tm);
}

void MUTCDateTimeTraits::ConvertToLocal(int64_t count, MExtendedTm& tm)
{
    const std::tm* local = gsLocalTime.Get(count / kNanoPerSecond);
    tm = MExtendedTm(MExtendedTm::InitAllZero);
    // Unlike Convert, a failed lookup leaves the sub-seconds at zero too.
    if (local == nullptr)
        return;
    tm.SetTm(*local);
    MDateTimeUtil::SetSubsecondsInfo(count, tm);
}

// Breaks the count down in UTC without applying a local offset; it differs from Convert in giving
// all zeros when the lookup fails.
void MUTCDateTimeTraits::ConvertFromLocal(int64_t count, MExtendedTm& tm)
{
    const int64_t seconds = count / kNanoPerSecond;
    std::tm utc;
    const std::tm* found = seconds <= 0 ? FunctionUTCTime::Breakdown(seconds, utc) : gsUTCTime.Get(seconds);
    tm = MExtendedTm(MExtendedTm::InitAllZero);
    if (found == nullptr)
        return;
    tm.SetTm(*found);
    MDateTimeUtil::SetSubsecondsInfo(count, tm);
}

int64_t MUTCDateTimeTraits::Convert(const std::tm& tm)
{
    const int64_t seconds = gsMkUTCTime(tm);
    // A plain std::tm has no sub-seconds, so the result is whole seconds; failure gives 0.
    return seconds <= 0 ? 0 : SecondsToNs(seconds);
}

const char* MUTCDateTimeTraits::GetCharArray(const MExtendedTm& tm, uint64_t& length)
{
    return WriteCharArray(sTextAdapterBuffer, tm, length);
}

int64_t MUTCDateTimeTraits::RoundTo(uint32_t n, EnumTimeUnit unit, EnumTimeRoundingBehavior behavior,
                                    int64_t value, const MExtendedTm& tm)
{
    // UTC days all last 86400 s, so days can be rounded as plain steps. They count from the epoch,
    // not from the first of the month: 8 January 1970 cut to 5 days gives 6 January.
    if (unit <= TimeUnitDay)
        return RoundToStep(n, unit, behavior, value);
    return MidnightOf(gsMkUTCTime, tm, tm.tm_mday);
}
