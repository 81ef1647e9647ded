#pragma once

#include <ctime>

// Fixed-width digits of a date, YYYYMMDD, without terminator.
struct MDateText
{
    char mText[8];
    void SetDate(const std::tm& tm);
};

// Fixed-width digits of a time of day, HHMMSS, without terminator.
struct MTimeText
{
    char mText[6];
    void SetTime(const std::tm& tm);
};

// HHMMSSmmm: writes the six digits of the time; the caller writes the milliseconds.
struct MTimeTextMs
{
    char mText[9];
    void SetTime(const std::tm& tm);
};

// The 14-character date-time text YYYYMMDDHHMMSS.
struct MDateTimeText
{
    MDateText mDate;
    MTimeText mTime;

    // Fills the fields of tm (daylight-saving unknown); a text whose characters
    // 0 and 8 are blanks is empty and leaves tm untouched (false).
    bool FillStructTm(std::tm& tm) const;
};
