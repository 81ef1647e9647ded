// Wire forms of the time points and of durations: each number as signed
// decimal text followed by the delimiter; "-" alone is the null value.

#include "MException.h"
#include "MMsgFormat.h"
#include "MScanDecimal.h"
#include "MTimeDuration.h"
#include "MTimeTraits.h"
#include "TInt64.h"

#include <climits>

namespace
{
using WireInt = TInt64<long long, 9223372036854775807ll, -9223372036854775807ll, 0ll>;

// Largest magnitude of whole seconds whose nanoseconds plus milliseconds fit.
constexpr long long kMaxWireSeconds = LLONG_MAX / kNanoPerSecond - 1;

void WriteNumber(MMsgFormat& format, long long value)
{
    char digits[24];
    uint64_t length = 0;
    WireInt::MIToAGetWithDigit(digits, value, length);
    format.Add(digits, length);
    format.AddDelimiter();
}

void WriteNull(MMsgFormat& format)
{
    format.Add(gMsgFormatDashEmpty, 1);
}

// A null field: "-" first, consumed alone.
bool ReadNull(MMsgFormat& format)
{
    if (format.Available() > 0 && *format.Current() == '-')
    {
        format.Skip(1);
        return true;
    }
    return false;
}

// One number up to and past its delimiter, anywhere in the 64-bit range.
long long ReadNumber(MMsgFormat& format)
{
    const int64_t available = format.Available();
    const char* text = format.Current();
    long long value = 0;
    const uint64_t digits = MScanCheckDecimal<long long>(
        text, available < 0 ? 0 : static_cast<uint64_t>(available), 0, value, LLONG_MIN, LLONG_MAX);
    format.GoToAfterDelimiter(static_cast<int64_t>(digits));
    return value;
}

// The magnitude of the digits at text (after an optional sign), kMaxWireSeconds + 1
// once it is larger: a field of many digits must not wrap into the range.
long long SecondsMagnitude(const char* text, int64_t available)
{
    int64_t i = available > 0 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    long long magnitude = 0;
    for (; i < available && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > kMaxWireSeconds)
            return kMaxWireSeconds + 1;
    }
    return magnitude;
}

// Seconds whose count of nanoseconds does not fit are refused.
long long ReadSeconds(MMsgFormat& format)
{
    const long long magnitude = SecondsMagnitude(format.Current(), format.Available());
    long long seconds = ReadNumber(format);
    if (magnitude > kMaxWireSeconds)
        seconds = magnitude;
    if (seconds < -kMaxWireSeconds || seconds > kMaxWireSeconds)
        MException::Raise(2, "Out of bounds integer value(%lld <= %lld <= %lld)", -kMaxWireSeconds, seconds,
                          kMaxWireSeconds);
    return seconds;
}

long long ReadMilliseconds(MMsgFormat& format)
{
    const long long milliseconds = ReadNumber(format);
    if (milliseconds < 0 || milliseconds > 999)
        MException::Raise(2, "Out of bounds integer value(%lld <= %lld <= %lld)", 0LL, milliseconds, 999LL);
    return milliseconds;
}

// Seconds and milliseconds of a count, each followed by the delimiter.
void WriteSecondsAndMilliseconds(MMsgFormat& format, int64_t count)
{
    WriteNumber(format, count / kNanoPerSecond);
    WriteNumber(format, (count / kNanoPerMilli) % 1000);
}

int64_t ReadSecondsAndMilliseconds(MMsgFormat& format)
{
    const long long seconds = ReadSeconds(format);
    const long long milliseconds = ReadMilliseconds(format);
    return seconds * kNanoPerSecond + milliseconds * kNanoPerMilli;
}
} // namespace

// Counts below 0 cannot travel: a leading '-' reads back as the null point and
// the rest as the following fields. They travel as the null point.
void MTimeTraits::GetMsgFormat(int64_t count, MMsgFormat& format)
{
    if (count < 0)
        WriteNull(format);
    else
        WriteSecondsAndMilliseconds(format, count);
}

int64_t MTimeTraits::SetMsgFormat(MMsgFormat& format)
{
    return ReadNull(format) ? kNullValue : ReadSecondsAndMilliseconds(format);
}

void MDateTraits::GetMsgFormat(int64_t count, MMsgFormat& format)
{
    if (count <= 0)
        WriteNull(format);
    else
        WriteNumber(format, count / kNanoPerSecond);
}

int64_t MDateTraits::SetMsgFormat(MMsgFormat& format)
{
    return ReadNull(format) ? 0 : ReadSeconds(format) * kNanoPerSecond;
}

void MDateWithNullTimeTraits::GetMsgFormat(int64_t count, MMsgFormat& format)
{
    if (count <= 0)
    {
        WriteNull(format);
        return;
    }
    WriteNumber(format, count / kNanoPerSecond);
    WriteNumber(format, 0);
}

int64_t MDateWithNullTimeTraits::SetMsgFormat(MMsgFormat& format)
{
    if (ReadNull(format))
        return 0;
    const int64_t count = ReadSeconds(format) * kNanoPerSecond;
    ReadNumber(format); // the time part, always zero
    return count;
}

void MDateTimeTraits::GetMsgFormat(int64_t count, MMsgFormat& format)
{
    if (count < 0)
        WriteNull(format);
    else
        WriteSecondsAndMilliseconds(format, count);
}

int64_t MDateTimeTraits::SetMsgFormat(MMsgFormat& format)
{
    return ReadNull(format) ? 0 : ReadSecondsAndMilliseconds(format);
}

void MTimeDuration::GetMsgFormat(MMsgFormat& format) const
{
    if (IsNull() || mCount < 0)
        WriteNull(format);
    else
        WriteSecondsAndMilliseconds(format, mCount);
}

void MTimeDuration::SetMsgFormat(MMsgFormat& format)
{
    if (ReadNull(format))
    {
        *this = msNull;
        return;
    }
    SetCount(ReadSecondsAndMilliseconds(format), TimeUnitNanoSecond);
}
