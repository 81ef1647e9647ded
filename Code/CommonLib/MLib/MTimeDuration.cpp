/*
 * Holds a duration in two forms, a nanosecond count and broken-down parts, and converts between
 * them. Within the bound the count leads: SetNanoseconds marks the parts stale and
 * RecomputeDurationTm fills them later. Beyond the bound mValid is false and the parts lead, with
 * the count recomputed from them and held at the 64-bit ends. Combine and RoundTo therefore have
 * one path for each form. Text input goes through the time-of-day conversion, and text that cannot
 * be converted gives the null duration.
 */
#include "MTimeDuration.h"

#include "MDateTimeUtil.h"
#include "MDescFormat.h"
#include "MGlobalTime.h"
#include "MTimeTraits.h"
#include "MTitleFormat.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <istream>
#include <ostream>

// Null is built from minus one second, below the minimum of 0, which is how Validate recognises a
// failed conversion.
MTimeDuration MTimeDuration::msNull(-kNanoPerSecond, true);
MTimeDuration MTimeDuration::msMinDuration(0, true);
MTimeDuration MTimeDuration::msMaxDuration(LLONG_MAX, false);

namespace
{
// The unit fields of a duration's broken-down form, by unit.
int& Field(MDurationTm& tm, int unit)
{
    return tm.*(gTimeUnitInfo[unit].mDurationField);
}
int Field(const MDurationTm& tm, int unit)
{
    return tm.*(gTimeUnitInfo[unit].mDurationField);
}

int64_t SaturatingAdd(int64_t a, int64_t b)
{
    int64_t r;
    // A sum overflows only when both signs agree, so the sign of b alone tells which end was
    // passed.
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? LLONG_MAX : LLONG_MIN;
    return r;
}

int64_t SaturatingMul(int64_t a, int64_t b)
{
    int64_t r;
    // Unlike signs overflow downward, like signs upward.
    if (__builtin_mul_overflow(a, b, &r))
        return ((a < 0) != (b < 0)) ? LLONG_MIN : LLONG_MAX;
    return r;
}

// Floor carry of one field into the next.
void Carry(int& field, int& next, int count)
{
    const int64_t value = field;
    // Floor division leaves the field in 0 to count - 1 even for negative input: -1 with count
    // 1000 becomes 999 and takes 1 from the next field.
    const int64_t quotient = FloorDiv(value, count);
    field = static_cast<int>(value - quotient * count);
    next = static_cast<int>(next + quotient);
}
} // namespace

// Carries run from the smallest unit upward, so that each field has received its carry before it
// passes one on; 90 minutes become 30 minutes and 1 hour. Days are not carried into months here.
// The day of month and day of week have no meaning in a duration and are set to -1.
void MTimeDuration::Normalize(MDurationTm& tm)
{
    Carry(tm.mNanoSeconds, tm.mMicroSeconds, 1000);
    Carry(tm.mMicroSeconds, tm.mMilliSeconds, 1000);
    Carry(tm.mMilliSeconds, tm.tm_sec, 1000);
    Carry(tm.tm_sec, tm.tm_min, 60);
    Carry(tm.tm_min, tm.tm_hour, 60);
    Carry(tm.tm_hour, tm.tm_yday, 24);
    Carry(tm.tm_mon, tm.tm_year, 12);
    tm.tm_mday = -1;
    tm.tm_wday = -1;
}

// Adds up each part times its unit's nanoseconds. Both steps saturate, so parts too large for 64
// bits give an end value instead of wrapping round.
int64_t MTimeDuration::Recompute(const MDurationTm& tm)
{
    int64_t count = 0;
    for (int unit = TimeUnitNanoSecond; unit <= TimeUnitYear; ++unit)
        count = SaturatingAdd(count, SaturatingMul(Field(tm, unit), gTimeUnitInfo[unit].mNanoSeconds));
    return count;
}

// Splits a count given in unit into that field and the larger ones. Division truncates, so a
// negative count gives negative parts: -90 seconds become -30 seconds and -1 minute, where
// Normalize would borrow instead.
void MTimeDuration::AssignToParts(int64_t count, EnumTimeUnit unit, MDurationTm& target)
{
    int64_t rest = count;
    for (int u = unit; u <= TimeUnitYear; ++u)
    {
        const int64_t inNext = gTimeUnitInfo[u].mCountInNext;
        const int64_t quotient = rest / inNext;
        Field(target, u) = static_cast<int>(rest % inNext);
        rest = quotient;
        // The larger fields keep what target held. Callers clear target first, except where Set
        // adds a fraction below parts already written.
        if (quotient == 0)
            break;
    }
    target.tm_mday = -1;
    target.tm_wday = -1;
}

// Const because it only refreshes the cached parts; the duration itself stays as it is. The parts
// are cleared first, since AssignToParts stops at the first zero quotient.
void MTimeDuration::RecomputeDurationTm() const
{
    mTm = MDurationTm();
    AssignToParts(mCount, TimeUnitNanoSecond, mTm);
    mStale = false;
}

// Marks the duration valid without a test, so the caller must already have checked the count
// against the bound.
void MTimeDuration::SetNanoseconds(int64_t count)
{
    mCount = count;
    mTm = MDurationTm();
    mStale = true;
    mValid = true;
}

void MTimeDuration::SetCount(int64_t count, EnumTimeUnit unit)
{
    int64_t product;
    // The product is tested for overflow first; only then does it mean anything to InBound.
    if (!__builtin_mul_overflow(count, gTimeUnitInfo[unit].mNanoSeconds, &product) && InBound(product))
    {
        SetNanoseconds(product);
        return;
    }
    // Beyond the bound: keep the parts as given and recompute the count from them.
    mValid = false;
    mTm = MDurationTm();
    AssignToParts(count, unit, mTm);
    // The parts hold the value as given, while this count may be held at a 64-bit end.
    mCount = Recompute(mTm);
    mStale = false;
}

// Within the bound the product is cut toward zero: 1.5 seconds become 1500000000 nanoseconds.
// Beyond it the whole and fractional parts are spread over the fields separately.
void MTimeDuration::Set(double count, EnumTimeUnit unit)
{
    const double product = count * static_cast<double>(gTimeUnitInfo[unit].mNanoSeconds);
    if (std::fabs(product) <= static_cast<double>(kBound))
    {
        SetNanoseconds(static_cast<int64_t>(product));
        return;
    }
    mValid = false;
    mTm = MDurationTm();
    double whole;
    const double fraction = std::modf(count, &whole);
    // Doubles beyond the 64-bit range are held at its ends.
    const int64_t wholeCount = whole >= 9.2e18    ? LLONG_MAX
                               : whole <= -9.2e18 ? LLONG_MIN
                                                  : static_cast<int64_t>(whole);
    AssignToParts(wholeCount, unit, mTm);
    // The fraction is less than one unit, so its split ends below the field that already holds the
    // whole count. Months and years have no fixed length: half a month counts as 14 days, half a
    // year as 182.
    if (unit >= TimeUnitMicroSecond && unit <= TimeUnitDay)
        AssignToParts(static_cast<int64_t>(fraction * static_cast<double>(gTimeUnitInfo[unit].mNanoSeconds)),
                      TimeUnitNanoSecond, mTm);
    else if (unit == TimeUnitMonth)
        AssignToParts(static_cast<int64_t>(fraction * 28.0), TimeUnitDay, mTm);
    else if (unit == TimeUnitYear)
        AssignToParts(static_cast<int64_t>(fraction * 365.25), TimeUnitDay, mTm);
    mCount = Recompute(mTm);
    mStale = false;
}

// Builds the duration from a single part, which may be out of range or negative, as Normalize
// carries it onward. Both day components go to tm_yday, and a component not listed gives a
// duration of zero.
void MTimeDuration::Set(int value, EnumDateTimeComponent component)
{
    mTm = MDurationTm();
    switch (component)
    {
    case DateTimeComponentYear:
        mTm.tm_year = value;
        break;
    case DateTimeComponentMonth:
        mTm.tm_mon = value;
        break;
    case DateTimeComponentDayOfMonth:
    case DateTimeComponentDayOfYear:
        mTm.tm_yday = value;
        break;
    case DateTimeComponentHour:
        mTm.tm_hour = value;
        break;
    case DateTimeComponentMinute:
        mTm.tm_min = value;
        break;
    case DateTimeComponentSecond:
        mTm.tm_sec = value;
        break;
    case DateTimeComponentMilliSecond:
        mTm.mMilliSeconds = value;
        break;
    case DateTimeComponentMicroSecond:
        mTm.mMicroSeconds = value;
        break;
    case DateTimeComponentNanoSecond:
        mTm.mNanoSeconds = value;
        break;
    default:
        break;
    }
    Normalize(mTm);
    mCount = Recompute(mTm);
    mValid = InBound(mCount);
    mStale = false;
}

// Fields beyond their range are accepted and carried, so the stored parts can differ from those
// given while the total stays the same.
MTimeDuration& MTimeDuration::operator=(const MDurationTm& tm)
{
    mTm = tm;
    Normalize(mTm);
    mCount = Recompute(mTm);
    mValid = InBound(mCount);
    mStale = false;
    return *this;
}

MTimeDuration& MTimeDuration::operator=(const char* text)
{
    MExtendedTm tm;
    if (!MDateTimeUtil::Convert(text, DateTimeStringTime, tm))
    {
        *this = msNull;
        return *this;
    }
    // The time of day is read as time elapsed since midnight: 1 hour, 2 minutes and 3 seconds give
    // 3723 seconds. The 64-bit casts keep the sums out of int.
    const int64_t seconds =
        static_cast<int64_t>(tm.tm_hour) * 3600 + static_cast<int64_t>(tm.tm_min) * 60 + tm.tm_sec;
    const int64_t count = seconds * kNanoPerSecond + static_cast<int64_t>(tm.mMilliSeconds) * kNanoPerMilli +
                          static_cast<int64_t>(tm.mMicroSeconds) * kNanoPerMicro;
    SetCount(count, TimeUnitNanoSecond);
    return *this;
}

void MTimeDuration::SetCharArray(const char* text, uint64_t length, bool zeroTerminated)
{
    // A leading '-' is what GetCharArray writes for negative durations; read back, it means null.
    if (text != nullptr && length > 0 && text[0] == '-')
    {
        *this = msNull;
        return;
    }
    if (zeroTerminated || text == nullptr)
    {
        *this = text;
        return;
    }
    // The conversion takes no length, so characters without a terminator are first copied into a
    // string that adds one.
    std::string copy(text, length);
    *this = copy.c_str();
}

// Returns nullptr when the text is acceptable, which includes an empty one. Any other text is
// converted for trial, and one that cannot be read becomes null, whose count lies below the
// minimum.
const char* MTimeDuration::Validate(const char* text)
{
    if (text == nullptr || *text == '\0')
        return nullptr;
    MTimeDuration scratch;
    scratch = text;
    return scratch.mCount < msMinDuration.mCount ? "Invalid duration!" : nullptr;
}

std::string MTimeDuration::GetString(char separator, bool milliseconds) const
{
    if (IsNull())
        return std::string();
    // A copy, because the signs may be changed below and the cached parts must stay as they are.
    MDurationTm tm = GetTm();
    char buffer[64];
    char* out = buffer;
    if (mCount < 0)
    {
        *out++ = '-';
        tm.tm_hour = -tm.tm_hour;
        tm.tm_min = -tm.tm_min;
        tm.tm_sec = -tm.tm_sec;
        tm.mMilliSeconds = -tm.mMilliSeconds;
    }
    out = MTimeTraits::WriteText(out, tm, separator, milliseconds);
    return std::string(buffer, out);
}

// Gives one field of the broken-down form, not the total in that unit: a duration of 90 minutes
// answers 30 for minutes and 1 for hours. Components not listed answer 0.
int32_t MTimeDuration::GetPart(EnumDateTimeComponent component) const
{
    const MDurationTm& tm = GetTm();
    switch (component)
    {
    case DateTimeComponentYear:
        return tm.tm_year;
    case DateTimeComponentMonth:
        return tm.tm_mon;
    case DateTimeComponentDayOfYear:
        return tm.tm_yday;
    case DateTimeComponentHour:
        return tm.tm_hour;
    case DateTimeComponentMinute:
        return tm.tm_min;
    case DateTimeComponentSecond:
        return tm.tm_sec;
    case DateTimeComponentMilliSecond:
        return tm.mMilliSeconds;
    case DateTimeComponentMicroSecond:
        return tm.mMicroSeconds;
    case DateTimeComponentNanoSecond:
        return tm.mNanoSeconds;
    default:
        return 0;
    }
}

const char* MTimeDuration::GetCharArray(uint64_t& length, bool& constantText) const
{
    constantText = true;
    if (IsNull())
    {
        // A global setting decides which of the two empty forms stands for null.
        const char* text = MGlobalTime::msMFEmptyDateTime ? gMsgFormatEmpty : gMsgFormatDashEmpty;
        length = std::strlen(text);
        return text;
    }
    if (mCount >= 0)
        return MTimeTraits::GetCharArray(GetTm(), length);
    // A negative duration: '-' and the fields of its magnitude (read back, a
    // leading '-' is the null duration).
    static char sNegative[16];
    MTimeDuration magnitude;
    // LLONG_MIN has no positive counterpart, so the largest count stands in for its magnitude.
    // Going through SetCount also yields parts without a sign.
    magnitude.SetCount(mCount == LLONG_MIN ? LLONG_MAX : -mCount, TimeUnitNanoSecond);
    uint64_t magnitudeLength = 0;
    const char* digits = MTimeTraits::GetCharArray(magnitude.GetTm(), magnitudeLength);
    sNegative[0] = '-';
    // The extra character is the terminator. The buffer is static, so the next negative duration
    // overwrites this text.
    std::memcpy(sNegative + 1, digits, magnitudeLength + 1);
    length = magnitudeLength + 1;
    return sNegative;
}

// Adds or subtracts the counts while both operands and the result are within the bound. Otherwise
// a count may be saturated and no longer exact, so the parts are combined field by field.
void MTimeDuration::Combine(const MTimeDuration& other, int sign)
{
    int64_t result;
    const bool overflow = sign > 0 ? __builtin_add_overflow(mCount, other.mCount, &result)
                                   : __builtin_sub_overflow(mCount, other.mCount, &result);
    if (mValid && other.mValid && !overflow && InBound(result))
    {
        SetNanoseconds(result);
        return;
    }
    // Both are copies, so combining a duration with itself still reads the old parts.
    const MDurationTm second = other.GetTm();
    MDurationTm sum = GetTm();
    for (int unit = TimeUnitNanoSecond; unit <= TimeUnitYear; ++unit)
        Field(sum, unit) += sign * Field(second, unit);
    Normalize(sum);
    mTm = sum;
    mCount = Recompute(mTm);
    mStale = false;
    // Two durations beyond the bound can have a difference within it, so validity is decided anew.
    mValid = InBound(mCount);
}

MTimeDuration MTimeDuration::operator+(const MTimeDuration& other) const
{
    MTimeDuration result(*this);
    result.Combine(other, 1);
    return result;
}

MTimeDuration MTimeDuration::operator-(const MTimeDuration& other) const
{
    MTimeDuration result(*this);
    result.Combine(other, -1);
    return result;
}

MTimeDuration& MTimeDuration::operator+=(const MTimeDuration& other)
{
    Combine(other, 1);
    return *this;
}

MTimeDuration& MTimeDuration::operator-=(const MTimeDuration& other)
{
    Combine(other, -1);
    return *this;
}

// A plain number counts whole seconds here, not nanoseconds.
MTimeDuration MTimeDuration::operator+(int64_t seconds) const
{
    MTimeDuration other;
    other.SetCount(seconds, TimeUnitSecond);
    return *this + other;
}

MTimeDuration MTimeDuration::operator-(int64_t seconds) const
{
    MTimeDuration other;
    other.SetCount(seconds, TimeUnitSecond);
    return *this - other;
}

MTimeDuration& MTimeDuration::operator+=(int64_t seconds)
{
    *this = *this + seconds;
    return *this;
}

MTimeDuration& MTimeDuration::operator-=(int64_t seconds)
{
    *this = *this - seconds;
    return *this;
}

// Rounds to a multiple of n units; a zero n or a step beyond 64 bits leaves the duration
// unchanged.
void MTimeDuration::RoundTo(uint32_t n, EnumTimeUnit unit, EnumTimeRoundingBehavior behavior)
{
    int64_t step;
    if (n == 0 || __builtin_mul_overflow(static_cast<int64_t>(n), gTimeUnitInfo[unit].mNanoSeconds, &step))
        return;
    auto adjust = [&](int64_t count)
    {
        // The remainder is cut toward zero after delta is added, so Nearest and Up work away from
        // zero for negative counts too. With a step of 15 seconds, Nearest turns 22 into 29.5 and
        // then 15, but 23 into 30.5 and then 30. Up turns 16 into 30 and leaves 15 alone; any
        // other behavior simply cuts.
        int64_t delta = 0;
        if (behavior == TimeRoundingNearest)
            delta = count > 0 ? step / 2 : -(step / 2);
        else if (behavior == TimeRoundingUp)
            delta = count > 0 ? step - 1 : -(step - 1);
        const int64_t adjusted = SaturatingAdd(count, delta);
        return adjusted - adjusted % step;
    };
    if (mValid)
    {
        SetCount(adjust(mCount), TimeUnitNanoSecond);
        return;
    }
    if (mCount % step == 0)
        return;
    // Rebuild from the unit just below the rounding unit upward, so smaller
    // parts are dropped first.
    const MDurationTm& tm = GetTm();
    int64_t rebuilt = 0;
    for (int u = unit == TimeUnitNanoSecond ? 0 : unit - 1; u <= TimeUnitYear; ++u)
        rebuilt = SaturatingAdd(rebuilt, SaturatingMul(Field(tm, u), gTimeUnitInfo[u].mNanoSeconds));
    mCount = adjust(rebuilt);
    mValid = InBound(mCount);
    // Cleared only now, since the sum above still read the parts.
    mTm = MDurationTm();
    if (mValid)
    {
        // Rounding brought the value back within the bound, so the parts can be derived from the
        // count again.
        mStale = true;
        return;
    }
    int64_t rest = mCount;
    // From the largest unit down, each field takes what fits and passes on the rest; fields below
    // the rounding unit stay 0.
    for (int u = TimeUnitYear; u >= unit; --u)
    {
        Field(mTm, u) = static_cast<int>(rest / gTimeUnitInfo[u].mNanoSeconds);
        rest %= gTimeUnitInfo[u].mNanoSeconds;
    }
    mTm.tm_mday = -1;
    mTm.tm_wday = -1;
    mStale = false;
}

// Waits for whole milliseconds, so anything shorter than one requests no time. 1500 milliseconds
// become 1 second and 500000000 nanoseconds. Zero and negative durations return at once.
void MTimeDuration::Sleep() const
{
    if (mCount <= 0)
        return;
    const int64_t milliseconds = mCount / kNanoPerMilli;
    timespec request{static_cast<time_t>(milliseconds / 1000),
                     static_cast<long>((milliseconds % 1000) * kNanoPerMilli)};
    timespec remaining;
    // A signal ends the sleep early; the loop then continues with just the time left.
    while (nanosleep(&request, &remaining) != 0 && errno == EINTR)
        request = remaining;
}

void MTimeDuration::GetDescFormat(MDescFormat& format, const std::string& name) const
{
    format.Add(name, GetString(':', true));
}

// Text that cannot be converted leaves the null duration.
void MTimeDuration::SetDescFormat(MDescFormat& format, const std::string& name)
{
    const std::string text = format.Retrieve(name);
    *this = text.c_str();
}

void MTimeDuration::GetTitleFormat(MTitleFormat& format, const std::string& name)
{
    format.Add(name);
}

std::ostream& operator<<(std::ostream& out, const MTimeDuration& duration)
{
    return out << duration.GetString(':', true);
}

std::istream& operator>>(std::istream& in, MTimeDuration& duration)
{
    // Takes one line of up to 49 characters. A longer one sets the stream's failbit, and its first
    // 49 characters are still converted.
    char line[50] = {};
    in.getline(line, sizeof line);
    duration = line;
    return in;
}
