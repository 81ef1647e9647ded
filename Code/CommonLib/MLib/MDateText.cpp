/*
 * Converts between std::tm and unterminated, fixed-width digit texts. The setters turn calendar
 * fields into digits, and FillStructTm reads a date and time back into the same fields.
 */
#include "MDateText.h"

#include "MDateTimeUtil.h"

namespace
{
void WriteTime(char* out, const std::tm& tm)
{
    // The remainders here and in SetDate limit each number to the width of its field.
    out = MDateTimeUtil::PutFixed(out, tm.tm_hour % 100, 2);
    out = MDateTimeUtil::PutFixed(out, tm.tm_min % 100, 2);
    MDateTimeUtil::PutFixed(out, tm.tm_sec % 100, 2);
}
} // namespace

void MDateText::SetDate(const std::tm& tm)
{
    char* out = MDateTimeUtil::PutFixed(mText, (tm.tm_year + 1900) % 10000, 4);
    out = MDateTimeUtil::PutFixed(out, (tm.tm_mon + 1) % 100, 2);
    MDateTimeUtil::PutFixed(out, tm.tm_mday % 100, 2);
}

void MTimeText::SetTime(const std::tm& tm)
{
    WriteTime(mText, tm);
}

void MTimeTextMs::SetTime(const std::tm& tm)
{
    WriteTime(mText, tm);
}

bool MDateTimeText::FillStructTm(std::tm& tm) const
{
    const char* text = mDate.mText;
    if (text[0] == ' ' && mTime.mText[0] == ' ')
        return false;
    // std::tm counts years from 1900 and months from 0: "20240315" gives 124, 2 and 15.
    tm.tm_year = MDateTimeUtil::Digits(text, 4) - 1900;
    tm.tm_mon = MDateTimeUtil::Digits(text + 4, 2) - 1;
    tm.tm_mday = MDateTimeUtil::Digits(text + 6, 2);
    tm.tm_hour = MDateTimeUtil::Digits(mTime.mText, 2);
    tm.tm_min = MDateTimeUtil::Digits(mTime.mText + 2, 2);
    tm.tm_sec = MDateTimeUtil::Digits(mTime.mText + 4, 2);
    tm.tm_isdst = -1;
    return true;
}
