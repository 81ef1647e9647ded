#pragma once

#include "MDateTimeStaticInfo.h"
#include "MDateTimeUtil.h"
#include "MDescFormat.h"
#include "MExtendedTm.h"
#include "MGlobalTime.h"
#include "MLocalTimeCache.h"
#include "MTimeDuration.h"
#include "MTimeTraits.h"

#include <climits>
#include <cstring>
#include <string>
#include <type_traits>

class MMsgFormat;

// Conversions between kinds: a date from a date, a date-time from a date or a
// date-time, a time of day from a time of day or a date-time.
template <class T1, class T2> constexpr bool TimePointConvertible()
{
    constexpr bool otherDate = std::is_base_of_v<MDateTraits, T2>;
    constexpr bool otherTime = std::is_same_v<T2, MTimeTraits>;
    constexpr bool otherDateTime = std::is_base_of_v<MDateTimeTraits, T2>;
    if constexpr (std::is_base_of_v<MDateTraits, T1>)
        return otherDate;
    else if constexpr (std::is_base_of_v<MDateTimeTraits, T1>)
        return otherDate || otherDateTime;
    else
        return otherTime || otherDateTime;
}

// A point in time: a signed count of nanoseconds and a validity flag. The
// clock says where "now" comes from, the traits how the value is normalised,
// broken down, shown and carried on the wire. Each kind keeps its last
// breakdown (msExtendedTm for the count msExtendedTmSource); process-wide,
// one thread.
template <class Clock, class Traits> class MTTimePoint
{
public:
    static constexpr bool kIsDate = std::is_base_of_v<MDateTraits, Traits>;
    static constexpr bool kIsTime = std::is_same_v<Traits, MTimeTraits>;
    static constexpr bool kIsDateTime = std::is_base_of_v<MDateTimeTraits, Traits>;
    static constexpr bool kIsUTC = std::is_same_v<Traits, MUTCDateTimeTraits>;

    enum EnumNoInit
    {
        NoInit
    };

    // "Now" of the clock.
    MTTimePoint() { SetNow(); }
    // 0 and not valid, to be assigned.
    constexpr explicit MTTimePoint(EnumNoInit) : mValue(0), mValid(false) {}
    constexpr MTTimePoint(int64_t value, bool valid) : mValue(value), mValid(valid) {}
    MTTimePoint(const MTTimePoint&) = default;
    MTTimePoint& operator=(const MTTimePoint&) = default;

    // Conversions between kinds: date from date, date-time from date or
    // date-time, time of day from time of day or date-time.
    template <class C2, class T2>
    requires(TimePointConvertible<Traits, T2>()) MTTimePoint(const MTTimePoint<C2, T2>& other)
        : mValue(0), mValid(false)
    {
        if constexpr (kIsDateTime && MTTimePoint<C2, T2>::kIsDate)
        {
            mValue = other.GetValue();
            mValid = Traits::InRange(mValue);
        }
        else
            AssignFrom(other);
    }
    template <class C2, class T2>
    requires(TimePointConvertible<Traits, T2>()) MTTimePoint& operator=(const MTTimePoint<C2, T2>& other)
    {
        AssignFrom(other);
        return *this;
    }

    int64_t GetValue() const { return mValue; }
    bool IsValid() const { return mValid; }

    void SetNow()
    {
        mValue = Clock::Now();
        mValid = Traits::InRange(mValue);
    }
    // Sets a count: dates normalise it to local midnight, times of day take
    // the local time of day of an instant; the flag follows the range.
    void SetValue(int64_t count)
    {
        mValue = Traits::Adjust(count);
        mValid = Traits::InRange(mValue);
    }
    // Sets value and flag as given.
    void SetRaw(int64_t value, bool valid)
    {
        mValue = value;
        mValid = valid;
    }

    // Parses a text: "-" or empty is null, "n"/"N" is now (plus the point of
    // the text after '+'), anything else a date, date-time or time text.
    MTTimePoint& operator=(const char* text);
    // "-" first is null; a text that is not zero-terminated is copied first.
    void SetCharArray(const char* text, uint64_t length, bool zeroTerminated)
    {
        if (text != nullptr && length > 0 && text[0] == '-')
        {
            SetNull();
            return;
        }
        if (zeroTerminated || text == nullptr)
        {
            *this = text;
            return;
        }
        std::string copy(text, length);
        *this = copy.c_str();
    }

    // The kind's null value.
    void Clear() { SetNull(); }

    // Local midnight of the date of a broken-down form.
    void Set(const MExtendedTm& tm) requires kIsDate
    {
        mValue = Traits::MakeValue(tm);
        mValid = Traits::InRange(mValue);
    }
    MTTimePoint& operator=(const MExtendedTm& tm) requires kIsDate
    {
        Set(tm);
        return *this;
    }
    // A count; above one day an instant whose local time of day is taken.
    void Update(int64_t count) requires kIsTime
    {
        mValue = MTimeTraits::Update(count);
        mValid = Traits::InRange(mValue);
    }

    // The cached breakdown of the value, refreshed when stale; also resets the
    // flag (a date is valid only at exact local midnight).
    const MExtendedTm& GetExtendedTm() const
    {
        if (mValue != msExtendedTmSource)
        {
            Traits::Convert(mValue, msExtendedTm);
            msExtendedTmSource = mValue;
            if constexpr (kIsDate)
                msExtendedTmMidnight = IsLocalMidnight(mValue);
        }
        if constexpr (kIsDate)
            mValid = Traits::InRange(mValue) && msExtendedTmMidnight;
        else
            mValid = Traits::InRange(mValue);
        return msExtendedTm;
    }

    // Whether the text, as written, names this point's own fields (a year of four digits as it
    // stands): false where reading it gave another point, such as a date before 1970 read as
    // 1970/01/01 or a 30 February read as a day of March. Texts of no fixed point ("-", empty,
    // "n...") have nothing to compare and pass.
    bool ReadsAsWritten(const char* text) const
    {
        if (text == nullptr || *text == '\0' || *text == '-' || *text == 'n' || *text == 'N')
            return true;
        MExtendedTm written;
        MDateTimeUtil::ConvertAsWritten(text, Traits::kContent, written);
        const MExtendedTm& read = GetExtendedTm();
        bool same = true;
        if constexpr (!kIsTime)
            same = read.tm_year == written.tm_year && read.tm_mon == written.tm_mon &&
                   read.tm_mday == written.tm_mday;
        if constexpr (!kIsDate)
            same = same && read.tm_hour == written.tm_hour && read.tm_min == written.tm_min &&
                   read.tm_sec == written.tm_sec && read.mMilliSeconds == written.mMilliSeconds;
        return same;
    }

    // Texts: dates take c1 as date separator, times of day c1 as time
    // separator, date-times c1 for the date and c2 for the time.
    std::string GetText(char c1, char c2) const
    {
        const MExtendedTm* tm = TextTm();
        return tm == nullptr ? std::string() : Traits::GetText(*tm, c1, c2);
    }
    std::string GetTimestampString() const requires kIsDateTime
    {
        const MExtendedTm* tm = TextTm();
        return tm == nullptr ? std::string() : Traits::GetTimestampString(*tm);
    }
    std::string GetDateString(char separator) const requires kIsDateTime
    {
        return MDateTraits::GetText(mValue == 0 ? kDefaultTm : GetExtendedTm(), separator);
    }
    std::string GetTimeString(char separator, bool milliseconds) const requires kIsDateTime
    {
        const MExtendedTm& tm = mValue == 0 ? kDefaultTm : GetExtendedTm();
        return milliseconds ? MTimeTraits::GetText(tm, separator)
                            : MTimeTraits::GetTextWithoutMilliseconds(tm, separator);
    }
    // Empty for an invalid time of day.
    std::string GetString(char separator, bool milliseconds) const requires kIsTime
    {
        if (!mValid)
            return std::string();
        const MExtendedTm& tm = GetExtendedTm();
        return milliseconds ? MTimeTraits::GetText(tm, separator)
                            : MTimeTraits::GetTextWithoutMilliseconds(tm, separator);
    }
    // Fixed-width text in the traits' buffer (refreshing the flag); the null
    // value gives "-" (or the empty text while MGlobalTime::msMFEmptyDateTime is on).
    const char* GetCharArray(uint64_t& length, bool& zeroTerminated) const
    {
        zeroTerminated = true;
        if (mValue == Traits::kNullValue)
        {
            const char* text = MGlobalTime::msMFEmptyDateTime ? gMsgFormatEmpty : gMsgFormatDashEmpty;
            length = std::strlen(text);
            return text;
        }
        return Traits::GetCharArray(GetExtendedTm(), length);
    }

    // Description entry: the display text ('/' between date parts, ':'
    // between time parts); read back by the text assignment.
    void GetDescFormat(MDescFormat& format, const std::string& name) const
    {
        format.Add(name, kIsTime ? GetText(':', 0) : GetText('/', ':'));
    }
    void SetDescFormat(MDescFormat& format, const std::string& name)
    {
        const std::string text = format.Retrieve(name);
        SetCharArray(text.c_str(), text.size(), true);
    }

    // Wire forms through the traits; a date read is normalised.
    void GetMsgFormat(MMsgFormat& format) const { Traits::GetMsgFormat(mValue, format); }
    void SetMsgFormat(MMsgFormat& format)
    {
        const int64_t count = Traits::SetMsgFormat(format);
        if constexpr (kIsDate)
            mValue = MDateTraits::Normalize(count);
        else
            mValue = count;
        mValid = Traits::InRange(mValue);
    }

    // Rounds the value to n units (Traits::RoundTo).
    void RoundTo(uint32_t n, EnumTimeUnit unit, EnumTimeRoundingBehavior behavior) requires(!kIsDate)
    {
        mValue = Traits::RoundTo(n, unit, behavior, mValue, GetExtendedTm());
        mValid = Traits::InRange(mValue);
    }

    // Below 23 hours a valid duration is elapsed time; anything else is
    // calendar arithmetic on the broken-down fields.
    void AddDuration(const MTimeDuration& duration);
    MTTimePoint& operator+=(const MTimeDuration& duration)
    {
        if constexpr (kIsDate)
            AddDuration(WholeDays(duration, false));
        else
            AddDuration(duration);
        return *this;
    }
    MTTimePoint& operator-=(const MTimeDuration& duration)
    {
        if constexpr (kIsDate)
            AddDuration(WholeDays(duration, true));
        else
        {
            MTimeDuration negated;
            negated.Set(duration.GetCount() == LLONG_MIN ? LLONG_MAX : -duration.GetCount(),
                        TimeUnitNanoSecond);
            AddDuration(negated);
        }
        return *this;
    }
    void AddDays(int days) requires(kIsDate || kIsDateTime)
    {
        MTimeDuration duration;
        duration.Set(days, TimeUnitDay);
        AddDuration(duration);
    }

    // Comparisons use the values only.
    bool operator==(const MTTimePoint& other) const { return mValue == other.mValue; }
    bool operator!=(const MTTimePoint& other) const { return mValue != other.mValue; }
    bool operator<(const MTTimePoint& other) const { return mValue < other.mValue; }
    bool operator<=(const MTTimePoint& other) const { return mValue <= other.mValue; }
    bool operator>(const MTTimePoint& other) const { return mValue > other.mValue; }
    bool operator>=(const MTTimePoint& other) const { return mValue >= other.mValue; }
    // Dates also compare with the other date kind.
    template <class C2, class T2>
    requires(kIsDate&& MTTimePoint<C2, T2>::kIsDate && !std::is_same_v<T2, Traits>) bool
    operator==(const MTTimePoint<C2, T2>& other) const
    {
        return mValue == other.GetValue();
    }
    template <class C2, class T2>
    requires(kIsDate&& MTTimePoint<C2, T2>::kIsDate && !std::is_same_v<T2, Traits>) bool
    operator<(const MTTimePoint<C2, T2>& other) const
    {
        return mValue < other.GetValue();
    }

    // Forgets the kind's cached breakdown (after a change of time zone).
    static void ResetCache()
    {
        msExtendedTm = MExtendedTm();
        msExtendedTmSource = LLONG_MIN;
        msExtendedTmMidnight = false;
    }

    static MTTimePoint msNull;
    static MTTimePoint msMinDate;
    static MTTimePoint msMaxDate;
    static MTTimePoint msMinTime;
    static MTTimePoint msMaxTime;
    static MExtendedTm msExtendedTm;
    static int64_t msExtendedTmSource;
    static bool msExtendedTmMidnight;

    static constexpr int64_t InitialMax()
    {
        if constexpr (kIsTime)
            return kNanoPerDay;
        else
            return Traits::kMax2038;
    }

private:
    static constexpr MExtendedTm kDefaultTm{};

    template <class C2, class T2> void AssignFrom(const MTTimePoint<C2, T2>& other)
    {
        using Other = MTTimePoint<C2, T2>;
        if constexpr (kIsDate)
        {
            mValue = MDateTraits::Normalize(other.GetValue());
            mValid = Traits::InRange(mValue);
        }
        else if constexpr (kIsDateTime && Other::kIsDate)
        {
            // The local midnight of the date's broken-down form.
            mValue = MDateTimeTraits::MakeValue(other.GetExtendedTm());
            mValid = Traits::InRange(mValue);
        }
        else if constexpr (kIsDateTime)
        {
            mValue = other.GetValue();
            mValid = std::is_same_v<T2, Traits> ? other.IsValid() : Traits::InRange(mValue);
        }
        else if constexpr (Other::kIsTime)
            Update(other.GetValue());
        else
        {
            // Time of day of an instant: local, or UTC for the UTC kind.
            Update(MTimeTraits::MakeValue(other.GetExtendedTm()));
        }
    }

    static bool IsLocalMidnight(int64_t value)
    {
        if (value % kNanoPerSecond != 0)
            return false;
        const std::tm* local = gsLocalTime.Get(value / kNanoPerSecond);
        return local != nullptr && local->tm_hour == 0 && local->tm_min == 0 && local->tm_sec == 0;
    }

    // The breakdown a text shows: the point's own when valid, the default
    // fields for an invalid null value, none otherwise.
    const MExtendedTm* TextTm() const
    {
        if (mValid)
            return &GetExtendedTm();
        if (mValue == Traits::kNullValue)
            return &kDefaultTm;
        return nullptr;
    }

    void SetNull()
    {
        mValue = Traits::kNullValue;
        mValid = Traits::InRange(mValue);
    }

    // Dates add whole days only: the duration's flag is recomputed and it is
    // truncated to days.
    static MTimeDuration WholeDays(const MTimeDuration& duration, bool negate)
    {
        MTimeDuration days;
        days.Set(duration.GetCount(), TimeUnitNanoSecond);
        days.RoundTo(1, TimeUnitDay, TimeRoundingTruncate);
        if (negate)
            days.Set(days.GetCount() == LLONG_MIN ? LLONG_MAX : -days.GetCount(), TimeUnitNanoSecond);
        return days;
    }

    int64_t mValue;
    mutable bool mValid;
};

template <class C, class T> MTTimePoint<C, T> MTTimePoint<C, T>::msNull{T::kNullValue, T::kNullValue == 0};
template <class C, class T> MTTimePoint<C, T> MTTimePoint<C, T>::msMinDate{0, true};
template <class C, class T>
MTTimePoint<C, T> MTTimePoint<C, T>::msMaxDate{MTTimePoint<C, T>::InitialMax(), !MTTimePoint<C, T>::kIsTime};
template <class C, class T> MTTimePoint<C, T> MTTimePoint<C, T>::msMinTime{0, true};
template <class C, class T> MTTimePoint<C, T> MTTimePoint<C, T>::msMaxTime{kNanoPerDay, false};
template <class C, class T> MExtendedTm MTTimePoint<C, T>::msExtendedTm{};
template <class C, class T> int64_t MTTimePoint<C, T>::msExtendedTmSource = LLONG_MIN;
template <class C, class T> bool MTTimePoint<C, T>::msExtendedTmMidnight = false;

template <class C, class T> MTTimePoint<C, T>& MTTimePoint<C, T>::operator=(const char* text)
{
    if (text == nullptr || text[0] == '\0' || text[0] == '-')
    {
        SetNull();
        return *this;
    }
    if (text[0] == 'n' || text[0] == 'N')
    {
        int64_t now = C::Now();
        if (const char* plus = std::strchr(text, '+'))
        {
            MTTimePoint offset(NoInit);
            offset = plus + 1;
            // A time of day plus a time of day stays within the day.
            if constexpr (kIsTime)
            {
                if (T::InRange(now) && T::InRange(offset.mValue))
                {
                    SetValue(FloorMod(now + offset.mValue, kNanoPerDay));
                    return *this;
                }
            }
            int64_t sum;
            if (__builtin_add_overflow(now, offset.mValue, &sum))
                sum = LLONG_MAX;
            now = sum;
        }
        SetValue(now);
        return *this;
    }
    MExtendedTm tm;
    MDateTimeUtil::Convert(text, T::kContent, tm);
    if constexpr (kIsTime)
        Update(T::MakeValue(tm));
    else
    {
        mValue = T::MakeValue(tm);
        mValid = T::InRange(mValue);
    }
    return *this;
}

template <class C, class T> void MTTimePoint<C, T>::AddDuration(const MTimeDuration& duration)
{
    static constexpr int64_t kElapsedLimit = 23 * kNanoPerHour - 1;
    const int64_t count = duration.GetCount();
    if (duration.IsValid() && count >= -kElapsedLimit && count <= kElapsedLimit)
    {
        int64_t sum;
        if (__builtin_add_overflow(mValue, count, &sum))
            sum = count > 0 ? LLONG_MAX : LLONG_MIN;
        // A time of day wraps within the day: a sum outside it is no instant.
        if constexpr (kIsTime)
        {
            if (T::InRange(mValue))
                sum = FloorMod(sum, kNanoPerDay);
        }
        mValue = kIsDate ? MDateTraits::Normalize(sum) : sum;
        mValid = T::InRange(mValue);
        return;
    }
    MExtendedTm tm = GetExtendedTm();
    const MDurationTm& parts = duration.GetTm();
    // Field-wise sum with floor carries up to the hours.
    int64_t carry = 0;
    auto add = [&carry](int& field, int value, int64_t inNext)
    {
        const int64_t sum = static_cast<int64_t>(field) + value + carry;
        carry = FloorDiv(sum, inNext);
        field = static_cast<int>(sum - carry * inNext);
    };
    add(tm.mNanoSeconds, parts.mNanoSeconds, 1000);
    add(tm.mMicroSeconds, parts.mMicroSeconds, 1000);
    add(tm.mMilliSeconds, parts.mMilliSeconds, 1000);
    add(tm.tm_sec, parts.tm_sec, 60);
    add(tm.tm_min, parts.tm_min, 60);
    add(tm.tm_hour, parts.tm_hour, 24);
    int64_t day = static_cast<int64_t>(tm.tm_mday) + parts.tm_yday + carry;
    if constexpr (kIsTime)
    {
        // Whole days leave a time of day where it is.
        if (T::InRange(mValue))
            Update(MTimeTraits::MakeValue(tm));
        else
            Update(MTimeTraits::MakeValue(tm) + day * kNanoPerDay);
        return;
    }
    int64_t year = static_cast<int64_t>(tm.tm_year) + 1900;
    int64_t month = tm.tm_mon;
    while (day > MDateTimeStaticInfo::DaysInMonth(year, static_cast<int32_t>(month)))
    {
        day -= MDateTimeStaticInfo::DaysInMonth(year, static_cast<int32_t>(month));
        if (++month == 12)
        {
            month = 0;
            ++year;
        }
    }
    // Months and years together, the day cut once to the resulting month (a
    // normalised minus one month is minus one year plus eleven months: cutting
    // in between would lose 29 February).
    if (parts.tm_mon != 0 || parts.tm_year != 0)
    {
        month += parts.tm_mon;
        year += FloorDiv(month, 12) + parts.tm_year;
        month = FloorMod(month, 12);
        const int64_t length = MDateTimeStaticInfo::DaysInMonth(year, static_cast<int32_t>(month));
        if (day > length)
            day = length;
    }
    tm.tm_year = static_cast<int>(year - 1900);
    tm.tm_mon = static_cast<int>(month);
    tm.tm_mday = static_cast<int>(day);
    tm.tm_isdst = -1;
    mValue = T::MakeValue(tm);
    mValid = T::InRange(mValue);
}

// The kinds of time point.
using MDate = MTTimePoint<MGlobalDateClock, MDateTraits>;
using MDateWithNullTime = MTTimePoint<MGlobalDateClock, MDateWithNullTimeTraits>;
using MDateTime = MTTimePoint<MGlobalDateTimeClock, MDateTimeTraits>;
using MUTCDateTime = MTTimePoint<MGlobalDateTimeClock, MUTCDateTimeTraits>;
using MRealDateTime = MTTimePoint<MRealDateTimeClock, MDateTimeTraits>;
using MEventDateTime = MTTimePoint<MEventClock, MDateTimeTraits>;
using MTime = MTTimePoint<MGlobalTimeClock, MTimeTraits>;
using MRealTime = MTTimePoint<MRealTimeClock, MTimeTraits>;

// Grid columns of the time points.
#include "MTimeInterface.h"
