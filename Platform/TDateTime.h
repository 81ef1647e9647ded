#pragma once

#include <cstdint>

// The windows' date value: days since 1899-12-30 as the integer part and the time of day as
// the fraction (noon of 1899-12-30 is 0.5). Dates before the epoch count back with the fraction
// still added, as the toolkit's own value does.
class TDateTime
{
public:
    TDateTime() = default;
    explicit TDateTime(double value) : mValue(value) {}

    double Val() const { return mValue; }
    // The day number (the integer part, toward zero) and the time of day.
    int Days() const { return static_cast<int>(mValue); }

    static bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }
    static int DaysInMonth(int year, int month);
    // false when a field is out of its range (year 1 to 9999).
    static bool TryEncodeDate(int year, int month, int day, TDateTime& date);
    static bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& time);
    // An invalid date or time gives 0.
    static TDateTime EncodeDate(int year, int month, int day);
    static TDateTime EncodeTime(int hour, int minute, int second, int msec);

    void DecodeDate(int& year, int& month, int& day) const;
    void DecodeTime(int& hour, int& minute, int& second, int& msec) const;
    // 1 Sunday to 7 Saturday.
    int DayOfWeek() const;

    TDateTime DatePart() const { return TDateTime(static_cast<double>(Days())); }

    friend bool operator==(TDateTime a, TDateTime b) { return a.mValue == b.mValue; }
    friend bool operator<(TDateTime a, TDateTime b) { return a.mValue < b.mValue; }
    friend bool operator<=(TDateTime a, TDateTime b) { return a.mValue <= b.mValue; }
    friend bool operator>(TDateTime a, TDateTime b) { return a.mValue > b.mValue; }
    friend TDateTime operator+(TDateTime a, TDateTime b) { return TDateTime(a.mValue + b.mValue); }

private:
    double mValue = 0.0;
};
