#pragma once

#include "StdCtrls.h"
#include "WindowDateTools.h"

// Initialisers of date pickers within the GUI date limits: each sets, in this order, the
// picker's minimum date, its time of day (00:00), its date and its maximum date, and stops
// quietly at the first value the picker refuses.
void InitDateItem(TDateTimePicker* picker, TDateTime date, TDateTime minimum, TDateTime maximum);
// Dates raised to the GUI minimum date, the maximum lowered to the latest date.
void InitDateItem(const MDate& date, TDateTimePicker* picker, const MDate& minimum, const MDate& maximum);
// A null date becomes the GUI minimum too; the maximum lowered to 99991231.
void InitDateItem(const MJDate& date, TDateTimePicker* picker, const MJDate& minimum, const MJDate& maximum);
void InitDateItem(TDateTime date, TDateTimePicker* picker, const MDate& minimum, const MDate& maximum);
void InitDateItem(TDateTime date, TDateTimePicker* picker, TDateTime minimum, const MDate& maximum);
void InitDateItem(TDateTime date, TDateTimePicker* picker, const MJDate& minimum, const MJDate& maximum);
// A time picker gets only the time of day; a date picker the local date of the moment.
void InitDateItem(const MDateTime& dateTime, TDateTimePicker* picker, const MDate& minimum,
                  const MDate& maximum);
// A date of value 0 hides the picker and puts a disabled "Empty Date" box in its place; any
// other date is set without clamping.
void InitDateItemEvenEmpty(const MDate& date, TDateTimePicker* picker, const MDate& minimum,
                           const MDate& maximum);
