/*
 * Turns a date number into text, either through a pattern of single letters or as its plain
 * digits, splitting the number by decimal division.
 */
#include "MJDate.h"

#include "MDateTimeUtil.h"

std::string MJDate::Format(const MJDate& date, const char* format)
{
    std::string text;
    if (format == nullptr || *format == '\0')
        return text;
    // 20240305 splits into year 2024, month 202403 % 100 = 3 and day 5. No date is not singled out
    // here: it is formatted from three zeros, not as the empty text.
    const uint32_t year = (date.mValue / 10000) % 10000;
    const uint32_t month = (date.mValue / 100) % 100;
    const uint32_t day = date.mValue % 100;
    char digits[8];
    for (const char* f = format; *f != '\0'; ++f)
    {
        char* end = digits;
        switch (*f)
        {
        case 'Y':
            end = MDateTimeUtil::PutNumber(digits, year, 4);
            break;
        case 'y':
            end = MDateTimeUtil::Put2(digits, static_cast<int>(year % 100));
            break;
        case 'M':
            end = MDateTimeUtil::Put2(digits, static_cast<int>(month));
            break;
        case 'm':
            end = MDateTimeUtil::PutNumber(digits, month, 1);
            break;
        case 'D':
            end = MDateTimeUtil::Put2(digits, static_cast<int>(day));
            break;
        case 'd':
            end = MDateTimeUtil::PutNumber(digits, day, 1);
            break;
        default:
            // Skips the append below, as digits holds nothing for a copied character.
            text.push_back(*f);
            continue;
        }
        text.append(digits, end);
    }
    return text;
}

const char* MJDate::GetCharArray(uint64_t& length, bool& zeroTerminated) const
{
    // Shared by all dates, so the next call overwrites the text. Twelve bytes take even the ten
    // digits of the largest uint32_t and the terminator.
    static char sBuffer[12];
    zeroTerminated = true;
    if (mValue == Null)
    {
        sBuffer[0] = '\0';
        length = 0;
        return sBuffer;
    }
    char* end = MDateTimeUtil::PutNumber(sBuffer, mValue, 8);
    *end = '\0';
    length = static_cast<uint64_t>(end - sBuffer);
    return sBuffer;
}
