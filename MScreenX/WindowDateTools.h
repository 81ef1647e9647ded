#pragma once

#include "MJDate.h"
#include "MTTimePoint.h"
#include "TDateTime.h"

#include <cstdint>
#include <string>

// Bridges between the framework's time types and the windows' date value TDateTime: the current
// date and time for windows (each a fresh reading of the process clock), conversions, the date
// limits of date pickers and display texts. The picker initialisers are in
// MScreenX/Forms/DatePickers.h.

// A clearing last-active date YYYYMMDD; 99999999 is undefined.
using ClrngLastActiveDate = std::uint32_t;
constexpr ClrngLastActiveDate kUndefinedLastActiveDate = 99999999;

MDateTime GetCurrentDateTime();
MDate GetCurrentDate();
// 0 when the empty-date switch is on and the date's value is 0.
MJDate GetCurrentJDate();
MTime GetCurrentMTime();
TDateTime GetVCLCurrentDate();
TDateTime GetVCLCurrentTime();
void GetVCLCurrentDateTime(TDateTime& date, TDateTime& time);

TDateTime GetVCLDate(const MDateTime& dateTime);
TDateTime GetVCLDate(const MDate& date);
// The null date gives today's date.
TDateTime GetVCLDate(const MJDate& date);
TDateTime GetVCLTime(const MDateTime& dateTime);
TDateTime GetVCLTime(const MTime& time);
// The local moment of the value; a moment at or before 1970-01-01 00:00 UTC keeps only its
// milliseconds.
MDateTime GetMDateTime(TDateTime value);
// 0 Sunday to 6 Saturday, with the English name ("Unknown" for any other number).
int GetDayOfWeek(const MDate& date, std::string& name);
int GetLastDayInMonth(int year, int month);
char GetDecimalSeparator();

// The calendar day as the date type: false where the type cannot hold that very day (one before
// 1970 or past its latest date), which it would otherwise hold as another day.
bool ToMDate(TDateTime day, MDate& date);
// The first and the last calendar day the date type holds.
TDateTime GetFirstMDateDay();
TDateTime GetLastMDateDay();

// The local midnight of the day holding 1980-01-01 00:00 UTC; computed once.
MDate GetGUIMinDate();
MJDate GetGUIMinJDate();
MJDate GetGUIMaxJDate();
// YYYYMMDD of a date's local calendar day.
MJDate ToJDate(const MDate& date);
// The local midnight of a YYYYMMDD date.
MDate FromJDate(const MJDate& date);

// "YYYY/MM/DD", or "<undefined>" for 99999999 (GetLAD) and for the null date (GetDate).
std::string GetLAD(ClrngLastActiveDate date);
std::string GetDate(const MJDate& date);
