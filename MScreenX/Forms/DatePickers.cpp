#include "DatePickers.h"

#include <algorithm>

namespace
{
// Splits a number of the form yyyymmdd: 20240315 / 10000 = 2024, 202403 % 100 = 3 and 20240315 %
// 100 = 15.
TDateTime FromJDateDigits(std::uint32_t number)
{
    return TDateTime::EncodeDate(static_cast<int>(number / 10000), static_cast<int>((number / 100) % 100),
                                 static_cast<int>(number % 100));
}

MDate Max(const MDate& a, const MDate& b)
{
    return a < b ? b : a;
}

MDate Min(const MDate& a, const MDate& b)
{
    return b < a ? b : a;
}
} // namespace

void InitDateItem(TDateTimePicker* picker, TDateTime date, TDateTime minimum, TDateTime maximum)
{
    if (picker == nullptr)
        return;
    // The toolkit would raise an error at a refused value; the picker stays as far as it got.
    if (!picker->SetMinDate(minimum))
        return;
    picker->SetTime(TDateTime());
    // After a refusal here the new minimum and the cleared time stay set, and the maximum is left
    // untouched.
    if (!picker->SetDate(date))
        return;
    picker->SetMaxDate(maximum);
}

void InitDateItem(const MDate& date, TDateTimePicker* picker, const MDate& minimum, const MDate& maximum)
{
    const MDate guiMin = GetGUIMinDate();
    // The date is raised to the GUI minimum but not to the caller's own minimum, so a date below
    // the latter reaches the picker as it is.
    InitDateItem(picker, GetVCLDate(Max(date, guiMin)), GetVCLDate(Max(minimum, guiMin)),
                 GetVCLDate(Min(maximum, MDate::msMaxDate)));
}

void InitDateItem(const MJDate& date, TDateTimePicker* picker, const MJDate& minimum, const MJDate& maximum)
{
    // Numbers of the form yyyymmdd sort in date order (20231231 < 20240101), so the limits are
    // applied to plain integers before the split.
    const std::uint32_t guiMin = GetGUIMinJDate().Get();
    InitDateItem(picker, FromJDateDigits(std::max(date.Get(), guiMin)),
                 FromJDateDigits(std::max(minimum.Get(), guiMin)),
                 FromJDateDigits(std::min(maximum.Get(), MJDate::MaxDate)));
}

void InitDateItem(TDateTime date, TDateTimePicker* picker, const MDate& minimum, const MDate& maximum)
{
    const MDate guiMin = GetGUIMinDate();
    const TDateTime guiMinValue = GetVCLDate(guiMin);
    // The date is compared as a TDateTime, while the two limits are clamped as MDate and converted
    // afterwards.
    InitDateItem(picker, std::max(date, guiMinValue, [](TDateTime a, TDateTime b) { return a < b; }),
                 GetVCLDate(Max(minimum, guiMin)), GetVCLDate(Min(maximum, MDate::msMaxDate)));
}

void InitDateItem(TDateTime date, TDateTimePicker* picker, TDateTime minimum, const MDate& maximum)
{
    const TDateTime guiMinValue = GetVCLDate(GetGUIMinDate());
    auto less = [](TDateTime a, TDateTime b) { return a < b; };
    InitDateItem(picker, std::max(date, guiMinValue, less), std::max(minimum, guiMinValue, less),
                 GetVCLDate(Min(maximum, MDate::msMaxDate)));
}

void InitDateItem(TDateTime date, TDateTimePicker* picker, const MJDate& minimum, const MJDate& maximum)
{
    const std::uint32_t guiMin = GetGUIMinJDate().Get();
    // The GUI minimum is needed in two forms: as a number to clamp the minimum and as a TDateTime
    // to clamp the date.
    const TDateTime guiMinValue = FromJDateDigits(guiMin);
    InitDateItem(picker, std::max(date, guiMinValue, [](TDateTime a, TDateTime b) { return a < b; }),
                 FromJDateDigits(std::max(minimum.Get(), guiMin)),
                 FromJDateDigits(std::min(maximum.Get(), MJDate::MaxDate)));
}

void InitDateItem(const MDateTime& dateTime, TDateTimePicker* picker, const MDate& minimum,
                  const MDate& maximum)
{
    if (picker == nullptr)
        return;
    if (picker->PickerKind() == TDateTimePicker::dtkTime)
    {
        picker->SetTime(GetVCLTime(dateTime));
        return;
    }
    const MDate guiMin = GetGUIMinDate();
    const MDate low = Max(minimum, guiMin);
    const MDate high = Min(maximum, MDate::msMaxDate);
    // NoInit leaves the date without a value, so it must not be read before SetValue has run.
    MDate date(MDate::NoInit);
    date.SetValue(dateTime.GetValue()); // the local date of the moment
    // The minimum is set only when the date reaches it. With a minimum of 1 January 2020 and a
    // moment in 2019 the call is skipped, the picker keeps its previous minimum and the earlier
    // date is still tried.
    if (!(date < low) && !picker->SetMinDate(GetVCLDate(low)))
        return;
    const TDateTime shown = date < guiMin ? GetVCLDate(guiMin) : GetVCLDate(dateTime);
    picker->SetTime(TDateTime());
    if (!picker->SetDate(shown))
        return;
    picker->SetMaxDate(GetVCLDate(high));
}

void InitDateItemEvenEmpty(const MDate& date, TDateTimePicker* picker, const MDate& minimum,
                           const MDate& maximum)
{
    if (picker == nullptr)
        return;
    if (date.GetValue() != 0)
    {
        InitDateItem(picker, GetVCLDate(date), GetVCLDate(minimum), GetVCLDate(maximum));
        return;
    }
    picker->hide();
    // The box gets the picker's parent, which deletes it as a Qt child. Hiding the picker does not
    // change its geometry, so the box can still take over its place and size.
    auto* empty = new TEdit(picker->parentWidget(), "EmptyDateEdit");
    empty->setGeometry(picker->geometry());
    empty->SetText("Empty Date");
    empty->setEnabled(false);
    empty->show();
}
