#include "MGlobalTime.h"

#include "MDateTimeStaticInfo.h"
#include "MDateTimeUtil.h"
#include "MLocalTimeCache.h"
#include "MTTimePoint.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

constinit MGlobalTimeInit MGlobalTime::mGlobal;

namespace
{
bool sTimeModelInitialised = false;

// atol of an environment value in the 32-bit width of a long; 0 when unset.
int32_t EnvNumber(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? 0
                            : static_cast<int32_t>(static_cast<uint32_t>(std::strtoll(value, nullptr, 10)));
}

template <class Point> void ResetKind()
{
    Point::ResetCache();
}

void ResetKindCaches()
{
    ResetKind<MDate>();
    ResetKind<MDateWithNullTime>();
    ResetKind<MDateTime>();
    ResetKind<MUTCDateTime>();
    ResetKind<MRealDateTime>();
    ResetKind<MEventDateTime>();
    ResetKind<MTime>();
    ResetKind<MRealTime>();
}

// The sentinels that depend on the time zone.
void InitSentinels()
{
    MTime::msNull.Update(-kNanoPerSecond);
    MTime::msMinTime.Update(0);
    MTime::msMaxTime.Update(kNanoPerDay);
    MRealTime::msNull.Update(-kNanoPerSecond);
    MRealTime::msMinTime.Update(0);
    MRealTime::msMaxTime.Update(kNanoPerDay);
    MDate::msNull.SetValue(0);
    MDate::msMinDate.SetValue(0);
    MDateWithNullTime::msNull.SetValue(0);
    MDateWithNullTime::msMinDate.SetValue(0);
    MGlobalTime::mGlobal.OverrideMaxDateWith2038LegacyValue();
    MEventDateTime::msMaxDate.SetValue(MDateTimeTraits::msMax);
    MUTCDateTime::msMaxDate.SetValue(MDateTimeTraits::msMax);
}

// Runs the set-up before main, unless a reader in another file's static
// initialisation already did.
[[maybe_unused]] const bool sTimeModelReady = []
{
    if (!sTimeModelInitialised)
        InitTimeModel();
    return true;
}();
} // namespace

void InitTimeModel()
{
    sTimeModelInitialised = true;
    tzset();
    InitLocalTimeCaches();
    ResetKindCaches();
    MDateTimeStaticInfo::InitStatic();
    InitSentinels();
    // The entries the sentinels made are kept: the caches depend on the zone
    // alone, and clearing the hour table again would touch all of its pages.
    ResetKindCaches();
    MGlobalTime::msLastUTCHours = -1;
    MGlobalTime::msLastMidnight = -1;
    MRealTimeClock::msLastUTCHours = -1;
    MGlobalTime::mGlobal.Initialise();
}

// ---------------------------------------------------------------------------
// MGlobalTimeInit

void MGlobalTimeInit::InitTimeZone()
{
    long long now = static_cast<long long>(time(nullptr));
    MLocaltime(&now);
    tzset();
    mTimeZone = static_cast<int32_t>(timezone);
}

void MGlobalTimeInit::Initialise()
{
    InitTimeZone();
    InitTimePlay();
    MGlobalTime::msSet = false;
    long long t = MDateTimeUtil::GetTimeOfDayNs();
    mLastRawReading = t;
    if (!mNormal)
        Apply(t);
    MGlobalTime::SetTimeNow(t);
    mReserved = 0;
}

void MGlobalTimeInit::InitTimeOverwriteDate()
{
    const char* value = std::getenv("QORA_TIME_OVERWRITE_DATE");
    if (value == nullptr)
        return;
    const int64_t now = MDateTimeUtil::GetTimeOfDayNs();
    MExtendedTm tm;
    if (std::strlen(value) < 9)
    {
        // A date alone: the current local time of day on that date.
        MDateTimeUtil::Convert(value, DateTimeStringDate, tm);
        if (const std::tm* local = gsLocalTime.Get(now / kNanoPerSecond))
        {
            tm.tm_hour = local->tm_hour;
            tm.tm_min = local->tm_min;
            tm.tm_sec = local->tm_sec;
        }
        MDateTimeUtil::SetSubsecondsInfo(now, tm);
        tm.mNanoSeconds = 0;
    }
    else
        MDateTimeUtil::Convert(value, DateTimeStringDateTime, tm);
    MTimeDuration shift;
    shift.Set(MDateTimeTraits::MakeValue(tm) - now, TimeUnitNanoSecond);
    mOffset += shift.GetCount();
}

void MGlobalTimeInit::InitTimeSpeed()
{
    mSpeed = std::getenv("QORA_TIME_SPEED") != nullptr ? EnvNumber("QORA_TIME_SPEED") : 0;
    if (mSpeed < 2)
        return;
    const char* reference = std::getenv("QORA_TIME_SPEED_REFERENCE");
    if (reference == nullptr)
    {
        mSpeed = 0;
        mSpeedReference = 0;
        return;
    }
    MDateTime point(MDateTime::NoInit);
    point = reference;
    mSpeedReference = point.GetValue();
}

void MGlobalTimeInit::InitTimePlay()
{
    mOffset = 0;
    mOverflow = false;
    mSpeed = 0;
    mSpeedReference = 0;
    const char* mode = std::getenv("QORA_EXEC_MODE");
    mTestMode = mode != nullptr && std::strcmp(mode, "TEST") == 0;
    InitTimeOverwriteDate();
    // Days times 86,400 in 64 bits: a large day count must not wrap.
    const int64_t seconds = static_cast<int64_t>(EnvNumber("QORA_DELTA_TIME_SECONDS")) +
                            86400LL * EnvNumber("QORA_DELTA_TIME_DAYS");
    mOffset += seconds * kNanoPerSecond;
    InitTimeSpeed();
    if ((mOffset != 0 || mSpeed >= 2) && !mTestMode)
    {
        mOffset = 0;
        mOverflow = true;
        mNormal = mSpeed == 0;
    }
    else if (mOffset != 0 && mTestMode)
        mNormal = false;
    else
        mNormal = mSpeed == 0;
}

void MGlobalTimeInit::Apply(long long& t)
{
    long long adjusted;
    if (__builtin_add_overflow(t, mOffset, &adjusted))
    {
        t = 0;
        mOverflow = true;
        return;
    }
    t = adjusted;
    if (mSpeed >= 2 && t > mSpeedReference)
    {
        // reference + speed x elapsed, in 64 bits; a result that does not fit
        // is an overflow like a negative one.
        long long stretched;
        if (__builtin_mul_overflow(static_cast<long long>(mSpeed), t - mSpeedReference, &stretched) ||
            __builtin_add_overflow(mSpeedReference, stretched, &t) || t < 0)
        {
            t = 0;
            mOverflow = true;
        }
    }
}

void MGlobalTimeInit::AdjustTime(long long& t)
{
    mLastRawReading = t;
    if (mNormal)
        return;
    Apply(t);
}

void MGlobalTimeInit::ApplyTimeTravel(long long& t)
{
    Apply(t);
}

void MGlobalTimeInit::UpdateDeltaSeconds(int32_t seconds)
{
    mOffset = static_cast<int64_t>(seconds) * kNanoPerSecond;
    mNormal = mOffset == 0 && mSpeed == 0;
    mSpeedReference = mOffset + mLastRawReading;
}

void MGlobalTimeInit::UpdateTimeSpeed(int32_t speed)
{
    MGlobalTime::Refresh();
    mSpeedReference = MGlobalTime::msDateTime;
    mOffset = mSpeedReference - mLastRawReading;
    mSpeed = speed;
    mNormal = mSpeed == 0 && mOffset == 0;
}

std::string MGlobalTimeInit::GetTxt() const
{
    std::string text;
    auto add = [&text](const char* label, const char* name, const char* unset)
    {
        text += label;
        const char* value = std::getenv(name);
        text += value != nullptr ? value : unset;
    };
    add("QORA_EXEC_MODE=", "QORA_EXEC_MODE", "NULL");
    add(" QORA_TIME_OVERWRITE_DATE=", "QORA_TIME_OVERWRITE_DATE", "YYYYMMDD[HHMMSS]");
    add(" QORA_DELTA_TIME_SECONDS=", "QORA_DELTA_TIME_SECONDS", "NULL");
    add(" QORA_DELTA_TIME_DAYS=", "QORA_DELTA_TIME_DAYS", "NULL");
    add(" QORA_TIME_SPEED=", "QORA_TIME_SPEED", "NULL");
    if (mSpeed > 1)
        add(" QORA_TIME_SPEED_REFERENCE=", "QORA_TIME_SPEED_REFERENCE", "YYYYMMDD HHMMSS");
    if (mOverflow)
        text.insert(0, "OVERFLOW ERROR, check SPEED settings!  ");
    return text;
}

void MGlobalTimeInit::OverrideMaxDateWith2038LegacyValue() const
{
    MDate::msMaxDate.SetValue(MDateTraits::msMax);
    MDateWithNullTime::msMaxDate.SetValue(MDateTraits::msMax);
    MDateTime::msMaxDate.SetValue(MDateTimeTraits::msMax);
    MRealDateTime::msMaxDate.SetValue(MDateTimeTraits::msMax);
}

// ---------------------------------------------------------------------------
// MGlobalTime

void MGlobalTime::RefreshFromSystem()
{
    if (!sTimeModelInitialised)
        InitTimeModel();
    long long t = MDateTimeUtil::GetTimeOfDayNs();
    mGlobal.AdjustTime(t);
    SetTimeNow(t);
}

void MGlobalTime::SetTimeNow(int64_t t)
{
    const int64_t hours = t / kNanoPerHour;
    const int64_t sinceMidnight = t - msLastMidnight;
    // Within the UTC hour last derived the time of day is a subtraction,
    // unless a local midnight passed (zones whose offset is not whole hours).
    if (hours == msLastUTCHours && sinceMidnight >= 0 && sinceMidnight <= kNanoPerDay)
        msTimeOfDay = sinceMidnight;
    else
    {
        msLastUTCHours = hours;
        msDate = MDateTraits::Normalize(t);
        const int64_t offset = ComputeUTCOffset(t) * kNanoPerSecond;
        msLocalOffset = offset;
        msLocalOffsetInHours = static_cast<int32_t>(offset / kNanoPerHour);
        int64_t timeOfDay = t % kNanoPerDay + offset;
        if (timeOfDay < 0)
        {
            timeOfDay += kNanoPerDay;
            msLocalOffset += kNanoPerDay;
        }
        else if (timeOfDay > kNanoPerDay)
        {
            timeOfDay -= kNanoPerDay;
            msLocalOffset -= kNanoPerDay;
        }
        msTimeOfDay = timeOfDay;
        msLastMidnight = t - timeOfDay;
    }
    msSet = msKeepTime;
    msDateTime = t;
}

void MGlobalTime::SetTimeNow(int64_t seconds, int32_t milliseconds, int32_t microseconds)
{
    SetTimeNow(seconds * kNanoPerSecond + static_cast<int64_t>(milliseconds) * kNanoPerMilli +
               static_cast<int64_t>(microseconds) * kNanoPerMicro);
}

const char* MGlobalTime::GetStrMonth(uint64_t month)
{
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return month >= 1 && month <= 12 ? kMonths[month - 1] : "   ";
}

void MGlobalTime::SleepMilliSec(uint32_t milliseconds)
{
    if (milliseconds == 0)
        return;
    timespec request{static_cast<time_t>(milliseconds / 1000),
                     static_cast<long>((milliseconds % 1000) * 1000000L)};
    timespec remaining;
    while (nanosleep(&request, &remaining) != 0 && errno == EINTR)
        request = remaining;
}

// ---------------------------------------------------------------------------
// Clocks

int64_t MRealDateTimeClock::Now()
{
    if (!sTimeModelInitialised)
        InitTimeModel();
    long long t = MDateTimeUtil::GetTimeOfDayNs();
    MGlobalTime::mGlobal.AdjustTime(t);
    return t;
}

int64_t MMonotonicClock::Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * kNanoPerSecond + now.tv_nsec;
}

int64_t MRealTimeClock::Now()
{
    return Normalize(MRealDateTimeClock::Now());
}

int64_t MRealTimeClock::Normalize(int64_t t)
{
    const int64_t hours = t / kNanoPerHour;
    if (hours != msLastUTCHours)
    {
        msLastUTCHours = hours;
        msLocalOffset = ComputeUTCOffset(t) * kNanoPerSecond;
    }
    return FloorMod(t % kNanoPerDay + msLocalOffset, kNanoPerDay);
}
