/*
 * Turns date and time texts into the fields of an MExtendedTm and writes such fields back as text.
 * Convert resets the tm, then passes the text, cut into a date and a time part where both are
 * wanted, to ConvertDate and ConvertTime, which fill just the fields they find. ConvertAsWritten
 * runs Convert and then reads the year a second time. The readers share DigitsAt for fixed columns
 * and Split for separated pieces; GetFormatDateTime builds its output with Put2 and PutNumber. No
 * state is kept between calls.
 */
#include "MDateTimeUtil.h"

#include "AToI.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace
{
// atol in the 32-bit width of a long (conventions: long is 32 bits).
int32_t Atol32(const char* text)
{
    return static_cast<int32_t>(static_cast<uint32_t>(std::strtoll(text, nullptr, 10)));
}

// A fixed-width field of count digits at first: each character counts its digit value (any
// other byte 0), and positions past the text's length count 0.
int32_t DigitsAt(const char* text, uint64_t length, uint64_t first, int count)
{
    const uint64_t last = first + static_cast<uint64_t>(count);
    const uint64_t end = std::min(length, last);
    uint32_t value = first < end ? AToIx::GetUnsigned(text + first, end - first) : 0;
    // Missing trailing positions still shift the value: "5" read as two digits gives 50, not 5.
    for (uint64_t i = std::max(end, first); i < last; ++i)
        value *= 10;
    return static_cast<int32_t>(value);
}

// Splits text in place at any of the separators, skipping empty pieces.
int Split(char* text, const char* separators, char** pieces, int maxPieces)
{
    int count = 0;
    char* p = text;
    while (*p != '\0' && count < maxPieces)
    {
        while (*p != '\0' && std::strchr(separators, *p) != nullptr)
            ++p;
        if (*p == '\0')
            break;
        // Pieces point into text, which is cut up by overwriting separators, so the caller's
        // buffer must outlive them.
        pieces[count++] = p;
        while (*p != '\0' && std::strchr(separators, *p) == nullptr)
            ++p;
        if (*p != '\0')
            *p++ = '\0';
    }
    return count;
}

// One- or two-digit field of a piece.
int32_t PieceValue(const char* piece)
{
    const size_t length = std::strlen(piece);
    // A lone digit is read with width 1, because width 2 would turn "7" into 70. Of a longer piece
    // the first two characters count.
    return length == 1 ? DigitsAt(piece, 1, 0, 1) : DigitsAt(piece, length, 0, 2);
}
} // namespace

int64_t MDateTimeUtil::GetTimeOfDayNs()
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    const int64_t micro = static_cast<int64_t>(ts.tv_sec) * 1000000LL + ts.tv_nsec / 1000;
    return micro * 1000;
}

// Does not reset tm: fields the text lacks keep what the caller left there.
bool MDateTimeUtil::ConvertDate(const char* text, uint64_t length, MExtendedTm& tm)
{
    if (text == nullptr || length == 0)
        return false;
    const void* slash = std::memchr(text, '/', length);
    if (slash != nullptr)
    {
        char buffer[15];
        const uint64_t n = length < 14 ? length : 14;
        std::memcpy(buffer, text, n);
        buffer[n] = '\0';
        char* pieces[3];
        const int count = Split(buffer, "/", pieces, 3);
        if (count > 0)
            tm.tm_year = Atol32(pieces[0]);
        if (count > 1)
            tm.tm_mon = Atol32(pieces[1]) - 1;
        if (count > 2)
            tm.tm_mday = Atol32(pieces[2]);
    }
    else
    {
        int32_t year;
        uint64_t at;
        // Under 7 characters the year has two digits: 991231 gives year 99, month index 11, day
        // 31. From 7 on it has four.
        if (length < 7)
        {
            year = DigitsAt(text, length, 0, 2);
            at = 2;
        }
        else
        {
            year = DigitsAt(text, length, 0, 4);
            at = 4;
        }
        if (year >= 2100)
        {
            tm.tm_year = 2099 - 1900;
            tm.tm_isdst = -1;
            return false;
        }
        tm.tm_year = year;
        tm.tm_mon = DigitsAt(text, length, at, 2) - 1;
        tm.tm_mday = DigitsAt(text, length, at + 2, 2);
    }
    // Only four-digit years from 1901 on are taken as years; 99 stays 99 (1999).
    if (tm.tm_year >= 1901)
        tm.tm_year -= 1900;
    // A negative tm_isdst tells mktime to work out daylight saving itself.
    tm.tm_isdst = -1;
    return true;
}

bool MDateTimeUtil::ConvertTime(const char* text, MExtendedTm& tm)
{
    if (text == nullptr || *text == '\0')
        return false;
    if (std::strchr(text, ':') != nullptr)
    {
        // strncpy adds no terminator when the text has 16 or more characters, hence the explicit
        // one. The longest form with two-digit fields, 12:34:56.123.456, is exactly 16 long.
        char buffer[17];
        std::strncpy(buffer, text, 16);
        buffer[16] = '\0';
        char* pieces[5];
        const int count = Split(buffer, ":.", pieces, 5);
        if (count == 0)
            return false;
        tm.tm_hour = PieceValue(pieces[0]);
        // A time may stop after the hour, the minute or the second; the fields not reached keep
        // their values in tm.
        if (count < 2)
            return true;
        tm.tm_min = PieceValue(pieces[1]);
        if (count < 3)
            return true;
        tm.tm_sec = PieceValue(pieces[2]);
        if (count < 4)
            return true;
        if (count >= 5)
        {
            tm.mMilliSeconds = Atol32(pieces[3]);
            tm.mMicroSeconds = Atol32(pieces[4]);
            return true;
        }
        const size_t length = std::strlen(pieces[3]);
        // A single fraction is read by columns: 123456 gives 123 and 456, and a group that is not
        // complete is left unset.
        if (length >= 3)
            tm.mMilliSeconds = DigitsAt(pieces[3], length, 0, 3);
        if (length >= 6)
            tm.mMicroSeconds = DigitsAt(pieces[3], length, 3, 3);
        return true;
    }
    const size_t length = std::strlen(text);
    if (length < 6)
        return false;
    tm.tm_hour = DigitsAt(text, length, 0, 2);
    tm.tm_min = DigitsAt(text, length, 2, 2);
    tm.tm_sec = DigitsAt(text, length, 4, 2);
    if (length >= 9)
        tm.mMilliSeconds = DigitsAt(text, length, 6, 3);
    if (length >= 12)
        tm.mMicroSeconds = DigitsAt(text, length, 9, 3);
    return true;
}

bool MDateTimeUtil::Convert(const char* text, EnumDateTimeStringContent content, MExtendedTm& tm)
{
    tm = MExtendedTm();
    if (text == nullptr || *text == '\0')
        return false;
    switch (content)
    {
    case DateTimeStringTime:
        return ConvertTime(text, tm);
    case DateTimeStringDate:
        return ConvertDate(text, std::strlen(text), tm);
    case DateTimeStringDateTime:
        break;
    default:
        return false;
    }
    if (const char* blank = std::strchr(text, ' '))
    {
        uint64_t dateLength = static_cast<uint64_t>(blank - text);
        if (dateLength > 39)
            dateLength = 39;
        // Both parts are read before the results are joined, so the time fields are filled even
        // when the date is refused.
        const bool date = ConvertDate(text, dateLength, tm);
        const bool time = ConvertTime(blank + 1, tm);
        return date && time;
    }
    // Without a blank the date has a fixed width: 20240315123456 splits into 20240315 and 123456.
    const uint64_t dateLength = std::strchr(text, '/') != nullptr ? 10 : 8;
    const uint64_t length = std::strlen(text);
    if (length <= dateLength)
        return ConvertDate(text, length, tm);
    const bool date = ConvertDate(text, dateLength, tm);
    const bool time = ConvertTime(text + dateLength, tm);
    return date && time;
}

bool MDateTimeUtil::ConvertAsWritten(const char* text, EnumDateTimeStringContent content, MExtendedTm& tm)
{
    const bool read = Convert(text, content, tm);
    if (!read || content == DateTimeStringTime)
        return read;
    // The date part: a date-time's before its blank, or its first 10 or 8 characters.
    const size_t whole = std::strlen(text);
    size_t length = whole;
    if (content == DateTimeStringDateTime)
    {
        const char* blank = std::strchr(text, ' ');
        length = blank != nullptr ? static_cast<size_t>(blank - text)
                                  : std::min<size_t>(whole, std::strchr(text, '/') != nullptr ? 10 : 8);
    }
    const std::string date(text, length);
    // Leading slashes are skipped as Split does. In a date of slashes alone start is npos and the
    // unsigned difference slash - start comes to 1, below 3, so the year stays.
    const size_t start = date.find_first_not_of('/');
    const size_t slash = date.find('/', start == std::string::npos ? 0 : start);
    if (slash != std::string::npos)
    {
        // 0100/01/01 comes out of Convert as tm_year 100, which means 2000; here it becomes 100 -
        // 1900 = -1800, the year 100. Years of one or two digits keep Convert's reading.
        if (slash - start >= 3)
            tm.tm_year = Atol32(date.c_str() + start) - 1900;
    }
    else if (length >= 7)
        tm.tm_year = DigitsAt(text, length, 0, 4) - 1900;
    return true;
}

std::string MDateTimeUtil::GetFormatDateTime(const char* format, const MExtendedTm& tm, bool enabled)
{
    if (format == nullptr || !enabled)
        return std::string();
    static constexpr size_t kMax = 40;
    // The limit is tested before each format character, so a field begun at position 39 runs past
    // 40; the spare 32 bytes take it and the final cut removes the excess.
    char buffer[kMax + 32];
    char* p = buffer;
    for (const char* f = format; *f != '\0' && p - buffer < static_cast<ptrdiff_t>(kMax); ++f)
    {
        switch (*f)
        {
        case 'D':
            p = Put2(p, tm.tm_mday);
            break;
        case 'M':
            p = Put2(p, tm.tm_mon + 1);
            break;
        case 'Y':
            p = PutNumber(p, tm.tm_year + 1900, 4);
            break;
        case 'y':
            p = Put2(p, (tm.tm_year + 1900) % 100);
            break;
        case 'h':
            p = Put2(p, tm.tm_hour);
            break;
        case 'm':
            p = Put2(p, tm.tm_min);
            break;
        case 's':
            p = Put2(p, tm.tm_sec);
            break;
        default:
            *p++ = *f;
            break;
        }
    }
    size_t length = static_cast<size_t>(p - buffer);
    return std::string(buffer, length < kMax ? length : kMax);
}

char* MDateTimeUtil::PutFixed(char* out, int64_t value, int width)
{
    const int digits = value < 0 ? width - 1 : width;
    // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude has no
    // int64_t form.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    uint64_t limit = 1;
    // At width 19 limit reaches 10^19 for a value that is not negative, which still fits in 64
    // unsigned bits; 10^20 would not.
    for (int i = 0; i < digits; ++i)
        limit *= 10;
    magnitude %= limit;
    if (value < 0)
        *out++ = '-';
    for (int i = digits - 1; i >= 0; --i)
    {
        out[i] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    return out + digits;
}

char* MDateTimeUtil::PutNumber(char* out, int64_t value, int width)
{
    char digits[24];
    int count = 0;
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do
    {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
    {
        *out++ = '-';
        // -5 at width 4 gives -005. A number wider than width is written in full, so out needs
        // room for it.
        --width;
    }
    for (int i = count; i < width; ++i)
        *out++ = '0';
    while (count > 0)
        *out++ = digits[--count];
    return out;
}
