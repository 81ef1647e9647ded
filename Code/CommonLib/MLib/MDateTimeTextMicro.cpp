/*
 * Converts between time values in nanoseconds and a fixed-width stamp: one character each for year
 * and month, then decimal digits from the day down to the microseconds. MDateTimeTextMicro::Decode
 * does the full calendar conversion. The decoder class remembers the last whole second and adds
 * only the sub-second digits while that second repeats. The updater works the other way and
 * rewrites only the fields that differ from its previous call, so its text must stay untouched
 * between calls.
 */
#include "MDateTimeTextMicro.h"

#include "MGlobalTime.h"
#include "MIToA.h"
#include "MTTimePoint.h"

#include <array>
#include <cstring>

namespace
{
constexpr std::array<int8_t, 256> MakeBase62Table()
{
    std::array<int8_t, 256> table{};
    for (int i = 0; i < 62; ++i)
        table[static_cast<unsigned char>(MDateTimeTextMicro::kBase62[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr std::array<int8_t, 256> kBase62Values = MakeBase62Table();

// Offsets of the fields within the stamp.
constexpr int kYear = 0;
constexpr int kMonth = 1;
constexpr int kDay = 2;
constexpr int kHour = 4;
constexpr int kMinute = 6;
constexpr int kSecond = 8;
constexpr int kMilli = 10;
constexpr int kMicro = 13;

void Put2(char* out, int32_t value)
{
    // Converting to unsigned before the remainder keeps the table index within 0 to 99, even for a
    // negative value.
    std::memcpy(out, MIToA::msDigitGroup[static_cast<uint32_t>(value) % 100].data() + 2, 2);
}

void Put3(char* out, int32_t value)
{
    std::memcpy(out, MIToA::msDigitGroup[static_cast<uint32_t>(value) % 1000].data() + 1, 3);
}
// Three decimal digits; any other byte counts 0.
int64_t Digits3(const char* text)
{
    int64_t value = 0;
    for (int i = 0; i < 3; ++i)
    {
        // In unsigned arithmetic a byte below '0' wraps to a huge number, so the one comparison
        // with 10 rejects bytes on both sides of the digits.
        const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(text[i])) - '0';
        value = value * 10 + (digit < 10 ? digit : 0);
    }
    return value;
}
} // namespace

char MDateTimeTextMicro::YearChar(int32_t year)
{
    const int64_t offset = static_cast<int64_t>(year) - MGlobalTime::msDateReferenceYear;
    // Years before the reference year share its character, and later ones repeat after 62 years:
    // offset 63 gives the same character as offset 1.
    return kBase62[offset < 0 ? 0 : offset % 62];
}

int32_t MDateTimeTextMicro::Base62Value(char c)
{
    return kBase62Values[static_cast<unsigned char>(c)];
}

int64_t MDateTimeTextMicro::Decode(const char* text, bool& valid)
{
    if (text[kYear] == ' ' && text[kHour] == ' ')
    {
        valid = true;
        return 0;
    }
    MExtendedTm tm(MExtendedTm::InitAllZero);
    const int64_t year = static_cast<int64_t>(Base62Value(text[kYear])) + MGlobalTime::msDateReferenceYear;
    tm.tm_year = static_cast<int>(year - 1900);
    // The stamp's month runs from 1 to 12, while tm counts from 0.
    tm.tm_mon = Base62Value(text[kMonth]) - 1;
    tm.tm_mday = MDateTimeUtil::Digits(text + kDay, 2);
    tm.tm_hour = MDateTimeUtil::Digits(text + kHour, 2);
    tm.tm_min = MDateTimeUtil::Digits(text + kMinute, 2);
    tm.tm_sec = MDateTimeUtil::Digits(text + kSecond, 2);
    tm.mMilliSeconds = MDateTimeUtil::Digits(text + kMilli, 3);
    tm.mMicroSeconds = MDateTimeUtil::Digits(text + kMicro, 3);
    const int64_t value = MDateTimeTraits::MakeValue(tm);
    valid = MDateTimeTraits::InRange(value);
    return value;
}

int64_t MDateTimeTextMicroDecoder::Decode(const char* text, bool& valid)
{
    if (text[kYear] == ' ' && text[kHour] == ' ')
    {
        valid = true;
        return 0; // a blank stamp: no sub-seconds either
    }
    uint64_t head;
    uint16_t tail;
    // The ten characters from year to second are compared as two integers. memcpy avoids any
    // alignment demand, and byte order is irrelevant because only equality matters.
    std::memcpy(&head, text, sizeof head);
    std::memcpy(&tail, text + sizeof head, sizeof tail);
    // The reference year is part of the key, since the same year character means another year once
    // it changes. A negative cached value is no hit, so seconds before the epoch are converted
    // each time.
    if (head != mSecondHead || tail != mSecondTail || mSecondValue < 0 ||
        mReferenceYear != MGlobalTime::msDateReferenceYear)
    {
        // The whole second: the stamp with zero sub-second digits.
        char second[MDateTimeTextMicro::kLength];
        std::memcpy(second, text, kMilli);
        std::memset(second + kMilli, '0', sizeof second - kMilli);
        mSecondValue = MDateTimeTextMicro::Decode(second, mSecondValid);
        mSecondHead = head;
        mSecondTail = tail;
        mReferenceYear = MGlobalTime::msDateReferenceYear;
    }
    // Sub-second digits 123 and 456 add 123000000 + 456000 nanoseconds to the cached second.
    const int64_t value =
        mSecondValue + Digits3(text + kMilli) * kNanoPerMilli + Digits3(text + kMicro) * kNanoPerMicro;
    valid = MDateTimeTraits::InRange(value);
    return value;
}

// Makes the next update write the whole stamp. This is needed after the text was changed
// elsewhere, because the updater compares with its remembered fields, not with the text.
void MDateTimeTextDeltaUpdater::Reset()
{
    mSecond = mMinute = mHour = mDay = mMonth = mYear = mMilliSecond = mMicroSecond = kUnset;
    mLastSecond = INT64_MIN;
}

void MDateTimeTextDeltaUpdater::UpdateTextFromDateTime(int64_t t)
{
    // Rounding down keeps the fraction positive before the epoch: t = -1 gives second -1 and
    // 999999 microseconds, not second 0 with a negative rest.
    const int64_t second = FloorDiv(t, kNanoPerSecond);
    const int64_t micros = FloorMod(t, kNanoPerSecond) / kNanoPerMicro;
    const int32_t milli = static_cast<int32_t>(micros / 1000);
    const int32_t micro = static_cast<int32_t>(micros % 1000);
    // Within the same second no calendar field can change, so the conversion is skipped.
    if (second != mLastSecond)
    {
        mLastSecond = second;
        const MDateTime point(t, true);
        const MExtendedTm& tm = point.GetExtendedTm();
        const int32_t year = tm.tm_year + 1900;
        // Each field is checked separately: going from 10:59:59 to 11:00:00 rewrites hour, minute
        // and second but leaves the date alone.
        if (year != mYear)
        {
            mYear = year;
            mpText[kYear] = MDateTimeTextMicro::YearChar(year);
        }
        const int32_t month = tm.tm_mon + 1;
        if (month != mMonth)
        {
            mMonth = month;
            mpText[kMonth] = MDateTimeTextMicro::kBase62[static_cast<uint32_t>(month) % 62];
        }
        if (tm.tm_mday != mDay)
        {
            mDay = tm.tm_mday;
            Put2(mpText + kDay, mDay);
        }
        if (tm.tm_hour != mHour)
        {
            mHour = tm.tm_hour;
            Put2(mpText + kHour, mHour);
        }
        if (tm.tm_min != mMinute)
        {
            mMinute = tm.tm_min;
            Put2(mpText + kMinute, mMinute);
        }
        if (tm.tm_sec != mSecond)
        {
            mSecond = tm.tm_sec;
            Put2(mpText + kSecond, mSecond);
        }
    }
    // Stands outside the test for a new second, because the fraction also changes within one.
    if (milli != mMilliSecond)
    {
        mMilliSecond = milli;
        Put3(mpText + kMilli, milli);
    }
    if (micro != mMicroSecond)
    {
        mMicroSecond = micro;
        Put3(mpText + kMicro, micro);
    }
}
