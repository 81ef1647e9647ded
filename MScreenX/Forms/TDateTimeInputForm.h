#pragma once

#include "Actions.h"
#include "Form.h"
#include "MInterface.h"
#include "MTTimePoint.h"
#include "StdCtrls.h"

#include <string>

// Asks for a date, a time or both for one grid column. The caller's text is loaded into the
// pickers and rewritten only by a checked OK: the date as yyyy/mm/dd, the time as
// hh:nn:ss.zzz, or both with a blank between. OK waits for a change of a picker.
class TDateTimeInputForm : public TForm
{
    Q_OBJECT
public:
    TDateTimeInputForm(QWidget* owner, std::string& value, EditInterfaceType kind, const std::string& title,
                       const MDateTime& latest);

    MDate GetDateValue() const { return mToday; }
    MTime GetTimeValue() const { return mTimeOfDay; }
    // The date check (not for a time-only dialog) and the time check (not for a date-only one);
    // true when no error was found.
    bool ValidateDate(bool required);
    bool ValidateTime(bool required);

    void FormShow();
    void FormCloseQuery(bool& canClose);
    void OKActionExecute(TAction*);
    void OKActionUpdate(TAction*);
    void CancelButtonClick();
    void DatePickerChange();
    void TimePickerChange();

    TLabel* ColumnTitleLabel;
    TBevel* Bevel;
    TLabel* DateLabel;
    TDateTimePicker* DatePicker;
    TLabel* TimeLabel;
    TDateTimePicker* TimePicker;
    TButton* OKButton;
    TButton* CancelButton;
    TActionList* ActionList;
    TAction* OKAction;

private:
    void SetDateTime();
    // The error in the dialog's message box.
    void Report(const std::string& error);
    std::string DateText() const;

    MDate mToday;
    MDateTime mLatest;
    MTime mTimeOfDay;
    std::string& mValue;
    std::string mTitle;
    std::string mError;
    bool mModified = false;
    bool mMayClose = true;
    EditInterfaceType mKind;
};
